/*
 * Stands in for the outside SDKs by noting calls with their arguments and holding the state and
 * callbacks needed to answer them later. Calls go through Record, which either appends to the
 * service's own list or throws, so it comes first in the game-facing methods and a failing call
 * leaves their other state alone. The answering methods return false when nothing waits for them,
 * and clear the waiting state before calling back, so a callback may start the next request. The
 * services reach one another through Outside(): Google sign-in is asked for through the Android
 * bridge, and its outcome returns as a message through that bridge.
 */
#include "sdk/OutsideServices.h"

#include "engine/error.h"
#include "engine/runtime.h"

namespace outside {

// Copies the matching calls, oldest first, so the result stays valid when later calls grow the
// list.
std::vector<Call> ServiceFake::callsOf(std::string_view method) const {
    std::vector<Call> out;
    for (const auto& c : _calls)
        if (c.method == method) out.push_back(c);
    return out;
}

size_t ServiceFake::count(std::string_view method) const {
    size_t n = 0;
    // The comparison adds 1 or 0: after Init, Track, Track, a count of "Track" gives 2.
    for (const auto& c : _calls) n += c.method == method;
    return n;
}

eng::Json ServiceFake::lastArgs(std::string_view method) const {
    // Walks from the back so the newest match wins. A call recorded without arguments gives an
    // empty object, which keeps it distinct from the null for no call.
    for (auto it = _calls.rbegin(); it != _calls.rend(); ++it)
        if (it->method == method) return it->args;
    return nullptr;
}

void ServiceFake::Record(std::string method, eng::Json args) {
    // Thrown before the push, so a failed call never shows up in the counts. For the billing
    // service and "Purchase" the text is "billing Purchase failed".
    if (_throwing) throw eng::Exception("SdkException", _name + " " + method + " failed");
    _calls.push_back({std::move(method), std::move(args)});
}

// ---------------------------------------------------------------- crash reports, analytics, attribution

void CrashReporter::Start(const std::string& appId, const std::string& minimumLevel, bool catchUncaught) {
    Record("Start", {{"appId", appId}, {"minimumLevel", minimumLevel}, {"catchUncaught", catchUncaught}});
}
void CrashReporter::SetUserId(const std::string& userId) { Record("SetUserId", {{"userId", userId}}); }
void CrashReporter::Report(const std::string& level, const std::string& text) {
    Record("Report", {{"level", level}, {"text", text}});
}

void Analytics::Init(const Config& c) {
    Record("Init", {{"appId", c.appId},
                   {"serverUrl", c.serverUrl},
                   {"mode", c.mode},
                   {"timeZone", c.timeZone},
                   {"networkType", c.networkType},
                   {"enableLog", c.enableLog}});
}
void Analytics::EnableAutoTrack(const std::vector<std::string>& events) { Record("EnableAutoTrack", {{"events", events}}); }
void Analytics::Login(const std::string& accountId) { Record("Login", {{"accountId", accountId}}); }
void Analytics::Logout() { Record("Logout"); }
// Keeps only the properties passed in; the dynamic provider is not asked here, so its values are
// absent from the recorded call.
void Analytics::Track(const std::string& event, const eng::Json& properties) {
    Record("Track", {{"event", event}, {"properties", properties}});
}
void Analytics::TimeEvent(const std::string& event) { Record("TimeEvent", {{"event", event}}); }
void Analytics::UserSet(const eng::Json& properties) { Record("UserSet", {{"properties", properties}}); }
void Analytics::UserSetOnce(const eng::Json& properties) { Record("UserSetOnce", {{"properties", properties}}); }
void Analytics::UserAdd(const eng::Json& properties) { Record("UserAdd", {{"properties", properties}}); }
void Analytics::UserAppend(const eng::Json& properties) { Record("UserAppend", {{"properties", properties}}); }
void Analytics::SetDynamicSuperProperties(std::function<eng::Json()> provider) {
    // A function has no JSON form, so the record shows only that a provider was set; a later
    // provider replaces this one.
    Record("SetDynamicSuperProperties");
    _provider = std::move(provider);
}
// The SDK's own ids, not the device's: nothing the game must hide.
std::string Analytics::GetDistinctId() {
    Record("GetDistinctId");
    return "ta-distinct-0001";
}
std::string Analytics::GetDeviceId() {
    Record("GetDeviceId");
    return "ta-device-0001";
}

void Attribution::Init(const std::string& devKey, const std::string& appleAppId) {
    Record("Init", {{"devKey", devKey}, {"appleAppId", appleAppId}});
}
void Attribution::Start() { Record("Start"); }
void Attribution::SetDebugLog(bool on) { Record("SetDebugLog", {{"on", on}}); }
void Attribution::LogEvent(const std::string& event, const std::map<std::string, std::string>& values) {
    // Starting from an explicit object makes an empty map record as {} and not as null.
    eng::Json v = eng::Json::object();
    for (const auto& [key, value] : values) v[key] = value;
    Record("LogEvent", {{"event", event}, {"values", v}});
}

// ---------------------------------------------------------------- sign-in

void GoogleSignIn::Init() { Record("Init"); }
void GoogleSignIn::SignIn() {
    Record("SignIn");
    // Set only after Record has returned, so a sign-in that threw leaves nothing for AnswerSignIn
    // or FailSignIn to answer.
    _asked = true;
}
void GoogleSignIn::SignOut() { Record("SignOut"); }
bool GoogleSignIn::Send(const eng::Json& message) {
    if (!_asked) return false;
    // One request takes one answer: a second answer without a new SignIn returns false.
    _asked = false;
    return Outside().android.SendToGame(message.dump());
}
bool GoogleSignIn::AnswerSignIn(const std::string& accountId) {
    return Send({{"key", "OnLoginSuccess"}, {"uid", accountId}});
}
bool GoogleSignIn::FailSignIn(const std::string& error) { return Send({{"key", "OnLoginFail"}, {"errmsg", error}}); }

void Facebook::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) {
    Record("Init");
    (void)onHideUnity;  // the game is never hidden here
    _init.Keep(std::move(onInitComplete));
    // Looks the service up when the task runs instead of capturing this, since a reset may have
    // replaced the set by then. If FinishInit or FailInit came first, nothing waits any more and
    // this EndInit changes nothing.
    eng::Engine::instance().post([] { Outside().facebook.EndInit(true); });
}
bool Facebook::EndInit(bool initialised) {
    if (!_init.waiting()) return false;
    // Set before the callback runs, so IsInitialized already tells it the outcome. The callback
    // takes no argument and runs after a failure too.
    _initialised = initialised;
    return _init.Answer();
}
bool Facebook::FinishInit() { return EndInit(true); }
bool Facebook::FailInit() { return EndInit(false); }
void Facebook::ActivateApp() { Record("ActivateApp"); }
void Facebook::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                        std::function<void(const FacebookLoginResult&)> onResult) {
    Record("LogIn", {{"permissions", permissions}});
    // A login started while another waits replaces its callback, and the earlier one is then never
    // answered.
    _login.Keep(std::move(onResult));
}
void Facebook::LogOut() { Record("LogOut"); }
void Facebook::LogAppEvent(const std::string& event, std::optional<double> valueToSum, const eng::Json& parameters) {
    // A missing value is recorded as null, so it can be told from a real value of 0.
    Record("LogAppEvent",
           {{"event", event}, {"valueToSum", valueToSum ? eng::Json(*valueToSum) : eng::Json()}, {"parameters", parameters}});
}
void Facebook::LogPurchase(double amount, const std::string& currency, const eng::Json& parameters) {
    Record("LogPurchase", {{"amount", amount}, {"currency", currency}, {"parameters", parameters}});
}
bool Facebook::AnswerLogIn(const std::string& userId) {
    return AnswerLogInRaw(eng::Json{{"user_id", userId}, {"access_token", "fb-token"}}.dump());
}
bool Facebook::AnswerLogInRaw(const std::string& rawResult) {
    FacebookLoginResult r;
    // Leaves error empty and cancelled false, which sets this result apart from those of FailLogIn
    // and CancelLogIn. The text is passed on unparsed, so malformed JSON reaches the game as it
    // stands.
    r.rawResult = rawResult;
    return _login.Answer(r);
}
bool Facebook::FailLogIn(const std::string& error) {
    FacebookLoginResult r;
    r.error = error;
    return _login.Answer(r);
}
bool Facebook::CancelLogIn() {
    FacebookLoginResult r;
    r.cancelled = true;
    return _login.Answer(r);
}

