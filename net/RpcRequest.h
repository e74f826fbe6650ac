#pragma once
// The request record of the RPC layer, the game-session address, and RpcCommon:
// command names and callback types shared by the TCP and HTTP clients.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/bytes.h"
#include "engine/json.h"
#include "framework/ZRCallBack.h"

class RpcRequest {
public:
    // Makes sendId, the signature and the send tick. The token only signs: it is
    // not kept and never travels.
    RpcRequest(std::string language, std::string uid, const std::string& token, bool needBack, std::string rpcCmd,
               eng::Json data, std::string waitUUID, std::optional<eng::Json> options, ZRCallBackobject cbSuccuss,
               ZRCallBackString cbError);

    std::string language;
    std::string sendId;
    std::string uid;
    std::string sign;
    bool needBack = true;
    std::string rpcCmd;
    eng::Json data;
    std::optional<eng::Json> options;  // none: written as null
    std::string __waitUUID;            // empty: no wait box
    int32_t __sendTime = 0;
    int32_t __recvTime = 0;
    ZRCallBackobject cbSuccuss;
    ZRCallBackString cbError;

    // The eight travelling keys in wire order; "needBack" is the text "1" or "0".
    eng::Json serialize() const;
    // The JSON text of serialize(), written straight from the fields (the data is
    // not copied into a second tree). Throws like eng::json::dump.
    std::string serializeText() const;

    // MD5 of sendId + uid + token, 32 lower-case hex digits.
    static std::string Sign(const std::string& sendId, const std::string& uid, const std::string& token);
};

// The endpoint of the game session.
struct ConnData {
    ConnData() = default;
    ConnData(std::string connHost, int32_t connTcpPort) : Host(std::move(connHost)), topPort(connTcpPort) {}
    std::string Host;
    int32_t topPort = 0;
};

class RpcCommon {
public:
    RpcCommon() = delete;

    static constexpr const char* COMPRESS_NONE = "none";
    static constexpr const char* RPC_REQUEST_CLIENT_RESPONSE = "connector.logic_responseServer.on_response";
    static constexpr const char* RPC_GET_BUNDLE_INFO = "logon.logic_logon.on_getBundleInfo";
    static constexpr const char* RPC_GET_DIC_CONNECTORS = "version.logic_version.on_getDicConnectors";
    static constexpr const char* RPC_PING_HTTP = "connector.logic_responseServer.on_PingByHttp";

    // The network module's DES key: the utility module's key setting (not a literal here).
    static eng::Bytes Keys();

    using CallBackSpecialError = eng::Delegate<void(const std::string& code, const std::string& defaultMsg)>;
    using ZRCallBackCommon = ::ZRCallBackCommon;
    using CallbackObjectAndCallBackCommon = eng::Delegate<void(const eng::Json& obj, ZRCallBackCommon callback)>;
    using callBackSetNetProgress = eng::Delegate<void(float progress, const std::string& text)>;

    // A game-session entry server: TCP port for the session, web port for HTTP
    // RPC, SSL port carried along.
    struct ConnectorAddress {
        std::string host;
        int32_t tcpPort = 0;
        int32_t webPort = 0;
        int32_t sslPort = 0;
    };
    using CallBackConnect =
        eng::Delegate<void(const std::string& ConHost, int32_t ConTcpPort, int32_t ConHttp, int32_t ConHttps)>;

    // DES-CBC with PKCS #7, Keys() as key and IV. Unused by the game.
    static eng::Bytes KQEncrypt(eng::ByteView bytes);
    static eng::Bytes KQDecrypt(eng::ByteView bytes);
    // Creates or truncates the file; "" or the I/O error's message (logged).
    static std::string WriteToFile(const std::string& fullLocalPath, eng::ByteView bytes);
};
