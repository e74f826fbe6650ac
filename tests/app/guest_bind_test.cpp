// Binding a guest account to a sign-in: the dialog's buttons per operating
// system, the sign-ins' failures, the binding request on the real game server
// and its answers, and the next automatic login with the bound sign-in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/login/GuestBindDialog.h"
#include "app/login/GuestTriggerFunc.h"
#include "app/login/LogonOversea.h"
#include "data/Cookie.h"
#include "engine/ui/event_system.h"
#include "engine/ui/pointer_driver.h"
#include "framework/ZRUtilPlatform.h"
#include "net/NetLog.h"
#include "sdk/OutsideServices.h"
#include "sdk/OverseaSDK.h"
#include "tests/app/login_fixture.h"
#include "ui/bindings/generated/SettingNew.h"
#include "ui/core/UIUtils.h"

namespace {

using login_testing::LoginTest;
using outside::Outside;
using Rule = testing_support::GameServerPeer::Rule;

// Every test starts with a finished login, an open game connection and the bound flag cleared. The
// sign-ins are answered from the test through Outside(), the binding request by the game peer, and
// the two kinds of callback meet in `calls`, so that their order can be compared.
class GuestBindTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        UseBuild("LogonOversea");
        Cookie::InitCookiesPublic();
        // The flag is reached through a static call, not through the fixture, so it is put back to
        // false here before the login runs.
        LogonOversea::isBind() = false;
        // This login already leaves one record under LogonBase::kLogonCmd. The test of the next
        // automatic login counts on that: it expects two records and reads the one at index 1.
        ASSERT_TRUE(LogIn());
        Connect();
        // The platform's start on Android: the sign-in listens to the bridge.
        OverseaGoogleSDK::InitGoogle();
    }

    // The settings view's way in: the dialog with its hide-button callback.
    std::shared_ptr<GuestBindDialog> OpenDialog() {
        auto dialog = UIDialog::CreateDialog<GuestBindDialog>();
        EXPECT_TRUE(dialog);
        if (!dialog) return nullptr;
        ZRCallBackVoid hideButton = [this] { calls.push_back("hide bind button"); };
        // The dialog takes its parameters as untyped values, so the callback is boxed in a shared
        // pointer together with its exact type.
        const eng::rt::Args args{eng::rt::Any::boxed(std::make_shared<ZRCallBackVoid>(hideButton),
                                                     eng::rt::type_of<ZRCallBackVoid>())};
        UIUtils::Show(dialog, &args);
        step();
        // Added after the frame in which the dialog was shown. A successful binding must call the
        // hide-button callback first and this listener second.
        dialog->onHide.AddListener([this] { calls.push_back("dialog hidden"); });
        return dialog;
    }
    static std::shared_ptr<GuestTriggerFunc> Trigger(const std::shared_ptr<GuestBindDialog>& d) {
        // Gives null for a missing dialog, a missing wrapper or an expired weak reference, so a
        // test can assert on the result before it presses a button.
        return d && d->wrapper ? d->wrapper->OverseaBtns.lock() : nullptr;
    }
    // A missing cookie and an empty one both read as "", so tests that clear the cookie by storing
    // "" need no second case.
    static std::string Cookie3rd() { return Cookie::GetPublic("LogonOversea_uid3rd").value_or(""); }
    static std::string CookieType() { return Cookie::GetPublic("LogonOversea_logonType").value_or(""); }
    // Waits until the first binding request was answered (the loading mask closed).
    bool Answered() {
        // Both conditions are needed: the loading count is also zero before a sign-in begins. Once
        // one request has been seen the first condition stays true, so a test with several
        // bindings has to compare the number of requests instead.
        return pump_until([&] { return !game.requests_for(GuestTriggerFunc::kBindCmd).empty() && open_loading() == 0; });
    }

    std::vector<std::string> calls;
};

