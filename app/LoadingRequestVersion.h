#pragma once
// The server version request of the start-up, an engine-side component the
// start screen adds to itself: asks the login server for the versions and
// addresses of the hot code, the configuration pack and the asset packs.
#include <functional>
#include <string>

#include "engine/json.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "framework/ZRUtilPlatform.h"
#include "net/ZRVersionConfig.h"

class LoadingRequestVersion : public eng::Behaviour {
public:
    LoadingRequestVersion() : eng::Behaviour(0) {}

    static constexpr const char* kCommand = "logon.logic_logon.on_getVersionInfo";
    static constexpr float kRetrySeconds = 2.0f;

    using OnVersionInfo = std::function<void(const ZRVersionConfig& config)>;

    // Sends the request with the wait mask; callback gets the configuration.
    // An "ERROR_VERSION#address#tip" error holds the client on the
    // version-mismatch alert; any other error (an answer that cannot be read
    // among them) sends the request again 2 s later, without limit.
    void RequestVersionInfo(OnVersionInfo callback);

    // The request's argument map.
    static eng::Json RequestArgs();
    static std::string OSPlatformName(ZROSPlatform platform);

private:
    void OnError(const std::string& text, OnVersionInfo callback);
    eng::Routine RequestLater(OnVersionInfo callback);
};
