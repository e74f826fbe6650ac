// The application controller against a real game server on 127.0.0.1: the
// start routine and its one-time set-up, the heartbeat's guards and its
// delivered orders, the silent re-entry, the client reset and the navigation
// guards, the application-wide pushes; and the graphics settings.
#include <gtest/gtest.h>

#include "flow/core/FlowManager.h"

#include "app/HotApp.h"
#include "app/login/LoginView.h"
#include "app/login/LogonBase.h"
#include "app/state/ProcessState.h"
#include "data/Cookie.h"
#include "data/GameSettingHelper.h"
#include "data/ZRSqlite.h"
#include "engine/app_control.h"
#include "engine/input.h"
#include "engine/runtime.h"
#include "framework/CallRecord.h"
#include "framework/HotGameObjectExt.h"
#include "modes/ModeViews.h"
#include "net/RpcClient.h"
#include "player/AwardReceiveDialog.h"
#include "player/HeadBannerCtrl.h"
#include "sdk/OutsideServices.h"
#include "services/notice/AnnounceSystem.h"
#include "services/notice/RollNoticeCtrl.h"
#include "tests/support/notice_templates.h"
#include "services/reddot/RedDotManager.h"
#include "services/reddot/RedDotNodes.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "tests/support/award_dialog_templates.h"
#include "tests/support/config_db.h"
#include "tests/support/game_server_peer.h"
#include "tests/support/real_time.h"
#include "tests/support/unlock_rows.h"
#include "tests/ui/dialog_fixture.h"
#include "tests/support/dev_options.h"
#include "ui/alerts/AlertBox.h"
#include "ui/alerts/ConsumeAndPush.h"
#include "ui/core/UIView.h"
#include "services/guidance/GuidanceSystemManager.h"

namespace {

using Rule = testing_support::GameServerPeer::Rule;

// Stands in for the login view under the command "Login", with no content of its own, so the
// navigation tests need no template of the real one.
class LoginViewForTest : public UIView {
    ZR_CLASS(LoginViewForTest, UIView, "Tests.LoginViewForTest")
public:
    static constexpr const char* Command = "Login";
};
void LoginViewForTest::RegisterMembers(eng::rt::ClassBuilder<LoginViewForTest>& c) {
    // Puts the constant into the runtime type information. ReflectFactory is given those types in
    // SetUp, and a plain C++ constant would not be visible there.
    c.static_field("Command", &LoginViewForTest::Command);
}
// The view that counts as being in the game: the heartbeat runs here, but is held back at the
// login view even with the session flag set.
class MainViewForTest : public UIView {
    ZR_CLASS(MainViewForTest, UIView, "Tests.MainViewForTest")
public:
    static constexpr const char* Command = "MainCity";
};
void MainViewForTest::RegisterMembers(eng::rt::ClassBuilder<MainViewForTest>& c) {
    c.static_field("Command", &MainViewForTest::Command);
}

// A login platform whose answers the test gives.
class PlatformForTest : public LogonBase {
public:
    // The enter request carries this text as its "platform".
    PlatformForTest() { _platForm = "guest"; }
    // Answers nothing by itself. It keeps the three callbacks, and the test calls one of them when
    // it wants the login to end, which leaves time to look at the state in between.
    void Logon(bool isForSwitch, OnLogonRequestSuccess fSuccess, ZRCallBackString fFaild,
               ZRCallBackVoid fCancel) override {
        ++logons;
        switches += isForSwitch ? 1 : 0;
        success = std::move(fSuccess);
        failure = std::move(fFaild);
        cancel = std::move(fCancel);
    }
    // The controller stays in its exiting state until the test calls exitDone.
    void Exit(ZRCallBackVoid onProcessFinished) override {
        ++exits;
        exitDone = std::move(onProcessFinished);
    }
    int logons = 0, switches = 0, exits = 0;
    OnLogonRequestSuccess success;
    ZRCallBackString failure;
    ZRCallBackVoid cancel, exitDone;
};

// Gives an empty text when there is no box, when it is hidden or when its label is missing, so ""
// can be compared as "no message on screen".
std::string BoxText() {
    AlertBox* box = AlertBox::GetInstance();
    return box && box->owner().active_in_hierarchy() && box->labelContent ? box->labelContent->text : std::string();
}

// The assertions leave this helper only, not the calling test, which goes on after a failure here.
void ClickBoxOk() {
    AlertBox* box = AlertBox::GetInstance();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->BtnOk);
    eng::PointerEventData click;
    // Runs the click handler on the button's object directly; where the button lies and what
    // covers it play no part.
    eng::ui::execute(box->BtnOk->owner(), eng::EventTriggerType::PointerClick, click);
}

// A login answer as the platform stores it, proposing `area`.
LoginSuccussData LoginAnswer(const std::string& area) {
    // The maintenance text stays empty, which makes this an answer that leads into the game. The
    // maintenance case builds its own data with that text set.
    LoginSuccussData data;
    data.uid = "u-9";
    data.token = "tk-9";
    data.areaId = area;
    data.checkInterval = 5;
    data.checkTimeout = 20;
    data.timeZoneOffset = 8;
    return data;
}

