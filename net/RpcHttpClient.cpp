/*
 * Posts commands as JSON over HTTP and turns each usable answer into a success or error callback.
 * The public request forms fill one Call and hand it to Send, which checks the setup and shows the
 * overlay once, then to Post, which makes a single attempt. A transport failure leads back to Post
 * after a delay, while an answer goes through Decode to DeliverSuccess or DeliverError. The
 * attempts of a request share its Call, so the callbacks and the overlay id outlive each of them.
 * Init has to come before the first request, and SetupUid after Init, which clears the identity.
 */
#include "net/RpcHttpClient.h"

#include <vector>

#include "data/ZRLanguageBuiltin.h"
#include "engine/error.h"
#include "framework/ZRUtils.h"
#include "net/NetLog.h"
#include "net/NetTick.h"
#include "net/ZRHttpClient.h"

eng::Ref<RpcHttpClient> RpcHttpClient::_inst;

// One request: what every attempt needs, and its overlay.
struct RpcHttpClient::Call {
    std::string rpcCmd;
    eng::Json data;
    bool needBack = true;
    bool needWait = false;
    ZRCallBackobject cbSuccuss;
    ZRCallBackString cbError;
    // When empty, each attempt reads the client's current address instead, so a retry follows a
    // change of server.
    std::optional<ConnHttpData> pinned;
    // The caller owns the flag and may flip it at any time; null means the request cannot be
    // stopped.
    std::shared_ptr<const bool> stop;
    // Kept apart from waitId because the show callback may return an empty text, which would look
    // like no overlay at all.
    bool hasWaitId = false;
    std::string waitId;
};

std::string RpcHttpClient::TextOf(const eng::Json& v) {
    // Dumping a string would add quotes, and a code such as SIGN_ERROR would then no longer match
    // its constant.
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return "";
    return eng::json::dump(v);
}

namespace {
// True for the empty string too, where the search also finds nothing.
bool IsBlank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }
}  // namespace

std::shared_ptr<RpcHttpClient::Call> RpcHttpClient::NewCall(const std::string& rpcCmd, const eng::Json& data,
                                                            bool needBack, bool needWait, ZRCallBackobject ok,
                                                            ZRCallBackString err) {
    auto call = std::make_shared<Call>();
    call->rpcCmd = rpcCmd;
    call->data = data;
    call->needBack = needBack;
    call->needWait = needWait;
    call->cbSuccuss = std::move(ok);
    call->cbError = std::move(err);
    return call;
}

RpcHttpClient* RpcHttpClient::inst() {
    if (RpcHttpClient* c = _inst.get()) return c;
    auto go = eng::SceneObject::create("RpcHttpClient");
    eng::keep_across_loads(*go);
    RpcHttpClient& c = go->add<RpcHttpClient>();
    _inst = eng::Ref<RpcHttpClient>(&c);
    return &c;
}

// The loop runs whether or not a test delay is set, so the delay can be switched on at any moment.
void RpcHttpClient::start() { start_routine(TestDelayLoop()); }

void RpcHttpClient::Init(const ConnHttpData& httpCData, const std::string& language) {
    _language = language;
    _httpCData = httpCData;
    _IsInitSuccuss = true;
    // A uid and token belong to the server that issued them, so they are dropped when the client
    // is pointed at another.
    _uid.clear();
    _token.clear();
}

// The overlay callbacks stay installed, so they need not be set again before the next Init.
void RpcHttpClient::Reset() {
    _IsInitSuccuss = false;
    _language.clear();
    _httpCData.reset();
    _uid.clear();
    _token.clear();
}

void RpcHttpClient::SetupUid(const std::string& uid, const std::string& token, const std::string& language) {
    _uid = uid;
    _token = token;
    _language = language;
}

void RpcHttpClient::ClearUid() {
    _uid.clear();
    _token.clear();
}

void RpcHttpClient::SetupRpcHttpWaitUI(CallBackShowUI onShowInfo, CallBackHideUI onHideInfo) {
    _onShowInfo = std::move(onShowInfo);
    _onHideInfo = std::move(onHideInfo);
}

