// Signing in through the account service end to end, from empty folders,
// with the client's own sockets and real clicks and typed text: the service
// terms at start-up, the login screen's own login showing the account views
// over the game, a registration, the game's logon, area and main city; a
// logout through the floating window, and the login screen's own login
// again, which the stored account completes without a password.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <iterator>
#include <string>
#include <vector>

#include "app/HotApp.h"
#include "app/UIDriver.h"
#include "app/ZRClient.h"
#include "app/login/AreaCtrl.h"
#include "app/login/LogonZRSDK.h"
#include "app/login/LoginView.h"
#include "app/login/LogonManagerCtrl.h"
#include "engine/paths.h"
#include "engine/prefs.h"
#include "engine/secure_store.h"
#include "engine/ui/input_field.h"
#include "engine/ui/widgets.h"
#include "engine/scene.h"
#include "modes/ModeViews.h"
#include "net/NetLog.h"
#include "sdk/account/ZRSDKLoginFloatIcon.h"
#include "sdk/account/ZRSDKUIHelper.h"
#include "sdk/OutsideServices.h"
#include "sdk/ZRWebViewInterface.h"
#include "sdk/account/ZRSDKUIManager.h"
#include "tests/support/acceptance.h"
#include "tests/support/client_factory.h"
#include "tests/support/client_pump.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/local_services.h"

namespace {

using testing_support::AccountService;
using testing_support::DevWorld;
using testing_support::LocalServices;
namespace svc = testing_support::svc;

constexpr std::array<uint8_t, 8> kAccountKey{0x52, 0x19, 0xA4, 0x3C, 0xE7, 0x0B, 0x86, 0xD5};
constexpr const char* kAccountName = "alice";
constexpr const char* kAccountPassword = "s3cret-PW";
constexpr const char* kTermsOk = "ZRSDKLoginAlertService/Bg/BtnOK";
constexpr const char* kScene = "ZRSDKUICanvas";
const std::string kRegisterButton = std::string(kScene) + "/ContentLogin/BtnRegister";
const std::string kRegister = std::string(kScene) + "/ContentRegister";
constexpr const char* kLogon = "logon.logic_logon.on_logon";
const std::string kEnter = std::string("UIRoot/ScreenSpace/UIPanel/View-Login/LogonQuick/Panels/AreaAnchor/AreaCtrl/") +
                           AreaCtrl::kConfirmButton;
const std::string kLoginView = std::string(kScene) + "/ContentLogin";
const std::string kChangeUser = std::string("UIRoot/ScreenSpace/UIPanel/View-Login/LogonQuick/") +
                                LogonManagerCtrl::kChangeUserButton;

class AccountAcceptanceTest : public testing_support::EngineTest, protected testing_support::AcceptanceDriver {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        services = std::make_unique<LocalServices>(device_root / "world");
        services->Account();
        client_root = device_root / "client";
        DevWorld::write_account_client(client_root, {services->version.address()}, kAccountKey,
                                       device_root / "zrclient.json", services->account.url());
    }
    void TearDown() override {
        client.reset();
        services.reset();
        EngineTest::TearDown();
    }
    void StartClient() { StartClientInstance(client, device_root / "zrclient.json", client_root); }
    bool Pump(const std::function<bool()>& pred, double realSeconds = 20) { return pump.Pump(pred, realSeconds); }
    // A click once it can be made, and the frames it lands in.
    bool ClickAndLand(const std::string& path) {
        if (!ClickWhenReady(path)) return false;
        int frames = 0;
        Pump([&] { return ++frames > 2; });
        return true;
    }
    // Empties the field at `path` with the backspace key, as a player would, once it can be clicked.
    bool ClearWhenReady(const std::string& path) {
        if (!Pump([&] { return UIDriver::CanClick(path); })) return false;
        eng::InputField* field = eng::Scenes::find(path)->get<eng::InputField>();
        if (!field) return false;
        eng::InputFieldDriver::backspace(*field, static_cast<int>(field->text().size()));
        return field->text().empty();
    }
    bool TypeWhenReady(const std::string& path, const std::string& text) {
        return Pump([&] { return UIDriver::Type(path, text); });
    }
    std::vector<std::string> AccountCommands() const {
        std::vector<std::string> out;
        for (const auto& r : services->account.received()) out.push_back(r.cmd);
        return out;
    }
    static bool MaskOpen() { return !OpenMasks().empty(); }
    bool AreaReady() {
        return Pump([&] {
            std::shared_ptr<AreaCtrl> panel = AreaCtrl::inst();
            return panel && panel->initOver && UIDriver::CanClick(kEnter);
        });
    }
    // The client's data folder, where it keeps its preferences and protected store.
    std::filesystem::path DataFolder() const { return eng::paths::persistent_data(); }
    void RegisterAndEnter();
    void ExpectSignedInByItself(size_t accountBefore, size_t logons);
    void ChangeUserTo(const std::string& name, const std::string& password);
    bool LogInWith(const std::string& password);
    void EnterAfterLogin(size_t logons);
    void ExpectPasswordOnlySealed();
    void ExpectLanguageForcedAndNoPasswordLogged();

