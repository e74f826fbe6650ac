/*
 * Drives the loading sequence as a chain of callbacks: Begin starts the configuration pack, its
 * result starts the asset packs, and their result leads to Finish, which preloads shared assets
 * and hands over to HotApp. Waits and retries run as coroutines on this component, while callbacks
 * handed to the other steps hold it weakly and do nothing once it is gone. The asset step can run
 * several times, each time from the _config copied in Begin.
 */
#include "app/LoadingClient.h"

#include "app/HotApp.h"
#include "app/BundleDownloadManager.h"
#include "app/LoadingStaticLib.h"
#include "app/login/LogonManagerCtrl.h"
#include "app/Startup.h"
#include "data/ZRClientLanguage.h"
#include "data/ZRLanguageBuiltin.h"
#include "data/ZRResources.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicCommon.h"
#include "framework/Modules.h"
#include "framework/ReflectFactory.h"

void LoadingClient::RegisterMembers(eng::rt::ClassBuilder<LoadingClient>& c) {
    c.static_method("Init", &LoadingClient::Init);
}

void LoadingClient::Init(Startup* startup) {
    if (!startup) throw eng::ArgumentNullError("startup");
    auto client = HotGameObjectExt::RequireHotComponent<LoadingClient>(startup->owner());
    client->Begin(startup);
}

// The first figure is where the current stretch of the bar ends, the second how much of that
// stretch is done: after a stretch ending at 0.5, SetProgress(0.9f, 0) shows 50%. A log of none is
// passed on as it is, and nothing happens once the start screen is gone.
void LoadingClient::SetProgress(float nextBaseProgress, float progress, const std::optional<std::string>& baseLog) {
    if (Startup* s = _startup.get()) s->SetProgress(nextBaseProgress, progress, baseLog);
}

void LoadingClient::Begin(Startup* startup) {
    _startup = startup;
    _began = true;
    // A copy, so a retry of the asset step uses the same version, kind and address as the first
    // attempt.
    _config = Startup::versionConfig();
    SetProgress(0.2f, 1, "");
    if (startup->TextVersion) LogicCommon::RefreshVersion(*startup->TextVersion);
    _loadingStaticLib = HotGameObjectExt::RequireHotComponent<LoadingStaticLib>(startup->owner());
    _loadingAssetbundle = HotGameObjectExt::RequireHotComponent<LoadingAssetbundle>(startup->owner());
    // Both fill once per process: a second pass through the start scene keeps them.
    ReflectFactory::Init();
    Modules::Init();
    // The pack step may answer after this component is destroyed; the weak pointer keeps it from
    // being held alive, and IsNone stops the late call.
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    LoadStaticLib(_config.staticLibVersion, _config.staticDownloadUrls, [weak] {
        auto self = std::static_pointer_cast<LoadingClient>(weak.lock());
        if (!IsNone(self)) self->RunAssetStep();
    });
}

void LoadingClient::LoadStaticLib(int32_t staticLibVersion, const std::vector<std::string>& staticDownloadUrls,
                                  std::function<void()> callback) {
    SetProgress(0.4f, 0, ZRLanguageBuiltin::GetLoadedString("CHECKING_VERSION"));
    // Begin has filled this already; the check serves a direct call of this public method.
    if (_loadingStaticLib == nullptr)
        _loadingStaticLib = HotGameObjectExt::RequireHotComponent<LoadingStaticLib>(*gameObject);
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    _loadingStaticLib->Begin(
        ZRClientLanguage::Code(ZRClientLanguage::CurrentLanguage()), staticLibVersion, staticDownloadUrls,
        [weak, callback = std::move(callback)] {
            auto self = std::static_pointer_cast<LoadingClient>(weak.lock());
            if (IsNone(self)) return;
            // Opens the next stretch at zero, which leaves the bar at the 40% just reached, before
            // the callback moves on to the asset packs.
            self->SetProgress(0.5f, 0, ZRLanguageBuiltin::GetLoadedString("LOADING"));
            if (callback) callback();
        },
        [weak](float p) {
            auto self = std::static_pointer_cast<LoadingClient>(weak.lock());
            if (!IsNone(self)) self->SetProgress(0.4f, p, std::nullopt);
        });
}

void LoadingClient::RunAssetStep() {
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    DownloadAssetBundle(_config.bundleVer, _config.bundleType, _config.bundleUrl,
                        [weak](const std::optional<std::string>& error) {
                            auto self = std::static_pointer_cast<LoadingClient>(weak.lock());
                            if (!IsNone(self)) self->OnAssetStepFinished(error);
                        });
}

