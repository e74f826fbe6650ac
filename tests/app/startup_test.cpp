// The start scene: the build configuration file, the staged progress, the
// start screen's preparation of the process, the scene guards and the
// hot-code failure alert.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/StartScene.h"
#include "app/Startup.h"
#include "app/ZRClient.h"
#include "app/state/ProcessState.h"
#include "engine/app_control.h"
#include "engine/http.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/runtime.h"
#include "engine/ui/rect.h"
#include "engine/ui_events.h"
#include "framework/ReflectFactory.h"
#include "framework/ZRUtilEncrypt.h"
#include "sdk/OutsideServices.h"
#include "sdk/TASDK.h"
#include "tests/support/client_factory.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/local_services.h"
#include "ui/alerts/AlertBox.h"
#include "ui/alerts/AlertManager.h"

namespace {

using testing_support::DevWorld;
namespace svc = testing_support::svc;

// This test's own key, never the build's.
constexpr std::array<uint8_t, 8> kStartupKey{0x31, 0x75, 0xB9, 0xFD, 0x42, 0x86, 0xCA, 0x0E};

// Fixture for the configuration file. Settings under this test's key go in before a test body
// runs, so what write() encrypts is what the loader can decrypt. Nothing is written by SetUp
// itself: a test that never calls write() starts without a file.
class BuildConfigTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ZREncryptSettings keys;
        keys.desKey = kStartupKey;
        ZRUtilEncrypt::Configure(keys);
    }
    std::filesystem::path file() const { return streaming_root() / "config_build_public.ini"; }
    void write(const std::string& plain) {
        std::filesystem::create_directories(streaming_root());
        // Binary mode keeps the cipher bytes free of line-end translation, and truncation drops
        // the previous case's content, which may be longer. The stream is a temporary, so it is
        // flushed and closed at the end of this statement and a load right after it sees the whole
        // file.
        std::ofstream(file(), std::ios::binary | std::ios::trunc) << svc::des_encrypt(plain, kStartupKey);
    }
};

// Three of the five keys, without braces or outer commas. A case puts versionAddress before it and
// releaseType after it and supplies the commas itself, so only the keys under test vary.
const std::string kRest = R"("productId":"zr_test","version":"1.0.0","logonScript":"LogonOversea")";

