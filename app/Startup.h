#pragma once
// The start screen's controller (an engine-side component of the template
// "StartupPrefabs/Startup"): prepares the process, shows the staged progress,
// the step line and the version, and runs the start-up steps in order until
// the script side takes over. Its records (the build configuration, the
// server version configuration) live in the running client's ProcessState.
//
// The steps after the build configuration arrive one by one; each step that
// is not there yet is named in StepNotBuilt, which logs and stops the start-up.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ZRBuildConfig.h"
#include "engine/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "engine/ui/widgets.h"

struct ZRVersionConfig {
    int32_t loadedDllVersion = 0;
    int32_t staticLibVersion = 0;
    int32_t bundleVer = 0;
};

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

protected:
    void start() override;
    void on_destroy() override;

private:
    void Init();
    void VersionCheck();
    // Logs that the start-up stops before a step this build does not have yet.
    static void StepNotBuilt(const std::string& step);

    eng::Ref<eng::Canvas> _canvas;
    std::string _defaultLang = "cn";
    float _progress = 0;
    float _curBaseProgress = 0;
    float _lastSetBaseProgress = 0;
};
