// The overseas login: the SDKs' set-up on each system, the remembered
// sign-in, Google, Facebook, Apple and guest sign-ins, logout, and purchases
// with their stored receipts against the real game server.
#include <gtest/gtest.h>

#include "app/login/LogonOversea.h"
#include "app/login/LogonZRSDK.h"
#include "data/Cookie.h"
#include "data/ZRSqlite.h"
#include "engine/prefs.h"
#include "framework/ZRUtilPlatform.h"
#include "player/Player.h"
#include "sdk/OutsideServices.h"
#include "sdk/OverseaSDK.h"
#include "sdk/account/ZRSDK.h"
#include "tests/app/login_fixture.h"
#include "tests/support/config_db.h"
#include "tests/support/local_services.h"

namespace {

using login_testing::kDeviceId;
using login_testing::LoginTest;
using Rule = testing_support::GameServerPeer::Rule;

// The preference that holds a paid but undelivered purchase as JSON text. Empty text means that
// none is waiting.
constexpr const char* kSaved = OverseaPayGoogle::kSavedGoodsInfo;

// What one sign-in reported. success holds the type, id, name and extra text of the latest
// success, while failures and cancels add up, so a callback that fires twice is seen.
struct SignIn {
    std::vector<std::string> success;
    std::vector<std::string> failures;
    int cancels = 0;
    bool answered() const { return !success.empty() || !failures.empty() || cancels > 0; }
};

class OverseaTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        // The build must be set before inst(), which fixes the platform class at the first
        // creation. SetUp stops here if some other class was made.
        UseBuild("LogonOversea");
        oversea = std::dynamic_pointer_cast<LogonOversea>(LogonBase::inst());
        ASSERT_TRUE(oversea);
    }
    void TearDown() override {
        // The database is reached through a shared instance that would outlive the test, so it is
        // closed here, before the base fixture takes its own state down.
        ZRSqlite::inst().Destroy();
        LoginTest::TearDown();
    }
    // Starts a sign-in and returns what was reported before the call ended. The record is shared
    // with the callbacks, because an SDK may answer after this function has returned; such later
    // answers are read through Outcome().
    SignIn Logon3rd(bool isForSwitch = false) {
        auto out = std::make_shared<SignIn>();
        oversea->Logon3rd(
            isForSwitch,
            [out](const std::string& t, const std::string& id, const std::string& name, const std::string& ext) {
                out->success = {t, id, name, ext};
            },
            [out](const std::string& err) { out->failures.push_back(err); }, [out] { ++out->cancels; });
        last = out;
        return *out;
    }
    // The outcome of the sign-in begun last, after the SDK answered.
    const SignIn& Outcome() const { return *last; }
    // Counts the calls to the three sign-in SDKs. Attribution, analytics and billing are left out,
    // so their traffic does not disturb a check that no sign-in SDK was used.
    size_t SdkCalls() const {
        auto& o = outside::Outside();
        return o.google.calls().size() + o.facebook.calls().size() + o.apple.calls().size();
    }
    // Searches the log at every level for a part of a line. The network log is flushed first,
    // since a line still waiting there would make a check for absent text pass too early.
    bool LoggedAnywhere(const std::string& part) {
        NetLog::Flush();
        for (const auto& e : log->entries())
            if (e.text.find(part) != std::string::npos) return true;
        return false;
    }
    // Logged in and connected, the local player p-77 of user 10001.
    void InGame() {
        ASSERT_TRUE(LogIn());
        Connect();
        PlayerModel model;
        model.PlayerID = "p-77";
        model.UserID = "10001";
        Player::InitLocalPlayer(model);
    }
    // One purchase whose values can be followed through both payment paths: g2 at 4.99 in area 12
    // appears in the stored receipt on Android and in the page address on iOS.
    static OrderInfo Order() {
        OrderInfo o;
        o.areaId = "12";
        o.goodsPrice = 4.99;
        o.title = "60 gems";
        o.goodsId = "g2";
        o.gameOrderId = "o-1";
        o.totalRecharge = 30;
        return o;
    }

    std::shared_ptr<LogonOversea> oversea;
    // Replaced at each Logon3rd call, so a late answer to an earlier sign-in lands in that
    // sign-in's own record and not in the current one.
    std::shared_ptr<SignIn> last;
};