    std::unique_ptr<LocalServices> services;
    std::filesystem::path client_root;
    std::unique_ptr<ZRClient> client;
};

// Steps 1 to 3: the terms, the account views over the login screen, the
// registration of "alice", the game's logon, the area and the main city.
void AccountAcceptanceTest::RegisterAndEnter() {
    StartClient();
    // 1. The service terms at start-up: OK, and OK again.
    ASSERT_TRUE(ClickAndLand(kTermsOk)) << UIDriver::CurrentView();
    ASSERT_TRUE(ClickAndLand(kTermsOk));
    ASSERT_TRUE(Pump([] { return eng::Prefs::get_int("__ZRSDK_SERVICE_OK", 0) == 1; }));

    // 2. The screen's own login: the account scene over the game, the
    // automatic login finding nobody for this device, the login view.
    ASSERT_TRUE(Pump([&] { return UIDriver::CanClick(kRegisterButton); })) << UIDriver::CurrentView();
    EXPECT_TRUE(MaskOpen()) << "the game below is blocked";
    const std::vector<std::string> before = AccountCommands();
    // The login kind, the automatic login's ask, and the login view's list of this device's accounts.
    EXPECT_EQ(before, (std::vector<std::string>{AccountService::kLoginUITypeCmd, AccountService::kLastLoginCmd,
                                                AccountService::kLastLoginCmd}));

    // 3. Register "alice": both boxes ticked, confirm.
    ASSERT_TRUE(ClickAndLand(kRegisterButton));
    // The phone registration opens first; its switch gives the name registration.
    ASSERT_TRUE(ClickAndLand(std::string(kScene) + "/ContentRegisterVerify/BtnSwitchRegister"));
    ASSERT_TRUE(TypeWhenReady(kRegister + "/InputUser", kAccountName));
    ASSERT_TRUE(TypeWhenReady(kRegister + "/InputPass", kAccountPassword));
    ASSERT_TRUE(ClickAndLand(kRegister + "/ServiceContent/ToggleService"));
    ASSERT_TRUE(ClickAndLand(kRegister + "/ServiceContent/TogglePrivacy"));
    ASSERT_TRUE(ClickAndLand(kRegister + "/BtnConfirm"));
    ASSERT_TRUE(Pump([] { return eng::Scenes::find(kScene) == nullptr; })) << "the scene is unloaded";
    ASSERT_TRUE(Pump([&] { return !services->login.records_for(kLogon).empty(); }));
    const std::vector<std::string> after = AccountCommands();
    const std::vector<std::string> registered(after.begin() + static_cast<std::ptrdiff_t>(before.size()), after.end());
    EXPECT_EQ(registered, (std::vector<std::string>{AccountService::kRegisterCmd, AccountService::kCheckNeedCmd}));
    const auto logon = services->login.records_for(kLogon);
    ASSERT_EQ(logon.size(), 1u);
    EXPECT_EQ(logon[0]["data"].value("accountType", ""), "ZRSDK");
    EXPECT_EQ(logon[0]["data"].value("accountId", ""), kAccountName);
    ASSERT_TRUE(ZRSDKLoginFloatIcon::inst()) << "the icon is shown";
    ExpectPasswordOnlySealed();

    ASSERT_TRUE(AreaReady()) << UIDriver::CurrentView();
    ASSERT_TRUE(UIDriver::Click(kEnter));
    pump.expectSession = true;
    ASSERT_TRUE(WaitForView(MainCityView::Command)) << UIDriver::CurrentView();
    EXPECT_EQ(client->viewStack(), std::vector<std::string>{MainCityView::Command});
    EXPECT_TRUE(HotApp::inst()->isEnterGame);
    EXPECT_TRUE(Settled());
    EXPECT_FALSE(ZRSDKUIHelper::IsBusy()) << "no account flow is left open";
}

