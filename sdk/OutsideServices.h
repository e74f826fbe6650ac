#pragma once
// The outside services the client talks to through their vendors' SDKs: crash
// reports, analytics, install attribution, Google, Facebook and Apple sign-in,
// store billing, the Android bridge with its message receiver and the web
// views. None of them exists on this platform, so each
// is a stand-in that records every call (in order, with its arguments) and
// keeps the callbacks a real SDK would answer later; a test, or the host,
// answers them. Answers run on the main thread, at once.
//
// Calls may carry keys (the attribution key, the crash reporter's id): they are
// kept in memory for tests to check and never written to the log.
//
// `Outside()` is the device's one set of services; an engine reset (a process
// restart) gives a fresh set.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <memory>

#include "engine/json.h"
#include "engine/scene.h"
#include "engine/ui/rect.h"

namespace outside {

struct Call {
    std::string method;
    eng::Json args;  // an object, keys as the SDK names its parameters
};

class ServiceFake {
public:
    explicit ServiceFake(std::string name) : _name(std::move(name)) {}
    const std::string& name() const { return _name; }
    const std::vector<Call>& calls() const { return _calls; }
    std::vector<Call> callsOf(std::string_view method) const;
    size_t count(std::string_view method) const;
    // The arguments of the newest call of `method`; null when there was none.
    eng::Json lastArgs(std::string_view method) const;

    // Test side: every call from now on throws, as a failing SDK would, and
    // is not recorded.
    void SetThrowing(bool on) { _throwing = on; }

protected:
    void Record(std::string method, eng::Json args = eng::Json::object());

private:
    std::string _name;
    std::vector<Call> _calls;
    bool _throwing = false;
};

// A callback a test answers once; answering when nothing waits does nothing
// and says so.
template <class... A>
class Pending {
public:
    void Keep(std::function<void(A...)> fn) { _fn = std::move(fn); }
    bool waiting() const { return static_cast<bool>(_fn); }
    bool Answer(A... a) {
        if (!_fn) return false;
        auto fn = std::move(_fn);
        _fn = nullptr;
        fn(a...);
        return true;
    }

private:
    std::function<void(A...)> _fn;
};

class CrashReporter : public ServiceFake {
public:
    CrashReporter() : ServiceFake("crash reporter") {}
    void Start(const std::string& appId, const std::string& minimumLevel, bool catchUncaught);
    void SetUserId(const std::string& userId);
    void Report(const std::string& level, const std::string& text);
    bool started() const { return count("Start") > 0; }
};

class Analytics : public ServiceFake {
public:
    // One project the SDK reports to.
    struct Config {
        std::string appId, serverUrl;
        std::string mode = "NORMAL";
        std::string timeZone;
        std::string networkType = "DEFAULT";
        bool enableLog = false;
    };
    // The SDK's automatic events.
    static constexpr const char* kAutoEvents[] = {"APP_START", "APP_END", "APP_CRASH", "APP_INSTALL"};

    Analytics() : ServiceFake("analytics") {}
    void Init(const Config& config);
    void EnableAutoTrack(const std::vector<std::string>& events);
    void Login(const std::string& accountId);
    void Logout();
    void Track(const std::string& event, const eng::Json& properties = eng::Json::object());
    // Starts the duration timer of an event name.
    void TimeEvent(const std::string& event);
    // The user attributes: set, set once, numeric add, list append.
    void UserSet(const eng::Json& properties);
    void UserSetOnce(const eng::Json& properties);
    void UserAdd(const eng::Json& properties);
    void UserAppend(const eng::Json& properties);
    // Asked for the super properties at every event.
    void SetDynamicSuperProperties(std::function<eng::Json()> provider);
    std::string GetDistinctId();
    std::string GetDeviceId();

