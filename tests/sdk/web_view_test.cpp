// The web view over both web-view packages: one instance until it is closed,
// the panel size per package, page addresses passed on as reported, headers,
// the close paths and the open-app call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/ZRWebViewInterface.h"
#include "engine/platform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_driver.h"
#include "sdk/OutsideServices.h"
#include "tests/support/ui_fixture.h"

namespace {

using outside::Outside;

// The package is chosen through the reported api level, so a case sets the level before it fetches
// an instance and closes the old one before it changes the level again. A new case that changes
// the level while an instance is alive would test a state that none of these cases covers.
class WebViewTest : public testing_support::UiTest {
protected:
    // The facts are read, changed in one field and written back whole, so everything else the
    // fixture reported about the device stays as it was.
    void UseApiLevel(int level) {
        eng::DeviceFacts facts = eng::device::facts();
        facts.android_api_level = level;
        eng::device::set_facts(facts);
    }
    // The size comes back as a copy, so one taken before Open still holds the old numbers
    // afterwards.
    static eng::Vec2 PanelSize(ZRWebViewInterface* v) { return v->panel->rect().size(); }
};

TEST_F(WebViewTest, OneInstanceUntilClosedThenAFreshOne) {
    UseApiLevel(21);
    ZRWebViewInterface* first = ZRWebViewInterface::inst();
    ASSERT_NE(first, nullptr);
    first->SetTitle("pay");
    EXPECT_EQ(ZRWebViewInterface::inst(), first);
    // Two inst() calls but a single CreateEmbedded: the second call hands out the living instance
    // and does not touch the package.
    EXPECT_EQ(Outside().webView.count("CreateEmbedded"), 1u);
    EXPECT_EQ(first->owner().name(), "ZRWebView");

    int closed = 0;
    first->OnZRWebViewClosed([&] { ++closed; });
    // The reference is taken while the root still lives; after Close and one step it must read as
    // none, which shows that the scene object is destroyed and not merely hidden.
    eng::Ref<eng::SceneObject> firstRoot(&first->owner());
    ZRWebViewInterface::Close();
    EXPECT_EQ(closed, 1);
    step();
    EXPECT_TRUE(eng::is_none(firstRoot));

    ZRWebViewInterface* second = ZRWebViewInterface::inst();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Outside().webView.count("CreateEmbedded"), 2u);  // set up again
    // "pay" was set on the first instance. An empty title here shows that nothing is carried over
    // from it.
    EXPECT_EQ(second->Title->text, "");
    ZRWebViewInterface::Close();
    EXPECT_EQ(closed, 1);  // the callbacks belonged to the first instance
}

// The limit lies between 20 and 21: level 20 gets the in-app browser, 21 and 30 get the embedded
// view. Both neighbours are listed so that an off-by-one in the comparison shows.
TEST_F(WebViewTest, ThePackageFollowsTheApiLevel) {
    struct Case {
        int level;
        bool embedded;
    } cases[] = {{20, false}, {21, true}, {30, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        UseApiLevel(c.level);
        ZRWebViewInterface* v = ZRWebViewInterface::inst();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->useEmbeddedView(), c.embedded);
        EXPECT_EQ(v->embeddedView() != nullptr, c.embedded);
        // The in-app browser reports through one registered listener, while the embedded view
        // needs none. Since the count is checked again after each Close, listeners cannot pile up
        // from one round to the next unnoticed.
        EXPECT_EQ(Outside().webView.browserListeners(), c.embedded ? 0u : 1u);
        ZRWebViewInterface::Close();
        step();
        EXPECT_EQ(Outside().webView.browserListeners(), 0u);  // a closed instance stops listening
    }
}

