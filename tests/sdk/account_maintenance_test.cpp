// The account's maintenance views against the account service: a new
// password by the old one or by a verify code, a bound contact, the account's
// deletion. Requests carry the fields as the views send them; an error shows
// unchanged in the tips line and changes nothing stored.
#include <gtest/gtest.h>

#include "sdk/account/ZRSDKAccountViews.h"
#include "sdk/account/ZRSDKLoginAlerts.h"
#include "sdk/account/ZRSDKLoginViews.h"
#include "sdk/account/ZRSDKTextLanguage.h"
#include "sdk/account/ZRSDKUIHelper.h"
#include "tests/sdk/account_fixture.h"
#include "tests/sdk/account_views.h"

namespace {

using account_testing::AccountTest;
using account_views::ShownView;
using account_views::TipsText;
using testing_support::AccountService;

// Shared base of the four view tests below. They drive the shown view as a user would, then
// compare what the service received with what the client stored: the login cookie, the kept login
// and the flow's callbacks.
class AccountMaintenanceTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        InitSdk();
    }
    // Sets the kept login without a request and without touching the cookie. needBind starts out
    // true so that the bind tests can see it turn false.
    static void LoggedIn(const std::string& username, bool isGuest = false) {
        LoginResultData rst;
        rst.username = username;
        rst.isGuest = isGuest;
        rst.needBind = true;
        ZRSDK::lastLoginRst() = rst;
    }
    // Clicks the shown content's button and waits for the service's answers.
    void ClickAndWait(const std::string& button, size_t requests = 1) {
        // Counted before the click, so that just the requests this click leads to are awaited. The
        // caller passes their number: a code in the forget view takes two, because the bound
        // contact is looked up first.
        const size_t before = service.count();
        account_views::ClickShown(button);
        // An ASSERT in a helper leaves only the helper. After a timeout the test goes on, and its
        // later checks fail as well.
        ASSERT_TRUE(until_answered(before + requests));
        step();
    }
    // Tells apart three states: a stored password, a name kept with an empty password (""), and a
    // name that is absent. Names and passwords are parallel lists matched by index, and guests
    // have a cookie of their own.
    static std::string StoredPassword(const std::string& username, bool isGuest = false) {
        const ZRSDKUIManager::LoginCookie c = ZRSDKUIManager::GetLoginCookie(isGuest);
        for (size_t i = 0; i < c.usernames.size(); ++i)
            if (c.usernames[i] == username) return c.passwords[i];
        return "(not stored)";
    }
    static std::string BannerText() {
        ZRSDKLoginAlertInfo* b = ZRSDKLoginAlertInfo::inst();
        return b ? b->textInfo->text : "";
    }
    // The flow's end, noted.
    ZRCallBackString Noting() {
        // The callback holds the fixture and may run during a later pump, so a test waits for the
        // end of its flow where it checks the result.
        return [this](const std::string& err) { ends.push_back(err); };
    }
    // Waits for both the callback and the helper's release, so that another flow can begin at
    // once. A test that runs several flows must clear ends between them, or the first condition is
    // already met by the old entry.
    bool until_ended() { return pump_until([&] { return !ends.empty() && !ZRSDKUIHelper::IsBusy(); }); }
    // One entry per callback in the order they ran: "" for success, an error's text, or "cancel"
    // where the test passes a cancel callback.
    std::vector<std::string> ends;
};

// ---------------------------------------------------------------- modify

class ModifyViewTest : public AccountMaintenanceTest {
protected:
    // alice exists in three places: at the service, in the cookie and as the kept login. The tests
    // check which of them a password change touches.
    void SetUp() override {
        AccountMaintenanceTest::SetUp();
        service.add_account({.username = "alice", .password = "old-pw"});
        ZRSDKUIManager::SaveLoginCookie(false, "alice", "old-pw");
        LoggedIn("alice");
    }
    // Null while another view or none is shown, which is why the tests wait on it before typing.
    static ZRSDKModifyView* View() { return ShownView<ZRSDKModifyView>(&ZRSDKUIManager::ContentModify); }
    static void Type(const std::string& old, const std::string& new1, const std::string& new2) {
        View()->inputPass->set_text(old);
        View()->inputPassNew1->set_text(new1);
        View()->inputPassNew2->set_text(new2);
    }
};