// The login screen's own login, which the stored "alice" completes with
// checkNeed alone (no ajaxLogin, no password sent), up to the area panel;
// `logons` is the game logons counted by then.
void AccountAcceptanceTest::ExpectSignedInByItself(size_t accountBefore, size_t logons) {
    ASSERT_TRUE(AreaReady()) << UIDriver::CurrentView();
    const std::vector<std::string> again = AccountCommands();
    const std::vector<std::string> relogin(again.begin() + static_cast<std::ptrdiff_t>(accountBefore), again.end());
    EXPECT_EQ(std::count(relogin.begin(), relogin.end(), AccountService::kLoginCmd), 0);
    EXPECT_EQ(std::count(relogin.begin(), relogin.end(), AccountService::kCheckNeedCmd), 1);
    EXPECT_EQ(services->login.records_for(kLogon).size(), logons);
    EXPECT_TRUE(OpenMasks().empty());
    EXPECT_FALSE(ZRSDKUIHelper::IsBusy());
    EXPECT_EQ(eng::Scenes::find(kScene), nullptr);
    EXPECT_EQ(services->login.records_for(kLogon).back()["data"].value("accountId", ""), kAccountName);
    const auto received = services->account.received();
    for (size_t i = accountBefore; i < received.size(); ++i)
        EXPECT_EQ(received[i].text.find(kAccountPassword), std::string::npos) << "no password sent: " << received[i].cmd;
}

// The quick panel's change-user button: the login view, filled with the
// stored name and password.
void AccountAcceptanceTest::ChangeUserTo(const std::string& name, const std::string& password) {
    ASSERT_TRUE(ClickAndLand(kChangeUser));
    ASSERT_TRUE(Pump([&] { return UIDriver::CanClick(kLoginView + "/BtnLogin"); })) << UIDriver::CurrentView();
    auto* user = eng::Scenes::find(kLoginView + "/InputUser");
    ASSERT_TRUE(user && user->get<eng::InputField>());
    EXPECT_EQ(user->get<eng::InputField>()->text(), name);
    EXPECT_EQ(eng::Scenes::find(kLoginView + "/InputPass")->get<eng::InputField>()->text(), password)
        << "the stored password";
}

// The password field emptied and `password` typed, then the login button.
bool AccountAcceptanceTest::LogInWith(const std::string& password) {
    return ClearWhenReady(kLoginView + "/InputPass") && TypeWhenReady(kLoginView + "/InputPass", password) &&
           ClickAndLand(kLoginView + "/BtnLogin");
}