// A size is applied only when neither side is negative: 800x500 and even 0x0 are taken, while
// 800x-1 leaves both sides alone instead of changing just the width.
TEST_F(WebViewTest, ThePanelSizePerPackage) {
    struct Case {
        int level;
        float w, h;
        bool resized;
    } cases[] = {
        {21, -1, -1, false}, {21, 800, 500, true}, {21, 0, 0, true}, {21, 800, -1, false},
        {19, 800, 500, false},  // the in-app browser covers the screen
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.w << "x" << c.h);
        UseApiLevel(c.level);
        ZRWebViewInterface* v = ZRWebViewInterface::inst();
        ASSERT_NE(v, nullptr);
        // Measured on the fresh instance of this round, because the rows that must not resize are
        // compared with the panel's own size and not with a fixed number.
        eng::Vec2 before = PanelSize(v);
        EXPECT_EQ(v->Open("https://pay.example/a", c.w, c.h), v);
        eng::Vec2 after = PanelSize(v);
        if (c.resized) {
            EXPECT_EQ(after.x, c.w);
            EXPECT_EQ(after.y, c.h);
        } else {
            EXPECT_EQ(after.x, before.x);
            EXPECT_EQ(after.y, before.y);
        }
        // Each row needs a new panel. Without the close, the 800x500 of one row would be the
        // starting size of the next.
        ZRWebViewInterface::Close();
        step();
    }
}

TEST_F(WebViewTest, OpeningLoadsThePageInThePackage) {
    UseApiLevel(21);
    auto other = eng::SceneObject::create("OtherUi");
    ZRWebViewInterface* v = ZRWebViewInterface::inst();
    // Puts the other object last among its siblings after the view was created, so the view can
    // only end up above it if Open moves the view itself.
    other->transform().set_as_last_sibling();
    v->Open("https://pay.example/a");
    // The handle is kept past Close on purpose: stopped() is read from it below, when the
    // interface has already let go of the view.
    auto view = v->embeddedView();
    EXPECT_EQ(view->url(), "https://pay.example/a");
    EXPECT_EQ(view->logLevel(), "Verbose");
    EXPECT_EQ(view->referenceRect()->owner().name(), "content");
    EXPECT_GT(view->frameSize().x, 0);
    // With the other object last at index n, moving the view to the end shifts that object to n-1
    // and gives the view n, hence the difference of one.
    EXPECT_EQ(v->owner().transform().sibling_index(), other->transform().sibling_index() + 1);  // drawn above
    ZRWebViewInterface::Close();
    EXPECT_TRUE(view->stopped());
    step();

    UseApiLevel(20);
    v = ZRWebViewInterface::inst();
    v->Open("https://pay.example/b", 10, 10);
    auto& web = Outside().webView;
    EXPECT_TRUE(web.IsBrowserOpen());
    EXPECT_EQ(web.browserUrl(), "https://pay.example/b");
    EXPECT_TRUE(web.browserOptions().hidesTopBar);
    EXPECT_EQ(web.browserOptions().pageTitle, "");
    ZRWebViewInterface::Close();
    // Close has to shut the browser as well, since it is a window of its own and not part of the
    // instance's panel.
    EXPECT_FALSE(web.IsBrowserOpen());
}

TEST_F(WebViewTest, APageAddressReachesTheCallerAsReported) {
    // The query is percent-encoded: "%2Fdone%3Fok%3D1" reads "/done?ok=1" once decoded. The caller
    // must get the encoded form, as decoding would turn the inner "?" and "=" into parts of the
    // outer address.
    const std::string url = "https://sdk.example/cb?next=%2Fdone%3Fok%3D1";
    for (int level : {21, 20}) {
        SCOPED_TRACE(level);
        UseApiLevel(level);
        ZRWebViewInterface* v = ZRWebViewInterface::inst();
        std::vector<std::string> pages;
        v->OnZRWebViewPageStarted([&](const std::string& u) { pages.push_back(u); });
        v->Open("https://sdk.example/login");
        // Drops what opening the login page logged, so the line looked for below comes from the
        // page start.
        log->clear();
        // Each package reports a page start by its own route, the embedded view itself or the
        // in-app browser's listener, and both must end in the same callback and the same log text.
        if (level > 20) ASSERT_TRUE(v->embeddedView()->StartPage(url));
        else ASSERT_TRUE(Outside().webView.StartBrowserPage(url));
        EXPECT_EQ(pages, std::vector<std::string>{url});
        EXPECT_TRUE(log->has(eng::LogLevel::Info, "ZRWebViewInterface: 跳转到页面：" + url +
                                                       "\n解码后：https://sdk.example/cb?next=/done?ok=1"));
        ZRWebViewInterface::Close();
        step();
    }
}