    // Test side: what the registered provider gives now (null without one).
    eng::Json DynamicSuperProperties() const { return _provider ? _provider() : eng::Json(); }

private:
    std::function<eng::Json()> _provider;
};

class Attribution : public ServiceFake {
public:
    Attribution() : ServiceFake("attribution") {}
    void Init(const std::string& devKey, const std::string& appleAppId);
    void Start();
    void SetDebugLog(bool on);
    // An in-app event: a name with text values.
    void LogEvent(const std::string& event, const std::map<std::string, std::string>& values = {});
};

// The activity's side of Google sign-in: the game calls its methods through
// the Android bridge ("Java_GoogleInit", "Java_GoogleLogin",
// "Java_GoogleLogout") and gets the outcome as a bridge message.
class GoogleSignIn : public ServiceFake {
public:
    GoogleSignIn() : ServiceFake("google sign-in") {}
    void Init();
    void SignIn();
    void SignOut();
    // Test side: the activity answers the sign-in it was asked for, with
    // {"key":"OnLoginSuccess","uid"} or {"key":"OnLoginFail","errmsg"} sent to
    // the game (next frame); false when no sign-in waits or nothing receives.
    bool AnswerSignIn(const std::string& accountId);
    bool FailSignIn(const std::string& error);

private:
    bool Send(const eng::Json& message);
    bool _asked = false;
};

// One login's outcome: an error text, a cancel, or the SDK's raw JSON text.
struct FacebookLoginResult {
    std::string error;
    bool cancelled = false;
    std::string rawResult;
};

class Facebook : public ServiceFake {
public:
    Facebook() : ServiceFake("facebook") {}
    bool IsInitialized() const { return _initialised; }
    // The set-up completes in the next frame, as the SDK's does, unless a test
    // answers it first.
    void Init(std::function<void()> onInitComplete, std::function<void(bool shown)> onHideUnity);
    void ActivateApp();
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(const FacebookLoginResult&)> onResult);
    void LogOut();
    // An app event with an optional value to sum and its parameters.
    void LogAppEvent(const std::string& event, std::optional<double> valueToSum = std::nullopt,
                     const eng::Json& parameters = eng::Json::object());
    void LogPurchase(double amount, const std::string& currency, const eng::Json& parameters = eng::Json::object());
    // Test side: the set-up ends, done or not; a login's answers.
    bool FinishInit();
    bool FailInit();
    bool AnswerLogIn(const std::string& userId);  // raw {"user_id": userId}
    bool AnswerLogInRaw(const std::string& rawResult);
    bool FailLogIn(const std::string& error);
    bool CancelLogIn();

private:
    bool EndInit(bool initialised);
    bool _initialised = false;
    Pending<> _init;
    Pending<const FacebookLoginResult&> _login;
};

class AppleSignIn : public ServiceFake {
public:
    AppleSignIn() : ServiceFake("apple sign-in") {}
    void SignIn(std::function<void(const std::string& error, const std::string& accountId)> onDone);
    // Test side.
    bool Answer(const std::string& error, const std::string& accountId);

private:
    Pending<const std::string&, const std::string&> _done;
};

// Store billing of consumable products. The store listener gets the set-up's
// end, each bought product (to complete or leave pending) and each failure;
// failures carry the reason's name: PurchasingUnavailable, NoProductsAvailable
// or AppNotKnown for the set-up; PurchasingUnavailable,
// ExistingPurchasePending, ProductUnavailable, SignatureInvalid,
// UserCancelled, PaymentDeclined, DuplicateTransaction or Unknown for a purchase.
struct Product {
    std::string id, storeSpecificId;
    bool availableToPurchase = true;
};
struct PurchasedProduct {
    std::string id, receipt, transactionId;
};
enum class ProcessingResult { Complete, Pending };

class Billing;
class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void OnInitializeFailed(const std::string& error) = 0;
    virtual ProcessingResult ProcessPurchase(const PurchasedProduct& args) = 0;
    virtual void OnPurchaseFailed(const Product& product, const std::string& failureReason) = 0;
    virtual void OnInitialized(Billing& controller) = 0;
};

class Billing : public ServiceFake {
public:
    static constexpr const char* kStandardUser = "StandardUser";
    Billing() : ServiceFake("billing") {}
    // The purchasing module with its consumables and the fake store's UI mode.
    void Initialize(std::weak_ptr<StoreListener> listener, const std::vector<std::string>& consumableIds,
                    const std::string& fakeStoreMode);
    // A product the store knows; null otherwise.
    const Product* WithID(const std::string& id) const;
    void InitiatePurchase(const Product& product);
    // Bought products left pending, until confirmed.
    void ConfirmPendingPurchase(const std::string& transactionId);
    const std::vector<PurchasedProduct>& pending() const { return _pending; }

    // Test side. The store knows the configured ids; one may be unavailable.
    void SetAvailable(const std::string& id, bool available);
    bool FinishInit(bool ok);  // false: PurchasingUnavailable
    bool FailInit(const std::string& reason);
    // The purchase started last is bought, or fails.
    bool CompletePurchase(const std::string& receipt, const std::string& transactionId);
    bool FailPurchase(const std::string& reason);
    // The store hands over a bought product nobody started now (one left
    // pending before); false without a listener.
    bool DeliverPurchase(const std::string& productId, const std::string& receipt, const std::string& transactionId);

private:
    std::shared_ptr<StoreListener> Listener() const { return _listener.lock(); }
    std::weak_ptr<StoreListener> _listener;
    std::vector<Product> _products;
    std::set<std::string> _unavailable;
    bool _initialising = false;
    std::optional<Product> _buying;
    std::vector<PurchasedProduct> _pending;
};

