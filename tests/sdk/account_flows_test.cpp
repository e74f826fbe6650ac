// The account UI's flows over the account scene: one at a time, the finish
// callback only after the scene is gone, the cancel paths, the view requests
// one at a time behind the overlay, and the login completion's checks against
// the account service.
#include <gtest/gtest.h>

#include "engine/prefs.h"

#include "sdk/account/ZRSDKAccountViews.h"
#include "sdk/account/ZRSDKAutoLogin.h"
#include "sdk/account/ZRSDKLoginAlertLoading.h"
#include "sdk/account/ZRSDKLoginOnlineChecker.h"
#include "sdk/account/ZRSDKUIHelper.h"
#include "sdk/account/ZRSDKUIManager.h"
#include "tests/sdk/account_fixture.h"
#include "tests/sdk/account_views.h"

namespace {

using account_testing::AccountTest;
using testing_support::AccountService;

// Runs the account flows from their start through the views to the callback that ends them, with
// the service answering as a local peer. A Begin call takes the single flow slot at once, but the
// scene and its manager exist after a frame, so tests run one before touching a view. Closing
// works the same way round: the scene is unloaded over further frames, the slot is freed, and then
// the caller hears the result. Ending a test with the all-closed check shows that scene, slot and
// masks are all released.
class AccountFlowsTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        InitSdk();
    }
    // Nothing of a flow is left open.
    static void ExpectAllClosed() {
        EXPECT_FALSE(ZRSDKUIHelper::IsBusy());
        EXPECT_FALSE(SceneLoaded());
        EXPECT_TRUE(OpenMasks().empty());
    }
    // Frames of a quarter second, so Frames(10) is 2.5 s, enough in these tests for a closing
    // scene to unload and its callback to arrive.
    void Frames(int n) { advance(n * 0.25, 0.25f); }
    // The device's local time on a day, 8 hours east of UTC.
    static void DeviceClock(int h, int m) {
        eng::wall_clock::set_zone_offset_minutes(480);
        // The constant is a midnight in UTC; taking off 8 hours turns the wanted local time into
        // UTC. For 22:10 that is 79800 - 28800 = 51000 s, or 14:10 UTC, which the 480 minute
        // offset shows as 22:10 again. The clock takes milliseconds, and the LL suffix keeps the
        // product in 64 bits.
        eng::wall_clock::set_manual((1714521600LL + h * 3600 + m * 60 - 8 * 3600) * 1000);
    }
};

TEST_F(AccountFlowsTest, OneFlowAtATimeAndItsCallbackAfterTheUnload) {
    std::vector<std::string> got;
    // The checks inside the callback pin the order: scene unloaded and slot free before the caller
    // is told, so a callback finds no flow in its way.
    ZRSDKUIHelper::BeginWithReportBug(service.url(), kAppId, "alice", [&](const std::string& err) {
        EXPECT_FALSE(SceneLoaded());
        EXPECT_FALSE(ZRSDKUIHelper::IsBusy());
        got.push_back("report:" + err);
    });
    EXPECT_TRUE(ZRSDKUIHelper::IsBusy());
    ZRSDKUIHelper::BeginWithBind(service.url(), kAppId, "alice", false,
                                 [&](const std::string& err) { got.push_back("bind:" + err); }, nullptr);
    // The refusal reaches the second caller inside the Begin call, before any frame, and leaves
    // the first flow untouched.
    EXPECT_EQ(got, std::vector<std::string>{"bind:BUSY"});
    EXPECT_TRUE(log_has_error(ZRSDKUIHelper::kBusy));
    Frames(1);
    auto* report = account_views::ShownView<ZRSDKReportBugView>(&ZRSDKUIManager::ContentReportBug);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->username(), "alice");
    // The refused flow must not have switched the view of the scene it shares with the running
    // one.
    EXPECT_EQ(account_views::ShownView<ZRSDKBindView>(&ZRSDKUIManager::ContentBind), nullptr);
    EXPECT_EQ(OpenMasks().size(), 1u);  // the game's mask under the scene
    account_views::ClickShown("BtnCloseReport");
    // The click starts the closing, but the callback is held back until the scene has gone, so the
    // list has not grown yet.
    EXPECT_EQ(got.size(), 1u);
    Frames(10);
    EXPECT_EQ(got, (std::vector<std::string>{"bind:BUSY", "report:"}));
    ExpectAllClosed();
}

