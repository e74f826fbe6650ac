// The account login and registration views driven through their templates'
// fields and buttons against the account service: what the login view fills
// in, the bodies it sends, registration, and that a typed password stays
// masked and out of every tips line and log line.
#include <gtest/gtest.h>

#include <climits>

#include "engine/input.h"
#include "engine/prefs.h"
#include "engine/ui/event_system.h"
#include "engine/ui_events.h"
#include "sdk/account/ZRSDKAccountViews.h"
#include "sdk/account/ZRSDKLoginAlertService.h"
#include "sdk/account/ZRSDKTextLanguage.h"
#include "sdk/account/ZRSDKUIHelper.h"
#include "sdk/account/ZRSDKUIManager.h"
#include "tests/sdk/account_fixture.h"

namespace {

using account_testing::AccountTest;
using testing_support::AccountService;
using Names = std::vector<std::string>;

// Each test drives a flow on the account views and then compares up to three things: the fields
// and tips line, the bodies the service received, and the result handed to the flow's callback.
// OpenLogin starts a flow and keeps its result in ended. After a click, settle waits for an answer
// that may leave the flow open, while until_ended waits for the flow to be over. settle takes the
// running total of requests, not the number of new ones, so callers pass the service's count plus
// one.
class AccountViewsTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        InitSdk();
    }
    void TearDown() override {
        // The editor flag is static state of the application and the quick login test turns it on.
        // Clearing it here also covers a test that stopped at a failed ASSERT, so the next test
        // does not start in editor mode.
        eng::App::set_editor(false);
        AccountTest::TearDown();
    }
    // A login flow on the login view, once its ask for the last accounts is answered.
    void OpenLogin() {
        // The callback captures the fixture and emplaces into ended, so a later call would replace
        // an earlier result. A test that must prove the callback came exactly once has to collect
        // the calls itself, as the facade test further down does.
        ZRSDKUIHelper::BeginWithLogin(ZRSDKFirstViewType::Login, service.url(), kAppId,
                                      [this](const std::string& e, const LoginResultData& r) { ended.emplace(e, r); });
        ASSERT_TRUE(until_login_view());
    }
    // Dereferences inst() without a check, and Login and Register build on it. Use them only while
    // a flow has its scene up.
    static ZRSDKUIManager& M() { return *ZRSDKUIManager::inst(); }
    static ZRSDKLoginView& Login() { return *M().ContentLogin->get<ZRSDKLoginView>(); }
    // Both registration contents carry the same view class, so the flag picks the object, not the
    // type. A reference taken for one content does not follow a switch to the other and has to be
    // fetched again.
    static ZRSDKRegisterView& Register(bool verify) {
        return *(verify ? M().ContentRegisterVerify : M().ContentRegister)->get<ZRSDKRegisterView>();
    }
    // Clears the field first, so the text replaces what was there instead of being added to it: "
    // pw1 " typed after " wrong " leaves only " pw1 ". Passing an empty text just empties the
    // field.
    static void Type(const eng::Ref<eng::InputField>& field, const std::string& text) {
        field->set_text("");
        eng::InputFieldDriver::type_text(*field, text);
        eng::InputFieldDriver::submit(*field);
    }
    // With no content shown this gives an empty string, so a test expecting a message fails on the
    // comparison instead of dereferencing null.
    static std::string Tips() {
        eng::SceneObject* content = M().curContent();
        return content ? Child(*content, "Tips").get<eng::Text>()->text : "";
    }
    // Frames until the requests sent so far were answered and the flow ended or not.
    bool settle(size_t requests) { return until_answered(requests) && pump_http_until([] { return true; }); }
    // The callback's result alone is not taken as the end: frames go on until the helper is no
    // longer busy, so checks made afterwards see a finished flow. If the first wait fails, the
    // second is not tried.
    bool until_ended() {
        return pump_http_until([&] { return ended.has_value(); }) && pump_until([] { return !ZRSDKUIHelper::IsBusy(); });
    }
    // Empty until the flow's callback ran. The first part is the error, "" on success, and the
    // second the login's data. Read it only after until_ended has succeeded.
    std::optional<std::pair<std::string, LoginResultData>> ended;
};

