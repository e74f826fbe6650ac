/*
 * Carries out the forced moves that a status puts on a unit. OnSyncBegin reads the status and sets
 * up the move, OnLocalUpdateMove shifts the unit for the moves that travel, and OnSyncFinish
 * undoes what a timed move switched on. A travelling move ends by its own position or speed and
 * guards its callback with _ended, while a timed one ends through a ZRTimer delay that the
 * clean-up cancels. Those end flags are not reset on begin, so a travelling move needs a new
 * object each time.
 */
#include "battle/skills/AffectMoves.h"

#include <cmath>

#include "battle/skills/AffectBehaviours.h"
#include "battle/ArmyBaseModel.h"
#include "battle/ai/ZRPathFindMoveCtrl.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BFUtils.h"
#include "battle/core/BGame.h"
#include "battle/status/NetCasterData.h"
#include "battle/units/ArmyBaseController.h"
#include "battle/units/ArmyManager.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/view/ArmyAnimator.h"
#include "engine/log.h"
#include "framework/ZRTimer.h"

namespace BattleLogic {

namespace {
// Answers null for a missing status or caster record; BlowFly and Knocked then end at once, as
// they have no point to move away from.
std::shared_ptr<ArmyServiceLocator> AffectMovesCaster(const std::shared_ptr<ArmyStatus>& status) {
    if (!status || !status->casterData) return nullptr;
    return ArmyManager::Inst().GetArmy(status->casterData->bid);
}

// A missing status or a text that is no number counts as distance 0.
float AffectMovesParam(const std::shared_ptr<ArmyStatus>& status) {
    return status ? BFUtils::TryParseFloat(status->staticParam).value_or(0) : 0;
}

// Locks the unit's actions and plays a clip of the throw, past the lock.
void AffectMovesLockAndPlay(ArmyServiceLocator& army, AnimAction action, int index) {
    army.SetPauseAnim(false);
    if (ArmyBaseController* ctrl = army.controller()) {
        ctrl->SetActionLockState(true);
        ctrl->SetAction(action, index, true);
    }
}

}  // namespace

// ------------------------------------------------------------ BlowFly

void AM_BlowFly::OnSyncBegin(ArmyServiceLocator& army, const std::shared_ptr<ArmyStatus>& dynamicAffect,
                             FinishCallback onFinishMove) {
    auto caster = AffectMovesCaster(dynamicAffect);
    if (!caster || !army.movement()) {
        // The battle-field caster has no position to be thrown away from.
        eng::log::warning("AM_BlowFly without a caster unit: ends at once");
        _ended = true;
        if (onFinishMove) onFinishMove({});
        return;
    }
    army.SetPauseAnim(false);
    _hDirection = (army.position() - caster->position()).normalized();
    // Flattened after normalising, so a height difference to the caster leaves a vector shorter
    // than 1 and a slower sideways throw.
    _hDirection.y = 0;
    _vSpeed = _initVSpeed;
    // The time to rise and fall back to the starting height: 2 * 80 / 200 = 0.8 s, in which 25
    // units per second carry the unit up to 20 units sideways.
    _duration = std::abs(2 * _vSpeed / GRAVITY);
    AffectMovesLockAndPlay(army, AnimAction::Idle, IdleAnimIndex::BattleIdle);
}

void AM_BlowFly::OnLocalUpdateMove(ArmyServiceLocator& army, const std::shared_ptr<ArmyStatus>&, float deltaTime,
                                   const FinishCallback& onFinishMove) {
    ZRPathFindMoveCtrl* movement = army.movement();
    if (_ended || !movement) return;
    _timer += deltaTime;
    // The speed changes before it is applied, so the arc stays a little under the ideal one. From
    // y 0 with steps of 0.1 s the heights are about 6, 10, 12, 12, 10, 6 and 0, which lands near
    // 0.7 s, before _duration.
    _vSpeed += deltaTime * GRAVITY;
    _yOffset = _vSpeed * deltaTime;
    _hOffset = _hDirection * (_hSpeed * deltaTime);
    movement->position = movement->position + eng::Vec3{_hOffset.x, _yOffset, _hOffset.z};
    _curPos = movement->position;
    // Whichever comes first ends the throw; the ground is taken to be y 0, and the unit is set
    // exactly on it.
    if (_timer >= _duration || _curPos.y <= 0) {
        movement->position = {_curPos.x, 0, _curPos.z};
        _ended = true;
        if (onFinishMove) onFinishMove({});
    }
}

// ------------------------------------------------------------ Knocked

void AM_Knocked::OnSyncBegin(ArmyServiceLocator& army, const std::shared_ptr<ArmyStatus>& dynamicAffect,
                             FinishCallback onFinishMove) {
    auto caster = AffectMovesCaster(dynamicAffect);
    if (!caster || !army.movement()) {
        eng::log::warning("AM_Knocked without a caster unit: ends at once");
        _ended = true;
        if (onFinishMove) onFinishMove({});
        return;
    }
    army.SetPauseAnim(false);
    _distance = AffectMovesParam(dynamicAffect);
    const eng::Vec3 pos = army.position();
    const eng::Vec3 direction = (caster->position() - pos).normalized();
    // The direction points at the caster, so subtracting it leads away from the caster. The height
    // is then put back to the unit's own, which keeps the push level.
    _destPos = pos - direction * _distance;
    _destPos.y = pos.y;
    // Covers the distance in KNOCKBACK_DURATION and stops.
    _speed = 4 * _distance;
    // Stopping after T seconds over a distance d takes a speed of 2d/T and a loss of 2d/T² per
    // second; T = 0.5 gives the factors 4 and 8. For d = 10 the speed falls from 40 to 0 in 0.5 s,
    // averaging 20. The factors are written out, so a change of KNOCKBACK_DURATION must be carried
    // over by hand.
    _speedAttenuation = 8 * _distance;
    AffectMovesLockAndPlay(army, AnimAction::Idle, IdleAnimIndex::BattleIdle);
}

// ------------------------------------------------------------ JumpAhead

void AM_JumpAhead::OnSyncBegin(ArmyServiceLocator& army, const std::shared_ptr<ArmyStatus>& dynamicAffect,
                               FinishCallback) {
    ZRPathFindMoveCtrl* movement = army.movement();
    if (!movement) return;
    army.SetPauseAnim(false);
    const eng::Vec3 direction = movement->heading.normalized();
    _distance = AffectMovesParam(dynamicAffect);
    AffectMovesLockAndPlay(army, AnimAction::Special, SingleAnimIndex::OnFoot);
    const eng::Vec3 pos = movement->position;
    _destPos = pos + direction * _distance;
    _destPos.y = pos.y;
    // Covers the distance in JUMP_DURATION.
    _speed = 2 * _distance;
    // The same formula as for Knocked with T = 1, so both factors are 2: a distance of 6 starts at
    // speed 12, loses 12 per second and averages 6 over the second.
    _speedAttenuation = 2 * _distance;
}

// ------------------------------------------------------------ the push

void AffectMovePush::OnLocalUpdateMove(ArmyServiceLocator& army, const std::shared_ptr<ArmyStatus>&,
                                       float deltaTime, const FinishCallback& onFinishMove) {
    ZRPathFindMoveCtrl* movement = army.movement();
    if (_ended || !movement) return;
    const float s = _speed;
    const float step = s * deltaTime;
    _oldPos = movement->position;
    // The direction is worked out anew on each update, so a unit shifted by something else still
    // heads for the destination.
    const eng::Vec3 pos = movement->position + (_destPos - movement->position).normalized() * step;
    movement->position = pos;
    // Leaving the field and arriving both end the move; only the last branch can keep it running.
    bool ended = true;
    if (!BFUtils::IsValidPosition(pos)) {
        movement->position = _oldPos;
    } else if (const eng::Vec3 left = _destPos - pos; left.x * left.x + left.y * left.y + left.z * left.z <= step * step) {
        // What is left is no longer than the step just made, so the next one could overshoot. For
        // 10 units at speed 40 in steps of 0.1 s, the second update reaches 7.2 with 2.8 left
        // against a step of 3.2, and the unit is placed at 10.
        movement->position = _destPos;
    } else {
        _speed = s - _speedAttenuation * deltaTime;
        ended = _speed < 0;
        if (ended && _placeWhenSpent) movement->position = _destPos;
    }
    if (!ended) return;
    // Set before the callback, so an update reached from inside it finds the move already over.
    _ended = true;
    if (onFinishMove) onFinishMove({});
}

// ------------------------------------------------------------ the timed moves

void AffectMoveTimed::StartDelay(float duration, FinishCallback onFinishMove) {
    // Keeps at most one delay pending. On a new object this hands Cancel a null handle, so Cancel
    // has to go on accepting one.
    CancelDelay();
    // The delay captures the callback alone and not this object, so firing does not touch the
    // move's members.
    _delay = ZRTimer::Delay(duration, [onFinishMove = std::move(onFinishMove)] {
        if (onFinishMove) onFinishMove({});
    });
}

void AffectMoveTimed::CancelDelay() {
    ZRTimer::Cancel(_delay);
    _delay = nullptr;
}

void AffectMoveTimed::OnSyncFinish(ArmyServiceLocator&, const std::shared_ptr<ArmyStatus>&, const std::string&) {
    CancelDelay();
}

void AM_Dizziness::OnSyncBegin(ArmyServiceLocator& army, const std::shared_ptr<ArmyStatus>& dynamicAffect,
                               FinishCallback onFinishMove) {
    if (ArmyBaseController* ctrl = army.controller()) {
        ctrl->CreateAttriTip(BFValueType::Dizziness);
        ctrl->SetAction(AnimAction::Idle, IdleAnimIndex::BattleIdle);
        ctrl->SetAIState(false);
    }
    StartDelay(dynamicAffect ? dynamicAffect->duration : 0, std::move(onFinishMove));
}

// The AI is switched back on here and not in the delay, so an end that comes before the time is up
// restores it too.
void AM_Dizziness::OnSyncFinish(ArmyServiceLocator& army, const std::shared_ptr<ArmyStatus>& dynamicAffect,
                                const std::string& removeParams) {
    AffectMoveTimed::OnSyncFinish(army, dynamicAffect, removeParams);
    if (ArmyBaseController* ctrl = army.controller()) ctrl->SetAIState(true);
}

void AM_Dreaming::OnSyncBegin(ArmyServiceLocator& army, const std::shared_ptr<ArmyStatus>& dynamicAffect,
                              FinishCallback onFinishMove) {
    _bid = army.model() ? army.model()->Bid : 0;
    // Copied before StartDelay takes the original by move, since damage may have to end the sleep
    // before the delay does.
    _onFinishMove = onFinishMove;
    if (ArmyBaseController* ctrl = army.controller()) ctrl->SetAction(AnimAction::Idle, IdleAnimIndex::BattleIdle);
    StartDelay(dynamicAffect ? dynamicAffect->duration : 0, std::move(onFinishMove));
    // The shared pointer is the key under which the listener is later removed. If no shared_ptr
    // owns the object there is no listener, and only the delay ends the sleep.
    if (auto self = weak_from_this().lock()) {
        BGame::EventSystem().AddEventListener(BEventID::AfterArmyDmg, ENG_METHOD(this, AM_Dreaming::OnAfterArmyDmg),
                                              self);
        _listening = true;
    }
}

void AM_Dreaming::OnAfterArmyDmg(IParam* param) {
    auto* dmg = dynamic_cast<AfterArmyDmgEvtParam*>(param);
    if (!dmg || dmg->victimBID != _bid || !_onFinishMove) return;
    // Called through a copy, because the callback may lead to OnSyncFinish, which clears
    // _onFinishMove and would destroy the function while it runs.
    FinishCallback finish = _onFinishMove;
    finish({});
}

void AM_Dreaming::OnSyncFinish(ArmyServiceLocator& army, const std::shared_ptr<ArmyStatus>& dynamicAffect,
                               const std::string& removeParams) {
    AffectMoveTimed::OnSyncFinish(army, dynamicAffect, removeParams);
    // With the callback cleared, a damage event that still arrives is ignored by OnAfterArmyDmg.
    _onFinishMove = nullptr;
    if (_listening) {
        if (auto self = weak_from_this().lock()) BGame::EventSystem().RemoveEventListenerOfObj(self);
        _listening = false;
    }
}

void AM_Freeze::OnSyncBegin(ArmyServiceLocator& army, const std::shared_ptr<ArmyStatus>& dynamicAffect,
                            FinishCallback onFinishMove) {
    if (ArmyBaseController* ctrl = army.controller())
        if (ArmyAnimator* animator = ctrl->animator()) animator->set_isPause(true);
    StartDelay(dynamicAffect ? dynamicAffect->duration : 0, std::move(onFinishMove));
}

// Must mirror OnSyncBegin: the animator stays paused until this call.
void AM_Freeze::OnSyncFinish(ArmyServiceLocator& army, const std::shared_ptr<ArmyStatus>& dynamicAffect,
                             const std::string& removeParams) {
    AffectMoveTimed::OnSyncFinish(army, dynamicAffect, removeParams);
    if (ArmyBaseController* ctrl = army.controller())
        if (ArmyAnimator* animator = ctrl->animator()) animator->set_isPause(false);
}

// Switches nothing that needs restoring, so the base class's cancelling of the delay is its whole
// clean-up.
void AM_Imprisoned::OnSyncBegin(ArmyServiceLocator& army, const std::shared_ptr<ArmyStatus>& dynamicAffect,
                                FinishCallback onFinishMove) {
    if (ArmyBaseController* ctrl = army.controller()) ctrl->SetAction(AnimAction::Idle, IdleAnimIndex::BattleIdle);
    StartDelay(dynamicAffect ? dynamicAffect->duration : 0, std::move(onFinishMove));
}

void AM_Flash::OnLocalUpdateMove(ArmyServiceLocator&, const std::shared_ptr<ArmyStatus>&, float,
                                 const FinishCallback& onFinishMove) {
    if (_ended) return;
    _ended = true;
    if (onFinishMove) onFinishMove({});
}

// Moves are made by class name, so a new concrete move or behaviour needs its line here; the
// shared bases AffectMovePush and AffectMoveTimed are left out as they are not made themselves.
void RegisterAffectKinds() {
    eng::rt::register_class<AM_BlowFly>();
    eng::rt::register_class<AM_Knocked>();
    eng::rt::register_class<AM_JumpAhead>();
    eng::rt::register_class<AM_Dizziness>();
    eng::rt::register_class<AM_Dreaming>();
    eng::rt::register_class<AM_Freeze>();
    eng::rt::register_class<AM_Imprisoned>();
    eng::rt::register_class<AM_Flash>();
    eng::rt::register_class<AB_Ridiculed>();
    eng::rt::register_class<Buff_DeathBattle>();
}

}  // namespace BattleLogic
