// The client host: its command line, the lines it prints and how it ends.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "app/ZRClient.h"
#include "app/login/AreaCtrl.h"
#include "app/login/LogonManagerCtrl.h"
#include "client/ClientHost.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect.h"
#include "tests/support/client_factory.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/local_services.h"

namespace {

class HostTest : public testing_support::EngineTest {
protected:
    // The least start scene: the runs below drive the host's reports by hand.
    void SetUp() override {
        EngineTest::SetUp();
        std::filesystem::create_directories(device_root / "Resources" / "Scenes");
        std::ofstream(device_root / "Resources" / "Scenes" / "Startup.unity") << R"({"format": "zr.scene/1", "roots": []})";
    }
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
        {{"--click-idle"}, false, "--click-idle needs a value"},
        {{"--log-level", "info"}, true, ""},
        {{"--log-level", "debug"}, false, "--log-level takes error, warning or info"},
        {{"--log-level"}, false, "--log-level needs a value"},
        {{"--tap-tile", "14"}, true, ""},
        {{"--tap-tile", "0"}, true, ""},
        {{"--tap-tile"}, false, "--tap-tile needs a value"},
        {{"--tap-tile", "-1"}, false, "--tap-tile takes a tile id (0 or more)"},
        {{"--tap-tile", "1x"}, false, "--tap-tile takes a tile id (0 or more)"},
        {{"--tap-tile", ""}, false, "--tap-tile takes a tile id (0 or more)"},
        {{"--tap-tile", "99999999999"}, false, "--tap-tile takes a tile id (0 or more)"},
        {{"--click-step", "39"}, true, ""},
        {{"--click-step"}, false, "--click-step needs a value"},
        {{"--click-step", "x"}, false, "--click-step takes a step id (0 or more)"},
        {{"--tap-building", "15#1"}, true, ""},
        {{"--tap-building"}, false, "--tap-building needs a value"},
        {{"--tap-building", ""}, false, "--tap-building takes a building id"},
        {{"--type", "Field", "hello"}, true, ""},
        {{"--type", "Field", ""}, true, ""},
        {{"--type", "Field"}, false, "--type needs a field and a text"},
        {{"--type"}, false, "--type needs a field and a text"},
        {{"--type", "", "hello"}, false, "--type takes an object path"},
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
    EXPECT_EQ(clicks->steps, (std::vector<HostStep>{HostStep::Click("UIRoot/A"), HostStep::Click("UIRoot/B")}));
    // Clicks and taps are one script, in command-line order.
    auto mixed = ParseHostOptions(
        {"--click", "A", "--tap-tile", "11", "--tap-building", "15#1", "--click", "B", "--tap-tile", "14", "--click-idle",
         "C", "--drag", "D", "E[2]", "--type", "F", "--click", "--click-step", "1"},
        nullptr);
    ASSERT_TRUE(mixed);
    // The text after --type is typed as it stands, even when it reads as an option.
    EXPECT_EQ(mixed->steps,
              (std::vector<HostStep>{HostStep::Click("A"), HostStep::Tap(11), HostStep::TapBuilding("15#1"),
                                     HostStep::Click("B"), HostStep::Tap(14), HostStep::ClickIdle("C"),
                                     HostStep::Drag("D", "E[2]"), HostStep::Type("F", "--click"),
                                     HostStep::ClickStep(1)}));
    // A drag takes two paths.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--drag", "A"}, std::vector<std::string>{"--drag", "", "B"}}) {
        std::string error;
        EXPECT_FALSE(ParseHostOptions(bad, &error));
        EXPECT_NE(error.find("--drag"), std::string::npos) << error;
    }
    EXPECT_EQ(mixed->steps.back().click, "UIRoot/ScreenSpace/UIPanel/SpotImg/HighlightSpotBtn");
    EXPECT_EQ(ParseHostOptions({}, nullptr)->logLevel, eng::LogLevel::Warning);
    for (const auto& [text, level] : {std::pair{"error", eng::LogLevel::Error}, std::pair{"warning", eng::LogLevel::Warning},
                                      std::pair{"info", eng::LogLevel::Info}})
        EXPECT_EQ(ParseHostOptions({"--log-level", text}, nullptr)->logLevel, level) << text;
}