class HotAppTest : public testing_support::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // Both are registered before the list of types is copied below; a class registered later
        // would be missing from it.
        eng::rt::register_class<LoginViewForTest>();
        eng::rt::register_class<MainViewForTest>();
        // These views stand in for the client's own under the same commands.
        std::vector<const eng::rt::TypeInfo*> types;
        // The client's own login and city views are left out, as two classes would otherwise
        // answer to the same command.
        for (const eng::rt::TypeInfo* t : eng::rt::Registry::get().types())
            if (t != &LoginView::StaticClass() && t != &MainCityView::StaticClass()) types.push_back(t);
        ReflectFactory::Clear();
        ReflectFactory::Init(types);
        // Makes a text recognisable by its key: key 16 reads "L16" in the expectations below.
        HotBehaviour::SetLanguageLookup([](const std::string& key) { return "L" + key; });
        // Each scene creates one object, whose presence tells the tests whether the scene is
        // loaded.
        eng::Scenes::register_scene("Game", [](eng::Scene&) { eng::SceneObject::create("GameRoot"); });
        eng::Scenes::register_scene("Startup", [](eng::Scene&) { eng::SceneObject::create("StartScreen"); });
        eng::Scenes::load("Startup");
        platform = std::make_shared<PlatformForTest>();
        LogonBase::SetInst(platform);
        rpc = RpcClient::inst();
    }
    void TearDown() override {
        // The lookup is held statically and would otherwise stay in force for tests of other
        // fixtures.
        HotBehaviour::SetLanguageLookup({});
        ZRSqlite::inst().Destroy();
        DialogTest::TearDown();
    }

    // Client loading ends: the controller starts and the start scene goes.
    std::shared_ptr<HotApp> Start() {
        HotApp::Init();
        auto app = HotApp::inst();
        // At most five frames, fewer if the start scene goes earlier. The controller is returned
        // in either case, so a test that depends on the unloading checks it itself.
        for (int i = 0; i < 5 && eng::Scenes::find("StartScreen"); ++i) step(1, 0.02f);
        return app;
    }
    void Connect() {
        bool connected = false;
        // Read before the connection is made, so that one more than this number stands for the new
        // connection, also when the peer has taken others before.
        const int before = peer.accepted();
        rpc->CreateTcpClient(peer.host(), peer.port(), "cn", [&] { connected = true; }, [](const std::string&) {});
        ASSERT_TRUE(pump([&] { return connected; }));
        // Pushes go to the peer's newest connection: it must have taken this one.
        ASSERT_TRUE(peer.wait_accepted(before + 1, 5));
    }
    bool pump(const std::function<bool()>& pred, double seconds = 5) {
        return testing_support::run_real_time_until(pred, seconds);
    }
    // The client's own timers: virtual time in steps, no peer waited on.
    void advance_time(double seconds, float dt = 0.1f) {
        // The half rounds to the nearest count. The float 0.1 is slightly above a tenth, so 10.1
        // seconds give 100.99999 steps, which a plain cast would cut to 100; with the half added
        // it is 101.
        for (int i = 0; i < static_cast<int>(seconds / dt + 0.5); ++i) step(1, dt);
    }
    // In a game session at a game view.
    std::shared_ptr<HotApp> InGame() {
        // A game session needs all three: an open connection, the entered flag and a view other
        // than the login. The heartbeat test takes them away one at a time.
        auto app = Start();
        Connect();
        app->isEnterGame = true;
        UIRoot::Forward("MainCity");
        step(2, 0.02f);
        return app;
    }
    // Every request sent so far has reached the peer.
    // The requests of `cmd` the peer has seen so far: a marker sent behind
    // them arrives after them. Without a session nothing goes out to wait for.
    std::vector<eng::Json> Sent(const std::string& cmd) {
        // The marker travels on the same connection and therefore arrives behind what was sent
        // before it. Without this wait a count of zero could merely mean that the request was
        // still on its way.
        if (rpc->isConnected()) {
            // Earlier calls left markers too, so the wait is for one more than are there now.
            const size_t before = peer.requests_for("test.marker").size();
            rpc->RpcWithoutBack("test.marker", eng::Json::object());
            EXPECT_TRUE(pump([&] { return peer.requests_for("test.marker").size() > before; }));
        }
        return peer.requests_for(cmd);
    }

    testing_support::GameServerPeer peer;
    RpcClient* rpc = nullptr;
    std::shared_ptr<PlatformForTest> platform;
};

// ---------------------------------------------------------------- start routine and set-up

TEST_F(HotAppTest, TheStartRoutineBringsUpTheGameSceneAndTheLoginViewAndUnloadsTheStartScene) {
    // A value the set-up has to correct: the scale must be back at 1 below.
    eng::Time::set_time_scale(0.5f);
    auto app = Start();
    ASSERT_TRUE(app);
    EXPECT_EQ(app->gameObject->name(), "HotApp");
    EXPECT_NE(eng::Scenes::find("GameRoot"), nullptr);
    EXPECT_EQ(eng::Scenes::find("StartScreen"), nullptr);
    ASSERT_TRUE(UIRoot::model());
    EXPECT_EQ(UIRoot::model()->cmd, "Login");
    EXPECT_FALSE(app->IsInGame());
    // The one-time set-up.
    EXPECT_TRUE(ProcessState::current().hotAppCreated);
    EXPECT_EQ(eng::App::target_frame_rate(), 45);
    EXPECT_FLOAT_EQ(eng::Time::fixed_delta_time(), 1.0f / 30);
    EXPECT_EQ(eng::Time::time_scale(), 1.0f);
    EXPECT_EQ(eng::app::anti_aliasing(), 4);
    EXPECT_TRUE(app->timerHeatBeat());

    // A second pass (after a return to the start scene) reuses the instance and
    // does not set up again.
    eng::app::set_anti_aliasing(0);
    // Added to the loaded scenes rather than replacing them, then made the active one, so the
    // controller finds the start scene again while the game scene still exists.
    eng::Scenes::load("Startup", eng::LoadMode::Additive);
    eng::Scenes::set_active(eng::Scenes::find("StartScreen")->scene());
    EXPECT_EQ(Start(), app);
    // The 0 was set by hand before the second pass. Had the set-up run again, the value would be
    // 4, as after the first start.
    EXPECT_EQ(eng::app::anti_aliasing(), 0);
    EXPECT_EQ(eng::Scenes::find("StartScreen"), nullptr);
}

