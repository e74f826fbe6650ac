// The client from empty folders to the main city against the local services:
// version check (the first address unreachable), version information, the
// configuration pack, the asset packs, the login view, the guest login, the
// area list and choice, the TCP session, enter-game; then a restart on the
// same folders that downloads no pack and signs in by itself. Variants:
// maintenance at login, FIXING at the version check, a failed pack download,
// a damaged pack, a pack whose login template does not decode, an enter-game
// hand-out that throws, no role yet, and the
// main city still locked.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "app/HotApp.h"
#include "app/UIDriver.h"
#include "app/ZRClient.h"
#include "app/login/AreaCtrl.h"
#include "app/login/LoginView.h"
#include "app/login/LogonManagerCtrl.h"
#include "app/login/LogonQuickCtrl.h"
#include "data/LogicCache.h"
#include "data/ZRClientLanguage.h"
#include "data/ZRSqlite.h"
#include "engine/assets/store.h"
#include "engine/http.h"
#include "engine/json.h"
#include "engine/prefs.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "framework/CallRecord.h"
#include "modes/ModeViews.h"
#include "modes/maincity/MainCityFooterDialog.h"
#include "tilemap/TilemapDialog.h"
#include "tools/editor/EditTileMapUIView.h"
#include "ui/Dialogs.h"
#include "net/NetLog.h"
#include "net/RpcClient.h"
#include "sdk/OutsideServices.h"
#include "services/reddot/RedDotManager.h"
#include "services/social/chat/ChatSystem.h"
#include "services/social/chat/MainSceneMiniChatDialog.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "tests/support/acceptance.h"
#include "tests/support/client_factory.h"
#include "tests/support/client_pump.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/local_services.h"
#include "tests/support/session_traffic.h"
#include "ui/alerts/AlertWidgets.h"
#include "ui/core/UIRoot.h"

namespace {

using testing_support::DevWorld;
using testing_support::LocalServices;
using Rule = testing_support::GameServerPeer::Rule;

constexpr std::array<uint8_t, 8> kKey{0x31, 0x75, 0xB9, 0xFD, 0x42, 0x86, 0xCA, 0x0E};
constexpr const char* kKeyHex = "3175b9fd4286ca0e";
constexpr const char* kAcceptanceDeviceId = "dev-device-0001";
// Nothing listens there: the version check must move on to the next address.
constexpr const char* kUnreachable = "127.0.0.1:1";

constexpr const char* kLogin = "UIRoot/ScreenSpace/UIPanel/View-Login/LogonQuick";
const std::string kGuest = std::string(kLogin) + "/" + LogonManagerCtrl::kGuestButton;
const std::string kEnter = std::string(kLogin) + "/Panels/AreaAnchor/AreaCtrl/" + AreaCtrl::kConfirmButton;

constexpr const char* kVersionInfo = "logon.logic_logon.on_getVersionInfo";
constexpr const char* kLogon = "logon.logic_logon.on_logon";
constexpr const char* kAreas = "logon.logic_select_area.on_getAllAreaSerInfos";
constexpr const char* kNotices = "logon.logic_notice.on_getLogonNotice";

std::vector<std::string> Commands(const std::vector<eng::Json>& records) {
    std::vector<std::string> out;
    for (const auto& r : records) out.push_back(r.value("rpcCmd", ""));
    return out;
}

class StartupAcceptanceTest : public testing_support::EngineTest, protected testing_support::AcceptanceDriver {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        services = std::make_unique<LocalServices>(device_root / "world");
        client_root = device_root / "client";
        DevWorld::write_client(client_root, {kUnreachable, services->version.address()}, kKey,
                               device_root / "zrclient.json");
    }
    void TearDown() override {
        client.reset();
        services.reset();
        EngineTest::TearDown();
    }

    void StartClient() {
        client.reset();
        pump.expectSession = false;
        client = std::make_unique<ZRClient>(ClientSettings::Load(device_root / "zrclient.json"), client_root);
        testing_support::FillFactoryWithClientClasses();
        client->Start();
    }

    bool Pump(const std::function<bool()>& pred, double realSeconds = 20) { return pump.Pump(pred, realSeconds); }

    bool WaitForArea() {
        return Pump([&] {
            std::shared_ptr<AreaCtrl> panel = AreaCtrl::inst();
            return panel && panel->initOver && UIDriver::CanClick(kEnter);
        });
    }
    void ClickEnter() {
        ASSERT_TRUE(WaitForArea());
        ASSERT_TRUE(UIDriver::Click(kEnter));
        pump.expectSession = true;
    }
    // From a fresh start to the area panel with a guest login.
    void ToAreaAsGuest() {
        StartClient();
        ASSERT_TRUE(WaitForView(LoginView::Command)) << UIDriver::CurrentView();
        ASSERT_TRUE(ClickWhenReady(kGuest));
    }