// --help is an answer, not a mistake: the usage on the output and exit 0; a
// bad command line gives its reason and the usage on the error output.
TEST(HostMainTest, HelpPrintsTheUsageAndABadLineItsReason) {
    std::ostringstream out, err;
    EXPECT_EQ(HostMain({"--help"}, out, err), kHostOk);
    EXPECT_TRUE(out.str().starts_with("usage: zrclient ")) << out.str();
    EXPECT_NE(out.str().find("--log-level error|warning|info"), std::string::npos) << out.str();
    EXPECT_EQ(err.str(), "");

    std::ostringstream badOut, badErr;
    EXPECT_EQ(HostMain({"--timeout", "soon"}, badOut, badErr), kHostUsage);
    EXPECT_EQ(badOut.str(), "");
    EXPECT_TRUE(badErr.str().starts_with("zrclient: --timeout takes seconds above 0\nusage: zrclient ")) << badErr.str();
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

TEST_F(HostTest, AProgressLineIsPrintedOnlyWhenWhatItShowsChanges) {
    AtFrame(2, [] { ZRClient::ReportProgress(0.58f, "资源更新中(1/7个文件,00.0%)..."); });
    AtFrame(3, [] { ZRClient::ReportProgress(0.58f, "资源更新中(1/7个文件,00.0%)..."); });
    AtFrame(4, [] { ZRClient::ReportProgress(0.58f, "资源更新中(2/7个文件,00.0%)..."); });
    AtFrame(5, [] { ZRClient::ReportProgress(0.62f, "资源更新中(2/7个文件,00.0%)..."); });
    // Shown the same at two decimals.
    AtFrame(6, [] { ZRClient::ReportProgress(0.62001f, "资源更新中(2/7个文件,00.0%)..."); });
    AtFrame(7, [] { ZRClient::ReportViewStack({"Login"}); });
    std::ostringstream out;
    EXPECT_EQ(RunHost(Options("Login", 20), out), kHostOk);
    std::vector<std::string> progress;
    std::istringstream lines(out.str());
    for (std::string l; std::getline(lines, l);)
        if (l.starts_with("progress: ")) progress.push_back(l);
    // The second change came within the interval and was replaced by the third
    // before it could be printed; the last state is printed before the end.
    EXPECT_EQ(progress, (std::vector<std::string>{"progress: 58.00% 资源更新中(1/7个文件,00.0%)...",
                                                  "progress: 62.00% 资源更新中(2/7个文件,00.0%)..."}))
        << out.str();
}

// A step that changes what it shows every frame prints at most a few lines
// a second, and its last state is printed.
TEST_F(HostTest, ProgressLinesComeAtMostFourTimesASecond) {
    auto frame = std::make_shared<int>(0);
    const auto start = std::chrono::steady_clock::now();
    auto last = std::make_shared<std::string>();
    hooks.push_back(eng::Engine::instance().add_frame_hook(eng::Phase::AfterLateUpdate, [frame, start, last] {
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(1200)) {
            ZRClient::ReportViewStack({"Login"});
            return;
        }
        ++*frame;
        *last = "资源更新中(" + std::to_string(*frame) + "/9999个文件,50.0%)...";
        ZRClient::ReportProgress(0.5f, *last);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }));
    std::ostringstream out;
    EXPECT_EQ(RunHost(Options("Login", 20), out), kHostOk);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::vector<std::string> progress;
    std::istringstream lines(out.str());
    for (std::string l; std::getline(lines, l);)
        if (l.starts_with("progress: ")) progress.push_back(l);
    EXPECT_GT(*frame, 20);
    ASSERT_GE(progress.size(), 2u) << out.str();
    EXPECT_LE(static_cast<double>(progress.size()), seconds * 4 + 2) << out.str();
    EXPECT_EQ(progress.back(), "progress: 50.00% " + *last);
}