// Account pages carry tokens in their queries, also inside an encoded return
// address: the caller gets the address whole, the log never the secrets.
TEST_F(WebViewTest, APageAddressIsLoggedWithItsSecretsMasked) {
    // For an address as reported, logged is the masked raw form and decoded the masked form after
    // one round of decoding; both stand in one log entry.
    struct Case {
        std::string url, logged, decoded;
    };
    // The secret sits in the query, in the fragment, in an address encoded once and in one encoded
    // twice. The mask must stop at the separator in whatever encoding it has: "&", "%26" or
    // "%2526", so that the fields after it stay readable. The last row decodes by one level only,
    // from "%253D" to "%3D".
    const Case cases[] = {
        {"https://sdk.example/cb?access_token=AT-1&state=s", "https://sdk.example/cb?access_token=***&state=s",
         "https://sdk.example/cb?access_token=***&state=s"},
        {"https://sdk.example/cb#token=TK-2&expires=60", "https://sdk.example/cb#token=***&expires=60",
         "https://sdk.example/cb#token=***&expires=60"},
        {"https://sdk.example/go?next=https%3A%2F%2Fgame%2Fcb%3Ftoken%3DTK-3%26n%3D1",
         "https://sdk.example/go?next=https%3A%2F%2Fgame%2Fcb%3Ftoken%3D***%26n%3D1",
         "https://sdk.example/go?next=https://game/cb?token=***&n=1"},
        {"https://sdk.example/go?r=a%253Faccess_token%253DAT-4%2526x%253D2",
         "https://sdk.example/go?r=a%253Faccess_token%253D***%2526x%253D2", "https://sdk.example/go?r=a%3Faccess_token%3D***%26x%3D2"},
    };
    UseApiLevel(21);
    ZRWebViewInterface* v = ZRWebViewInterface::inst();
    std::vector<std::string> pages;
    v->OnZRWebViewPageStarted([&](const std::string& u) { pages.push_back(u); });
    v->Open("https://sdk.example/login");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        log->clear();
        // Emptied for each row, so the comparison also proves that one page start gives exactly
        // one callback.
        pages.clear();
        ASSERT_TRUE(v->embeddedView()->StartPage(c.url));
        EXPECT_EQ(pages, std::vector<std::string>{c.url});
        EXPECT_TRUE(log->has(eng::LogLevel::Info, "ZRWebViewInterface: 跳转到页面：" + c.logged + "\n解码后：" + c.decoded))
            << (log->entries().empty() ? "" : log->entries().back().text);
        // Looks through every entry since the clear, whatever its level, so a secret leaking
        // through some other message fails the case too.
        for (const auto& e : log->entries())
            for (const char* secret : {"AT-1", "TK-2", "TK-3", "AT-4"}) EXPECT_EQ(e.text.find(secret), std::string::npos) << e.text;
    }
    ZRWebViewInterface::Close();
    step();
}

TEST_F(WebViewTest, CloseWithNothingOpenDoesNothing) {
    log->clear();
    ZRWebViewInterface::Close();
    // Close must not set up an instance just to close it; the empty call list shows that the
    // package was left alone.
    EXPECT_TRUE(Outside().webView.calls().empty());

    UseApiLevel(21);
    int closed = 0;
    ZRWebViewInterface::inst()->OnZRWebViewClosed([&] { ++closed; });
    ZRWebViewInterface::Close();
    ZRWebViewInterface::Close();  // the instance is already gone
    EXPECT_EQ(closed, 1);
}