    static bool MaskOpen() {
        AlertLoading* mask = AlertLoading::Instance();
        return mask && !mask->OpenIds().empty();
    }
    void ExpectNoSecretLogged() {
        NetLog::Flush();
        for (const auto& e : log->entries()) {
            EXPECT_EQ(e.text.find(LocalServices::kToken), std::string::npos) << e.text;
            EXPECT_EQ(e.text.find(kAcceptanceDeviceId), std::string::npos) << e.text;
            EXPECT_EQ(e.text.find(kKeyHex), std::string::npos) << e.text;
        }
    }
    // A clean run logs no error: the world ships everything the run reaches.
    void ExpectNoErrorLogged() {
        NetLog::Flush();
        for (const auto& text : log->texts(eng::LogLevel::Error)) ADD_FAILURE() << text;
    }
    std::filesystem::path persistent() const { return client_root / "PersistentData"; }

    std::unique_ptr<LocalServices> services;
    std::filesystem::path client_root;
    std::unique_ptr<ZRClient> client;
};

TEST_F(StartupAcceptanceTest, ANewGuestReachesTheMainCityAndARestartSignsInByItself) {
    StartClient();
    ASSERT_TRUE(WaitForView(LoginView::Command)) << UIDriver::CurrentView();
    // Everything before the login view came from the version and login
    // services and the downloads; nothing has logged in yet.
    EXPECT_EQ(Commands(services->login.records()), std::vector<std::string>{kVersionInfo});
    EXPECT_TRUE(services->game.requests().empty());
    const std::vector<std::string> firstGets = services->download.gets();
    ASSERT_GE(firstGets.size(), 3u);
    EXPECT_EQ(firstGets[0], "/static/57.zrbundle");
    EXPECT_EQ(firstGets[1], "/bundles/bundle_config.json");
    for (size_t i = 2; i < firstGets.size(); ++i) EXPECT_TRUE(firstGets[i].ends_with(".ab")) << firstGets[i];
    // The overseas build with nothing remembered waits for a sign-in button.
    EXPECT_TRUE(services->login.records_for(kLogon).empty());
    EXPECT_EQ(eng::Scenes::find("Startup"), nullptr);

    ASSERT_TRUE(ClickWhenReady(kGuest));
    ClickEnter();
    ASSERT_TRUE(WaitForView(MainCityView::Command)) << UIDriver::CurrentView();
    EXPECT_TRUE(HotApp::inst()->isEnterGame);
    EXPECT_EQ(Commands(services->login.records()), (std::vector<std::string>{kVersionInfo, kLogon, kAreas, kNotices}));
    const auto logon = services->login.records_for(kLogon);
    ASSERT_EQ(logon.size(), 1u);
    EXPECT_EQ(logon[0]["data"].value("accountType", ""), "OVERSEA_GUEST");
    const auto enter = services->game.requests_for(LocalServices::kEnterCmd);
    ASSERT_EQ(enter.size(), 1u);
    EXPECT_EQ(enter[0]["data"].value("uid", ""), DevWorld::kUid);
    EXPECT_EQ(enter[0]["data"].value("areaId", ""), "1");
    EXPECT_TRUE(services->game.requests_for(LocalServices::kLastMapCmd).empty());
    EXPECT_TRUE(FunctionUnlockManager::Instance().IsInit());
    EXPECT_TRUE(FunctionUnlockManager::Instance().CheckFunctionIsUnlockById(LocalServices::kMainCityUnlockId));
    EXPECT_FALSE(MaskOpen());
    // The files of the downloads.
    EXPECT_EQ(eng::Prefs::get_text("STATIC_LIB_VERSION_cn"), "57");
    EXPECT_TRUE(std::filesystem::exists(persistent() / "StaticLibDownload" / "57-cn.sqlite"));
    EXPECT_TRUE(std::filesystem::exists(persistent() / "StaticLibDownload" / "57-tw.sqlite"));
    EXPECT_EQ(testing_support::svc::read_file(persistent() / "ZRAssetBundles" / "bundle_version_v2.txt"), "2");
    for (size_t i = 2; i < firstGets.size(); ++i)
        EXPECT_TRUE(std::filesystem::exists(persistent() / "ZRAssetBundles" / firstGets[i].substr(9))) << firstGets[i];
    // The map scene went with the login view.
    Pump([] { return eng::Scenes::find("MapPlayer") == nullptr; }, 2);
    EXPECT_EQ(eng::Scenes::find("MapPlayer"), nullptr);
    ExpectNoSecretLogged();

    // A restart on the same folders: no pack again, the sign-in remembered.
    const size_t getsBefore = services->download.gets().size();
    const size_t loginBefore = services->login.records().size();
    StartClient();
    ASSERT_TRUE(WaitForArea()) << UIDriver::CurrentView();
    ClickEnter();
    ASSERT_TRUE(WaitForView(MainCityView::Command)) << UIDriver::CurrentView();
    const auto gets = services->download.gets();
    for (size_t i = getsBefore; i < gets.size(); ++i) {
        EXPECT_FALSE(gets[i].starts_with("/static/")) << gets[i];
        EXPECT_FALSE(gets[i].ends_with(".ab")) << gets[i];
    }
    const auto records = services->login.records();
    std::vector<std::string> again;
    for (size_t i = loginBefore; i < records.size(); ++i) again.push_back(records[i].value("rpcCmd", ""));
    EXPECT_EQ(again, (std::vector<std::string>{kVersionInfo, kLogon, kAreas, kNotices}));
    EXPECT_FALSE(MaskOpen());
    ExpectNoSecretLogged();
}