TEST_F(AccountViewsTest, WhatTheLoginViewFillsIn) {
    // One device's starting state and the fields expected from it. stored and storedGuests are
    // saved in the order given, so the last pair is the newest. An empty serverName means the
    // service gets no last login for the device, and an empty typed means the fields are left
    // alone.
    struct Row {
        const char* name;
        std::vector<std::pair<std::string, std::string>> stored, storedGuests;
        std::string serverName;  // the device's last login
        std::string typed;       // typed before the service answers
        std::string user, pass;  // the fields afterwards
    };
    // The rows fix an order of precedence. With a and b stored and "srv" from the service, the
    // view shows b with "pb", so an ordinary stored account beats the service's name. With only a
    // guest entry for "srv", the service's name is used and its password "pg" comes from the guest
    // list. A name already typed beats the service's.
    const Row rows[] = {
        {"nothing", {}, {}, "", "", "", ""},
        {"the last stored", {{"a", "pa"}, {"b", "pb"}}, {}, "srv", "", "b", "pb"},
        {"an empty stored password", {{"a", "pa"}, {"b", ""}}, {}, "", "", "b", ""},
        {"the service's name", {}, {{"srv", "pg"}}, "srv", "", "srv", "pg"},
        {"a name stored nowhere", {}, {}, "srv", "", "srv", ""},
        {"a typed name stays", {}, {{"srv", "pg"}}, "srv", "typed", "typed", ""},
    };
    // Gives each row its own id, dev-1, dev-2 and so on. The service object is shared by all rows,
    // so with one id a last login set for an earlier row would still be answered for a later one.
    int device = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Both lists have to go before each row, because saved accounts accumulate. The a and b of
        // an earlier row would otherwise remain, and b would be filled in where a later row
        // expects "srv".
        eng::Prefs::delete_key("zrsdk_usernames");
        eng::Prefs::delete_key("zrsdk_guest_usernames");
        for (const auto& [n, p] : r.stored) ZRSDKUIManager::SaveLoginCookie(false, n, p);
        for (const auto& [n, p] : r.storedGuests) ZRSDKUIManager::SaveLoginCookie(true, n, p);
        const std::string id = "dev-" + std::to_string(++device);
        UseApiLevel(29, id);
        if (!r.serverName.empty()) {
            service.add_account({.username = r.serverName});
            service.set_last_login(id, r.serverName);
        }
        // No callback is needed, as the row ends by closing the view and not by a login.
        ZRSDKUIHelper::BeginWithLogin(ZRSDKFirstViewType::Login, service.url(), kAppId, nullptr);
        // Waits only until the view shows, not for the answer about the last accounts. The typing
        // below has to happen in that gap, or the row would not test a late answer.
        ASSERT_TRUE(pump_until([] { return Showing(&ZRSDKUIManager::ContentLogin); }));
        if (!r.typed.empty()) {
            // Both fields are touched before the answer arrives. The "typed" row then shows that
            // an answer of "srv", which has "pg" stored for it, overwrites neither the name nor
            // the empty password.
            Type(Login().inputPass, "");
            Type(Login().inputUser, r.typed);
        }
        ASSERT_TRUE(until_login_view());
        EXPECT_EQ(Login().inputUser->text(), r.user);
        EXPECT_EQ(Login().inputPass->text(), r.pass);
        // The flow must be fully over before the next row begins another one, hence the wait for
        // the helper after closing.
        M().OnClickClose();
        ASSERT_TRUE(pump_until([] { return !ZRSDKUIHelper::IsBusy(); }));
    }
}

TEST_F(AccountViewsTest, TheViewsAreReachedOverTheGamesMaskTheSceneHolds) {
    OpenLogin();
    AlertLoading* mask = AlertLoading::Instance();
    ASSERT_TRUE(mask && !mask->OpenIds().empty()) << "the game below is blocked";
    // What a pointer at the button's centre hits first: the button, not the mask.
    eng::SceneObject& login = Child(*M().ContentLogin, "BtnLogin");
    // The topmost hit may be a child of the button, such as its label, so the loop climbs the
    // parents until it meets the button. If the mask were on top, the climb would run out at null
    // and the comparison would fail.
    const eng::SceneObject* hit = eng::EventSystem::current().raycast_top(eng::ui::screen_point_of(login));
    while (hit && hit != &login) hit = hit->parent();
    EXPECT_EQ(hit, &login);
}