TEST_F(HotAppTest, AntiAliasingOffStaysOffFromTheFirstFrameAfterARestart) {
    Cookie::InitCookiesPublic();
    // Stored in a public cookie, which is why the cookies are initialised first.
    GameSettingHelper::SetEnableAntiAliasing(false);
    // Neither the 4 of the enabled setting nor the 0 of the disabled one, so the 0 below must have
    // been set by the start.
    eng::app::set_anti_aliasing(8);
    Start();
    EXPECT_EQ(eng::app::anti_aliasing(), 0);
}

// ---------------------------------------------------------------- heartbeat

TEST_F(HotAppTest, TheHeartbeatIsSentEveryTenSecondsOnlyInAGameSession) {
    // Each case lacks one condition of a game session and names the log line that gives the reason
    // for the skipped heartbeat.
    struct Case {
        const char* name;
        bool connect, entered;
        const char* view;
        const char* log;
    };
    const Case cases[] = {
        {"not connected", false, true, "MainCity", "net disConnected"},
        {"not entered", true, false, "MainCity", "Not yet enter the game"},
        {"login view", true, true, "Login", "Not yet in the game"},
    };
    auto app = Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Connections are opened here but not closed, so the case without one has to stay first in
        // the table.
        if (c.connect && !rpc->isConnected()) Connect();
        app->isEnterGame = c.entered;
        UIRoot::Forward(c.view);
        step(2, 0.02f);
        // The expected line must come from this case's interval and not from an earlier tick.
        log->clear();
        // Slightly more than one interval of ten seconds, so that a tick falls inside it.
        advance_time(10.1);
        EXPECT_TRUE(log->has(eng::LogLevel::Info, c.log));
        EXPECT_TRUE(Sent(HotApp::kHeartCmd).empty());
    }
    // In a game session: one request per interval, carrying the interval.
    app->isEnterGame = true;
    UIRoot::Forward("MainCity");
    step(2, 0.02f);
    // The two steps lie on either side of the tick: nothing after 9.5 seconds, one request after
    // 10.1.
    advance_time(9.5);
    EXPECT_TRUE(Sent(HotApp::kHeartCmd).empty());
    advance_time(0.6);
    ASSERT_TRUE(pump([&] { return peer.requests_for(HotApp::kHeartCmd).size() == 1; }));
    EXPECT_EQ(peer.requests_for(HotApp::kHeartCmd)[0]["data"], (eng::Json{{"intervalTime", 10}}));
    // The answer is handled before time moves on, so the second request below starts with nothing
    // outstanding from the first.
    ASSERT_TRUE(pump([&] { return log->has(eng::LogLevel::Info, "heart beats succes"); }));
    advance_time(10);
    ASSERT_TRUE(pump([&] { return peer.requests_for(HotApp::kHeartCmd).size() == 2; }));
}

TEST_F(HotAppTest, DeliveredOrdersAreReportedOnceWithTheirIdsInAnswerOrder) {
    testing_support::OpenConfigDb(device_root / "config.sqlite",
                                  {{"t_recharge_shop", {"id", "costMoney"}, {{"g1", "0.99"}, {"g2", "4.99"}, {"g3", "5.00"}}}});
    auto app = InGame();
    const eng::Json answer = {{"RollDataBugVersion", 3},
                              {"StaticRollDataVersion", "4"},
                              {"orders", {{{"goodsId", "g2"}, {"gameOrderId", "o-1"}}, {{"goodsId", "g1"}, {"gameOrderId", "o-2"}}}}};
    // Handed to the controller directly, without a heartbeat. The orders name g2 before g1, the
    // reverse of the table, so the events show that the answer's order is kept. One version is a
    // number and the other a text; both must be read as numbers.
    app->OnHeartAnswer(answer);
    // Each order: its purchase report, then the custom event of its price point.
    const auto events = outside::Outside().attribution.callsOf("LogEvent");
    // Two orders with two events each: the purchase report at 0 and 2, the price event at 1 and 3.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].args["event"], "af_purchase");
    EXPECT_EQ(events[0].args["values"]["af_content_id"], "g2");
    EXPECT_EQ(events[0].args["values"]["af_revenue"], "4.99");
    EXPECT_EQ(events[1].args["event"], "P_4.99");
    EXPECT_EQ(events[2].args["values"]["af_content_id"], "g1");
    EXPECT_EQ(events[2].args["values"]["af_revenue"], "0.99");
    EXPECT_EQ(events[3].args["event"], "P_0.99");
    EXPECT_EQ(outside::Outside().facebook.count("LogPurchase"), 2u);
    auto reports = Sent(HotApp::kReportOrderCmd);
    // One request for both orders, with the ids in the order of the answer.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["data"], (eng::Json{{"gameOrders", {"o-1", "o-2"}}}));
    // The roll notices follow the versions and are fetched again.
    EXPECT_EQ(AnnounceSystem::Instance()->_RollDataBugVersion, 3);
    EXPECT_EQ(AnnounceSystem::Instance()->_StaticRollDataVersion, 4);
    EXPECT_EQ(Sent(notice_commands::kRollNoticeList).size(), 1u);

    // Same versions, an empty or missing list: nothing is fetched or reported.
    app->OnHeartAnswer({{"RollDataBugVersion", 3}, {"StaticRollDataVersion", 4}, {"orders", eng::Json::array()}});
    app->OnHeartAnswer({{"RollDataBugVersion", 3}, {"StaticRollDataVersion", 4}});
    // The first answer gave the static version as the text "4", the later ones as the number 4.
    // They must count as equal, or the list would be fetched again.
    EXPECT_EQ(Sent(notice_commands::kRollNoticeList).size(), 1u);
    EXPECT_EQ(Sent(HotApp::kReportOrderCmd).size(), 1u);

    // Goods without a row: no purchase report, but the delivery is still reported.
    app->OnHeartAnswer({{"orders", {{{"goodsId", "g' OR 1=1 --"}, {"gameOrderId", "o-3"}}}}});
    // The id contains a quote and matches none of the three rows, so the number of purchases stays
    // at 2. This answer also has no versions, which must not disturb the order's report.
    EXPECT_EQ(outside::Outside().facebook.count("LogPurchase"), 2u);
    reports = Sent(HotApp::kReportOrderCmd);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1]["data"], (eng::Json{{"gameOrders", {"o-3"}}}));
}

