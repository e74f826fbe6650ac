#include "net/KQTcpClientManager.h"

#include <atomic>
#include <vector>

#include "engine/runtime.h"
#include "framework/ZRUtils.h"
#include "net/NetLog.h"

bool KQTcpClientManager::canReconnct = true;

// What the network thread may touch: the queues and the id of the current
// attempt, all under lock_msg. The component itself stays on the main thread.
struct KQTcpClientManager::Inbox {
    std::string connectionId;
    bool haveRecvConnectRst = false;
    std::vector<std::string> connectSuccussMsgs;
    std::vector<std::string> connectErrorMsgs;
    std::vector<TcpReadData> readMsgs;
    std::vector<std::string> disConnectedMsgs;
    // Set with every append: a frame with nothing queued skips the lock, so the
    // network thread is not held up by idle dispatches.
    std::atomic<bool> queued{false};

    bool IsCurrent(const std::string& id) const {
        if (id == connectionId && !id.empty()) return true;
        // With no current connection this side closed it itself, and a report
        // the network thread had under way is no fault.
        if (!connectionId.empty()) NetLog::Error("收到网络回调，但不是属于当前连接，忽略！");
        return false;
    }

    void OnConnectRst(const std::string& id, bool succuss) {
        std::lock_guard lock(lock_msg());
        if (!IsCurrent(id)) return;
        if (haveRecvConnectRst) {
            NetLog::Error("已经处理过连接失败的回调！可能是已经连接超时，超时后才连接成功，忽略！");
            return;
        }
        haveRecvConnectRst = true;
        (succuss ? connectSuccussMsgs : connectErrorMsgs).emplace_back();
        queued = true;
    }
    void OnDisConnected(const std::string& id, const std::string& errmsg) {
        std::lock_guard lock(lock_msg());
        if (!IsCurrent(id)) return;
        disConnectedMsgs.push_back(errmsg);
        queued = true;
    }
    void OnRead(const std::string& id, const TcpReadData& data) {
        std::lock_guard lock(lock_msg());
        if (!IsCurrent(id)) return;
        readMsgs.push_back(data);
        queued = true;
    }
    void Clear() {
        connectSuccussMsgs.clear();
        connectErrorMsgs.clear();
        readMsgs.clear();
        disConnectedMsgs.clear();
    }
};

std::recursive_mutex& KQTcpClientManager::lock_msg() {
    static std::recursive_mutex m;
    return m;
}

KQTcpClientManager::KQTcpClientManager() : _inbox(std::make_shared<Inbox>()) {}

KQTcpClientManager::~KQTcpClientManager() {
    std::lock_guard lock(lock_msg());
    _inbox->connectionId.clear();
    _inbox->Clear();
    _tcp.reset();
}

KQTcpClientManager* KQTcpClientManager::CreateTcpClient(eng::SceneObject* goParent, const std::string& id,
                                                        const std::string& ip, int32_t port,
                                                        ZRCallBackVoid onConnectedSuccuss,
                                                        ZRCallBackVoid onDisconnected, ZRCallBackVoid onReconnected,
                                                        CallBackTcpReadData onRead, CallBackTcpReadData onBroadcastRead,
                                                        CallBackTcpReadData onRequestClent) {
    if (!goParent) {
        auto go = eng::SceneObject::create("KQTcpClientManager:" + id);
        eng::keep_across_loads(*go);
        goParent = go.get();
    }
    auto& manager = ZRUtils::RequireComponent<KQTcpClientManager>(*goParent);
    manager.Init(id, ip, port, std::move(onConnectedSuccuss), std::move(onDisconnected), std::move(onReconnected),
                 std::move(onRead), std::move(onBroadcastRead), std::move(onRequestClent));
    return &manager;
}

void KQTcpClientManager::Init(const std::string& id, const std::string& ip, int32_t port,
                              ZRCallBackVoid onConncectSuccuss, ZRCallBackVoid onDisconnected,
                              ZRCallBackVoid onReconnected, CallBackTcpReadData onRead,
                              CallBackTcpReadData onBroadcastRead, CallBackTcpReadData onRequestClient) {
    _id = id;
    _ip = ip;
    _port = port;
    SetTargets(std::move(onConncectSuccuss), std::move(onDisconnected), std::move(onReconnected), std::move(onRead),
               std::move(onBroadcastRead), std::move(onRequestClient));
    BeginConnectWithTimeout();
}

