// The status-driven tracks (forced moves, behaviours, buffs), the scripted
// acts and the loss of the mount.
#include "app/state/HotAppState.h"
#include "battle/ArmyBaseModel.h"
#include "battle/ai/ZRPathFindMoveCtrl.h"
#include "battle/core/BPlayerManager.h"
#include "battle/core/BattleFieldController.h"
#include "battle/skills/AffectHelpers.h"
#include "battle/skills/SkillStandIns.h"
#include "battle/status/ArmyStatusBaseModel.h"
#include "battle/units/ArmyBaseController.h"
#include "battle/units/ArmyManager.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/units/CorpsServiceLocator.h"
#include "battle/units/MountCtrl.h"
#include "cards/CardMountModel.h"
#include "presentation/audio/AudioManager.h"

namespace BattleLogic {

namespace {
constexpr const char* kRunAwaySound = "BuildOut/Sounds/SFX_Battle/RunAway1.asset";
// Shared by the escape, the retreat and the loss of the mount, so a new value changes how fast
// units reach top speed in all three.
constexpr float kFleeSpeedUp = 0.1f;
constexpr float kRetreatMoveSpeed = 40;

std::string DebugText(const std::shared_ptr<ArmyStatus>& status) { return status ? status->GenDebugMsg() : ""; }
}  // namespace

// The pointer is borrowed from the model and can be null, so callers test it on the spot and do
// not keep it.
ArmyStatusManager* ArmyBaseController::StatusManager() const {
    return _model ? _model->StatusManager().get() : nullptr;
}

// ------------------------------------------------------------ forced moves

void ArmyBaseController::OnSyncEffectMove(const std::shared_ptr<ArmyStatus>& status) {
    if (!status || status->moveType == AffectMoveType::None) return;
    // The check also spares building the debug text when the battle log is off.
    if (HotAppState::BattleLogOn()) Log("收到效果位移同步：" + DebugText(status));
    auto army = Army();
    if (!army) return;
    // A kind without a class starts nothing: a move that can never end would
    // freeze the unit and hold back its death for good.
    std::shared_ptr<AffectMove> move = AffectMoveHelper::CreateMove(status->moveType);
    if (!move) return;
    _isAmendReached = true;
    // Normal movement must stand still here, or it would pull against the position that the forced
    // move sets.
    if (_movement) _movement->isFreeze = true;
    // Both end flags are cleared and the status and move stored before OnSyncBegin runs. A move
    // that ends inside its own begin then already finds the state its end callback compares
    // against.
    _isEffectMoveReached = false;
    _isLocalFinishEffectMove = false;
    _affectMoveStatus = status;
    _effectMoveBase = std::move(move);
    // The callback holds the controller weakly, so a move that outlives the unit neither keeps it
    // alive nor calls into a destroyed one.
    std::weak_ptr<ArmyBaseController> weak = weak_from_this();
    // A plain pointer serves as the identity of this move. It is compared in the end callback and
    // not dereferenced there.
    const AffectMove* running = _effectMoveBase.get();
    // The end callback may empty _effectMoveBase while OnSyncBegin is still on the stack. This
    // second reference keeps the move alive until the call returns.
    std::shared_ptr<AffectMove> hold = _effectMoveBase;
    hold->OnSyncBegin(*army, status, [weak, running](const std::string& param) {
        if (auto self = weak.lock()) self->OnLocalFinishEffectMove(running, param);
    });
}

// Advances the forced move by one tick. Either end flag stops it, so a finished move gets no
// further update, and a dead unit is not pushed along.
void ArmyBaseController::UpdateAffectMove(float dt) {
    if (_isEffectMoveReached || _isLocalFinishEffectMove || !_effectMoveBase || !_model || _model->IsDead) return;
    auto army = Army();
    if (!army) return;
    std::weak_ptr<ArmyBaseController> weak = weak_from_this();
    const AffectMove* move = _effectMoveBase.get();
    // Held while it runs: its own end may replace or drop it.
    std::shared_ptr<AffectMove> running = _effectMoveBase;
    running->OnLocalUpdateMove(*army, _affectMoveStatus, dt, [weak, move](const std::string& param) {
        if (auto self = weak.lock()) self->OnLocalFinishEffectMove(move, param);
    });
}

// Only the running move's end counts, once: a replaced or ended move's
// callback does nothing.
void ArmyBaseController::OnLocalFinishEffectMove(const AffectMove* move, const std::string& finishParam) {
    if (move != _effectMoveBase.get() || _isLocalFinishEffectMove) return;
    // Copied before any other call, because those calls can lead to a new forced move that
    // overwrites the field.
    std::shared_ptr<ArmyStatus> status = _affectMoveStatus;
    SetAIState(true);
    // Both flags go up before the deferred death runs, so code reached from there sees the move as
    // ended and cannot finish it a second time.
    _isEffectMoveReached = true;
    _isLocalFinishEffectMove = true;
    // CheckDeathCond parks a deadly hit while a forced move runs. This is one of the two places
    // that release it.
    RunDeferredDeath();
    // The move's clean-up runs once, here; the status's later removal finds
    // the move ended and does nothing more.
    std::shared_ptr<AffectMove> ended = std::move(_effectMoveBase);
    _effectMoveBase = nullptr;
    auto army = Army();
    // The status comes from the local copy, and the finish parameter is the one that the move
    // itself reported.
    if (ended && army) ended->OnSyncFinish(*army, status, finishParam);
    // The removal is requested just where the main player is local. Elsewhere the status stays
    // until its removal arrives through the status manager.
    if (BPlayerManager::MainPlayerIsLocal() && status) {
        if (ArmyStatusManager* manager = StatusManager())
            manager->RequestRemoveStatus({ArmyStatusItemForRemove(status->globalId, finishParam)});
        if (_action != AnimAction::Issue && _action != AnimAction::Repel) SetAIState(true);
    }
    // The skill handler gets the kind of the move as a plain number. OnLocalEndAffectBehaviour
    // reports to the same entry with the behaviour's kind.
    if (army && army->skillHandler() && status) army->skillHandler()->OnAffectMoveEnd(static_cast<int>(status->moveType));
}

// The end of a forced move when the status is removed first, before the move reached its own end.
// It cleans up like the local end but requests no removal, as the status is already gone, and does
// not notify the skill handler.
void ArmyBaseController::OnSyncFinishEffectMove(const std::shared_ptr<ArmyStatus>& status,
                                                const std::string& removeParams) {
    if (HotAppState::BattleLogOn()) Log("状态管理器已经移除，结束效果移动：" + DebugText(status));
    // True when OnLocalFinishEffectMove came first. Without this return the deferred death and the
    // clean-up would be attempted twice.
    if (_isEffectMoveReached) return;
    _isEffectMoveReached = true;
    _isLocalFinishEffectMove = true;
    RunDeferredDeath();
    SetAIState(true);
    // Taken out of the field before OnSyncFinish, so an end callback fired during the clean-up
    // compares against null and is ignored.
    std::shared_ptr<AffectMove> move = std::move(_effectMoveBase);
    _effectMoveBase = nullptr;
    auto army = Army();
    if (move && army) move->OnSyncFinish(*army, status, removeParams);
}

// ------------------------------------------------------------ behaviours

void ArmyBaseController::OnSyncStartAffectBehaviour(const std::shared_ptr<ArmyStatus>& status) {
    if (!status) return;
    if (HotAppState::BattleLogOn()) Log("收到效果行为同步：" + DebugText(status));
    auto army = Army();
    if (!army) return;
    SetAIState(false);
    if (_movement) _movement->isFreeze = true;
    _isAmendReached = true;
    // Cleared before the new behaviour is created, since a flag left over from the previous one
    // would keep UpdateAffectBehaviour from running it.
    _isBehaviourFinished = false;
    // The helper may return null for a kind. The status is still kept then, but
    // UpdateAffectBehaviour finds nothing to run.
    _currentBehaviour = AffectBehaviourHelper::CreateBehaviour(status->behaviourType);
    _behaviourStatus = status;
    if (_currentBehaviour) _currentBehaviour->Start(*army, status);
}

void ArmyBaseController::UpdateAffectBehaviour(float dt) {
    // The local reference keeps the behaviour alive if its own update makes the controller drop or
    // replace it.
    std::shared_ptr<AffectBehaviour> behaviour = _currentBehaviour;
    if (!behaviour || _isBehaviourFinished) return;
    if (!behaviour->IsFinished) behaviour->OnUpdate(dt);
    // Everything is tested again after OnUpdate, because the update may have ended this behaviour
    // or started another. Without the identity test the old one's end would be booked against the
    // new one's status.
    if (behaviour->IsFinished && !_isBehaviourFinished && behaviour == _currentBehaviour) OnLocalEndAffectBehaviour();
}

// The behaviour's own status ends, never the last forced move's.
void ArmyBaseController::OnLocalEndAffectBehaviour() {
    _isBehaviourFinished = true;
    std::shared_ptr<ArmyStatus> status = _behaviourStatus;
    // Where the main player is not local, the flag alone stops the updates and the status manager
    // decides when the behaviour ends.
    if (!status || !BPlayerManager::MainPlayerIsLocal()) return;
    if (ArmyStatusManager* manager = StatusManager())
        manager->RequestRemoveStatus({ArmyStatusItemForRemove(status->globalId, "")});
    auto army = Army();
    if (army && army->skillHandler()) army->skillHandler()->OnAffectMoveEnd(static_cast<int>(status->behaviourType));
}

// Closes the behaviour when its status is removed, whether or not it had finished by itself. End
// is called here and not in the local end, so it runs once for each behaviour closed this way.
void ArmyBaseController::OnSyncEndAffectBehaviour(const std::shared_ptr<ArmyStatus>& status) {
    if (HotAppState::BattleLogOn()) Log("结束效果行为：" + DebugText(status));
    // A unit in the middle of issuing a skill or being repelled keeps its AI state; switching the
    // AI on here would let it interrupt that action.
    if (_action != AnimAction::Issue && _action != AnimAction::Repel) SetAIState(true);
    _isBehaviourFinished = true;
    // The fields are emptied before End is called, so a behaviour that End starts is not wiped out
    // afterwards.
    std::shared_ptr<AffectBehaviour> behaviour = std::move(_currentBehaviour);
    _currentBehaviour = nullptr;
    _behaviourStatus = nullptr;
    if (behaviour) behaviour->End();
}

// ------------------------------------------------------------ buffs

void ArmyBaseController::OnSyncStartAffectBuff(const std::shared_ptr<ArmyStatus>& status) {
    auto army = Army();
    // Buffs are keyed by the status's globalId. A repeated sync of the same status is dropped, so
    // one status cannot start two buffs.
    if (!status || !army || _dicAffectBuff.count(status->globalId)) return;
    std::shared_ptr<AffectBuff> buff = AffectBuffHelper::CreateBuff(status->buffType);
    if (!buff) return;
    // Stored before Start, so that an end for the same status raised during the start finds the
    // entry.
    _dicAffectBuff[status->globalId] = buff;
    buff->Start(*army, status);
}

// An unknown id is ignored, which covers statuses whose buff kind had no class and ends that
// arrive twice.
void ArmyBaseController::OnSyncEndAffectBuff(const std::shared_ptr<ArmyStatus>& status) {
    if (!status) return;
    auto it = _dicAffectBuff.find(status->globalId);
    if (it == _dicAffectBuff.end()) return;
    std::shared_ptr<AffectBuff> buff = std::move(it->second);
    // Erased before End, as End may change the map and leave the iterator invalid. The local
    // reference keeps the buff alive for the call.
    _dicAffectBuff.erase(it);
    buff->End();
}

void ArmyBaseController::UpdateAffectBuff(float dt) {
    if (_dicAffectBuff.empty()) return;
    // A buff's update may end buffs: walk a copy.
    std::vector<std::shared_ptr<AffectBuff>> buffs;
    buffs.reserve(_dicAffectBuff.size());
    for (const auto& [id, buff] : _dicAffectBuff) buffs.push_back(buff);
    for (const auto& buff : buffs) buff->OnUpdate(dt);
}

// ------------------------------------------------------------ acts

void ArmyBaseController::DoFlashAct(eng::Vec3 destPos) {
    if (!_movement) return;
    _preFlashPos = _movement->position;
    _movement->position = destPos;
    if (_view) _view->CreateFlashFX(_preFlashPos, destPos);
}

// Ends a flash after the delay: the unit jumps back to the stored position, the effect is
// recycled, and idle and AI are restored. The corps flag is cleared at once and does not wait for
// the delay.
void ArmyBaseController::DoFlashBackAct(float delayTime) {
    if (auto corps = _corps.lock())
        if (corps->model) corps->model->IsMoveByHero = false;
    std::weak_ptr<ArmyBaseController> weak = weak_from_this();
    auto army = Army();
    // A newer request replaces the pending one. Two live timers would move the unit back twice,
    // the second time possibly in the middle of something else.
    ZRTimer::Cancel(_flashBackTimer);
    _flashBackTimer = ZRTimer::Delay(
        delayTime,
        [weak] {
            auto self = weak.lock();
            if (!self) return;
            if (self->_movement) self->_movement->position = self->_preFlashPos;
            if (self->_view) self->_view->RecycleFlashFX();
            self->SetAction(AnimAction::Idle, IdleAnimIndex::BattleIdle);
            self->SetAIState(true);
        },
        false, army.get());
}

// The unit leaves the field by running. It is booked as dead with the manager straight away, while
// its body still runs off with the escape clip instead of playing a death.
void ArmyBaseController::DoEscapeAct() {
    auto army = Army();
    if (!army || !_model) return;
    _model->IsRunAway = true;
    if (_movement) _movement->maxSpeedReachingDuration = kFleeSpeedUp;
    if (_view) {
        _view->HideShield();
        _view->HideWeapon();
    }
    if (transform) AudioManager::PlayClip3D(kRunAwaySound, *transform, 1, {}, {Bar::EffectRandomPitch(-0.1f, 0.1f)});
    ArmyManager::Inst().ProcessArmyDead(army);
    if (_movement) {
        // On the centre line and twice as far out as the own gate: with the gate at z = -30 the
        // unit runs to z = -60, so it does not stop at the gate.
        const eng::Vec3 target{0, 0, 2 * _model->GetLocalGatePos().z};
        // A forced move or a behaviour may have left the movement frozen, and a frozen unit could
        // not run off.
        _movement->isFreeze = false;
        _movement->ManualRotateToDirectionImmediately(target - _movement->position);
        _movement->MoveToTarget(target);
    }
    ForceSetAction(AnimAction::Move, MoveAnimIndex::Escape);
    // DoKnockedAct may have locked the mount's action. The lock is lifted so that the mount can
    // follow its rider into the run.
    if (RidesMount()) _mount->SetActionLockState(false);
}

// Faces the opponent's gate first, then starts the win clip, and last switches off the AI and the
// movement so that neither breaks the pose.
void ArmyBaseController::DoWinAct() {
    if (_movement && _model) _movement->ManualRotateToDirectionImmediately(_model->GetOpponentGatePos() - _movement->position);
    ForceSetAction(AnimAction::Win, SingleAnimIndex::OnFoot);
    SetAIState(false);
    if (_movement) _movement->isFreeze = true;
}

// Runs towards the same point as the escape, but the unit is not booked as dead and keeps its
// shield and weapon.
void ArmyBaseController::DoRetreatAct() {
    auto army = Army();
    if (!army || !_model) return;
    if (_movement) {
        _movement->maxSpeedReachingDuration = kFleeSpeedUp;
        const eng::Vec3 target{0, 0, 2 * _model->GetLocalGatePos().z};
        _movement->ManualRotateToDirectionImmediately(target - _movement->position);
        _movement->MoveToTarget(target);
    }
    // The speed goes through a status request, not straight into the model. It is set to a fixed
    // 40 and not added to the present speed.
    RequestOn(*army, ArmyStatus::CreateSetAttriStatus(_model->ToNetCaster(), AttributeType::MoveSpeed, kRetreatMoveSpeed));
    ForceSetAction(AnimAction::Move, MoveAnimIndex::Run);
}

void ArmyBaseController::DoDizzinessAct() {
    CreateAttriTip(BFValueType::Dizziness);
    SetAction(AnimAction::Idle, IdleAnimIndex::BattleIdle, true);
    SetAIState(false);
}

// Locks the actions of the rider and, if there is one, of the mount, so that both stay in the
// knocked state. OnMountDead and DoEscapeAct contain the matching unlocks for rider and mount.
void ArmyBaseController::DoKnockedAct() {
    SetActionLockState(true);
    SetAction(AnimAction::Repel, SingleAnimIndex::OnFoot, true);
    if (_model) _model->SetKnockedState();
    if (RidesMount()) _mount->SetActionLockState(true);
}

void ArmyBaseController::DoStealthAct() {
    if (_model) _model->IsStealth = true;
}

void ArmyBaseController::EndStealthAct() {
    if (_model) _model->IsStealth = false;
}

// Does nothing for a unit that is not blocking, so a stray call cannot wake an AI that was
// switched off for another reason. Once the flag is down, ShieldAndBlockStep no longer takes
// damage off the block value.
void ArmyBaseController::DoCancelBlockAct() {
    if (!_model || !_model->IsBlock) return;
    _model->IsBlock = false;
    SetAIState(true);
    SetAction(AnimAction::Idle, IdleAnimIndex::BattleIdle);
}

void ArmyBaseController::MoveToPosition(eng::Vec3 destPos) {
    SetAction(AnimAction::Move, MoveAnimIndex::Run);
    if (!_movement) return;
    std::weak_ptr<ArmyBaseController> weak = weak_from_this();
    // The callback turns the unit towards the opponent's gate. It uses the position at the time it
    // runs, not the one at the time of the order.
    _movement->MoveToTarget(destPos, [weak] {
        auto self = weak.lock();
        if (self && self->_movement && self->_model)
            self->_movement->ManualRotateToDirectionImmediately(self->_model->GetOpponentGatePos() -
                                                                self->_movement->position);
    });
}

// ------------------------------------------------------------ the mount

void ArmyBaseController::OnMountDead() {
    auto army = Army();
    if (!_model) return;
    // Set just while the rider still has health; if both die together the unit counts as dead, not
    // as dismounted.
    if (_model->Hp > 0) _model->isMountDead = true;
    if (army && army->skillHandler()) army->skillHandler()->OnMountDeadTrigger();
    if (_mount) {
        // The lock keeps later ordinary actions from replacing the death clip, which is forced in
        // on the next line.
        _mount->SetActionLockState(true);
        _mount->ForceSetAction(AnimAction::Dead, SingleAnimIndex::OnFoot);
        // The pause comes after the length of the death clip, so the horse stays in its last pose.
        if (_mount->animator)
            _mount->PauseAnimatorAfter(_mount->animator->GetNormalizedLength(AnimAction::Dead, SingleAnimIndex::OnFoot));
        auto field = BattleFieldController::inst();
        // The horse is moved from the rider to the field's anchor; otherwise the body would travel
        // along with the rider.
        if (eng::SceneObject* horse = _mount->gameObject.get())
            if (field && field->PawnsAnchor()) horse->transform().set_parent(field->PawnsAnchor(), true);
        _mount->PlayDeathView();
    }
    // A rider knocked down earlier can still be locked, and has to be unlocked before the idle
    // action is set.
    SetActionLockState(false);
    SetAction(AnimAction::Idle, IdleAnimIndex::BattleIdle);
    SetAIState(true);
    if (_model->IsCharge) EndCharge();
    // Passive skills of the mounts end with them. The model's mount list itself is left as it is.
    if (army && army->skillHandler())
        for (const auto& mount : _model->Mount)
            if (mount) army->skillHandler()->RemoveSkill(mount->passive_skill);
    if (_movement) _movement->maxSpeedReachingDuration = kFleeSpeedUp;
}

}  // namespace BattleLogic
