// The account SDK's facade against the account service as a real peer: its
// set-up, the login kinds the service chooses, the web login's end, restoring
// an account marked for deletion, logout and the service's text table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/store.h"
#include "engine/prefs.h"
#include "engine/ui/event_system.h"
#include "engine/ui/widgets.h"
#include "engine/ui_events.h"
#include "sdk/account/ZRSDKHelper.h"
#include "sdk/account/ZRSDKLoginAlertService.h"
#include "sdk/account/ZRSDKTextLanguage.h"
#include "sdk/account/ZRSDKUIHelper.h"
#include "sdk/account/ZRSDKUIManager.h"
#include "tests/sdk/account_fixture.h"

namespace {

using account_testing::AccountTest;
using alert_testing::AlertText;
using testing_support::AccountService;

// Drives the public ZRSDK calls and compares what the game's callback receives with what the
// service saw and what is on screen. A login first asks the service for its kind; the answer opens
// the web page, the native account UI or nothing, and the callback is collected in results. Tests
// set the service's replies before the call and wait for its answer count, since requests finish
// while frames are pumped. Init has to come first, as the calls made without it only log an error.
struct LogonResult {
    int code = -1;
    std::optional<std::string> errmsg, uid;
    bool operator==(const LogonResult&) const = default;
};
// GoogleTest prints failed comparisons with this. "(none)" keeps a missing value apart from an
// empty string, a difference the tests rely on.
std::ostream& operator<<(std::ostream& o, const LogonResult& r) {
    return o << r.code << "/" << r.errmsg.value_or("(none)") << "/" << r.uid.value_or("(none)");
}

class AccountFacadeTest : public AccountTest {
protected:
    // The delegate captures the fixture, so it must not be called after the test has ended.
    ZRSDK::LogonCompletedDelegate Collect() {
        return [this](int code, const std::optional<std::string>& err, const std::optional<std::string>& uid) {
            results.push_back({code, err, uid});
        };
    }
    std::string Rpc(const std::string& page) const { return service.url() + "/rpc/" + page; }
    // Asks for the login kind and waits for the answer.
    void Open(bool isSwitch, ZRSDKFirstViewType first) {
        // Counted before the call, so the wait is for this request's answer however many came
        // earlier in the test.
        const size_t before = service.count();
        ZRSDK::OpenLoginView(isSwitch, first, Collect(), nullptr);
        ASSERT_TRUE(until_answered(before + 1));
    }
    static void ClickCancel() {
        AlertBox* box = alert_testing::ShownAlert();
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(box, nullptr);
        eng::PointerEventData click;
        eng::ui::execute(box->BtnCancel->owner(), eng::EventTriggerType::PointerClick, click);
    }
    std::vector<LogonResult> results;
};

TEST_F(AccountFacadeTest, InitInChineseShowsTheServiceTermsBehindAMask) {
    ZRSDK::Init(service.url(), "1023", "cn");
    EXPECT_TRUE(logged(eng::LogLevel::Info, "ZRSDK: init:" + service.url() + ", appId:1023"));
    ZRSDKLoginAlertService* terms = ZRSDKLoginAlertService::inst();
    ASSERT_NE(terms, nullptr);
    EXPECT_EQ(terms->step(), 1);
    EXPECT_EQ(OpenMasks().size(), 1u);
    terms->OnClickClose();
    EXPECT_TRUE(OpenMasks().empty());

    // Once per process: the first values stay.
    ZRSDK::Init("https://other.example", "1035", "tw");
    // The second Init changes neither address, app id nor language, and brings no terms back.
    EXPECT_EQ(ZRSDK::zrsdkUrl(), service.url());
    EXPECT_EQ(ZRSDK::appId(), "1023");
    EXPECT_EQ(ZRSDK::language(), "cn");
    EXPECT_EQ(ZRSDKLoginAlertService::inst(), nullptr);
}

TEST_F(AccountFacadeTest, InitInTraditionalChineseShowsNothing) {
    InitSdk("tw");
    EXPECT_EQ(ZRSDKLoginAlertService::inst(), nullptr);
    EXPECT_TRUE(OpenMasks().empty());
    EXPECT_EQ(ZRSDK::language(), "tw");
}

TEST_F(AccountFacadeTest, TheWebLoginPagePerFirstView) {
    InitSdk();
    const struct {
        // Login and AutoLogin share one page and pass isSwitch on as 1 or 0. RegisterWithoutLogin
        // has its own page and does not send isSwitch. None adds no page, which leaves the bare
        // /rpc/ address.
        bool isSwitch;
        ZRSDKFirstViewType first;
        std::string page;
    } cases[] = {
        {true, ZRSDKFirstViewType::Login, "zrsdk.logic_login.login?appId=1035&deviceId=dev-0001&isSwitch=1"},
        {false, ZRSDKFirstViewType::AutoLogin, "zrsdk.logic_login.login?appId=1035&deviceId=dev-0001&isSwitch=0"},
        {false, ZRSDKFirstViewType::RegisterWithoutLogin,
         "zrsdk.logic_login.register?appId=1035&deviceId=dev-0001&isHideBackLogon=1"},
        {false, ZRSDKFirstViewType::None, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        results.clear();
        Open(c.isSwitch, c.first);
        EXPECT_EQ(service.bodies_for(AccountService::kLoginUITypeCmd).back(),
                  (eng::Json{{"appId", "1035"}, {"__forceLanguage", "tw"}}));
        ASSERT_TRUE(WebViewOpen());
        EXPECT_EQ(Page()->url(), Rpc(c.page));
        EXPECT_EQ(PanelSize(), (eng::Vec2{280, 170}));
        EXPECT_EQ(OpenMasks().size(), 1u);  // the request's mask is closed, the web view's is open
        EXPECT_TRUE(results.empty());
        // Closing without a login reports 1001 with neither message nor name, exactly once.
        ZRWebViewInterface::Close();  // the player closes it
        EXPECT_EQ(results, (std::vector<LogonResult>{{1001, std::nullopt, std::nullopt}}));
        EXPECT_TRUE(OpenMasks().empty());
        step();
    }
    // Read the double negation as: needOtherGames() is true here.
    EXPECT_FALSE(ZRSDK::needOtherGames() == false);
    // The public entries choose their first view.
    ZRSDK::Logon(true, Collect(), nullptr);
    // Four requests came from the loop above, so this is the fifth and the registration below the
    // sixth.
    ASSERT_TRUE(until_answered(5));
    EXPECT_EQ(Page()->url(), Rpc(cases[0].page));
    ZRWebViewInterface::Close();
    step();
    ZRSDK::RegisterWithoutLogon(Collect());
    ASSERT_TRUE(until_answered(6));
    EXPECT_EQ(Page()->url(), Rpc(cases[2].page));
    ZRWebViewInterface::Close();
}

TEST_F(AccountFacadeTest, TheDeviceIdIsEscapedAndNeverLogged) {
    // Set before InitSdk. The characters are chosen to break a plain address: & would begin a new
    // parameter and # would cut off the rest. Escaped, they become %26 and %23, and the space
    // becomes +.
    UseApiLevel(29, "d&v#1 x");
    InitSdk();
    Open(false, ZRSDKFirstViewType::AutoLogin);
    ASSERT_TRUE(WebViewOpen());
    EXPECT_EQ(Page()->url(), Rpc("zrsdk.logic_login.login?appId=1035&deviceId=d%26v%231+x&isSwitch=0"));
    // Moving to a second page that carries the id makes the facade log an address again; the
    // logged text has to stop at "deviceId=".
    ASSERT_TRUE(Page()->StartPage(Rpc("zrsdk.logic_login.login?appId=1035&deviceId=d%26v%231+x&step=2")));
    EXPECT_TRUE(logged(eng::LogLevel::Info, "ZRSDK: subUrlStr:zrsdk.logic_login.login?appId=1035&deviceId="));
    EXPECT_TRUE(logged(eng::LogLevel::Info, "ZRSDK: logonUrl:"));
    // Both spellings are looked for, as hiding only the raw id would still leave the escaped one
    // readable.
    EXPECT_FALSE(log_contains_anywhere("d%26v%231"));
    EXPECT_FALSE(log_contains_anywhere("d&v#1"));
}

TEST_F(AccountFacadeTest, TheWebLoginEndsAtTheCloseAddressOnce) {
    InitSdk();
    Open(false, ZRSDKFirstViewType::AutoLogin);
    ASSERT_TRUE(Page()->StartPage(Rpc("zrsdk.logic_login.doLogin?x=1")));  // any other page loads on
    EXPECT_TRUE(WebViewOpen());
    EXPECT_TRUE(results.empty());
    // Held in a variable because the view closes during the next call, and stopped() is read after
    // that.
    auto page = Page();
    ASSERT_TRUE(page->StartPage(Rpc("zrsdk.index.onClose?username=abc")));
    // Closing the view on its own reports 1001, so a single entry shows that the finished login
    // suppresses that second report.
    EXPECT_EQ(results, (std::vector<LogonResult>{{0, std::nullopt, "abc"}}));  // and no 1001 after it
    EXPECT_TRUE(page->stopped());
    EXPECT_TRUE(OpenMasks().empty());
}

TEST_F(AccountFacadeTest, AThrowingCallbackIsLoggedAndTheViewStillCloses) {
    InitSdk();
    ZRSDK::OpenLoginView(false, ZRSDKFirstViewType::AutoLogin,
                         [](int, const std::optional<std::string>&, const std::optional<std::string>&) {
                             // The exception must not escape into the page's handling: it is
                             // logged, and the page still stops and the mask still closes.
                             throw std::runtime_error("game side failed");
                         },
                         nullptr);
    ASSERT_TRUE(until_answered(1));
    auto page = Page();
    ASSERT_TRUE(page->StartPage(Rpc("zrsdk.index.onClose?username=abc")));
    EXPECT_TRUE(log_has_error("game side failed"));
    EXPECT_TRUE(page->stopped());
    EXPECT_TRUE(OpenMasks().empty());
}

TEST_F(AccountFacadeTest, ACloseAddressWithoutANameClosesAsTheClosedLogin) {
    InitSdk();
    // The three ways a name can be absent: no query, a key without a value, and an empty value.
    // Each ends like a login closed by the player, with an added error in the log, and never as a
    // success with an empty name.
    for (const char* close : {"zrsdk.index.onClose", "zrsdk.index.onClose?username", "zrsdk.index.onClose?username="}) {
        SCOPED_TRACE(close);
        results.clear();
        Open(false, ZRSDKFirstViewType::AutoLogin);
        auto page = Page();
        ASSERT_TRUE(page->StartPage(Rpc(close)));
        EXPECT_TRUE(page->stopped());
        EXPECT_EQ(results, (std::vector<LogonResult>{{1001, std::nullopt, std::nullopt}}));
        EXPECT_TRUE(log_has_error("ZRSDK: the close address carries no account name"));
        step();
    }
}

TEST_F(AccountFacadeTest, TheNativeLoginRunsTheAccountUi) {
    InitSdk();
    // Kind "1" selects the native UI. The same answer carries the text table, whose number 5 is
    // read back as "5".
    service.on(AccountService::kLoginUITypeCmd,
               eng::Json{{"loginUIType", "1"}, {"dicAppLanguage", {{"TO_BIND_TIPS", "去绑定"}, {"N", 5}}}});
    // The account is marked for deletion so that the missing alert further down means something:
    // with isSwitch true, the mark must not lead to a prompt.
    service.add_account({.username = "alice", .isDeleting = true});  // a switch of account offers no restore
    Open(true, ZRSDKFirstViewType::Login);
    ASSERT_TRUE(until_login_view());
    EXPECT_EQ(ZRSDKTextLanguage::GetLang("TO_BIND_TIPS"), "去绑定");
    EXPECT_EQ(ZRSDKTextLanguage::GetLang("N"), "5");
    EXPECT_FALSE(WebViewOpen());
    EXPECT_TRUE(ZRSDKUIHelper::IsBusy());

    // Stands in for the player finishing the form; the result arrives only after further HTTP
    // traffic, hence the pumping.
    ZRSDKUIManager::inst()->DoLoginComplete("alice", false, false);
    ASSERT_TRUE(pump_http_until([&] { return !results.empty(); }));
    EXPECT_EQ(results, (std::vector<LogonResult>{{0, std::nullopt, "alice"}}));
    EXPECT_TRUE(IconShown());
    EXPECT_EQ(alert_testing::ShownAlert(), nullptr);
    EXPECT_FALSE(ZRSDKUIHelper::IsBusy());

    results.clear();
    Open(true, ZRSDKFirstViewType::Login);
    ASSERT_TRUE(until_login_view());
    ZRSDKUIHelper::FinishWithSafeCallback(ZRSDKFinishType::FinishLogin, "账号被封");
    ASSERT_TRUE(pump_until([&] { return !results.empty(); }));
    // A login that ends with a message gives 1002 and an empty name, not a missing one as when a
    // web login is closed.
    EXPECT_EQ(results, (std::vector<LogonResult>{{1002, "账号被封", ""}}));
    EXPECT_TRUE(log_has_error("账号被封"));

    // The icon shows again only for a native login.
    ZRSDK::HideFloatIcon();
    EXPECT_FALSE(IconShown());
    ZRSDK::ShowFloatIcon();
    EXPECT_TRUE(IconShown());
    EXPECT_TRUE(OpenMasks().empty());
}

TEST_F(AccountFacadeTest, ANativeLoginOfADeletingAccountOffersTheRestore) {
    InitSdk();
    service.on(AccountService::kLoginUITypeCmd,
               eng::Json{{"loginUIType", "1"}, {"dicAppLanguage", {{"DELETE_USER_RESTORE_TIPS", "恢复账号？"}}}});
    service.add_account({.username = "alice", .isDeleting = true});
    // isSwitch is false here, the one difference in the call that lets the restore prompt appear.
    Open(false, ZRSDKFirstViewType::Login);
    ASSERT_TRUE(until_login_view());
    ZRSDKUIManager::inst()->DoLoginComplete("alice", false, false);
    ASSERT_TRUE(pump_http_until([&] { return !results.empty(); }));
    EXPECT_EQ(AlertText(), "恢复账号？");
    // The game gets its success while the prompt is still unanswered; the login does not wait for
    // the player's choice.
    EXPECT_EQ(results, (std::vector<LogonResult>{{0, std::nullopt, "alice"}}));
    EXPECT_TRUE(ZRSDK::lastLoginRst()->isDeleting);
}

TEST_F(AccountFacadeTest, NeedOtherGamesAndTheKindsThatOpenNothing) {
    InitSdk();
    const struct {
        eng::Json data;
        bool needOtherGames;
    } cases[] = {
        {{{"loginUIType", "2"}}, true},
        {{{"loginUIType", "2"}, {"needOtherGames", "1"}}, true},
        {{{"loginUIType", "2"}, {"needOtherGames", "0"}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data.dump());
        service.on(AccountService::kLoginUITypeCmd, c.data);
        Open(false, ZRSDKFirstViewType::AutoLogin);
        EXPECT_EQ(ZRSDK::needOtherGames(), c.needOtherGames);
        EXPECT_FALSE(WebViewOpen());
        EXPECT_FALSE(ZRSDKUIHelper::IsBusy());
        EXPECT_TRUE(OpenMasks().empty());
    }
    EXPECT_TRUE(results.empty());
}

TEST_F(AccountFacadeTest, AServiceErrorIsShownAndNothingAnswers) {
    InitSdk();
    service.fail(AccountService::kLoginUITypeCmd, "维护中");
    Open(false, ZRSDKFirstViewType::AutoLogin);
    // The player sees the service's message, but the game's callback is not run, so a caller
    // cannot count on an answer to every login.
    EXPECT_EQ(AlertText(), "维护中");
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(OpenMasks().empty());
    EXPECT_FALSE(WebViewOpen());
}

TEST_F(AccountFacadeTest, BeforeInitNothingIsAskedOrOpened) {
    ZRSDK::Logon(false, Collect(), nullptr);
    ZRSDK::OpenSDKWebView("zrsdk.logic_login.login", Collect());
    ZRSDK::PayWithCmd("", "1", "u1", "g1", 6, "t", "c", "d");
    ZRSDK::SetPushTags("1", "p1", {"vip"});
    // One error for each of the four calls above.
    EXPECT_EQ(log->count(eng::LogLevel::Error, ZRSDK::kNotInited), 4);
    // Gives a request sent by mistake time to arrive; without the wait the zero below would be
    // reached too early to mean anything.
    pump_real(0.2);
    EXPECT_EQ(service.count(), 0u);
    EXPECT_FALSE(WebViewOpen());
    EXPECT_TRUE(OpenMasks().empty());
    EXPECT_TRUE(results.empty());
}

TEST_F(AccountFacadeTest, LogoutIsLocalAndRunsTheLastLoginsCallback) {
    InitSdk();
    // Shown directly on the icon's class, which does not ask for a native login first as
    // ZRSDK::ShowFloatIcon does.
    ZRSDKLoginFloatIcon::Show();
    ZRSDK::Logout();  // no login yet: only the icon hides
    EXPECT_FALSE(IconShown());
    int first = 0, second = 0;
    service.on(AccountService::kLoginUITypeCmd, eng::Json{{"loginUIType", "2"}});
    // Only the most recent login's logout callback is kept, so the second replaces the first and
    // Logout runs just that one.
    ZRSDK::Logon(false, nullptr, [&] { ++first; });
    ZRSDK::Logon(false, nullptr, [&] { ++second; });
    ASSERT_TRUE(until_answered(2));
    ZRSDKLoginFloatIcon::Show();
    ZRSDK::Logout();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(IconShown());
    EXPECT_EQ(service.count(), 2u);  // the service is not told

    ZRSDK::ShowFloatIcon();  // the last login was no native one
    ZRSDK::HideFloatIcon();
    ZRSDK::SetFloatDefaultPosistion({1, 2, 3});
    EXPECT_FALSE(IconShown());
    // Stored with two decimals and semicolons. The position is applied to the icon at once even
    // though it is hidden, and its screen point uses only x and y.
    EXPECT_EQ(eng::Prefs::get_text(ZRSDKLoginFloatIcon::kOriginPosKey), "1.00;2.00;3.00");
    EXPECT_EQ(eng::ui::screen_point_of(*ZRSDKLoginFloatIcon::inst()->goContent), (eng::Vec2{1, 2}));
}

class AccountRestoreTest : public AccountFacadeTest {
protected:
    // The login result is filled in by hand, so no request has been made and the restore is the
    // first one the service counts. The deletion mark is set on both sides, in lastLoginRst and in
    // the service, so each test can see which of them changed. A failed ASSERT in SetUp keeps the
    // test body from running.
    void SetUp() override {
        AccountFacadeTest::SetUp();
        InitSdk();
        ZRSDKTextLanguage::Init({{"DELETE_USER_RESTORE_TIPS", "恢复账号？"}, {"DELETE_USER_RESTORE_OK_TIPS", "已恢复"}});
        LoginResultData rst;
        rst.username = "alice";
        rst.isDeleting = true;
        ZRSDK::lastLoginRst() = rst;
        service.add_account({.username = "alice", .isDeleting = true});
        ZRSDK::AlertRestoreDeletingUser("alice");
        ASSERT_EQ(AlertText(), "恢复账号？");
    }
};

TEST_F(AccountRestoreTest, OkRestoresTheAccount) {
    alert_testing::ClickOk();
    ASSERT_TRUE(until_answered(1));
    EXPECT_EQ(service.bodies_for(AccountService::kRestoreCmd),
              (std::vector<eng::Json>{{{"appId", "1035"}, {"username", "alice"}, {"__forceLanguage", "tw"}}}));
    // The confirmation is an alert of its own, waited for because it appears only once the answer
    // has been handled.
    ASSERT_TRUE(pump_until([&] { return AlertText() == "已恢复"; }));
    EXPECT_FALSE(ZRSDK::lastLoginRst()->isDeleting);
    EXPECT_FALSE(service.account("alice")->isDeleting);
    EXPECT_TRUE(OpenMasks().empty());
}

TEST_F(AccountRestoreTest, AnErrorIsShownAndTheMarkStays) {
    service.fail(AccountService::kRestoreCmd, "账号不存在");
    alert_testing::ClickOk();
    ASSERT_TRUE(until_answered(1));
    ASSERT_TRUE(pump_until([&] { return AlertText() == "账号不存在"; }));
    // The local mark is cleared only by a successful answer.
    EXPECT_TRUE(ZRSDK::lastLoginRst()->isDeleting);
    EXPECT_TRUE(OpenMasks().empty());
}

TEST_F(AccountRestoreTest, CancelSendsNothing) {
    ClickCancel();
    pump_real(0.2);
    EXPECT_EQ(service.count(), 0u);
    EXPECT_TRUE(ZRSDK::lastLoginRst()->isDeleting);
}

class AccountTextsTest : public AccountTest {};

TEST_F(AccountTextsTest, TheTableAndItsMissingKeys) {
    ZRSDKTextLanguage::Init({{"A", "甲"}, {"N", 5}, {"F", 1.5}, {"B", true}});
    // An empty key gives empty text, while an unknown one gives ERROR_LANG_ and the key, so a gap
    // in the table is visible on screen.
    EXPECT_EQ(ZRSDKTextLanguage::GetLang(""), "");
    EXPECT_EQ(ZRSDKTextLanguage::GetLang("A"), "甲");
    EXPECT_EQ(ZRSDKTextLanguage::GetLang("N"), "5");
    EXPECT_EQ(ZRSDKTextLanguage::GetLang("F"), "1.5");
    EXPECT_EQ(ZRSDKTextLanguage::GetLang("B"), "True");
    EXPECT_EQ(ZRSDKTextLanguage::GetLang("K"), "ERROR_LANG_K");
    ZRSDKTextLanguage::Init({{"K", "k"}});  // a new flow's table replaces the old
    EXPECT_EQ(ZRSDKTextLanguage::GetLang("A"), "ERROR_LANG_A");
    EXPECT_EQ(ZRSDKTextLanguage::GetLang("K"), "k");
}

TEST_F(AccountTextsTest, ALabelTakesItsTrimmedKeysTextAtStartOnly) {
    ZRSDKTextLanguage::Init({{"TITLE", "登录"}});
    auto go = eng::SceneObject::create("label");
    auto& text = go->add<eng::Text>();
    text.text = "placeholder";
    // The key is trimmed before the lookup, so this finds TITLE. A key of nothing but spaces
    // leaves the label's own text alone.
    go->add<ZRSDKTextLanguage>().LanguageKey = "  TITLE \t";
    auto blank = eng::SceneObject::create("blank");
    auto& blankText = blank->add<eng::Text>();
    blankText.text = "kept";
    blank->add<ZRSDKTextLanguage>().LanguageKey = "   ";
    step();
    EXPECT_EQ(text.text, "登录");
    EXPECT_EQ(blankText.text, "kept");
    // A label reads the table once. Text already shown does not follow a later table, so labels
    // must be created after the table they need.
    ZRSDKTextLanguage::Init({{"TITLE", "注册"}});
    step();
    EXPECT_EQ(text.text, "登录");
}

TEST_F(AccountTextsTest, ATemplatesLabelNamesItsKey) {
    const auto root = device_root / "Resources";
    std::filesystem::create_directories(root / "ZRSDKLoginPrefabs");
    std::ofstream(root / "ZRSDKLoginPrefabs" / "Label.prefab") << R"({"format": "zr.template/1", "root": {"name": "Label",
      "components": [{"type": "LayoutRect"}, {"type": "Text", "text": "x"},
                     {"type": "ZRSDKTextLanguage", "LanguageKey": " TITLE "}]}})";
    eng::assets::BuiltIn::set_root(root);
    // Called before the template is loaded, and the table is filled before the copy's first frame,
    // when the label takes its text.
    RegisterZRSDKScene();
    ZRSDKTextLanguage::Init({{"TITLE", "登录"}});
    auto proto = eng::assets::BuiltIn::load("ZRSDKLoginPrefabs/Label", &eng::rt::type_of<eng::SceneObject>());
    ASSERT_TRUE(proto);
    auto copy = eng::instantiate(*static_cast<eng::SceneObject*>(proto.get()));
    ASSERT_NE(copy->get<ZRSDKTextLanguage>(), nullptr);
    // The copy keeps the key as written, spaces included; trimming belongs to the lookup and does
    // not alter the field.
    EXPECT_EQ(copy->get<ZRSDKTextLanguage>()->LanguageKey, " TITLE ");
    step();
    EXPECT_EQ(copy->get<eng::Text>()->text, "登录");
}

TEST(AccountHelperTest, ThePayCommands) {
    EXPECT_EQ(ZRSDKHelper::GetPayCmd(ZRSDKPayType::Alipay), "zrsdk.logic_pay_alipay_h5.do");
    EXPECT_EQ(ZRSDKHelper::GetPayCmd(ZRSDKPayType::Wechat), "zrsdk.logic_pay_wechat_h5.do");
    EXPECT_EQ(ZRSDKHelper::GetPayCmd(ZRSDKPayType::None), "");
    // A value outside the enum falls through to the same empty command as None.
    EXPECT_EQ(ZRSDKHelper::GetPayCmd(static_cast<ZRSDKPayType>(7)), "");
    EXPECT_FALSE(ZRSDKHelper::IsPC());
}

}  // namespace
