/*
 * Sends JSON requests over one TCP connection and matches each reply to its request by sendId.
 * CreateTcpClient must run and OnTcpConnected must follow before RpcTcp accepts a request; one
 * that wants a reply then waits in _dicRequest. HandleReply takes it out when the answer comes,
 * BeginManageRequest on a timeout or lost connection, and on_destroy at the end; the code that
 * removes an entry also runs its callback. Replies and broadcasts may first be held in _dicDelay,
 * which TestDelayLoop drains.
 */
#include "net/RpcClient.h"

#include <vector>

#include "data/ZRLanguageBuiltin.h"
#include "engine/error.h"
#include "framework/ZRUtils.h"
#include "net/KQTcpClientManager.h"
#include "net/NetLog.h"
#include "net/NetTick.h"

eng::Ref<RpcClient> RpcClient::_inst;

namespace {

std::string TickText() { return std::to_string(ZRUtils::Tick()); }

// "\n" + rpcCmd + " : " + sendId + ";" per request; the list ends with "\n\n".
std::string RequestList(const std::vector<std::shared_ptr<RpcRequest>>& requests) {
    std::string list;
    for (const auto& r : requests) list += "\n" + r->rpcCmd + " : " + r->sendId + ";";
    return list + "\n\n";
}

}  // namespace

// A string comes back without the quotes a dump would add, so a reply's sendId matches its key in
// _dicRequest; a number such as 12 becomes the text 12.
std::string RpcClient::TextOf(const eng::Json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return "";
    return eng::json::dump(v);
}

// An empty result means the failure is already logged, so callers just return. pushForm changes
// only the shape of the log: two lines instead of one.
std::optional<eng::Json> RpcClient::ParseMessage(const std::string& text, bool pushForm) {
    eng::Json dic;
    try {
        dic = eng::json::parse(text);
    } catch (const eng::Exception& e) {
        if (pushForm) {
            NetLog::Error("error！ JSON解析失败: " + e.message());
            NetLog::Error("解析失败的消息:" + text);
        } else {
            NetLog::Error("error！ JSON解析失败: " + e.message() + ", JSON内容：" + text);
        }
        return std::nullopt;
    }
    if (!dic.is_object()) {
        NetLog::Error("ERROR! dic==null!，解析失败的消息:" + text);
        return std::nullopt;
    }
    return dic;
}

RpcClient::RpcClient() : eng::Behaviour(0) {}

RpcClient::~RpcClient() = default;

RpcClient* RpcClient::inst() {
    // The reference yields null once the component is gone, and the next call then builds a new
    // object.
    if (RpcClient* c = _inst.get()) return c;
    auto go = eng::SceneObject::create("RpcClient");
    eng::keep_across_loads(*go);
    RpcClient& c = go->add<RpcClient>();
    _inst = eng::Ref<RpcClient>(&c);
    return &c;
}

KQTcpClientManager* RpcClient::tcpManager() const { return _tcpM.get(); }

// The loop runs even while no delay is set, so messages held earlier still come out after
// _testDelay goes back to 0.
void RpcClient::start() { start_routine(TestDelayLoop()); }

void RpcClient::on_destroy() {
    if (KQTcpClientManager* m = _tcpM.get()) m->DestroyThis();
    _tcpM = nullptr;
    HideConnectionBox();
    // Nothing will answer these any more: end them now, boxes included.
    std::vector<std::shared_ptr<RpcRequest>> pending = _dicRequest.Values();
    // The table is emptied before any error callback runs, so a callback sees no request that is
    // already being ended.
    _dicRequest.Clear();
    for (const auto& r : pending) ProcessResult(r->rpcCmd, r->__waitUUID, r->cbError, "Network disconnected");
}

// ---------------------------------------------------------------- session