TEST_F(HotAppTest, NewRollVersionsInTheHeartbeatReloadTheNoticesAndTheMarqueeScrollsTheFirst) {
    testing_support::WriteNoticeTemplates(device_root / "Resources");
    auto app = InGame();
    using Rule = testing_support::GameServerPeer::Rule;
    // The rules are in place before time advances, so the first heartbeat already finds its
    // answer.
    peer.reply(HotApp::kHeartCmd, Rule(Rule::Kind::Now, "", eng::Json{{"RollDataBugVersion", 3}, {"StaticRollDataVersion", 0}}));
    // "stale" is filed under -1, the version held before any heartbeat was read, and "hello" under
    // 3, the one the heartbeat announces. The marquee has to show the latter.
    peer.reply(notice_commands::kRollNoticeList,
               Rule(Rule::Kind::Now, "", eng::Json{{"-1", {{{"content", "stale"}}}}, {"3", {{{"content", "hello"}}}}}));
    rpc->SetupUid("u-1", "tk", 5, 20, 0);
    app->StartParloHeart();
    advance_time(10.1);
    ASSERT_TRUE(pump([&] { return AnnounceSystem::Instance()->HasMoreRollNotice(); }));
    EXPECT_EQ(AnnounceSystem::Instance()->_RollDataBugVersion, 3);
    const auto asked = Sent(notice_commands::kRollNoticeList);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0]["data"].is_null() || asked[0]["data"].empty());
    // The marquee takes it, scrolls it across its mask and starts over.
    auto marquee = RollNoticeCtrl::Instance();
    ASSERT_TRUE(marquee);
    for (int i = 0; i < 5 && marquee->lbText->text != "hello"; ++i) step(1, 1.0f / 45);
    EXPECT_EQ(marquee->lbText->text, "hello");
    int frames = 0;
    float lowest = 0;
    // The text becomes empty when the scroll is over. The limit of 300 frames, about 6.7 seconds
    // at 45 a second, ends the loop if that does not happen.
    while (!marquee->lbText->text.empty() && frames < 300) {
        step(1, 1.0f / 45);
        // The position is back at 0 when the loop ends, so the furthest point has to be noted on
        // the way.
        lowest = std::min(lowest, marquee->TextBg->transform().local_position().x);
        ++frames;
    }
    EXPECT_LT(frames, 300);
    EXPECT_LT(lowest, -790.0f) << "it crossed the whole mask";
    EXPECT_FLOAT_EQ(marquee->TextBg->transform().local_position().x, 0);
    // The same versions again fetch nothing.
    advance_time(10.1);
    ASSERT_TRUE(pump([&] { return peer.requests_for(HotApp::kHeartCmd).size() >= 2; }));
    // The condition cannot come true, so this simply runs for a tenth of a second to let the
    // second heartbeat's answer be handled before the requests are counted.
    pump([] { return false; }, 0.1);
    EXPECT_EQ(Sent(notice_commands::kRollNoticeList).size(), 1u);
}

TEST_F(HotAppTest, PricesOutsideTheTableShowTheUploadToastInstead) {
    auto app = Start();
    for (const char* price : {"0.99", "4.99", "9.99", "12.99", "14.99", "19.99", "29.99", "49.99", "99.99"}) {
        SCOPED_TRACE(price);
        app->LogAppsFlyerPurchasExt(price);
        const auto events = outside::Outside().attribution.callsOf("LogEvent");
        ASSERT_FALSE(events.empty());
        // The event's name is built from the price text as it is given, so "0.99" becomes
        // "P_0.99".
        EXPECT_EQ(events.back().args["event"], std::string("P_") + price);
    }
    app->LogAppsFlyerPurchasExt("5.00");
    // Still the nine events of the loop. The price 5.00 has none and leaves its message in the log
    // instead.
    EXPECT_EQ(outside::Outside().attribution.callsOf("LogEvent").size(), 9u);
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "ERROR UPLOAD LOG: 5.00"));
}

TEST_F(HotAppTest, AFailedClockCheckReturnsToTheLoginViewWithAMessageBox) {
    auto app = InGame();
    // The answer carries new versions next to the failed check. They are there to be ignored: the
    // stored version must still be -1 afterwards.
    app->OnHeartAnswer({{"clockCheckFailed", true}, {"clockCheckMsg", "时间异常"}, {"RollDataBugVersion", 9},
                        {"StaticRollDataVersion", 9}});
    step(2, 0.02f);
    EXPECT_FALSE(app->isEnterGame);
    ASSERT_TRUE(UIRoot::model());
    EXPECT_EQ(UIRoot::model()->cmd, "Login");
    EXPECT_EQ(BoxText(), "时间异常");
    // Nothing after the verdict is read.
    EXPECT_EQ(AnnounceSystem::Instance()->_RollDataBugVersion, -1);
    EXPECT_TRUE(Sent(notice_commands::kRollNoticeList).empty());
}