TEST_F(StartupAcceptanceTest, ARunAsTheDevelopmentRunMakesItLogsNoErrorAndNoSecret) {
    // One version address, as the development run has it.
    DevWorld::write_client(client_root, {services->version.address()}, kKey, device_root / "zrclient.json");
    ToAreaAsGuest();
    ClickEnter();
    ASSERT_TRUE(WaitForView(MainCityView::Command)) << UIDriver::CurrentView();
    // The HUD bar has built its resource counters by then.
    Pump([] { return eng::Scenes::find("MapPlayer") == nullptr; }, 2);
    ExpectNoErrorLogged();
    ExpectNoSecretLogged();
    EXPECT_GT(log->count(eng::LogLevel::Info), 0) << "the secret check reads the info lines too";

    StartClient();
    ASSERT_TRUE(WaitForArea()) << UIDriver::CurrentView();
    ClickEnter();
    ASSERT_TRUE(WaitForView(MainCityView::Command)) << UIDriver::CurrentView();
    ExpectNoErrorLogged();
    ExpectNoSecretLogged();
}

TEST_F(StartupAcceptanceTest, TheEditMapButtonShowsOnlyInEditorModeAndLeadsToTheMapEditor) {
    const std::string editMap = std::string(kLogin) + "/" + LogonManagerCtrl::kEditmapButton;
    StartClient();
    ASSERT_TRUE(WaitForView(LoginView::Command)) << UIDriver::CurrentView();
    ASSERT_TRUE(Pump([&] { return UIDriver::CanClick(kGuest); }));
    EXPECT_FALSE(UIDriver::CanClick(editMap)) << "the client never sets editor mode";

    // Only the editor's host or a test sets it (after the old client's reset).
    client.reset();
    eng::App::set_editor(true);
    StartClient();
    ASSERT_TRUE(WaitForView(LoginView::Command)) << UIDriver::CurrentView();
    EXPECT_TRUE(ClickWhenReady(editMap));
    EXPECT_TRUE(WaitForView(EditTileMapUIView::Command)) << UIDriver::CurrentView();
    eng::App::set_editor(false);
}

TEST_F(StartupAcceptanceTest, TheEnterGameBadgeBatchLightsTheMailBoxBranchAndTheFooterShowsIt) {
    services->game.reply(RedDotManager::kInfoCmd,
                         Rule(Rule::Kind::Now, "",
                              eng::Json{{"nodes", {{{"key", "MailBox"}, {"flag", true}, {"count", 2}}}}}));
    DevWorld::write_client(client_root, {services->version.address()}, kKey, device_root / "zrclient.json");
    ToAreaAsGuest();
    ClickEnter();
    ASSERT_TRUE(WaitForView(MainCityView::Command)) << UIDriver::CurrentView();
    ASSERT_TRUE(Pump([] { return RedDotManager::mailBox().flag(); }));
    // One batch carried what the hand-out's CheckAll queued: the same nodes
    // queue the same keys when checked again.
    const auto batches = services->game.requests_for(RedDotManager::kInfoCmd);
    ASSERT_EQ(batches.size(), 1u);
    std::set<std::string> sent;
    std::stringstream joined(batches[0]["data"].value("keys", ""));
    for (std::string key; std::getline(joined, key, ';');) sent.insert(key);
    EXPECT_TRUE(sent.count("MailBox"));
    RedDotManager::CheckAll();
    const std::set<std::string> asking(RedDotManager::keys().begin(), RedDotManager::keys().end());
    EXPECT_EQ(sent, asking);
    EXPECT_TRUE(RedDotManager::expandFunction().flag());
    EXPECT_TRUE(RedDotManager::fold().flag());
    EXPECT_FALSE(RedDotManager::friend_().flag());
    auto footer = Dialogs::MainCityFooterDialog();
    ASSERT_TRUE(footer && footer->wrapper);
    EXPECT_TRUE(footer->wrapper->GO_MailboxRedPoint->active_self());
    EXPECT_TRUE(footer->wrapper->GO_ExpandFunctionRedPoint->active_self());
    // The session's own requests aside, the game server heard the login's.
    std::vector<std::string> own;
    for (const auto& r : services->game.requests())
        if (!testing_support::IsSessionTraffic(r.value("rpcCmd", ""))) own.push_back(r.value("rpcCmd", ""));
    ASSERT_FALSE(own.empty());
    EXPECT_EQ(own.front(), LocalServices::kEnterCmd);
    // The city's mini chat started chat: the world channel, the unread count
    // and, the store being empty, the world and system history.
    ASSERT_TRUE(Pump([&] { return services->game.requests_for(chat_commands::kHistory).size() == 2; }));
    EXPECT_EQ(services->game.requests_for(chat_commands::kEnter).size(), 1u);
    EXPECT_EQ(services->game.requests_for(mini_chat_commands::kCount).size(), 1u);
    auto mini = MainSceneMiniChatDialog::Existing();
    ASSERT_TRUE(mini);
    EXPECT_TRUE(mini->gameObject->active_self());
    EXPECT_EQ(ChatSystem::Instance()->CurChannel(), ChatChannel::CHANNEL_WORLD);
    ExpectNoErrorLogged();
}

