#pragma once
// One slot of the domain overview: the ruins, or the building with its look
// and status overlay, and up to four produce drops that pile up over the
// idle time. Bound with (type, position).
#include <array>
#include <memory>

#include "engine/math.h"
#include "engine/tween/tween.h"
#include "framework/BattleEvent.h"
#include "modes/modules/DomainModule.h"
#include "ui/core/UIBase.h"

namespace UIWrapper {
struct UIWrapper_DomainItem;
}
class Domain;
class DomainUI;
class UIImage;

class DomainItem : public UIBase {
    ZR_CLASS(DomainItem, UIBase, "DomainItem")

public:
    static constexpr const char* kOverlayPath = "BuildOut/Tilemap/Prefabs/DomainUI.prefab";
    static constexpr int kDrops = 4;
    // A drop every ten production cycles; this long without a cycle.
    static constexpr int kDropSeconds = 600;
    static constexpr int kAllDropsSeconds = 3000;

    int type = 0;
    // Kept from the bind; the slot does not use it.
    eng::Vec3 position{};
    std::shared_ptr<UIWrapper::UIWrapper_DomainItem> wrapper;
    DomainState state = DomainState::Ruins;
    std::shared_ptr<DomainInfo> info;
    std::array<std::shared_ptr<UIImage>, kDrops> images{};
    std::shared_ptr<Domain> item;
    std::shared_ptr<DomainUI> ui;
    // The drops shown.
    int index = 0;
    // No drop step runs and a new one may start.
    bool completed0 = false;

    void OnDomainDataChanged(int changed);
    void ShowDropsLoop();
    void OnClick();

protected:
    void OnCreate() override;
    void OnBind() override;
    void OnUpdate(float deltaTime) override;
    void OnDispose() override;

private:
    BattleLogic::Event<int>::Handler domainHandler_;
    std::weak_ptr<DomainModule> domains_;
    eng::tween::SequencePtr step_;
};