void AppleSignIn::SignIn(std::function<void(const std::string&, const std::string&)> onDone) {
    Record("SignIn");
    _done.Keep(std::move(onDone));
}
bool AppleSignIn::Answer(const std::string& error, const std::string& accountId) {
    return _done.Answer(error, accountId);
}

// ---------------------------------------------------------------- billing

void Billing::Initialize(std::weak_ptr<StoreListener> listener, const std::vector<std::string>& consumableIds,
                         const std::string& fakeStoreMode) {
    // Recorded as "Init", not under the method's name; likewise InitiatePurchase records
    // "Purchase" and ConfirmPendingPurchase records "Consume". Lookups by method must use these
    // names.
    Record("Init", {{"productIds", consumableIds}, {"fakeStoreMode", fakeStoreMode}});
    _listener = std::move(listener);
    _products.clear();
    // Rebuilds the list with everything available, undoing earlier SetAvailable calls. An id
    // "coins" gets the store id "gp.coins".
    for (const std::string& id : consumableIds) _products.push_back({id, "gp." + id, true});
    _initialising = true;
}
// The pointer leads into the product list, so it must not be used after another Initialize or a
// failed set-up, both of which clear that list.
const Product* Billing::WithID(const std::string& id) const {
    for (const Product& p : _products)
        if (p.id == id) return &p;
    return nullptr;
}
void Billing::InitiatePurchase(const Product& product) {
    Record("Purchase", {{"productId", product.id}});
    // Holds a copy, so the purchase does not depend on the product list. Availability is not
    // checked here, and a second purchase replaces one still unanswered.
    _buying = product;
}
void Billing::ConfirmPendingPurchase(const std::string& transactionId) {
    Record("Consume", {{"transactionId", transactionId}});
    // Removes whatever carries this transaction id; an unknown id removes nothing, though the call
    // is still recorded.
    std::erase_if(_pending, [&](const PurchasedProduct& p) { return p.transactionId == transactionId; });
}
void Billing::SetAvailable(const std::string& id, bool available) {
    for (Product& p : _products)
        if (p.id == id) p.availableToPurchase = available;
}
bool Billing::FinishInit(bool ok) {
    if (!ok) return FailInit("PurchasingUnavailable");
    // Locking the weak pointer keeps the listener alive for the whole call; if its owner has
    // dropped it, the set-up stays unanswered.
    auto listener = Listener();
    if (!_initialising || !listener) return false;
    _initialising = false;
    listener->OnInitialized(*this);
    return true;
}
bool Billing::FailInit(const std::string& reason) {
    auto listener = Listener();
    if (!_initialising || !listener) return false;
    _initialising = false;
    // Emptied before the listener hears of the failure, so WithID already gives null inside its
    // callback.
    _products.clear();
    listener->OnInitializeFailed(reason);
    return true;
}
bool Billing::CompletePurchase(const std::string& receipt, const std::string& transactionId) {
    if (!_buying) return false;
    // The id is copied out because reset destroys the product, and reset comes first so that
    // ProcessPurchase may start another purchase without having it wiped.
    const std::string id = _buying->id;
    _buying.reset();
    return DeliverPurchase(id, receipt, transactionId);
}
bool Billing::FailPurchase(const std::string& reason) {
    auto listener = Listener();
    if (!_buying || !listener) return false;
    const Product product = *_buying;
    _buying.reset();
    listener->OnPurchaseFailed(product, reason);
    return true;
}
bool Billing::DeliverPurchase(const std::string& productId, const std::string& receipt,
                              const std::string& transactionId) {
    auto listener = Listener();
    if (!listener) return false;
    const PurchasedProduct bought{productId, receipt, transactionId};
    // Complete consumes the product at once. Otherwise it joins the pending list, but only after
    // ProcessPurchase has returned, so confirming it from inside that call finds nothing to
    // remove.
    if (listener->ProcessPurchase(bought) == ProcessingResult::Complete) {
        Record("Consume", {{"transactionId", transactionId}});
    } else {
        Record("Pending", {{"transactionId", transactionId}});
        _pending.push_back(bought);
    }
    return true;
}

