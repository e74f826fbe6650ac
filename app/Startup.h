#pragma once
// The start screen's controller (an engine-side component of the template
// "StartupPrefabs/Startup"): prepares the process, shows the staged progress,
// the step line and the version, and runs the start-up steps in order until
// the script side takes over. Its records (the build configuration, the
// server version configuration) live in the running client's ProcessState.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/LoadingHotDll.h"
#include "app/LoadingRequestVersion.h"
#include "engine/json.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "engine/ui/widgets.h"
#include "framework/ZRBuildConfig.h"
#include "framework/ZRCallBack.h"
#include "net/ZRVersionConfig.h"

class Startup : public eng::Behaviour {
public:
    Startup() = default;
    Startup(const Startup& other);
    ENG_CLONEABLE(Startup)
    void remap(const CloneMap& map) override;

    eng::Ref<eng::Slider> ProgressBar;
    eng::Ref<eng::Text> TextProgress;
    eng::Ref<eng::Text> TextDownloadInfo;
    eng::Ref<eng::Text> TextVersion;

    // Loaded at the first use and kept; null (nothing kept, the next use reads
    // the file again) when the file cannot be read.
    static const ZRBuildConfig* buildConfig();
    // Replaces the kept build configuration (tests).
    static void SetBuildConfig(ZRBuildConfig config);
    // The server version configuration stored by the version check.
    static ZRVersionConfig& versionConfig();
    static bool isBegin();
    static bool isInStartupScene();
    // Loads the start scene in place of every loaded scene.
    static void ChangeToStartupScene();

    const std::string& defaultLang() const { return _defaultLang; }
    LoadingRequestVersion* loadingRequestVersion() const { return _loadingRequestVersion.get(); }
    LoadingHotDll* loadingHotDll() const { return _loadingHotDll.get(); }
    eng::Canvas* canvas() const { return _canvas.get(); }
    float progress() const { return _progress; }

    // A stage ends at nextBaseProgress; progress (0 to 1) runs inside it.
    // A null baseLog keeps the step line, an empty one clears it.
    void SetProgress(float nextBaseProgress, float progress, const std::optional<std::string>& baseLog);

    // The hot-code step with the start screen's progress and failure handling;
    // its step reports through the three OnHotDll calls.
    void LoadHotDll(int32_t dllVersion, const std::string& dllMd5, const std::vector<std::string>& dllDownloadUrls);
    void OnHotDllProgress(float progress);
    // A modal alert with only OK shows the text; OK quits. Never retried.
    void OnHotDllFailed(const std::string& text);
    void OnHotDllLoaded(int32_t loadedVersion);

    // The version check: every version address is asked at once and the first
    // accepted answer is acted on; cbVersionCheckSuccess runs once the HTTP RPC
    // client points at the login server.
    static constexpr const char* kVersionCtrlCmd = "logon.logic_version_ctrl.on_versionCtrl";
    static constexpr float kRetrySeconds = 2.0f;
    void VersionCheck(ZRCallBackVoid cbVersionCheckSuccess);
    // Posts one version-check form to "http://" + address + "/rpc/" + rpcCmd;
    // errors are posted again every 2 s until an answer has been accepted.
    void getLogonVersion(const std::string& address, const std::string& rpcCmd, ZRCallBackobject cbSuccess);
    // Acts on an answer's data by its "state"; answers after the first accepted
    // one are ignored.
    void versionCheckSuccess(const eng::Json& dataObje, ZRCallBackVoid cbVersionCheckSuccess);
    bool getVersionSuccess() const { return _getVersionSuccess; }
    // A modal alert with the tip; OK opens the address with the system and
    // shows the alert again, so the client stays on it.
    static void ShowVersionNotMatch(const std::string& downloadUrl, const std::string& versionTip);
    // Points the HTTP RPC client at the login server, once per process.
    void InitRpcHttpClient(const std::string& ip, int32_t port, const std::string& lang, ZRCallBackVoid cbInitSucceed);
    static void InitHttpNetUI();
    // The host and port of a login address "host:port"; none when it is not of
    // that form (an IPv6 literal cannot be written this way).
    static std::optional<std::pair<std::string, int32_t>> LoginAddress(const std::string& address);
    // Logs the network set-up's progress; nothing is shown.
    static void SetNetProgress(float progress, const std::string& log);

protected:
    void start() override;
    void on_destroy() override;

private:
    void Init();
    void OnVersionChecked();
    void UseInitConfig(const eng::Json& dataObje, ZRCallBackVoid cbVersionCheckSuccess);
    void OnLogonVersionAnswer(const std::string& address, const std::string& rpcCmd, ZRCallBackobject cbSuccess,
                              const std::string& text);
    void RetryLogonVersion(const std::string& address, const std::string& rpcCmd, ZRCallBackobject cbSuccess,
                           const std::string& logText, const std::string& error);
    eng::Routine LogonVersionLater(std::string address, std::string rpcCmd, ZRCallBackobject cbSuccess);

    eng::Ref<eng::Canvas> _canvas;
    std::string _defaultLang = "cn";
    eng::Ref<LoadingRequestVersion> _loadingRequestVersion;
    eng::Ref<LoadingHotDll> _loadingHotDll;
    bool _getVersionSuccess = false;
    float _progress = 0;
    float _curBaseProgress = 0;
    float _lastSetBaseProgress = 0;
};
