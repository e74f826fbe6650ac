#pragma once
// The script that runs the client's loading sequence on the start scene's
// object: version label, reflection registry, game modules, configuration
// pack, asset packs (retried 2 s after a failure), the preload of the shared
// atlases, and the hand-over to HotApp half a second after 100%.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/LoadingAssetbundle.h"
#include "app/LoadingStaticLib.h"
#include "app/Startup.h"
#include "framework/HotBehaviour.h"

class LoadingClient : public HotBehaviour {
    ZR_CLASS(LoadingClient, HotBehaviour, "LoadingClient")

public:
    static constexpr float kRetrySeconds = 2.0f;
    static constexpr float kHandOverSeconds = 0.5f;

    // Takes the LoadingClient of the start scene's object (adding it when there
    // is none) and begins the loading sequence on it.
    static void Init(Startup* startup);

    // The configuration-pack step; the bar runs from 20% to 40% and shows
    // 40.00% when the configuration is loaded, then `callback` runs.
    void LoadStaticLib(int32_t staticLibVersion, const std::vector<std::string>& staticDownloadUrls,
                       std::function<void()> callback);
    // The asset-pack step; the bar shows 50.00% and runs to 90%. `callback`
    // gets none on success, else the error.
    void DownloadAssetBundle(int32_t bundleVer, ZRBundleType bundleType, const std::string& bundleUrl,
                             std::function<void(const std::optional<std::string>&)> callback);
    // The asset-pack step again after 2 s, with the same version, kind and address.
    void DelayRetry();
    // 100%, then HotApp.Init half a second later.
    void OnLoadingClientCompleted();

    Startup* startup() const { return _startup.get(); }
    bool began() const { return _began; }

private:
    void Begin(Startup* startup);
    void SetProgress(float nextBaseProgress, float progress, const std::optional<std::string>& baseLog);
    void RunAssetStep();
    void OnAssetStepFinished(const std::optional<std::string>& error);
    void Finish();
    eng::Routine DelayRetryRoutine();
    eng::Routine HandOver();

    eng::Ref<Startup> _startup;
    Hot<LoadingStaticLib> _loadingStaticLib;
    Hot<LoadingAssetbundle> _loadingAssetbundle;
    bool _began = false;
    // Packs that did not load were fetched again on this start.
    bool _packRefetched = false;
    ZRVersionConfig _config;
};

// Loads the shared sprite atlases and the login template once the asset packs are in.
class LoadingPreloadHelper {
public:
    static constexpr const char* kAtlasFolder = "BuildOut/SpriteAtlas";
    static constexpr const char* kAtlasExtension = ".spriteatlas";
    static void Preload();
};