TEST_F(AccountViewsTest, TheServicesNameTakesTheFirstStoredPasswordAndTheLastUsersList) {
    ZRSDKUIManager::SaveLoginCookie(false, "n", "pn");
    ZRSDKUIManager::SaveLoginCookie(true, "n", "pg");
    ZRSDKUIManager::SaveLoginCookie(true, "g", "pgg");
    // Both names are given to the same device, r1 first and then g. The records below are expected
    // in that order.
    for (const char* name : {"r1", "g"}) {
        service.add_account({.username = name});
        service.set_last_login(kDeviceId, name);
    }
    OpenLogin();
    ZRSDKLoginView& v = Login();
    EXPECT_EQ(v.usernameRecords(), (Names{"r1", "g"}));  // the service's, not the stored ones
    // "n" is in both stored lists with different passwords, so the result tells which one was
    // searched first. "g" is only in the guest list and shows that the search goes on there.
    v.fillByServerUsername("n");
    EXPECT_EQ(v.inputPass->text(), "pn");  // the ordinary list comes first
    // This also leaves "g" in the user field, which the pick of the second item further down
    // depends on.
    v.fillByServerUsername("g");
    EXPECT_EQ(v.inputPass->text(), "pgg");

    // The list of last users: the service's names; picking one fills both fields.
    Click(*M().ContentLogin, "BtnLastUsers");
    ZRSDKLoginLastUserDialog* dialog = v.lastUserDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->items().size(), 2u);
    EXPECT_EQ(dialog->items()[0]->usernameText->text, "r1");
    Click(*M().ContentLogin, "BtnLastUsers");  // the open list is reused, its names once
    EXPECT_EQ(v.lastUserDialog(), dialog);
    EXPECT_EQ(dialog->items().size(), 2u);
    // Differs from the "pgg" stored for g, so a refill caused by picking g again would be visible.
    Type(v.inputPass, "kept");
    Click(dialog->items()[1]->owner());  // "g", already in the field: nothing changes
    EXPECT_EQ(v.inputPass->text(), "kept");
    EXPECT_EQ(v.lastUserDialog(), nullptr);
    // Picking an item closed the list, even though nothing changed, so the earlier dialog pointer
    // must not be used any more. The list is opened again and fetched anew.
    Click(*M().ContentLogin, "BtnLastUsers");
    Click(v.lastUserDialog()->items()[0]->owner());  // "r1", stored nowhere
    EXPECT_EQ(v.inputUser->text(), "r1");
    // A name without a stored password empties the field. Leaving "kept" there would pair r1 with
    // a password typed for another account.
    EXPECT_EQ(v.inputPass->text(), "");
}

TEST_F(AccountViewsTest, ALoginsBodyAndWhatItStores) {
    service.add_account({.username = "alice", .password = "pw1"});
    OpenLogin();
    // The blanks around the name and the password are deliberate: the body checked below has
    // "alice" and "pw1" without them.
    Type(Login().inputUser, "  alice ");
    Type(Login().inputPass, " wrong ");
    size_t sent = service.count();
    Click(*M().ContentLogin, "BtnLogin");
    // A refused login leaves the flow open, so the test waits for the answer and not for an end.
    // The same view then takes the second attempt, with the name still in its field.
    ASSERT_TRUE(settle(sent + 1));
    EXPECT_EQ(Tips(), AccountService::kWrongPassword);  // unchanged in the tips line
    EXPECT_TRUE(ZRSDKUIManager::GetLoginCookie(false).usernames.empty());
    EXPECT_FALSE(ended.has_value());

    Type(Login().inputPass, " pw1 ");
    sent = service.count();
    Click(*M().ContentLogin, "BtnLogin");
    ASSERT_TRUE(until_ended());
    // The last body is the one of the second attempt, as the refused login sent one too.
    EXPECT_EQ(service.bodies_for(AccountService::kLoginCmd).back(),
              (eng::Json{{"appId", kAppId}, {"deviceId", kDeviceId}, {"username", "alice"}, {"password", "pw1"},
                         {"isDebugQuickNew", 0}, {"__forceLanguage", "tw"}}));
    // Requests are indexed from 0, so with sent counted before the click the login is at index
    // sent and the check at sent + 1. If 3 had been received before, the login is number 3 and the
    // check number 4.
    EXPECT_EQ(service.received()[sent + 1].cmd, AccountService::kCheckNeedCmd);
    EXPECT_EQ(ended->first, "");
    EXPECT_EQ(ended->second.username, "alice");
    EXPECT_FALSE(ended->second.isAutoLogin);
    const auto stored = ZRSDKUIManager::GetLoginCookie(false);
    EXPECT_EQ(stored.usernames, Names{"alice"});
    EXPECT_EQ(stored.passwords, Names{"pw1"});
}