TEST_F(GuestBindTest, TheAnswerDecides) {
    struct Case {
        const char* name;
        eng::Json rst;      // the answer's "rst"; null: an error answer
        const char* toast;  // the one toast, "" for none
        bool bound;
    } cases[] = {{"bound", 0, "L1216", true},         {"bound as text", "0", "L1216", true},
                 {"failed", "1", "L1217", false},     {"refused 2", 2, "L1230", false},
                 {"refused 3", "3", "L1231", false},  {"refused 4", 4, "L1232", false},
                 {"unknown", 7, "", false},           {"not a number", "x", "", false},
                 {"error", nullptr, "L1217:BIND_DOWN", false}};
    // The peer keeps the requests of all earlier cases, so the wait below compares their number
    // with this running count.
    size_t n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.rst.is_null()) game.reply(GuestTriggerFunc::kBindCmd, Rule(Rule::Kind::Now, "BIND_DOWN"));
        else game.reply(GuestTriggerFunc::kBindCmd, Rule(Rule::Kind::Now, "", eng::Json{{"rst", c.rst}}));
        // A bound case leaves the id, the type and the flag behind. Without this reset the refused
        // case after it would find "g-123" and look bound.
        Cookie::SetPublic("LogonOversea_uid3rd", "");
        Cookie::SetPublic("LogonOversea_logonType", "");
        LogonOversea::isBind() = false;
        calls.clear();
        // The toast of the case before must have ended, as the comparison below expects exactly
        // one text in the list.
        ASSERT_TRUE(Toasts().empty());
        auto dialog = OpenDialog();
        ASSERT_TRUE(Trigger(dialog));
        Trigger(dialog)->GoogleBtn();
        EXPECT_EQ(open_loading(), 1u);
        ASSERT_TRUE(Outside().google.AnswerSignIn("g-123"));
        ++n;
        // The mask alone would not do, since it may close for another reason than the answer; the
        // n-th request shows that this case's binding went out.
        ASSERT_TRUE(pump_until(
            [&] { return game.requests_for(GuestTriggerFunc::kBindCmd).size() == n && open_loading() == 0; }));
        step();

        EXPECT_EQ(game.requests_for(GuestTriggerFunc::kBindCmd).back()["data"],
                  (eng::Json{{"LogonOversea_uid3rd", "g-123"}, {"LogonOversea_logonType", "OVERSEA_GOOGLE"}}));
        const std::vector<std::string> toasts = Toasts();
        // An empty text in the table means no toast. An answer of 7 or "x" is such a case: nothing
        // is shown, yet the account must stay unbound.
        if (*c.toast) EXPECT_EQ(toasts, std::vector<std::string>{c.toast});
        else EXPECT_TRUE(toasts.empty());
        EXPECT_EQ(LogonOversea::isBind(), c.bound);
        EXPECT_EQ(Cookie3rd(), c.bound ? "g-123" : "");
        EXPECT_EQ(CookieType(), c.bound ? "OVERSEA_GOOGLE" : "");
        if (c.bound) EXPECT_EQ(calls, (std::vector<std::string>{"hide bind button", "dialog hidden"}));
        else EXPECT_TRUE(calls.empty());
        // The dialog closes only after a successful binding. In the other cases it is still on
        // screen here, so Dispose must remove it before the next one opens.
        EXPECT_EQ(dialog->shown(), !c.bound);
        dialog->Dispose();
        advance_seconds(5);  // the toast ends
    }
}

// The Google account id comes as a bridge message, goes to the game server
// and into the cookie: it is in no log line on the way.
TEST_F(GuestBindTest, TheBoundGoogleAccountIdIsInNoLogLine) {
    // An unusual text, so that a hit in the log can hardly come from anything but the account id.
    const std::string id = "g-acct-40417";
    game.reply(GuestTriggerFunc::kBindCmd, Rule(Rule::Kind::Now, "", eng::Json{{"rst", 0}}));
    auto dialog = OpenDialog();
    ASSERT_TRUE(Trigger(dialog));
    Trigger(dialog)->GoogleBtn();
    ASSERT_TRUE(Outside().google.AnswerSignIn(id));
    ASSERT_TRUE(Answered());
    step();
    ASSERT_TRUE(LogonOversea::isBind());
    EXPECT_EQ(Cookie3rd(), id);
    // Shows that the line announcing the bridge message was written at all. Without it the search
    // below could pass on a log that had recorded nothing of the sign-in.
    EXPECT_TRUE(Logged(eng::LogLevel::Info, "CommonSDKInterface Receive Msg: "));
    NetLog::Flush();
    for (const auto& e : log->entries()) EXPECT_EQ(e.text.find(id), std::string::npos) << e.text;
}

TEST_F(GuestBindTest, TheButtonsFollowTheSystem) {
    struct Case {
        ZROSPlatform os;
        bool google, fb, apple;
    } cases[] = {{ZROSPlatform::ANDROID, true, true, false},
                 {ZROSPlatform::IOS, false, true, true},
                 {ZROSPlatform::WIN, false, false, false},
                 {ZROSPlatform::WEB, false, false, false}};
    // One dialog serves all four systems. The system is set before each Show, so the buttons have
    // to be chosen anew whenever the dialog is shown and not once when it is created.
    auto dialog = UIDialog::CreateDialog<GuestBindDialog>();
    ASSERT_TRUE(dialog);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.os));
        ZRUtilPlatform::SetOSPlatform(c.os);
        const eng::rt::Args none;
        UIUtils::Show(dialog, &none);
        step();
        ASSERT_TRUE(dialog->wrapper);
        EXPECT_EQ(dialog->wrapper->googleBtn->active_self(), c.google);
        EXPECT_EQ(dialog->wrapper->FBBtn->active_self(), c.fb);
        EXPECT_EQ(dialog->wrapper->IOSBtn->active_self(), c.apple);
        dialog->Hide();
        step();
    }
}

