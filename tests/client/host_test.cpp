// The client host: its command line, the lines it prints and how it ends.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/ZRClient.h"
#include "client/ClientHost.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "tests/support/engine_fixture.h"

namespace {

class HostTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        for (int id : hooks) eng::Engine::instance().remove_frame_hook(id);
        EngineTest::TearDown();
    }
    // Runs `fn` once, in the frame `frame` frames after the host starts.
    void AtFrame(int frame, std::function<void()> fn) {
        auto count = std::make_shared<int>(0);
        hooks.push_back(eng::Engine::instance().add_frame_hook(eng::Phase::AfterLateUpdate, [count, frame, fn] {
            if (++*count == frame) fn();
        }));
    }
    HostOptions Options(std::string until, double timeout) {
        HostOptions o;
        o.data = device_root.string();
        o.until = std::move(until);
        o.timeout = timeout;
        return o;
    }
    std::vector<int> hooks;
};

TEST(HostOptionsTest, CommandLine) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        std::string error;
    };
    const Case cases[] = {
        {{}, true, ""},
        {{"--settings", "a.json", "--data", "d", "--until", "Login", "--timeout", "2.5"}, true, ""},
        {{"--timeout", "0"}, false, "--timeout takes seconds above 0"},
        {{"--timeout", "soon"}, false, "--timeout takes seconds above 0"},
        {{"--until"}, false, "--until needs a value"},
        {{"--verbose"}, false, "unknown option --verbose"},
        {{"--click"}, false, "--click needs a value"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto o = ParseHostOptions(c.args, &error);
        EXPECT_EQ(o.has_value(), c.ok) << c.args.size();
        EXPECT_EQ(error, c.error);
    }
    auto full = ParseHostOptions({"--settings", "a.json", "--data", "d", "--until", "Login", "--timeout", "2.5"}, nullptr);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->settings, "a.json");
    EXPECT_EQ(full->data, "d");
    EXPECT_EQ(full->until, "Login");
    EXPECT_EQ(full->timeout, 2.5);
    auto clicks = ParseHostOptions({"--click", "UIRoot/A", "--until", "Login", "--click", "UIRoot/B"}, nullptr);
    ASSERT_TRUE(clicks);
    EXPECT_EQ(clicks->clicks, (std::vector<std::string>{"UIRoot/A", "UIRoot/B"}));
}

TEST_F(HostTest, PrintsProgressViewsAndErrorsAndEndsAtTheView) {
    AtFrame(2, [] { ZRClient::ReportProgress(0.2f, "加载中...."); });
    AtFrame(3, [] { eng::log::error("配置加载失败：t_config"); });
    AtFrame(4, [] { ZRClient::ReportViewStack({"Login"}); });
    std::ostringstream out;
    EXPECT_EQ(RunHost(Options("Login", 20), out), kHostOk);
    const std::string text = out.str();
    const std::vector<std::string> lines = {"settings: defaults", "scene loaded: Startup", "progress: 20.00% 加载中....",
                                            "error: 配置加载失败：t_config", "views: Login", "reached Login"};
    size_t at = 0;
    for (const auto& l : lines) {
        const size_t found = text.find(l + "\n", at);
        ASSERT_NE(found, std::string::npos) << l << " in order in:\n" << text;
        at = found;
    }
    EXPECT_EQ(ZRClient::current(), nullptr);
}

TEST_F(HostTest, TimeOutEndsNonZeroWithTheLastViewStack) {
    AtFrame(2, [] { ZRClient::ReportViewStack({"Login", "AreaAlert"}); });
    std::ostringstream out;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunHost(Options("MainCity", 0.3), out), kHostTimedOut);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_NE(out.str().find("timed out after 0.3 s before MainCity; views: Login > AreaAlert\n"), std::string::npos)
        << out.str();
}

TEST_F(HostTest, AQuitEndsTheRunAndABadSettingsFileStopsIt) {
    AtFrame(3, [] { eng::App::request_quit(); });
    std::ostringstream quit;
    EXPECT_EQ(RunHost(Options("", 20), quit), kHostOk);
    EXPECT_NE(quit.str().find("quit\n"), std::string::npos);

    HostOptions bad = Options("", 1);
    bad.settings = (device_root / "missing.json").string();
    std::ostringstream failed;
    EXPECT_EQ(RunHost(bad, failed), kHostFailed);
    EXPECT_NE(failed.str().find("error: IOException: cannot read the settings file"), std::string::npos) << failed.str();
}

}  // namespace
