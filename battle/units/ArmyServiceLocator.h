#pragma once
// A battle unit's hub and its only per-frame entry: every part of the battle
// reaches a unit's parts through it, and once a frame it drives them in a
// fixed order (skills, AI, movement, controller, statuses, view). The locator
// owns none of the parts; the army factory makes them and the unit's scene
// object carries them. Skills and statuses run on every 5th frame of the
// global frame counter with the time summed since their last run.
#include <memory>

#include "battle/ArmyBaseModel.h"
#include "battle/ai/ArmyBaseAI.h"
#include "battle/ai/ZRPathFindMoveCtrl.h"
#include "battle/skills/SkillStandIns.h"
#include "battle/units/ArmyBaseController.h"
#include "battle/units/CorpsServiceLocator.h"
#include "battle/units/HeroController.h"
#include "battle/units/PawnController.h"
#include "battle/view/ArmyAnimator.h"
#include "engine/physics.h"
#include "framework/HotBehaviour.h"
#include "framework/HotLink.h"

namespace BattleLogic {

class ArmyServiceLocator : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(ArmyServiceLocator, HotBehaviour, "BattleLogic.ArmyServiceLocator")

public:
    ArmyBaseModel* model() const { return _model.get(); }
    const std::shared_ptr<ArmyBaseModel>& modelRef() const { return _model; }
    void SetModel(std::shared_ptr<ArmyBaseModel> model) { _model = std::move(model); }
    ArmyBaseView* view() const { return _view.get(); }
    const std::shared_ptr<ArmyBaseView>& viewRef() const { return _view; }
    void set_view(std::shared_ptr<ArmyBaseView> view) { _view = std::move(view); }
    ArmyBaseController* controller() const { return _controller.get(); }
    void set_controller(std::shared_ptr<ArmyBaseController> controller) { _controller = std::move(controller); }
    ZRPathFindMoveCtrl* movement() const { return _movement.get(); }
    const std::shared_ptr<ZRPathFindMoveCtrl>& movementRef() const { return _movement; }
    void SetMovement(std::shared_ptr<ZRPathFindMoveCtrl> movement) { _movement = std::move(movement); }
    ArmyAnimator* animator() const { return _animator.get(); }
    const std::shared_ptr<ArmyAnimator>& animatorRef() const { return _animator; }
    void set_animator(std::shared_ptr<ArmyAnimator> animator) { _animator = std::move(animator); }
    ArmyBaseAI* AI() const { return _ai.get(); }
    const std::shared_ptr<ArmyBaseAI>& AIRef() const { return _ai; }
    void set_AI(std::shared_ptr<ArmyBaseAI> ai) { _ai = std::move(ai); }
    SkillHandler* skillHandler() const { return _skillHandler.get(); }
    void set_skillHandler(std::shared_ptr<SkillHandler> handler) { _skillHandler = std::move(handler); }
    SkillController* skillController() const { return _skillController.get(); }
    void set_skillController(std::shared_ptr<SkillController> controller) {
        _skillController = std::move(controller);
    }
    eng::CapsuleCollider* collider() const { return _collider.get(); }
    void set_collider(eng::CapsuleCollider* collider) { _collider = collider; }

    // The unit's position is its movement's; the origin without one.
    eng::Vec3 position() const { return _movement ? _movement->position : eng::Vec3{}; }

    // Every part has loaded: the drive runs from the next frame on.
    void LoadArmyFinish() { _updateStart = true; }
    bool updateStart() const { return _updateStart; }
    // A paused unit only advances its forced move.
    void SetPauseLogic(bool isPause) { _isPause = isPause; }
    bool isPause() const { return _isPause; }
    void SetPauseAnim(bool isPause) {
        if (_animator) _animator->set_isPause(isPause);
    }

    void Update() override;
    // The scene object goes: movement, status model, skill handler, skill
    // controller and controller are told, in that order.
    void OnDestroy();

    HotLink<CorpsServiceLocator> corps;  // reached, not owned: each object owns its own script

private:
    std::shared_ptr<ArmyBaseModel> _model;
    std::shared_ptr<ArmyBaseView> _view;
    std::shared_ptr<ArmyBaseController> _controller;
    std::shared_ptr<ZRPathFindMoveCtrl> _movement;
    std::shared_ptr<ArmyAnimator> _animator;
    std::shared_ptr<ArmyBaseAI> _ai;
    std::shared_ptr<SkillHandler> _skillHandler;
    std::shared_ptr<SkillController> _skillController;
    eng::Ref<eng::CapsuleCollider> _collider;
    bool _isPause = false;
    bool _updateStart = false;
    float _dtSk = 0;
    float _dtAI = 0;
    float _dtStatus = 0;
};

// Typed accessors of a hero's parts.
class HeroServiceLocator : public ArmyServiceLocator {
    ZR_CLASS_NO_MEMBERS(HeroServiceLocator, ArmyServiceLocator, "BattleLogic.HeroServiceLocator")

public:
    HeroController* controller() const { return static_cast<HeroController*>(ArmyServiceLocator::controller()); }
    void set_controller(std::shared_ptr<HeroController> c) { ArmyServiceLocator::set_controller(std::move(c)); }
    HeroView* view() const { return static_cast<HeroView*>(ArmyServiceLocator::view()); }
    void set_view(std::shared_ptr<HeroView> v) { ArmyServiceLocator::set_view(std::move(v)); }
};

// Typed accessors of a pawn's parts.
class PawnServiceLocator : public ArmyServiceLocator {
    ZR_CLASS_NO_MEMBERS(PawnServiceLocator, ArmyServiceLocator, "BattleLogic.PawnServiceLocator")

public:
    BattlePawnModel* model() const { return static_cast<BattlePawnModel*>(ArmyServiceLocator::model()); }
    PawnController* controller() const { return static_cast<PawnController*>(ArmyServiceLocator::controller()); }
    void set_controller(std::shared_ptr<PawnController> c) { ArmyServiceLocator::set_controller(std::move(c)); }
    PawnView* view() const { return static_cast<PawnView*>(ArmyServiceLocator::view()); }
    void set_view(std::shared_ptr<PawnView> v) { ArmyServiceLocator::set_view(std::move(v)); }
};

}  // namespace BattleLogic