// After a login the account views accepted: the scene goes, the game's logon
// (the `logons`-th), the area panel's enter button and the main city.
void AccountAcceptanceTest::EnterAfterLogin(size_t logons) {
    ASSERT_TRUE(Pump([] { return eng::Scenes::find(kScene) == nullptr; })) << "the scene is unloaded";
    ASSERT_TRUE(Pump([&] { return services->login.records_for(kLogon).size() == logons; }));
    ASSERT_TRUE(AreaReady()) << UIDriver::CurrentView();
    ASSERT_TRUE(UIDriver::Click(kEnter));
    pump.expectSession = true;
    ASSERT_TRUE(WaitForView(MainCityView::Command)) << UIDriver::CurrentView();
    // As after the first sign-in: the login view is left in no history under the city.
    EXPECT_EQ(client->viewStack(), std::vector<std::string>{MainCityView::Command});
    EXPECT_TRUE(OpenMasks().empty());
    EXPECT_FALSE(ZRSDKUIHelper::IsBusy());
}

// The password is in no byte of the preferences and is in the protected
// store only sealed: its file holds no plain copy, and the client reads it back.
void AccountAcceptanceTest::ExpectPasswordOnlySealed() {
    const std::filesystem::path data = DataFolder();
    for (const char* name : {eng::Prefs::kFileName, eng::SecureStore::kFileName}) {
        ASSERT_TRUE(std::filesystem::exists(data / name)) << name;
        for (const char* suffix : {"", "-wal", "-journal"})
            EXPECT_EQ(svc::read_file(data / (std::string(name) + suffix)).find(kAccountPassword), std::string::npos)
                << name << suffix;
    }
    const ZRSDKUIManager::LoginCookie stored = ZRSDKUIManager::GetLoginCookie(false);
    EXPECT_EQ(stored.usernames, std::vector<std::string>{kAccountName});
    EXPECT_EQ(stored.passwords, std::vector<std::string>{kAccountPassword});
}

// Every body carries the forced language; the password is in no log line.
void AccountAcceptanceTest::ExpectLanguageForcedAndNoPasswordLogged() {
    for (const auto& r : services->account.received())
        EXPECT_EQ(r.body.value("__forceLanguage", ""), "cn") << r.cmd;
    NetLog::Flush();
    for (const auto& e : log->entries()) EXPECT_EQ(e.text.find(kAccountPassword), std::string::npos) << e.text;
}

TEST_F(AccountAcceptanceTest, ANewPlayerAcceptsTheTermsRegistersAndReachesTheMainCity) {
    ASSERT_NO_FATAL_FAILURE(RegisterAndEnter());

    // 4. Log out through the floating window: the window goes, the icon hides,
    // the game server hears the logout and the login screen comes back.
    ASSERT_TRUE(ClickAndLand("ZRSDKLoginFloatIcon/goContent"));
    ASSERT_TRUE(ZRSDKLoginFloatWindow::inst()) << "the tap opens the window";
    pump.expectSession = false;
    ASSERT_TRUE(ClickAndLand("ZRSDKLoginFloatWindow/Bg/Buttons/BtnLogout"));
    EXPECT_EQ(ZRSDKLoginFloatWindow::inst(), nullptr);
    ASSERT_TRUE(Pump([&] { return !services->game.requests_for("main.logic_logout.on_logout").empty(); }));
    ASSERT_TRUE(WaitForView(LoginView::Command)) << UIDriver::CurrentView();
    EXPECT_FALSE(ZRSDKLoginFloatIcon::inst() && ZRSDKLoginFloatIcon::inst()->owner().active_in_hierarchy())
        << "the icon is hidden";

    // 5. The screen's own login again: "alice" is stored on this device, so
    // checkNeed completes the login with no ajaxLogin and no password sent.
    ASSERT_NO_FATAL_FAILURE(ExpectSignedInByItself(services->account.count(), 2));

    // 6. The quick panel's change-user button: the login view filled with the
    // stored account; a wrong password first, then the right one.
    ASSERT_NO_FATAL_FAILURE(ChangeUserTo(kAccountName, kAccountPassword));
    const size_t loginsBefore = services->account.bodies_for(AccountService::kLoginCmd).size();
    const std::string sealedBefore = svc::read_file(DataFolder() / eng::SecureStore::kFileName);
    ASSERT_TRUE(LogInWith("wrong-PW"));
    ASSERT_TRUE(Pump([&] {
        auto* tips = eng::Scenes::find(kLoginView + "/Tips");
        return tips && tips->get<eng::Text>()->text == AccountService::kWrongPassword;
    }));
    EXPECT_EQ(services->account.bodies_for(AccountService::kLoginCmd).size(), loginsBefore + 1);
    // A refused login stores nothing: the store's file is as it was, and it
    // still answers the registered password.
    EXPECT_EQ(svc::read_file(DataFolder() / eng::SecureStore::kFileName), sealedBefore) << "nothing written";
    ExpectPasswordOnlySealed();
    ASSERT_TRUE(LogInWith(kAccountPassword));
    ASSERT_NO_FATAL_FAILURE(EnterAfterLogin(3));
    EXPECT_EQ(services->account.bodies_for(AccountService::kLoginCmd).size(), loginsBefore + 2);
    ExpectPasswordOnlySealed();

    // The service heard the steps in their order: the first login and the
    // registration, the login by itself, and the change of user's two logins.
    using S = AccountService;
    EXPECT_EQ(AccountCommands(),
              (std::vector<std::string>{S::kLoginUITypeCmd, S::kLastLoginCmd, S::kLastLoginCmd, S::kRegisterCmd,
                                        S::kCheckNeedCmd, S::kLoginUITypeCmd, S::kLastLoginCmd, S::kCheckNeedCmd,
                                        S::kLoginUITypeCmd, S::kLastLoginCmd, S::kLoginCmd, S::kLoginCmd,
                                        S::kCheckNeedCmd}));
    ExpectLanguageForcedAndNoPasswordLogged();
}

