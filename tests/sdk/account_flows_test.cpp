// The account UI's flows over the account scene: one at a time, the finish
// callback only after the scene is gone, the cancel paths, the view requests
// one at a time behind the overlay, and the login completion's checks against
// the account service.
#include <gtest/gtest.h>

#include "engine/prefs.h"

#include "sdk/account/ZRSDKAccountViews.h"
#include "sdk/account/ZRSDKLoginAlertLoading.h"
#include "sdk/account/ZRSDKLoginOnlineChecker.h"
#include "sdk/account/ZRSDKUIHelper.h"
#include "sdk/account/ZRSDKUIManager.h"
#include "tests/sdk/account_fixture.h"

namespace {

using account_testing::AccountTest;
using testing_support::AccountService;

class AccountFlowsTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        InitSdk();
    }
    static bool SceneLoaded() {
        for (eng::Scene* s : eng::Scenes::loaded())
            if (s->name() == ZRSDKUIManager::SCENE_NAME) return true;
        return false;
    }
    // Nothing of a flow is left open.
    static void ExpectAllClosed() {
        EXPECT_FALSE(ZRSDKUIHelper::IsBusy());
        EXPECT_FALSE(SceneLoaded());
        EXPECT_TRUE(OpenMasks().empty());
    }
    void Frames(int n) { advance(n * 0.25, 0.25f); }
    // The device's local time on a day, 8 hours east of UTC.
    static void DeviceClock(int h, int m) {
        eng::wall_clock::set_zone_offset_minutes(480);
        eng::wall_clock::set_manual((1714521600LL + h * 3600 + m * 60 - 8 * 3600) * 1000);
    }
};

TEST_F(AccountFlowsTest, OneFlowAtATimeAndItsCallbackAfterTheUnload) {
    std::vector<std::string> got;
    ZRSDKUIHelper::BeginWithReportBug(service.url(), kAppId, "alice", [&](const std::string& err) {
        EXPECT_FALSE(SceneLoaded());
        EXPECT_FALSE(ZRSDKUIHelper::IsBusy());
        got.push_back("report:" + err);
    });
    EXPECT_TRUE(ZRSDKUIHelper::IsBusy());
    ZRSDKUIHelper::BeginWithBind(service.url(), kAppId, "alice", false,
                                 [&](const std::string& err) { got.push_back("bind:" + err); }, nullptr);
    EXPECT_EQ(got, std::vector<std::string>{"bind:BUSY"});
    EXPECT_TRUE(log_has_error(ZRSDKUIHelper::kBusy));
    Frames(1);
    EXPECT_EQ(zr_calls::LastArgs("ZRSDKReportBugView.Show"), (eng::Json{"alice"}));
    EXPECT_EQ(zr_calls::Count("ZRSDKBindView.Show"), 0);
    EXPECT_EQ(OpenMasks().size(), 1u);  // the game's mask under the scene
    ZRSDKKeptViewCallbacks().success();
    EXPECT_EQ(got.size(), 1u);
    Frames(10);
    EXPECT_EQ(got, (std::vector<std::string>{"bind:BUSY", "report:"}));
    ExpectAllClosed();
}

TEST_F(AccountFlowsTest, TheCancelPaths) {
    std::vector<std::string> got;
    const auto finish = [&](const char* who) { return [&got, who](const std::string& e) { got.push_back(std::string(who) + ":" + e); }; };
    ZRSDKUIHelper::BeginWithBind(service.url(), kAppId, "alice", true, finish("bind"), [&] { got.push_back("bind cancel"); });
    Frames(1);
    ZRSDKKeptViewCallbacks().cancel();
    Frames(10);
    EXPECT_EQ(got, std::vector<std::string>{"bind cancel"});  // the finish was cleared first
    ExpectAllClosed();

    got.clear();
    ZRSDKUIHelper::BeginWithCheckRealname(service.url(), kAppId, "alice", "", true, finish("realname"));
    Frames(1);
    ZRSDKRealnameView::kept().cancel();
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
    ZRSDKKeptViewCallbacks().picked("网络错误", ZRSDKPayType::Wechat);  // the scene stays
    EXPECT_EQ(got, std::vector<std::string>{"pay:网络错误:0"});
    EXPECT_TRUE(SceneLoaded());
    ZRSDKUIManager::inst()->OnClickClose();
    Frames(10);
    EXPECT_EQ(got, (std::vector<std::string>{"pay:网络错误:0", "pay cancel"}));
    ExpectAllClosed();
}

