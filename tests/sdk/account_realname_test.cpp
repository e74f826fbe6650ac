// The real-name view against the account service: the request, the kept
// login, the caps and the guest check after a success, the view as it stays
// after a failure, and the outcome notices.
#include <gtest/gtest.h>

#include "sdk/account/ZRSDKAccountViews.h"
#include "sdk/account/ZRSDKLoginOnlineChecker.h"
#include "sdk/account/ZRSDKTextLanguage.h"
#include "sdk/account/ZRSDKUIHelper.h"
#include "tests/sdk/account_fixture.h"
#include "tests/sdk/account_views.h"

namespace {

using account_testing::AccountTest;
using account_views::RealnameView;
using account_views::TipsText;
using alert_testing::AlertText;
using testing_support::AccountService;
using View = ZRSDKRealnameView;

// Born 2007-01-01: 17 on the service's day.
constexpr const char* kMinorId = "110101200701010012";

// Each test starts from one prepared state: the guest g1 is the kept login with its real-name
// check still due, the pay caps stand at 0 and the guest check is running. A test opens the view
// through ZRSDKUIHelper or calls the notices directly, and waits by pumping until the view or the
// callback appears. The results are then read from the state the SDK shares: the kept login, the
// caps in ZRSDKUIManager and the checker. A success has to move all three, and a failure has to
// leave them as SetUp made them.
class AccountRealnameTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        InitSdk();
        service.add_account({.username = "g1", .needRealname = true, .isGuest = true, .isRealnamePattern = true});
        LoginResultData rst;
        rst.username = "g1";
        rst.isGuest = rst.isRealnamePattern = rst.needCheckRealname = true;
        ZRSDK::lastLoginRst() = rst;
        // Starting the caps at 0 tells the outcomes apart: an accepted age of 17 moves them to 100
        // and 400, while a failure has to leave the 0.
        ZRSDKUIManager::InitNonageMaxPayPrice(true, 0);
        ZRSDKLoginOnlineChecker::StartCheckGuest(service.url(), kAppId, "g1");
    }
    // The check opened from outside, with the fields typed; its end noted.
    void Open(const std::string& name, const std::string& id, const std::string& tips = "") {
        ZRSDKUIHelper::BeginWithCheckRealname(service.url(), kAppId, "g1", tips, true,
                                              [this](const std::string& err) { ends.push_back(err); });
        ASSERT_TRUE(pump_until([] { return RealnameView() != nullptr; }));
        RealnameView()->inputName->set_text(name);
        RealnameView()->inputId->set_text(id);
    }
    void Confirm() {
        // Taken before the click, so that the wait is for the answer to this request and not for
        // one already counted.
        const size_t before = service.count();
        account_views::ClickShown("BtnConfirm");
        ASSERT_TRUE(until_answered(before + 1));
    }
    // One entry for each run of the end callback, where "" is an end without an error. Tests
    // compare the whole vector, so a second run of the callback fails them too.
    std::vector<std::string> ends;
};

TEST_F(AccountRealnameTest, AnAgeAsDigitsOrAsANumberSetsTheKeptLogin) {
    const struct {
        const char* form;
        eng::Json age;  // null: the service's own answer, the digits "17"
    } cases[] = {{"text", nullptr}, {"number", 17}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        // The null case comes first, before an answer is set for the command, so it gets the
        // service's own reply.
        if (!c.age.is_null()) service.on(AccountService::kSubmitRealnameCmd, eng::Json{{"realNameAge", c.age}});
        // The first round cleared this flag and stopped the guest check. Both are set up again, or
        // the second round would find them already in the expected state whatever the view did.
        ZRSDK::lastLoginRst()->needCheckRealname = true;
        ZRSDKLoginOnlineChecker::StartCheckGuest(service.url(), kAppId, "g1");
        ends.clear();
        // The blanks around both fields are there to be trimmed: the body below has to hold the
        // bare name and number.
        Open("  张三 ", std::string(" ") + kMinorId + " ");
        Confirm();
        EXPECT_EQ(service.bodies_for(AccountService::kSubmitRealnameCmd).back(),
                  (eng::Json{{"appId", kAppId},
                             {"deviceId", kDeviceId},
                             {"username", "g1"},
                             {"realname", "张三"},
                             {"idnumber", kMinorId},
                             {"__forceLanguage", "tw"}}));
        EXPECT_EQ(ZRSDK::lastLoginRst()->realNameAge, 17);
        EXPECT_FALSE(ZRSDK::lastLoginRst()->needCheckRealname);
        EXPECT_EQ(ZRSDKUIManager::MaxPayOncePrice(), 100);
        EXPECT_EQ(ZRSDKUIManager::MaxPayMonthPrice(), 400);
        EXPECT_FALSE(ZRSDKLoginOnlineChecker::inst()->isCheckGuest());
        // The end is reported some frames after the answer, so it is waited for, while the login,
        // the caps and the guest check are already set by then.
        ASSERT_TRUE(pump_until([&] { return !ends.empty(); }));
        EXPECT_EQ(ends, std::vector<std::string>{""});
        EXPECT_FALSE(SceneLoaded());
        // The flow's end: the minor's notice, then on its OK the rules.
        EXPECT_EQ(AlertText(), View::kMinorNotice);
        alert_testing::ClickOk();
        EXPECT_EQ(AlertText(), View::kMinorRulesNotice);
        alert_testing::ClickOk();
        EXPECT_EQ(alert_testing::ShownAlert(), nullptr);
    }
}