TEST_F(HostTest, TheLogLevelChoosesTheLinesPrinted) {
    struct Case {
        eng::LogLevel level;
        bool error, warning, info;
    };
    for (const Case c : {Case{eng::LogLevel::Error, true, false, false}, Case{eng::LogLevel::Warning, true, true, false},
                         Case{eng::LogLevel::Info, true, true, true}}) {
        AtFrame(2, [] {
            eng::log::error("E1");
            eng::log::warning("W1\nsecond line");
            eng::log::info("I1");
        });
        AtFrame(3, [] { ZRClient::ReportViewStack({"Login"}); });
        HostOptions o = Options("Login", 20);
        o.logLevel = c.level;
        std::ostringstream out;
        EXPECT_EQ(RunHost(o, out), kHostOk);
        const std::string text = out.str();
        EXPECT_EQ(text.find("error: E1\n") != std::string::npos, c.error) << text;
        EXPECT_EQ(text.find("warning: W1 second line\n") != std::string::npos, c.warning) << text;
        EXPECT_EQ(text.find("info: I1\n") != std::string::npos, c.info) << text;
        for (int id : hooks) eng::Engine::instance().remove_frame_hook(id);
        hooks.clear();
    }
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

// The view counts only once every scripted step is made: a step that never
// can be (no such object, no map shown) keeps the run going to its time-out.
TEST_F(HostTest, TheUntilViewCountsOnlyAfterTheLastScriptedStep) {
    for (const HostStep& step : {HostStep::Click("UIRoot/NoSuchButton"), HostStep::Tap(11)}) {
        SCOPED_TRACE(step.click.empty() ? "a tap" : step.click);
        AtFrame(2, [] { ZRClient::ReportViewStack({"Login"}); });
        HostOptions o = Options("Login", 0.3);
        o.steps = {step};
        std::ostringstream out;
        EXPECT_EQ(RunHost(o, out), kHostTimedOut);
        EXPECT_NE(out.str().find("timed out after 0.3 s before Login; views: Login; 1 scripted steps left\n"),
                  std::string::npos)
            << out.str();
        EXPECT_EQ(out.str().find("reached Login"), std::string::npos) << out.str();
        for (int id : hooks) eng::Engine::instance().remove_frame_hook(id);
        hooks.clear();
    }
}

// --type fills an input field once a click would reach it and prints the
// field and the text's length, never the text: the account road types a
// password with it.
TEST_F(HostTest, TypingFillsTheFieldAndPrintsItsLengthNeverTheText) {
    auto typed = std::make_shared<std::string>();
    AtFrame(2, [typed] {
        auto canvas = eng::SceneObject::create("TypingCanvas");
        canvas->add<eng::LayoutRect>();
        canvas->add<eng::Canvas>();
        canvas->add<eng::GraphicRaycaster>();
        auto go = eng::SceneObject::create("TypedField", &canvas->transform());
        go->add<eng::LayoutRect>().set_size_delta({300, 40});
        go->add<eng::Image>();
        auto& field = go->add<eng::InputField>();
        field.content_type = eng::InputField::ContentType::Password;
        field.on_value_changed.add_listener([typed](const std::string& text) { *typed = text; });
    });
    AtFrame(3, [] { ZRClient::ReportViewStack({"Login"}); });
    HostOptions o = Options("Login", 20);
    o.steps = {HostStep::Type("TypedField", "s3crét密")};
    std::ostringstream out;
    EXPECT_EQ(RunHost(o, out), kHostOk);
    const std::string text = out.str();
    const size_t line = text.find("typed: TypedField (7 characters)\n");
    ASSERT_NE(line, std::string::npos) << text;
    EXPECT_LT(line, text.find("reached Login\n")) << text;
    EXPECT_EQ(text.find("s3cr"), std::string::npos) << text;
    EXPECT_EQ(*typed, "s3crét密");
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

// A start that cannot go on says why in one line and ends at once, before
// the start scene: no install below the data folder, or a data folder the
// client cannot write in.
TEST_F(HostTest, AStartThatCannotGoOnSaysWhyInOneLineAndEndsAtOnce) {
    struct Case {
        const char* name;
        void (*spoil)(const std::filesystem::path& data);
        const char* why;
    };
    const Case cases[] = {
        {"no start scene", [](const std::filesystem::path& data) { std::filesystem::remove_all(data / "Resources"); },
         "error: IOException: the start scene Scenes/Startup is not in the built-in resources "},
        {"the persistent folder a plain file",
         [](const std::filesystem::path& data) {
             std::filesystem::remove_all(data / "PersistentData");
             std::ofstream(data / "PersistentData") << "not a folder";
         },
         "error: IOException: the data folder "},
        {"the cache folder below a plain file",
         [](const std::filesystem::path& data) {
             std::filesystem::remove_all(data / "Cache");
             std::ofstream(data / "Cache") << "not a folder";
         },
         "error: IOException: the data folder "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path data = device_root / c.name;
        std::filesystem::create_directories(data / "Resources" / "Scenes");
        std::ofstream(data / "Resources" / "Scenes" / "Startup.unity") << R"({"format": "zr.scene/1", "roots": []})";
        c.spoil(data);
        HostOptions o = Options("Login", 20);
        o.data = data.string();
        std::ostringstream out;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(RunHost(o, out), kHostFailed);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        std::vector<std::string> problems;
        std::istringstream lines(out.str());
        for (std::string l; std::getline(lines, l);)
            if (l.starts_with("error: ") || l.starts_with("warning: ")) problems.push_back(l);
        ASSERT_EQ(problems.size(), 1u) << out.str();
        EXPECT_TRUE(problems[0].starts_with(c.why)) << problems[0];
        EXPECT_EQ(out.str().find("scene loaded"), std::string::npos) << out.str();
    }
}

}  // namespace

namespace {

using testing_support::DevWorld;
using testing_support::LocalServices;

constexpr std::array<uint8_t, 8> kKey{0x5a, 0x13, 0xc4, 0x77, 0x02, 0xe9, 0x31, 0xbd};
constexpr const char* kKeyHex = "5a13c47702e931bd";
constexpr const char* kDeviceId = "dev-device-0001";
constexpr const char* kLogin = "UIRoot/ScreenSpace/UIPanel/View-Login/LogonQuick";
const std::string kGuest = std::string(kLogin) + "/" + LogonManagerCtrl::kGuestButton;
const std::string kEnter = std::string(kLogin) + "/Panels/AreaAnchor/AreaCtrl/" + AreaCtrl::kConfirmButton;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// The development world's run as `scripts/run` makes it, twice on the same
// folders: the same clicks, until the main city.
class ScriptedRunTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        testing_support::FillFactoryWithClientClasses();
        services = std::make_unique<LocalServices>(device_root / "world");
        DevWorld::write_client(device_root / "client", {services->version.address()}, kKey,
                               device_root / "zrclient.json");
    }
    void TearDown() override {
        services.reset();
        EngineTest::TearDown();
    }
    std::string Run(int expected, std::vector<HostStep> steps = {HostStep::Click(kGuest), HostStep::Click(kEnter)},
                    double timeout = 60, const std::string& until = "MainCity") {
        HostOptions o;
        o.settings = (device_root / "zrclient.json").string();
        o.data = (device_root / "client").string();
        o.until = until;
        o.timeout = timeout;
        o.steps = std::move(steps);
        o.logLevel = eng::LogLevel::Info;
        std::ostringstream out;
        EXPECT_EQ(RunHost(o, out), expected) << out.str();
        return out.str();
    }
    // A clean run: no error line, no progress line twice in a row, and not
    // one secret at the info level.
    static void ExpectClean(const std::string& text) {
        std::string lastProgress;
        int infos = 0;
        for (const auto& l : Lines(text)) {
            EXPECT_FALSE(l.starts_with("error: ")) << l;
            // The world configures every table the modules read.
            EXPECT_FALSE(l.starts_with("warning: no table ")) << l;
            infos += l.starts_with("info: ");
            if (l.starts_with("progress: ")) {
                EXPECT_NE(l, lastProgress);
                lastProgress = l;
            }
            EXPECT_EQ(l.find(LocalServices::kToken), std::string::npos) << l;
            EXPECT_EQ(l.find(kDeviceId), std::string::npos) << l;
            EXPECT_EQ(l.find(kKeyHex), std::string::npos) << l;
        }
        EXPECT_GT(infos, 0) << "the info level shows the client's own log";
    }
    std::unique_ptr<LocalServices> services;
};

TEST_F(ScriptedRunTest, ASecondRunSkipsTheSignInItNoLongerNeedsAndReachesTheMainCity) {
    const std::string first = Run(kHostOk);
    ExpectClean(first);
    EXPECT_NE(first.find("clicked: " + kGuest + "\n"), std::string::npos) << first;
    EXPECT_NE(first.find("clicked: " + kEnter + "\n"), std::string::npos) << first;
    EXPECT_EQ(first.find("skipped: "), std::string::npos) << first;
    EXPECT_NE(first.find("reached MainCity\n"), std::string::npos) << first;
    // The request log of the session shows at info.
    EXPECT_NE(first.find(LocalServices::kEnterCmd), std::string::npos) << first;

    // The remembered sign-in never shows the guest button: the area panel's
    // button comes instead.
    const std::string second = Run(kHostOk);
    ExpectClean(second);
    const size_t skipped = second.find("skipped: " + kGuest + " (view left)\n");
    const size_t entered = second.find("clicked: " + kEnter + "\n");
    ASSERT_NE(skipped, std::string::npos) << second;
    ASSERT_NE(entered, std::string::npos) << second;
    EXPECT_LT(skipped, entered);
    EXPECT_EQ(second.find("clicked: " + kGuest), std::string::npos) << second;
    EXPECT_NE(second.find("reached MainCity\n"), std::string::npos) << second;
    EXPECT_EQ(services->login.records_for("logon.logic_logon.on_logon").size(), 2u);
}

// A preferences file the client cannot open, in a data folder it can write
// in: the start goes on with the preferences in memory for the run, and says
// so once.
TEST_F(ScriptedRunTest, APreferencesFileThatCannotBeOpenedLeavesThemInMemoryAndTheStartGoesOn) {
    std::filesystem::create_directories(device_root / "client" / "PersistentData" / "prefs.sqlite" / "x");
    const std::string text = Run(kHostOk);
    EXPECT_NE(text.find("reached MainCity\n"), std::string::npos) << text;
    int warnings = 0;
    for (const auto& l : Lines(text)) {
        EXPECT_FALSE(l.starts_with("error: ")) << l;
        warnings += l.starts_with("warning: The preferences file ") && l.ends_with("kept in memory for this run");
    }
    EXPECT_EQ(warnings, 1) << text;
}

// A data disk without room for what the start-up saves: the client shows the
// fatal text that asks for a restart, and the run ends there, non-zero, with
// one error line that gives the reason and the file once, long before its
// time-out.
TEST_F(ScriptedRunTest, AFullDataDiskEndsTheRunAtOnceWithOneErrorLine) {
    struct Case {
        const char* name;
        rlim_t limit;
        const char* file;
    };
    const Case cases[] = {
        {"the downloaded configuration pack", 20000, "staticlib.zrbundle"},
        {"an unpacked configuration file", 100000, ".sqlite"},
        {"an asset pack (4001)", 500000, ".ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path data = device_root / c.name;
        DevWorld::write_client(data, {services->version.address()}, kKey, data / "zrclient.json");
        HostOptions o;
        o.settings = (data / "zrclient.json").string();
        o.data = data.string();
        o.until = "MainCity";
        o.timeout = 120;
        o.steps = {HostStep::Click(kGuest), HostStep::Click(kEnter)};
        std::ostringstream out;
        {
            testing_support::FileSizeLimit full(c.limit);
            EXPECT_EQ(RunHost(o, out), kHostFailed);
        }
        const std::vector<std::string> lines = Lines(out.str());
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "stopped: the client asks to be restarted after the error above") << out.str();
        std::vector<std::string> errors;
        for (const auto& l : lines)
            if (l.starts_with("error: ")) errors.push_back(l);
        ASSERT_EQ(errors.size(), 1u) << out.str();
        const std::string& error = errors[0];
        const size_t reason = error.find("File too large");
        ASSERT_NE(reason, std::string::npos) << error;
        EXPECT_EQ(error.find("File too large", reason + 1), std::string::npos) << "the reason twice: " << error;
        EXPECT_NE(error.find(c.file), std::string::npos) << error;
    }
}

// The main road as `ROAD=main scripts/run` makes it, from the main city (a
// player with a role) or from role creation (NEW_PLAYER=1, which starts on
// map 195): to the NPC of 195 in two taps, its battle dialog's start (the
// world refuses a session's first start) and close, then the footer's main
// city, where the run ends; the main city passed on the way does not end it.
TEST_F(ScriptedRunTest, TheMainRoadGoesToTheNpcsBattleDialogAndBackToTheMainCity) {
    constexpr const char* kBookEnter = "book_anchor/BookCanvas/CreatePlayer3DView/Content/GO_SelectPlayer/Btn_enter";
    for (const bool newPlayer : {false, true}) {
        SCOPED_TRACE(newPlayer ? "a new player" : "a player with a role");
        // A new session: the world refuses its first start again.
        if (newPlayer) {
            services->NewPlayer();
            services->RefuseNpcBattleOnce();
        }
        const size_t checks = services->game.requests_for(LocalServices::kNpcBattleCheckCmd).size();
        std::vector<HostStep> steps{HostStep::Click(kGuest), HostStep::Click(kEnter)};
        steps.push_back(HostStep::Click(newPlayer ? kBookEnter : "Btn_Adventure"));
        for (HostStep step : {HostStep::Tap(11), HostStep::Tap(14), HostStep::Click("BtnStart"),
                              HostStep::Click("BtnClose"), HostStep::Click("Btn_MainCity")})
            steps.push_back(step);
        const std::string text = Run(kHostOk, steps, 120);
        size_t at = 0;
        for (const std::string& line :
             {std::string("clicked: ") + (newPlayer ? kBookEnter : "Btn_Adventure"), std::string("tapped: tile 11"), std::string("tapped: tile 14"), std::string("clicked: BtnStart"),
              std::string("clicked: BtnClose"), std::string("clicked: Btn_MainCity"), std::string("reached MainCity")}) {
            const size_t found = text.find(line, at);
            ASSERT_NE(found, std::string::npos) << line << " in order in:\n" << text;
            at = found;
        }
        // The main city shown again after a map keeps its avatar hidden: no halo routine, no error.
        for (const auto& l : Lines(text)) EXPECT_FALSE(l.starts_with("error: ")) << l;
        // The dialog asked for the battle and the server refused its start once.
        const auto detail = services->game.requests_for(LocalServices::kNpcBattleDetailCmd);
        ASSERT_FALSE(detail.empty());
        EXPECT_EQ(detail.back()["data"], (eng::Json{{"battleId", "5001"}, {"playerLevel", 1}}));
        EXPECT_EQ(services->game.requests_for(LocalServices::kNpcBattleCheckCmd).size(), checks + 1);
        EXPECT_EQ(services->game.requests_for(LocalServices::kCreateCmd).size(), newPlayer ? 1u : 0u);
    }
}

// The tutorial road as `ROAD=tutorial scripts/run` makes it: a new player in
// the world's tutorial variant, step 1's click area on the footer's main-city
// button, then step 39's on the divination building, to Divination; the
// disabled module is reported at the enter, module 1 after the building's tap.
TEST_F(ScriptedRunTest, TheTutorialRoadTakesANewPlayerThroughItsTwoStepsToDivination) {
    constexpr const char* kBookEnter = "book_anchor/BookCanvas/CreatePlayer3DView/Content/GO_SelectPlayer/Btn_enter";
    services->NewPlayer();
    services->Tutorial();
    const std::string text =
        Run(kHostOk,
            {HostStep::Click(kGuest), HostStep::Click(kEnter), HostStep::Click(kBookEnter),
             HostStep::ClickStep(LocalServices::kFooterStep), HostStep::ClickStep(LocalServices::kBuildingStep)},
            120, "Divination");
    size_t at = 0;
    for (const std::string& line : {std::string("clicked: ") + kBookEnter, std::string("views: Adventure"),
                                    std::string("clicked: ") + HostStep::kSpotClickArea, std::string("views: Adventure > MainCity"),
                                    std::string("clicked: ") + HostStep::kSpotClickArea,
                                    std::string("views: Adventure > MainCity > Divination"), std::string("reached Divination")}) {
        const size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " in order in:\n" << text;
        at = found;
    }
    for (const auto& l : Lines(text)) EXPECT_FALSE(l.starts_with("error: ")) << l;
    std::vector<eng::Json> reported;
    for (const auto& r : services->game.requests_for(LocalServices::kModuleFinishedCmd)) reported.push_back(r["data"]);
    EXPECT_EQ(reported, (std::vector<eng::Json>{{{"moduleId", 3}}, {{"moduleId", 1}}}));
}

// The host's building tap, on the arena variant: from the main city the tap
// on the arena building opens the ladder, printed as it is made.
TEST_F(ScriptedRunTest, ATapOnTheArenaBuildingOpensTheArenaLadder) {
    services->Arena();
    const std::string text =
        Run(kHostOk, {HostStep::Click(kGuest), HostStep::Click(kEnter), HostStep::TapBuilding("15#1")}, 120, "ArenaMap");
    size_t at = 0;
    for (const std::string& line : {std::string("views: MainCity"), std::string("tapped: building 15#1"),
                                    std::string("views: MainCity > ArenaMap"), std::string("reached ArenaMap")}) {
        const size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " in order in:\n" << text;
        at = found;
    }
    for (const auto& l : Lines(text)) EXPECT_FALSE(l.starts_with("error: ")) << l;
    EXPECT_EQ(services->game.requests_for("main.logic_arena.on_getArenaInfo").size(), 1u);
}

// The cave road of scripts/run on the cave variant: the post, its cave entry,
// the campsite's entrance and its OK, a dig on floor 1, the choice battle on
// 8 fought through its talk, dialog and settlement, the box's award, the
// floor's ladder back to the campsite, the campsite's out to the post and
// the bar's return to the main city, each tap once nothing covers the map.
TEST_F(ScriptedRunTest, TheCaveRoadFightsOnTheFirstFloorAndReturnsToTheMainCity) {
    const std::string panel = "UIRoot/ScreenSpace/UIPanel";
    const std::string battleRow = panel + "/UIDialog_MultiOptionsDialog/MultiOptionsDialog/options/OptionItem[2]";
    const std::string start = panel + "/BattleUI(Clone)/BattleFieldUI/StartBattleBtn";
    const std::string settled = panel + "/UIDialog_BattleSettlement/UIMask";
    const std::string back = panel + "/HeadBanner/Common/BtnReturn";
    services->Cave();
    const std::string text =
        Run(kHostOk,
            {HostStep::Click(kGuest), HostStep::Click(kEnter), HostStep::TapBuilding("13#1"),
             HostStep::Click("Btn_EndlessCave"), HostStep::Tap(533), HostStep::Click("BtnOk"), HostStep::Tap(16),
             HostStep::Tap(8), HostStep::Click("Btn_mask"), HostStep::Click("Btn_mask"), HostStep::Click(battleRow),
             HostStep::Click("BtnStart"), HostStep::Click("BtnStart"), HostStep::Click(start), HostStep::Click(settled),
             HostStep::Tap(22), HostStep::Click("BlurMask"), HostStep::Tap(0), HostStep::Tap(531), HostStep::Click(back)},
            180);
    size_t at = 0;
    for (const std::string& line :
         {std::string("tapped: building 13#1"), std::string("views: MainCity > Post"),
          std::string("clicked: Btn_EndlessCave"), std::string("views: MainCity > Post > EndlessCave"),
          std::string("tapped: tile 533"), std::string("clicked: BtnOk"), std::string("tapped: tile 16"),
          std::string("tapped: tile 8"), "clicked: " + battleRow, "clicked: " + start, "clicked: " + settled,
          std::string("views: MainCity > Post > EndlessCave"), std::string("tapped: tile 22"),
          std::string("clicked: BlurMask"), std::string("tapped: tile 0"), std::string("tapped: tile 531"),
          std::string("views: MainCity > Post"), "clicked: " + back, std::string("reached MainCity")}) {
        const size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " in order in:\n" << text;
        at = found;
    }
    for (const auto& l : Lines(text)) EXPECT_FALSE(l.starts_with("error: ")) << l;
    EXPECT_EQ(services->game.requests_for("main.logic_endless_cave.on_EnterNextFloor").size(), 1u);
    const auto digs = services->game.requests_for("main.logic_endless_cave.on_DigCommonTile");
    ASSERT_EQ(digs.size(), 1u);
    EXPECT_EQ(digs[0]["data"], (eng::Json{{"tileIdList", eng::Json::array({16, 17, 11, 12, 6, 7, 13, 8})}}));
    EXPECT_EQ(services->game.requests_for("main.logic_adventure.on_checkIsCanDoNpcBattle").size(), 2u);
    const auto settlements = services->game.requests_for("main.logic_battle_settlement.on_handleSettlement_Adventure");
    ASSERT_EQ(settlements.size(), 1u);
    EXPECT_EQ(settlements[0]["data"]["isVictory"], true);
    EXPECT_EQ(services->game.requests_for("main.logic_endless_cave.on_GetBoxAward").size(), 1u);
    EXPECT_EQ(services->game.requests_for("main.logic_endless_cave.on_GetPlayerEndlessCaveData").size(), 3u);
}

// The arena road as `ROAD=arena scripts/run` makes it: from the main city
// the arena building, p3's place and his challenge, the battle's start
// button, the fight to its settlement, the settlement's mask back to the
// ladder, the best-rank dialog's mask and the exit's tile back to the main
// city, where the run ends.
TEST_F(ScriptedRunTest, TheArenaRoadWinsAChallengeAndReturnsToTheMainCity) {
    const std::string panel = "UIRoot/ScreenSpace/UIPanel";
    const std::string start = panel + "/BattleUI(Clone)/BattleFieldUI/StartBattleBtn";
    const std::string settled = panel + "/UIDialog_BattleSettlement/UIMask";
    services->Arena();
    const std::string text = Run(kHostOk,
                                 {HostStep::Click(kGuest), HostStep::Click(kEnter), HostStep::TapBuilding("15#1"),
                                  HostStep::Tap(12), HostStep::Click("Btn_ChallengeBtn"), HostStep::Click(start),
                                  HostStep::Click(settled), HostStep::Click("UIMask"), HostStep::Tap(3)},
                                 180);
    size_t at = 0;
    for (const std::string& line :
         {std::string("tapped: building 15#1"), std::string("views: MainCity > ArenaMap"), std::string("tapped: tile 12"),
          std::string("clicked: Btn_ChallengeBtn"), "clicked: " + start, "clicked: " + settled,
          std::string("clicked: UIMask"), std::string("tapped: tile 3"), std::string("reached MainCity")}) {
        const size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " in order in:\n" << text;
        at = found;
    }
    for (const auto& l : Lines(text)) EXPECT_FALSE(l.starts_with("error: ")) << l;
    const auto settlements = services->game.requests_for("main.logic_battle_settlement.on_handleSettlement_Arena");
    ASSERT_EQ(settlements.size(), 1u);
    EXPECT_EQ(settlements[0]["data"]["isVictory"], true);
    EXPECT_EQ(services->game.requests_for("main.logic_arena.on_GetHighestRankUpAward").size(), 1u);
}

// The card road as `ROAD=cards scripts/run` makes it: from the main city to
// the deck edit scene, slot 1's card detail and its level-up dialog (level 11
// teaches skill 52), back to the deck, slot 2's card dropped on the heap and
// pc-2's heap face dropped on slot 3, and back to the main city, where the
// deck is saved as edited.
TEST_F(ScriptedRunTest, TheCardRoadLevelsUpACardEditsTheDeckAndReturnsToTheMainCity) {
    const std::string panel = "UIRoot/ScreenSpace/UIPanel";
    const std::string scene = panel + "/View-CardGroupEdit/CardGroupEditScene";
    const std::string slots = scene + "/Cardgroup/Grid";
    const std::string slot1 = slots + "/CorpsInfo[1]/CardInfo/hero1001/GoClick";
    const std::string slot2 = slots + "/CorpsInfo[2]/CardInfo/hero1001/GoClick";
    const std::string heap = scene + "/CardHeapList/Scroll View/Viewport";
    const std::string copy2 = heap + "/Content/item_hero1001[2]";
    const std::string slot3 = slots + "/CorpsInfo[3]";
    const std::string text =
        Run(kHostOk,
            {HostStep::Click(kGuest), HostStep::Click(kEnter), HostStep::Click("Btn_TeamEdit"), HostStep::Click(slot1),
             HostStep::Click("upgradeBtn"), HostStep::Click("comfirmBtn"), HostStep::Click("BtnReturn"),
             HostStep::Drag(slot2, heap), HostStep::Drag(copy2, slot3), HostStep::Click("BtnReturn")},
            180);
    size_t at = 0;
    for (const std::string& line :
         {std::string("views: MainCity > CardGroupEdit"), "clicked: " + slot1,
          std::string("views: MainCity > CardGroupEdit > CardDetail"), std::string("clicked: upgradeBtn"),
          std::string("clicked: comfirmBtn"), std::string("clicked: BtnReturn"), "dragged: " + slot2 + " -> " + heap,
          "dragged: " + copy2 + " -> " + slot3, std::string("clicked: BtnReturn"), std::string("views: MainCity"),
          std::string("reached MainCity")}) {
        const size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " in order in:\n" << text;
        at = found;
    }
    for (const auto& l : Lines(text)) EXPECT_FALSE(l.starts_with("error: ")) << l;
    // The world's state: pc-1 a level up for 500 of its 1000 gold, the deck
    // saved with pc-2 moved to slot 3.
    EXPECT_EQ(services->cards->Card("pc-1").value("card_level", 0), 11);
    EXPECT_EQ(services->cards->Gold(), 500);
    const auto ups = services->game.requests_for("main.logic_upGrade.on_heroUpgradeInUpdateDiolag");
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0]["data"], (eng::Json{{"level", 11}, {"pcid", "pc-1"}}));
    const auto saves = services->game.requests_for(LocalServices::kSaveDeckCmd);
    ASSERT_GE(saves.size(), 2u);
    eng::Json positions = eng::Json::object();
    for (const auto& row : saves.back()["data"]["corps_data"]) positions[row["pcid"].get<std::string>()] = row["pos"];
    EXPECT_EQ(positions, (eng::Json{{"pc-1", 1}, {"pc-2", 3}}));
    EXPECT_EQ(services->cards->Deck(1)["corpList"].size(), 2u);
}

}  // namespace
