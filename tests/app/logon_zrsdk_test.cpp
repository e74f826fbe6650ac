// The maker's account-service login against the account service: the SDK's
// set-up by build type, the login's result codes, logout, and payments with
// the pay-limit check or, in a development run, the game server's direct
// delivery.
#include <gtest/gtest.h>

#include "app/login/LogonZRSDK.h"
#include "engine/http.h"
#include "framework/CallRecord.h"
#include "player/Player.h"
#include "sdk/OutsideServices.h"
#include "sdk/ZRWebViewInterface.h"
#include "sdk/account/ZRSDK.h"
#include "sdk/account/ZRSDKLoginFloatIcon.h"
#include "sdk/account/ZRSDKLoginAlertService.h"
#include "sdk/account/ZRSDKUIHelper.h"
#include "sdk/account/ZRSDKUIManager.h"
#include "tests/app/login_fixture.h"
#include "tests/support/local_services.h"

namespace {

using login_testing::LoginTest;

class ZRSDKTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        // The facts are read, changed in one field and written back, so the other device facts
        // keep the values the base fixture gave them.
        eng::DeviceFacts facts = eng::device::facts();
        facts.android_api_level = 29;
        eng::device::set_facts(facts);
        // The build must be chosen before LogonBase::inst() is asked for; with another platform
        // class the cast gives null and the assertion ends the test before its body runs.
        UseBuild("LogonZRSDK");
        platform = std::dynamic_pointer_cast<LogonZRSDK>(LogonBase::inst());
        ASSERT_TRUE(platform);
    }
    // Copies the current build configuration and replaces the type alone, so the platform choice
    // made in SetUp survives.
    static void UseBuildType(ZRBuildType type) {
        ZRBuildConfig build = *Startup::buildConfig();
        build.buildType = type;
        Startup::SetBuildConfig(build);
    }
    // The SDK on the account service; the platform's own set-up then keeps it.
    void InitOnTheService() {
        // Init is called directly to give the SDK the local service's address, which InitSDK would
        // otherwise set to the placeholder one. It uses the release game id, hence appId=1035 in
        // the payment URL.
        ZRSDK::Init(account.url(), LogonZRSDK::kReleaseGameId, LogonZRSDK::kLanguage);
        // The assertion leaves this helper before the clicks below could go through a null
        // pointer.
        ASSERT_NE(ZRSDKLoginAlertService::inst(), nullptr);
        ZRSDKLoginAlertService::inst()->OnClickOK();
        ZRSDKLoginAlertService::inst()->OnClickOK();
        platform->InitSDK(nullptr);
    }
    // The field values differ from one another, so a mix-up shows in the payment URL or the
    // delivery request. totalRecharge appears in neither expectation.
    static OrderInfo Order() {
        OrderInfo o;
        o.areaId = "3";
        o.goodsPrice = 6;
        o.title = "月卡";
        o.goodsId = "g7";
        o.gameOrderId = "o-9";
        o.totalRecharge = 120;
        return o;
    }
    // The two ids differ on purpose: UserID 10001 is expected as userId and uid, PlayerID p-5 as
    // pid.
    static void LocalPlayer() {
        PlayerModel model;
        model.PlayerID = "p-5";
        model.UserID = "10001";
        Player::InitLocalPlayer(model);
    }
    static std::shared_ptr<outside::EmbeddedWebView> Page() { return outside::Outside().webView.lastEmbedded(); }
    // A stopped page does not count, so a page closed in an earlier pass of a loop cannot satisfy
    // the wait for the next one.
    bool PageOpen() {
        return pump_until([] { return Page() && !Page()->stopped() && !Page()->url().empty(); });
    }

    std::shared_ptr<LogonZRSDK> platform;
    testing_support::AccountService account;
};

// The account SDK is initialised once per process: one build type per test.
class ZRSDKInitTest : public ZRSDKTest {
protected:
    void CheckInitIn(ZRBuildType type, const std::string& gameId);
};