TEST_F(AccountViewsTest, AGuestLogin) {
    OpenLogin();
    // The typed name must play no part: the guest body below still has an empty username.
    Type(Login().inputUser, "someone");
    Click(*M().ContentLogin, "BtnLoginGuest");
    // The trial alert and the end of the flow may come in either order, so either one ends this
    // wait. until_ended then makes sure of the result.
    ASSERT_TRUE(pump_http_until([] { return ZRSDKLoginAlertGuestMode::inst() != nullptr || !ZRSDKUIHelper::IsBusy(); }));
    ASSERT_TRUE(until_ended());
    const auto bodies = service.bodies_for(AccountService::kLoginGuestCmd);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0], (eng::Json{{"appId", kAppId}, {"deviceId", kDeviceId}, {"username", ""}, {"password", ""},
                                    {"isDebugQuickNew", 0}, {"__forceLanguage", "tw"}}));
    const auto guests = ZRSDKUIManager::GetLoginCookie(true);
    // The request named nobody, so the stored name is the one that came back with the result. The
    // empty password is stored along with it, which keeps the names and passwords lists the same
    // length.
    EXPECT_EQ(guests.usernames, Names{ended->second.username});
    EXPECT_EQ(guests.passwords, Names{""});
    EXPECT_TRUE(ended->second.isGuest);
    ASSERT_NE(ZRSDKLoginAlertGuestMode::inst(), nullptr);  // a trial with time left
    // The alert outlives the flow, so it is closed before the masks are counted.
    ZRSDKLoginAlertGuestMode::inst()->Close();
    EXPECT_TRUE(OpenMasks().empty());
}

TEST_F(AccountViewsTest, TheQuickLoginOnlyInEditorMode) {
    OpenLogin();
    eng::SceneObject& quick = Child(*M().ContentLogin, "BtnLoginQuick");
    EXPECT_FALSE(quick.active_self());
    const size_t sent = service.count();
    // The hidden button cannot be used for this, so the handler is called directly. That shows the
    // handler has a guard of its own and does not rely on the button being hidden.
    Login().Debug_OnClickLoginQuick();
    // There is no event to wait for when nothing should happen, so frames run for a short while to
    // let a request show up if one were sent.
    pump_real(0.2);
    EXPECT_EQ(service.count(), sent);  // nothing outside the editor
    M().OnClickClose();
    ASSERT_TRUE(pump_until([] { return !ZRSDKUIHelper::IsBusy(); }));

    // The flag is set between two flows, so the second login view opens with it already on. The
    // button is looked up again in that view, because the earlier reference belongs to the closed
    // flow.
    eng::App::set_editor(true);
    OpenLogin();
    eng::SceneObject& shown = Child(*M().ContentLogin, "BtnLoginQuick");
    EXPECT_TRUE(shown.active_self());
    Click(shown);
    ASSERT_TRUE(settle(service.count() + 1));
    EXPECT_EQ(Tips(), AccountService::kQuickRefused);  // the service refuses it too
    // The same click is now accepted, which shows that the refusal above came from the service and
    // left the view usable.
    service.accept_quick_new(true);
    Click(shown);
    ASSERT_TRUE(until_ended());
    EXPECT_EQ(service.bodies_for(AccountService::kLoginCmd).back(),
              (eng::Json{{"appId", kAppId}, {"deviceId", kDeviceId}, {"username", ""}, {"password", ""},
                         {"isDebugQuickNew", 1}, {"__forceLanguage", "tw"}}));
    EXPECT_EQ(ended->first, "");
    const auto stored = ZRSDKUIManager::GetLoginCookie(false);
    EXPECT_EQ(stored.usernames, Names{ended->second.username});
    EXPECT_EQ(stored.passwords, Names{""});
}