TEST_F(StartupAcceptanceTest, WithTheMainCityLockedTheLastAdventureMapOpensTwoSecondsLater) {
    // The world's variant whose enter-game answer holds the main city's unlock
    // as pending; one version address, so a clean run logs no error.
    services->LockMainCity();
    DevWorld::write_client(client_root, {services->version.address()}, kKey, device_root / "zrclient.json");
    ToAreaAsGuest();
    ClickEnter();
    ASSERT_TRUE(Pump([&] { return !services->game.requests_for(LocalServices::kLastMapCmd).empty(); }));
    const double asked = eng::Time::time_double();
    ASSERT_TRUE(WaitForView(AdventureView::Command)) << UIDriver::CurrentView();
    EXPECT_GE(eng::Time::time_double() - asked, LogonQuickCtrl::kAdventureDelay);
    auto view = std::dynamic_pointer_cast<AdventureView>(UIRoot::current());
    ASSERT_TRUE(view);
    // The view took the entry's flag and left the rest of the parameter.
    ASSERT_TRUE(view->model && view->model->objParam.holds<eng::Json>());
    EXPECT_EQ(view->model->objParam.get<eng::Json>(),
              (eng::Json{{"isFromBattle", false}, {"mapId", LocalServices::kLastMapId}}));
    // The world answers the map's data; the map dialog shows it and the view releases its mask.
    ASSERT_TRUE(Pump([&] {
        return !MaskOpen() && TilemapDialog::Current_Map_ID() == std::to_string(LocalServices::kLastMapId);
    }));
    ASSERT_EQ(services->game.requests_for(LocalServices::kMapDataCmd).size(), 1u);
    EXPECT_EQ(services->game.requests_for(LocalServices::kMapDataCmd)[0]["data"],
              (eng::Json{{"mapId", std::to_string(LocalServices::kLastMapId)}}));
    EXPECT_FALSE(view->enterGame);
    EXPECT_TRUE(HotApp::inst()->isEnterGame);
    EXPECT_FALSE(FunctionUnlockManager::Instance().CheckFunctionIsUnlockById(LocalServices::kMainCityUnlockId));
    EXPECT_TRUE(FunctionUnlockManager::Instance().IsLockFunctionButton(FunctionButtonType::ForwardMainCity));
    // The main city was never entered on the way.
    for (const auto& model : UIRoot::stack()) EXPECT_NE(model->cmd, MainCityView::Command);
    EXPECT_EQ(services->game.requests_for(LocalServices::kLastMapCmd).size(), 1u);
    EXPECT_FALSE(MaskOpen());
    ExpectNoErrorLogged();
    ExpectNoSecretLogged();
}

TEST_F(StartupAcceptanceTest, AnAccountWithoutARoleGoesToRoleCreationAndKeepsTheMap) {
    services->game.reply(LocalServices::kEnterCmd,
                         Rule(Rule::Kind::Now, "", eng::Json{{"state", "ERROR_NOT_EXISTED"}}));
    ToAreaAsGuest();
    ClickEnter();
    ASSERT_TRUE(WaitForView(CreatePlayerView::Command)) << UIDriver::CurrentView();
    EXPECT_FALSE(HotApp::inst()->isEnterGame);
    EXPECT_FALSE(MaskOpen());
    // Role creation keeps the map scene behind it.
    Pump([] { return false; }, 0.3);
    EXPECT_NE(eng::Scenes::find("MapPlayer"), nullptr);
}

