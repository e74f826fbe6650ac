// Payments through the account SDK against the account service as a real
// peer: the limit check, the pay-type choice, the pay page's address and
// headers, and the wallet links the page hands to other apps.
#include <gtest/gtest.h>

#include "app/state/ClientSettings.h"
#include "sdk/account/ZRSDKAccountViews.h"
#include "sdk/account/ZRSDKLoginOnlineChecker.h"
#include "sdk/account/ZRSDKTextLanguage.h"
#include "sdk/account/ZRSDKUIHelper.h"
#include "sdk/account/ZRSDKUIManager.h"
#include "tests/sdk/account_fixture.h"
#include "tests/sdk/account_views.h"

namespace {

using account_testing::AccountTest;
using alert_testing::AlertText;
using testing_support::AccountService;

// Orders go in through the SDK's pay call and are followed to where they end. The tests place them
// with PayAndCheck, which returns once the service has answered the pay-type request, then look
// for the outcome: an entry in refusals, an alert, the pay view or an opened page. Where a
// player's limits matter, the login has to come first, either written straight into the kept
// result or made through the login view. Expected addresses come from PageOf, whose literals match
// the defaults of Order. Many tests end by checking that no mask is left open.
constexpr const char* kOpenApp = "com.zrkt.zrsdkopenapp.ZRSDKOpenApp.openApp";

// The defaults are repeated, already encoded, in PageOf, so a change here needs the same change
// there. The title holds a space and non-ASCII text and the deliver address holds a colon and
// slashes, which makes the encoding of both visible in the page's address.
struct Order {
    std::string serverId = "1001", userId = "u1", purchaseId = "gid";
    double price = 30;
    std::string title = "月卡 礼包", customInfo = "ci", deliverUrl = "http://127.0.0.1:8081/deliver";
};

class AccountPayTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        InitSdk();
    }
    // Pays and waits for the pay type; the limit check answers at once.
    void PayAndCheck(const Order& o = {}) {
        // Counted before paying, because the service keeps counting across logins and earlier
        // orders; only the next answer belongs to this order.
        const size_t before = service.count();
        ZRSDK::Pay(o.serverId, o.userId, o.purchaseId, o.price, o.title, o.customInfo, o.deliverUrl,
                   [this](const std::string& customInfo, int code, const std::string& uid) {
                       // Joins the three callback values into one string, so a refusal of the
                       // default order reads "ci/999/u1" and a single comparison covers the custom
                       // info, the code and the user.
                       refusals.push_back(customInfo + "/" + std::to_string(code) + "/" + uid);
                   });
        ASSERT_TRUE(until_answered(before + 1));
    }
    // The kept login of a player the real-name rules apply to.
    static void LoggedIn(bool needCheckRealname, int age) {
        LoginResultData rst;
        rst.username = "alice";
        rst.isRealnamePattern = true;
        rst.needCheckRealname = needCheckRealname;
        rst.realNameAge = age;
        ZRSDK::lastLoginRst() = rst;
        // The kept result alone is not enough: the cap for minors is set up separately from the
        // same two values, so both must be written before paying.
        ZRSDKUIManager::InitNonageMaxPayPrice(needCheckRealname, age);
    }
    // Fits the default order only, since the price and the other values are literals. In the title
    // the space becomes "+" and the other characters percent escapes; the three ids stand
    // unencoded.
    std::string PageOf(const std::string& cmd) const {
        return service.url() + "/rpc/" + cmd +
               "?appId=1035&serverId=1001&userId=u1&purchaseId=gid&price=30"
               "&title=%E6%9C%88%E5%8D%A1+%E7%A4%BC%E5%8C%85&customInfo=ci&deliverUrl=http%3A%2F%2F127.0.0.1%3A8081%2Fdeliver";
    }
    static ZRSDKPayView& PayView() { return *ZRSDKUIManager::inst()->ContentPay->get<ZRSDKPayView>(); }
    static std::string GoodsText(const std::string& child) {
        return Child(*ZRSDKUIManager::inst()->ContentPay, child).get<eng::Text>()->text;
    }
    // The facade's native login of the account by its login view, at 20:00
    // on the device; the notices of the login are closed.
    void LogInThroughTheLoginView(const std::string& username, const std::string& password) {
        eng::wall_clock::set_zone_offset_minutes(480);
        // The base is a midnight in UTC; 12 hours more plus the 480-minute zone offset give 20:00
        // local time. The factor 1000 turns seconds into milliseconds.
        eng::wall_clock::set_manual((1714521600LL + 12 * 3600) * 1000);
        // Set before Logon, whose flow asks for the login type first; this answer leads to the
        // native login view that the next steps fill in.
        service.on(AccountService::kLoginUITypeCmd,
                   eng::Json{{"loginUIType", "1"}, {"dicAppLanguage", eng::Json::object()}, {"needOtherGames", "1"}});
        std::optional<std::string> loggedIn;
        ZRSDK::Logon(true, [&](int code, const std::optional<std::string>&, const std::optional<std::string>& uid) {
            loggedIn = std::to_string(code) + ":" + uid.value_or("");
        }, nullptr);
        ASSERT_TRUE(until_login_view());
        ZRSDKLoginView* view = account_views::ShownView<ZRSDKLoginView>(&ZRSDKUIManager::ContentLogin);
        ASSERT_NE(view, nullptr);
        view->inputUser->set_text(username);
        view->inputPass->set_text(password);
        account_views::ClickShown("BtnLogin");
        ASSERT_TRUE(pump_http_until([&] { return loggedIn.has_value(); }));
        EXPECT_EQ(*loggedIn, "0:" + username);
        // The pay-type request carries no user, so the service must hold this account as its
        // session for the month total to be hers.
        EXPECT_EQ(service.session(), username);
        while (alert_testing::ShownAlert()) alert_testing::ClickOk();
    }
    std::vector<std::string> refusals;
};

