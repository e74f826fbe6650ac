#pragma once
// RPC over HTTP to the login-side servers: the request record of the TCP
// session posted as JSON to the root of one configured host and port. Transport
// failures are posted again every 2 s without limit (a fresh sendId and
// signature each time); answers are decoded into a success with the reply's
// data or an error text; two server codes also raise OnSpecialError; a test
// delay can hold successes back. Main thread only.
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
#include "net/NetEvent.h"
#include "net/RpcRequest.h"

// The address of an HTTP RPC server; port 0 means not configured.
struct ConnHttpData {
    ConnHttpData() = default;
    ConnHttpData(std::string connHost, int32_t connHttpPort) : connHost(std::move(connHost)), connHttpPort(connHttpPort) {}
    std::string connHost;
    int32_t connHttpPort = 0;
};

// The TCP request record, built anew for every attempt (options stay null).
class RpcHttpRequest : public RpcRequest {
public:
    RpcHttpRequest(bool needBack, std::string language, std::string uid, const std::string& token,
                   std::string rpcCmd, eng::Json data)
        : RpcRequest(std::move(language), std::move(uid), token, needBack, std::move(rpcCmd), std::move(data), "",
                     std::nullopt, nullptr, nullptr) {}
};

class RpcHttpClient : public eng::Behaviour {
public:
    using CallBackShowUI = std::function<std::string(const std::string& sValue)>;
    using CallBackHideUI = std::function<void(const std::string& uiUUID)>;

    static constexpr const char* SESSION_EXPIRED = "SESSION_EXPIRED";
    static constexpr const char* SIGN_ERROR = "SIGN_ERROR";
    static constexpr float kRetrySeconds = 2.0f;

    RpcHttpClient() : eng::Behaviour(0) {}

    // The component on the persistent object "RpcHttpClient", made on first use.
    static RpcHttpClient* inst();

    NetEvent<const std::string&, const std::string&> OnSpecialError;  // code, defaultMsg

    void Init(const ConnHttpData& httpCData, const std::string& language);
    void Reset();
    void SetupUid(const std::string& uid, const std::string& token, const std::string& language);
    void ClearUid();
    void SetupRpcHttpWaitUI(CallBackShowUI onShowInfo, CallBackHideUI onHideInfo);

    void RpcHttp(const std::string& rpcCmd, const eng::Json& data, ZRCallBackobject cbSuccuss,
                 ZRCallBackString cbError);
    void RpcHttpWait(const std::string& rpcCmd, const eng::Json& data, ZRCallBackobject cbSuccuss,
                     ZRCallBackString cbError);
    void RpcHttpWithoutBack(const std::string& rpcCmd, const eng::Json& data);
    // Like RpcHttpWait, but every attempt goes to `address`, wherever the client
    // is pointed meanwhile. Once *stop reads true the request ends without a
    // callback (its overlay hidden) at its next answer or retry.
    void RpcHttpWaitTo(const ConnHttpData& address, const std::string& rpcCmd, const eng::Json& data,
                       ZRCallBackobject cbSuccuss, ZRCallBackString cbError, std::shared_ptr<const bool> stop);

    // The same without the wait overlay: for measurements the player does not
    // wait on.
    void RpcHttpTo(const ConnHttpData& address, const std::string& rpcCmd, const eng::Json& data,
                   ZRCallBackobject cbSuccuss, ZRCallBackString cbError, std::shared_ptr<const bool> stop);

    // cb after delaySeconds of game time, in a routine on this object.
    void DelayCall(float delaySeconds, ZRCallBackVoid cb);

    void set_TestDelay(float seconds) { _testDelay = seconds; }
    const std::string& Language() const { return _language; }
    void set_Language(std::string v) { _language = std::move(v); }
    bool IsInitSuccuss() const { return _IsInitSuccuss; }
    void set_IsInitSuccuss(bool v) { _IsInitSuccuss = v; }
    const std::optional<ConnHttpData>& HttpCData() const { return _httpCData; }
    void set_HttpCData(std::optional<ConnHttpData> v) { _httpCData = std::move(v); }
    const std::string& Uid() const { return _uid; }
    void set_Uid(std::string v) { _uid = std::move(v); }
    const std::string& Token() const { return _token; }
    void set_Token(std::string v) { _token = std::move(v); }

    // How an answer's body reads: success with data, or an error text.
    struct Answer {
        bool ok = false;
        eng::Json data;
        std::string error;
    };
    static Answer Decode(const std::string& body, const std::string& url);
    // The text form of a reply field: texts as they are, null as "", others as JSON.
    static std::string TextOf(const eng::Json& v);
    // "http://host:port" (an IPv6 literal in brackets).
    static std::string Url(const ConnHttpData& address);

protected:
    void start() override;

private:
    struct Call;
    static std::shared_ptr<Call> NewCall(const std::string& rpcCmd, const eng::Json& data, bool needBack,
                                         bool needWait, ZRCallBackobject ok, ZRCallBackString err);
    void SendPinned(const ConnHttpData& address, std::shared_ptr<Call> call, std::shared_ptr<const bool> stop);
    void Send(std::shared_ptr<Call> call);
    void Post(std::shared_ptr<Call> call);
    void OnAnswer(const std::shared_ptr<Call>& call, const std::string& url, const std::string& body);
    void OnTransportFailure(const std::shared_ptr<Call>& call);
    bool EndIfStopped(const std::shared_ptr<Call>& call);
    void HideOverlay(const Call& call);
    void DeliverSuccess(const std::shared_ptr<Call>& call, const eng::Json& data);
    void DeliverError(const std::shared_ptr<Call>& call, const std::string& text);
    void ProcessSpecialError(const std::string& code);
    eng::Routine DelayRoutine(float delaySeconds, ZRCallBackVoid cb);
    eng::Routine TestDelayLoop();

    static eng::Ref<RpcHttpClient> _inst;

    std::string _language = "cn";
    bool _IsInitSuccuss = false;
    std::optional<ConnHttpData> _httpCData;
    std::string _uid;
    std::string _token;
    CallBackShowUI _onShowInfo;
    CallBackHideUI _onHideInfo;
    float _testDelay = 0;
    ZRCollections::OrderedMap<std::string, int32_t> _dicDelayBeginTime;
    ZRCollections::OrderedMap<std::string, ZRCallBackVoid> _dicDelayCallback;
};
