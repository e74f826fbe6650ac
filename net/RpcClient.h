#pragma once
// The one object through which the game talks to its game server over TCP: it
// opens the session through the connection manager, sends requests and matches
// replies by sendId, ends requests that time out or are caught by a lost
// connection, shows and hides wait boxes, reports the session errors, and owns
// the listener tables of pushes and server requests. Everything runs on the
// main thread; every request that waits for a reply ends exactly once.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/json.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "framework/ZRCallBack.h"
#include "framework/ZRCollections.h"
#include "net/KQTcpClient.h"
#include "net/NetEvent.h"
#include "net/RpcRequest.h"

class KQTcpClientManager;

class RpcClient : public eng::Behaviour {
public:
    // text -> wait-box id, and id -> hide; installed by start-up.
    using CallBackShowUI = std::function<std::string(const std::string& text)>;
    using CallBackHideUI = std::function<void(const std::string& id)>;

    static constexpr const char* SESSION_EXPIRED = "SESSION_EXPIRED";
    static constexpr const char* SIGN_ERROR = "SIGN_ERROR";
    static constexpr const char* CONNECTION_ID = "RPC_CLIENT";

    RpcClient();
    ~RpcClient() override;

    // The component on the persistent object "RpcClient", made on first use and
    // again after that object was destroyed.
    static RpcClient* inst();

    NetEvent<> OnDisconnected;
    NetEvent<> OnReconnected;
    NetEvent<const std::string&, const std::string&> OnSpecialError;  // code, defaultMsg
    // The data of every successful reply and of every heard push, before the
    // request's or listener's own callback.
    NetEvent<const eng::Json&> OnRpcBackWithObjData;
    // Set by a failed attempt or a loss until the next success.
    bool IsDisconnected = false;

    // ---- session
    // Opens the session connection to ip:port; lang is "cn" or "tw". cbError is
    // called only for port 0: failures are retried, with the reconnect box up.
    void CreateTcpClient(const std::string& ip, int32_t port, const std::string& lang, ZRCallBackVoid cbSuccess,
                         ZRCallBackString cbError);
    void SetupUid(const std::string& uid, const std::string& token, int32_t checkInterval, int32_t checkTimeout,
                  int32_t timeZoneOffset);
    void ClearUid();
    void SetupWaitUI(CallBackShowUI onShowInfo, CallBackHideUI onHideInfo);
    // Ends the session; pending requests then end through the watcher.
    void Reset();
    // Drops the connection now and reconnects.
    void Disconnect();

    bool isConnected() const;
    bool IsInitSuccuss() const { return _IsInitSuccuss; }
    void set_IsInitSuccuss(bool v) { _IsInitSuccuss = v; }
    const std::string& Language() const { return _language; }
    void set_Language(std::string lang) { _language = std::move(lang); }
    const ConnData& CData() const { return _connData; }
    void set_CData(ConnData data) { _connData = std::move(data); }
    bool IsVerified() const { return !_token.empty(); }
    int32_t TimeZoneOffset() const { return _timeZoneOffset; }
    // Server time in milliseconds: 0 without a connection manager or socket
    // client, and before the first heartbeat.
    int64_t ServerTimeMS() const;
    // The same in whole seconds.
    int64_t ServerTime() const { return ServerTimeMS() / 1000; }
    // Developer option: replies and pushes are handled this many seconds late.
    void set_TestDelay(float seconds) { _testDelay = seconds; }
    KQTcpClientManager* tcpManager() const;
    int PendingCount() const { return _dicRequest.Count(); }

    // ---- requests: each returns the request made, or none when it ended at once
    std::shared_ptr<RpcRequest> Rpc(const std::string& rpcCmd, const eng::Json& data, ZRCallBackobject cbSuccuss,
                                    ZRCallBackString cbError);
    std::shared_ptr<RpcRequest> RpcWait(const std::string& rpcCmd, const eng::Json& data, ZRCallBackobject cbSuccuss,
                                        ZRCallBackString cbError);
    std::shared_ptr<RpcRequest> RpcWithTimeout(const std::string& rpcCmd, const eng::Json& data, bool isWait,
                                               int32_t timeoutMS, ZRCallBackobject cbSuccuss,
                                               ZRCallBackString cbError);
    std::shared_ptr<RpcRequest> RpcWithoutBack(const std::string& rpcCmd, const eng::Json& data);
    std::shared_ptr<RpcRequest> RpcTcp(const std::string& rpcCmd, const eng::Json& data, bool needBack,
                                       bool needWait, std::optional<eng::Json> options, ZRCallBackobject cbSuccuss,
                                       ZRCallBackString cbError);