TEST_F(ModifyViewTest, FromOutsideTheFourTrimmedFieldsThenTheStoredPasswordIsGone) {
    ZRSDKUIHelper::BeginWithModifyPassword(service.url(), kAppId, Noting());
    ASSERT_TRUE(pump_until([] { return View() != nullptr; }));
    EXPECT_EQ(View()->inputUser->text(), "alice");  // from the kept login
    EXPECT_EQ(View()->inputPass->content_type, eng::InputField::ContentType::Password);
    // The spaces must not reach the service. An untrimmed old password would be refused, and an
    // untrimmed new one would differ from its repeat.
    Type(" old-pw ", " n1 ", "n1");
    ClickAndWait("BtnConfirm");
    // The whole body is compared, so an added or missing field fails too.
    EXPECT_EQ(service.bodies_for(AccountService::kModifyCmd).back(),
              (eng::Json{{"appId", kAppId},
                         {"deviceId", kDeviceId},
                         {"username", "alice"},
                         {"password", "old-pw"},
                         {"password_repeat1", "n1"},
                         {"password_repeat2", "n1"},
                         {"__forceLanguage", "tw"}}));
    EXPECT_EQ(service.account("alice")->password, "n1");
    // Empty, not "(not stored)": the name stays in the cookie and the outdated password is
    // dropped. The new one is not saved either.
    EXPECT_EQ(StoredPassword("alice"), "");
    EXPECT_EQ(BannerText(), AccountService::kPasswordChanged);
    ASSERT_TRUE(until_ended());
    // One entry proves that the finish ran exactly once and without an error.
    EXPECT_EQ(ends, std::vector<std::string>{""});  // no login view: only the finish
    EXPECT_FALSE(SceneLoaded());
}

TEST_F(ModifyViewTest, AnErrorStaysInTheTipsAndChangesNothing) {
    const struct {
        const char* what;
        const char* old;
        const char* new1;
        const char* new2;
        std::string tips;
    } cases[] = {
        {"a wrong old password", "bad", "n1", "n1", AccountService::kWrongPassword},
        // The client leaves the comparison to the service.
        {"two different new passwords", "old-pw", "n1", "n2", AccountService::kPasswordsDiffer},
    };
    // Both rows run in one open flow, which shows that the view can be used again after an error.
    ZRSDKUIHelper::BeginWithModifyPassword(service.url(), kAppId, Noting());
    ASSERT_TRUE(pump_until([] { return View() != nullptr; }));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Type(c.old, c.new1, c.new2);
        ClickAndWait("BtnConfirm");
        // The differing repeat did reach the service, so the error in the tips is the service's
        // answer and not a check made by the client.
        EXPECT_EQ(service.bodies_for(AccountService::kModifyCmd).back()["password_repeat2"], c.new2);
        EXPECT_EQ(TipsText(), c.tips);
        EXPECT_EQ(View()->inputPassNew1->text(), c.new1);  // the fields stay
        EXPECT_EQ(StoredPassword("alice"), "old-pw");
        EXPECT_EQ(service.account("alice")->password, "old-pw");
        EXPECT_TRUE(ends.empty());
    }
}