void LoadingClient::DownloadAssetBundle(int32_t bundleVer, ZRBundleType bundleType, const std::string& bundleUrl,
                                        std::function<void(const std::optional<std::string>&)> callback) {
    // Runs on every attempt, retries included, so bundles from an earlier pass are dropped before
    // the new check.
    ZRResources::ClearBundle();
    SetProgress(0.9f, 0, ZRLanguageBuiltin::GetLoadedString("LOADING"));
    if (_loadingAssetbundle == nullptr)
        _loadingAssetbundle = HotGameObjectExt::RequireHotComponent<LoadingAssetbundle>(*gameObject);
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    // The download manager is put on this component's own object. Finish asks the same object for
    // it and so reaches the instance that ran this check.
    _loadingAssetbundle->Begin(
        *gameObject, bundleVer, bundleType, bundleUrl, std::move(callback),
        [weak](float p, const std::optional<std::string>& speedInfo) {
            auto self = std::static_pointer_cast<LoadingClient>(weak.lock());
            if (!IsNone(self)) self->SetProgress(0.9f, p, speedInfo);
        });
}

// A failed attempt leads back here through DelayRetry and RunAssetStep, with no limit on the
// number of rounds.
void LoadingClient::OnAssetStepFinished(const std::optional<std::string>& error) {
    if (error) {
        eng::log::error("分包处理失败，2秒后重试，异常信息：" + *error);
        DelayRetry();
        return;
    }
    Finish();
}

void LoadingClient::DelayRetry() { StartCoroutine(DelayRetryRoutine()); }

eng::Routine LoadingClient::DelayRetryRoutine() {
    co_await eng::wait_seconds(kRetrySeconds);
    // Only the asset step runs again: the configuration and the registries stay.
    RunAssetStep();
}

// Runs after each successful asset step, so it can run twice in one start: the first pass may find
// a pack that does not load and send the asset step round again, and the second then either
// completes or stops.
void LoadingClient::Finish() {
    ZRResources::Init(_config.bundleType, nullptr);
    // The result is dropped on purpose of order: the list that decides below is taken after
    // Preload and so reflects the loads made there.
    ZRResources::TakeFailedPacks();
    LoadingPreloadHelper::Preload();
    // A recorded pack whose entry does not decode is fetched again on this
    // start, once; still broken after that, the pack error's alert shows.
    auto manager = HotGameObjectExt::RequireHotComponent<BundleDownloadManager>(*gameObject);
    // Example: an atlas pack fails in Preload, _packRefetched is false, so it is set and the asset
    // step repeats in 2 s. If the pack fails again, the flag is already true and the alert is
    // raised instead. Both ways return before the hand-over.
    if (manager->DropOnNextCheck(ZRResources::TakeFailedPacks())) {
        if (!_packRefetched) {
            _packRefetched = true;
            DelayRetry();  // out of the finish event that brought us here
        } else {
            manager->RaiseStillUnloadable();
        }
        return;
    }
    // Cleared on success, so a later pass through the start scene has its one refetch again.
    _packRefetched = false;
    // The script host would run scripts that arrive in the asset packs; this
    // client never evaluates downloaded code.
    eng::log::info("script host disabled: asset-pack scripts are not run");
    OnLoadingClientCompleted();
}

void LoadingClient::OnLoadingClientCompleted() {
    SetProgress(1, 1, ZRLanguageBuiltin::GetLoadedString("LOADING"));
    StartCoroutine(HandOver());
}

// The wait also takes HotApp::Init out of the finish callback that led here.
eng::Routine LoadingClient::HandOver() {
    co_await eng::wait_seconds(kHandOverSeconds);
    HotApp::Init();
}

// The loaded objects are not kept here. Finish relies on the side effect that a pack which fails
// to load is listed for TakeFailedPacks, so this must run between the two takes.
void LoadingPreloadHelper::Preload() {
    for (const char* name : {"CommonAtlas", "EquipMaterial", "CardAtlas"})
        ZRResources::Load(std::string(kAtlasFolder) + "/" + name + kAtlasExtension, true);
    // The first view's template, so a damaged one is found while its pack can still be fetched.
    ZRResources::Load<eng::SceneObject>(std::string(LogonManagerCtrl::kTemplate) + ".prefab", false);
}
