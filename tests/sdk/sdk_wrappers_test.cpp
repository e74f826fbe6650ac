// The wrappers the game reaches the outside services through: the Android
// side's messages to every listener, one initialisation per process, the
// social network's failure text, and a purchase's receipt kept before its
// delivery starts.
#include <gtest/gtest.h>

#include "engine/prefs.h"
#include "sdk/CommonSDKInterface.h"
#include "sdk/OutsideServices.h"
#include "sdk/OverseaSDK.h"
#include "tests/support/engine_fixture.h"

namespace {

using outside::Outside;

class SdkWrappersTest : public testing_support::EngineTest {};

TEST_F(SdkWrappersTest, EveryListenerGetsEveryMessageWhateverItsFlag) {
    std::vector<std::string> got;
    CommonSDKInterface::Listen("tarnik_sdk", [&](const std::string& m) { got.push_back("a " + m); });
    CommonSDKInterface::Listen("other", [&](const std::string& m) { got.push_back("b " + m); });
    ASSERT_TRUE(Outside().android.SendToGame("1`0`"));
    step();
    EXPECT_EQ(got, (std::vector<std::string>{"a 1`0`", "b 1`0`"}));
}

TEST_F(SdkWrappersTest, TheSocialNetworkIsInitialisedOncePerProcess) {
    int done = 0;
    OverseaFacebookSDK::InitFacebook([&] { ++done; });
    EXPECT_EQ(done, 0);
    ASSERT_TRUE(Outside().facebook.FinishInit());
    OverseaFacebookSDK::InitFacebook([&] { ++done; });
    EXPECT_EQ(done, 2);
    EXPECT_EQ(Outside().facebook.count("Init"), 1u);
}

TEST_F(SdkWrappersTest, AFacebookFailureHasOneText) {
    std::vector<std::string> failures;
    OverseaFacebookSDK::LoginFB(nullptr, [&](const std::string& e) { failures.push_back(e); }, nullptr);
    EXPECT_EQ(Outside().facebook.lastArgs("LogIn")["permissions"], (eng::Json{"public_profile", "email"}));
    ASSERT_TRUE(Outside().facebook.FailLogIn("OAuthException 190"));
    EXPECT_EQ(failures, std::vector<std::string>{OverseaFacebookSDK::kLoginFailed});
}

TEST_F(SdkWrappersTest, AReceiptIsStoredBeforeItsDelivery) {
    GoogleOrderInfo order;
    order.goodsId = "g1";
    order.gameOrderId = "o-3";
    std::string seenAtDelivery;
    OverseaPayGoogle::Pay({"g1", "g2"}, order,
                          [&] { seenAtDelivery = eng::Prefs::get_text(OverseaPayGoogle::kSavedGoodsInfo, ""); });
    // Billing that cannot start buys nothing.
    ASSERT_TRUE(Outside().billing.FinishInit(false));
    EXPECT_EQ(Outside().billing.count("Purchase"), 0u);

    OverseaPayGoogle::Pay({"g1", "g2"}, order,
                          [&] { seenAtDelivery = eng::Prefs::get_text(OverseaPayGoogle::kSavedGoodsInfo, ""); });
    ASSERT_TRUE(Outside().billing.FinishInit(true));
    ASSERT_TRUE(Outside().billing.CompletePurchase("r-9", "t-9"));
    ASSERT_FALSE(seenAtDelivery.empty());
    const eng::Json stored = eng::json::parse(seenAtDelivery);
    EXPECT_EQ(stored["orderid"], "o-3");
    EXPECT_EQ(stored["receipt"], "r-9");
    EXPECT_EQ(stored["transactionID"], "t-9");
}

}  // namespace
