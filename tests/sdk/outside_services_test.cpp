// The outside services' stand-ins: calls recorded in order, callbacks kept
// until a test answers, one answer per call, and a fresh set per process.
#include <gtest/gtest.h>

#include "engine/runtime.h"
#include "sdk/OutsideServices.h"
#include "tests/support/engine_fixture.h"

namespace {

using outside::Outside;

class OutsideServicesTest : public testing_support::EngineTest {};

TEST_F(OutsideServicesTest, CallsAreRecordedWithTheirArguments) {
    auto& o = Outside();
    o.crash.Start("0123456789", "error", true);
    o.attribution.Init("dev-key", "apple-id");
    o.analytics.Track("change_view_Login", {{"from", ""}, {"to", "Login"}});
    EXPECT_TRUE(o.crash.started());
    EXPECT_EQ(o.crash.lastArgs("Start")["minimumLevel"], "error");
    EXPECT_EQ(o.attribution.lastArgs("Init")["devKey"], "dev-key");
    ASSERT_EQ(o.analytics.calls().size(), 1u);
    EXPECT_EQ(o.analytics.calls()[0].args["properties"]["to"], "Login");
    EXPECT_TRUE(o.google.lastArgs("SignIn").is_null());
}

TEST_F(OutsideServicesTest, OneAnswerEndsACall) {
    auto& o = Outside();
    std::vector<std::string> got;
    o.facebook.LogIn({"public_profile", "email"}, [&](const std::string& id) { got.push_back("ok " + id); },
                     [&](const std::string& e) { got.push_back("fail " + e); }, [&] { got.push_back("cancel"); });
    EXPECT_TRUE(o.facebook.CancelLogIn());
    EXPECT_FALSE(o.facebook.AnswerLogIn("fb-1"));
    EXPECT_FALSE(o.facebook.FailLogIn("late"));

    o.google.SignIn([&](const std::string& id) { got.push_back("google " + id); },
                    [&](const std::string& e) { got.push_back("google fail " + e); });
    EXPECT_TRUE(o.google.AnswerSignIn("g-7"));
    EXPECT_FALSE(o.google.FailSignIn("late"));

    o.billing.Purchase("P_0.99", [&](const std::string& r, const std::string& t) { got.push_back(r + "/" + t); },
                       [&](const std::string& e) { got.push_back("billing fail " + e); });
    EXPECT_TRUE(o.billing.FailPurchase("cancelled"));
    EXPECT_FALSE(o.billing.CompletePurchase("r", "t"));

    EXPECT_EQ(got, (std::vector<std::string>{"cancel", "google g-7", "billing fail cancelled"}));
}

TEST_F(OutsideServicesTest, TheAndroidSideAnswersAndSendsOnTheMainThreadNextFrame) {
    auto& android = Outside().android;
    EXPECT_TRUE(android.CallStatic("com.zrkt.zrsdkopenapp.ZRSDKOpenApp", "openApp", {"https://example.org"}).is_null());
    android.SetAnswer("com.zrkt.zrsdkopenapp.ZRSDKOpenApp.openApp", false);
    EXPECT_EQ(android.CallStatic("com.zrkt.zrsdkopenapp.ZRSDKOpenApp", "openApp", {"u"}), false);

    EXPECT_FALSE(android.SendToGame("1`0`"));
    std::vector<std::string> received;
    android.SetReceiver([&](const std::string& m) { received.push_back(m); });
    EXPECT_TRUE(android.SendToGame("2`0`token"));
    EXPECT_TRUE(received.empty());
    step();
    EXPECT_EQ(received, std::vector<std::string>{"2`0`token"});
}

TEST_F(OutsideServicesTest, AnEmbeddedViewReportsPagesUntilStoppedOrGone) {
    auto& web = Outside().webView;
    eng::Ref<eng::SceneObject> go = eng::SceneObject::create("view");
    auto view = web.CreateEmbedded(go);
    EXPECT_EQ(web.lastEmbedded(), view);
    std::vector<std::string> pages;
    view->OnPageStarted([&](const std::string& url) { pages.push_back(url); });
    view->Load("http://a");
    EXPECT_TRUE(view->StartPage("http://a/next"));
    view->Stop();
    EXPECT_FALSE(view->StartPage("http://b"));
    view->Load("http://c");
    eng::destroy_now(*go);
    EXPECT_FALSE(view->StartPage("http://c/next"));
    EXPECT_EQ(pages, std::vector<std::string>{"http://a/next"});
    view.reset();
    EXPECT_EQ(web.lastEmbedded(), nullptr);  // the package holds no view itself
}

TEST_F(OutsideServicesTest, TheBrowserBridgeReportsOnlyWhileOpen) {
    auto& web = Outside().webView;
    std::vector<std::string> seen;
    int id = web.ListenBrowser([&](const std::string& url) { seen.push_back(url); }, [&] { seen.push_back("closed"); });
    EXPECT_FALSE(web.StartBrowserPage("http://a"));
    EXPECT_FALSE(web.UserClosesBrowser());
    web.OpenBrowser("http://a", {});
    EXPECT_TRUE(web.StartBrowserPage("http://a/next"));
    EXPECT_TRUE(web.UserClosesBrowser());
    EXPECT_FALSE(web.IsBrowserOpen());
    web.StopListening(id);
    web.OpenBrowser("http://b", {});
    EXPECT_TRUE(web.StartBrowserPage("http://b/next"));
    EXPECT_EQ(seen, (std::vector<std::string>{"http://a/next", "closed"}));
}

TEST_F(OutsideServicesTest, ARestartGivesAFreshSet) {
    Outside().analytics.Login("10001");
    eng::Engine::instance().reset();
    EXPECT_TRUE(Outside().analytics.calls().empty());
}

}  // namespace
