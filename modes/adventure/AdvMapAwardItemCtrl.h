#pragma once
// The chest icon of a discovery award on the map screen, drawn by its state:
// closed and still for a locked box, animated with its glow when it can be
// claimed, open once claimed.
#include <memory>

#include "engine/anim_events.h"
#include "engine/ui/widgets.h"
#include "modes/adventure/DiscoveryAwardData.h"
#include "ui/core/UIBase.h"
#include "ui/effects/ParticleEffectPlayCtrl.h"


class AdvMapAwardItemCtrl : public UIBase {
    ZR_CLASS(AdvMapAwardItemCtrl, UIBase, "AdvMapAwardItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Adventure/AdvMapAwardItem";
    static constexpr const char* kAtlas = "CommonAtlas";
    static constexpr const char* kAbleGetEffect = "BuildOut/Art/Effect_Q41/ef_ui_huoqjl_bx_dtjm";

    // Set on the template.
    eng::Ref<eng::Image> AwardImg;
    eng::Ref<eng::Animator> AbleGetAnim;
    eng::Ref<ParticleEffectPlayCtrl> AbleGetEffCtrl;
    eng::Ref<ParticleEffectPlayCtrl> ExploreEffCtrl;
    eng::Ref<eng::SceneObject> AwardInfoContainer;

    // Set by the creator before the bind.
    DiscoveryAwardData data;

    // A new item under `parent` bound to `award`; none when the template is missing.
    static std::shared_ptr<AdvMapAwardItemCtrl> Create(eng::Transform* parent, const DiscoveryAwardData& award);

    void OnBind() override;
};