// Calls into the Android side by method name with text arguments, and the text
// messages it sends back to the game's one receiver.
class AndroidBridge : public ServiceFake {
public:
    AndroidBridge() : ServiceFake("android bridge") {}
    // A public method of the current activity; the answer a test set for the
    // method, else null.
    eng::Json CallActivity(const std::string& method, const std::vector<std::string>& args = {});
    // A static method of a class ("com.zrkt.zrsdkopenapp.ZRSDKOpenApp", "openApp").
    eng::Json CallStatic(const std::string& className, const std::string& method,
                         const std::vector<std::string>& args = {});
    // The game's receiver of messages from the Android side (one; a new one
    // replaces it).
    void SetReceiver(std::function<void(const std::string& message)> receiver);

    // Test side.
    void SetAnswer(const std::string& method, eng::Json answer);
    // Delivered to the receiver on the main thread in the next frame, as the
    // platform delivers them; false when there is no receiver.
    bool SendToGame(const std::string& message);

private:
    std::map<std::string, eng::Json> _answers;
    std::function<void(const std::string&)> _receiver;
};

// The two web-view packages. The embedded one draws a view over a UI
// rectangle; the in-app browser covers the screen and reports through its one
// bridge object.
class EmbeddedWebView : public ServiceFake {
public:
    explicit EmbeddedWebView(eng::Ref<eng::SceneObject> viewObject)
        : ServiceFake("embedded web view"), _object(std::move(viewObject)) {}
    // The object made from the package's view template.
    const eng::Ref<eng::SceneObject>& viewObject() const { return _object; }
    void SetReferenceRect(eng::Ref<eng::LayoutRect> rect);
    const eng::Ref<eng::LayoutRect>& referenceRect() const { return _reference; }
    // Covers the reference rectangle as it is now.
    void UpdateFrame();
    eng::Vec2 frameSize() const { return _frame; }
    void Load(const std::string& url);
    void Stop();
    // Sent with every page request from now on.
    void SetHeaderField(const std::string& key, const std::string& value);
    void SetLogLevel(const std::string& level);
    void OnPageStarted(std::function<void(const std::string& url)> fn) { _pageStarted = std::move(fn); }

    const std::string& url() const { return _url; }
    bool stopped() const { return _stopped; }
    const std::map<std::string, std::string>& headers() const { return _headers; }
    const std::string& logLevel() const { return _logLevel; }
    // Test side: a page begins to load; false once the view stopped or its
    // object is gone.
    bool StartPage(const std::string& url);

private:
    eng::Ref<eng::SceneObject> _object;
    eng::Ref<eng::LayoutRect> _reference;
    eng::Vec2 _frame;
    std::string _url, _logLevel;
    bool _stopped = false;
    std::map<std::string, std::string> _headers;
    std::function<void(const std::string&)> _pageStarted;
};

// What the in-app browser shows around the page.
struct BrowserOptions {
    std::string pageTitle, backButtonText, barBackgroundColor, textColor;
    bool hidesTopBar = false, hidesHistoryButtons = false, hidesDefaultSpinner = false, pinchAndZoomEnabled = false;
};

class WebView : public ServiceFake {
public:
    WebView() : ServiceFake("web view") {}
    // The embedded package: a view for the object made from its template.
    std::shared_ptr<EmbeddedWebView> CreateEmbedded(eng::Ref<eng::SceneObject> viewObject);
    // The newest embedded view still held by its owner; none otherwise.
    std::shared_ptr<EmbeddedWebView> lastEmbedded() const { return _lastEmbedded.lock(); }

    // The in-app browser.
    void OpenBrowser(const std::string& url, const BrowserOptions& options);
    void CloseBrowser();
    bool IsBrowserOpen() const { return _browserOpen; }
    const std::string& browserUrl() const { return _browserUrl; }
    const BrowserOptions& browserOptions() const { return _browserOptions; }
    // The bridge object's events: a page starts, the player closed the
    // browser. Answers an id for StopListening.
    int ListenBrowser(std::function<void(const std::string& url)> onPageStarted, std::function<void()> onClosed);
    void StopListening(int id);
    size_t browserListeners() const { return _listeners.size(); }

    // Test side: a page begins to load in the open browser; the player closes
    // it. Both false when no browser is open.
    bool StartBrowserPage(const std::string& url);
    bool UserClosesBrowser();

private:
    struct Listener {
        int id;
        std::function<void(const std::string&)> pageStarted;
        std::function<void()> closed;
    };
    std::weak_ptr<EmbeddedWebView> _lastEmbedded;
    bool _browserOpen = false;
    std::string _browserUrl;
    BrowserOptions _browserOptions;
    std::vector<Listener> _listeners;
    int _nextListener = 1;
};

struct OutsideServices {
    CrashReporter crash;
    Analytics analytics;
    Attribution attribution;
    GoogleSignIn google;
    Facebook facebook;
    AppleSignIn apple;
    Billing billing;
    AndroidBridge android;
    WebView webView;
};

OutsideServices& Outside();

}  // namespace outside