TEST_F(BuildConfigTest, TheFileGivesItsFiveKeysOrNothingNamingTheFault) {
    struct Case {
        const char* name;
        std::string plain;
        bool loads;
        ZRBuildType type;
        std::vector<std::string> addresses;
        const char* error;  // a fragment of the error logged when it does not load
    };
    // The release type is taken as a JSON number or as decimal text: 2 and "2" both give
    // ReleaseWithGM, 1 gives Release and 0 gives Debug. 1.5 is refused rather than cut to 1. Cases
    // that must not load leave type and addresses empty, since the loop never compares them.
    const std::vector<Case> cases = {
        {"release type as a number", R"({"versionAddress":["a:1"],)" + kRest + R"(,"releaseType":2})", true,
         ZRBuildType::ReleaseWithGM, {"a:1"}, ""},
        {"release type as a text", R"({"versionAddress":["a:1"],)" + kRest + R"(,"releaseType":"2"})", true,
         ZRBuildType::ReleaseWithGM, {"a:1"}, ""},
        {"white space and line breaks around",
         "\r\n  \t{\"versionAddress\":[\"a:1\"]," + kRest + ",\"releaseType\":0}\n \r\n", true, ZRBuildType::Debug,
         {"a:1"}, ""},
        {"extra keys", R"({"x":{"y":1},"versionAddress":["a:1"],)" + kRest + R"(,"releaseType":1,"z":[]})", true,
         ZRBuildType::Release, {"a:1"}, ""},
        {"two addresses keep their order",
         R"({"versionAddress":["127.0.0.1:9","10.0.0.2"],)" + kRest + R"(,"releaseType":1})", true,
         ZRBuildType::Release, {"127.0.0.1:9", "10.0.0.2"}, ""},
        {"a missing key", R"({"versionAddress":["a:1"],"productId":"p","version":"1","releaseType":1})", false, {}, {},
         "\"logonScript\" is missing"},
        {"a release type that is no integer", R"({"versionAddress":["a:1"],)" + kRest + R"(,"releaseType":"two"})",
         false, {}, {}, "\"releaseType\" is not a decimal integer"},
        {"a fractional release type", R"({"versionAddress":["a:1"],)" + kRest + R"(,"releaseType":1.5})", false, {},
         {}, "\"releaseType\" is not a decimal integer"},
        {"addresses that are no list", R"({"versionAddress":"a:1",)" + kRest + R"(,"releaseType":1})", false, {}, {},
         "\"versionAddress\" is not a list"},
        {"no JSON object", "[1,2]", false, {}, {}, "not one JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.plain);
        // Without this, an error logged by an earlier case could satisfy the check for this one.
        log->clear();
        auto config = ZRBuildConfig::Load();
        // Has to be an assertion: the lines below dereference config when a load is expected. A
        // mismatch therefore ends the whole test, not just this case.
        ASSERT_EQ(config != nullptr, c.loads);
        if (!c.loads) {
            EXPECT_TRUE(log->has(eng::LogLevel::Error, c.error));
            continue;
        }
        EXPECT_EQ(config->buildType, c.type);
        EXPECT_EQ(config->versionAddresses, c.addresses);
        // These three values come from kRest, so they are the same for each case that loads. The
        // missing-key case spells out other values, but it never gets this far.
        EXPECT_EQ(config->productId, "zr_test");
        EXPECT_EQ(config->version, "1.0.0");
        EXPECT_EQ(config->logonScript, "LogonOversea");
    }
}

TEST_F(BuildConfigTest, AnUnreadableFileLogsBothTextsAndAFixedFileLoadsOnTheNextAccess) {
    // No file has been written yet and no configuration is held, so this access has to read and
    // fail. It yields null and two errors in order: the read error with the path, then the product
    // ID error.
    EXPECT_EQ(Startup::buildConfig(), nullptr);
    const auto errors = log->texts(eng::LogLevel::Error);
    // Guards the two index accesses below.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(errors[0].starts_with("WWW读取错误，传入路径：" + file().generic_string())) << errors[0];
    EXPECT_EQ(errors[1], "获取产品ID失败！");

    // A file protected with another key is no configuration either.
    std::filesystem::create_directories(streaming_root());
    std::ofstream(file(), std::ios::binary) << svc::des_encrypt(R"({"a":1})", {1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(Startup::buildConfig(), nullptr);

    write(R"({"versionAddress":["a:1"],)" + kRest + R"(,"releaseType":1})");
    // Two failed accesses came before this one, so a failure must not be remembered; only a
    // successful load is.
    const ZRBuildConfig* loaded = Startup::buildConfig();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->version, "1.0.0");
    // Once read it is kept for the run.
    std::filesystem::remove(file());
    // Compares the pointer, not the content: with the file gone, the same object must come back,
    // which also means pointers handed out earlier stay valid.
    EXPECT_EQ(Startup::buildConfig(), loaded);
}

// ---------------------------------------------------------------- staged progress

class ProgressTest : public testing_support::EngineTest {
protected:
    // A start screen of its own, at the start of its stages.
    void fresh() {
        // The screen is wired by hand: slider on the same object, the two texts on child objects.
        // A new Startup for each case matters because the stage base lives in it; a base left from
        // the case before would shift the first percentage.
        auto go = eng::SceneObject::create("Startup");
        startup = &go->add<Startup>();
        startup->ProgressBar = &go->add<eng::Slider>();
        startup->TextProgress = &eng::SceneObject::create("TextProgress", &go->transform())->add<eng::Text>();
        startup->TextDownloadInfo = &eng::SceneObject::create("TextDownloadInfo", &go->transform())->add<eng::Text>();
    }
    Startup* startup = nullptr;
};

// The value shown is base + (next - base) * progress. The base starts at 0 and becomes the
// previous call's next when next changes; a repeated next leaves it alone. So after a stage ending
// at 0.1, a call with 0.2 and 0.5 gives 0.1 + 0.1 * 0.5 = 0.15, shown as 15.00%.
TEST_F(ProgressTest, AStageStartsWhereThePreviousWasToEnd) {
    struct Call {
        float next, progress;
        // No value and an empty string differ here: the first leaves the line as it is, the second
        // blanks it.
        std::optional<std::string> log;
        const char* percent;
        const char* line;
    };
    struct Case {
        const char* name;
        std::vector<Call> calls;
    };
    // In the third case, 0.4 at half from base 0 gives 20.00%. The move to 0.5 then jumps to
    // 40.00%, although the stage before was only half done: the base is where that stage was to
    // end, not what it had reached.
    const std::vector<Case> cases = {
        {"hot-code download at half",
         {{0.1f, 0, "", "0.00%", ""}, {0.2f, 0, "", "10.00%", ""}, {0.2f, 0.5f, std::nullopt, "15.00%", ""}}},
        {"the same stage keeps its base",
         {{0.1f, 0, "", "0.00%", ""}, {0.2f, 0.3f, std::nullopt, "13.00%", ""},
          {0.2f, 0.6f, std::nullopt, "16.00%", ""}}},
        {"a null step text keeps the line, an empty one clears it",
         {{0.4f, 0, "正在检测版本，请耐心等待...", "0.00%", "正在检测版本，请耐心等待..."},
          {0.4f, 0.5f, std::nullopt, "20.00%", "正在检测版本，请耐心等待..."},
          {0.5f, 0, "", "40.00%", ""}}},
        {"the last stage", {{0.9f, 1, "加载中....", "90.00%", "加载中...."}, {1, 1, "加载中....", "100.00%", "加载中...."}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        for (const auto& call : c.calls) {
            startup->SetProgress(call.next, call.progress, call.log);
            EXPECT_EQ(startup->TextProgress->text, call.percent);
            EXPECT_EQ(startup->TextDownloadInfo->text, call.line);
            // The bar and the number behind the percentage text must move together.
            EXPECT_FLOAT_EQ(startup->ProgressBar->value(), startup->progress());
        }
    }
}

// ---------------------------------------------------------------- the start scene

// A client on a data folder of the development world (its build configuration
// under this test's key, the shipped built-in resources).
class StartSceneTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The settings file and the encrypted configuration must be on disk before the next line,
        // which loads the settings from there.
        DevWorld::write_client(device_root, {"127.0.0.1:1"}, kStartupKey, device_root / "zrclient.json");
        client = std::make_unique<ZRClient>(ClientSettings::Load(device_root / "zrclient.json"), device_root);
    }
    void TearDown() override {
        // The client goes before the engine it was created on is torn down.
        client.reset();
        EngineTest::TearDown();
    }
    // Looks the screen up by its scene path on each call and returns null while no such object
    // exists. Ask again after a scene change instead of keeping the pointer.
    Startup* StartScreen() {
        auto* go = eng::Scenes::find("LoadStartup/Startup(Clone)");
        return go ? go->get<Startup>() : nullptr;
    }
    std::unique_ptr<ZRClient> client;
};

TEST_F(StartSceneTest, TheStartScreenPreparesTheProcessAndBeginsTheVersionCheck) {
    EXPECT_FALSE(Startup::isBegin());
    client->Start();
    // The screen is looked up only after one frame has run.
    step();
    Startup* startup = StartScreen();
    ASSERT_NE(startup, nullptr);
    auto* rect = startup->owner().get<eng::LayoutRect>();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->size_delta(), (eng::Vec2{0, 0}));
    EXPECT_EQ(rect->anchored_position(), (eng::Vec2{0, 0}));
    EXPECT_EQ(startup->owner().transform().local_scale(), eng::Vec3::one());

    EXPECT_EQ(startup->defaultLang(), "cn");
    EXPECT_EQ(eng::Prefs::get_text("SelectLanguage"), "0");
    const eng::Json crash = outside::Outside().crash.lastArgs("Start");
    EXPECT_EQ(crash["appId"], client->settings().crashAppId);
    EXPECT_EQ(crash["minimumLevel"], "error");
    EXPECT_EQ(crash["catchUncaught"], true);
    // The baseline for the second pass below, where this count must stay at one while the crash
    // service's goes to two.
    EXPECT_EQ(outside::Outside().analytics.count("Init"), 1u);
    EXPECT_TRUE(Startup::isBegin());
    EXPECT_TRUE(Startup::isInStartupScene());
    EXPECT_TRUE(eng::app::run_in_background());
    EXPECT_TRUE(eng::app::never_sleep());
    auto* bootstrap = eng::Scenes::find("LoadStartup");
    ASSERT_NE(bootstrap, nullptr);
    EXPECT_EQ(startup->canvas(), bootstrap->get<eng::Canvas>());
    // Alerts raised from here on are placed on the start scene's own canvas.
    EXPECT_EQ(AlertManager::DefaultCanvas(), startup->canvas());
    EXPECT_EQ(startup->TextVersion->text, std::string("版本: ") + DevWorld::kVersion);
    EXPECT_EQ(startup->TextProgress->text, "0.00%");
    EXPECT_EQ(client->progress(), 0.0f);
    // The version check asks the build's one address.
    EXPECT_EQ(eng::http::in_flight(), 1u);

    // Back to the start scene in the same run: the whole sequence again, the
    // analytics service not started twice.
    Startup::ChangeToStartupScene();
    step();
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "TASDK已初始化，忽略"));
    EXPECT_EQ(outside::Outside().analytics.count("Init"), 1u);
    EXPECT_EQ(outside::Outside().crash.count("Start"), 2u);

    // Leaving the start scene ends isInStartupScene, never isBegin.
    eng::Scenes::create("Game");
    for (eng::Scene* scene : eng::Scenes::loaded())
        if (scene->name() == ZRClient::kStartScene) eng::Scenes::unload(*scene);
    step();
    EXPECT_FALSE(Startup::isInStartupScene());
    EXPECT_TRUE(Startup::isBegin());
}