TEST_F(AccountPayTest, TheLimitsRefuseWithTheCallersValues) {
    LoggedIn(true, 0);
    PayAndCheck();
    // One request was made, and it names neither the price nor the user: the refusal is decided in
    // the SDK.
    EXPECT_EQ(service.bodies_for(AccountService::kPayTypeCmd),
              (std::vector<eng::Json>{{{"appId", "1035"}, {"__forceLanguage", "tw"}}}));
    EXPECT_EQ(refusals, std::vector<std::string>{"ci/999/u1"});
    ASSERT_TRUE(pump_until([] { return account_views::RealnameView() != nullptr; }));
    // Code 999 has already reached the caller by now; the real-name view opens in addition, for
    // the kept user name and with the reason for the refusal.
    account_views::ExpectRealnameView("alice", "根据实名制规定，实名认证后才能进行支付", true);
    EXPECT_FALSE(WebViewOpen());
    account_views::ClickShown("BtnCloseRealname");
    ASSERT_TRUE(pump_until([] { return !ZRSDKUIHelper::IsBusy(); }));
    EXPECT_TRUE(OpenMasks().empty());
}

// A 15-year-old logs in through the native login view and pays from the
// facade: the service answers her account's month total. A total that is no
// finite number of 0 or more refuses as one over the cap.
TEST_F(AccountPayTest, AMinorsPaymentWithTheMonthsTotalOfHerAccount) {
    const std::string overCap = "本月充值达到上限，禁止充值此商品!\n";
    // With the default price of 30, a total of 180 makes 210 and is refused, while 150 makes 180
    // and passes. "1e999" is beyond the range of a double, and NaN compares false with every
    // number, so a plain "greater than the cap" test would let it through; such totals need their
    // own check.
    const struct {
        const char* username;
        const char* totalMonthPay;
        std::string box;  // after the caps notice; "" lets the payment go on
        bool unreadable = false;
    } cases[] = {{"kid180", "180", overCap},         {"kid150", "150", ""},
                 {"kidNaN", "NaN", overCap, true},    {"kidHuge", "1e999", overCap, true},
                 {"kidMinus", "-5", overCap, true},   {"kidEmpty", "", overCap, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.totalMonthPay);
        service.add_account({.username = c.username, .isRealnamePattern = true, .age = 15, .password = "pk",
                             .totalMonthPay = c.totalMonthPay});
        LogInThroughTheLoginView(c.username, "pk");
        ASSERT_EQ(ZRSDK::lastLoginRst()->realNameAge, 15);
        // The list outlives a case, so a refusal from the previous account would otherwise be
        // counted here.
        refusals.clear();
        PayAndCheck();
        EXPECT_EQ(service.bodies_for(AccountService::kPayTypeCmd).back(),
                  (eng::Json{{"appId", "1035"}, {"__forceLanguage", "tw"}}));
        ASSERT_EQ(AlertText(), ZRSDKUIManager::MaxPayPriceTips());
        // The caps notice comes first in both outcomes; only after its OK does the payment go on
        // to the page or to the refusal box.
        alert_testing::ClickOk();
        if (c.box.empty()) {
            ASSERT_TRUE(WebViewOpen());
            EXPECT_EQ(Page()->url(), PageOf("zrsdk.logic_pay.do"));
            EXPECT_EQ(PanelSize(), (eng::Vec2{300, 170}));
            EXPECT_EQ(Page()->headers().at("Referer"), ClientSettings::current().sdk.accountRefererSite);
            EXPECT_TRUE(refusals.empty());
            ZRWebViewInterface::Close();
        } else {
            EXPECT_EQ(AlertText(), c.box + ZRSDKUIManager::MaxPayPriceTips());
            alert_testing::ClickOk();
            EXPECT_EQ(refusals, std::vector<std::string>{"ci/999/u1"});
            EXPECT_FALSE(WebViewOpen());
        }
        // The error separates a total that cannot be used from an honest one over the cap: "180"
        // shows the same box but must not log it.
        EXPECT_EQ(log_has_error("ZRSDK: totalMonthPay is no paid total"), c.unreadable);
        // Emptied for the next case, which would otherwise find this one's error.
        log->clear();
        step();
        ZRSDKLoginOnlineChecker::StopCheckNonage();
    }
}

