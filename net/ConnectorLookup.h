#pragma once
// The connector lookup: asks a version server for the connector table and the
// line ping's settings, lets the line ping measure the connectors, and reports
// the fastest. It rotates through the version server addresses and retries;
// the two attempt counters are kept from one lookup to the next.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "framework/ZRCallBack.h"
#include "net/LinePing.h"
#include "net/RpcRequest.h"

class VersionTool : public eng::Behaviour {
public:
    // A uniform draw between min and max, both included.
    using RandomSource = std::function<int32_t(int32_t min, int32_t max)>;

    VersionTool() : eng::Behaviour(0) {}

    // The component on the object "VersionTool", made on first use.
    static VersionTool* inst();
    // Replaces the draw of the fallback connector until the next engine reset.
    static void SetRandomSource(RandomSource source);

    // versionAddresses: "host:port" texts. Ends with exactly one of cbSuccess,
    // cbError and cbVersion (the maintenance notice).
    void Init(const std::vector<std::string>& versionAddresses, const std::string& version,
              RpcCommon::callBackSetNetProgress SetNetProgress, RpcCommon::CallBackConnect cbSuccess,
              ZRCallBackString cbError, ZRCallBackString cbVersion);

    bool IsRunning() const { return _isInitVersion; }
    int32_t ConnVersionRetryCount() const { return _connVersionRetryCount; }
    int32_t GetConnectorRetryCount() const { return _getConnectorRetryCount; }
    const RpcHttpPing::Lines& DicCon() const { return _dicCon; }

    static constexpr int32_t kChoiceRetryCount = 5;
    static constexpr float kRetrySeconds = 2.0f;

private:
    void Progress(float value, const char* key);
    void Attempt();
    void OnVersionAnswer(const eng::Json& data);
    void OnVersionError(const std::string& error);
    void OnLineChosen(const std::string& host, int32_t tcpPort, int32_t webPort, int32_t sslPort);
    void OnLineChoiceFailed(const std::string& error);
    void Finish(const RpcCommon::ConnectorAddress& line);
    // Ends the lookup, then runs the callback.
    void End(const std::function<void()>& report);
    eng::Routine RetryLater();

    static eng::Ref<VersionTool> _inst;

    RpcCommon::callBackSetNetProgress _setNetProgress;
    bool _isInitVersion = false;
    int32_t _maxRetryCount = 3;
    int32_t _connVersionRetryCount = 0;
    int32_t _getConnectorRetryCount = 0;
    RpcHttpPing::Lines _dicCon;

    std::vector<std::string> _addresses;
    std::string _version;
    RpcCommon::CallBackConnect _cbSuccess;
    ZRCallBackString _cbError;
    ZRCallBackString _cbVersion;
};