TEST_F(WebViewTest, EveryClosePathEndsInClose) {
    // The player closes the in-app browser itself.
    UseApiLevel(20);
    int closed = 0;
    ZRWebViewInterface* v = ZRWebViewInterface::inst();
    v->OnZRWebViewClosed([&] { ++closed; });
    v->Open("https://sdk.example/login");
    // Here the package reports the closing and the interface follows, the reverse of the usual
    // direction. The closed callback must still run, once.
    ASSERT_TRUE(Outside().webView.UserClosesBrowser());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Outside().webView.count("CloseBrowser"), 0u);  // it was closed already
    step();

    // The panel's close button.
    UseApiLevel(21);
    // The earlier pointer belongs to an instance that is gone, so both the pointer and the
    // callback have to be set anew. The shared counter goes on from 1 to 2.
    v = ZRWebViewInterface::inst();
    v->OnZRWebViewClosed([&] { ++closed; });
    v->Open("https://sdk.example/login");
    step();
    // The driver is handed step() so that it can let frames pass while it works the pointer.
    eng::ui::PointerDriver driver([this] { step(); });
    ASSERT_TRUE(driver.click("ZRWebView/panel/topBar/BtnClose"));
    EXPECT_EQ(closed, 2);
    step();
    EXPECT_EQ(eng::Scenes::find("ZRWebView"), nullptr);
}

TEST_F(WebViewTest, HeaderFieldsOnlyOnTheEmbeddedViewAndValuesStayOutOfTheLog) {
    UseApiLevel(21);
    ZRWebViewInterface* v = ZRWebViewInterface::inst();
    v->SetHeaderField("X-Session", "sess-secret-1");
    EXPECT_EQ(v->embeddedView()->headers().at("X-Session"), "sess-secret-1");
    // The field's name may be logged but its value may not, which is why the two are looked for
    // separately.
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "SetHeaderField: X-Session"));
    EXPECT_FALSE(log->has(eng::LogLevel::Info, "sess-secret-1"));
    ZRWebViewInterface::Close();
    step();

    UseApiLevel(20);
    v = ZRWebViewInterface::inst();
    // Without the clear, lines from the first half could satisfy or spoil the checks on the
    // second.
    log->clear();
    v->SetHeaderField("X-Session", "sess-secret-2");
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "can not call SetHeaderField"));
    EXPECT_FALSE(log->has(eng::LogLevel::Info, "sess-secret-2"));
    EXPECT_EQ(Outside().webView.lastEmbedded(), nullptr);
}

TEST_F(WebViewTest, TheEmbeddedViewFollowsTheScreen) {
    UseApiLevel(21);
    ZRWebViewInterface* v = ZRWebViewInterface::inst();
    v->Open("https://sdk.example/login");
    step();
    auto view = v->embeddedView();
    // Counted after a first step, when the view has been fitted to the panel; only calls beyond
    // this number matter below.
    size_t fits = view->count("UpdateFrame");
    step();
    EXPECT_EQ(view->count("UpdateFrame"), fits);  // nothing changed
    eng::Screen::set_size(1000, 1000);  // another shape: the canvas changes size
    step();
    // One change of shape gives exactly one more fit, so the view is refitted on a change and not
    // on each frame.
    EXPECT_EQ(view->count("UpdateFrame"), fits + 1);
}

TEST_F(WebViewTest, AnotherAppTakesTheAddressWhenTheHelperSaysSo) {
    auto& android = Outside().android;
    // With no answer set for the helper the result is false, so a device without an answering
    // helper counts as not having opened the app.
    EXPECT_FALSE(ZRWebViewInterface::OpenApplicationUrl("alipays://pay?id=1", false));  // no answer
    android.SetAnswer("com.zrkt.zrsdkopenapp.ZRSDKOpenApp.openApp", true);
    EXPECT_TRUE(ZRWebViewInterface::OpenApplicationUrl("alipays://pay?id=2", true));
    // The helper receives the address alone; the bool given to OpenApplicationUrl is not among its
    // arguments.
    EXPECT_EQ(android.lastArgs("CallStatic"),
              (eng::Json{{"class", "com.zrkt.zrsdkopenapp.ZRSDKOpenApp"}, {"method", "openApp"},
                         {"args", {"alipays://pay?id=2"}}}));
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "open app url:alipays://pay?id=2"));
}

}  // namespace
