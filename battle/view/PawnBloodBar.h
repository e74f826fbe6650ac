#pragma once
// A soldier's blood bar over the battlefield: hit points, shield, a trailing
// lost part and, for shield bearers, a block gauge. Hidden until a change of
// its soldier, then shown for 1 s after the last one; gone 0.6 s after death.
#include <memory>

#include "battle/view/BillBoard.h"
#include "engine/anim_events.h"
#include "engine/ui/widgets.h"

class ZRTimer;

namespace BattleLogic {

class ArmyBaseModel;
class PawnServiceLocator;

class PawnBloodBar : public BillBoard {
    ZR_CLASS(PawnBloodBar, BillBoard, "BattleLogic.PawnBloodBar")

public:
    static constexpr const char* kTemplate = "BuildOut/BattlePrefabs/PawnBloodBar";
    static constexpr const char* kFlashState = "ef_ui_xuetiaosj";
    static constexpr float View_Y_Offset = 0;
    static constexpr float kShowTime = 1;
    static constexpr float kDeathDelay = 0.6f;
    static constexpr eng::Vec3 kStartPos{0, -100, 0};

    // A bar named "PawnBloodBar_<bid>" under the field's soldier bar panel;
    // none without the template (warned) or the soldier.
    static std::shared_ptr<PawnBloodBar> Create(const std::shared_ptr<PawnServiceLocator>& pawn);

    void Init(const std::shared_ptr<PawnServiceLocator>& pawn);
    void RefreshUI();

    void OnEnable() override;
    void Update() override;

    bool hasDead() const { return _hasDead; }
    const std::shared_ptr<ArmyBaseModel>& model() const { return _model; }

    eng::Ref<eng::Image> imgHp;
    eng::Ref<eng::Image> imgShield;
    eng::Ref<eng::Image> imgLostHp;
    eng::Ref<eng::Image> imgBlock;
    eng::Ref<eng::SceneObject> Content;
    eng::Ref<eng::SceneObject> BlockSlider;
    eng::Ref<eng::Animator> flashFX;

private:
    bool IsMine(int bid) const;
    void OnArmyDead(IParam* param);
    void OnArmyChanged(IParam* param);
    void OnArmyShieldChanged(IParam* param);

    std::shared_ptr<ArmyBaseModel> _model;
    bool _hasDead = false;
    float _maxBlockVal = 0;
    std::shared_ptr<ZRTimer> _timer;
    eng::tween::TweenPtr _lostTween;
};

}  // namespace BattleLogic
