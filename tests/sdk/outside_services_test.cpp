// The outside services' stand-ins: calls recorded in order, callbacks kept
// until a test answers, one answer per call, and a fresh set per process.
#include <gtest/gtest.h>

#include "engine/runtime.h"
#include "sdk/OutsideServices.h"
#include "tests/support/engine_fixture.h"

namespace {

using outside::Outside;

// Adds nothing to the engine fixture. The tests talk to the services directly, with no wrapper of
// the game in between.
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
    // A method that was never called has null as its last arguments, so asking for them does not
    // fail by itself.
    EXPECT_TRUE(o.google.lastArgs("SignIn").is_null());
}

TEST_F(OutsideServicesTest, OneAnswerEndsACall) {
    auto& o = Outside();
    // Shared by the three services below. The comparison at the end checks their order, and also
    // that the refused answers added nothing.
    std::vector<std::string> got;
    o.facebook.LogInWithReadPermissions({"public_profile", "email"}, [&](const outside::FacebookLoginResult& r) {
        got.push_back(r.cancelled ? "cancel" : "fb " + r.error + r.rawResult);
    });
    // The first answer uses up the login. The two that follow find no call waiting, return false
    // and do not reach the callback.
    EXPECT_TRUE(o.facebook.CancelLogIn());
    EXPECT_FALSE(o.facebook.AnswerLogIn("fb-1"));
    EXPECT_FALSE(o.facebook.FailLogIn("late"));

    // The activity's sign-in answers once, as a message to the game.
    o.android.SetReceiver([&](const std::string& m) { got.push_back("google " + m); });
    EXPECT_FALSE(o.google.AnswerSignIn("g-0")) << "nothing asked";
    // The sign-in is asked for by the name of the activity's method. Only after this is there a
    // call that AnswerSignIn can end.
    o.android.CallActivity("Java_GoogleLogin");
    EXPECT_TRUE(o.google.AnswerSignIn("g-7"));
    EXPECT_FALSE(o.google.FailSignIn("late"));
    // The sign-in's answer travels as a message and arrives on the next frame. Without this step
    // its entry would come after "ready" or not at all.
    step();

    struct Listener : outside::StoreListener {
        std::vector<std::string>* got;
        void OnInitializeFailed(const std::string& e) override { got->push_back("init " + e); }
        // Would add "r/t" to the list. Neither CompletePurchase below gets this far, so such an
        // entry would mean that a refused answer was delivered.
        outside::ProcessingResult ProcessPurchase(const outside::PurchasedProduct& p) override {
            got->push_back(p.receipt + "/" + p.transactionId);
            return outside::ProcessingResult::Complete;
        }
        void OnPurchaseFailed(const outside::Product& p, const std::string& e) override {
            got->push_back("billing fail " + p.id + " " + e);
        }
        void OnInitialized(outside::Billing&) override { got->push_back("ready"); }
    };
    auto listener = std::make_shared<Listener>();
    listener->got = &got;
    o.billing.Initialize(listener, {"P_0.99"}, outside::Billing::kStandardUser);
    EXPECT_TRUE(o.billing.FinishInit(true));
    EXPECT_FALSE(o.billing.FinishInit(true));
    o.billing.InitiatePurchase(*o.billing.WithID("P_0.99"));
    EXPECT_TRUE(o.billing.FailPurchase("UserCancelled"));
    // The failure already ended this purchase, so it cannot succeed afterwards.
    EXPECT_FALSE(o.billing.CompletePurchase("r", "t"));
    // A listener that is gone hears nothing.
    o.billing.InitiatePurchase(*o.billing.WithID("P_0.99"));
    // This is the test's only owner of the listener, and dropping it is enough to end it: the
    // store does not keep it alive. The purchase is still waiting, so the refusal comes from the
    // missing listener alone.
    listener.reset();
    EXPECT_FALSE(o.billing.CompletePurchase("r", "t"));

    EXPECT_EQ(got, (std::vector<std::string>{"cancel", R"(google {"key":"OnLoginSuccess","uid":"g-7"})", "ready",
                                             "billing fail P_0.99 UserCancelled"}));
}

TEST_F(OutsideServicesTest, TheAndroidSideAnswersAndSendsOnTheMainThreadNextFrame) {
    auto& android = Outside().android;
    EXPECT_TRUE(android.CallStatic("com.zrkt.zrsdkopenapp.ZRSDKOpenApp", "openApp", {"https://example.org"}).is_null());
    // The answer is stored under the class and method joined by a dot, without arguments, so the
    // call with "u" gets it too. Before it is set, the same method answers null.
    android.SetAnswer("com.zrkt.zrsdkopenapp.ZRSDKOpenApp.openApp", false);
    EXPECT_EQ(android.CallStatic("com.zrkt.zrsdkopenapp.ZRSDKOpenApp", "openApp", {"u"}), false);

    // With no receiver the message is refused, not kept for later: "1`0`" is absent from the list
    // at the end.
    EXPECT_FALSE(android.SendToGame("1`0`"));
    std::vector<std::string> received;
    android.SetReceiver([&](const std::string& m) { received.push_back(m); });
    EXPECT_TRUE(android.SendToGame("2`0`token"));
    // True from SendToGame means accepted. The receiver runs only in the next frame.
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
    // Loads again after the stop, so that the last refusal is due to the destroyed scene object
    // and not to the earlier Stop.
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
    // A listener alone is not enough: until a browser is open, both a page start and a close are
    // refused.
    EXPECT_FALSE(web.StartBrowserPage("http://a"));
    EXPECT_FALSE(web.UserClosesBrowser());
    web.OpenBrowser("http://a", {});
    EXPECT_TRUE(web.StartBrowserPage("http://a/next"));
    // A close by the user both tells the listener and ends the open state.
    EXPECT_TRUE(web.UserClosesBrowser());
    EXPECT_FALSE(web.IsBrowserOpen());
    web.StopListening(id);
    web.OpenBrowser("http://b", {});
    // Still true with nobody listening, since the result tells whether a browser is open. That the
    // removed listener stayed silent is seen from the list, which keeps its two entries.
    EXPECT_TRUE(web.StartBrowserPage("http://b/next"));
    EXPECT_EQ(seen, (std::vector<std::string>{"http://a/next", "closed"}));
}

TEST_F(OutsideServicesTest, ARestartGivesAFreshSet) {
    Outside().analytics.Login("10001");
    // The set is fetched again through Outside() after the reset, not through a reference taken
    // before it, which would belong to the old set.
    eng::Engine::instance().reset();
    EXPECT_TRUE(Outside().analytics.calls().empty());
}

}  // namespace