TEST_F(AccountFlowsTest, TheCancelPaths) {
    std::vector<std::string> got;
    // Builds a finish callback that records its name and the error, so an entry ending in a bare
    // colon means success. The name is captured by value because the inner lambda outlives this
    // call.
    const auto finish = [&](const char* who) { return [&got, who](const std::string& e) { got.push_back(std::string(who) + ":" + e); }; };
    ZRSDKUIHelper::BeginWithBind(service.url(), kAppId, "alice", true, finish("bind"), [&] { got.push_back("bind cancel"); });
    Frames(1);
    account_views::ClickShown("BtnNotBind");
    Frames(10);
    EXPECT_EQ(got, std::vector<std::string>{"bind cancel"});  // the finish was cleared first
    ExpectAllClosed();

    got.clear();
    ZRSDKUIHelper::BeginWithCheckRealname(service.url(), kAppId, "alice", "", true, finish("realname"));
    Frames(1);
    account_views::ClickShown("BtnCloseRealname");
    Frames(10);
    EXPECT_EQ(got, std::vector<std::string>{"realname:"});  // closing reports as success
    ExpectAllClosed();

    got.clear();
    ZRSDKUIHelper::BeginWithPay(service.url(), kAppId, "t", 6,
                                [&](const std::string& e, ZRSDKPayType t) {
                                    got.push_back("pay:" + e + ":" + std::to_string(static_cast<int>(t)));
                                },
                                [&] { got.push_back("pay cancel"); });
    Frames(1);
    ZRSDKUIManager::inst()->ContentPay->get<ZRSDKPayView>()->callbackSelectPayType()("网络错误", ZRSDKPayType::Wechat);  // the scene stays
    // Wechat was passed in with the error, yet the caller gets type 0: a failed choice does not
    // name a wallet.
    EXPECT_EQ(got, std::vector<std::string>{"pay:网络错误:0"});
    EXPECT_TRUE(SceneLoaded());
    // The flow is still open after the error, so closing it is a second event and reaches the
    // cancel callback, not the finish.
    ZRSDKUIManager::inst()->OnClickClose();
    Frames(10);
    EXPECT_EQ(got, (std::vector<std::string>{"pay:网络错误:0", "pay cancel"}));
    ExpectAllClosed();
}

