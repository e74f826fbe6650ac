#pragma once
// One award box of the world-boss HUD: a world-space image that flies from
// the boss to its resting slot at 100 units a second, facing the battle
// camera, and waits there to be tapped. The HUD finds it by its tag through
// the tap's ray, and opens it.
#include "engine/math.h"
#include "engine/physics.h"
#include "engine/scene.h"
#include "engine/ui/camera.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"

namespace BattleLogic {

class BattleFieldWorldBossBoxCtrl : public HotBehaviour {
    ZR_CLASS(BattleFieldWorldBossBoxCtrl, HotBehaviour, "BattleLogic.BattleFieldWorldBossBoxCtrl")

public:
    static constexpr const char* kTag = "WorldBossBox";
    static constexpr const char* kAtlas = "UIBattleWorldBoss";
    static constexpr float kFlySpeed = 100;

    // Starts the flight from where the box is to `target`, showing `boxName`
    // of the box atlas. A template without a touch collider gets one of the
    // image's size, so the tap's ray can find the box.
    void Init(int index, eng::Vec3 target, const std::string& boxName);
    // The HUD's tap test opens boxes; a click on the box itself adds nothing.
    void OnClick();
    int GetBoxIndex() const { return _index; }
    // The x of the resting point: the slot the box holds.
    float GetFlyTarget() const { return _flyTarget.x; }
    bool isFly() const { return _isFly; }

    void Update() override;

    // ---- set on the template
    eng::Ref<eng::BoxCollider> SelfBoxCollider;
    eng::Ref<eng::Image> BoxImg;

    eng::Ref<eng::Camera> _BFCamera;
    bool _isFly = false;
    int _index = 0;
    eng::Vec3 _flyTarget{};
    eng::Vec3 forward{};
};

}  // namespace BattleLogic
