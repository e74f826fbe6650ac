#pragma once
// The asset-pack step of the client loading: starts the asset-pack manager on
// the given object and passes its progress and its one outcome on.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/ZRResources.h"
#include "framework/HotBehaviour.h"

class BundleDownloadManager;

class LoadingAssetbundle : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(LoadingAssetbundle, HotBehaviour, "LoadingAssetbundle")

public:
    // None on success, else the error.
    using FinishCallback = std::function<void(const std::optional<std::string>& error)>;
    // Progress from 0 to 1 and the speed text (none: keep the step line).
    using ProgressCallback = std::function<void(float progress, const std::optional<std::string>& speedInfo)>;

    void Begin(eng::SceneObject& parent, int32_t bundleVer, ZRBundleType bundleType, const std::string& bundleUrl,
               FinishCallback callbackFinish, ProgressCallback callbackDownloadProgress);

    void OnBundleDownloadProgress(float progress, const std::string& filename, const std::string& speedInfo);
    void OnBundleDownloadFinish(const std::string& error);

private:
    void OnEnable();
    void OnDisable();

    std::shared_ptr<BundleDownloadManager> _bundleDownloadManager;
    ZRBundleType _bundleType = ZRBundleType::None;
    FinishCallback _callbackFinish;
    ProgressCallback _callbackDownloadProgress;
};