// An enter-game answer whose hand-out throws (a step refuses its part): the
// player reads the failure, the login stays usable, and entering again, once
// the answer is sound, reaches the main city.
TEST_F(StartupAcceptanceTest, AHandOutThatThrowsShowsTheFailureAndEnteringAgainRetries) {
    eng::Json broken = LocalServices::EnterGameAnswer();
    broken["myCards"] = {{"pc1", {{"cardId", "h1"}}}};  // a map where the card module takes a list
    services->game.reply(LocalServices::kEnterCmd, Rule(Rule::Kind::Now, "", broken));
    ToAreaAsGuest();
    ClickEnter();
    ASSERT_TRUE(Pump([] { return UIDriver::AlertOpen(); })) << UIDriver::CurrentView();
    EXPECT_NE(UIDriver::AlertText().find("Specified cast is not valid."), std::string::npos) << UIDriver::AlertText();
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "main.logic_player.on_enter: InvalidCastException"));
    EXPECT_FALSE(MaskOpen());
    EXPECT_EQ(UIDriver::CurrentView(), LoginView::Command);
    EXPECT_FALSE(HotApp::inst()->isEnterGame);

    services->game.reply(LocalServices::kEnterCmd, Rule(Rule::Kind::Now, "", LocalServices::EnterGameAnswer()));
    ASSERT_TRUE(Pump([] { return UIDriver::PressOk(); })) << "the failure is acknowledged";
    ASSERT_TRUE(Pump([] { return !UIDriver::AlertOpen(); }));
    ClickEnter();
    ASSERT_TRUE(WaitForView(MainCityView::Command)) << UIDriver::CurrentView();
    EXPECT_TRUE(HotApp::inst()->isEnterGame);
    EXPECT_EQ(services->game.requests_for(LocalServices::kEnterCmd).size(), 2u);
    EXPECT_FALSE(MaskOpen());
}

TEST_F(StartupAcceptanceTest, AMaintenanceNoticeAtLoginStopsAtItsMessage) {
    services->login.on(kLogon, eng::Json{{"uid", DevWorld::kUid},
                                         {"token", LocalServices::kToken},
                                         {"checkInterval", "1"},
                                         {"checkTimeout", "8"},
                                         {"timeZoneOffset", "8"},
                                         {"maintainTips", "停服维护中"},
                                         {"areaId", "1"},
                                         {"isNewUser", "1"},
                                         {"isBind", false}});
    ToAreaAsGuest();
    ASSERT_TRUE(Pump([] { return UIDriver::AlertText() == "停服维护中"; }));
    Pump([] { return false; }, 0.3);
    EXPECT_EQ(AreaCtrl::inst(), nullptr);
    EXPECT_TRUE(services->login.records_for(kAreas).empty());
    EXPECT_EQ(zr_calls::Count("NoticeCtrl.Show"), 0);
    EXPECT_EQ(UIDriver::CurrentView(), LoginView::Command);
}

TEST_F(StartupAcceptanceTest, FixingAtTheVersionCheckWaitsForOkThenGoesOn) {
    services->version.queue_state({{"state", "FIXING"}, {"fixingNotes", "服务器维护"}});
    StartClient();
    ASSERT_TRUE(Pump([] { return UIDriver::AlertText() == "服务器维护"; }));
    EXPECT_TRUE(services->login.records().empty());
    ASSERT_TRUE(Pump([] { return UIDriver::PressOk(); }));
    ASSERT_TRUE(WaitForView(LoginView::Command)) << UIDriver::CurrentView();
    EXPECT_EQ(services->version.checks().size(), 2u);
}

TEST_F(StartupAcceptanceTest, OneFailedPackDownloadIsRetriedAfterOk) {
    services->download.fault("/bundles/unity_map_player.unity.ab",
                             testing_support::DownloadService::Fault::answer_status(500));
    StartClient();
    ASSERT_TRUE(Pump([] { return UIDriver::AlertOpen(); }));
    const std::string alert = UIDriver::AlertText();
    EXPECT_NE(alert.find("code:"), std::string::npos) << alert;
    ASSERT_TRUE(Pump([] { return UIDriver::PressOk(); }));
    ASSERT_TRUE(WaitForView(LoginView::Command)) << UIDriver::CurrentView();
    int asked = 0;
    for (const auto& g : services->download.gets()) asked += g == "/bundles/unity_map_player.unity.ab";
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(std::filesystem::exists(persistent() / "ZRAssetBundles" / "unity_map_player.unity.ab"));
}

}  // namespace