TEST_F(AccountPayTest, TheDefaultPageWithItsAddressHeaderAndSize) {
    PayAndCheck();
    ASSERT_TRUE(WebViewOpen());
    EXPECT_EQ(Page()->url(), PageOf("zrsdk.logic_pay.do"));
    EXPECT_EQ(PanelSize(), (eng::Vec2{300, 170}));
    EXPECT_EQ(Page()->headers().at("Referer"), ClientSettings::current().sdk.accountRefererSite);
    EXPECT_EQ(ZRWebViewInterface::inst()->Title->text, "");  // no pay type was chosen
    EXPECT_EQ(OpenMasks().size(), 1u);
    EXPECT_TRUE(logged(eng::LogLevel::Info, "ZRSDK: payUrl:" + PageOf("zrsdk.logic_pay.do") + "\n解码后："));
    // The logged decoding undoes the percent escapes only: the "+" that stands for the space
    // stays.
    EXPECT_TRUE(logged(eng::LogLevel::Info, "title=月卡+礼包"));

    // Every page start sets the header again; an ordinary page loads on.
    const size_t headers = Page()->count("SetHeaderField");
    // Held in a local because the last page start ends the payment, and its stopped flag is still
    // read after that.
    auto page = Page();
    ASSERT_TRUE(page->StartPage(service.url() + "/rpc/zrsdk.logic_pay.confirm"));
    EXPECT_EQ(page->count("SetHeaderField"), headers + 1);
    EXPECT_TRUE(WebViewOpen());
    // This address is the page's signal to close: the load is stopped and the mask released.
    ASSERT_TRUE(page->StartPage(service.url() + "/rpc/zrsdk.index.onClose"));
    EXPECT_TRUE(page->stopped());
    EXPECT_TRUE(OpenMasks().empty());
    EXPECT_TRUE(refusals.empty());  // the result never comes back this way
}

