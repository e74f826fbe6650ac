#include "sdk/OutsideServices.h"

#include "engine/error.h"
#include "engine/runtime.h"

namespace outside {

std::vector<Call> ServiceFake::callsOf(std::string_view method) const {
    std::vector<Call> out;
    for (const auto& c : _calls)
        if (c.method == method) out.push_back(c);
    return out;
}

size_t ServiceFake::count(std::string_view method) const {
    size_t n = 0;
    for (const auto& c : _calls) n += c.method == method;
    return n;
}

eng::Json ServiceFake::lastArgs(std::string_view method) const {
    for (auto it = _calls.rbegin(); it != _calls.rend(); ++it)
        if (it->method == method) return it->args;
    return nullptr;
}

void ServiceFake::Record(std::string method, eng::Json args) { _calls.push_back({std::move(method), std::move(args)}); }

// ---------------------------------------------------------------- crash reports, analytics, attribution

void CrashReporter::Start(const std::string& appId, const std::string& minimumLevel, bool catchUncaught) {
    Record("Start", {{"appId", appId}, {"minimumLevel", minimumLevel}, {"catchUncaught", catchUncaught}});
}
void CrashReporter::SetUserId(const std::string& userId) { Record("SetUserId", {{"userId", userId}}); }
void CrashReporter::Report(const std::string& level, const std::string& text) {
    Record("Report", {{"level", level}, {"text", text}});
}

void Analytics::Enter(std::string method, eng::Json args) {
    if (_throwing) throw eng::Exception("AnalyticsException", "analytics " + method + " failed");
    Record(std::move(method), std::move(args));
}
void Analytics::Init(const Config& c) {
    Enter("Init", {{"appId", c.appId},
                   {"serverUrl", c.serverUrl},
                   {"mode", c.mode},
                   {"timeZone", c.timeZone},
                   {"networkType", c.networkType},
                   {"enableLog", c.enableLog}});
}
void Analytics::EnableAutoTrack(const std::vector<std::string>& events) { Enter("EnableAutoTrack", {{"events", events}}); }
void Analytics::Login(const std::string& accountId) { Enter("Login", {{"accountId", accountId}}); }
void Analytics::Logout() { Enter("Logout"); }
void Analytics::Track(const std::string& event, const eng::Json& properties) {
    Enter("Track", {{"event", event}, {"properties", properties}});
}
void Analytics::TimeEvent(const std::string& event) { Enter("TimeEvent", {{"event", event}}); }
void Analytics::UserSet(const eng::Json& properties) { Enter("UserSet", {{"properties", properties}}); }
void Analytics::UserSetOnce(const eng::Json& properties) { Enter("UserSetOnce", {{"properties", properties}}); }
void Analytics::UserAdd(const eng::Json& properties) { Enter("UserAdd", {{"properties", properties}}); }
void Analytics::UserAppend(const eng::Json& properties) { Enter("UserAppend", {{"properties", properties}}); }
void Analytics::SetDynamicSuperProperties(std::function<eng::Json()> provider) {
    Enter("SetDynamicSuperProperties");
    _provider = std::move(provider);
}
// The SDK's own ids, not the device's: nothing the game must hide.
std::string Analytics::GetDistinctId() {
    Enter("GetDistinctId");
    return "ta-distinct-0001";
}
std::string Analytics::GetDeviceId() {
    Enter("GetDeviceId");
    return "ta-device-0001";
}

void Attribution::Init(const std::string& devKey, const std::string& appleAppId) {
    Record("Init", {{"devKey", devKey}, {"appleAppId", appleAppId}});
}
void Attribution::Start() { Record("Start"); }
void Attribution::LogEvent(const std::string& event, const eng::Json& values) {
    Record("LogEvent", {{"event", event}, {"values", values}});
}

// ---------------------------------------------------------------- sign-in

void GoogleSignIn::Init() { Record("Init"); }
void GoogleSignIn::SignIn(std::function<void(const std::string&)> onSuccess,
                          std::function<void(const std::string&)> onFailure) {
    Record("SignIn");
    _ok.Keep(std::move(onSuccess));
    _fail.Keep(std::move(onFailure));
}
void GoogleSignIn::SignOut() { Record("SignOut"); }
bool GoogleSignIn::AnswerSignIn(const std::string& accountId) {
    _fail.Keep(nullptr);
    return _ok.Answer(accountId);
}
bool GoogleSignIn::FailSignIn(const std::string& error) {
    _ok.Keep(nullptr);
    return _fail.Answer(error);
}

void Facebook::Init(std::function<void()> onInitialised) {
    Record("Init");
    _init.Keep(std::move(onInitialised));
}
void Facebook::LogIn(const std::vector<std::string>& permissions, std::function<void(const std::string&)> onSuccess,
                     std::function<void(const std::string&)> onFailure, std::function<void()> onCancel) {
    Record("LogIn", {{"permissions", permissions}});
    _ok.Keep(std::move(onSuccess));
    _fail.Keep(std::move(onFailure));
    _cancel.Keep(std::move(onCancel));
}
void Facebook::LogOut() { Record("LogOut"); }
void Facebook::LogPurchase(double price, const std::string& currency) {
    Record("LogPurchase", {{"price", price}, {"currency", currency}});
}
void Facebook::LogEvent(const std::string& event, const eng::Json& values) {
    Record("LogEvent", {{"event", event}, {"values", values}});
}
bool Facebook::FinishInit() { return _init.Answer(); }
// One answer ends a login: the other callbacks of that login are dropped first.
void Facebook::DropLogIn() {
    _ok.Keep(nullptr);
    _fail.Keep(nullptr);
    _cancel.Keep(nullptr);
}
bool Facebook::AnswerLogIn(const std::string& userId) {
    Pending<const std::string&> ok = std::move(_ok);
    DropLogIn();
    return ok.Answer(userId);
}
bool Facebook::FailLogIn(const std::string& error) {
    Pending<const std::string&> fail = std::move(_fail);
    DropLogIn();
    return fail.Answer(error);
}
bool Facebook::CancelLogIn() {
    Pending<> cancel = std::move(_cancel);
    DropLogIn();
    return cancel.Answer();
}

void AppleSignIn::SignIn(std::function<void(const std::string&, const std::string&)> onDone) {
    Record("SignIn");
    _done.Keep(std::move(onDone));
}
bool AppleSignIn::Answer(const std::string& error, const std::string& accountId) {
    return _done.Answer(error, accountId);
}

// ---------------------------------------------------------------- billing

void Billing::Init(const std::vector<std::string>& productIds, std::function<void(bool)> onReady) {
    Record("Init", {{"productIds", productIds}});
    _ready.Keep(std::move(onReady));
}
void Billing::Purchase(const std::string& productId,
                       std::function<void(const std::string&, const std::string&)> onSuccess,
                       std::function<void(const std::string&)> onFailure) {
    Record("Purchase", {{"productId", productId}});
    _ok.Keep(std::move(onSuccess));
    _fail.Keep(std::move(onFailure));
}
void Billing::Confirm(const std::string& transactionId) { Record("Confirm", {{"transactionId", transactionId}}); }
bool Billing::FinishInit(bool ok) { return _ready.Answer(ok); }
bool Billing::CompletePurchase(const std::string& receipt, const std::string& transactionId) {
    _fail.Keep(nullptr);
    return _ok.Answer(receipt, transactionId);
}
bool Billing::FailPurchase(const std::string& error) {
    _ok.Keep(nullptr);
    return _fail.Answer(error);
}

// ---------------------------------------------------------------- Android

eng::Json AndroidBridge::CallActivity(const std::string& method, const std::vector<std::string>& args) {
    Record("CallActivity", {{"method", method}, {"args", args}});
    auto it = _answers.find(method);
    return it == _answers.end() ? eng::Json() : it->second;
}
eng::Json AndroidBridge::CallStatic(const std::string& className, const std::string& method,
                                    const std::vector<std::string>& args) {
    Record("CallStatic", {{"class", className}, {"method", method}, {"args", args}});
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
    return true;
}

// ---------------------------------------------------------------- web views

void EmbeddedWebView::SetReferenceRect(eng::Ref<eng::LayoutRect> rect) {
    Record("SetReferenceRect");
    _reference = std::move(rect);
}
void EmbeddedWebView::UpdateFrame() {
    Record("UpdateFrame");
    if (eng::LayoutRect* r = _reference.get()) _frame = r->rect().size();
}
void EmbeddedWebView::Load(const std::string& url) {
    Record("Load", {{"url", url}});
    _url = url;
    _stopped = false;
}
void EmbeddedWebView::Stop() {
    Record("Stop");
    _stopped = true;
}
void EmbeddedWebView::SetHeaderField(const std::string& key, const std::string& value) {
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
    auto fn = _pageStarted;
    fn(url);
    return true;
}

std::shared_ptr<EmbeddedWebView> WebView::CreateEmbedded(eng::Ref<eng::SceneObject> viewObject) {
    Record("CreateEmbedded");
    auto view = std::make_shared<EmbeddedWebView>(std::move(viewObject));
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
    _browserOpen = false;
}
int WebView::ListenBrowser(std::function<void(const std::string&)> onPageStarted, std::function<void()> onClosed) {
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
    auto listeners = _listeners;  // a listener may stop listening
    for (auto& l : listeners)
        if (l.pageStarted) l.pageStarted(url);
    return true;
}
bool WebView::UserClosesBrowser() {
    if (!_browserOpen) return false;
    _browserOpen = false;
    auto listeners = _listeners;
    for (auto& l : listeners)
        if (l.closed) l.closed();
    return true;
}

OutsideServices& Outside() { return eng::reset_static<OutsideServices>(); }

}  // namespace outside