TEST_F(ModifyViewTest, FromTheLoginViewItReturnsThereWithTheNameAndNoPassword) {
    ZRSDKUIHelper::BeginWithLogin(ZRSDKFirstViewType::Login, service.url(), kAppId, nullptr);
    ASSERT_TRUE(until_login_view());
    // The login view fills in the stored password. That makes the empty field at the end of this
    // test meaningful.
    EXPECT_EQ(ShownView<ZRSDKLoginView>(&ZRSDKUIManager::ContentLogin)->inputPass->text(), "old-pw");
    account_views::ClickShown("BtnModify");
    ASSERT_NE(View(), nullptr);
    // A name typed before is kept.
    View()->inputUser->set_text("bob");
    account_views::ClickShown("BtnReturn");
    ASSERT_TRUE(until_login_view());
    account_views::ClickShown("BtnModify");
    EXPECT_EQ(View()->inputUser->text(), "bob");
    // View() returns null as soon as the login view takes over, so the pointer is kept to read the
    // hidden view's fields.
    ZRSDKModifyView* modify = View();
    modify->inputUser->set_text(" alice ");
    Type("old-pw", "n1", "n1");
    ClickAndWait("BtnConfirm");
    // The passwords are cleared on success, so opening the view again does not show them.
    EXPECT_EQ(modify->inputPass->text(), "");  // cleared
    EXPECT_EQ(modify->inputPassNew1->text(), "");
    EXPECT_EQ(modify->inputPassNew2->text(), "");
    ASSERT_TRUE(until_login_view());
    // Started from a login, a finished change goes back to the login view instead of ending the
    // flow.
    EXPECT_TRUE(ZRSDKUIHelper::IsBusy());  // the login goes on
    EXPECT_EQ(BannerText(), AccountService::kPasswordChanged);
    // The next login view shows the name without a password.
    ZRSDKUIManager::inst()->OnClickClose();
    // A second flow cannot begin while the first is still closing.
    ASSERT_TRUE(pump_until([] { return !ZRSDKUIHelper::IsBusy(); }));
    ZRSDKUIHelper::BeginWithLogin(ZRSDKFirstViewType::Login, service.url(), kAppId, nullptr);
    ASSERT_TRUE(until_login_view());
    ZRSDKLoginView* login = ShownView<ZRSDKLoginView>(&ZRSDKUIManager::ContentLogin);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->inputUser->text(), "alice");
    // The cookie still has the name, but its password was emptied by the change.
    EXPECT_EQ(login->inputPass->text(), "");
}

// ---------------------------------------------------------------- forget

class ForgetViewTest : public AccountMaintenanceTest {
protected:
    static constexpr const char* kPhone = "13800138000";
    void SetUp() override {
        AccountMaintenanceTest::SetUp();
        // bob is known to the service and the cookie but is not logged in, so the view opens
        // without a name.
        service.add_account({.username = "bob", .bindedPhone = kPhone, .password = "old"});
        ZRSDKUIManager::SaveLoginCookie(false, "bob", "old");
    }
    static ZRSDKForgetView* View() { return ShownView<ZRSDKForgetView>(&ZRSDKUIManager::ContentForget); }
    void Open() {
        ZRSDKUIHelper::BeginWithForgetPassword(service.url(), kAppId, Noting());
        ASSERT_TRUE(pump_until([] { return View() != nullptr; }));
    }
    // The code the service sent to the phone, typed with the new password.
    void TypeCodeAndPassword(const std::string& password) {
        // Read from the service's own record, so a code must have been asked for first. Codes are
        // kept by address and purpose, and the added spaces check the trimming.
        View()->inputVerifyCode->set_text(" " + service.verify_code(kPhone, "VERIFY_TYPE_FORGET") + " ");
        View()->inputPass->set_text(password);
    }
};