// ---------------------------------------------------------------- Android

eng::Json AndroidBridge::CallActivity(const std::string& method, const std::vector<std::string>& args) {
    // A Google method is recorded twice, here as "CallActivity" and by the Google service under
    // its own name, for example "SignIn" for "Java_GoogleLogin".
    Record("CallActivity", {{"method", method}, {"args", args}});
    // The activity's own Google sign-in.
    if (method == "Java_GoogleInit") Outside().google.Init();
    else if (method == "Java_GoogleLogin") Outside().google.SignIn();
    else if (method == "Java_GoogleLogout") Outside().google.SignOut();
    auto it = _answers.find(method);
    return it == _answers.end() ? eng::Json() : it->second;
}
eng::Json AndroidBridge::CallStatic(const std::string& className, const std::string& method,
                                    const std::vector<std::string>& args) {
    Record("CallStatic", {{"class", className}, {"method", method}, {"args", args}});
    // Answers for static methods are keyed by class and method joined with a dot: class "a.B" and
    // method "run" look up "a.B.run", the text SetAnswer must be given.
    auto it = _answers.find(className + "." + method);
    return it == _answers.end() ? eng::Json() : it->second;
}
void AndroidBridge::SetReceiver(std::function<void(const std::string&)> receiver) {
    _receiver = std::move(receiver);
}
void AndroidBridge::SetAnswer(const std::string& method, eng::Json answer) { _answers[method] = std::move(answer); }
bool AndroidBridge::SendToGame(const std::string& message) {
    if (!_receiver) return false;
    // The receiver in place at delivery gets it (the set may have been reset).
    eng::Engine::instance().post([message] {
        if (auto& r = Outside().android._receiver) r(message);
    });
    // True means only that the message was queued; the receiver has not seen it yet.
    return true;
}