    // ---- pushes and server requests
    void On(const std::string& cmd, ZRCallBackobject cbReadBroadCast);
    void RemoveOn(const std::string& cmd);
    // Whether a listener of the push `cmd` is bound now.
    bool IsListening(const std::string& cmd) const { return _dicBroadcastListener.ContainsKey(cmd); }
    void OnServerRequest(const std::string& cmd, RpcCommon::CallbackObjectAndCallBackCommon handler);
    void RemoveOnServerRequest(const std::string& cmd);

    // ---- sharded payloads: data too large for one frame goes in pieces to the
    // target server's shard collector
    void RpcShard(const std::string& rpcCmd, const eng::Json& data, ZRCallBackobject cbSuccuss,
                  ZRCallBackString cbError);
    void RpcShardWithoutBack(const std::string& rpcCmd, const eng::Json& data);
    void RpcShard(const std::string& rpcCmd, const eng::Json& data, bool needBack, ZRCallBackobject cbSuccuss,
                  ZRCallBackString cbError);
    // The shard collector of the server that runs rpcCmd.
    static std::string ShardCommand(const std::string& rpcCmd);

protected:
    void start() override;
    void on_destroy() override;

private:
    struct Held {
        int32_t beginTick = 0;
        std::function<void()> callback;
    };

    // Connection events and frames from the manager.
    void OnTcpConnected();
    void OnTcpDisconnected();
    void OnTcpReconnected();
    void OnTcpRead(const TcpReadData& frame);
    void OnTcpBroadcastRead(const TcpReadData& frame);
    void OnTcpRequestClientRead(const TcpReadData& frame);

    // The text form of a message field: texts as they are, null as "", others as JSON.
    static std::string TextOf(const eng::Json& v);
    // The message as a JSON object; none (logged) when it is not one. Pushes log
    // a parse failure in two lines.
    static std::optional<eng::Json> ParseMessage(const std::string& text, bool pushForm);
    void HandleReply(const TcpReadData& frame);
    void HandleBroadcast(const TcpReadData& frame);
    void HandleServerRequest(const TcpReadData& frame);
    void AnswerServerRequest(const std::string& sendId, const std::string& err, const eng::Json& obj);
    void DelayOrRun(std::function<void()> handling);

    void ProcessSpecialError(const std::string& errmsg);
    void ProcessResult(const std::string& rpcCmd, const std::string& waitUUID, const ZRCallBackString& cbError,
                       const std::string& msg);
    std::string SafeCallShowInfo(const std::string& text);
    void SafeCallHideInfo(const std::string& id);
    // Replaces the connection box with one showing the built-in text of key.
    void ShowConnectionBox(const std::string& key);
    void HideConnectionBox();

    eng::Routine BeginManageRequest();
    eng::Routine TestDelayLoop();
    void RunHeldCallbacks();

    static eng::Ref<RpcClient> _inst;

    ConnData _connData;
    bool _IsInitSuccuss = false;
    std::string _language;
    eng::Ref<KQTcpClientManager> _tcpM;
    RpcCommon::callBackSetNetProgress _setNetProgress;
    CallBackShowUI _onShowInfo;
    CallBackHideUI _onHideInfo;
    float _testDelay = 0;
    std::string _uuidForWaitConn;
    std::string _uid;
    std::string _token;
    int32_t _checkInterval = 1;
    int32_t _checkTimeout = 8;
    int32_t _timeZoneOffset = 0;
    ZRCallBackVoid _cbConnectSuccess;

    ZRCollections::OrderedMap<std::string, std::shared_ptr<RpcRequest>> _dicRequest;
    ZRCollections::OrderedMap<std::string, ZRCallBackobject> _dicBroadcastListener;
    ZRCollections::OrderedMap<std::string, RpcCommon::CallbackObjectAndCallBackCommon> _dicServerRequestListener;
    ZRCollections::OrderedMap<std::string, Held> _dicDelay;

    eng::RoutineHandle _watcher;
};