TEST_F(AccountAcceptanceTest, ANewClientOnTheSameFoldersSignsInByItself) {
    ASSERT_NO_FATAL_FAILURE(RegisterAndEnter());
    const size_t accountBefore = services->account.count();

    // The terms were accepted once; the stored "alice" is logged in again.
    StartClient();
    ASSERT_NO_FATAL_FAILURE(ExpectSignedInByItself(accountBefore, 2));
    const std::vector<std::string> all = AccountCommands();
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(accountBefore), all.end()),
              (std::vector<std::string>{AccountService::kLoginUITypeCmd, AccountService::kLastLoginCmd,
                                        AccountService::kCheckNeedCmd}));
    EXPECT_EQ(eng::Scenes::find(kTermsOk), nullptr) << "no terms again";
    ASSERT_TRUE(UIDriver::Click(kEnter));
    pump.expectSession = true;
    ASSERT_TRUE(WaitForView(MainCityView::Command)) << UIDriver::CurrentView();
    EXPECT_TRUE(Settled());
    ExpectPasswordOnlySealed();
    ExpectLanguageForcedAndNoPasswordLogged();
}

TEST_F(AccountAcceptanceTest, AGarbageCredentialStoreKeepsTheNameAndTheTypedPasswordSignsIn) {
    ASSERT_NO_FATAL_FAILURE(RegisterAndEnter());
    const std::filesystem::path store = DataFolder() / eng::SecureStore::kFileName;
    client.reset();
    std::string junk;
    for (int i = 0; i < 256; ++i) junk += "junk";
    svc::write_file(store, junk);
    const size_t accountBefore = services->account.count();

    // The device's name list still names "alice", whom the service's last
    // login completes; the store is kept aside with one error naming it.
    StartClient();
    ASSERT_NO_FATAL_FAILURE(ExpectSignedInByItself(accountBefore, 2));
    EXPECT_EQ(log->count(eng::LogLevel::Error, eng::SecureStore::kFileName), 1);
    EXPECT_EQ(log->count(eng::LogLevel::Error), 1) << "no other error";

    // The login view has the name but no password; the typed one signs in and is stored anew.
    ASSERT_NO_FATAL_FAILURE(ChangeUserTo(kAccountName, ""));
    const size_t logins = services->account.bodies_for(AccountService::kLoginCmd).size();
    ASSERT_TRUE(LogInWith(kAccountPassword));
    ASSERT_NO_FATAL_FAILURE(EnterAfterLogin(3));
    const auto bodies = services->account.bodies_for(AccountService::kLoginCmd);
    ASSERT_EQ(bodies.size(), logins + 1);
    EXPECT_EQ(bodies.back().value("username", ""), kAccountName);
    ExpectPasswordOnlySealed();
    ExpectLanguageForcedAndNoPasswordLogged();
}

}  // namespace