TEST_F(AccountRealnameTest, AFailureStaysInTheViewAndSetsNothing) {
    // A copy by value, so that every row can be compared with the login as it was before the first
    // failure.
    const LoginResultData before = *ZRSDK::lastLoginRst();
    const struct {
        const char* what;
        eng::Json answer;  // null: the service checks the number itself
        const char* id;
        std::string tips;
        // Whether the bad-age error is expected in the log. It is false for the refused number,
        // where the tips show the service's own text, and true where the service accepted the
        // number but its age can't be used. The last two rows are whole numbers but too large:
        // 18446744073709551615 is the top of an unsigned 64-bit integer, and 99999999999 is beyond
        // the 2147483647 of a signed 32-bit one.
        bool logged;
    } cases[] = {
        {"a number the service refuses", nullptr, "1101012007", AccountService::kBadIdNumber, false},
        {"an age of letters", eng::Json{{"realNameAge", "x"}}, kMinorId, View::kBadAge, true},
        {"an age with a fraction", eng::Json{{"realNameAge", 17.5}}, kMinorId, View::kBadAge, true},
        {"no age", eng::Json::object(), kMinorId, View::kBadAge, true},
        {"an age past any whole number", eng::Json{{"realNameAge", 18446744073709551615ull}}, kMinorId, View::kBadAge, true},
        {"digits past any whole number", eng::Json{{"realNameAge", "99999999999"}}, kMinorId, View::kBadAge, true},
    };
    // Opened once for all the rows: only the number is typed again, which also shows that the view
    // takes another try after each failure.
    Open("张三", kMinorId, "请实名");
    account_views::ExpectRealnameView("g1", "请实名", true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.answer.is_null()) service.on(AccountService::kSubmitRealnameCmd, c.answer);
        RealnameView()->inputId->set_text(c.id);
        Confirm();
        step();
        EXPECT_EQ(TipsText(), c.tips);
        EXPECT_EQ(log_has_error(View::kBadAge), c.logged);
        EXPECT_NE(RealnameView(), nullptr);  // the view stays with what was typed
        EXPECT_EQ(RealnameView()->inputName->text(), "张三");
        EXPECT_EQ(*ZRSDK::lastLoginRst(), before);
        EXPECT_EQ(ZRSDKUIManager::MaxPayOncePrice(), 0);
        EXPECT_TRUE(ZRSDKLoginOnlineChecker::inst()->isCheckGuest());
        EXPECT_TRUE(ends.empty());
    }
    // The vector is compared whole after six failures, so its single entry comes from the close
    // button and none of the failures reported an end.
    account_views::ClickShown("BtnCloseRealname");
    ASSERT_TRUE(pump_until([&] { return !ends.empty(); }));
    EXPECT_EQ(ends, std::vector<std::string>{""});  // closing ends the check without a notice
    EXPECT_EQ(alert_testing::ShownAlert(), nullptr);
}

TEST_F(AccountRealnameTest, TheViewsTipsAndItsCloseButton) {
    // The first row passes empty tips and gets this text in their place; the second passes its
    // own, which win over it.
    ZRSDKTextLanguage::Init({{"REALNAME_VIEW_TIPS", "请填写实名信息"}});
    const struct {
        const char* tips;
        bool showClose;
        std::string shown;
    } cases[] = {{"", true, "请填写实名信息"}, {"根据实名制规定", false, "根据实名制规定"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        ZRSDKUIHelper::BeginWithCheckRealname(service.url(), kAppId, "g1", c.tips, c.showClose, nullptr);
        ASSERT_TRUE(pump_until([] { return RealnameView() != nullptr; }));
        account_views::ExpectRealnameView("g1", c.shown, c.showClose);
        EXPECT_FALSE(ZRSDKUIManager::inst()->BtnClose->active_self());  // the manager's own stays hidden
        // The flow is ended from code because the second row shows no close button to click.
        ZRSDKUIHelper::FinishWithSafeCallback(ZRSDKFinishType::FinishCheckRealname, "");
        // The flow has to be over before the next row begins another one.
        ASSERT_TRUE(pump_until([] { return !ZRSDKUIHelper::IsBusy(); }));
    }
}

TEST_F(AccountRealnameTest, TheOutcomeNoticesByTheKeptAge) {
    // The line runs between 17 and 18: at 17 the minor's notice is followed by the rules, at 18
    // there is a single adult notice. An age of 0 is treated as a minor's.
    const struct {
        int age;
        std::vector<std::string> notices;
    } cases[] = {
        {17, {View::kMinorNotice, View::kMinorRulesNotice}},
        {18, {View::kAdultNotice}},
        {40, {View::kAdultNotice}},
        {0, {View::kMinorNotice, View::kMinorRulesNotice}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age);
        ZRSDK::lastLoginRst()->realNameAge = c.age;
        View::ShowExistedTips();
        std::vector<std::string> shown;
        // Clicks OK until no alert is left, so a missing notice, an extra one or a wrong order all
        // show up in the comparison.
        while (alert_testing::ShownAlert()) {
            shown.push_back(AlertText());
            alert_testing::ClickOk();
        }
        EXPECT_EQ(shown, c.notices);
    }
    // The age is read again at the OK: grown up meanwhile, no rules follow.
    ZRSDK::lastLoginRst()->realNameAge = 17;
    View::ShowExistedTips();
    ZRSDK::lastLoginRst()->realNameAge = 18;
    alert_testing::ClickOk();
    EXPECT_EQ(alert_testing::ShownAlert(), nullptr);
}

}  // namespace
