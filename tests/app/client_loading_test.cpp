// The whole client loading against the development world's download service
// on 127.0.0.1: the staged progress from 20% to 100%, the real game modules
// made once, an asset-pack failure retried after 2 s, the shared atlases, and
// the hand-over to the application controller half a second after 100%.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/ClassRegistry.h"
#include "app/HotApp.h"
#include "app/LoadingClient.h"
#include "app/ZRClient.h"
#include "engine/paths.h"
#include "framework/Modules.h"
#include <fmt/format.h>
#include "data/CommonModule.h"
#include "data/ZRSqlite.h"
#include "engine/assets/store.h"
#include "framework/HotBehaviourUpdater.h"
#include "framework/ZRHotAppDomain.h"
#include "tests/net/net_fixture.h"
#include "tests/support/alert_box.h"
#include "tests/support/local_services.h"
#include "tests/support/tree_paths.h"
#include "tests/support/ui_fixture.h"
#include "ui/alerts/AlertBox.h"
#include "ui/core/UIRoot.h"

namespace {

using alert_testing::ShownAlert;
using alert_testing::ClickOk;

namespace fs = std::filesystem;
using testing_support::DevWorld;
using testing_support::DownloadService;
namespace svc = testing_support::svc;

class ClientLoadingTest : public net_testing::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        // A client instance only for its host reports: every progress shown.
        client = std::make_unique<ZRClient>(ClientSettings{}, device_root / "client");
        client->SetObserver({[this](float progress, const std::string&) { reported.push_back(Text(progress)); }, {}, {}});
        eng::paths::set_roots(streaming_root(), persistent_root(), cache_root());
        eng::assets::BuiltIn::set_root(ZR_BUILTIN_RESOURCES);
        RegisterAllClasses();
        ZRHotAppDomain::Init(std::make_shared<HotInterfaceDelegate>(), std::make_shared<HotInterfaceAdapters>(),
                             std::make_shared<HotInterfaceCLRBinding>(), "");
        HotUpdater::Begin();
        testing_support::use_alert_canvas();
        DevWorld::write_downloads(world());
        download = std::make_unique<DownloadService>(world());
        // The application ships no packs of its own.
        svc::write_file(streaming_root() / "ZRAssetBundles" / "bundle_config.json", R"({"platform":"android","bundles":{}})");
        svc::write_file(streaming_root() / "ZRAssetBundles" / "bundle_version_v2.txt", "1");
        ZRVersionConfig& config = Startup::versionConfig();
        config.staticLibVersion = DevWorld::kStaticLibVersion;
        config.staticDownloadUrls = {download->url() + "/static/57.zrbundle"};
        config.bundleVer = DevWorld::kBundleVersion;
        config.bundleType = ZRBundleType::Split;
        config.bundleUrl = download->url() + "/bundles/";

        auto go = eng::SceneObject::create("Startup");
        startup = &go->add<Startup>();
        // Only its screen: the steps before the client loading do not run.
        startup->set_enabled(false);
        screen = go;
        startup->ProgressBar = &go->add<eng::Slider>();
        startup->TextProgress = &eng::SceneObject::create("TextProgress", &go->transform())->add<eng::Text>();
        startup->TextDownloadInfo = &eng::SceneObject::create("TextDownloadInfo", &go->transform())->add<eng::Text>();
        startup->TextVersion = &eng::SceneObject::create("TextVersion", &go->transform())->add<eng::Text>();
    }
    void TearDown() override {
        ZRSqlite::inst().Destroy();
        client.reset();
        NetTest::TearDown();
    }
    static std::string Text(float progress) { return fmt::format("{:.2f}%", static_cast<double>(progress) * 100); }
    // The reported percentages, each run of equal ones once.
    std::vector<std::string> Reported() const {
        std::vector<std::string> out;
        for (const auto& r : reported)
            if (out.empty() || out.back() != r) out.push_back(r);
        return out;
    }

    // Runs frames until pred holds, noting each new percentage and the time the
    // controller appeared.
    bool Run(const std::function<bool()>& pred) {
        return pump_http_until([&] {
            if (screen) {
                const std::string& text = startup->TextProgress->text;
                if (shown.empty() || shown.back().text != text) shown.push_back({text, eng::Time::time()});
            }
            if (!appAt && HotApp::inst()) appAt = eng::Time::time();
            return pred();
        });
    }
    std::optional<float> FirstAt(const std::string& text) const {
        for (const auto& s : shown)
            if (s.text == text) return s.at;
        return std::nullopt;
    }
    static float Percent(const std::string& text) { return std::stof(text.substr(0, text.size() - 1)); }
    bool AnyBetween(float low, float high) const {
        for (const auto& s : shown)
            if (!s.text.empty() && Percent(s.text) > low && Percent(s.text) < high) return true;
        return false;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& s : shown) out.push_back(s.text);
        return out;
    }

    struct Shown {
        std::string text;
        float at;
    };
    fs::path world() const { return device_root / "downloads"; }
    std::unique_ptr<ZRClient> client;
    std::unique_ptr<DownloadService> download;
    std::vector<std::string> reported;
    Startup* startup = nullptr;
    eng::Ref<eng::SceneObject> screen;  // the start screen, gone with the start scene
    std::vector<Shown> shown;
    std::optional<float> appAt;
};