// ---------------------------------------------------------------- silent re-entry

TEST_F(HotAppTest, ASessionExpiredTwiceStartsOneReloginAndItsEnterRequestRaisesTheEvent) {
    auto app = InGame();
    int relogons = 0;
    app->OnReLogonSucceed += [&] { ++relogons; };
    // Both requests below get this answer, so the second expiry arrives while the login started by
    // the first is still waiting for the platform.
    peer.reply("test.expire", Rule(Rule::Kind::Now, RpcClient::SESSION_EXPIRED));
    rpc->Rpc("test.expire", eng::Json::object(), [](const eng::Json&) {}, [](const std::string&) {});
    rpc->Rpc("test.expire", eng::Json::object(), [](const eng::Json&) {}, [](const std::string&) {});
    // The warning says that the game is already being entered and ReEnterGame is ignored.
    ASSERT_TRUE(pump([&] { return log->has(eng::LogLevel::Warning, "正在进入游戏，忽略 ReEnterGame！"); }));
    EXPECT_EQ(platform->logons, 1);
    // The silent login asks for the same account again, not for a change of account.
    EXPECT_EQ(platform->switches, 0);
    EXPECT_TRUE(app->isEntering);
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "ReconectedLogon"));

    const LoginSuccussData data = LoginAnswer("7");
    // The stored data is replaced before the callback runs, as the platform does it; the
    // controller may read either.
    platform->succussData = data;
    platform->success(data);
    ASSERT_TRUE(pump([&] { return peer.requests_for(HotApp::kEnterCmd).size() == 1; }));
    const eng::Json req = peer.requests_for(HotApp::kEnterCmd)[0]["data"];
    EXPECT_EQ(req["uid"], "u-9");
    EXPECT_EQ(req["token"], "tk-9");
    EXPECT_EQ(req["areaId"], "7");
    EXPECT_EQ(req["platform"], "guest");
    for (const char* key : {"device_model", "device_os", "device_unique_id", "product_id", "product_version"})
        EXPECT_TRUE(req.contains(key)) << key;
    EXPECT_TRUE(rpc->IsVerified());
    // The event is raised once the enter request has been answered, and by then the attempt no
    // longer counts as running.
    ASSERT_TRUE(pump([&] { return relogons == 1; }));
    EXPECT_FALSE(app->isEntering);
}

// The login answer proposes an area; the session stays on the one confirmed at
// the area panel, however many silent re-logins follow.
TEST_F(HotAppTest, ASilentReloginKeepsTheConfirmedArea) {
    auto app = InGame();
    platform->succussData.uid = "u-9";
    platform->succussData.areaId = "3";  // as the area panel bound it
    // One round would not be enough. If "3" were sent but the proposal "7" stayed in the stored
    // data, the second round would enter area 7.
    for (size_t round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        app->ReEnterGame();
        ASSERT_EQ(platform->logons, static_cast<int>(round));
        const LoginSuccussData proposal = LoginAnswer("7");
        // What the platform does with a login answer: it replaces the stored one.
        platform->succussData = proposal;
        platform->success(proposal);
        ASSERT_TRUE(pump([&] { return peer.requests_for(HotApp::kEnterCmd).size() == round; }));
        // The peer keeps both requests, so round 1 is at index 0 and round 2 at index 1.
        EXPECT_EQ(peer.requests_for(HotApp::kEnterCmd)[round - 1]["data"]["areaId"], "3");
        EXPECT_EQ(platform->succussData.areaId, "3");
        // ReEnterGame is ignored while an attempt is running, so the next round has to wait for
        // this one to end.
        ASSERT_TRUE(pump([&] { return !app->isEntering; }));
    }
}

TEST_F(HotAppTest, AMaintenanceFailedOrCancelledReloginEndsTheAttemptWithItsMessage) {
    // `answer` ends the login through one of the platform's callbacks. An empty `alert` or `toast`
    // means that this kind of message is not checked for the case.
    struct Case {
        const char* name;
        std::function<void(PlatformForTest&)> answer;
        std::string alert, toast;
    };
    const Case cases[] = {
        {"maintenance",
         [](PlatformForTest& p) {
             // Maintenance comes through the success callback. The text in the data alone tells
             // the controller to show a message instead of entering.
             LoginSuccussData d;
             d.maintainTips = "维护中";
             p.success(d);
         },
         "维护中", ""},
        {"failure", [](PlatformForTest& p) { p.failure("登录失败"); }, "登录失败", ""},
        {"cancel", [](PlatformForTest& p) { p.cancel(); }, "", "L16"},
    };
    auto app = InGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log->clear();
        const int before = platform->logons;
        app->ReEnterGame();
        ASSERT_EQ(platform->logons, before + 1);
        c.answer(*platform);
        step(1, 0.02f);
        EXPECT_FALSE(app->isEntering);
        if (!c.alert.empty()) {
            EXPECT_EQ(BoxText(), c.alert);
        }
        if (!c.toast.empty()) {
            EXPECT_TRUE(log->has(eng::LogLevel::Info, c.toast));
        }
        // Closes the message so that the next case cannot read the text of this one.
        if (AlertBox* box = AlertBox::GetInstance(); box && box->owner().active_self()) ClickBoxOk();
    }
    EXPECT_TRUE(Sent(HotApp::kEnterCmd).empty());
}