// The SDKs are initialised once per process: one system per test.
class OverseaInitTest : public OverseaTest {
protected:
    void CheckInitOn(ZROSPlatform os);
};

void OverseaInitTest::CheckInitOn(ZROSPlatform os) {
    const bool ios = os == ZROSPlatform::IOS;
    // The system is set before InitSDK because the set-up branches on it: Google starts only on
    // Android, and the account service gets its address, app id and language only on iOS.
    ZRUtilPlatform::SetOSPlatform(os);
    int done = 0;
    oversea->InitSDK([&](const std::optional<std::string>& err, const eng::Json&) {
        EXPECT_FALSE(err);
        ++done;
    });
    EXPECT_EQ(oversea->Platform(), "Oversea");
    EXPECT_TRUE(oversea->Use3rdUI());
    EXPECT_FALSE(oversea->showUserCenterInMenu());
    EXPECT_FALSE(oversea->showOneKeyRegister());
    EXPECT_TRUE(oversea->showSwitchButton());
    auto& o = outside::Outside();
    EXPECT_EQ(o.attribution.lastArgs("Init"),
              (eng::Json{{"devKey", "Kq7TzR2mVb8NcXw4LpHs5F"}, {"appleAppId", "0000000000"}}));
    EXPECT_EQ(o.google.count("Init"), ios ? 0u : 1u);
    EXPECT_EQ(ZRSDK::zrsdkUrl(), ios ? "http://127.0.0.1:0" : "");
    EXPECT_EQ(ZRSDK::appId(), ios ? "2100" : "");
    EXPECT_EQ(ZRSDK::language(), ios ? std::optional<std::string>("tw") : std::nullopt);
    // The callback waits for the social network's SDK, initialised once.
    EXPECT_EQ(done, 0);
    ASSERT_TRUE(o.facebook.FinishInit());
    EXPECT_EQ(done, 1);
    // After the SDK is ready, a second InitSDK calls back at once. The count of one below shows
    // that it did not initialise the social SDK again.
    oversea->InitSDK([&](const std::optional<std::string>&, const eng::Json&) { ++done; });
    EXPECT_EQ(done, 2);
    EXPECT_EQ(o.facebook.count("Init"), 1u);
    // The key passed to the attribution SDK must not show up in any log line.
    EXPECT_FALSE(LoggedAnywhere("Kq7TzR2mVb8NcXw4LpHs5F"));
}

TEST_F(OverseaInitTest, OnAndroid) { CheckInitOn(ZROSPlatform::ANDROID); }
TEST_F(OverseaInitTest, OnIos) { CheckInitOn(ZROSPlatform::IOS); }

TEST_F(OverseaTest, ARememberedSignInNeedsNoSdkAndNoMask) {
    Cookie::SetPublic(LogonOversea::kCookieUid3rd, "g-9");
    Cookie::SetPublic(LogonOversea::kCookieLogonType, "OVERSEA_FB");
    // Set to a type other than the cookie's on purpose. The success carries OVERSEA_FB, so the
    // remembered type wins over the current one, and the remembered id serves as the name too.
    LogonOversea::LogonType() = "OVERSEA_GOOGLE";
    const SignIn out = Logon3rd();
    EXPECT_EQ(out.success, (std::vector<std::string>{"OVERSEA_FB", "g-9", "g-9", ""}));
    EXPECT_EQ(SdkCalls(), 0u);
    EXPECT_FALSE(LoggedAnywhere("call ShowLoading"));
}

TEST_F(OverseaTest, TheAssertionsReachTheLoginAsItsFailure) {
    struct Case {
        bool isForSwitch;
        const char* type;
        const char* failure;
    };
    // The first row has a valid type, so only the switch flag can cause its failure. The second is
    // no switch, so only the empty type can.
    const Case cases[] = {
        {true, "OVERSEA_GUEST", "ASSERT ERROR: 海外版点击切换仅显示登陆按钮，不应走到这里！"},
        {false, "", "ASSERT ERROR: ERROR EMTPY LogonType"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure);
        LogonOversea::LogonType() = c.type;
        std::vector<std::string> failures;
        // Called through Logon rather than Logon3rd, because Logon is the layer that hands the
        // assertion's message to the failure callback. The failure arrives before the call
        // returns, with no SDK used and no loading mask left open.
        oversea->Logon(c.isForSwitch, nullptr, [&](const std::string& e) { failures.push_back(e); }, nullptr);
        EXPECT_EQ(failures, std::vector<std::string>{c.failure});
        EXPECT_EQ(SdkCalls(), 0u);
        EXPECT_EQ(open_loading(), 0u);
    }
}