void RpcHttpClient::RpcHttp(const std::string& rpcCmd, const eng::Json& data, ZRCallBackobject cbSuccuss,
                            ZRCallBackString cbError) {
    Send(NewCall(rpcCmd, data, true, false, std::move(cbSuccuss), std::move(cbError)));
}

void RpcHttpClient::RpcHttpWait(const std::string& rpcCmd, const eng::Json& data, ZRCallBackobject cbSuccuss,
                                ZRCallBackString cbError) {
    Send(NewCall(rpcCmd, data, true, true, std::move(cbSuccuss), std::move(cbError)));
}

void RpcHttpClient::RpcHttpWithoutBack(const std::string& rpcCmd, const eng::Json& data) {
    // An answer that does arrive is still decoded; with null callbacks, a failure shows up only in
    // the log and, for the two session codes, in OnSpecialError.
    Send(NewCall(rpcCmd, data, false, false, nullptr, nullptr));
}

void RpcHttpClient::RpcHttpWaitTo(const ConnHttpData& address, const std::string& rpcCmd, const eng::Json& data,
                                  ZRCallBackobject cbSuccuss, ZRCallBackString cbError,
                                  std::shared_ptr<const bool> stop) {
    SendPinned(address, NewCall(rpcCmd, data, true, true, std::move(cbSuccuss), std::move(cbError)), std::move(stop));
}

void RpcHttpClient::RpcHttpTo(const ConnHttpData& address, const std::string& rpcCmd, const eng::Json& data,
                              ZRCallBackobject cbSuccuss, ZRCallBackString cbError, std::shared_ptr<const bool> stop) {
    SendPinned(address, NewCall(rpcCmd, data, true, false, std::move(cbSuccuss), std::move(cbError)), std::move(stop));
}

void RpcHttpClient::SendPinned(const ConnHttpData& address, std::shared_ptr<Call> call,
                               std::shared_ptr<const bool> stop) {
    call->pinned = address;
    call->stop = std::move(stop);
    Send(std::move(call));
}

std::string RpcHttpClient::Url(const ConnHttpData& address) {
    // A colon in the host marks an IPv6 literal, whose last group could not be told from the port
    // without brackets. The host must therefore be given without its own brackets.
    const bool v6 = address.connHost.find(':') != std::string::npos;
    return "http://" + (v6 ? "[" + address.connHost + "]" : address.connHost) + ":" +
           std::to_string(address.connHttpPort);
}

// Refusals call cbError before this function returns and before any overlay is shown, so there is
// nothing to hide. Pinned requests need Init as well.
void RpcHttpClient::Send(std::shared_ptr<Call> call) {
    // A client without an address yields the default one with port 0, which the port check below
    // catches.
    const ConnHttpData address = call->pinned ? *call->pinned : _httpCData.value_or(ConnHttpData());
    const char* error = nullptr;
    if (!_IsInitSuccuss) {
        NetLog::Error("还没有初始化完成，不能发起请求！请求命令：" + call->rpcCmd);
        error = "ERROR: HAVE NOT INIT";
    } else if (address.connHttpPort == 0) {
        NetLog::Error("没有配置HTTP端口，不能进行HTTP访问！");
        error = "ERROR: NOT CONFIG HTTP PORT";
    } else if (address.connHost.empty()) {
        NetLog::Error("没有配置HTTP IP，不能进行HTTP访问！");
        error = "ERROR: NOT CONFIG HTTP IP";
    }
    if (error) {
        if (call->cbError) call->cbError(error);
        return;
    }
    // The level is tested first so that the data is not serialized for a line that would be
    // dropped.
    if (NetLog::Enabled(eng::LogLevel::Info))
        NetLog::Info("发送Rpc(HTTP)消息，命令码：" + call->rpcCmd + ",内容：" + eng::json::dump(call->data));
    // Done here and not in Post, so that retries keep the one overlay instead of stacking new
    // ones.
    if (call->needWait) {
        if (_onShowInfo) {
            call->waitId = _onShowInfo("");
            call->hasWaitId = true;
        } else {
            NetLog::Info("网络提示信息：");
        }
    }
    Post(std::move(call));
}