// ---------------------------------------------------------------- the login kind's answer

namespace {

// The login kind's other answers: a failed ask stops the login with its error
// box and no result, and the web login page in place of the account views.
class AccountLoginKindAcceptanceTest : public AccountAcceptanceTest {
protected:
    void AcceptTerms() {
        ASSERT_TRUE(ClickAndLand(kTermsOk)) << UIDriver::CurrentView();
        ASSERT_TRUE(ClickAndLand(kTermsOk));
    }
    std::vector<std::string> Logons() const {
        std::vector<std::string> out;
        for (const auto& r : services->login.records_for(kLogon))
            out.push_back(r["data"].value("accountType", "") + ":" + r["data"].value("accountId", ""));
        return out;
    }
    static std::shared_ptr<outside::EmbeddedWebView> Page() { return outside::Outside().webView.lastEmbedded(); }
    static bool PageOpen() {
        auto page = Page();
        return page && !page->stopped();
    }
};

TEST_F(AccountLoginKindAcceptanceTest, AFailedLoginKindAskShowsItsErrorAndChangeUserStartsTheLoginAgain) {
    services->account.add_account({.username = kAccountName, .password = kAccountPassword});
    const std::string lateAnswer = eng::Json{{"errmsg", ""},
                                             {"data", {{"loginUIType", "1"}, {"dicAppLanguage", eng::Json::object()}}}}
                                       .dump();
    // The screen's own login: the service holds the login kind 13 s, past the
    // HTTP client's 12 s.
    services->account.queue(AccountService::kLoginUITypeCmd, AccountService::held(13000, lateAnswer));
    const auto started = std::chrono::steady_clock::now();
    StartClient();
    AcceptTerms();
    ASSERT_TRUE(Pump([] { return UIDriver::AlertOpen(); }, 30)) << UIDriver::CurrentView();
    EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 12.0);
    EXPECT_EQ(UIDriver::AlertText(), "HTTP TIMEOUT");
    EXPECT_TRUE(OpenMasks().empty());
    // The late answer changes nothing: no account views, no result, no logon.
    Pump([] { return false; }, 1.5);
    EXPECT_EQ(UIDriver::AlertText(), "HTTP TIMEOUT");
    EXPECT_EQ(eng::Scenes::find(kScene), nullptr);
    EXPECT_FALSE(ZRSDKUIHelper::IsBusy());
    EXPECT_TRUE(Logons().empty());
    EXPECT_EQ(AccountCommands(), std::vector<std::string>{AccountService::kLoginUITypeCmd});
    // A box without buttons: a tap beside it closes it.
    ASSERT_TRUE(Pump(&UIDriver::PressMask));
    ASSERT_TRUE(Pump([] { return !UIDriver::AlertOpen(); }));

    // The change-user button asks again; an empty 200 this time.
    services->account.queue(AccountService::kLoginUITypeCmd, AccountService::empty_reply());
    ASSERT_TRUE(ClickAndLand(kChangeUser)) << UIDriver::CurrentView();
    ASSERT_TRUE(Pump([] { return UIDriver::AlertOpen(); })) << UIDriver::CurrentView();
    EXPECT_EQ(UIDriver::AlertText(), "NET ERROR");
    EXPECT_TRUE(OpenMasks().empty());
    EXPECT_EQ(eng::Scenes::find(kScene), nullptr);
    EXPECT_TRUE(Logons().empty());
    ASSERT_TRUE(Pump(&UIDriver::PressMask));
    ASSERT_TRUE(Pump([] { return !UIDriver::AlertOpen(); }));