TEST_F(StartSceneTest, WithoutABuildConfigurationTheStartUpStopsBeforeTheVersionCheck) {
    // SetUp wrote this file; removing it before Start() makes the first access fail.
    std::filesystem::remove(streaming_root() / "config_build_public.ini");
    client->Start();
    step();
    Startup* startup = StartScreen();
    ASSERT_NE(startup, nullptr);
    // The begin flag is set even though the start-up stops, so it says that the start screen ran,
    // not that it succeeded.
    EXPECT_TRUE(Startup::isBegin());
    // The version text is filled from the configuration, so it stays empty.
    EXPECT_EQ(startup->TextVersion->text, "");
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "获取产品ID失败！"));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "start-up stops: no build configuration"));
    EXPECT_FALSE(log->has(eng::LogLevel::Error, "VersionCheck"));
}

TEST_F(StartSceneTest, AnotherSceneLeadsToTheStartSceneUntilTheStartScreenRan) {
    eng::Scenes::register_scene("Game", [](eng::Scene&) { eng::SceneObject::create("Guard")->add<CheckStartupScene>(); });
    eng::Scenes::load("Game");
    // Checked before any step: the guard redirects within the load itself. The step after it lets
    // the start screen run and set isBegin, which is why the second load of the same scene is left
    // alone.
    EXPECT_EQ(eng::Scenes::active().name(), ZRClient::kStartScene);
    step();
    ASSERT_TRUE(Startup::isBegin());
    eng::Scenes::load("Game");
    step();
    EXPECT_EQ(eng::Scenes::active().name(), "Game");
}