TEST_F(AccountFlowsTest, PayTypesAndAnUnknownFinish) {
    // The pay view: the goods, the price as a plain number, and the wallet
    // each button reports.
    const struct {
        double price;
        const char* shown;
        const char* button;
        std::string got;
    } cases[] = {{6.0, "6", "BtnWechatPay", ":1"}, {0.99, "0.99", "BtnAlipay", ":2"}, {648, "648", "BtnAlipay", ":2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        std::vector<std::string> got;
        ZRSDKUIHelper::BeginWithPay(
            service.url(), kAppId, "月卡", c.price,
            [&](const std::string& e, ZRSDKPayType t) { got.push_back(e + ":" + std::to_string(static_cast<int>(t))); },
            [&] { got.push_back("cancel"); });
        Frames(1);
        ASSERT_TRUE(Showing(&ZRSDKUIManager::ContentPay));
        // The close button belongs to the manager, not to the pay content, and the pay flow has to
        // switch it on.
        EXPECT_TRUE(ZRSDKUIManager::inst()->BtnClose->active_self());
        eng::SceneObject& content = *ZRSDKUIManager::inst()->ContentPay;
        EXPECT_EQ(Child(content, "TextGoodsTitle").get<eng::Text>()->text, "月卡");
        EXPECT_EQ(Child(content, "TextGoodsPrice").get<eng::Text>()->text, c.shown);
        Click(content, c.button);
        Frames(10);
        EXPECT_EQ(got, std::vector<std::string>{c.got});
        ExpectAllClosed();
    }
    // Its close button cancels the payment.
    std::vector<std::string> got;
    ZRSDKUIHelper::BeginWithPay(
        service.url(), kAppId, "t", 6, [&](const std::string&, ZRSDKPayType) { got.push_back("picked"); },
        [&] { got.push_back("cancel"); });
    Frames(1);
    Click(*ZRSDKUIManager::inst()->BtnClose);
    Frames(10);
    // The payment callback stays silent on a close, so the caller gets exactly one of the two.
    EXPECT_EQ(got, std::vector<std::string>{"cancel"});
    ExpectAllClosed();

    int finished = 0;
    ZRSDKUIHelper::BeginWithModifyPassword(service.url(), kAppId, [&](const std::string&) { ++finished; });
    Frames(1);
    // A value outside the known types is logged and otherwise ignored: the flow stays open with
    // its callback, which the proper finish below then calls once.
    ZRSDKUIHelper::FinishWithSafeCallback(static_cast<ZRSDKFinishType>(42), "");
    Frames(10);
    EXPECT_TRUE(log_has_error("未知结束类型：42"));
    EXPECT_EQ(finished, 0);
    ZRSDKUIHelper::FinishWithSafeCallback(ZRSDKFinishType::FinishModifyPassword, "");  // the callbacks were kept
    Frames(10);
    EXPECT_EQ(finished, 1);
}

TEST_F(AccountFlowsTest, ViewRequestsOneAtATimeBehindTheOverlay) {
    ZRSDKUIHelper::BeginWithReportBug(service.url(), kAppId, "alice", nullptr);
    Frames(1);
    ZRSDKUIManager* m = ZRSDKUIManager::inst();
    ASSERT_NE(m, nullptr);
    std::vector<std::string> got;
    // Registered before the request, so the peer has an answer ready for it.
    service.on("zrsdk.logic_test.a", eng::Json{{"n", 1}});
    m->Request("zrsdk.logic_test.a", eng::Json::object(), [&](const std::string& e, const eng::Json&) { got.push_back("a" + e); });
    m->Request("zrsdk.logic_test.a", eng::Json::object(), [&](const std::string& e, const eng::Json&) { got.push_back("b" + e); });
    // The second request is refused inside the call. The recorded entries are the name followed by
    // the error, so the plain "a" further down is a success.
    EXPECT_EQ(got, std::vector<std::string>{"bERROR: BUSY"});
    EXPECT_TRUE(log_has_error(ZRSDKUIManager::kRequestBusy));
    EXPECT_TRUE(m->alertLoading()->owner().active_self());
    ASSERT_TRUE(until_answered(1));
    EXPECT_EQ(got, (std::vector<std::string>{"bERROR: BUSY", "a"}));
    // One request at the peer proves that the refused one was never sent.
    EXPECT_EQ(service.count(), 1u);
    EXPECT_FALSE(m->alertLoading()->owner().active_self());

    ZRSDKLoginAlertLoading* overlay = m->alertLoading();
    // The overlay counts holders by id. Hiding a and c in any order leaves b, so it stays visible,
    // and it disappears when the last id is given back.
    const std::string a = overlay->ShowLoading(), b = overlay->ShowLoading(), c = overlay->ShowLoading();
    overlay->HideLoading(a);
    overlay->HideLoading(c);
    EXPECT_TRUE(overlay->owner().active_self());
    // The log lists the ids still held, which after a and c are hidden is b alone.
    EXPECT_TRUE(logged(eng::LogLevel::Info, "HideLoading：持有的剩余UUID:\n" + b));
    overlay->HideLoading(b);
    EXPECT_FALSE(overlay->owner().active_self());
    EXPECT_TRUE(logged(eng::LogLevel::Info, "HideLoading: 持有的剩余UUID数量为0，实际销毁！"));
    EXPECT_TRUE(logged(eng::LogLevel::Info, "call ShowLoading, uuid:" + a));
}

TEST_F(AccountFlowsTest, TheSpinnerTurnsTenDegreesClockwiseEveryFixedStep) {
    ZRSDKUIHelper::BeginWithReportBug(service.url(), kAppId, "alice", nullptr);
    Frames(1);
    ZRSDKLoginAlertLoading* overlay = ZRSDKUIManager::inst()->alertLoading();
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->goImg);
    // Sets the length of a fixed step so that the number of steps in the next frame is known: 0.06
    // / 0.02 = 3, and 3 turns of 10 degrees make 30.
    eng::Time::set_fixed_delta_time(0.02f);
    overlay->ShowLoading();
    const eng::Quat before = overlay->goImg->transform().local_rotation();
    step(1, 0.06f);  // three fixed steps
    const eng::Quat turned = before * eng::quat_from_euler({0, 0, -30});
    const eng::Quat now = overlay->goImg->transform().local_rotation();
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1 instead of the four parts one by one.
    EXPECT_NEAR(std::abs(now.x * turned.x + now.y * turned.y + now.z * turned.z + now.w * turned.w), 1.0f, 1e-5f);
    // The angle is reported in the range from 0 to 360, so -30 degrees reads as 330.
    EXPECT_NEAR(eng::euler_of(now).z, 330.0f, 1e-3f);
}