void RpcHttpClient::Post(std::shared_ptr<Call> call) {
    // Covers both a flag raised before the first attempt and one raised during the wait for a
    // retry.
    if (EndIfStopped(call)) return;
    const ConnHttpData address = call->pinned ? *call->pinned : _httpCData.value_or(ConnHttpData());
    const std::string url = Url(address);
    std::string body;
    try {
        body = RpcHttpRequest(call->needBack, _language, _uid, _token, call->rpcCmd, call->data).serializeText();
        // Puts the field in front of the closing brace: {"a":1} has size 7, so the insert at 6
        // gives {"a":1,"_post_version":"2.0"}. This relies on the text ending in that brace and
        // holding at least one field already.
        body.insert(body.size() - 1, ",\"_post_version\":\"2.0\"");
    } catch (const std::exception& e) {
        // Data that cannot be written as JSON (text that is not UTF-8) is not sent.
        NetLog::Error("HTTP模块发送失败！" + eng::exception_text(e));
        // The same data would fail again on each retry, so this ends the request instead of
        // scheduling another attempt.
        DeliverError(call, "ERROR: SEND ERROR");
        return;
    }
    // The answer can come after this component is destroyed; it is then dropped without a
    // callback.
    eng::Ref<RpcHttpClient> self(this);
    ZRHttpClient::GetInstance()->wwwPostJson(
        url, body,
        [self, call, url](const std::string& text, int32_t) {
            if (RpcHttpClient* c = self.get()) c->OnAnswer(call, url, text);
        },
        [self, call](const std::string&) {
            if (RpcHttpClient* c = self.get()) c->OnTransportFailure(call);
        });
}

// On true the request is over and the caller must return at once, touching neither callback.
bool RpcHttpClient::EndIfStopped(const std::shared_ptr<Call>& call) {
    if (!call->stop || !*call->stop) return false;
    HideOverlay(*call);
    return true;
}

void RpcHttpClient::OnTransportFailure(const std::shared_ptr<Call>& call) {
    if (EndIfStopped(call)) return;
    eng::Ref<RpcHttpClient> self(this);
    // The retry enters at Post, skipping the setup checks and the overlay of Send. The transport's
    // error text is not passed on, so the request's owner sees only a longer wait.
    DelayCall(kRetrySeconds, [self, call] {
        if (RpcHttpClient* c = self.get()) c->Post(call);
    });
}

RpcHttpClient::Answer RpcHttpClient::Decode(const std::string& body, const std::string& url) {
    Answer a;
    // Preset for each early return below: a blank body, a value that is not an object, or a
    // missing errmsg or data. Code 1 is kept for text that does not parse.
    a.error = "Decode Error! code:2";
    if (IsBlank(body)) return a;  // the reader yields no value
    eng::Json dic;
    try {
        dic = eng::json::parse(body);
    } catch (const std::exception& e) {
        const auto* ee = dynamic_cast<const eng::Exception*>(&e);
        NetLog::Error("error！ JSON解析失败: " + (ee ? ee->message() : std::string(e.what())) + "url:" + url +
                      ", JSON内容：" + body);
        a.error = "Decode Error! code:1";
        return a;
    }
    if (!dic.is_object() || !dic.contains("errmsg")) return a;
    const std::string errmsg = TextOf(dic["errmsg"]);
    // A null errmsg reads as empty and so counts as no error. The error is tested before data:
    // {"errmsg":"X"} gives the error "X", not a decode error.
    if (!errmsg.empty()) {
        a.error = errmsg;
        return a;
    }
    if (!dic.contains("data")) return a;
    a.ok = true;
    a.error.clear();
    a.data = dic["data"];
    return a;
}