TEST_F(ClientLoadingTest, ANormalRunShowsEachStageAndHandsOverHalfASecondAfterTheEnd) {
    download->fault("/static/57.zrbundle", DownloadService::Fault::throttle(40000));
    download->fault("/bundles/unity_game.unity.ab", DownloadService::Fault::throttle(2000));
    LoadingClient::Init(startup);
    ASSERT_TRUE(Run([&] { return appAt.has_value(); })) << ::testing::PrintToString(Texts());
    // The stages in order: 20.00%, up to 40% while the pack comes, 40.00% and
    // 50.00%, up to 90% while the asset packs come, 100.00%.
    const std::vector<std::string> r = Reported();
    const auto at = [&](const char* text) { return std::find(r.begin(), r.end(), text) - r.begin(); };
    ASSERT_LT(at("100.00%"), static_cast<long>(r.size())) << ::testing::PrintToString(r);
    // The pack's own progress may round to "40.00%" just before its end, so
    // the stage's 40.00% is the one right before 50.00%.
    const long at40 = at("50.00%") - 1;
    ASSERT_GT(at40, 0) << ::testing::PrintToString(r);
    EXPECT_EQ(at("20.00%"), 0);
    EXPECT_EQ(r[static_cast<size_t>(at40)], "40.00%");
    EXPECT_EQ(r.back(), "100.00%");
    EXPECT_GT(at40, 1) << "no progress during the pack download";
    EXPECT_GT(at("100.00%"), at("50.00%") + 1) << "no progress during the asset packs";
    // Each stage stays inside its band.
    for (long i = 1; i < static_cast<long>(r.size()); ++i) {
        const float p = Percent(r[static_cast<size_t>(i)]);
        if (i < at40) {
            EXPECT_TRUE(p > 20 && p <= 40) << r[static_cast<size_t>(i)];
        }
        if (i > at("50.00%") && i < at("100.00%")) {
            EXPECT_TRUE(p > 50 && p <= 90) << r[static_cast<size_t>(i)];
        }
    }
    ASSERT_TRUE(FirstAt("100.00%"));
    EXPECT_NEAR(*appAt - *FirstAt("100.00%"), 0.5f, 0.06f);
    // The modules read the world's configuration; the version label was filled.
    EXPECT_TRUE(Modules::CommonModule());
    EXPECT_FALSE(startup->TextVersion->text.empty());
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "script host disabled"));
    // The world's packs hold the atlases the loading preloads.
    for (const char* atlas : {"CommonAtlas", "EquipMaterial", "CardAtlas"})
        EXPECT_EQ(log->count(eng::LogLevel::Error, atlas), 0) << atlas;

    // The controller brings up the game scene's UI root and the login view.
    ASSERT_TRUE(Run([&] { return !screen; }));
    EXPECT_TRUE(UIRootCtrl::inst());
    ASSERT_TRUE(Run([&] { return UIRoot::model() && UIRoot::model()->cmd == "Login"; }));
    EXPECT_FALSE(log->has(eng::LogLevel::Error, "界面加载失败"));
}

TEST_F(ClientLoadingTest, AnAssetFailureIsRetriedAfterTwoSecondsWithoutMakingTheModulesAgain) {
    const std::string manifest = svc::read_file(world() / "bundles" / "bundle_config.json");
    svc::write_file(world() / "bundles" / "bundle_config.json", R"({"platform":"ios","bundles":{}})");
    LoadingClient::Init(startup);
    ASSERT_TRUE(Run([&] { return ShownAlert() != nullptr; }));
    const auto common = Modules::CommonModule();
    ASSERT_TRUE(common);
    EXPECT_EQ(shown.back().text, "50.00%");
    svc::write_file(world() / "bundles" / "bundle_config.json", manifest);
    const size_t gets = download->gets().size();
    ClickOk();
    const float failedAt = eng::Time::time();
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "分包处理失败，2秒后重试，异常信息：error code:3001"));
    ASSERT_TRUE(Run([&] { return download->gets().size() > gets; }));
    EXPECT_GE(eng::Time::time() - failedAt, 2.0f);
    ASSERT_TRUE(Run([&] { return appAt.has_value(); })) << ::testing::PrintToString(Texts());
    EXPECT_EQ(Modules::CommonModule(), common);
    // The configuration pack was fetched once.
    int packs = 0;
    for (const auto& g : download->gets()) packs += g == "/static/57.zrbundle" ? 1 : 0;
    EXPECT_EQ(packs, 1);
    EXPECT_EQ(shown.back().text, "100.00%");
}

}  // namespace