TEST_F(AccountViewsTest, RegistrationNeedsBothBoxesAndSendsTheCodeAsTyped) {
    // Gives the alert a known text for its key, so the comparison below does not depend on other
    // language data.
    ZRSDKTextLanguage::Init({{"LOGIN_SERVICE_CHECK_TIPS", "请先同意协议"}});
    OpenLogin();
    Click(*M().ContentLogin, "BtnRegister");
    ASSERT_TRUE(Showing(&ZRSDKUIManager::ContentRegisterVerify));
    ZRSDKRegisterView& v = Register(true);
    EXPECT_TRUE(v.isVerifyRegister());
    EXPECT_TRUE(v.goBtnLogin->active_self());
    // The blanks tell the three fields apart: the name and the password are sent trimmed, while
    // the code goes out as "  12 34 ", with its outer and inner blanks.
    Type(v.inputUser, " 13800138000 ");
    Type(v.inputPass, " secret-1 ");
    Type(v.inputVerifyCode, "  12 34 ");
    const size_t sent = service.count();
    // Neither box is ticked yet, so confirming has to open the alert in place of sending the
    // registration.
    Click(*M().ContentRegisterVerify, "BtnConfirm");
    ASSERT_NE(ZRSDKLoginAlertInfo::inst(), nullptr);
    EXPECT_EQ(ZRSDKLoginAlertInfo::inst()->textInfo->text, "请先同意协议");
    pump_real(0.2);
    EXPECT_EQ(service.count(), sent);  // nothing sent

    // The code's answer: the error, else backError, else backMsg.
    const struct {
        // The second row carries both texts and expects backError. In the third backError is
        // present but empty, which counts as no error, so backMsg is shown.
        AccountService::Reply reply;
        std::string shown;
    } answers[] = {
        {{"发送太频繁", nullptr}, "发送太频繁"},
        {{"", {{"backError", "号码无效"}, {"backMsg", "已发送"}}}, "号码无效"},
        {{"", {{"backError", ""}, {"backMsg", "已发送"}, {"remainSeconds", 60}}}, "已发送"},
    };
    for (const auto& a : answers) {
        // The handler captures the row by value, because the service belongs to the fixture and
        // keeps the handler after this local array is gone.
        service.on(AccountService::kVerifyCodeCmd, [a](const eng::Json&) { return a.reply; });
        Click(*M().ContentRegisterVerify, "BtnGetVerifyCode");
        ASSERT_TRUE(settle(service.count() + 1));
        EXPECT_EQ(Tips(), a.shown);
    }
    // The trimmed name is sent twice, as the address the code goes to and as the username.
    EXPECT_EQ(service.bodies_for(AccountService::kVerifyCodeCmd).back(),
              (eng::Json{{"appId", kAppId}, {"destAddress", "13800138000"}, {"username", "13800138000"},
                         {"verifyType", "VERIFY_TYPE_REGISTER"}, {"__forceLanguage", "tw"}}));

    // The links open their page of the terms, whatever was accepted.
    eng::Prefs::set_int(ZRSDKLoginAlertService::kAcceptedKey, 1);
    Click(*M().ContentRegisterVerify, "ServiceContent/BtnPrivacy");
    ASSERT_NE(ZRSDKLoginAlertService::inst(), nullptr);
    EXPECT_TRUE(ZRSDKLoginAlertService::inst()->content2->active_self());
    ZRSDKLoginAlertService::inst()->OnClickOK();
    EXPECT_EQ(ZRSDKLoginAlertService::inst(), nullptr);

    // A click flips a box, so each is clicked exactly once here. The opened terms page did not
    // tick them, even though the accepted key was set.
    Click(*M().ContentRegisterVerify, "ServiceContent/ToggleService");
    Click(*M().ContentRegisterVerify, "ServiceContent/TogglePrivacy");
    Click(*M().ContentRegisterVerify, "BtnConfirm");
    ASSERT_TRUE(until_ended());
    EXPECT_EQ(service.bodies_for(AccountService::kRegisterCmd).back(),
              (eng::Json{{"appId", kAppId}, {"deviceId", kDeviceId}, {"username", "13800138000"},
                         {"password", "secret-1"}, {"isVerifyRegister", true}, {"verifyCode", "  12 34 "},
                         {"__forceLanguage", "tw"}}));
    EXPECT_EQ(service.registrations(), Names{"13800138000"});
    EXPECT_EQ(ended->first, "");
    EXPECT_EQ(ZRSDKUIManager::GetLoginCookie(false).passwords, Names{"secret-1"});
}