// The three failures run in one dialog and their toasts gather in one list: Google's is first, the
// Facebook cancel leaves the count at 1, and Apple's is read from the end.
TEST_F(GuestBindTest, SignInFailuresLeaveTheAccountUnbound) {
    auto dialog = OpenDialog();
    auto trigger = Trigger(dialog);
    ASSERT_TRUE(trigger);

    trigger->GoogleBtn();
    ASSERT_TRUE(Outside().google.FailSignIn("net down"));
    step();  // the activity's answer arrives as a bridge message
    EXPECT_EQ(Toasts(), std::vector<std::string>{"L1218:net down"});
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "net down"));
    EXPECT_EQ(open_loading(), 0u);

    trigger->FBBtn();
    EXPECT_EQ(open_loading(), 1u);
    ASSERT_TRUE(Outside().facebook.CancelLogIn());
    EXPECT_EQ(open_loading(), 0u);
    EXPECT_EQ(Toasts().size(), 1u);  // a cancel shows nothing

    trigger->IOSBtn();
    // The first argument is the error, the second the account id; a success is given as an empty
    // error with an id. Unlike Google's failure, the toast here carries no error text.
    ASSERT_TRUE(Outside().apple.Answer("no account", ""));
    EXPECT_EQ(Toasts().back(), "L1218");
    EXPECT_EQ(open_loading(), 0u);

    step();
    EXPECT_TRUE(game.requests_for(GuestTriggerFunc::kBindCmd).empty());
    EXPECT_FALSE(LogonOversea::isBind());
    EXPECT_TRUE(dialog->shown());
    EXPECT_TRUE(calls.empty());
}

TEST_F(GuestBindTest, EachButtonBindsItsOwnSignIn) {
    // A "1" is a failed binding: the dialog stays open and the account unbound, so the same dialog
    // can send a second request with another sign-in.
    game.reply(GuestTriggerFunc::kBindCmd, Rule(Rule::Kind::Now, "", eng::Json{{"rst", "1"}}));
    // Set before the dialog opens, because the Facebook and Apple buttons are both visible on this
    // system.
    ZRUtilPlatform::SetOSPlatform(ZROSPlatform::IOS);
    auto dialog = OpenDialog();
    eng::ui::PointerDriver driver([this] { step(); });

    ASSERT_TRUE(dialog->wrapper && dialog->wrapper->FBBtn);
    // A click at the button's place on screen, so the way from the pointer to the handler is
    // tested too. The Apple button below is called directly.
    driver.click(eng::ui::screen_point_of(*dialog->wrapper->FBBtn));
    ASSERT_TRUE(Outside().facebook.AnswerLogIn("fb-9"));
    ASSERT_TRUE(pump_until([&] { return game.requests_for(GuestTriggerFunc::kBindCmd).size() == 1 && open_loading() == 0; }));

    Trigger(dialog)->IOSBtn();
    ASSERT_TRUE(Outside().apple.Answer("", "apple-5"));
    ASSERT_TRUE(pump_until([&] { return game.requests_for(GuestTriggerFunc::kBindCmd).size() == 2 && open_loading() == 0; }));

    const auto sent = game.requests_for(GuestTriggerFunc::kBindCmd);
    EXPECT_EQ(sent[0]["data"], (eng::Json{{"LogonOversea_uid3rd", "fb-9"}, {"LogonOversea_logonType", "OVERSEA_FB"}}));
    EXPECT_EQ(sent[1]["data"],
              (eng::Json{{"LogonOversea_uid3rd", "apple-5"}, {"LogonOversea_logonType", "OVERSEA_IOS"}}));
}

TEST_F(GuestBindTest, TheNextAutomaticLoginUsesTheBoundSignIn) {
    game.reply(GuestTriggerFunc::kBindCmd, Rule(Rule::Kind::Now, "", eng::Json{{"rst", 0}}));
    auto dialog = OpenDialog();
    Trigger(dialog)->GoogleBtn();
    ASSERT_TRUE(Outside().google.AnswerSignIn("g-123"));
    ASSERT_TRUE(Answered());

    bool done = false;
    // All three outcomes end the wait, so a failed login does not run into the time limit; the
    // recorded request then shows what was asked.
    LogonBase::inst()->Logon(
        false, [&](const LoginSuccussData&) { done = true; }, [&](const std::string&) { done = true; },
        [&] { done = true; });
    ASSERT_TRUE(pump_until([&] { return done; }));
    const auto sent = login.records_for(LogonBase::kLogonCmd);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]["data"]["accountId"], "g-123");
    EXPECT_EQ(sent[1]["data"]["accountType"], "OVERSEA_GOOGLE");
    // A second sign-in here would mean that the automatic login had asked Google again instead of
    // using the id in the cookie.
    EXPECT_EQ(Outside().google.count("SignIn"), 1u);  // the bind's own sign-in only
}

}  // namespace