TEST_F(HotAppTest, AReconnectStartsAReentryOnlyInAGameSession) {
    auto app = InGame();
    // Connected and at a game view, but not entered: this flag alone must keep the reconnect from
    // starting a login.
    app->isEnterGame = false;
    const int accepted = peer.accepted();
    peer.drop();
    // Generous: on a loaded machine a reconnect attempt can time out and wait for its retry.
    ASSERT_TRUE(pump([&] { return log->has(eng::LogLevel::Warning, "断线重连注册成功"); }, 45));
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "断开连接"));
    EXPECT_EQ(platform->logons, 0);

    app->isEnterGame = true;
    log->clear();
    // The client counts itself connected once the handshake is done, which can
    // be before the peer took the connection: a drop then would leave it open.
    ASSERT_TRUE(peer.wait_accepted(accepted + 1, 10));
    peer.drop();
    ASSERT_TRUE(pump([&] { return log->has(eng::LogLevel::Warning, "断线重连注册成功"); }, 45));
    // The count was 0 after the first drop, so this login belongs to the second one.
    EXPECT_EQ(platform->logons, 1);
}

// ---------------------------------------------------------------- reset and navigation

TEST_F(HotAppTest, TheClientResetRunsItsStepsInOrderAndOnlyOutsideTheLoginView) {
    // Fills each place the reset has to empty: the cookie, the head bar, the messenger timer, the
    // flow variables, a pending unlock, the notices and a tutorial step. The order is then taken
    // from the calls themselves.
    auto app = InGame();
    Cookie::SetPublic(HotApp::kSelectedBattleMode, "pvp");
    eng::rt::register_class<HeadBannerCtrl>();
    auto barGo = eng::SceneObject::create("HeadBanner");
    auto bar = HotGameObjectExt::AddHotComponent<HeadBannerCtrl>(*barGo);
    // The widget with the controller is a child of the head object. The reset must remove the
    // child and clear the bar's reference, while the head object itself remains.
    auto head = eng::SceneObject::create("PlayerHead", &barGo->transform());
    auto headWidget = eng::SceneObject::create("Head", &head->transform());
    bar->PlayerHeadGo = head;
    eng::rt::register_class<PlayerHeadCtrl>();
    bar->selfCtrl = HotGameObjectExt::AddHotComponent<PlayerHeadCtrl>(*headWidget);
    ASSERT_FALSE(bar->selfCtrl == nullptr);
    bar->topActList.emplace();
    rpc->SetupUid("u-1", "tk", 5, 20, 0);
    app->StartParloHeart();
    ASSERT_TRUE(app->parloHeatBeat());
    const auto sessionVariable = FlowManager::GetValue("x");
    // The reset must bring this back to idle; left at true, the check below would prove nothing.
    FlowManager::set_idle(false);

    // A pending unlock, forgotten between the tutorial's reset and the team's.
    testing_support::OpenConfigDb(device_root / "unlocks.sqlite", {unlock_rows::Table({unlock_rows::Row("3")})});
    FunctionUnlockManager::Instance().InitFunctionUnlockConfigData(unlock_rows::Pending({"3"}));
    std::vector<std::string> pendingAt;
    std::vector<std::string> order;
    // The roll notices go between the team and the badges.
    std::vector<std::string> noticesAt;
    const auto notices = AnnounceSystem::Instance();
    notices->UPdateRollDataTime(3, 4);
    // Runs at each step of the reset and notes what still exists at that moment. A step missing
    // from pendingAt or noticesAt therefore ran after the unlocks or the notices were gone.
    auto noteStep = [&](const std::string& call) {
        order.push_back(call);
        if (FunctionUnlockManager::Instance().FunctionUnlockConfigDataDic().Count() != 0) pendingAt.push_back(call);
        // Instance() would create a new notice system, as the check after the reset shows, so the
        // question goes to Existing().
        if (AnnounceSystem::Existing()) noticesAt.push_back(call);
    };
    zr_calls::Watch(noteStep);
    // A tutorial step on screen: the tutorial's reset takes its mask down.
    struct ClearedCtrl : GuidanceBaseCtrl {
        std::function<void()> onCleared;
        void DestoryMask() override {
            if (onCleared) onCleared();
            // Dropped after its first use, so taking the mask down a second time does not add the
            // step to the order again.
            onCleared = nullptr;
            GuidanceBaseCtrl::DestoryMask();
        }
    };
    auto onScreen = std::make_shared<ClearedCtrl>();
    // The tutorial's step is noted from its mask being taken down; the other three names come from
    // the watched calls.
    onScreen->onCleared = [&] { noteStep("GuidanceSystemManager.Clear"); };
    GuidanceSystemManager::Instance().CurGuidanceCtrl = onScreen;

    app->ClearClient();
    EXPECT_NE(FlowManager::GetValue("x"), sessionVariable) << "the flow variables of the session are gone";
    EXPECT_TRUE(FlowManager::idle());
    // The unlock was still pending at the tutorial's step and gone at the team's, so it was
    // forgotten between the two.
    EXPECT_EQ(pendingAt, std::vector<std::string>{"GuidanceSystemManager.Clear"});
    EXPECT_EQ(Cookie::GetPublic(HotApp::kSelectedBattleMode), std::nullopt);
    EXPECT_EQ(bar->selfCtrl, nullptr);
    EXPECT_EQ(head->transform().child_count(), 0);
    EXPECT_FALSE(bar->topActList) << "the bar dropped its per-login content";
    EXPECT_TRUE(UIRoot::stack().empty());
    EXPECT_FALSE(rpc->IsVerified());
    EXPECT_FALSE(rpc->isConnected());
    EXPECT_EQ(order, (std::vector<std::string>{"GuidanceSystemManager.Clear", "TeamManager.Clear",
                                               "RedDotManager.Clear", "Dialogs.Clear"}));
    EXPECT_EQ(noticesAt, (std::vector<std::string>{"GuidanceSystemManager.Clear", "TeamManager.Clear"}));
    // The old notice system is gone, not merely emptied. The next line gets a new one that starts
    // at version -1.
    EXPECT_TRUE(IsNone(notices));
    EXPECT_EQ(AnnounceSystem::Instance()->_RollDataBugVersion, -1) << "the next heartbeat reloads";
    EXPECT_FALSE(GuidanceSystemManager::Instance().IsShowingGuidance());
    EXPECT_FALSE(app->parloHeatBeat());
    EXPECT_FALSE(app->isEnterGame);

    // At the login view only the session flag changes.
    UIRoot::Forward("Login");
    step(2, 0.02f);
    app->isEnterGame = true;
    Cookie::SetPublic(HotApp::kSelectedBattleMode, "pvp");
    // Values the reset would remove: the version 7 and the cookie above must both survive the call
    // at the login view.
    AnnounceSystem::Instance()->UPdateRollDataTime(7, 7);
    app->ClearClient();
    EXPECT_FALSE(app->isEnterGame);
    EXPECT_EQ(AnnounceSystem::Instance()->_RollDataBugVersion, 7);
    EXPECT_EQ(Cookie::GetPublic(HotApp::kSelectedBattleMode), std::optional<std::string>("pvp"));
    EXPECT_EQ(order.size(), 4u) << "nothing more was reset";
    EXPECT_EQ(UIRoot::stack().size(), 1u);
}