TEST_F(AccountFlowsTest, PayTypesAndAnUnknownFinish) {
    int type = -1;
    ZRSDKUIHelper::BeginWithPay(service.url(), kAppId, "t", 6,
                                [&](const std::string&, ZRSDKPayType t) { type = static_cast<int>(t); }, nullptr);
    Frames(1);
    ZRSDKKeptViewCallbacks().picked("", ZRSDKPayType::Alipay);
    Frames(10);
    EXPECT_EQ(type, 2);
    ExpectAllClosed();

    int finished = 0;
    ZRSDKUIHelper::BeginWithModifyPassword(service.url(), kAppId, [&](const std::string&) { ++finished; });
    Frames(1);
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
    service.on("zrsdk.logic_test.a", eng::Json{{"n", 1}});
    m->Request("zrsdk.logic_test.a", eng::Json::object(), [&](const std::string& e, const eng::Json&) { got.push_back("a" + e); });
    m->Request("zrsdk.logic_test.a", eng::Json::object(), [&](const std::string& e, const eng::Json&) { got.push_back("b" + e); });
    EXPECT_EQ(got, std::vector<std::string>{"bERROR: BUSY"});
    EXPECT_TRUE(log_has_error(ZRSDKUIManager::kRequestBusy));
    EXPECT_TRUE(m->alertLoading()->owner().active_self());
    ASSERT_TRUE(until_answered(1));
    EXPECT_EQ(got, (std::vector<std::string>{"bERROR: BUSY", "a"}));
    EXPECT_EQ(service.count(), 1u);
    EXPECT_FALSE(m->alertLoading()->owner().active_self());

    ZRSDKLoginAlertLoading* overlay = m->alertLoading();
    const std::string a = overlay->ShowLoading(), b = overlay->ShowLoading(), c = overlay->ShowLoading();
    overlay->HideLoading(a);
    overlay->HideLoading(c);
    EXPECT_TRUE(overlay->owner().active_self());
    EXPECT_TRUE(logged(eng::LogLevel::Info, "HideLoading：持有的剩余UUID:\n" + b));
    overlay->HideLoading(b);
    EXPECT_FALSE(overlay->owner().active_self());
    EXPECT_TRUE(logged(eng::LogLevel::Info, "HideLoading: 持有的剩余UUID数量为0，实际销毁！"));
    EXPECT_TRUE(logged(eng::LogLevel::Info, "call ShowLoading, uuid:" + a));
}

class LoginCompletionTest : public AccountFlowsTest {
protected:
    // The login view's completion of `account`; the flow's result.
    std::pair<std::string, LoginResultData> Complete(const AccountService::Account& account, bool withoutBind = false) {
        service.add_account(account);
        std::optional<std::pair<std::string, LoginResultData>> out;
        ZRSDKUIHelper::BeginWithLogin(ZRSDKFirstViewType::Login, service.url(), kAppId,
                                      [&](const std::string& e, const LoginResultData& r) { out.emplace(e, r); });
        Frames(1);
        ZRSDKUIManager::inst()->DoLoginComplete(account.username, false, withoutBind);
        EXPECT_TRUE(pump_http_until([&] { return out.has_value() || zr_calls::Count("ZRSDKRealnameView.Show") > shown; }));
        shown = zr_calls::Count("ZRSDKRealnameView.Show");
        return out.value_or(std::make_pair(std::string("(open)"), LoginResultData{}));
    }
    int shown = 0;
};

TEST_F(LoginCompletionTest, TheChecksOfTheRealNameRules) {
    DeviceClock(20, 0);
    // An adult of a game without the rules, with nothing bound.
    auto [err, rst] = Complete({.username = "adult", .isRealnamePattern = false, .needBind = true, .age = 30});
    EXPECT_EQ(err, "");
    EXPECT_EQ(rst.username, "adult");
    EXPECT_TRUE(rst.needBind);
    EXPECT_EQ(zr_calls::Count("ZRSDKLoginAlertInfo.ShowAlertBind"), 1);
    ExpectAllClosed();

    // A verified 15-year-old in the allowed hours: the caps and the minor check.
    std::tie(err, rst) = Complete({.username = "kid", .isRealnamePattern = true, .age = 15});
    EXPECT_EQ(err, "");
    EXPECT_EQ(ZRSDKUIManager::MaxPayOncePrice(), 50);
    EXPECT_TRUE(ZRSDKLoginOnlineChecker::inst()->isCheckNonage());
    EXPECT_EQ(zr_calls::Count("ZRSDKRealnameView.ShowExistedTips"), 1);
    ZRSDKLoginOnlineChecker::StopCheckNonage();

    // The same at 22:10: refused with the hours text.
    DeviceClock(22, 10);
    std::tie(err, rst) = Complete({.username = "kid", .isRealnamePattern = true, .age = 15});
    EXPECT_EQ(err, ZRSDKLoginOnlineChecker::kNonageHoursQuit);
    // At 20:00 with the day's 5400 s played: the daily text.
    DeviceClock(20, 0);
    eng::Prefs::set_int(std::string(ZRSDKLoginOnlineChecker::kNonageSecondsKey) + "kid", 5400);
    std::tie(err, rst) = Complete({.username = "kid", .isRealnamePattern = true, .age = 15});
    EXPECT_EQ(err, ZRSDKLoginOnlineChecker::kNonageDailyQuit);
    ExpectAllClosed();

    // A guest with trial time left: the notice and a login.
    std::tie(err, rst) = Complete({.username = "g1", .needRealname = true, .isGuest = true, .isRealnamePattern = true});
    EXPECT_EQ(err, "");
    EXPECT_EQ(zr_calls::Count("ZRSDKLoginAlertGuestMode.Show"), 1);
    EXPECT_TRUE(ZRSDKLoginOnlineChecker::inst()->isCheckGuest());
    ZRSDKLoginOnlineChecker::StopCheckGuest();

    // Not verified and no trial: the real-name view; closing it returns to the login view.
    std::tie(err, rst) = Complete({.username = "u2", .needRealname = true, .isRealnamePattern = true});
    EXPECT_EQ(err, "(open)");
    EXPECT_EQ(zr_calls::LastArgs("ZRSDKRealnameView.Show"), (eng::Json{{"username", "u2"}, {"tips", ""}, {"showClose", true}}));
    const int logins = zr_calls::Count("ZRSDKLoginView.Show");
    ZRSDKRealnameView::kept().cancel();
    EXPECT_EQ(zr_calls::Count("ZRSDKLoginView.Show"), logins + 1);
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
