/*
 * Runs a charge from start to end: StartCharge puts the script on a delivery object, Init freezes
 * the caster's AI and fixes a heading, and Update then tests for a touch and moves the caster
 * frame by frame. The caster's IsCharge flag is shared with other code, which can end the charge
 * by clearing it. A charge also ends on a touch, on passing the target, at the battle's end or
 * when the caster's object is gone. Whenever the caster is still there, its AI must be switched
 * back on, or it would stay frozen.
 */
#include "battle/skills/ChongFengCtrl.h"

#include <optional>
#include <string>
#include <vector>

#include "battle/core/BFUtils.h"
#include "battle/core/BattleFieldController.h"
#include "battle/skills/SkillController.h"
#include "battle/skills/SkillHandler.h"
#include "battle/status/ArmyStatusEffectManager.h"
#include "battle/units/ArmyManager.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/units/CorpsServiceLocator.h"
#include "battle/units/PooledFx.h"
#include "battle/view/ArmyAnimator.h"
#include "cards/CardPawnModel.h"
#include "cards/SkillInfo.h"
#include "engine/log.h"
#include "framework/HotGameObjectExt.h"
#include "framework/ObjectPoolManager.h"

namespace BattleLogic {

namespace {

constexpr float kChongFengExplosionY = 10, kChongFengExplosionScale = 5, kChongFengExplosionLife = 2;

// The model's corps wins over the locator's. Without a corps model there is no tag, and the
// callers then treat the field as having no enemies.
std::optional<std::string> ChongFengEnemyTag(const ArmyServiceLocator& unit) {
    const ArmyBaseModel* m = unit.model();
    const auto& corps = m && m->corps ? m->corps : unit.corps;
    if (!corps || !corps->model) return std::nullopt;
    return corps->model->EnemyTag;
}

// The world direction of the transform's own forward axis (+z); a missing transform counts as
// facing +z.
eng::Vec3 ChongFengFacing(const eng::Transform* t) { return t ? t->rotation().rotate({0, 0, 1}) : eng::Vec3{0, 0, 1}; }

}  // namespace

std::shared_ptr<ChongFengCtrl> ChongFengCtrl::StartCharge(const std::shared_ptr<ArmyServiceLocator>& caster,
                                                          const std::shared_ptr<SkillInfo>& skill, int index) {
    // Returns before IsCharge or the AI is touched, so there is nothing to undo here, unlike the
    // missing-asset case below.
    if (!caster || !caster->model() || !skill || !skill->skBase) return nullptr;
    const std::string path = SkillGroupArrays::RailEffect(*skill, index);
    eng::Ref<eng::SceneObject> go = path.empty() ? eng::Ref<eng::SceneObject>() : BFUtils::LoadAndInstantiate(path, true);
    if (!go) {
        // Nothing carries the charge: the caster must not wait for its end.
        eng::log::error("Error:冲锋特效加载失败！路径：" + path + ",技能id:" + std::to_string(skill->ID));
        caster->model()->IsCharge = false;
        if (ArmyBaseController* ctrl = caster->controller()) ctrl->SetAIState(true);
        return nullptr;
    }
    auto charge = HotGameObjectExt::RequireHotComponent<ChongFengCtrl>(*go);
    charge->Init(caster, skill, index);
    return charge;
}

// Without a model the script stays inert: Update returns at once because _attackerModel is null.
void ChongFengCtrl::Init(const std::shared_ptr<ArmyServiceLocator>& attacker,
                         const std::shared_ptr<SkillInfo>& skillInfo, int index) {
    _caster = attacker;
    _attackerModel = attacker ? attacker->modelRef() : nullptr;
    if (!_attackerModel) return;
    _attackerModel->IsCharge = true;
    _radius = _attackerModel->BodyRadius();
    _skillInfo = skillInfo;
    _index = index;
    // Caster data is taken once here and used for the hit at the end of the charge.
    _atkData = _attackerModel->ToNetCaster();
    _isPawn = _attackerModel->CardType == ::CardType::Pawn;
    _isArmy1 = _attackerModel->Faction == CardFaction::Army1;
    _casterTransform = attacker->transform;
    const eng::Vec3 casterPos = attacker->position();
    // The first touch test is made here, not where the asset happens to stand.
    if (transform) transform->set_position(casterPos);

    // From here on the charge alone moves the caster; the paths that end it with the caster still
    // present turn the AI on again.
    if (ArmyBaseController* ctrl = attacker->controller()) ctrl->SetAIState(false);

    std::vector<ArmyRef> reach;
    if (auto tag = ChongFengEnemyTag(*attacker))
        reach = ArmyManager::Inst().GetTargetInRange(casterPos, kReach, *tag, ::CardType::All, -1);
    ArmyRef nearest;
    float nearestSq = 0;
    for (const auto& unit : reach) {
        if (!unit || !unit->model() || unit->model()->IsDead) continue;
        const float d = BFUtils::DistanceSq(unit->position(), casterPos);
        // Squared distances are enough to compare. The strict test keeps the first unit found when
        // two are equally near.
        if (!nearest || d < nearestSq) nearest = unit, nearestSq = d;
    }
    const float sign = _isArmy1 ? 1.f : -1.f;
    if (nearest) {
        _target = nearest;
        _targetPos = nearest->position();
        // Soldiers aim from their hero, so a corps charges in parallel.
        eng::Vec3 from = casterPos;
        // With the hero at x 0 and the target straight ahead of it, a soldier at x 5 also runs
        // straight ahead instead of slanting inwards.
        if (_isPawn && attacker->corps && attacker->corps->model)
            if (const auto& hero = attacker->corps->model->hero; hero && hero->gameObject) from = hero->position();
        _forward = (_targetPos - from).normalized();
    } else {
        const auto field = BattleFieldController::inst();
        const BattleMode mode = field ? field->BattleMode() : BattleMode::None;
        const float ahead = mode == BattleMode::BO5 || mode == BattleMode::PK ? kDuelAheadZ : kAheadZ;
        // The aim is a fixed field z, not an offset from the caster: Army1 heads for z 200 (100 in
        // a duel mode), the other side for the negative value, both keeping their own x.
        _targetPos = {casterPos.x, casterPos.y, sign * ahead};
        _forward = (_targetPos - casterPos).normalized();
    }
    // A target on the very spot gives no direction: straight at the enemy side.
    if (_forward == eng::Vec3{}) _forward = {0, 0, sign};
    if (ZRPathFindMoveCtrl* movement = attacker->movement()) movement->ManualRotateToDirectionImmediately(_forward);

    // Fixed for the whole charge, so later changes of MoveSpeed do not alter it. A MoveSpeed of 10
    // gives a top speed of 15, gained at 5 per second.
    _maxSpeed = _attackerModel->MoveSpeed * kTopSpeedFactor;
    _accelerate = _maxSpeed / kSpeedUpSeconds;
}

void ChongFengCtrl::Update() {
    // Ending destroys the object, and with it the host's hold on this script.
    auto keep = shared_from_this();
    if (!_attackerModel) return;
    if (!_caster->gameObject) {
        // The caster left the field: nothing is left to charge.
        _isReachTarget = true;
        DestroyThis();
        return;
    }
    if (!_attackerModel->IsCharge) {
        // Another part ended the charging state (a dismount, the speed
        // watch): this charge is over too, or the caster would stay frozen.
        if (!_isReachTarget) {
            _isReachTarget = true;
            if (ArmyBaseController* ctrl = _caster->controller()) ctrl->SetAIState(true);
            DestroyThis();
        }
        return;
    }
    const auto field = BattleFieldController::inst();
    // Tested before touch and movement, so a charge still running when the battle completes ends
    // without a hit.
    if (field && field->IsBattleCompleted) {
        EndChongfengAct();
        return;
    }
    if (_isReachTarget) return;
    // Touch comes before movement: an enemy already in range is hit where the caster stands,
    // without another step.
    if (TouchTest()) return;
    UpdateMove(HotBehaviour::deltaTime);
}

bool ChongFengCtrl::TouchTest() {
    const SkillBase& base = *_skillInfo->skBase;
    const size_t i = static_cast<size_t>(_index);
    // An index outside the skill's list gives None. Such a charge hits nobody and can end only by
    // the other ways, such as passing its target.
    const SkillTargets rule = _index >= 0 && i < base.skillTargets.size() ? base.skillTargets[i] : SkillTargets::None;
    if (rule != SkillTargets::RailForwardEnemy && rule != SkillTargets::RailForwardEnemyHero) return false;
    const auto tag = ChongFengEnemyTag(*_caster);
    if (!tag || !transform) return false;
    // The caster's body widens the skill's reach: a group radius of 3 and a body radius of 2 touch
    // at 5. A group without a radius leaves the body radius alone.
    const float radius = (_index >= 0 && i < base.Radius.size() ? base.Radius[i] : 0.f) + _radius;
    const ::CardType kind = rule == SkillTargets::RailForwardEnemy ? ::CardType::All : ::CardType::Hero;
    for (const auto& unit : ArmyManager::Inst().GetTargetInRange(transform->position(), radius, *tag, kind, -1)) {
        // Units that cannot be knocked are passed over, so the charge runs on through them to the
        // next candidate.
        if (!unit || !unit->model() || !unit->model()->CanEffectByKnockForce) continue;
        // The charge ends before the hit is dealt, so the caster is out of the charging state when
        // the target reacts. The members used below stay valid because Update holds a reference to
        // this script.
        EndChongfengAct();
        if (ArmyBaseController* ctrl = unit->controller()) ctrl->DoKnockedAct();
        OnTouched(unit);
        ShowExplosion((_caster->position() + unit->position()) * 0.5f);
        return true;
    }
    return false;
}

void ChongFengCtrl::OnTouched(const std::shared_ptr<ArmyServiceLocator>& unit) {
    if (unit->model()->ArmyType != ::ArmyType::Pike) {
        RequestAttactSkill(unit);
        return;
    }
    const eng::Vec3 a = ChongFengFacing(unit->transform.get()), b = ChongFengFacing(_casterTransform.get());
    // The dot product is negative only when the two face each other by more than a right angle:
    // facings (0,0,-1) and (0,0,1) give -1 and the pike answers. Side-on (0) or from behind,
    // neither statuses nor an answer follow.
    if (a.x * b.x + a.y * b.y + a.z * b.z >= 0) return;
    // A pike set against the charge takes no statuses; it answers instead.
    EndChongfengAct();
    if (SkillHandler* handler = unit->skillHandler()) handler->OnBeCharged(_caster);
}

// The charge always hits at once.
void ChongFengCtrl::RequestAttactSkill(const std::shared_ptr<ArmyServiceLocator>& target) {
    // A target whose object is already gone gets neither the effect nor the statuses.
    if (!target || !target->gameObject) return;
    if (_skillInfo) ArmyStatusEffectManager::ShowSufferEffect(_atkData, *_skillInfo, *target, _index);
    SkillController::RequestSufferSkillStatus(_atkData, target, _skillInfo, _index);
}

void ChongFengCtrl::ShowExplosion(eng::Vec3 at) const {
    eng::Ref<eng::SceneObject> fx = PooledFx(kExplosionFx);
    if (!fx) return;
    // Only x and z come from the midpoint between the two units; the height is fixed.
    fx->transform().set_position({at.x, kChongFengExplosionY, at.z});
    fx->transform().set_local_scale(eng::Vec3::one() * kChongFengExplosionScale);
    ObjectPoolManager::DestroyPooled(fx, kChongFengExplosionLife);
}

void ChongFengCtrl::UpdateMove(float dt) {
    if (_isReachTarget) return;
    if (!_cancelAccelerate) {
        _speed += _accelerate * dt;
        // Capped once, after which speed stays constant and acceleration is no longer applied.
        if (_speed > _maxSpeed) {
            _speed = _maxSpeed;
            _cancelAccelerate = true;
        }
    }
    UpdateAnimBySpeed();
    ZRPathFindMoveCtrl* movement = _caster->movement();
    if (!movement) return;
    const float z = movement->position.z, targetZ = TargetZ();
    // The sides run in opposite z directions, hence the mirrored tests. With the target at z 100,
    // Army1 ends beyond 115; with it at -100, the other side ends below -115. The heading does not
    // follow the target, so one that steps aside is run past, not chased.
    if (_isArmy1 ? z > targetZ + kPassMargin : z < targetZ - kPassMargin) {
        _isReachTarget = true;
        EndChongfengAct();
        return;
    }
    eng::Vec3 step = _forward * dt * _speed;
    // The heading may slope towards a target at another height; dropping y keeps the caster at its
    // own.
    step.y = 0;
    movement->position = movement->position + step;
    // The movement position leads and both transforms copy it, so the next touch test, made at the
    // object, starts from where the caster now is.
    if (_casterTransform) _casterTransform->set_position(movement->position);
    if (transform) transform->set_position(movement->position);
    // Half the top speed is passed after about 1.5 seconds of the 3-second run-up.
    if (_attackerModel->IsCharge && _speed > _maxSpeed / 2)
        if (ArmyBaseView* view = _caster->view()) view->PlayChongfengFx();
}

void ChongFengCtrl::UpdateAnimBySpeed() {
    ArmyBaseController* ctrl = _caster->controller();
    if (!ctrl) return;
    // At a gain of 5 per second the caster stands in battle idle for roughly the first 0.2
    // seconds.
    if (_speed < 1) {
        ctrl->ForceSetAction(AnimAction::Idle, IdleAnimIndex::BattleIdle);
        return;
    }
    // The bounds belong to the faster step: a speed of exactly 15 already picks Chongfeng2, and 30
    // picks Chongfeng3.
    const int index = _speed < 15   ? MoveAnimIndex::Chongfeng1
                      : _speed < 30 ? MoveAnimIndex::Chongfeng2
                                    : MoveAnimIndex::Chongfeng3;
    // The action is forced only when the step changes; forcing it on each frame would keep
    // interrupting the running animation.
    if (index == _currentMoveAnimIndex) return;
    _currentMoveAnimIndex = index;
    ctrl->SetMoveAnim(index);
    ctrl->ForceSetAction(AnimAction::Move, index);
}

float ChongFengCtrl::TargetZ() {
    // Refreshes the stored position while the target's object exists, so the last known z remains
    // as the finishing line afterwards.
    if (_target && _target->gameObject) _targetPos = _target->position();
    return _targetPos.z;
}

// Gives the caster back to normal control, then destroys the charge object. Destruction comes
// last, since it drops the host's hold on this script. The callers all run inside Update, whose
// own reference keeps the members readable after this returns.
void ChongFengCtrl::EndChongfengAct() {
    _isReachTarget = true;
    _attackerModel->IsCharge = false;
    if (ArmyBaseView* view = _caster->view()) view->HideChongfengFX();
    if (ArmyBaseController* ctrl = _caster->controller()) ctrl->SetAIState(true);
    if (const auto& corps = _caster->corps; corps && corps->controller) corps->controller->ResetPhalanx();
    DestroyThis();
}

void ChongFengCtrl::DestroyThis() {
    if (gameObject) eng::destroy_now(*gameObject);
}

}  // namespace BattleLogic
