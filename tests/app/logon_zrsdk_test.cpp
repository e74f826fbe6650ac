// The maker's account-service login: the SDK's set-up by build type, the
// login's result codes, logout, and payments with the pay-limit check or,
// in a development run, the game server's direct delivery.
#include <gtest/gtest.h>

#include "app/login/LogonZRSDK.h"
#include "player/Player.h"
#include "sdk/OutsideServices.h"
#include "sdk/ZRSDK.h"
#include "tests/app/login_fixture.h"

namespace {

using login_testing::LoginTest;

class ZRSDKTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        UseBuild("LogonZRSDK");
        platform = std::dynamic_pointer_cast<LogonZRSDK>(LogonBase::inst());
        ASSERT_TRUE(platform);
    }
    static void UseBuildType(ZRBuildType type) {
        ZRBuildConfig build = *Startup::buildConfig();
        build.buildType = type;
        Startup::SetBuildConfig(build);
    }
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
    static void LocalPlayer() {
        PlayerModel model;
        model.PlayerID = "p-5";
        model.UserID = "10001";
        Player::InitLocalPlayer(model);
    }

    std::shared_ptr<LogonZRSDK> platform;
};

// The account SDK is initialised once per process: one build type per test.
class ZRSDKInitTest : public ZRSDKTest {
protected:
    void CheckInitIn(ZRBuildType type, const std::string& gameId);
};

void ZRSDKInitTest::CheckInitIn(ZRBuildType type, const std::string& gameId) {
    UseBuildType(type);
    int done = 0;
    platform->InitSDK([&](const std::optional<std::string>& err, const eng::Json&) {
        EXPECT_FALSE(err);
        ++done;
    });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(platform->Platform(), "ZRSDK");
    EXPECT_TRUE(platform->Use3rdUI());
    EXPECT_FALSE(platform->showUserCenterInMenu());
    EXPECT_FALSE(platform->showOneKeyRegister());
    EXPECT_TRUE(platform->showSwitchButton());
    // Settings of the test client: both servers are the placeholder address.
    const eng::Json want = {{"server", "http://127.0.0.1:0"}, {"appId", gameId}, {"language", "cn"}};
    EXPECT_EQ(outside::Outside().account.lastArgs("Init"), want);
    EXPECT_EQ(ZRSDK::appId(), gameId);
    // Once per process.
    UseBuildType(type == ZRBuildType::Debug ? ZRBuildType::Release : ZRBuildType::Debug);
    platform->InitSDK(nullptr);
    EXPECT_EQ(outside::Outside().account.count("Init"), 1u);
    EXPECT_EQ(ZRSDK::appId(), gameId);
}

TEST_F(ZRSDKInitTest, DebugUsesTheTestGameId) { CheckInitIn(ZRBuildType::Debug, "1023"); }
TEST_F(ZRSDKInitTest, ReleaseUsesTheGameId) { CheckInitIn(ZRBuildType::Release, "1035"); }
TEST_F(ZRSDKInitTest, ReleaseWithGMUsesTheGameId) { CheckInitIn(ZRBuildType::ReleaseWithGM, "1035"); }

TEST_F(ZRSDKTest, TheLoginResultCodes) {
    platform->InitSDK(nullptr);
    struct Case {
        int code;
        const char* error;
        const char* userId;
        std::vector<std::string> success;
        std::vector<std::string> failures;
    };
    const Case cases[] = {
        {0, "", "u-5", {"ZRSDK", "u-5", "u-5", ""}, {}},
        {1001, "closed", "", {}, {""}},
        {3, "密码错误", "", {}, {"密码错误"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        for (bool isForSwitch : {false, true}) {
            std::vector<std::string> success, failures;
            platform->Logon3rd(
                isForSwitch,
                [&](const std::string& t, const std::string& id, const std::string& n, const std::string& e) {
                    success = {t, id, n, e};
                },
                [&](const std::string& err) { failures.push_back(err); }, nullptr);
            EXPECT_EQ(outside::Outside().account.lastArgs("Logon"), (eng::Json{{"isSwitch", isForSwitch}}));
            ASSERT_TRUE(outside::Outside().account.AnswerLogon(c.code, c.error, c.userId));
            EXPECT_EQ(success, c.success);
            EXPECT_EQ(failures, c.failures);
        }
    }
}

TEST_F(ZRSDKTest, LogoutRunsTheBaseLogoutThroughTheSdksNotice) {
    // Before a login the SDK has no notice to run.
    platform->LogOut3rd();
    EXPECT_EQ(outside::Outside().account.count("Logout"), 1u);
    EXPECT_EQ(outside::Outside().analytics.count("Logout"), 0u);

    platform->Logon3rd(false, nullptr, nullptr, nullptr);
    platform->LogOut3rd();
    EXPECT_EQ(outside::Outside().analytics.count("Logout"), 1u);
}

TEST_F(ZRSDKTest, APaymentRunsOnlyWhenThePayLimitsAllowIt) {
    RpcHttpClient::inst()->set_HttpCData(ConnHttpData("10.0.0.8", 8090));
    platform->InitSDK(nullptr);
    LocalPlayer();
    auto& account = outside::Outside().account;
    for (bool allowed : {false, true}) {
        SCOPED_TRACE(allowed);
        platform->OrderGoods(Order());
        EXPECT_EQ(account.lastArgs("CheckPayLimit"),
                  (eng::Json{{"server", "http://127.0.0.1:0"}, {"appId", "1035"}, {"price", 6.0}, {"monthTotal", 120.0}}));
        EXPECT_EQ(account.count("Pay"), 0u);
        ASSERT_TRUE(account.AnswerPayLimit(allowed));
        EXPECT_EQ(account.count("Pay"), allowed ? 1u : 0u);
    }
    const eng::Json want = {{"serverId", "3"},      {"userId", "10001"},
                            {"purchaseId", "g7"},   {"price", 6.0},
                            {"title", "月卡"},      {"customInfo", "o-9;3;10001;p-5;g7"},
                            {"deliverUrl", "http://10.0.0.8:8090/rpc/pay_zrsdk.callback"}};
    EXPECT_EQ(account.lastArgs("Pay")["order"], want);
}

TEST_F(ZRSDKTest, ADevelopmentRunHasTheGameServerDeliverAtOnce) {
    ASSERT_TRUE(LogIn());
    Connect();
    LocalPlayer();
    LogonZRSDK::DeliverInDevelopmentRun(Order());
    ASSERT_TRUE(pump_until([&] { return game.requests_for(LogonZRSDK::kEditorDeliveryCmd).size() == 1; }));
    const eng::Json want = {{"uid", "10001"}, {"areaId", "3"}, {"pid", "p-5"}, {"goodsId", "g7"}, {"gameOrderId", "o-9"}};
    EXPECT_EQ(game.requests_for(LogonZRSDK::kEditorDeliveryCmd)[0]["data"], want);
    EXPECT_EQ(outside::Outside().account.count("CheckPayLimit"), 0u);
}

}  // namespace
