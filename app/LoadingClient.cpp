#include "app/LoadingClient.h"

#include "app/LoadingStaticLib.h"
#include "app/Modules.h"
#include "app/Startup.h"
#include "data/ZRClientLanguage.h"
#include "data/ZRLanguageBuiltin.h"
#include "framework/HotGameObjectExt.h"
#include "framework/ReflectFactory.h"

void LoadingClient::RegisterMembers(eng::rt::ClassBuilder<LoadingClient>& c) {
    c.static_method("Init", &LoadingClient::Init);
}

void LoadingClient::Init(Startup* startup) {
    if (!startup) throw eng::ArgumentNullError("startup");
    auto client = HotGameObjectExt::RequireHotComponent<LoadingClient>(startup->owner());
    client->Begin(startup);
}

void LoadingClient::SetProgress(float nextBaseProgress, float progress, const std::optional<std::string>& baseLog) {
    if (Startup* s = _startup.get()) s->SetProgress(nextBaseProgress, progress, baseLog);
}

void LoadingClient::Begin(Startup* startup) {
    _startup = startup;
    _began = true;
    const ZRVersionConfig config = Startup::versionConfig();
    SetProgress(0.2f, 1, "");
    _loadingStaticLib = HotGameObjectExt::RequireHotComponent<LoadingStaticLib>(startup->owner());
    // Both fill once per process: a second pass through the start scene keeps them.
    ReflectFactory::Init();
    Modules::Init();
    LoadStaticLib(config.staticLibVersion, config.staticDownloadUrls, [] {
        // The asset packs come next.
        Startup::StepNotBuilt("LoadingAssetbundle");
    });
}

void LoadingClient::LoadStaticLib(int32_t staticLibVersion, const std::vector<std::string>& staticDownloadUrls,
                                  std::function<void()> callback) {
    SetProgress(0.4f, 0, ZRLanguageBuiltin::GetLoadedString("CHECKING_VERSION"));
    if (_loadingStaticLib == nullptr)
        _loadingStaticLib = HotGameObjectExt::RequireHotComponent<LoadingStaticLib>(*gameObject);
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    _loadingStaticLib->Begin(
        ZRClientLanguage::Code(ZRClientLanguage::CurrentLanguage()), staticLibVersion, staticDownloadUrls,
        [weak, callback = std::move(callback)] {
            auto self = std::static_pointer_cast<LoadingClient>(weak.lock());
            if (IsNone(self)) return;
            self->SetProgress(0.5f, 0, ZRLanguageBuiltin::GetLoadedString("LOADING"));
            if (callback) callback();
        },
        [weak](float p) {
            auto self = std::static_pointer_cast<LoadingClient>(weak.lock());
            if (!IsNone(self)) self->SetProgress(0.4f, p, std::nullopt);
        });
}