// The automatic login: the device's last account as the service names it.
TEST_F(AccountFlowsTest, TheAutomaticLogin) {
    // The one account with a local record. This is what separates alice from bob, whom the service
    // knows just as well.
    ZRSDKUIManager::SaveLoginCookie(false, "alice", "pa");
    service.add_account({.username = "alice", .isRealnamePattern = true, .age = 30});
    service.add_account({.username = "bob"});
    service.add_account({.username = "g9", .isGuest = true});
    const struct {
        const char* device;
        const char* last;  // the device's last login; "" for none
        bool fails;
        std::string err;      // the flow's end; "(view)" for the manual login
        const char* logsIn;   // the name logged in
    } cases[] = {
        {"d1", "alice", false, "", "alice"},   // stored here
        {"d2", "bob", false, "(view)", ""},    // an ordinary account not stored here
        {"d3", "g9", false, "", "g9"},         // a guest needs no local record
        {"d4", "", false, "(view)", ""},       // no last login
        {"d5", "alice", true, "维护中", ""},    // the service's error ends the flow
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        // Each case is a device of its own, so the last login set for one does not show up in the
        // next, and d4 really has none.
        UseApiLevel(29, c.device);
        if (*c.last) service.set_last_login(c.device, c.last);
        if (c.fails) service.fail(AccountService::kLastLoginCmd, "维护中");
        // A baseline, because the requests add up over the loop; an unchanged count later means no
        // login was checked in this case.
        const size_t checks = service.bodies_for(AccountService::kCheckNeedCmd).size();
        // Empty until the callback runs, which keeps "not called yet" apart from a call with an
        // empty error.
        std::optional<std::pair<std::string, LoginResultData>> out;
        ZRSDKUIHelper::BeginWithLogin(ZRSDKFirstViewType::AutoLogin, service.url(), kAppId,
                                      [&](const std::string& e, const LoginResultData& r) { out.emplace(e, r); });
        Frames(1);
        ZRSDKUIManager* m = ZRSDKUIManager::inst();
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->ContentAutoLogin->active_self());
        eng::Ref<eng::SceneObject> bg = m->ContentAutoLogin->get<ZRSDKAutoLogin>()->commonBg;
        ASSERT_TRUE(bg);
        EXPECT_FALSE(bg->active_self());  // hidden behind the automatic login
        // Waits for either end of the automatic login, so a case that takes the wrong one fails at
        // the checks below and not by running out of time.
        ASSERT_TRUE(pump_http_until([&] { return out.has_value() || Showing(&ZRSDKUIManager::ContentLogin); }));
        if (c.err == "(view)") {
            EXPECT_FALSE(out.has_value());
            EXPECT_FALSE(m->ContentAutoLogin->active_self());
            // The shared background comes back when the manual login view takes over.
            EXPECT_TRUE(bg->active_self());
            ASSERT_TRUE(until_login_view());
            // The manual login keeps the flow open, so it is closed by hand before the next case
            // can begin.
            m->OnClickClose();
            Frames(10);
            EXPECT_EQ(service.bodies_for(AccountService::kCheckNeedCmd).size(), checks);  // nobody logged in
        } else {
            ASSERT_TRUE(out.has_value());
            EXPECT_EQ(out->first, c.err);
            EXPECT_EQ(out->second.username, c.logsIn);
            // The automatic mark is set exactly when somebody was logged in; the failed case
            // returns a result without it.
            EXPECT_EQ(out->second.isAutoLogin, *c.logsIn != 0);
        }
        EXPECT_EQ(alert_testing::ShownAlert(), nullptr);  // no real-name notice on an automatic login
        ExpectAllClosed();
    }
    // The request names the device and carries the language given at set-up. The last body belongs
    // to d5, the last case.
    EXPECT_EQ(service.bodies_for(AccountService::kLastLoginCmd).back(),
              (eng::Json{{"appId", kAppId}, {"deviceId", "d5"}, {"__forceLanguage", "tw"}}));
}

