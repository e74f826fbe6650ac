#include "services/guidance/GuidanceBaseCtrl.h"

#include <utility>

#include "services/guidance/GuidanceSystemManager.h"

void GuidanceBaseCtrl::Init(eng::SceneObject& go, std::shared_ptr<GuidanceConfigData> data,
                            std::function<void(int)> onFinished) {
    gameObject = &go;
    guidanceData = std::move(data);
    OnGuidanceFinished = std::move(onFinished);
    EmptyMonoBehaviour* mono = go.get<EmptyMonoBehaviour>();
    if (!mono) mono = &go.add<EmptyMonoBehaviour>();
    emptyMono = mono;
    // Weak: the object may outlive the controller's last owner.
    std::weak_ptr<GuidanceBaseCtrl> self = weak_from_this();
    mono->onDestroy = [self] {
        if (auto ctrl = self.lock()) ctrl->OnDestroyHandler();
    };
    SplitHighlightParam();
}

void GuidanceBaseCtrl::ShowGuidance() {
    GuidanceSystemManager& manager = GuidanceSystemManager::Instance();
    manager.HideMaskForce();
    maskId = manager.ShowMask();
}

void GuidanceBaseCtrl::OnDestroyHandler() { DestoryMask(); }

void GuidanceBaseCtrl::DestoryMask() {
    GuidanceSystemManager::Instance().HideMask(maskId);
    maskId.clear();
    if (CurSpotMask) eng::destroy(*CurSpotMask.get());
    CurSpotMask = {};
    SpotClickArea = {};
    if (ClickEffectGo) eng::destroy(*ClickEffectGo.get());
    ClickEffectGo = {};
}