// ---------------------------------------------------------------- web views

void EmbeddedWebView::SetReferenceRect(eng::Ref<eng::LayoutRect> rect) {
    Record("SetReferenceRect");
    _reference = std::move(rect);
}
void EmbeddedWebView::UpdateFrame() {
    Record("UpdateFrame");
    // Takes a snapshot of the size: later changes to the rectangle need another UpdateFrame. If
    // the rectangle is gone, the last size stays.
    if (eng::LayoutRect* r = _reference.get()) _frame = r->rect().size();
}
void EmbeddedWebView::Load(const std::string& url) {
    Record("Load", {{"url", url}});
    _url = url;
    // Loading again revives a stopped view, so StartPage can report pages once more.
    _stopped = false;
}
void EmbeddedWebView::Stop() {
    Record("Stop");
    _stopped = true;
}
void EmbeddedWebView::SetHeaderField(const std::string& key, const std::string& value) {
    // Only the key goes into the call record; the value is found through headers().
    Record("SetHeaderField", {{"key", key}});
    _headers[key] = value;
}
void EmbeddedWebView::SetLogLevel(const std::string& level) {
    Record("SetLogLevel", {{"level", level}});
    _logLevel = level;
}
bool EmbeddedWebView::StartPage(const std::string& url) {
    if (_stopped || !_object || !_pageStarted) return false;
    _url = url;
    // Calls a copy, so the handler may set another one while it runs.
    auto fn = _pageStarted;
    fn(url);
    return true;
}

std::shared_ptr<EmbeddedWebView> WebView::CreateEmbedded(eng::Ref<eng::SceneObject> viewObject) {
    Record("CreateEmbedded");
    auto view = std::make_shared<EmbeddedWebView>(std::move(viewObject));
    // Held weakly: the caller owns the view, and lastEmbedded gives null once the caller lets it
    // go.
    _lastEmbedded = view;
    return view;
}
void WebView::OpenBrowser(const std::string& url, const BrowserOptions& options) {
    Record("OpenBrowser", {{"url", url}, {"hidesTopBar", options.hidesTopBar}});
    _browserOpen = true;
    _browserUrl = url;
    _browserOptions = options;
}
void WebView::CloseBrowser() {
    Record("CloseBrowser");
    // Closing from the game does not call the closed listeners; only UserClosesBrowser does.
    _browserOpen = false;
}
int WebView::ListenBrowser(std::function<void(const std::string&)> onPageStarted, std::function<void()> onClosed) {
    // Ids count up from 1 and are not reused after StopListening, so an old id cannot remove a
    // newer listener.
    int id = _nextListener++;
    _listeners.push_back({id, std::move(onPageStarted), std::move(onClosed)});
    return id;
}
void WebView::StopListening(int id) {
    std::erase_if(_listeners, [id](const Listener& l) { return l.id == id; });
}
bool WebView::StartBrowserPage(const std::string& url) {
    if (!_browserOpen) return false;
    _browserUrl = url;
    // Because the round uses this copy, a listener removed during it still hears of this page.
    auto listeners = _listeners;  // a listener may stop listening
    for (auto& l : listeners)
        if (l.pageStarted) l.pageStarted(url);
    return true;
}
bool WebView::UserClosesBrowser() {
    if (!_browserOpen) return false;
    // Cleared before the listeners run, so they see the browser as closed and one that opens it
    // again is not overruled afterwards.
    _browserOpen = false;
    auto listeners = _listeners;
    for (auto& l : listeners)
        if (l.closed) l.closed();
    return true;
}

// Fetch the set anew for each use; a reference kept across an engine reset would not lead to the
// fresh one.
OutsideServices& Outside() { return eng::reset_static<OutsideServices>(); }

}  // namespace outside