TEST_F(ForgetViewTest, TheCodeGoesToTheBoundContactAndTheNewPasswordWithIt) {
    Open();
    View()->inputUser->set_text(" bob ");
    // One click, two requests: the contact bound to the name is looked up, then a code is sent to
    // it.
    ClickAndWait("BtnGetVerifyCode", 2);
    const auto received = service.received();
    // Guards the index size() - 2 below.
    ASSERT_GE(received.size(), 2u);
    EXPECT_EQ(received[received.size() - 2].body,
              (eng::Json{{"appId", kAppId}, {"username", "bob"}, {"__forceLanguage", "tw"}}));
    EXPECT_EQ(received.back().cmd, AccountService::kVerifyCodeCmd);
    // The user typed just the name. destAddress comes from the answer to the first request.
    EXPECT_EQ(received.back().body, (eng::Json{{"appId", kAppId},
                                               {"destAddress", kPhone},
                                               {"username", "bob"},
                                               {"verifyType", "VERIFY_TYPE_FORGET"},
                                               {"__forceLanguage", "tw"}}));
    EXPECT_EQ(TipsText(), "验证码已发送");

    // Kept so that the body sent on confirming can be compared with it.
    const std::string code = service.verify_code(kPhone, "VERIFY_TYPE_FORGET");
    TypeCodeAndPassword(" np ");
    ClickAndWait("BtnConfirm", 2);
    // Confirming looks the contact up again instead of reusing the earlier answer, so this click
    // also makes two requests.
    EXPECT_EQ(service.bodies_for(AccountService::kBindInfoCmd).size(), 2u);  // asked again
    EXPECT_EQ(service.bodies_for(AccountService::kForgetModifyCmd).back(),
              (eng::Json{{"appId", kAppId},
                         {"deviceId", kDeviceId},
                         {"username", "bob"},
                         {"destAddress", kPhone},
                         {"verifyType", "VERIFY_TYPE_FORGET"},
                         {"verifyCode", code},
                         {"password_new", "np"},
                         {"__forceLanguage", "tw"}}));
    EXPECT_EQ(service.account("bob")->password, "np");
    // As after a change by the old password, the name stays and its stored password is emptied.
    EXPECT_EQ(StoredPassword("bob"), "");
    EXPECT_EQ(BannerText(), AccountService::kPasswordReset);
    ASSERT_TRUE(until_ended());
    EXPECT_EQ(ends, std::vector<std::string>{""});
}

TEST_F(ForgetViewTest, AnErrorStaysInTheTipsAndChangesNothing) {
    service.add_account({.username = "nobind", .password = "p"});
    Open();
    // No contact bound: no code is asked for.
    View()->inputUser->set_text("nobind");
    // A single request: the lookup fails, and the code request that would follow is not made.
    ClickAndWait("BtnGetVerifyCode");
    EXPECT_EQ(TipsText(), AccountService::kNotBound);
    EXPECT_TRUE(service.bodies_for(AccountService::kVerifyCodeCmd).empty());
    // The same on confirming: the new password is not sent.
    ClickAndWait("BtnConfirm");
    // Confirming repeats the lookup, which stops it in the same way before a reset is sent.
    EXPECT_EQ(TipsText(), AccountService::kNotBound);
    EXPECT_TRUE(service.bodies_for(AccountService::kForgetModifyCmd).empty());

    // The service's refusal of a code it did not send.
    View()->inputUser->set_text("bob");
    ClickAndWait("BtnGetVerifyCode", 2);
    View()->inputVerifyCode->set_text("000000");
    View()->inputPass->set_text("np");
    // The lookup succeeds for bob, so the reset itself is sent and the service is the one to
    // refuse it.
    ClickAndWait("BtnConfirm", 2);
    EXPECT_EQ(TipsText(), AccountService::kWrongCode);
    // The typed password stays, so the user can correct the code alone.
    EXPECT_EQ(View()->inputPass->text(), "np");
    EXPECT_EQ(StoredPassword("bob"), "old");
    EXPECT_EQ(service.account("bob")->password, "old");

    // A code the service could not send shows its error.
    service.on(AccountService::kVerifyCodeCmd, eng::Json{{"backError", "发送太频繁"}, {"backMsg", "已发送"}});
    ClickAndWait("BtnGetVerifyCode", 2);
    // The prepared answer holds both an error and a message. The error wins, and the message is
    // not shown.
    EXPECT_EQ(TipsText(), "发送太频繁");
    EXPECT_TRUE(ends.empty());
}