TEST_F(AccountPayTest, PricesAsTheirShortestText) {
    const struct {
        double price;
        // The "&" on both sides pins the whole value: "&price=6&" would match neither 6.0 nor 648,
        // and 4.99 must not appear with the extra digits of its binary form.
        const char* text;
    } cases[] = {{6, "&price=6&"}, {0.5, "&price=0.5&"}, {4.99, "&price=4.99&"}, {648, "&price=648&"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Order o;
        o.price = c.price;
        PayAndCheck(o);
        ASSERT_TRUE(WebViewOpen());
        EXPECT_NE(Page()->url().find(c.text), std::string::npos) << Page()->url();
        ZRWebViewInterface::Close();
        step();
    }
}

TEST_F(AccountPayTest, TheVerbatimValuesMustBePlain) {
    // Each case spoils one field and keeps the other defaults. These ids go into the address
    // unencoded, where "&" would start a new parameter and "#" would cut off the rest of the
    // query.
    const struct {
        const char* field;
        Order order;
    } cases[] = {
        {"serverId", {.serverId = "10&01"}},
        {"userId", {.userId = "u1#x"}},
        {"purchaseId", {.purchaseId = "g id"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // The pay-type request is still sent and answered for a bad value; what is refused is
        // opening the page.
        PayAndCheck(c.order);
        EXPECT_FALSE(WebViewOpen());
        EXPECT_TRUE(log_has_error(std::string("ZRSDK: pay refused: ") + c.field + " holds a character outside"));
        EXPECT_TRUE(OpenMasks().empty());
    }
    // Letters, digits, ".", "_" and "-" go in as they are.
    PayAndCheck({.serverId = "s-1.a_b", .userId = "U_9", .purchaseId = "g.7-x"});
    ASSERT_TRUE(WebViewOpen());
    EXPECT_NE(Page()->url().find("&serverId=s-1.a_b&userId=U_9&purchaseId=g.7-x&"), std::string::npos);
}

TEST_F(AccountPayTest, TheNativePickerFromApiLevel21) {
    // Both types set to "1", together with the API level below, bring up the pay view in place of
    // the default page.
    service.on(AccountService::kPayTypeCmd,
               eng::Json{{"payType", "1"}, {"uiType", "1"}, {"dicAppLanguage", {{"PAY_TITLE", "支付"}}}});
    UseApiLevel(21);
    // Opens the picker and chooses, by its button or, for a type no button
    // gives, through the view's callback.
    const auto pick = [&](const char* button, ZRSDKPayType type) {
        PayAndCheck();
        ASSERT_TRUE(pump_until([] { return Showing(&ZRSDKUIManager::ContentPay); }));
        EXPECT_EQ(GoodsText("TextGoodsTitle"), "月卡 礼包");
        EXPECT_EQ(GoodsText("TextGoodsPrice"), "30");
        if (button) Click(*ZRSDKUIManager::inst()->ContentPay, button);
        else PayView().callbackSelectPayType()("", type);
        ASSERT_TRUE(pump_until([] { return !ZRSDKUIHelper::IsBusy(); }));
        step();
    };
    // No button yields None, so it goes through the callback: an error is logged, no page opens,
    // and the flow still ends instead of staying busy.
    pick(nullptr, ZRSDKPayType::None);
    // The texts sent with the pay-type answer are available through GetLang afterwards.
    EXPECT_EQ(ZRSDKTextLanguage::GetLang("PAY_TITLE"), "支付");
    EXPECT_TRUE(log_has_error("未实现支付方式: None"));
    EXPECT_FALSE(WebViewOpen());
    const struct {
        const char* button;
        const char* cmd;
    } wallets[] = {{"BtnWechatPay", "zrsdk.logic_pay_wechat_h5.do"}, {"BtnAlipay", "zrsdk.logic_pay_alipay_h5.do"}};
    for (const auto& w : wallets) {
        SCOPED_TRACE(w.cmd);
        pick(w.button, ZRSDKPayType::None);
        ASSERT_TRUE(WebViewOpen());
        // The choice changes only the command in the path; the query is the same as on the default
        // page.
        EXPECT_EQ(Page()->url(), PageOf(w.cmd));
        EXPECT_EQ(ZRWebViewInterface::inst()->Title->text, "Loading...");
        EXPECT_TRUE(Page()->headers().count("Referer"));
        ZRWebViewInterface::Close();
        step();
    }
    EXPECT_TRUE(refusals.empty());
    EXPECT_TRUE(OpenMasks().empty());
}

// A minor's payment from the facade to the wallet's page: the caps notice,
// the pay view, the second wallet, its page in the web view.
TEST_F(AccountPayTest, AMinorPaysThroughThePayViewToTheWalletsPage) {
    // 150 plus the price of 30 is 180, which is within the cap, so the payment goes on after the
    // notice.
    service.add_account({.username = "kid", .isRealnamePattern = true, .age = 15, .password = "pk", .totalMonthPay = "150"});
    LogInThroughTheLoginView("kid", "pk");
    service.set_pay_ui_type("1");
    PayAndCheck();
    EXPECT_EQ(service.bodies_for(AccountService::kPayTypeCmd),
              (std::vector<eng::Json>{{{"appId", "1035"}, {"__forceLanguage", "tw"}}}));
    ASSERT_EQ(AlertText(), ZRSDKUIManager::MaxPayPriceTips());
    // The pay view's scene must wait until the caps notice has been closed.
    EXPECT_FALSE(SceneLoaded());
    alert_testing::ClickOk();
    ASSERT_TRUE(pump_until([] { return Showing(&ZRSDKUIManager::ContentPay); }));
    EXPECT_TRUE(ZRSDKUIManager::inst()->BtnClose->active_self());
    EXPECT_EQ(GoodsText("TextGoodsTitle"), "月卡 礼包");
    EXPECT_EQ(GoodsText("TextGoodsPrice"), "30");
    Click(*ZRSDKUIManager::inst()->ContentPay, "BtnAlipay");
    ASSERT_TRUE(pump_until([] { return !ZRSDKUIHelper::IsBusy(); }));
    // The scene is gone again before the wallet's page is looked at.
    EXPECT_FALSE(SceneLoaded());
    ASSERT_TRUE(WebViewOpen());
    EXPECT_EQ(Page()->url(), PageOf("zrsdk.logic_pay_alipay_h5.do"));
    EXPECT_EQ(ZRWebViewInterface::inst()->Title->text, "Loading...");
    EXPECT_EQ(PanelSize(), (eng::Vec2{300, 170}));
    EXPECT_EQ(Page()->headers().at("Referer"), ClientSettings::current().sdk.accountRefererSite);
    EXPECT_TRUE(refusals.empty());
    ZRWebViewInterface::Close();
    step();
    EXPECT_TRUE(OpenMasks().empty());
}

TEST_F(AccountPayTest, BelowApiLevel21TheDefaultPageOpensAtOnce) {
    // The same types as in the picker test, so the API level of 20 alone makes the difference: the
    // page opens in the browser and the pay view is never shown.
    service.on(AccountService::kPayTypeCmd, eng::Json{{"payType", "1"}, {"uiType", "1"}});
    UseApiLevel(20);
    PayAndCheck();
    EXPECT_EQ(zr_calls::Count("ZRSDKPayView.Show"), 0);
    ASSERT_TRUE(outside::Outside().webView.IsBrowserOpen());
    EXPECT_EQ(outside::Outside().webView.browserUrl(), PageOf("zrsdk.logic_pay.do"));
    // The mask is held while the browser is open, and the user closing it has to release it.
    ASSERT_TRUE(outside::Outside().webView.UserClosesBrowser());
    EXPECT_TRUE(OpenMasks().empty());
}

TEST_F(AccountPayTest, AServiceErrorIsShownAndNothingOpens) {
    service.fail(AccountService::kPayTypeCmd, "支付维护");
    PayAndCheck();
    EXPECT_EQ(AlertText(), "支付维护");
    EXPECT_TRUE(OpenMasks().empty());
    // The callback reports refusals by the limits; a service error reaches the player as an alert
    // only.
    EXPECT_TRUE(refusals.empty());
}

TEST_F(AccountPayTest, WalletLinksGoToTheirApps) {
    const struct {
        const char* link;
        bool installed;
        std::string message;
    } cases[] = {
        {"weixin://wap/pay?x=1", true, ""},
        {"alipay://x", true, ""},
        {"weixin://wap/pay?x=1", false, "请检查是否安装了微信！"},
        {"alipays://platformapi/startapp?x=1", false, "请检查是否安装了支付宝！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.link) + (c.installed ? " installed" : " missing"));
        // Sets what the Android call that opens the app returns. False stands for a missing app,
        // and the link's scheme then decides which app the message names.
        outside::Outside().android.SetAnswer(kOpenApp, c.installed);
        // Calls add up over the cases, so the count is compared with its value before this
        // payment.
        const size_t asked = outside::Outside().android.count("CallStatic");
        PayAndCheck();
        auto page = Page();
        ASSERT_TRUE(page && !page->stopped());
        ASSERT_TRUE(page->StartPage(c.link));
        EXPECT_EQ(outside::Outside().android.count("CallStatic"), asked + 1);
        EXPECT_EQ(outside::Outside().android.lastArgs("CallStatic")["args"], (eng::Json{c.link}));
        // The page must not load the link itself, whether or not the app could be opened, and the
        // mask goes in both cases.
        EXPECT_TRUE(page->stopped());
        EXPECT_TRUE(OpenMasks().empty());
        // An empty message means that no alert is expected.
        EXPECT_EQ(AlertText(), c.message);
        if (!c.message.empty()) {
            EXPECT_TRUE(log_has_error(c.message));
        }
        step();
    }
}

}  // namespace