void RpcClient::CreateTcpClient(const std::string& ip, int32_t port, const std::string& lang, ZRCallBackVoid cbSuccess,
                                ZRCallBackString cbError) {
    // Has to come before the assignments below, because it clears _connData and _language as well
    // as the old manager and sign-in.
    Reset();
    _connData = ConnData(ip, port);
    _language = lang;
    // With port 0 no connection is tried: cbError is called at once and cbSuccess is dropped.
    if (port == 0) {
        if (cbError) cbError("topPort == 0");
        return;
    }
    _cbConnectSuccess = std::move(cbSuccess);
    // Shown before the manager exists, so the box is there for whichever connection callback hides
    // it.
    ShowConnectionBox(ZRLanguageBuiltin::connecting);
    _tcpM = KQTcpClientManager::CreateTcpClient(
        &owner(), CONNECTION_ID, ip, port, eng::bind_ref(this, &RpcClient::OnTcpConnected),
        eng::bind_ref(this, &RpcClient::OnTcpDisconnected), eng::bind_ref(this, &RpcClient::OnTcpReconnected),
        eng::bind_ref(this, &RpcClient::OnTcpRead), eng::bind_ref(this, &RpcClient::OnTcpBroadcastRead),
        eng::bind_ref(this, &RpcClient::OnTcpRequestClientRead));
}

// Later requests are built with this uid and token. The two check values are in seconds and are
// read again in every watcher round, so a running watcher picks them up.
void RpcClient::SetupUid(const std::string& uid, const std::string& token, int32_t checkInterval,
                         int32_t checkTimeout, int32_t timeZoneOffset) {
    _uid = uid;
    _token = token;
    _checkInterval = checkInterval;
    _checkTimeout = checkTimeout;
    _timeZoneOffset = timeZoneOffset;
}

void RpcClient::ClearUid() {
    _uid.clear();
    _token.clear();
}

void RpcClient::SetupWaitUI(CallBackShowUI onShowInfo, CallBackHideUI onHideInfo) {
    _onShowInfo = std::move(onShowInfo);
    _onHideInfo = std::move(onHideInfo);
}

// Requests still in _dicRequest are left alone here; a reply, the watcher or on_destroy ends them.
// Clearing _IsInitSuccuss makes RpcTcp refuse new ones until OnTcpConnected runs again.
void RpcClient::Reset() {
    _IsInitSuccuss = false;
    _connData = ConnData();
    _setNetProgress = nullptr;
    _language.clear();
    if (KQTcpClientManager* m = _tcpM.get()) m->DestroyThis();
    _tcpM = nullptr;
    _uid.clear();
    _token.clear();
    _cbConnectSuccess = nullptr;
    // The connecting or reconnecting box of the old session goes with it.
    HideConnectionBox();
}

void RpcClient::Disconnect() {
    if (KQTcpClientManager* m = _tcpM.get()) m->Disconnect();
}

bool RpcClient::isConnected() const {
    KQTcpClientManager* m = _tcpM.get();
    return m && m->IsConnected() && !IsDisconnected;
}

int64_t RpcClient::ServerTimeMS() const {
    KQTcpClientManager* m = _tcpM.get();
    return m ? m->ServerTime() : 0;
}

void RpcClient::OnTcpConnected() {
    IsDisconnected = false;
    HideConnectionBox();
    // One watcher per client, however often the session is opened again.
    if (!_watcher.valid() || _watcher.done()) _watcher = start_routine(BeginManageRequest());
    // Set before the success callback, which may send its first request straight away; RpcTcp
    // would otherwise answer that the client is not initialised.
    _IsInitSuccuss = true;
    if (_cbConnectSuccess) _cbConnectSuccess();
}

// Pending requests are not failed here. The watcher ends them in its next round if IsDisconnected
// still holds; after a quicker reconnect they stay and can only be answered or time out.
void RpcClient::OnTcpDisconnected() {
    IsDisconnected = true;
    if (KQTcpClientManager::canReconnct) ShowConnectionBox(ZRLanguageBuiltin::disconnectToServerAndConnectAgain);
    OnDisconnected.Invoke();
}

void RpcClient::OnTcpReconnected() {
    IsDisconnected = false;
    HideConnectionBox();
    OnReconnected.Invoke();
}

void RpcClient::OnTcpRead(const TcpReadData& frame) {
    // The frame is captured by value because the handling may run in a later frame, after the
    // caller's reference has ended.
    DelayOrRun([this, frame] { HandleReply(frame); });
}

void RpcClient::OnTcpBroadcastRead(const TcpReadData& frame) {
    DelayOrRun([this, frame] { HandleBroadcast(frame); });
}

// Requests from the server skip the test delay and are handled at once.
void RpcClient::OnTcpRequestClientRead(const TcpReadData& frame) { HandleServerRequest(frame); }

// ---------------------------------------------------------------- wait boxes and texts