TEST_F(ForgetViewTest, FromTheLoginViewTheFieldsStayAndTheLoginViewShows) {
    ZRSDKUIHelper::BeginWithLogin(ZRSDKFirstViewType::Login, service.url(), kAppId, nullptr);
    ASSERT_TRUE(until_login_view());
    account_views::ClickShown("BtnForget");
    // Kept for the same reason as in the modify test: the hidden view's fields are read after the
    // login view has returned.
    ZRSDKForgetView* forget = View();
    ASSERT_NE(forget, nullptr);
    EXPECT_EQ(forget->inputUser->text(), "");  // no login kept: nothing to fill
    forget->inputUser->set_text("bob");
    ClickAndWait("BtnGetVerifyCode", 2);
    TypeCodeAndPassword("np");
    ClickAndWait("BtnConfirm", 2);
    ASSERT_TRUE(until_login_view());
    // Unlike the modify view, this one keeps what was typed after a success.
    EXPECT_EQ(forget->inputUser->text(), "bob");  // not cleared
    EXPECT_EQ(forget->inputPass->text(), "np");
    EXPECT_EQ(StoredPassword("bob"), "");
    // The reset ends the view but not the login it was opened from.
    EXPECT_TRUE(ZRSDKUIHelper::IsBusy());
}

// ---------------------------------------------------------------- bind

class BindViewTest : public AccountMaintenanceTest {
protected:
    void SetUp() override {
        AccountMaintenanceTest::SetUp();
        // Gives these two keys real texts. A key without one shows as the key itself, as the
        // banner test below relies on.
        ZRSDKTextLanguage::Init({{"BIND_VIEW_TIPS", "请绑定手机或邮箱"}, {"BIND_OK_TIPS", "绑定成功"}});
        // g1 is a guest without a password, alice an ordinary account with one. The view and what
        // it stores differ between the two.
        service.add_account({.username = "g1", .isGuest = true, .needBind = true});
        service.add_account({.username = "alice", .needBind = true, .password = "pa"});
    }
    static ZRSDKBindView* View() { return ShownView<ZRSDKBindView>(&ZRSDKUIManager::ContentBind); }
    void Open(const std::string& username, bool isGuest) {
        // Finish and cancel write to the same list, so a test sees which of them ran and that the
        // other did not.
        ZRSDKUIHelper::BeginWithBind(service.url(), kAppId, username, isGuest, Noting(), [this] { ends.push_back("cancel"); });
        ASSERT_TRUE(pump_until([] { return View() != nullptr; }));
    }
    // The address typed, a code sent there and typed back.
    void TypeAddressAndCode(const std::string& address) {
        // The code is then looked up under the plain address, which works only if the view trimmed
        // the spaces before sending.
        View()->inputAddress->set_text(" " + address + " ");
        ClickAndWait("BtnGetVerifyCode");
        View()->inputVerifyCode->set_text(service.verify_code(address, "VERIFY_TYPE_BIND"));
    }
};