void KQTcpClientManager::SetTargets(ZRCallBackVoid onConncectSuccuss, ZRCallBackVoid onDisconnected,
                                    ZRCallBackVoid onReconnected, CallBackTcpReadData onRead,
                                    CallBackTcpReadData onBroadcastRead, CallBackTcpReadData onRequestClient) {
    auto call = [](const ZRCallBackVoid& cb) {
        if (cb) cb();
    };
    _internalConnectSuccuss = [call, cb = std::move(onConncectSuccuss)] { call(cb); };
    _internalReConnectedSuccuss = [call, cb = std::move(onReconnected)] { call(cb); };
    // A failed attempt and a loss both reach the owner as a disconnect, then wait
    // and connect again.
    auto lost = [this, call, cb = std::move(onDisconnected)] {
        call(cb);
        const bool waiting = isReConnecting;
        eng::RoutineHandle h = start_routine(delayReconnect());
        if (!waiting) _reconnectCor = h;
    };
    _internalConnectFail = lost;
    _internalDisconnected = lost;
    auto forward = [](CallBackTcpReadData cb) {
        return CallBackTcpReadData([cb = std::move(cb)](const TcpReadData& d) {
            if (cb) cb(d);
        });
    };
    _internalRead = forward(std::move(onRead));
    _internalBroadcastRead = forward(std::move(onBroadcastRead));
    _internalRequestClentRead = forward(std::move(onRequestClient));
}

void KQTcpClientManager::_beginConnect(ZRCallBackVoid onConncectSuccuss, ZRCallBackVoid onDisconnected,
                                       ZRCallBackVoid onReconnected, CallBackTcpReadData onRead,
                                       CallBackTcpReadData onBroadcastRead, CallBackTcpReadData onRequestClient) {
    SetTargets(std::move(onConncectSuccuss), std::move(onDisconnected), std::move(onReconnected), std::move(onRead),
               std::move(onBroadcastRead), std::move(onRequestClient));
    BeginConnectWithTimeout();
}

void KQTcpClientManager::ResetCallback() {
    _internalConnectSuccuss = nullptr;
    _internalReConnectedSuccuss = nullptr;
    _internalConnectFail = nullptr;
    _internalDisconnected = nullptr;
    _internalRead = nullptr;
    _internalBroadcastRead = nullptr;
    _internalRequestClentRead = nullptr;
}

void KQTcpClientManager::BeginConnectWithTimeout() {
    std::string id;
    {
        // Held across the call, so a report of the new attempt that comes back
        // before the id is stored waits for it instead of being dropped.
        std::lock_guard lock(lock_msg());
        _inbox->haveRecvConnectRst = false;
        if (!_tcp) _tcp = std::make_unique<KQTcpClient>();
        std::shared_ptr<Inbox> inbox = _inbox;
        id = _tcp->KQBeginConnect(
            _ip, _port, [inbox](const std::string& i, bool ok) { inbox->OnConnectRst(i, ok); },
            [inbox](const std::string& i, const TcpReadData& d) { inbox->OnRead(i, d); },
            [inbox](const std::string& i, const std::string& msg) { inbox->OnDisConnected(i, msg); });
        _inbox->connectionId = id;
    }
    if (_tempCor.valid()) stop_routine(_tempCor);
    _tempCor = start_routine(startConnectTimer(id));
}

eng::Routine KQTcpClientManager::startConnectTimer(std::string connectionId) {
    co_await eng::wait_seconds(static_cast<float>(_connectTimeout));
    bool answered;
    {
        std::lock_guard lock(lock_msg());
        answered = _inbox->haveRecvConnectRst;
    }
    if (answered) {
        NetLog::Info("连接已经响应，删除连接超时计时器，连接ID：" + connectionId);
    } else {
        _tempCor = {};
        NetLog::Error("KQTcpClientManager: 连接超时，大于" + std::to_string(_connectTimeout) + "秒");
        OnConnectRst(connectionId, false);
    }
}

eng::Routine KQTcpClientManager::delayReconnect() {
    if (isReConnecting) {
        NetLog::Error("严重错误! 正在重连！");
        co_return;
    }
    NetLog::Warning(zr_numtext::Float(reconnectInterval) + "秒后重新连接...");
    isReConnecting = true;
    while (!canReconnct) co_await eng::wait_seconds(0.5f);
    co_await eng::wait_seconds(reconnectInterval);
    isReConnecting = false;
    _reconnectCor = {};
    BeginConnectWithTimeout();
}

void KQTcpClientManager::OnConnectRst(const std::string& connectionId, bool succuss) {
    _inbox->OnConnectRst(connectionId, succuss);
}
void KQTcpClientManager::OnDisConnected(const std::string& connectionId, const std::string& errmsg) {
    _inbox->OnDisConnected(connectionId, errmsg);
}
void KQTcpClientManager::OnRead(const std::string& connectionId, const TcpReadData& readData) {
    _inbox->OnRead(connectionId, readData);
}

std::string KQTcpClientManager::connectionId() const {
    std::lock_guard lock(lock_msg());
    return _inbox->connectionId;
}