TEST_F(AccountViewsTest, AnErrorStoresNothingAndSwitchingKeepsBothFlags) {
    service.add_account({.username = "taken"});
    ZRSDKUIHelper::BeginWithLogin(ZRSDKFirstViewType::RegisterWithoutLogin, service.url(), kAppId,
                                  [this](const std::string& e, const LoginResultData& r) { ended.emplace(e, r); });
    ASSERT_TRUE(pump_until([] { return Showing(&ZRSDKUIManager::ContentRegisterVerify); }));
    EXPECT_TRUE(Register(true).isRegisterWithoutLoginBind());
    EXPECT_FALSE(Register(true).goBtnLogin->active_self());
    // The other content has a view of its own. isVerifyRegister differs between the two, while the
    // flag for registering without a login has to be handed over, or the login button would appear
    // after the switch.
    Click(*M().ContentRegisterVerify, "BtnSwitchRegister");
    ASSERT_TRUE(Showing(&ZRSDKUIManager::ContentRegister));
    ZRSDKRegisterView& v = Register(false);
    EXPECT_FALSE(v.isVerifyRegister());
    EXPECT_TRUE(v.isRegisterWithoutLoginBind());
    EXPECT_FALSE(v.goBtnLogin->active_self());
    // The boxes belong to the content now shown, so they are ticked here after the switch.
    Click(*M().ContentRegister, "ServiceContent/ToggleService");
    Click(*M().ContentRegister, "ServiceContent/TogglePrivacy");
    Type(v.inputUser, "taken");
    Type(v.inputPass, "p1");
    Click(*M().ContentRegister, "BtnConfirm");
    ASSERT_TRUE(settle(service.count() + 1));
    EXPECT_EQ(Tips(), AccountService::kNameTaken);
    EXPECT_TRUE(ZRSDKUIManager::GetLoginCookie(false).usernames.empty());

    // A new name: registered, then the completion without any check.
    Type(v.inputUser, " newbie ");
    // Only the name was typed again. The password and both ticked boxes are still in place from
    // the refused attempt, so an error does not reset the view.
    Click(*M().ContentRegister, "BtnConfirm");
    ASSERT_TRUE(until_ended());
    // A plain registration still sends both fields of the verified one, with false and an empty
    // code, rather than leaving them out.
    EXPECT_EQ(service.bodies_for(AccountService::kRegisterCmd).back()["isVerifyRegister"], false);
    EXPECT_EQ(service.bodies_for(AccountService::kRegisterCmd).back()["verifyCode"], "");
    EXPECT_EQ(ended->first, "");
    EXPECT_EQ(ended->second.username, "newbie");
    EXPECT_EQ(ZRSDKUIManager::MaxPayOncePrice(), INT_MAX);  // no caps set: the checks were skipped
}