TEST_F(BindViewTest, AGuestsBindStoresTheNewAccountAsAnOrdinaryOne) {
    LoggedIn("g1", true);
    Open("g1", true);
    EXPECT_EQ(View()->inputUser->text(), "g1");
    // Just a guest is asked for a new password, since the bind turns the guest into an ordinary
    // account that needs one.
    EXPECT_TRUE(View()->inputGuestNewPassword->owner().active_self());
    EXPECT_TRUE(View()->textGuestNewPassword->active_self());
    EXPECT_EQ(TipsText(), "请绑定手机或邮箱");
    TypeAddressAndCode("13900139000");
    EXPECT_EQ(service.bodies_for(AccountService::kVerifyCodeCmd).back(),
              (eng::Json{{"appId", kAppId},
                         {"destAddress", "13900139000"},
                         {"username", "g1"},
                         {"verifyType", "VERIFY_TYPE_BIND"},
                         {"__forceLanguage", "tw"}}));
    const std::string code = service.verify_code("13900139000", "VERIFY_TYPE_BIND");
    View()->inputGuestNewPassword->set_text(" gp-1 ");
    ClickAndWait("BtnConfirm");
    // isGuest goes out as the number 1, not as a JSON boolean.
    EXPECT_EQ(service.bodies_for(AccountService::kBindCmd).back(),
              (eng::Json{{"appId", kAppId},
                         {"deviceId", kDeviceId},
                         {"username", "g1"},
                         {"destAddress", "13900139000"},
                         {"verifyCode", code},
                         {"isGuest", 1},
                         {"guestNewPassword", "gp-1"},
                         {"__forceLanguage", "tw"}}));
    const LoginResultData& rst = *ZRSDK::lastLoginRst();
    EXPECT_EQ(rst.bindedPhone, "13900139000");
    EXPECT_EQ(rst.bindedEmail, "");
    EXPECT_FALSE(rst.needBind);
    // The ordinary cookie was empty before, so its one entry is the account the bind made. Its
    // name is chosen by the service and has to be read from there.
    const std::vector<std::string> names = ZRSDKUIManager::GetLoginCookie(false).usernames;
    ASSERT_EQ(names.size(), 1u);
    ASSERT_TRUE(service.account(names[0]).has_value());  // the name the service made
    EXPECT_FALSE(service.account(names[0])->isGuest);
    // Here the typed password is saved, trimmed, unlike after a change or a reset, where the
    // stored one is emptied.
    EXPECT_EQ(StoredPassword(names[0]), "gp-1");
    ASSERT_TRUE(until_ended());
    EXPECT_EQ(ends, std::vector<std::string>{""});
}

TEST_F(BindViewTest, AnOrdinaryAccountBindsAnEmailAndStoresNothing) {
    LoggedIn("alice");
    Open("alice", false);
    EXPECT_FALSE(View()->inputGuestNewPassword->owner().active_self());
    EXPECT_FALSE(View()->textGuestNewPassword->active_self());
    TypeAddressAndCode("a@b.cn");
    ClickAndWait("BtnConfirm");
    // The field is sent for an ordinary account too, with the value 0.
    EXPECT_EQ(service.bodies_for(AccountService::kBindCmd).back()["isGuest"], 0);
    EXPECT_EQ(ZRSDK::lastLoginRst()->bindedEmail, "a@b.cn");
    EXPECT_EQ(ZRSDK::lastLoginRst()->bindedPhone, "");
    EXPECT_FALSE(ZRSDK::lastLoginRst()->needBind);
    // Neither cookie gains an entry: the account keeps its name and password, so there is nothing
    // new to save.
    EXPECT_TRUE(ZRSDKUIManager::GetLoginCookie(false).usernames.empty());
    EXPECT_TRUE(ZRSDKUIManager::GetLoginCookie(true).usernames.empty());
    ASSERT_TRUE(until_ended());
    EXPECT_EQ(ends, std::vector<std::string>{""});
}

TEST_F(BindViewTest, AnErrorChangesNothingAndTheSkipNeedsAName) {
    LoggedIn("g1", true);
    // A copy, not a reference, since it is compared with the kept login after the refused bind.
    const LoginResultData before = *ZRSDK::lastLoginRst();
    Open("g1", true);
    View()->inputAddress->set_text("13900139000");
    View()->inputVerifyCode->set_text("000000");  // no code was sent
    ClickAndWait("BtnConfirm");
    EXPECT_EQ(TipsText(), AccountService::kWrongCode);
    EXPECT_EQ(*ZRSDK::lastLoginRst(), before);
    EXPECT_TRUE(ZRSDKUIManager::GetLoginCookie(false).usernames.empty());
    EXPECT_TRUE(ends.empty());
    // The error left the view open, so the flow is ended by hand. This also adds "" to ends, which
    // is cleared before the next part.
    ZRSDKUIHelper::FinishWithSafeCallback(ZRSDKFinishType::FinishBind, "");
    ASSERT_TRUE(until_ended());

    // Skipping without an account name stays in the view.
    ends.clear();
    // An empty name is accepted when the flow opens. It matters only when the user skips.
    Open("", false);
    account_views::ClickShown("BtnNotBind");
    EXPECT_EQ(TipsText(), ZRSDKBindView::kNoUsername);
    EXPECT_NE(View(), nullptr);
    EXPECT_TRUE(ends.empty());
    ZRSDKUIHelper::FinishWithSafeCallback(ZRSDKFinishType::FinishBind, "");
    ASSERT_TRUE(until_ended());
    // With one it cancels: the finish is cleared, then the cancel.
    ends.clear();
    Open("g1", true);
    account_views::ClickShown("BtnNotBind");
    ASSERT_TRUE(until_ended());
    // A single "cancel" and no "" before it: the finish callback did not run as well.
    EXPECT_EQ(ends, std::vector<std::string>{"cancel"});
}