TEST_F(HotAppTest, TheLoginViewIsEnteredOnceAndTheStartSceneRefusesNavigation) {
    auto app = InGame();
    // Called twice to show that going to the login view while already there changes nothing: the
    // command, the parameter and the empty history are as after one call.
    app->GotoLoginView(true);
    step(2, 0.02f);
    app->GotoLoginView(true);
    step(2, 0.02f);
    ASSERT_TRUE(UIRoot::model());
    EXPECT_EQ(UIRoot::model()->cmd, "Login");
    EXPECT_TRUE(eng::rt::detail::from_any<bool>(UIRoot::model()->objParam));
    EXPECT_TRUE(UIRoot::stack().empty()) << "shown as at start, in no history";

    // From here the controller believes it is in the start scene. All four ways out must be
    // refused, each with an error.
    ProcessState::current().isInStartupScene = true;
    app->GotoLoginView(true);
    app->GotoLoginWithAlert("x");
    EXPECT_EQ(log->count(eng::LogLevel::Error, "启动场景不能跳转到登陆界面！"), 2);
    app->GotoStartup();
    app->GotoStartupWithAlert("y");
    EXPECT_EQ(log->count(eng::LogLevel::Error, "启动场景不能跳转到启动场景！"), 2);
    // The two calls with a text must not show it either, as the refusal comes before the message
    // box.
    EXPECT_EQ(BoxText(), "");
}

TEST_F(HotAppTest, TheBackKeyOpensOneQuitQuestionAndTheDeveloperSwitchesResetAfterUse) {
    auto app = InGame();
    eng::input::key_press(eng::input::Key::Escape);
    // The key stays down for five frames, yet the platform is asked to exit once.
    step(5, 0.02f);
    EXPECT_EQ(platform->exits, 1);
    EXPECT_TRUE(app->inExiting);
    platform->exitDone();
    EXPECT_FALSE(app->inExiting);
    eng::input::key_release(eng::input::Key::Escape);
    step(2, 0.02f);

    testing_support::DevOptions()->testGotoLogin = true;
    step(1, 0.02f);
    // The switch is put back as it is used, so the next frame does not open the box again.
    EXPECT_FALSE(Options::inst()->testGotoLogin);
    EXPECT_EQ(BoxText(), "L12");
    ClickBoxOk();
    step(2, 0.02f);
    EXPECT_EQ(UIRoot::model()->cmd, "Login");

    testing_support::DevOptions()->testGotoStartup = true;
    step(1, 0.02f);
    EXPECT_FALSE(Options::inst()->testGotoStartup);
    EXPECT_EQ(BoxText(), "L11");
}

TEST_F(HotAppTest, TheMessengerLoopAsksForTheBadgeEveryFiveSecondsOneAtATimeUntilStopped) {
    auto app = Start();
    Connect();
    const std::string cmd = DomainParloNode::kCmd;
    peer.reply(cmd, Rule(Rule::Kind::Now, "", eng::Json{{"resp", true}}));
    app->StartParloHeart();
    // The second start must not add a second timer: after 5.1 seconds exactly one request is
    // expected.
    app->StartParloHeart();
    // Stops just before the five-second tick; the 0.2 below carries the time over it.
    advance_time(4.9);
    EXPECT_EQ(Sent(cmd).size(), 0u);
    advance_time(0.2);
    ASSERT_TRUE(pump([&] { return rpc->PendingCount() == 0 && peer.requests_for(cmd).size() == 1; }));
    EXPECT_EQ(Sent(cmd).back()["data"], eng::Json::object());
    EXPECT_TRUE(RedDotManager::domainParlo().flag()) << "the answer's \"resp\"";
    EXPECT_EQ(open_loading(), 0u) << "in the background";

    // An answer that does not come: the next ticks send nothing meanwhile.
    peer.reply(cmd, Rule(Rule::Kind::Later, "", eng::Json{{"resp", false}}));
    advance_time(5);
    ASSERT_TRUE(pump([&] { return peer.requests_for(cmd).size() == 2; }));
    EXPECT_EQ(open_loading(), 0u) << "no wait box while it is out";
    // Long enough for two more ticks. With the answer still held back both must pass without a
    // request, so the count stays at 2.
    advance_time(10);
    EXPECT_EQ(Sent(cmd).size(), 2u);
    // The held answer is delivered now. It says false, so the badge set by the first answer must
    // go out.
    peer.release_later(1);
    ASSERT_TRUE(pump([&] { return rpc->PendingCount() == 0; }));
    EXPECT_FALSE(RedDotManager::domainParlo().flag());

    app->StopParloHeart();
    advance_time(10);
    EXPECT_EQ(Sent(cmd).size(), 2u);
}