TEST_F(StartSceneTest, OnlyTheFirstCheckOnlyOneStays) {
    auto first = eng::SceneObject::create("First");
    first->add<CheckOnlyOne>();
    auto second = eng::SceneObject::create("Second");
    second->add<CheckOnlyOne>();
    step();
    // The handles compare equal to null once their object is destroyed, which is how the test
    // tells who survived. The second is checked after a step, so its removal may wait for the end
    // of the frame.
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(second, nullptr);
    // Once the first is gone, the next one registers and stays.
    eng::destroy_now(*first);
    auto third = eng::SceneObject::create("Third");
    third->add<CheckOnlyOne>();
    step();
    EXPECT_NE(third, nullptr);
}

TEST_F(StartSceneTest, TheHotCodeStepDrawsItsStageAndItsFailureOnlyQuits) {
    testing_support::FillFactoryWithClientClasses();
    client->Start();
    step();
    Startup* startup = StartScreen();
    ASSERT_NE(startup, nullptr);
    // Half of the stage from 0.1 to 0.2: 0.1 + 0.1 * 0.5 = 0.15.
    startup->OnHotDllProgress(0.5f);
    EXPECT_EQ(startup->TextProgress->text, "15.00%");
    // The built-in code loads at once: the stage ends, the client loading takes
    // over with the configuration pack (which this server names none of).
    startup->LoadHotDll(0, "", {});
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "开始检测dll下载..."));
    // 0.2 is both the end of the hot-code stage and the base of the next one.
    EXPECT_EQ(startup->TextProgress->text, "20.00%");
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "dll加载完毕!"));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "服务器暂未配置静态库版本号或下载地址，2秒后重试"));

    // LoadHotDll has already logged the check message once; clearing it lets the count at the end
    // show only what happens after the failure.
    log->clear();
    startup->OnHotDllFailed("ERROR! PROJECT LOAD FAILED");
    AlertBox* box = AlertBox::GetInstance();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->owner().active_self());
    EXPECT_EQ(box->labelContent->text, "ERROR! PROJECT LOAD FAILED");
    EXPECT_TRUE(box->isModal());
    EXPECT_TRUE(box->BtnOk->owner().active_in_hierarchy());
    // With the cancel button hidden and the box modal, OK is the one choice offered.
    EXPECT_FALSE(box->BtnCancel->owner().active_in_hierarchy());
    // The failure alone does not quit; the request comes only with the click below.
    EXPECT_FALSE(eng::App::quit_requested());
    eng::PointerEventData click;
    // Sent through the event system, so the button's own wiring is tested and not just its
    // callback.
    eng::ui::execute(box->BtnOk->owner(), eng::EventTriggerType::PointerClick, click);
    EXPECT_TRUE(eng::App::quit_requested());
    step(90);  // two seconds: nothing is tried again
    EXPECT_FALSE(box->owner().active_self());
    EXPECT_EQ(log->count(eng::LogLevel::Info, "开始检测dll下载..."), 0);
}

}  // namespace