TEST_F(BindViewTest, TheBindBannerStartsTheBindFlow) {
    LoggedIn("g1", true);
    ZRSDKLoginAlertInfo::ShowAlertBind(service.url(), kAppId, "g1", true);
    ASSERT_NE(ZRSDKLoginAlertInfo::inst(), nullptr);
    // SetUp loaded no text for this key, so the banner shows the key.
    EXPECT_EQ(BannerText(), "ERROR_LANG_TO_BIND_TIPS");
    Click(ZRSDKLoginAlertInfo::inst()->owner(), "goContent");
    ASSERT_TRUE(pump_until([] { return View() != nullptr; }));
    EXPECT_EQ(View()->inputUser->text(), "g1");
    TypeAddressAndCode("13900139000");
    ClickAndWait("BtnConfirm");
    // The banner starts the flow with its own callback, not Noting(), so ends stays empty and
    // until_ended() would time out. The helper's state is awaited instead.
    ASSERT_TRUE(pump_until([] { return !ZRSDKUIHelper::IsBusy(); }));
    // The banner's flow reports its success in an alert, with the text loaded for BIND_OK_TIPS.
    EXPECT_EQ(alert_testing::AlertText(), "绑定成功");
}

// ---------------------------------------------------------------- delete

class DeleteUserViewTest : public AccountMaintenanceTest {
protected:
    static constexpr const char* kPhone = "13800138000";
    void SetUp() override {
        AccountMaintenanceTest::SetUp();
        ZRSDKTextLanguage::Init({{"DELETE_USER_FAIL_NOTBIND", "未绑定，无法注销"}});
        service.add_account({.username = "dave", .bindedPhone = kPhone, .password = "pd"});
        // The deletion also marks the kept login, so there has to be one.
        LoggedIn("dave");
    }
    static ZRSDKDeleteUserView* View() { return ShownView<ZRSDKDeleteUserView>(&ZRSDKUIManager::ContentDeleteUser); }
    void Open(const std::string& address) {
        // The bound contact is handed in by the caller. An empty string stands for an account
        // without one.
        ZRSDKUIHelper::BeginWithDeleteUser(service.url(), kAppId, "dave", address, Noting(),
                                           [this] { ends.push_back("cancel"); });
        ASSERT_TRUE(pump_until([] { return View() != nullptr; }));
    }
    // Closing counts as a cancel and adds an entry, so the list is cleared for the next flow.
    void Close() {
        account_views::ClickShown("BtnCloseDelete");
        ASSERT_TRUE(until_ended());
        ends.clear();
    }
};