// Skips the login views: the flow begins without a first view and the completion is called
// directly, so the tests cover what happens after the service has accepted a name.
class LoginCompletionTest : public AccountFlowsTest {
protected:
    // The login view's completion of `account`; the flow's result.
    std::pair<std::string, LoginResultData> Complete(const AccountService::Account& account, bool withoutBind = false,
                                                     bool isAutoLogin = false) {
        // The account has to be known to the service first, since the completion asks it for the
        // account's state.
        service.add_account(account);
        std::optional<std::pair<std::string, LoginResultData>> out;
        ZRSDKUIHelper::BeginWithLogin(ZRSDKFirstViewType::None, service.url(), kAppId,
                                      [&](const std::string& e, const LoginResultData& r) { out.emplace(e, r); });
        Frames(1);
        // The completion takes the automatic flag before withoutBind, the reverse of this helper's
        // own order.
        ZRSDKUIManager::inst()->DoLoginComplete(account.username, isAutoLogin, withoutBind);
        // A completion ends either with the callback or with the real-name view, which keeps the
        // flow open. In the second case the helper returns "(open)" in place of an error.
        EXPECT_TRUE(pump_http_until([&] { return out.has_value() || account_views::RealnameView(); }));
        result = out;
        return out.value_or(std::make_pair(std::string("(open)"), LoginResultData{}));
    }
    // The result of a flow that Complete left open, once it ends.
    std::optional<std::pair<std::string, LoginResultData>> result;
    // The real-name notice shows; its OKs close it and the notices after it.
    static void ExpectNotice(const std::string& text) {
        // Checks the first text alone. The loop then confirms alerts until none is left, so a
        // following notice cannot leak into the next case.
        EXPECT_EQ(alert_testing::AlertText(), text);
        while (alert_testing::ShownAlert()) alert_testing::ClickOk();
    }
};

TEST_F(LoginCompletionTest, AGuestWithNoTrialTimeLeftMustVerify) {
    // Stored before the completion because the checker reads the guest seconds once. With 3600 s
    // used up there is no trial left.
    eng::Prefs::set_int(ZRSDKLoginOnlineChecker::kGuestSecondsKey, 3600);
    const auto [err, rst] = Complete({.username = "g0", .needRealname = true, .isGuest = true, .isRealnamePattern = true});
    EXPECT_EQ(err, "(open)");
    account_views::ExpectRealnameView("g0", "ERROR_LANG_REALNAME_VIEW_TIPS", true);
    // No trial means no guest notice, no running guest check and a payment limit of 0 while the
    // real-name view is open.
    EXPECT_EQ(ZRSDKLoginAlertGuestMode::inst(), nullptr);
    EXPECT_FALSE(ZRSDKLoginOnlineChecker::inst()->isCheckGuest());
    EXPECT_EQ(ZRSDKUIManager::MaxPayOncePrice(), 0);
}

TEST_F(LoginCompletionTest, AVerificationDuringTheLoginThenTheBindNotice) {
    // Must live as long as the flow: the callback writes to it by reference, and that happens
    // after the real-name view has closed.
    std::optional<std::pair<std::string, LoginResultData>> out;
    service.add_account({.username = "u3", .needRealname = true, .isRealnamePattern = true, .needBind = true});
    ZRSDKUIHelper::BeginWithLogin(ZRSDKFirstViewType::None, service.url(), kAppId,
                                  [&](const std::string& e, const LoginResultData& r) { out.emplace(e, r); });
    Frames(1);
    ZRSDKUIManager::inst()->DoLoginComplete("u3", false, false);
    ASSERT_TRUE(pump_http_until([&] { return account_views::RealnameView() != nullptr; }));
    // A verified adult: the bind banner and the adult's notice.
    account_views::RealnameView()->inputName->set_text("李四");
    account_views::RealnameView()->inputId->set_text("110101199001010012");
    account_views::ClickShown("BtnConfirm");
    // The banner marks the end of the verification. The scene needs the further frames below
    // before the result arrives.
    ASSERT_TRUE(pump_http_until([&] { return ZRSDKLoginAlertInfo::inst() != nullptr; }));
    EXPECT_EQ(alert_testing::AlertText(), ZRSDKRealnameView::kAdultNotice);
    EXPECT_EQ(ZRSDKLoginAlertInfo::inst()->textInfo->text, "ERROR_LANG_TO_BIND_TIPS");
    Frames(10);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->first, "");
    EXPECT_EQ(out->second.username, "u3");
    // Verifying the name does not bind a contact, so the result still says that a binding is
    // needed.
    EXPECT_TRUE(out->second.needBind);
    ExpectAllClosed();
}