namespace {

// The language the open configuration database was made for.
std::string DatabaseLanguage() {
    ZRSqliteTable rows = ZRSqlite::inst().CacheQuery("t_config");
    for (const auto& row : *rows)
        if ((*row)["key"] == "language") return (*row)["value"];
    return "";
}

TEST_F(StartupAcceptanceTest, TheLanguageSwitchReopensTheDatabaseAndAMissingOneKeepsTheLanguage) {
    StartClient();
    ASSERT_TRUE(WaitForView(LoginView::Command)) << UIDriver::CurrentView();
    std::shared_ptr<LogonManagerCtrl> screen = LogonManagerCtrl::inst();
    ASSERT_TRUE(screen);
    std::shared_ptr<LogonQuickCtrl> quick = screen->logonQuickCtrl();
    ASSERT_TRUE(quick && quick->SelectLanguage);
    EXPECT_EQ(quick->SelectLanguage->options.size(), 2u);
    EXPECT_EQ(quick->SelectLanguage->value(), static_cast<int>(Language::cn));

    // The current language changes nothing.
    quick->OnSelectLanguage(static_cast<int>(Language::cn));
    EXPECT_EQ(ZRClientLanguage::CurrentLanguage(), Language::cn);
    EXPECT_EQ(DatabaseLanguage(), "cn");
    // The other one opens its database of the same pack version.
    quick->SelectLanguage->set_value(static_cast<int>(Language::tw));
    EXPECT_EQ(ZRClientLanguage::CurrentLanguage(), Language::tw);
    EXPECT_EQ(DatabaseLanguage(), "tw");
    EXPECT_FALSE(UIDriver::AlertOpen());

    // Back to a language whose database is gone: the error shows, tw stays.
    std::filesystem::remove(persistent() / "StaticLibDownload" / "57-cn.sqlite");
    quick->SelectLanguage->set_value(static_cast<int>(Language::cn));
    EXPECT_EQ(ZRClientLanguage::CurrentLanguage(), Language::tw);
    EXPECT_EQ(quick->SelectLanguage->value(), static_cast<int>(Language::tw));
    EXPECT_EQ(DatabaseLanguage(), "tw");
    EXPECT_NE(UIDriver::AlertText().find("NO_SQLITE_PATH"), std::string::npos) << UIDriver::AlertText();
    EXPECT_EQ(UIDriver::CurrentView(), LoginView::Command);
}

// A language whose database cannot serve (not a database, or without the
// lookup tables) keeps the current language, its database, its caches and the
// stored choice.
TEST_F(StartupAcceptanceTest, AFailedLanguageSwitchKeepsTheDatabaseTheCachesAndTheChoice) {
    StartClient();
    ASSERT_TRUE(WaitForView(LoginView::Command)) << UIDriver::CurrentView();
    std::shared_ptr<LogonQuickCtrl> quick = LogonManagerCtrl::inst()->logonQuickCtrl();
    ASSERT_TRUE(quick && quick->SelectLanguage);
    const std::string stored = eng::Prefs::get_text(ZRClientLanguage::kPrefKey, "(none)");
    const auto twFile = persistent() / "StaticLibDownload" / "57-tw.sqlite";
    const std::string twBytes = testing_support::svc::read_file(twFile);
    ASSERT_FALSE(twBytes.empty());
    struct Case {
        const char* name;
        std::string bytes;
        std::string error;
    };
    // An SQLite file with the configuration table only.
    std::string configOnly;
    {
        const auto path = device_root / "config-only.sqlite";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.string().c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "create table t_config(key text, value text); insert into t_config values('language','tw');",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
        configOnly = testing_support::svc::read_file(path);
    }
    const Case cases[] = {
        {"not a database", std::string(4096, 'z'), "file is not a database"},
        {"no lookup tables", configOnly, "no such table: t_language_common"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(twFile, std::ios::binary | std::ios::trunc) << c.bytes;
        const size_t cnRows = ZRSqlite::inst().CacheQuery("t_language_common")->size();
        quick->SelectLanguage->set_value(static_cast<int>(Language::tw));
        EXPECT_NE(UIDriver::AlertText().find(c.error), std::string::npos) << UIDriver::AlertText();
        EXPECT_EQ(ZRClientLanguage::CurrentLanguage(), Language::cn);
        EXPECT_EQ(quick->SelectLanguage->value(), static_cast<int>(Language::cn));
        EXPECT_EQ(eng::Prefs::get_text(ZRClientLanguage::kPrefKey, "(none)"), stored);
        // The open database and the caches still answer.
        EXPECT_EQ(DatabaseLanguage(), "cn");
        EXPECT_EQ(ZRSqlite::inst().SqlQuery("select * from t_language_common").size(), cnRows);
        EXPECT_NE(LogicCache::GetSkillAffectConfig(), nullptr);
    }
    // Mended, the switch goes through.
    std::ofstream(twFile, std::ios::binary | std::ios::trunc) << twBytes;
    quick->SelectLanguage->set_value(static_cast<int>(Language::tw));
    EXPECT_EQ(ZRClientLanguage::CurrentLanguage(), Language::tw);
    EXPECT_EQ(DatabaseLanguage(), "tw");
    EXPECT_EQ(eng::Prefs::get_text(ZRClientLanguage::kPrefKey), "1");
}

// A preferences file that is no database (garbage on the device) is kept
// aside and replaced: the client starts, says so once, and the player signs in
// again to reach the main city.
TEST_F(StartupAcceptanceTest, ACorruptPreferencesFileIsReplacedAndThePlayerSignsInAgain) {
    StartClient();
    ASSERT_TRUE(WaitForView(LoginView::Command)) << UIDriver::CurrentView();
    ASSERT_TRUE(ClickWhenReady(kGuest));
    ClickEnter();
    ASSERT_TRUE(WaitForView(MainCityView::Command)) << UIDriver::CurrentView();

    client.reset();  // the client stops; the device keeps its files
    const auto prefs = persistent() / eng::Prefs::kFileName;
    ASSERT_TRUE(std::filesystem::exists(prefs));
    std::ofstream(prefs, std::ios::binary | std::ios::trunc) << std::string(8192, '\x5a');
    log->clear();
    const size_t logonsBefore = services->login.records_for(kLogon).size();

    StartClient();
    ASSERT_TRUE(WaitForView(LoginView::Command)) << UIDriver::CurrentView();
    EXPECT_EQ(log->count(eng::LogLevel::Error, "The preferences file"), 1);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "was not a usable database"));
    bool kept = false;
    for (const auto& e : std::filesystem::directory_iterator(persistent()))
        kept = kept || e.path().filename().string().starts_with("prefs.sqlite.broken-");
    EXPECT_TRUE(kept);
    // Nothing remembered: the sign-in waits for the player, as on a new device.
    Pump([] { return false; }, 0.3);
    EXPECT_EQ(services->login.records_for(kLogon).size(), logonsBefore);
    ASSERT_TRUE(ClickWhenReady(kGuest));
    ClickEnter();
    ASSERT_TRUE(WaitForView(MainCityView::Command)) << UIDriver::CurrentView();
    EXPECT_FALSE(MaskOpen());
    // The new file holds what this start stored.
    EXPECT_FALSE(eng::Prefs::get_text("STATIC_LIB_VERSION_cn").empty());
    ExpectNoSecretLogged();
}