std::string RpcClient::SafeCallShowInfo(const std::string& text) {
    if (_onShowInfo) return _onShowInfo(text);
    NetLog::Info("网络提示信息：" + text);
    return "";
}

void RpcClient::SafeCallHideInfo(const std::string& id) {
    if (_onHideInfo) _onHideInfo(id);
    else NetLog::Info("隐藏提示信息，alertUUID：" + id);
}

// The old box is hidden first, so _uuidForWaitConn holds the id of at most one open box.
void RpcClient::ShowConnectionBox(const std::string& key) {
    HideConnectionBox();
    _uuidForWaitConn = SafeCallShowInfo(ZRLanguageBuiltin::GetLoadedString(key));
}

void RpcClient::HideConnectionBox() {
    if (_uuidForWaitConn.empty()) return;
    // The id is taken out and the field cleared before the UI is called, so a nested call returns
    // at the check above and does not hide the box twice.
    std::string id = std::move(_uuidForWaitConn);
    _uuidForWaitConn.clear();
    SafeCallHideInfo(id);
}

// ---------------------------------------------------------------- requests

std::shared_ptr<RpcRequest> RpcClient::Rpc(const std::string& rpcCmd, const eng::Json& data,
                                           ZRCallBackobject cbSuccuss, ZRCallBackString cbError) {
    return RpcTcp(rpcCmd, data, true, false, std::nullopt, std::move(cbSuccuss), std::move(cbError));
}

std::shared_ptr<RpcRequest> RpcClient::RpcWait(const std::string& rpcCmd, const eng::Json& data,
                                               ZRCallBackobject cbSuccuss, ZRCallBackString cbError) {
    return RpcTcp(rpcCmd, data, true, true, std::nullopt, std::move(cbSuccuss), std::move(cbError));
}

std::shared_ptr<RpcRequest> RpcClient::RpcWithTimeout(const std::string& rpcCmd, const eng::Json& data, bool isWait,
                                                      int32_t timeoutMS, ZRCallBackobject cbSuccuss,
                                                      ZRCallBackString cbError) {
    // The watcher reads this option in place of _checkTimeout. It is in milliseconds, so 5000 here
    // equals a _checkTimeout of 5.
    eng::Json options = eng::Json::object();
    options["timeoutMS"] = timeoutMS;
    return RpcTcp(rpcCmd, data, true, isWait, std::move(options), std::move(cbSuccuss), std::move(cbError));
}

std::shared_ptr<RpcRequest> RpcClient::RpcWithoutBack(const std::string& rpcCmd, const eng::Json& data) {
    return RpcTcp(rpcCmd, data, false, false, std::nullopt, nullptr, nullptr);
}

// A null result means the request failed and cbError, if given, has already run, before this call
// returned. The first two checks come before the wait box opens and call cbError directly; later
// failures go through ProcessResult, which also hides the box.
std::shared_ptr<RpcRequest> RpcClient::RpcTcp(const std::string& rpcCmd, const eng::Json& data, bool needBack,
                                              bool needWait, std::optional<eng::Json> options,
                                              ZRCallBackobject cbSuccuss, ZRCallBackString cbError) {
    if (rpcCmd.empty()) {
        if (cbError) cbError("rpcCmd == null！");
        return nullptr;
    }
    if (!_IsInitSuccuss) {
        NetLog::Error("还没有初始化完成，不能发起请求！请求命令：" + rpcCmd);
        if (cbError) cbError("ERROR: HAVE NOT INIT");
        return nullptr;
    }
    const std::string waitUUID = needWait ? SafeCallShowInfo("") : std::string();
    KQTcpClientManager* m = _tcpM.get();
    if (!m || !m->IsConnected()) {
        NetLog::Error("ERROR！还没有连接成功！");
        ProcessResult(rpcCmd, waitUUID, cbError, "ERROR: NOT CONNECTED");
        return nullptr;
    }
    // The callbacks are copied, not moved, since the failure paths and the no-reply path below
    // still use them.
    auto req = std::make_shared<RpcRequest>(_language, _uid, _token, needBack, rpcCmd, data, waitUUID,
                                            std::move(options), cbSuccuss, cbError);
    std::string json;
    try {
        json = req->serializeText();
    } catch (const std::exception& e) {
        // Data that cannot be written as JSON (text that is not UTF-8) is not sent.
        NetLog::Error("TCP模块发送失败！" + eng::exception_text(e));
        ProcessResult(rpcCmd, waitUUID, cbError, "ERROR: SEND ERROR");
        return nullptr;
    }
    if (NetLog::Enabled(eng::LogLevel::Info))
        NetLog::Info("---->发送Rpc(Tcp)消息，tick:" + TickText() + "，命令码：【" + rpcCmd + "】，请求ID:【" +
                     req->sendId + "】，请求内容:【" + json + "】");
    if (!m->SendText(TCP_CLIENT_RPC_CMD::MAIN_CMD, TCP_CLIENT_RPC_CMD::SUB_COMMON_CMD, json)) {
        NetLog::Error("TCP模块发送失败！");
        ProcessResult(rpcCmd, waitUUID, cbError, "ERROR: SEND ERROR");
        return nullptr;
    }
    // Without a reply to wait for, success means only that SendText accepted the message; the
    // request is returned but never enters _dicRequest.
    if (!needBack) {
        if (!waitUUID.empty()) SafeCallHideInfo(waitUUID);
        if (cbSuccuss) cbSuccuss(eng::Json(""));
        return req;
    }
    // The request already waiting under this id keeps its entry; the new one ends with an error.
    if (_dicRequest.ContainsKey(req->sendId)) {
        NetLog::Error("此sendId正在请求中，sendId: " + req->sendId);
        ProcessResult(rpcCmd, waitUUID, cbError, "ERROR: REPEAT SENDID");
        return nullptr;
    }
    _dicRequest.Add(req->sendId, req);
    return req;
}