TEST_F(DeleteUserViewTest, TheContactShownMaskedAndSentInFull) {
    Open(kPhone);
    EXPECT_EQ(View()->inputUser->text(), "dave");
    // The last four characters become stars: 11 digits show as the first 7 and "****".
    EXPECT_EQ(View()->inputAddress->text(), "1380013****");
    // One request, not two as in the forget view, because the contact is already known.
    ClickAndWait("BtnGetVerifyCode");
    // The masked text is for display. Sending the field's content as destAddress would ask for a
    // code to "1380013****".
    EXPECT_EQ(service.bodies_for(AccountService::kVerifyCodeCmd).back(),
              (eng::Json{{"appId", kAppId},
                         {"destAddress", kPhone},
                         {"username", "dave"},
                         {"verifyType", "VERIFY_TYPE_DELETE"},
                         {"__forceLanguage", "tw"}}));
    const std::string code = service.verify_code(kPhone, "VERIFY_TYPE_DELETE");
    View()->inputVerifyCode->set_text(code);
    View()->inputPassword->set_text(" pd ");
    ClickAndWait("BtnConfirmDelete");
    EXPECT_EQ(service.bodies_for(AccountService::kDeleteCmd).back(),
              (eng::Json{{"appId", kAppId},
                         {"username", "dave"},
                         {"password", "pd"},
                         {"destAddress", kPhone},
                         {"verifyCode", code},
                         {"__forceLanguage", "tw"}}));
    // The service marks the account as being deleted. The record is still there to be read.
    EXPECT_TRUE(service.account("dave")->isDeleting);
    ASSERT_TRUE(until_ended());
    EXPECT_EQ(ends, std::vector<std::string>{""});
    EXPECT_TRUE(ZRSDK::lastLoginRst()->isDeleting);  // the flow marks the kept login
}

TEST_F(DeleteUserViewTest, AnEmailShowsInFullAShortContactAsStars) {
    // An address with "@" is not masked. Otherwise four stars replace the last four characters:
    // "12345" leaves "1", "1234" leaves nothing, and "123" also gets four stars, which hides how
    // short it is.
    const struct {
        const char* bound;
        const char* shown;
    } cases[] = {{"a@b.cn", "a@b.cn"}, {"123", "****"}, {"1234", "****"}, {"12345", "1****"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bound);
        Open(c.bound);
        EXPECT_EQ(View()->inputAddress->text(), c.shown);
        EXPECT_EQ(TipsText(), "");
        // Each row needs a flow of its own, because the contact is passed in when the flow opens.
        Close();
    }
}

TEST_F(DeleteUserViewTest, WithoutAContactBothButtonsAreInert) {
    Open("");
    EXPECT_EQ(TipsText(), "未绑定，无法注销");
    const size_t before = service.count();
    for (const char* button : {"BtnGetVerifyCode", "BtnConfirmDelete"}) {
        SCOPED_TRACE(button);
        // Empties the tips line, so that the message found after the click was put there by this
        // click and not by the opening or the previous button.
        ZRSDKUIManager::inst()->AlertTips("", false);
        account_views::ClickShown(button);
        // Leaves real time for a request to arrive if one had been sent. Without the wait the
        // unchanged count would prove little.
        pump_real(0.05);
        EXPECT_EQ(service.count(), before);
        EXPECT_EQ(TipsText(), "未绑定，无法注销");
    }
    EXPECT_TRUE(ends.empty());
    account_views::ClickShown("BtnCloseDelete");
    ASSERT_TRUE(until_ended());
    // Closing is still possible without a contact, and it cancels without marking the kept login.
    EXPECT_EQ(ends, std::vector<std::string>{"cancel"});  // the finish was cleared first
    EXPECT_FALSE(ZRSDK::lastLoginRst()->isDeleting);
}

TEST_F(DeleteUserViewTest, AnErrorStaysInTheTipsAndMarksNothing) {
    Open(kPhone);
    ClickAndWait("BtnGetVerifyCode");
    // The code is right and the password wrong, so the refusal can come from the password alone.
    View()->inputVerifyCode->set_text(service.verify_code(kPhone, "VERIFY_TYPE_DELETE"));
    View()->inputPassword->set_text("bad");
    ClickAndWait("BtnConfirmDelete");
    EXPECT_EQ(TipsText(), AccountService::kWrongPassword);
    EXPECT_FALSE(service.account("dave")->isDeleting);
    // The kept login is marked only once the service has accepted the deletion. Marked any
    // earlier, it would disagree with the service after this error.
    EXPECT_FALSE(ZRSDK::lastLoginRst()->isDeleting);
    EXPECT_TRUE(ends.empty());
    EXPECT_NE(View(), nullptr);
}

}  // namespace
