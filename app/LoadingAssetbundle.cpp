/*
 * Forwards the class-wide download events of BundleDownloadManager to the two callbacks of one
 * caller. Begin stores the callbacks and starts the check; progress and the outcome then arrive
 * through handlers that are attached while the component is enabled.
 */
#include "app/LoadingAssetbundle.h"

#include "app/BundleDownloadManager.h"
#include "framework/HotGameObjectExt.h"

namespace {
using ProgressHandler = NetEvent<float, const std::string&, const std::string&>::Handler;
using FinishHandler = NetEvent<const std::string&>::Handler;
}  // namespace

void LoadingAssetbundle::OnEnable() {
    BundleDownloadManager::onProgressChanged() +=
        ProgressHandler::bind(this, &LoadingAssetbundle::OnBundleDownloadProgress);
    BundleDownloadManager::onDownloadFinish() +=
        FinishHandler::bind(this, &LoadingAssetbundle::OnBundleDownloadFinish);
}

// The removal names the same object and methods as OnEnable, so each enable is paired with one
// disable.
void LoadingAssetbundle::OnDisable() {
    BundleDownloadManager::onProgressChanged() -=
        ProgressHandler::bind(this, &LoadingAssetbundle::OnBundleDownloadProgress);
    BundleDownloadManager::onDownloadFinish() -=
        FinishHandler::bind(this, &LoadingAssetbundle::OnBundleDownloadFinish);
}

void LoadingAssetbundle::Begin(eng::SceneObject& parent, int32_t bundleVer, ZRBundleType bundleType,
                               const std::string& bundleUrl, FinishCallback callbackFinish,
                               ProgressCallback callbackDownloadProgress) {
    _bundleDownloadManager = HotGameObjectExt::RequireHotComponent<BundleDownloadManager>(parent);
    _callbackFinish = std::move(callbackFinish);
    _callbackDownloadProgress = std::move(callbackDownloadProgress);
    _bundleType = bundleType;
    // Comes last, so an event raised inside the call already finds both callbacks set.
    _bundleDownloadManager->CheckDownload(bundleVer, bundleType, bundleUrl);
}

void LoadingAssetbundle::OnBundleDownloadProgress(float progress, const std::string&, const std::string& speedInfo) {
    if (_callbackDownloadProgress) _callbackDownloadProgress(progress, speedInfo);
}

void LoadingAssetbundle::OnBundleDownloadFinish(const std::string& error) {
    if (!_callbackFinish) return;
    // The event reports success as an empty text; the callback gets that as none, so callers test
    // for a value, not for emptiness.
    if (error.empty()) _callbackFinish(std::nullopt);
    else _callbackFinish(error);
}
