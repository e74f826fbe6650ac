#pragma once
// The engine component that owns the socket client of one named connection. It
// connects with a time-out and reconnects after every failure or loss. The
// socket client's reports arrive on the network thread and are only queued here,
// under one class-wide re-entrant lock; the main thread dispatches them once per
// frame, sorting frames into replies, broadcasts and server requests.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/json.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "framework/ZRCallBack.h"
#include "net/KQTcpClient.h"

class KQTcpClientManager : public eng::Behaviour {
public:
    using CallBackTcpReadData = eng::Delegate<void(const TcpReadData&)>;

    KQTcpClientManager();
    ~KQTcpClientManager() override;

    // Gets or adds the manager on goParent (without one: on a new persistent
    // object "KQTcpClientManager:" + id) and starts connecting.
    static KQTcpClientManager* CreateTcpClient(eng::SceneObject* goParent, const std::string& id,
                                               const std::string& ip, int32_t port,
                                               ZRCallBackVoid onConnectedSuccuss, ZRCallBackVoid onDisconnected,
                                               ZRCallBackVoid onReconnected, CallBackTcpReadData onRead,
                                               CallBackTcpReadData onBroadcastRead, CallBackTcpReadData onRequestClent);

    void Init(const std::string& id, const std::string& ip, int32_t port, ZRCallBackVoid onConncectSuccuss,
              ZRCallBackVoid onDisconnected, ZRCallBackVoid onReconnected, CallBackTcpReadData onRead,
              CallBackTcpReadData onBroadcastRead, CallBackTcpReadData onRequestClient);

    bool Send(uint16_t mainCmd, uint16_t subCmd, const eng::Json& msg);
    bool SendText(uint16_t mainCmd, uint16_t subCmd, std::string_view jsonText);
    // Drops the connection now; a new one follows after reconnectInterval.
    void Disconnect();
    // Back to a blank manager: no targets, no socket client, empty queues, and no
    // connect timer or reconnect wait left running.
    void DestroyThis();
    bool IsConnected() const;
    int64_t ServerTime() const;
    KQTcpClient* tcp() const { return _tcp.get(); }

    // Report entry points of the socket client (network thread) and of the
    // connect timer (main thread).
    void OnConnectRst(const std::string& connectionId, bool succuss);
    void OnDisConnected(const std::string& connectionId, const std::string& errmsg);
    void OnRead(const std::string& connectionId, const TcpReadData& readData);

    void _beginConnect(ZRCallBackVoid onConncectSuccuss, ZRCallBackVoid onDisconnected, ZRCallBackVoid onReconnected,
                       CallBackTcpReadData onRead, CallBackTcpReadData onBroadcastRead,
                       CallBackTcpReadData onRequestClient);
    void ResetCallback();

    // The one lock of the report queues, for every manager.
    static std::recursive_mutex& lock_msg();

    static bool canReconnct;
    bool isReConnecting = false;
    float reconnectInterval = 1;
    int32_t _connectTimeout = 5;

    const std::string& id() const { return _id; }
    const std::string& ip() const { return _ip; }
    int32_t port() const { return _port; }
    // The id of the current attempt ("" when there is none).
    std::string connectionId() const;

protected:
    void start() override;
    void on_destroy() override;

private:
    struct Inbox;

    void SetTargets(ZRCallBackVoid onConncectSuccuss, ZRCallBackVoid onDisconnected, ZRCallBackVoid onReconnected,
                    CallBackTcpReadData onRead, CallBackTcpReadData onBroadcastRead,
                    CallBackTcpReadData onRequestClient);
    void BeginConnectWithTimeout();
    void StopRoutines();
    void UpdateIgnoreTimeScale();
    eng::Routine DispatchLoop();
    eng::Routine startConnectTimer(std::string connectionId);
    eng::Routine delayReconnect();

    std::unique_ptr<KQTcpClient> _tcp;
    std::string _id;
    std::string _ip;
    int32_t _port = 0;

    ZRCallBackVoid _internalConnectSuccuss;
    ZRCallBackVoid _internalReConnectedSuccuss;
    ZRCallBackVoid _internalConnectFail;
    ZRCallBackVoid _internalDisconnected;
    CallBackTcpReadData _internalRead;
    CallBackTcpReadData _internalBroadcastRead;
    CallBackTcpReadData _internalRequestClentRead;

    bool _isFirstConnected = true;
    eng::RoutineHandle _tempCor;
    eng::RoutineHandle _reconnectCor;
    std::shared_ptr<Inbox> _inbox;
};