TEST_F(LoginCompletionTest, TheChecksOfTheRealNameRules) {
    // 20:00 lies in the hours allowed to minors, so the cases below pass or fail for the reason
    // they name.
    DeviceClock(20, 0);
    // An adult of a game without the rules, with nothing bound.
    auto [err, rst] = Complete({.username = "adult", .isRealnamePattern = false, .needBind = true, .age = 30});
    EXPECT_EQ(err, "");
    EXPECT_EQ(rst.username, "adult");
    EXPECT_TRUE(rst.needBind);
    ASSERT_NE(ZRSDKLoginAlertInfo::inst(), nullptr);
    EXPECT_EQ(ZRSDKLoginAlertInfo::inst()->textInfo->text, "ERROR_LANG_TO_BIND_TIPS");
    // The banner is still there, yet no mask is open: it informs without blocking the game.
    ExpectAllClosed();

    // A verified 15-year-old in the allowed hours: the caps and the minor check.
    std::tie(err, rst) = Complete({.username = "kid", .isRealnamePattern = true, .age = 15});
    EXPECT_EQ(err, "");
    EXPECT_EQ(ZRSDKUIManager::MaxPayOncePrice(), 50);
    EXPECT_TRUE(ZRSDKLoginOnlineChecker::inst()->isCheckNonage());
    ExpectNotice(ZRSDKRealnameView::kMinorNotice);
    // Stopped so that the check found running after the next login was started by that login.
    ZRSDKLoginOnlineChecker::StopCheckNonage();
    // Logged in by the automatic login: the same checks, without the notice.
    std::tie(err, rst) = Complete({.username = "kid", .isRealnamePattern = true, .age = 15}, false, true);
    EXPECT_EQ(err, "");
    EXPECT_TRUE(rst.isAutoLogin);
    EXPECT_TRUE(ZRSDKLoginOnlineChecker::inst()->isCheckNonage());
    EXPECT_EQ(alert_testing::ShownAlert(), nullptr);
    ZRSDKLoginOnlineChecker::StopCheckNonage();

    // The same at 22:10: refused with the hours text.
    DeviceClock(22, 10);
    // Ten minutes past 22:00 the same account gets the text about hours as the flow's error
    // instead of a login.
    std::tie(err, rst) = Complete({.username = "kid", .isRealnamePattern = true, .age = 15});
    EXPECT_EQ(err, ZRSDKLoginOnlineChecker::kNonageHoursQuit);
    // At 20:00 with the day's 5400 s played: the daily text.
    DeviceClock(20, 0);
    // The key ends in the account's name, so played time is counted per account. 5400 s is 90
    // minutes and already reaches the daily limit; the clock is back at 20:00, so the hours rule
    // cannot be what refuses.
    eng::Prefs::set_int(std::string(ZRSDKLoginOnlineChecker::kNonageSecondsKey) + "kid", 5400);
    std::tie(err, rst) = Complete({.username = "kid", .isRealnamePattern = true, .age = 15});
    EXPECT_EQ(err, ZRSDKLoginOnlineChecker::kNonageDailyQuit);
    ExpectAllClosed();

    // A guest with trial time left: the notice and a login.
    std::tie(err, rst) = Complete({.username = "g1", .needRealname = true, .isGuest = true, .isRealnamePattern = true});
    EXPECT_EQ(err, "");
    ASSERT_NE(ZRSDKLoginAlertGuestMode::inst(), nullptr);
    EXPECT_EQ(OpenMasks().size(), 1u);  // the notice's mask
    // Closing the notice gives its mask back at once, without a frame.
    ZRSDKLoginAlertGuestMode::inst()->Close();
    EXPECT_TRUE(OpenMasks().empty());
    EXPECT_TRUE(ZRSDKLoginOnlineChecker::inst()->isCheckGuest());
    ZRSDKLoginOnlineChecker::StopCheckGuest();

    // Not verified and no trial: the real-name view; closing it returns to the login view.
    std::tie(err, rst) = Complete({.username = "u2", .needRealname = true, .isRealnamePattern = true});
    EXPECT_EQ(err, "(open)");
    account_views::ExpectRealnameView("u2", "ERROR_LANG_REALNAME_VIEW_TIPS", true);
    // Closing here does not end the flow, unlike the flow started just for the real-name check,
    // which reports success.
    account_views::ClickShown("BtnCloseRealname");
    EXPECT_TRUE(Showing(&ZRSDKUIManager::ContentLogin));
    // The login view asks for the device's last accounts when it appears; waiting for the answer
    // keeps that request from running on into the closing.
    ASSERT_TRUE(until_login_view());
    ZRSDKUIManager::inst()->OnClickClose();
    Frames(10);
    ExpectAllClosed();

    // A registration as the first view completes without any check.
    std::tie(err, rst) = Complete({.username = "new1", .needRealname = true, .isRealnamePattern = true}, true);
    EXPECT_EQ(err, "");
    EXPECT_EQ(rst.username, "new1");
    ExpectAllClosed();
}

}  // namespace