// A success that names no account is an error: nothing stored, no login.
TEST_F(AccountViewsTest, AnAnswerNamingNoAccountIsAnError) {
    // The forms are a missing name, an empty one, one of blanks only, a null, and an answer that
    // is a bare string. The last equals the typed name, so it would pass if the view fell back on
    // the field or took the text itself.
    const eng::Json answers[] = {eng::Json::object(), eng::Json{{"username", ""}}, eng::Json{{"username", "  "}},
                                 eng::Json{{"username", nullptr}}, eng::Json("alice")};
    // content is a pointer to a member, so the object is looked up in the manager at the time of
    // the click and the table can be built before the login view is opened.
    struct Flow {
        const char* name;
        const char* cmd;
        eng::Ref<eng::SceneObject> ZRSDKUIManager::*content;
        const char* button;
    };
    // Registration has to stay last: the test moves from the login view to it and never goes back,
    // while the first two flows need the login view.
    const Flow flows[] = {{"login", AccountService::kLoginCmd, &ZRSDKUIManager::ContentLogin, "BtnLogin"},
                          {"guest login", AccountService::kLoginGuestCmd, &ZRSDKUIManager::ContentLogin,
                           "BtnLoginGuest"},
                          {"registration", AccountService::kRegisterCmd, &ZRSDKUIManager::ContentRegister,
                           "BtnConfirm"}};
    OpenLogin();
    for (const Flow& f : flows) {
        // The way to the view and the typing are done once per flow. The answers below then reuse
        // the same open view, which works only because a rejected answer leaves it as it was.
        if (f.content == &ZRSDKUIManager::ContentRegister) {
            Click(*M().ContentLogin, "BtnRegister");
            Click(*M().ContentRegisterVerify, "BtnSwitchRegister");
            ASSERT_TRUE(Showing(&ZRSDKUIManager::ContentRegister));
            Click(*M().ContentRegister, "ServiceContent/ToggleService");
            Click(*M().ContentRegister, "ServiceContent/TogglePrivacy");
            Type(Register(false).inputUser, "alice");
            Type(Register(false).inputPass, "pw-none");
        } else {
            Type(Login().inputUser, "alice");
            Type(Login().inputPass, "pw-none");
        }
        for (const eng::Json& answer : answers) {
            SCOPED_TRACE(std::string(f.name) + " " + answer.dump());
            service.on(f.cmd, answer);
            const size_t sent = service.count();
            Click(*(M().*f.content), f.button);
            ASSERT_TRUE(settle(sent + 1));
            ASSERT_FALSE(ended.has_value()) << "no login completes";
            ASSERT_NE(ZRSDKUIManager::inst(), nullptr);
            EXPECT_EQ(Tips(), ZRSDKViewKit::kNoUsername);
            // A login that went through would be followed by the check request, making the count
            // sent + 2.
            EXPECT_EQ(service.count(), sent + 1) << "no check of the login follows";
            EXPECT_TRUE(ZRSDKUIManager::GetLoginCookie(false).usernames.empty());
            EXPECT_TRUE(ZRSDKUIManager::GetLoginCookie(true).usernames.empty());
            // The flow must still be running, both as a result in itself and because the next
            // answer is tried on it.
            EXPECT_TRUE(ZRSDKUIHelper::IsBusy());
        }
    }
}

// A new account from the facade's login to its callback, through the views.
TEST_F(AccountViewsTest, ANewAccountRegistersThroughTheViews) {
    // Set before the facade is called, so the answer is ready whenever the login asks for it.
    service.on(AccountService::kLoginUITypeCmd, eng::Json{{"loginUIType", "1"}, {"dicAppLanguage", eng::Json::object()}});
    // Collects every call instead of keeping the last one, so the size check below proves that the
    // callback came once.
    std::vector<std::tuple<int, std::optional<std::string>, std::optional<std::string>>> got;
    ZRSDK::OpenLoginView(false, ZRSDKFirstViewType::Login,
                         [&](int code, const std::optional<std::string>& err, const std::optional<std::string>& uid) {
                             got.emplace_back(code, err, uid);
                         },
                         nullptr);
    ASSERT_TRUE(until_login_view());
    Click(*M().ContentLogin, "BtnRegister");
    Click(*M().ContentRegisterVerify, "BtnSwitchRegister");
    ZRSDKRegisterView& v = Register(false);
    Type(v.inputUser, "carol");
    Type(v.inputPass, "c-pass-7");
    Click(*M().ContentRegister, "ServiceContent/ToggleService");
    Click(*M().ContentRegister, "ServiceContent/TogglePrivacy");
    Click(*M().ContentRegister, "BtnConfirm");
    ASSERT_TRUE(pump_http_until([&] { return !got.empty(); }));
    EXPECT_EQ(service.registrations(), Names{"carol"});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(std::get<0>(got[0]), 0);
    // The facade reports success as no error text at all, unlike the flow's callback in the other
    // tests, which gets an empty string.
    EXPECT_EQ(std::get<1>(got[0]), std::nullopt);
    EXPECT_EQ(std::get<2>(got[0]), "carol");
    EXPECT_FALSE(ZRSDKUIHelper::IsBusy());
    EXPECT_TRUE(OpenMasks().empty());
}