// Hides the box before calling back and catches what the callback throws, so a loop that ends
// several requests reaches the last one.
void RpcClient::ProcessResult(const std::string& rpcCmd, const std::string& waitUUID, const ZRCallBackString& cbError,
                              const std::string& msg) {
    if (!waitUUID.empty()) SafeCallHideInfo(waitUUID);
    if (!cbError) return;
    try {
        cbError(msg);
    } catch (...) {
        NetLog::Error("【ERROR】请检查此命令的失败逻辑处理：" + rpcCmd + "，失败回调的逻辑处理出错：" +
                      eng::current_exception_text());
    }
}

// Only these two session errors raise OnSpecialError; for any other text this does nothing, and
// the request's own cbError reports it.
void RpcClient::ProcessSpecialError(const std::string& errmsg) {
    if (errmsg != SESSION_EXPIRED && errmsg != SIGN_ERROR) return;
    NetLog::Error(errmsg);
    OnSpecialError.Invoke(errmsg, ZRLanguageBuiltin::GetLoadedString(ZRLanguageBuiltin::loginFailOrElsewhereLogin));
}

void RpcClient::DelayOrRun(std::function<void()> handling) {
    if (_testDelay > 0) {
        // The start tick is stored with the handling, and the fresh UUID gives each held message
        // its own entry.
        _dicDelay.Set(ZRUtils::UUID(), Held{ZRUtils::Tick(), std::move(handling)});
        return;
    }
    handling();
}

eng::Routine RpcClient::TestDelayLoop() {
    for (;;) {
        RunHeldCallbacks();
        co_await eng::next_frame();
    }
}

void RpcClient::RunHeldCallbacks() {
    if (_dicDelay.Count() == 0) return;
    const int32_t now = ZRUtils::Tick();
    // Seconds to milliseconds: with _testDelay 2, a message held at tick 1000 runs in the first
    // frame whose tick is 3000 or later.
    const double wait = static_cast<double>(_testDelay) * 1000.0;
    // Ids are collected first because a callback may add or remove entries, which must not happen
    // during the walk over the table.
    std::vector<std::string> due;
    for (const auto& [id, held] : _dicDelay)
        if (NetTick::Elapsed(now, held.beginTick) >= wait) due.push_back(id);
    for (const auto& id : due) {
        const Held* held = _dicDelay.Find(id);
        if (!held) continue;
        // Copied out because Remove destroys the entry. Removing before the call means a callback
        // that throws is not run again next frame.
        std::function<void()> callback = held->callback;
        _dicDelay.Remove(id);
        NetLog::Guarded("", callback);
    }
}