    // And once the service answers, the login view and a login with the password.
    const std::string loginView = std::string(kScene) + "/ContentLogin";
    ASSERT_TRUE(ClickAndLand(kChangeUser));
    ASSERT_TRUE(Pump([&] { return UIDriver::CanClick(loginView + "/BtnLogin"); })) << UIDriver::CurrentView();
    EXPECT_EQ(eng::Scenes::find(loginView + "/InputUser")->get<eng::InputField>()->text(), "");
    ASSERT_TRUE(TypeWhenReady(loginView + "/InputUser", kAccountName));
    ASSERT_TRUE(TypeWhenReady(loginView + "/InputPass", kAccountPassword));
    ASSERT_TRUE(ClickAndLand(loginView + "/BtnLogin"));
    ASSERT_TRUE(Pump([] { return eng::Scenes::find(kScene) == nullptr; })) << "the scene is unloaded";
    ASSERT_TRUE(Pump([&] { return !Logons().empty(); }));
    EXPECT_EQ(Logons(), std::vector<std::string>{std::string("ZRSDK:") + kAccountName});
    ASSERT_TRUE(AreaReady()) << UIDriver::CurrentView();
    EXPECT_EQ(AccountCommands(),
              (std::vector<std::string>{AccountService::kLoginUITypeCmd, AccountService::kLoginUITypeCmd,
                                        AccountService::kLoginUITypeCmd, AccountService::kLastLoginCmd,
                                        AccountService::kLoginCmd, AccountService::kCheckNeedCmd}));
    EXPECT_TRUE(OpenMasks().empty());
    EXPECT_FALSE(ZRSDKUIHelper::IsBusy());
    EXPECT_FALSE(UIDriver::AlertOpen());
}

TEST_F(AccountLoginKindAcceptanceTest, TheWebLoginKindOpensTheServicePageAndItsCloseAddressLogsIn) {
    services->account.on(AccountService::kLoginUITypeCmd,
                         eng::Json{{"loginUIType", "0"}, {"dicAppLanguage", eng::Json::object()}, {"needOtherGames", "1"}});
    StartClient();
    AcceptTerms();
    ASSERT_TRUE(Pump(&PageOpen)) << UIDriver::CurrentView();
    const std::shared_ptr<outside::EmbeddedWebView> page = Page();
    const std::string rpc = services->account.url() + "/rpc/";
    EXPECT_EQ(page->url(), rpc + "zrsdk.logic_login.login?appId=" + LogonZRSDK::kDebugGameId +
                               "&deviceId=dev-device-0001&isSwitch=0");
    ZRWebViewInterface* view = ZRWebViewInterface::inst();
    ASSERT_TRUE(view && view->panel);
    EXPECT_EQ(view->panel->rect().size(), (eng::Vec2{280, 170}));
    EXPECT_EQ(OpenMasks().size(), 1u) << "the page's own mask";
    EXPECT_EQ(eng::Scenes::find(kScene), nullptr) << "no account views";

    // The service's pages move on; the close address names the account.
    ASSERT_TRUE(page->StartPage(rpc + "zrsdk.logic_login.doLogin"));
    EXPECT_TRUE(PageOpen());
    ASSERT_TRUE(page->StartPage(rpc + "zrsdk.index.onClose?username=" + kAccountName));
    EXPECT_FALSE(PageOpen());
    ASSERT_TRUE(Pump([&] { return !Logons().empty(); }));
    EXPECT_EQ(Logons(), std::vector<std::string>{std::string("ZRSDK:") + kAccountName});
    ASSERT_TRUE(AreaReady()) << UIDriver::CurrentView();
    EXPECT_EQ(AccountCommands(), std::vector<std::string>{AccountService::kLoginUITypeCmd});
    EXPECT_TRUE(OpenMasks().empty());
    EXPECT_FALSE(UIDriver::AlertOpen());
    EXPECT_FALSE(ZRSDKLoginFloatIcon::inst() && ZRSDKLoginFloatIcon::inst()->owner().active_in_hierarchy())
        << "the floating icon belongs to the account views";
}

}  // namespace