TEST_F(OverseaTest, SignInsByType) {
    auto& o = outside::Outside();
    // The platform's start on Android: the sign-in listens to the bridge.
    OverseaGoogleSDK::InitGoogle();
    // One sign-in type with the answer its SDK gives, and what the caller must then hear. The
    // answer runs after Logon3rd, as a real SDK would reply later.
    struct Case {
        const char* name;
        const char* type;
        std::function<void()> answer;
        std::vector<std::string> success;  // the account id second
        std::vector<std::string> failures;
        int cancels;
    };
    // Google and Apple failures pass on the SDK's own text, while Facebook's is replaced by a
    // fixed one, so "x" is never heard. A guest needs no SDK answer, and an unknown type calls
    // nothing back but still closes the mask.
    const std::vector<Case> cases = {
        {"google", "OVERSEA_GOOGLE", [&] { o.google.AnswerSignIn("g-1"); }, {"OVERSEA_GOOGLE", "g-1", "g-1", ""}, {}, 0},
        {"google fails", "OVERSEA_GOOGLE", [&] { o.google.FailSignIn("12501"); }, {}, {"12501"}, 0},
        {"facebook", "OVERSEA_FB", [&] { o.facebook.AnswerLogIn("f-1"); }, {"OVERSEA_FB", "f-1", "f-1", ""}, {}, 0},
        {"facebook fails", "OVERSEA_FB", [&] { o.facebook.FailLogIn("x"); }, {}, {"Facebook Login Failed"}, 0},
        {"facebook cancelled", "OVERSEA_FB", [&] { o.facebook.CancelLogIn(); }, {}, {}, 1},
        {"apple", "OVERSEA_IOS", [&] { o.apple.Answer("", "a-1"); }, {"OVERSEA_IOS", "a-1", "a-1", ""}, {}, 0},
        {"apple fails", "OVERSEA_IOS", [&] { o.apple.Answer("denied", ""); }, {}, {"denied"}, 0},
        {"guest", "OVERSEA_GUEST", [] {}, {"OVERSEA_GUEST", kDeviceId, kDeviceId, ""}, {}, 0},
        {"unknown type", "OVERSEA_X", [] {}, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cookies are cleared first, since a sign-in remembered from the case before would be
        // reused and the SDK under test never asked.
        Cookie::SetPublic(LogonOversea::kCookieUid3rd, "");
        Cookie::SetPublic(LogonOversea::kCookieLogonType, "");
        LogonOversea::LogonType() = c.type;
        Logon3rd();
        c.answer();
        step();  // Google's answer arrives as a bridge message
        EXPECT_EQ(Outcome().success, c.success);
        EXPECT_EQ(Outcome().failures, c.failures);
        EXPECT_EQ(Outcome().cancels, c.cancels);
        EXPECT_EQ(open_loading(), 0u);
        // A success is remembered for the next start; nothing else is.
        const std::string uid = c.success.empty() ? "" : c.success[1];
        EXPECT_EQ(Cookie::GetPublic(LogonOversea::kCookieUid3rd, "").value_or(""), uid);
        EXPECT_EQ(Cookie::GetPublic(LogonOversea::kCookieLogonType, "").value_or(""), uid.empty() ? "" : c.type);
    }
    EXPECT_TRUE(Logged(eng::LogLevel::Error, "ERROR LOGON TYPE: OVERSEA_X"));
    // The guest's device id is its credential: never logged.
    EXPECT_TRUE(LoggedAnywhere("uid3rd: ***, LogonType: OVERSEA_GUEST"));
    EXPECT_FALSE(LoggedAnywhere(kDeviceId));
}

TEST_F(OverseaTest, AGuestWithoutADeviceIdFails) {
    // Only the device id is emptied and the other device facts keep their values, so the failure
    // can come from nothing else. A guest's id is the device id, so without one there is nothing
    // to sign in with or to remember.
    eng::DeviceFacts facts = eng::device::facts();
    facts.unique_id = "";
    eng::device::set_facts(facts);
    LogonOversea::LogonType() = "OVERSEA_GUEST";
    const SignIn out = Logon3rd();
    EXPECT_EQ(out.failures, std::vector<std::string>{"loginError"});
    EXPECT_EQ(open_loading(), 0u);
    EXPECT_EQ(Cookie::GetPublic(LogonOversea::kCookieUid3rd, "").value_or(""), "");
}

// No sign-in type is stored here, and still both Google and Facebook are asked to sign out.
TEST_F(OverseaTest, LogoutForgetsTheSignIn) {
    Cookie::SetPublic(LogonOversea::kCookieUid3rd, "g-9");
    oversea->LogOut3rd();
    EXPECT_EQ(Cookie::GetPublic(LogonOversea::kCookieUid3rd, "").value_or(""), "");
    EXPECT_EQ(outside::Outside().google.count("SignOut"), 1u);
    EXPECT_EQ(outside::Outside().facebook.count("LogOut"), 1u);
    EXPECT_EQ(outside::Outside().analytics.count("Logout"), 1u);  // the base logout
}

TEST_F(OverseaTest, AGooglePlayPurchaseIsStoredThenDeliveredAndCleared) {
    // The shop table supplies the product ids that billing is initialised with. All three rows are
    // expected in table order, though only g2 is bought.
    testing_support::OpenConfigDb(device_root / "config.sqlite",
                                  {{"t_recharge_shop", {"id", "costMoney"}, {{"g1", "0.99"}, {"g2", "4.99"}, {"g3", "5.00"}}}});
    InGame();
    // The server's reply is in place before the order, so the delivery request finds its answer as
    // soon as it is sent.
    game.reply(LogonOversea::kPayFinishedCmd, Rule(Rule::Kind::Now, "", eng::Json::object()));
    oversea->OrderGoods(Order());
    auto& billing = outside::Outside().billing;
    EXPECT_EQ(billing.lastArgs("Init")["productIds"], (eng::Json{"g1", "g2", "g3"}));
    // The purchase is only started once billing reports that it is ready, so the order of these
    // steps matters: init, purchase, completion.
    ASSERT_TRUE(billing.FinishInit(true));
    EXPECT_EQ(billing.lastArgs("Purchase")["productId"], "g2");
    ASSERT_TRUE(billing.CompletePurchase("rcpt-secret", "tx-1"));

    // The receipt is stored with all that delivery needs later: the order, the player and user
    // from InGame, the goods and the transaction. It travels as text inside goodsInfo and is
    // parsed for the comparison, so key order does not count.
    const eng::Json stored = {{"orderid", "o-1"}, {"areaId", "12"},  {"uid", "10001"},
                              {"pid", "p-77"},    {"product", "zr_test"}, {"goodsId", "g2"},
                              {"goodsPrice", 4.99}, {"receipt", "rcpt-secret"}, {"transactionID", "tx-1"}};
    ASSERT_TRUE(pump_until([&] { return game.requests_for(LogonOversea::kPayFinishedCmd).size() == 1; }));
    const eng::Json sent = game.requests_for(LogonOversea::kPayFinishedCmd)[0]["data"];
    EXPECT_EQ(eng::json::parse(sent["goodsInfo"].get<std::string>()), stored);
    // The stored copy goes away only after the server has accepted the delivery, so the wait is
    // for the preference to become empty.
    ASSERT_TRUE(pump_until([&] { return eng::Prefs::get_text(kSaved, "").empty(); }));
    // The receipt never reaches the log, neither ours nor the network's.
    EXPECT_FALSE(LoggedAnywhere("rcpt-secret"));
}

TEST_F(OverseaTest, AStoredReceipt) {
    InGame();
    const std::string receipt = R"({"orderid":"o-0","receipt":"r-0"})";
    struct Case {
        const char* name;
        std::string errmsg;  // the game server's
        std::string alert;
        bool kept;
    };
    // An accepted delivery clears the receipt. A refused one keeps it for another try and shows
    // SERVER_ERROR, not the server's own text.
    const Case cases[] = {{"delivered", "", "", false}, {"refused", "ORDER_ERROR", "SERVER_ERROR", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Prefs::set_text(kSaved, receipt);
        game.reply(LogonOversea::kPayFinishedCmd, Rule(Rule::Kind::Now, c.errmsg, eng::Json::object()));
        // Requests and billing calls add up over the cases, so both counts are taken before the
        // order and compared with those after it.
        const size_t sent = game.requests_for(LogonOversea::kPayFinishedCmd).size();
        const size_t purchases = outside::Outside().billing.calls().size();
        // An order while a receipt waits only sends the receipt again.
        oversea->OrderGoods(Order());
        EXPECT_EQ(outside::Outside().billing.calls().size(), purchases);
        ASSERT_TRUE(pump_until([&] { return game.requests_for(LogonOversea::kPayFinishedCmd).size() == sent + 1; }));
        // The stored text is sent exactly as it was saved, without being parsed and written again.
        EXPECT_EQ(game.requests_for(LogonOversea::kPayFinishedCmd)[sent]["data"], (eng::Json{{"goodsInfo", receipt}}));
        if (!c.alert.empty()) ASSERT_TRUE(pump_until([&] { return AlertText() == c.alert; }));
        else ASSERT_TRUE(pump_until([&] { return eng::Prefs::get_text(kSaved, "").empty(); }));
        EXPECT_EQ(eng::Prefs::get_text(kSaved, ""), c.kept ? receipt : "");
        // The check answers true just while a receipt is still stored, so it matches kept in both
        // cases.
        EXPECT_EQ(LogonOversea::CheckRestoreGooglePay(), c.kept);
    }
}

// With nothing stored there is nothing to restore. Asking for delivery with empty text sends the
// player an alert and writes an error.
TEST_F(OverseaTest, NoReceiptToSend) {
    EXPECT_FALSE(LogonOversea::CheckRestoreGooglePay());
    LogonOversea::RequestGooglePayFinished("");
    EXPECT_EQ(AlertText(), "ERROR_NO_INFO");
    EXPECT_TRUE(Logged(eng::LogLevel::Error, "error no goodsInfo"));
}

TEST_F(OverseaTest, AnIosOrderGoesThroughTheAccountServiceWithTheDeliveryAddress) {
    InGame();
    ZRUtilPlatform::SetOSPlatform(ZROSPlatform::IOS);
    eng::DeviceFacts facts = eng::device::facts();
    facts.android_api_level = 29;
    eng::device::set_facts(facts);
    testing_support::AccountService account;
    // InitSDK is not run in this test, so the account service is set up by hand with the local
    // server's address and the platform's own app id and language.
    ZRSDK::Init(account.url(), LogonOversea::kAccountGameId, LogonOversea::kAccountLanguage);
    oversea->OrderGoods(Order());
    // Straight to the facade's payment, which checks the limits itself.
    ASSERT_TRUE(pump_until([] {
        auto page = outside::Outside().webView.lastEmbedded();
        return page && !page->url().empty();
    }));
    // The payment types are asked for once before the page opens, carrying the app id and language
    // given to Init.
    EXPECT_EQ(account.bodies_for(testing_support::AccountService::kPayTypeCmd),
              (std::vector<eng::Json>{{{"appId", "2100"}, {"__forceLanguage", "tw"}}}));
    auto page = outside::Outside().webView.lastEmbedded();
    // The order is written into the page address. customInfo decodes to o-1;12;10001;p-77;g2,
    // which is order, area, user, player and goods joined by semicolons, and deliverUrl points
    // back at the login service's port.
    EXPECT_EQ(page->url(), account.url() +
                               "/rpc/zrsdk.logic_pay.do?appId=2100&serverId=12&userId=10001&purchaseId=g2&price=4.99"
                               "&title=60+gems&customInfo=o-1%3B12%3B10001%3Bp-77%3Bg2&deliverUrl=http%3A%2F%2F127.0.0.1%3A" +
                               std::to_string(login.port()) + "%2Frpc%2Fpay_zrsdk.callback");
    // On iOS the Google billing path must stay untouched.
    EXPECT_TRUE(outside::Outside().billing.calls().empty());
}

}  // namespace