TEST_F(HotAppTest, DelayCallWaitsGameTime) {
    auto app = Start();
    int calls = 0;
    app->DelayCall(1.0f, [&] { ++calls; });
    // Nothing may happen by 0.9 seconds; at 1.1 the call must have come, once.
    advance_time(0.9);
    EXPECT_EQ(calls, 0);
    advance_time(0.2);
    EXPECT_EQ(calls, 1);
}

// ---------------------------------------------------------------- pushes

TEST_F(HotAppTest, TheThreePushesShowTheBannerTheQuitAlertAndTheAwardDialog) {
    write(AlertPush::kTemplate,
          R"({"format":"zr.template/1","root":{"name":"AlertPush","components":[
              {"type":"LayoutRect"},
              {"type":"HotBehaviourRef","hotBehaviourName":"AlertPush","_referencesObject":{"labelText":{"ref":"t"}}}],
            "children":[{"id":"t","name":"Label","components":[{"type":"LayoutRect"},{"type":"Text"}]}]}})");
    InGame();
    // The two elements of the push are joined with a colon to form the banner's line.
    peer.send_push(HotApp::kPushInGame, eng::Json::array({"系统", "维护"}));
    ASSERT_TRUE(pump([&] {
        auto push = AlertPush::inst();
        return push && push->labelText && push->labelText->text == "系统:维护";
    }));

    testing_support::WriteAwardDialogTemplates(device_root / "Resources");
    auto shown = [] {
        return HotGameObjectExt::GetHotComponentsInChildren<AwardReceiveDialog>(*UIRootCtrl::inst()->defaultPanel);
    };
    // An empty list of awards is enough to open the dialog.
    peer.send_push(HotApp::kPushRecharge, {{"addResource", eng::Json::array()}});
    ASSERT_TRUE(pump([&] { return shown().size() == 1; }));
    EXPECT_EQ(shown()[0]->txtTitle->text, "L10");
    EXPECT_FALSE(shown()[0]->isPreview);
    // The push also opens a loading mask, which has to close by itself within 2.1 seconds.
    EXPECT_EQ(open_loading(), 1u);
    advance_time(2.1);
    EXPECT_EQ(open_loading(), 0u);

    peer.send_push(HotApp::kPushResourceVersion, eng::Json::object());
    ASSERT_TRUE(pump([&] { return BoxText() == "L9"; }));
    // The push by itself only shows the question; the application asks to quit once OK is clicked.
    EXPECT_FALSE(eng::App::quit_requested());
    ClickBoxOk();
    EXPECT_TRUE(eng::App::quit_requested());
}

// ---------------------------------------------------------------- graphics settings

class GraphicsSettingsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Cookie::InitCookiesPublic();
    }
};

TEST_F(GraphicsSettingsTest, StoredTextsAndTheirDefaults) {
    // A fresh installation.
    EXPECT_TRUE(GameSettingHelper::NeedShowEffect());
    EXPECT_FALSE(GameSettingHelper::IsRealtimeShadow());
    EXPECT_TRUE(GameSettingHelper::EnableAntiAliasing());

    // One stored text is written under all three keys, and the columns give what each setting
    // reads from it. Letter case does not matter. A text that is no truth value, such as "yes",
    // gives the defaults: effects on, real-time shadows off, anti-aliasing on.
    struct Case {
        const char* stored;
        bool effect, shadow, aa;
    };
    const Case cases[] = {
        {"True", true, true, true},
        {"false", false, false, false},
        {"TRUE", true, true, true},
        // Empty gives the first two their defaults; the anti-aliasing key exists.
        {"", true, false, true},
        {"yes", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        for (const char* key : {GameSettingHelper::kNeedShowEffect, GameSettingHelper::kIsRealtimeShadow,
                                GameSettingHelper::kAntiAliasing})
            Cookie::SetPublic(key, c.stored);
        EXPECT_EQ(GameSettingHelper::NeedShowEffect(), c.effect);
        EXPECT_EQ(GameSettingHelper::IsRealtimeShadow(), c.shadow);
        EXPECT_EQ(GameSettingHelper::EnableAntiAliasing(), c.aa);
    }

    // Each setter stores the opposite of the default, so the texts below cannot come from a
    // fallback. They are written with a capital letter.
    GameSettingHelper::SetNeedShowEffect(false);
    GameSettingHelper::SetIsRealtimeShadow(true);
    GameSettingHelper::SetEnableAntiAliasing(false);
    EXPECT_EQ(Cookie::GetPublic("NeedShowEffect"), std::optional<std::string>("False"));
    EXPECT_EQ(Cookie::GetPublic("IsRealtimeShadow"), std::optional<std::string>("True"));
    EXPECT_EQ(Cookie::GetPublic("AntiAliasing"), std::optional<std::string>("False"));
}

}  // namespace