// Sets the SDK up under one build type, checks the platform's answers, then switches the type and
// sets up again. The game id must stay that of the first call: after Debug it remains 1023
// although the build now says Release.
void ZRSDKInitTest::CheckInitIn(ZRBuildType type, const std::string& gameId) {
    UseBuildType(type);
    int done = 0;
    platform->InitSDK([&](const std::optional<std::string>& err, const eng::Json&) {
        EXPECT_FALSE(err);
        ++done;
    });
    // Checked without pumping a frame: the completion callback has to run once, inside InitSDK
    // itself.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(platform->Platform(), "ZRSDK");
    EXPECT_TRUE(platform->Use3rdUI());
    EXPECT_FALSE(platform->showUserCenterInMenu());
    EXPECT_FALSE(platform->showOneKeyRegister());
    EXPECT_TRUE(platform->showSwitchButton());
    // Settings of the test client: both servers are the placeholder address.
    EXPECT_EQ(ZRSDK::zrsdkUrl(), "http://127.0.0.1:0");
    EXPECT_EQ(ZRSDK::appId(), gameId);
    EXPECT_EQ(ZRSDK::language(), "cn");
    ASSERT_NE(ZRSDKLoginAlertService::inst(), nullptr);  // the service terms
    // Closing the terms here gives the later null check its meaning: an alert found then could
    // only come from the second set-up.
    ZRSDKLoginAlertService::inst()->OnClickClose();
    // Once per process.
    UseBuildType(type == ZRBuildType::Debug ? ZRBuildType::Release : ZRBuildType::Debug);
    platform->InitSDK(nullptr);
    EXPECT_EQ(ZRSDKLoginAlertService::inst(), nullptr);
    EXPECT_EQ(ZRSDK::appId(), gameId);
}

TEST_F(ZRSDKInitTest, DebugUsesTheTestGameId) { CheckInitIn(ZRBuildType::Debug, "1023"); }
TEST_F(ZRSDKInitTest, ReleaseUsesTheGameId) { CheckInitIn(ZRBuildType::Release, "1035"); }
TEST_F(ZRSDKInitTest, ReleaseWithGMUsesTheGameId) { CheckInitIn(ZRBuildType::ReleaseWithGM, "1035"); }