TEST_F(AccountViewsTest, ATypedPasswordIsMaskedAndNeverShownOrLogged) {
    // A distinctive text, so a match in the log could only come from this field. The account has a
    // different password, so the login fails and the tips line has an error to show.
    const std::string secret = "Pw-views-7f1e";
    service.add_account({.username = "dora", .password = "other"});
    OpenLogin();
    Type(Login().inputUser, "dora");
    Type(Login().inputPass, secret);
    EXPECT_EQ(Login().inputPass->text(), secret);
    // The field keeps the real text for the request, while its text component holds one asterisk
    // per character, here 13.
    EXPECT_EQ(Login().inputPass->text_component->text, std::string(secret.size(), '*'));
    Click(*M().ContentLogin, "BtnLogin");
    ASSERT_TRUE(settle(service.count() + 1));
    EXPECT_EQ(Tips(), AccountService::kWrongPassword);
    EXPECT_FALSE(log_contains_anywhere(secret));
    // The stored one is masked too when the view fills it in.
    ZRSDKUIManager::SaveLoginCookie(false, "dora", secret);
    M().OnClickClose();
    ASSERT_TRUE(pump_until([] { return !ZRSDKUIHelper::IsBusy(); }));
    OpenLogin();
    EXPECT_EQ(Login().inputPass->text(), secret);
    EXPECT_EQ(Login().inputPass->text_component->text.find(secret), std::string::npos);
    EXPECT_FALSE(log_contains_anywhere(secret));
}

TEST_F(AccountViewsTest, TheFocusRing) {
    OpenLogin();
    ZRSDKTabOperation* tab = M().tabOperation.get();
    ASSERT_NE(tab, nullptr);
    eng::SceneObject& login = *M().ContentLogin;
    const std::vector<std::string> ring = {"InputUser", "BtnLastUsers", "InputPass", "BtnLogin", "BtnLoginGuest",
                                           "BtnRegister", "BtnModify", "BtnForget"};  // the quick button is hidden
    // The size is asserted first, since the loop below indexes the tab list by the positions of
    // the expected ring.
    ASSERT_EQ(tab->lstObj().size(), ring.size());
    for (size_t i = 0; i < ring.size(); ++i) EXPECT_EQ(tab->lstObj()[i].get(), &Child(login, ring[i])) << ring[i];
    auto& es = eng::EventSystem::current();
    // The release gets a frame of its own, so the next call is seen as a new press and moves the
    // selection by one step only.
    const auto tabKey = [this] {
        eng::input::key_press(eng::input::Key::Tab);
        step();
        eng::input::key_release(eng::input::Key::Tab);
        step();
    };
    // With nothing selected, Tab starts at the first entry. The same happens further down for the
    // title, which is not in the ring.
    es.set_selected_game_object(nullptr);
    tabKey();
    EXPECT_EQ(es.current_selected_game_object(), &Child(login, "InputUser"));
    tabKey();
    EXPECT_EQ(es.current_selected_game_object(), &Child(login, "BtnLastUsers"));
    es.set_selected_game_object(&Child(login, "BtnForget"));
    tabKey();
    EXPECT_EQ(es.current_selected_game_object(), &Child(login, "InputUser"));  // it wraps
    es.set_selected_game_object(&Child(login, "Title"));  // outside the ring
    tabKey();
    EXPECT_EQ(es.current_selected_game_object(), &Child(login, "InputUser"));

    // A field that cannot be edited is left out when a view shows.
    Login().inputPass->interactable = false;
    // The list is rebuilt when the view shows, so changing interactable needs a new Show to take
    // effect. The ring shrinks from 8 entries to 7, and Tab from BtnLastUsers then lands on
    // BtnLogin.
    ZRSDKLoginView::Show();
    EXPECT_EQ(tab->lstObj().size(), ring.size() - 1);
    es.set_selected_game_object(&Child(login, "BtnLastUsers"));
    tabKey();
    EXPECT_EQ(es.current_selected_game_object(), &Child(login, "BtnLogin"));
    // Showing the view again may ask for the last accounts again, so the test ends only once the
    // view has settled.
    ASSERT_TRUE(until_login_view());
}

}  // namespace