// A pack file's header, and where its data starts.
eng::Json PackHeader(const std::string& bytes, size_t* dataStart) {
    uint32_t headerLength = 0;
    for (int i = 0; i < 4; ++i) headerLength |= uint32_t{static_cast<uint8_t>(bytes[8 + i])} << (8 * i);
    *dataStart = 12 + headerLength;
    return eng::json::parse(bytes.substr(12, headerLength));
}

bool IsLoginTemplate(const eng::Json& entry) {
    return entry["path"].get<std::string>().find(std::string(LogonManagerCtrl::kTemplate) + ".") != std::string::npos;
}

// A downloaded pack damaged in place with its size unchanged passes the size
// check: zeroed whole it does not open; damaged inside the login template's
// entry, with its index intact, the entry's checksum finds it. Either way it
// is fetched again on the same start, and the login view loads.
TEST_F(StartupAcceptanceTest, ASameSizeCorruptPackIsFetchedAgainOnTheSameStart) {
    StartClient();
    ASSERT_TRUE(WaitForView(LoginView::Command)) << UIDriver::CurrentView();
    client.reset();

    const std::string name = "hot_sceneprefabs_logon.ab";
    const auto pack = persistent() / "ZRAssetBundles" / name;
    ASSERT_TRUE(std::filesystem::exists(pack));
    // The last byte of the login template's entry: its closing brace.
    auto templateEnd = [](const std::string& bytes) {
        size_t dataStart = 0;
        const eng::Json header = PackHeader(bytes, &dataStart);
        for (const auto& e : header["entries"])
            if (IsLoginTemplate(e))
                return dataStart + e["offset"].get<size_t>() + e["size"].get<size_t>() - 1;
        return std::string::npos;
    };
    const struct {
        const char* name;
        std::function<void(std::string&)> damage;
        const char* reason;
    } cases[] = {
        {"zeroed", [](std::string& b) { b.assign(b.size(), '\0'); }, "not an asset pack"},
        {"inside an entry",
         [&](std::string& b) {
             const size_t at = templateEnd(b);
             ASSERT_NE(at, std::string::npos) << "the login template is in the pack";
             b[at] = b[at] == '}' ? ']' : '}';  // the template no longer parses
         },
         "asset pack entry damaged (checksum): "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = testing_support::svc::read_file(pack);
        ASSERT_GT(bytes.size(), 12u);
        c.damage(bytes);
        testing_support::svc::write_file(pack, bytes);
        log->clear();
        const size_t getsBefore = services->download.gets().size();

        StartClient();
        ASSERT_TRUE(WaitForView(LoginView::Command)) << UIDriver::CurrentView();
        const auto gets = services->download.gets();
        std::vector<std::string> again(gets.begin() + static_cast<std::ptrdiff_t>(getsBefore), gets.end());
        EXPECT_EQ(again, (std::vector<std::string>{"/bundles/bundle_config.json", "/bundles/" + name}));
        EXPECT_TRUE(log->has(eng::LogLevel::Error, std::string("分包无法加载，删除后重新下载：") + c.reason));
        EXPECT_FALSE(log->has(eng::LogLevel::Error, "界面加载失败"));
        EXPECT_TRUE(eng::assets::AssetPack::check(pack.string()));
        EXPECT_FALSE(UIDriver::AlertOpen());

        // Mended for good: the next start fetches nothing.
        const size_t getsMended = services->download.gets().size();
        StartClient();
        ASSERT_TRUE(WaitForView(LoginView::Command)) << UIDriver::CurrentView();
        for (size_t i = getsMended; i < services->download.gets().size(); ++i)
            EXPECT_FALSE(services->download.gets()[i].ends_with(".ab")) << services->download.gets()[i];
        client.reset();
    }
}

// The pack rewritten with its own writer, the login template's closing brace
// replaced: every checksum matches, the template no longer decodes. The size
// stays, so only the decoding can find it.
std::string WithUndecodableLoginTemplate(const std::string& bytes) {
    size_t dataStart = 0;
    const eng::Json header = PackHeader(bytes, &dataStart);
    const std::string data = bytes.substr(dataStart);
    for (const char replacement : std::string("]x)0 1a")) {
        eng::assets::PackWriter writer(header["name"].get<std::string>());
        for (const auto& d : header.value("dependencies", eng::Json::array())) writer.depends_on(d.get<std::string>());
        bool broken = false;
        for (const auto& e : header["entries"]) {
            const std::string path = e["path"].get<std::string>();
            std::string entry = data.substr(e["offset"].get<size_t>(), e["size"].get<size_t>());
            if (IsLoginTemplate(e)) {
                const size_t at = entry.rfind('}');
                if (at == std::string::npos) continue;
                entry[at] = replacement;
                broken = true;
            }
            writer.add(path, entry);
        }
        const eng::Bytes built = writer.build();
        if (broken && built.size() == bytes.size()) return std::string(built.begin(), built.end());
    }
    ADD_FAILURE() << "no same-size rewrite of the pack";
    return bytes;
}

TEST_F(StartupAcceptanceTest, ARecordedPackWhoseTemplateDoesNotDecodeIsFetchedAgainOrShowsTheLoadAlert) {
    StartClient();
    ASSERT_TRUE(WaitForView(LoginView::Command)) << UIDriver::CurrentView();
    client.reset();

    const std::string name = "hot_sceneprefabs_logon.ab";
    const auto pack = persistent() / "ZRAssetBundles" / name;
    const auto served = device_root / "world" / "bundles" / name;
    const std::string good = testing_support::svc::read_file(pack);
    const std::string broken = WithUndecodableLoginTemplate(good);
    ASSERT_NE(broken, good);
    testing_support::svc::write_file(pack, broken);
    ASSERT_TRUE(eng::assets::AssetPack::check(pack.string())) << "the checksums match";

    // The server's copy is good: dropped, fetched again, and the login view loads.
    log->clear();
    size_t getsBefore = services->download.gets().size();
    StartClient();
    ASSERT_TRUE(WaitForView(LoginView::Command)) << UIDriver::CurrentView();
    std::vector<std::string> again = services->download.gets();
    again.erase(again.begin(), again.begin() + static_cast<std::ptrdiff_t>(getsBefore));
    EXPECT_EQ(again, (std::vector<std::string>{"/bundles/bundle_config.json", "/bundles/" + name}));
    EXPECT_EQ(testing_support::svc::read_file(pack), good);
    EXPECT_FALSE(log->has(eng::LogLevel::Error, "界面加载失败"));
    EXPECT_FALSE(UIDriver::AlertOpen());
    client.reset();

    // The server's copy is broken too: after one fetch the load alert shows,
    // on the start screen, with no mask left; its OK tries once more.
    testing_support::svc::write_file(pack, broken);
    testing_support::svc::write_file(served, broken);
    getsBefore = services->download.gets().size();
    StartClient();
    ASSERT_TRUE(Pump([] { return UIDriver::AlertOpen(); }));
    const std::string alert = UIDriver::AlertText();
    EXPECT_NE(alert.find("code:2001"), std::string::npos) << alert;
    EXPECT_FALSE(MaskOpen());
    EXPECT_FALSE(log->has(eng::LogLevel::Error, "界面加载失败"));
    EXPECT_EQ(UIDriver::CurrentView(), "");
    const std::vector<std::string> gets = services->download.gets();
    const auto asked = std::count(gets.begin() + static_cast<std::ptrdiff_t>(getsBefore), gets.end(), "/bundles/" + name);
    EXPECT_EQ(asked, 1);

    testing_support::svc::write_file(served, good);
    ASSERT_TRUE(Pump([] { return UIDriver::PressOk(); }));
    ASSERT_TRUE(WaitForView(LoginView::Command)) << UIDriver::CurrentView();
    EXPECT_EQ(testing_support::svc::read_file(pack), good);
}

}  // namespace