void RpcHttpClient::OnAnswer(const std::shared_ptr<Call>& call, const std::string& url, const std::string& body) {
    // The flag may have been raised while the request was on its way.
    if (EndIfStopped(call)) return;
    Answer a = Decode(body, url);
    if (!a.ok) {
        DeliverError(call, a.error);
        return;
    }
    // Only successes are held back; errors have already been delivered above.
    if (_testDelay > 0) {
        const std::string key = ZRUtils::UUID();
        eng::Ref<RpcHttpClient> self(this);
        // Both tables use the same key, and TestDelayLoop relies on finding the start time and the
        // delivery as a pair.
        _dicDelayBeginTime.Set(key, ZRUtils::Tick());
        _dicDelayCallback.Set(key, [self, call, data = std::move(a.data)] {
            if (RpcHttpClient* c = self.get()) c->DeliverSuccess(call, data);
        });
        return;
    }
    DeliverSuccess(call, a.data);
}

void RpcHttpClient::HideOverlay(const Call& call) {
    if (!call.needWait) return;
    if (_onHideInfo) {
        // Without an id no overlay was opened, as when the hide callback was installed only after
        // the request was sent.
        if (call.hasWaitId) _onHideInfo(call.waitId);
    } else {
        NetLog::Info("隐藏提示信息，alertUUID：" + call.waitId);
    }
}

void RpcHttpClient::DeliverSuccess(const std::shared_ptr<Call>& call, const eng::Json& data) {
    // Hidden first, so that the overlay is gone even if the callback throws, and before the
    // callback starts a waiting request of its own.
    HideOverlay(*call);
    if (call->cbSuccuss) call->cbSuccuss(data);
}

void RpcHttpClient::DeliverError(const std::shared_ptr<Call>& call, const std::string& text) {
    HideOverlay(*call);
    try {
        NetLog::Error(text);
        if (call->cbError) call->cbError(text);
    } catch (...) {
        NetLog::Error("【ERROR】请检查此命令的失败逻辑处理：" + call->rpcCmd + "，失败回调的逻辑处理出错：" +
                      eng::current_exception_text());
        // A callback that throws also ends the handling of special errors for this answer.
        return;
    }
    // Runs after cbError, so the request's owner has reacted before the session-wide listeners do.
    NetLog::Guarded("", [&] { ProcessSpecialError(text); });
}

void RpcHttpClient::ProcessSpecialError(const std::string& code) {
    // The whole text must equal one of the codes; a longer message that merely contains one raises
    // nothing.
    if (code != SESSION_EXPIRED && code != SIGN_ERROR) return;
    NetLog::Error(code);
    if (!OnSpecialError.empty())
        OnSpecialError.Invoke(code, ZRLanguageBuiltin::GetLoadedString(ZRLanguageBuiltin::loginFailOrElsewhereLogin));
}

void RpcHttpClient::DelayCall(float delaySeconds, ZRCallBackVoid cb) {
    start_routine(DelayRoutine(delaySeconds, std::move(cb)));
}

// Both parameters are taken by value because the routine outlives the call that started it, and
// references would dangle after the first wait.
eng::Routine RpcHttpClient::DelayRoutine(float delaySeconds, ZRCallBackVoid cb) {
    co_await eng::wait_seconds(delaySeconds);
    if (cb) cb();
}

eng::Routine RpcHttpClient::TestDelayLoop() {
    for (;;) {
        if (_dicDelayBeginTime.Count() > 0) {
            const int32_t now = ZRUtils::Tick();
            // Read anew each frame: 1.5 s gives 1500 ms, and setting the delay back to 0 releases
            // everything held on the next pass.
            const double wait = static_cast<double>(_testDelay) * 1000.0;
            // Due keys are collected first, since removing entries during the walk would disturb
            // it.
            std::vector<std::string> due;
            for (const auto& [key, begin] : _dicDelayBeginTime)
                if (NetTick::Elapsed(now, begin) >= wait) due.push_back(key);
            for (const auto& key : due) {
                ZRCallBackVoid delivery;
                _dicDelayCallback.TryGetValue(key, delivery);
                // Both entries go before the delivery runs, so a delivery that throws is not
                // repeated next frame, and one that sends new requests meets consistent tables.
                _dicDelayBeginTime.Remove(key);
                _dicDelayCallback.Remove(key);
                // Guarded one by one, so that a failing callback stops neither the remaining
                // deliveries nor this loop.
                if (delivery) NetLog::Guarded("", [&] { delivery(); });
            }
        }
        co_await eng::next_frame();
    }
}