TEST_F(ZRSDKTest, TheLoginResultCodes) {
    InitOnTheService();
    enum class End { WebName, PlayerCloses, NativeError };
    struct Case {
        // One way for a login to end and what the callbacks must have received. success holds the
        // four arguments in order and stays empty if that callback never ran. A closed page is one
        // failure with empty text, {""}, which is not the same as no failure, {}.
        const char* name;
        End end;
        std::vector<std::string> success;
        std::vector<std::string> failures;
    };
    const Case cases[] = {
        {"web login", End::WebName, {"ZRSDK", "u-5", "u-5", ""}, {}},
        {"closed", End::PlayerCloses, {}, {""}},
        {"native failure", End::NativeError, {}, {"密码错误"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The service's answer picks the login screen: "1" leads to the native dialogs, "0" to the
        // web page.
        account.on(testing_support::AccountService::kLoginUITypeCmd,
                   eng::Json{{"loginUIType", c.end == End::NativeError ? "1" : "0"}});
        for (bool isForSwitch : {false, true}) {
            SCOPED_TRACE(isForSwitch);
            std::vector<std::string> success, failures;
            // The count from before the call ties the wait to this pass's request, since earlier
            // passes have already raised it. No request in flight means the answer has arrived
            // too.
            const size_t before = account.count();
            platform->Logon3rd(
                isForSwitch,
                [&](const std::string& t, const std::string& id, const std::string& n, const std::string& e) {
                    success = {t, id, n, e};
                },
                [&](const std::string& err) { failures.push_back(err); }, nullptr);
            ASSERT_TRUE(pump_until([&] { return account.count() > before && eng::http::in_flight() == 0; }));
            if (c.end == End::NativeError) {
                // The native dialog must be up and the helper busy before the login can be
                // finished by hand with an error text.
                ASSERT_TRUE(pump_until([] { return ZRSDKUIHelper::IsBusy() && ZRSDKUIManager::inst(); }));
                ZRSDKUIHelper::FinishWithSafeCallback(ZRSDKFinishType::FinishLogin, "密码错误");
                ASSERT_TRUE(pump_until([&] { return !failures.empty(); }));
            } else {
                ASSERT_TRUE(PageOpen());
                EXPECT_NE(Page()->url().find(isForSwitch ? "&isSwitch=1" : "&isSwitch=0"), std::string::npos);
                // Going to the onClose address ends the web login; its username u-5 comes back as
                // both id and name, with an empty fourth value.
                if (c.end == End::WebName) ASSERT_TRUE(Page()->StartPage(account.url() + "/rpc/zrsdk.index.onClose?username=u-5"));
                else ZRWebViewInterface::Close();
                step();
            }
            EXPECT_EQ(success, c.success);
            EXPECT_EQ(failures, c.failures);
        }
    }
}

TEST_F(ZRSDKTest, LogoutRunsTheBaseLogoutThroughTheSdksNotice) {
    InitOnTheService();
    // Before a login the SDK has no notice to run; the icon still hides.
    ZRSDKLoginFloatIcon::Show();
    platform->LogOut3rd();
    ASSERT_NE(ZRSDKLoginFloatIcon::inst(), nullptr);
    EXPECT_FALSE(ZRSDKLoginFloatIcon::inst()->owner().active_self());
    EXPECT_EQ(outside::Outside().analytics.count("Logout"), 0u);

    // Starting a login is enough to give the SDK its logout notice: no frame is pumped and no
    // callback is passed before the logout that must count once.
    platform->Logon3rd(false, nullptr, nullptr, nullptr);
    platform->LogOut3rd();
    EXPECT_EQ(outside::Outside().analytics.count("Logout"), 1u);
}

TEST_F(ZRSDKTest, APaymentRunsOnlyWhenThePayLimitsAllowIt) {
    RpcHttpClient::inst()->set_HttpCData(ConnHttpData("10.0.0.8", 8090));
    InitOnTheService();
    LocalPlayer();
    // The pay limits refuse a player who still has to verify: nothing is asked of the service.
    LoginResultData unverified;
    unverified.isRealnamePattern = true;
    unverified.needCheckRealname = true;
    // Both flags are set in the stored login result, which the pay limits read when an order is
    // placed.
    ZRSDK::lastLoginRst() = unverified;
    platform->OrderGoods(Order());
    EXPECT_TRUE(ZRSDKUIHelper::IsBusy());  // the real-name check opens instead
    ASSERT_TRUE(pump_until([] {
        ZRSDKUIManager* m = ZRSDKUIManager::inst();
        return m && m->ContentRealname && m->curContent() == m->ContentRealname.get();
    }));
    EXPECT_EQ(account.count(), 0u);
    // The first order's dialog is finished and the helper idle again before the second order, so
    // the two do not overlap.
    ZRSDKUIHelper::FinishWithSafeCallback(ZRSDKFinishType::FinishCheckRealname, "");
    ASSERT_TRUE(pump_until([] { return !ZRSDKUIHelper::IsBusy(); }));

    // Without the rules the facade asks for the pay type, checks again and opens the page.
    ZRSDK::lastLoginRst().reset();
    platform->OrderGoods(Order());
    // Exactly one request, the pay-type query, since the refused order sent none.
    ASSERT_TRUE(pump_until([&] { return account.count() == 1; }));
    ASSERT_TRUE(PageOpen());
    // The custom info is percent-encoded: it reads o-9;3;10001;p-5;g7, that is order, area, user,
    // player and goods. The delivery address is built from the host and port set at the top of the
    // test.
    EXPECT_EQ(Page()->url(), account.url() +
                                 "/rpc/zrsdk.logic_pay.do?appId=1035&serverId=3&userId=10001&purchaseId=g7&price=6"
                                 "&title=%E6%9C%88%E5%8D%A1&customInfo=o-9%3B3%3B10001%3Bp-5%3Bg7"
                                 "&deliverUrl=http%3A%2F%2F10.0.0.8%3A8090%2Frpc%2Fpay_zrsdk.callback");
}

TEST_F(ZRSDKTest, ADevelopmentRunHasTheGameServerDeliverAtOnce) {
    // Delivery goes through the game server, so it needs a login, a connection and a local player,
    // but no account SDK set-up.
    ASSERT_TRUE(LogIn());
    Connect();
    LocalPlayer();
    LogonZRSDK::DeliverInDevelopmentRun(Order());
    ASSERT_TRUE(pump_until([&] { return game.requests_for(LogonZRSDK::kEditorDeliveryCmd).size() == 1; }));
    // Price and title are not part of this request; the whole data object is compared, so an extra
    // field would fail too.
    const eng::Json want = {{"uid", "10001"}, {"areaId", "3"}, {"pid", "p-5"}, {"goodsId", "g7"}, {"gameOrderId", "o-9"}};
    EXPECT_EQ(game.requests_for(LogonZRSDK::kEditorDeliveryCmd)[0]["data"], want);
    EXPECT_FALSE(outside::Outside().webView.lastEmbedded());  // no pay page
}

}  // namespace