void RpcClient::HandleReply(const TcpReadData& frame) {
    const std::string& text = frame.data;
    std::optional<eng::Json> parsed = ParseMessage(text, false);
    if (!parsed) return;
    eng::Json& dic = *parsed;
    if (!dic.contains("sendId") || !dic.contains("errmsg") || !dic.contains("data")) {
        NetLog::Error("没有找到sendId、errmsg或者data字段，解析失败的消息:" + text);
        return;
    }
    const std::string sendId = TextOf(dic["sendId"]);
    const std::string errmsg = TextOf(dic["errmsg"]);
    const std::shared_ptr<RpcRequest>* found = _dicRequest.Find(sendId);
    // Typically the request has timed out and its cbError has run, so the late reply is logged and
    // dropped.
    if (!found) {
        NetLog::Error("【超时接收】收到服务器返回消息，但是请求容器中已经没有此请求ID了！ 收到的消息: " + text);
        return;
    }
    // This copy keeps the request alive after Remove, when found no longer points to a valid
    // entry.
    std::shared_ptr<RpcRequest> req = *found;
    // The arrival tick, not the current one, so a test delay does not count: sent at 1000 and
    // received at 1250 logs 250 ms.
    req->__recvTime = frame.recvTick;
    if (!req->__waitUUID.empty()) SafeCallHideInfo(req->__waitUUID);
    if (NetLog::Enabled(eng::LogLevel::Info))
        NetLog::Info("<----收到Rpc(Tcp)络返回消息，tick:" + TickText() + "，命令码：【" + req->rpcCmd + "】，请求ID:【" +
                     sendId + "】，此次耗时：【" + std::to_string(NetTick::Elapsed(req->__recvTime, req->__sendTime)) +
                     "ms】，数据内容：" + text);
    // Taken out before the callbacks run, so neither the watcher nor on_destroy can end an
    // answered request a second time.
    _dicRequest.Remove(sendId);
    const eng::Json& data = dic["data"];
    if (errmsg.empty()) {
        OnRpcBackWithObjData.Invoke(data);
        if (req->cbSuccuss) req->cbSuccuss(data);
    } else {
        ProcessSpecialError(errmsg);
        if (req->cbError) req->cbError(errmsg);
    }
}

// ---------------------------------------------------------------- request watcher

eng::Routine RpcClient::BeginManageRequest() {
    bool firstRun = true;
    for (;;) {
        // The first round skips the timeout check and looks only for a lost connection.
        if (!firstRun) {
            const int32_t now = ZRUtils::Tick();
            std::vector<std::shared_ptr<RpcRequest>> expired;
            for (const auto& [id, req] : _dicRequest) {
                // Widened to 64 bits before multiplying, so a large number of seconds cannot
                // overflow. A timeoutMS that is not an integer is ignored and this default stays.
                int64_t limit = int64_t{_checkTimeout} * 1000;
                if (req->options && req->options->is_object()) {
                    auto it = req->options->find("timeoutMS");
                    if (it != req->options->end() && it->is_number_integer()) limit = it->get<int64_t>();
                }
                // Strictly greater: with a limit of 5000, a request aged exactly 5000 ms stays
                // until a later round. Rounds are _checkInterval seconds apart, so a timeout can
                // be reported about that much late.
                if (NetTick::Elapsed(now, req->__sendTime) > limit) expired.push_back(req);
            }
            if (!expired.empty()) {
                // All expired entries leave the table before the first callback, so a callback
                // that sends a new request works on a table without them.
                for (const auto& r : expired) _dicRequest.Remove(r->sendId);
                NetLog::Error("【超时删除】此次删除的所有过期请求（数量：" + std::to_string(expired.size()) + "）：" +
                              RequestList(expired));
                for (const auto& r : expired) ProcessResult(r->rpcCmd, r->__waitUUID, r->cbError, "Client Time Out !");
            }
        }
        firstRun = false;
        if (IsDisconnected && _dicRequest.Count() > 0) {
            std::vector<std::shared_ptr<RpcRequest>> ended;
            for (const auto& r : _dicRequest.Values()) {
                // A callback earlier in this loop may already have caused this request to be
                // removed; then it was ended elsewhere and is skipped.
                if (!_dicRequest.Remove(r->sendId)) continue;
                ended.push_back(r);
                ProcessResult(r->rpcCmd, r->__waitUUID, r->cbError, "Network disconnected");
            }
            NetLog::Error("【断开连接删除】此次删除的所有请求（数量：" + std::to_string(ended.size()) + "）：" +
                          RequestList(ended));
        }
        co_await eng::wait_seconds(static_cast<float>(_checkInterval));
    }
}