void KQTcpClientManager::start() { start_routine(DispatchLoop()); }

eng::Routine KQTcpClientManager::DispatchLoop() {
    for (;;) {
        UpdateIgnoreTimeScale();
        co_await eng::next_frame();
    }
}

void KQTcpClientManager::UpdateIgnoreTimeScale() {
    if (_tcp && _tcp->ServerTime() != 0)
        _tcp->RunTime(static_cast<int64_t>(eng::Time::unscaled_delta_time() * 1000));
    NetLog::Flush();
    constexpr std::string_view kFailed = "error！ 逻辑处理失败: ";
    Inbox& in = *_inbox;
    if (!in.queued.load()) return;
    std::lock_guard lock(lock_msg());
    in.queued = false;
    if (!in.connectSuccussMsgs.empty()) {
        if (_isFirstConnected) {
            _isFirstConnected = false;
            NetLog::Guarded(kFailed, [this] {
                if (_internalConnectSuccuss) _internalConnectSuccuss();
            });
        } else {
            NetLog::Guarded(kFailed, [this] {
                if (_internalReConnectedSuccuss) _internalReConnectedSuccuss();
            });
        }
        in.connectSuccussMsgs.clear();
    }
    if (!in.connectErrorMsgs.empty()) {
        NetLog::Guarded(kFailed, [this] {
            if (_internalConnectFail) _internalConnectFail();
        });
        in.connectErrorMsgs.clear();
    }
    if (!in.disConnectedMsgs.empty()) {
        NetLog::Guarded(kFailed, [this] {
            if (_internalDisconnected) _internalDisconnected();
        });
        in.disConnectedMsgs.clear();
    }
    // A callback may reset the session (emptying the queue): the length is read
    // again at every step.
    for (size_t i = 0; i < in.readMsgs.size(); ++i) {
        TcpReadData frame = in.readMsgs[i];
        frame.FillRecvTick();
        const CallBackTcpReadData* target = &_internalRead;
        if (frame.mainCmd == TcpDefine::TCP_MAIN_CMD_KN && frame.subCmd == TcpDefine::TCP_BROAD_CAST)
            target = &_internalBroadcastRead;
        else if (frame.mainCmd == TcpDefine::TCP_MAIN_CMD_KN && frame.subCmd == TcpDefine::TCP_REQUEST_CLIENT)
            target = &_internalRequestClentRead;
        if (!*target) continue;
        CallBackTcpReadData cb = *target;
        NetLog::Guarded(kFailed, [&cb, &frame] { cb(frame); });
    }
    in.readMsgs.clear();
}

bool KQTcpClientManager::Send(uint16_t mainCmd, uint16_t subCmd, const eng::Json& msg) {
    return SendText(mainCmd, subCmd, msg.is_null() ? std::string("null") : eng::json::dump(msg));
}

bool KQTcpClientManager::SendText(uint16_t mainCmd, uint16_t subCmd, std::string_view jsonText) {
    if (_tcp && _tcp->isConnected()) return _tcp->KQBeginSendText(mainCmd, subCmd, jsonText);
    NetLog::Error("SendString： 未连接");
    return false;
}

void KQTcpClientManager::Disconnect() {
    NetLog::Info("call DestroyTcpClient");
    if (_tcp) {
        _tcp->DestroyThis();
        _tcp.reset();
    }
    {
        // Whatever the dropped socket still reports is stale from here on.
        std::lock_guard lock(lock_msg());
        _inbox->connectionId.clear();
    }
    if (_tempCor.valid()) stop_routine(_tempCor);
    _tempCor = {};
    if (_internalDisconnected) _internalDisconnected();
}

void KQTcpClientManager::StopRoutines() {
    if (_tempCor.valid()) stop_routine(_tempCor);
    if (_reconnectCor.valid()) stop_routine(_reconnectCor);
    _tempCor = {};
    _reconnectCor = {};
    isReConnecting = false;
}

void KQTcpClientManager::DestroyThis() {
    _port = 0;
    _isFirstConnected = true;
    ResetCallback();
    _id.clear();
    _ip.clear();
    {
        std::lock_guard lock(lock_msg());
        _inbox->Clear();
        _inbox->connectionId.clear();
        _inbox->haveRecvConnectRst = false;
    }
    if (_tcp) {
        _tcp->DestroyThis();
        _tcp.reset();
    }
    // A connect timer or reconnect wait of the old session would otherwise reset
    // the next session's socket.
    StopRoutines();
}

void KQTcpClientManager::on_destroy() { DestroyThis(); }

bool KQTcpClientManager::IsConnected() const { return _tcp && _tcp->isConnected(); }

int64_t KQTcpClientManager::ServerTime() const { return _tcp ? _tcp->ServerTime() : 0; }
