// The unit controller's core: load and phase hooks, actions and their gate,
// AI switching and the per-frame update.
#include "battle/units/ArmyBaseController.h"
#include "battle/units/ArmyFactory.h"

#include "app/state/HotAppState.h"
#include "battle/ArmyBaseModel.h"
#include "battle/ai/ZRPathFindMoveCtrl.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventSystem.h"
#include "battle/core/BGame.h"
#include "battle/core/BattleFieldController.h"
#include "battle/skills/SkillStandIns.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/units/CorpsServiceLocator.h"
#include "battle/units/MountCtrl.h"
#include "cards/CardPawnModel.h"
#include "engine/log.h"
#include "engine/reflect.h"
#include "framework/TransformHelper.h"
#include "framework/ZRHotAppDomain.h"

namespace BattleLogic {

// Runs one battle unit's actions, its AI switch and its frame update. The load hooks cache the
// unit's parts, and the later methods work through those pointers. Clip changes pass through
// SetAction, which refuses them by the current action and the lock flag, while SetAIState moves
// the AI, the movement freeze and that flag together. Issue and Repel tie the two by locking the
// unit for the length of their clip, until a timer releases it. Frame updates do nothing until a
// battle-entry hook has set _isEnterBF.
ArmyBaseController::ArmyBaseController() = default;

// Pending timers would otherwise stay scheduled after the controller is gone.
ArmyBaseController::~ArmyBaseController() {
    ZRTimer::Cancel(_lockTimer);
    ZRTimer::Cancel(_deadPauseTimer);
    ZRTimer::Cancel(_flashBackTimer);
}

// ------------------------------------------------------------ hooks

void ArmyBaseController::OnArmyLoadFinish(const std::shared_ptr<ArmyServiceLocator>& army) {
    gameObject = army->gameObject;
    transform = army->transform;
    // Held weakly, unlike the parts below, so each use has to lock it and cope with null.
    _army = army;
    _model = army->modelRef();
    _view = army->viewRef();
    _movement = army->movementRef();
    _animator = army->animatorRef();
    // The mount may load before or after the army; this line and OnMountLoadFinish cover one order
    // each, so the mount gets its timer owner either way.
    if (_mount) _mount->SetTimerOwner(army);
    _personalitySfxs.clear();
    if (_model) {
        const std::string& all = _model->PersonalitySfx;
        size_t from = 0;
        // The <= gives the end of the string one last pass, which adds nothing. With "a;;b" the
        // passes yield "a", an empty piece that is skipped, then "b"; from becomes 5, past the
        // size of 4, and the loop ends.
        while (from <= all.size()) {
            size_t to = all.find(';', from);
            if (to == std::string::npos) to = all.size();
            if (to > from) _personalitySfxs.push_back(all.substr(from, to - from));
            from = to + 1;
        }
    }
    // Without a battle field the lock times below are not measured and keep their initial zero.
    if (!HasField() || !_animator || !_model) return;
    const bool hero = _model->CardType == ::CardType::Hero;
    const bool mounted = !_model->Mount.empty();
    // These lengths become the delays SetAction passes to LockAIAndAnimState, so the unit stays
    // locked for as long as its clip is measured to last. The mounted variants are measured
    // separately because a rider plays other clips.
    _repelActionTime = _animator->GetNormalizedLength(AnimAction::Repel, SingleAnimIndex::OnFoot);
    if (hero) _issueActionTime = _animator->GetNormalizedLength(AnimAction::Issue, SingleAnimIndex::OnFoot);
    if (mounted) {
        _repelActionTimeWhitMount = _animator->GetNormalizedLength(AnimAction::Repel, SingleAnimIndex::Up);
        if (hero) _issueActionTimeWhitMount = _animator->GetNormalizedLength(AnimAction::Issue, SingleAnimIndex::Up);
    }
}

void ArmyBaseController::OnMountLoadFinish(const std::shared_ptr<MountCtrl>& mount) {
    _mount = mount;
    if (auto army = Army(); army && _mount) _mount->SetTimerOwner(army);
}

void ArmyBaseController::Initialize() { OnEnable(); }

void ArmyBaseController::OnEnable() {
    BEventSystem& bus = BGame::EventSystem();
    // Listeners need a shared owner; a controller nobody shares cannot listen.
    auto self = weak_from_this().lock();
    if (!self) return;
    bus.AddEventListener(BEventID::EnterBattle, ENG_METHOD(this, ArmyBaseController::OnEnterBattle), self);
    bus.AddEventListener(BEventID::StartBattle, ENG_METHOD(this, ArmyBaseController::OnStartBattle), self);
    bus.AddEventListener(BEventID::TimeOut, ENG_METHOD(this, ArmyBaseController::OnTimeOut), self);
}

// Has to mirror OnEnable event for event. The shared owner must still exist when this runs; from
// the destructor the lock would yield null and nothing would be removed.
void ArmyBaseController::OnDisable() {
    BEventSystem& bus = BGame::EventSystem();
    auto self = weak_from_this().lock();
    if (!self) return;
    bus.RemoveEventListener(BEventID::EnterBattle, ENG_METHOD(this, ArmyBaseController::OnEnterBattle), self);
    bus.RemoveEventListener(BEventID::StartBattle, ENG_METHOD(this, ArmyBaseController::OnStartBattle), self);
    bus.RemoveEventListener(BEventID::TimeOut, ENG_METHOD(this, ArmyBaseController::OnTimeOut), self);
}

void ArmyBaseController::OnDestroy() { OnDisable(); }

void ArmyBaseController::OnEnterBattle(IParam*) {
    // Opens OnUpdate, which returns early until this is set.
    _isEnterBF = true;
    if (!IsMountUnit() && _model && _movement)
        _movement->ManualRotateToDirectionImmediately(_model->GetOpponentGatePos() - _movement->position);
}

void ArmyBaseController::OnStartBattle(IParam*) {
    auto army = Army();
    if (army && army->skillHandler()) army->skillHandler()->OnBattleStart();
    if (!_model) return;
    if (_model->CardType == ::CardType::Hero) {
        if (_view) _view->CreateIndicator();
    } else if (_model->CardType == ::CardType::Pawn && transform) {
        if (eng::Transform* fx = TransformHelper::FindChildRecursive(*transform, "ef_atk_jians_LOD0"))
            fx->owner().set_active(true);
    }
}

// Running out of time kills the unit in each mode but WorldBoss, and also when there is no field
// to ask for the mode.
void ArmyBaseController::OnTimeOut(IParam*) {
    auto field = BattleFieldController::inst();
    if (field && field->BattleMode() == BattleMode::WorldBoss) return;
    DoSuicideAct();
}

// Does the work of OnEnterBattle directly, for a unit set up without that event, and adds the hero
// indicator or the pawn anchor.
void ArmyBaseController::InitFormUnit() {
    _isEnterBF = true;
    if (!IsMountUnit() && _model && _movement)
        _movement->ManualRotateToDirectionImmediately(_model->GetOpponentGatePos() - _movement->position);
    if (!_model) return;
    if (_model->CardType == ::CardType::Hero) {
        if (_view) _view->CreateIndicator();
    } else if (_model->CardType == ::CardType::Pawn) {
        auto field = BattleFieldController::inst();
        if (field && field->PawnsAnchor() && transform) transform->set_parent(field->PawnsAnchor(), true);
    }
}

// The AI starts last, after the unit has been turned, anchored and had its skills set up.
void ArmyBaseController::InitSummonUnit() {
    if (_model) _model->SetMaxSpeedReachingDuration();
    InitFormUnit();
    auto army = Army();
    if (!army) return;
    if (army->skillHandler()) army->skillHandler()->InitSummonUnit();
    if (army->AI()) army->AI()->StartAI();
}

void ArmyBaseController::DoDestroy() {
    if (_animator) _animator->Dispose();
    if (eng::SceneObject* go = gameObject.get()) eng::destroy(*go);
}

// ------------------------------------------------------------ helpers

bool ArmyBaseController::RidesMount() const { return _mount && _model && _model->HasMount(); }

// True when the unit itself is a mount card. RidesMount asks the other question, whether this unit
// sits on one.
bool ArmyBaseController::IsMountUnit() const { return _model && _model->CardType == ::CardType::Mount; }

bool ArmyBaseController::HasField() const { return BattleFieldController::inst() != nullptr; }

bool ArmyBaseController::IsFighting() const {
    auto field = BattleFieldController::inst();
    return field && field->IsFighting();
}


ArmyAnimator* ArmyBaseController::MountAnimator() const { return _mount ? _mount->animator.get() : nullptr; }

// With battle logging off this writes an error instead of the text, so callers test BattleLogOn
// first, which also spares them building the string.
void ArmyBaseController::Log(const std::string& text) const {
    if (!HotAppState::BattleLogOn()) {
        eng::log::error(
            "为了性能考虑，在EDITOR下才能调用！为了避免产生GC，请加上判断条件：if(HotApp.inst.EnableBattleZRLog){...}");
        return;
    }
    eng::log::info("[ArmyBaseController] " + (gameObject ? gameObject->name() : std::string()) + " " + text);
}

// ------------------------------------------------------------ actions

void ArmyBaseController::SetAction(AnimAction action, int index, bool ignoreLockAction) {
    const bool mounted = RidesMount();
    // Armed even when the change below is refused: a repeated Issue re-arms it.
    if (action == AnimAction::Issue)
        LockAIAndAnimState(mounted ? _issueActionTimeWhitMount : _issueActionTime);
    else if (action == AnimAction::Repel)
        LockAIAndAnimState(mounted ? _repelActionTimeWhitMount : _repelActionTime);

    // A running Issue gives way to nothing here, not even another Issue; it ends when the lock
    // timer sets Idle or when ForceSetAction replaces it. Repel, tested next, yields only to
    // Issue.
    if (_action == AnimAction::Issue) return;
    if (_action == AnimAction::Repel && action != AnimAction::Issue) return;
    // In an uncompleted battle, an Issue or Repel on a living unit has just set this flag itself
    // through the lock armed above, so it gets past this test only with ignoreLockAction.
    if (_hasLockAction && !ignoreLockAction) return;

    if (mounted) {
        _mount->SetActionLockState(true);
        _mount->SetAction(action, index, true);
        // An action's clips are split in halves, on foot first and mounted second. If an action
        // had 10 clips, index 1 would become 6 for the rider, while the horse was given the plain
        // 1.
        index += AnimActionHelper::GetActionClipCount(action) / 2;
    }
    _action = action;
    // Comes after the mounted shift, so a block clip replaces the shifted index as well.
    _animIndex = ProcessAnimIndex(action, index);
    if (HotAppState::BattleLogOn())
        Log("setAction action:" + std::to_string(static_cast<int>(action)) + " index:" + std::to_string(index));
    if (_animator) _animator->Play(_action, _animIndex);
}

// Skips what SetAction enforces: no Issue or Repel gate, no lock test, no timed lock and no block
// clip. The index is played as given, apart from the mounted shift.
void ArmyBaseController::ForceSetAction(AnimAction action, int index) {
    if (RidesMount()) {
        _mount->SetActionLockState(true);
        _mount->SetAction(action, index, true);
        index += AnimActionHelper::GetActionClipCount(action) / 2;
    }
    _animIndex = index;
    _action = action;
    if (HotAppState::BattleLogOn())
        Log("Force Set Action -- action:" + std::to_string(static_cast<int>(action)) + " index:" +
            std::to_string(index));
    if (_animator) _animator->Play(_action, _animIndex);
}

// A request to unlock is overruled for a dead unit or one playing Dead, so a late release cannot
// let another action replace the death clip.
void ArmyBaseController::SetActionLockState(bool isLock) {
    _hasLockAction = isLock || (_model && _model->IsDead) || _action == AnimAction::Dead;
}

void ArmyBaseController::LockAIAndAnimState(float delay) {
    SetAIState(false);
    // Only the latest lock counts. A lock of 2 seconds renewed after 1 second ends at 3, where the
    // old timer would have released the unit at 2.
    ZRTimer::Cancel(_lockTimer);
    // The callback holds the controller weakly, so a waiting timer does not keep it alive.
    std::weak_ptr<ArmyBaseController> weak = weak_from_this();
    auto army = Army();
    _lockTimer = ZRTimer::Delay(
        delay,
        [weak] {
            auto self = weak.lock();
            if (!self) return;
            // The AI stays off if a forced move is still running locally, the unit has died or the
            // fighting has stopped.
            if (self->_isLocalFinishEffectMove && self->_model && !self->_model->IsDead && self->IsFighting())
                self->SetAIState(true);
            // Done even when the AI stays off, since SetAction would go on refusing other actions
            // while Issue or Repel is current. No clip is played here.
            self->_action = AnimAction::Idle;
        },
        false, army.get());
}

// While the unit blocks in a fight, each index of Attack, Idle and Move collapses to that action's
// one block clip. Other actions keep their index, as does everything outside a fight.
int ArmyBaseController::ProcessAnimIndex(AnimAction action, int index) const {
    if (!_model || !_model->IsBlock || !IsFighting()) return index;
    switch (action) {
        case AnimAction::Attack: return static_cast<int>(AttackAnimIndex::Atk_Shield);
        case AnimAction::Idle: return IdleAnimIndex::BlockIdle;
        case AnimAction::Move: return MoveAnimIndex::BlockMove;
        default: return index;
    }
}

void ArmyBaseController::UpdateMoveAnimBySpeed() {
    if (!_model) return;
    // Death comes before the lock test and ignores the lock.
    if (_model->IsDead) {
        SetAction(AnimAction::Dead, SingleAnimIndex::OnFoot, true);
        return;
    }
    if (_model->IsDizziness) {
        SetAction(AnimAction::Idle, IdleAnimIndex::BattleIdle);
        return;
    }
    if (_hasLockAction) return;
    // Below 1, or when the unit cannot move, it idles. Above that the steps are 15 and 30: at
    // speed 20 a rider gets Chongfeng2 and a unit on foot gets Run, which has no further step.
    const float s = _movement ? _movement->smoothSpeed : 0;
    if (s >= 1 && !_model->UnableMove()) {
        int index;
        if (RidesMount())
            index = s < 15 ? MoveAnimIndex::Chongfeng1 : s < 30 ? MoveAnimIndex::Chongfeng2 : MoveAnimIndex::Chongfeng3;
        else
            index = s < 15 ? MoveAnimIndex::Walk : MoveAnimIndex::Run;
        // Has to precede SetAction: SetMoveAnim compares with the clip still playing, and once
        // SetAction has stored the new index it would see no change and skip the speed sync.
        SetMoveAnim(index);
        SetAction(AnimAction::Move, index);
        return;
    }
    SetAction(AnimAction::Idle, IdleAnimIndex::BattleIdle);
}

void ArmyBaseController::SetMoveAnim(int index) {
    const bool mounted = RidesMount();
    const int clip = mounted ? index + AnimActionHelper::GetActionClipCount(AnimAction::Move) / 2 : index;
    if (clip == _animIndex) return;
    if (_animator) _animator->SyncMoveAnimSpeed(clip);
    if (mounted)
        if (ArmyAnimator* mount = MountAnimator()) mount->SyncMoveAnimSpeed(clip);
}

void ArmyBaseController::SyncMoveAnimSpeed() {
    if (_animator) _animator->SyncMoveAnimSpeed(_animIndex);
}

// Agile is read at the time of the call, so a later change needs another call. Horse and rider get
// the same value to keep their attacks in step.
void ArmyBaseController::SetAtkActionSpeed() {
    if (!_model) return;
    const float agile = _model->Agile;
    if (_animator) _animator->SyncAttackAnimSpeed(agile);
    if (ArmyAnimator* mount = MountAnimator()) mount->SyncAttackAnimSpeed(agile);
}

bool ArmyBaseController::IsPlayingForState(AnimAction state) const {
    return _animator && _animator->IsStatePlaying(state);
}

// ------------------------------------------------------------ AI

void ArmyBaseController::SetAIState(bool enable) {
    auto army = Army();
    ArmyBaseAI* ai = army ? army->AI() : nullptr;
    // A dead unit's AI is stopped rather than suspended, whichever state was asked for, and with
    // or without a field.
    if (_model && _model->IsDead) {
        if (ai) ai->Stop();
        if (HotAppState::BattleLogOn()) Log("单位死亡：Stop AI");
        return;
    }
    auto field = BattleFieldController::inst();
    // Once the battle is completed, requests in both directions are ignored and the unit stays as
    // it was.
    if (!field || field->IsBattleCompleted) return;
    // Enabling outside the fighting phase counts as disabling, so the unit is frozen and locked
    // instead.
    if (!enable || !field->IsFighting()) {
        if (_movement) _movement->isFreeze = true;
        if (ai) ai->Suspend();
        SetActionLockState(true);
        if (HotAppState::BattleLogOn()) Log("setAI false");
        return;
    }
    if (_movement) _movement->isFreeze = false;
    if (ai) ai->Resume();
    SetActionLockState(false);
    // SetAction locks the mount each time it passes an action on; this releases it together with
    // the rider.
    if (RidesMount()) _mount->SetActionLockState(false);
    if (HotAppState::BattleLogOn()) Log("setAI true");
}

void ArmyBaseController::ChangeAIType(::ArmyAIType aiType) {
    if (!_model || aiType == _model->AIType || _model->IsDead || !IsFighting()) return;
    auto army = Army();
    if (!army) return;
    std::string name;
    // Other card types leave the name empty, which ends in the error below with the AI unchanged.
    if (_model->CardType == ::CardType::Hero || _model->CardType == ::CardType::Pawn)
        name = ArmyFactory::AIClassName(_model->CardType == ::CardType::Hero, aiType);
    // Resolved before the running AI stops: a kind without an AI class keeps it.
    const eng::rt::TypeInfo* type = name.empty() ? nullptr : eng::rt::Registry::get().find(name);
    std::shared_ptr<ArmyBaseAI> ai;
    if (type && type->factory && ArmyBaseAI::StaticClass().is_assignable_from(*type))
        ai = std::dynamic_pointer_cast<ArmyBaseAI>(type->factory());
    if (!ai) {
        eng::log::error("ChangeAIType: no AI class \"" + name + "\", the unit keeps its AI, bid:" +
                        std::to_string(_model->Bid));
        return;
    }
    // Written only once the new AI exists. Set earlier, a failed change would make the next
    // request for the same type return at the top as already done.
    _model->AIType = aiType;
    if (army->AI()) army->AI()->Stop();
    ai->InitComponent(army.get(), _corps.lock().get());
    ai->StartAI();
    army->set_AI(ai);
}

// ------------------------------------------------------------ per frame

void ArmyBaseController::OnUpdate(float dt) {
    if (!_model || !_model->gameObject || !_isEnterBF) return;
    _dtCD += dt;
    // The cooldown advances on even frames only, with the time of the skipped frames added up. Two
    // frames of 0.016 reach UpdateCDTimer as a single 0.032.
    if (HotBehaviour::frameCount % 2 == 0) {
        UpdateCDTimer(_dtCD);
        _dtCD = 0;
    }
    ProcessUpdate(dt);
}

// Relies on OnUpdate having checked the model. A cooldown of -1 leaves timer and readiness
// untouched. The second comparison sees the timer just advanced: with a cooldown of 2, a timer at
// 1.98 and a step of 0.03, the attack is ready in the same call.
void ArmyBaseController::UpdateCDTimer(float t) {
    const float c = _model->AttackCooldown();
    if (c == -1) return;
    if (c > _model->AttackTimer) _model->AttackTimer += t;
    if (c <= _model->AttackTimer) _model->IsAttackReady = true;
}

void ArmyBaseController::ProcessUpdate(float dt) {
    auto field = BattleFieldController::inst();
    // Until the battle starts, the unit is only put to idle on arrival; charge watch, status
    // effects and the mount wait.
    if (!field || !field->IsBattleStarted) {
        ProcessActionBeforBattleStart(dt);
        return;
    }
    MoveSpeedListener();
    UpdateAffectMove(dt);
    UpdateAffectBehaviour(dt);
    UpdateAffectBuff(dt);
    if (RidesMount()) _mount->ProcessUpdate();
}

void ArmyBaseController::ProcessActionBeforBattleStart(float) {
    if (_movement && _movement->isReachTarget && _action != AnimAction::Idle)
        SetAction(AnimAction::Idle, IdleAnimIndex::BattleIdle);
}

// Reaches beyond this unit, as the corps controller is told to reset its phalanx too.
void ArmyBaseController::EndCharge() {
    if (!_model) return;
    _model->IsCharge = false;
    if (_view) _view->HideChongfengFX();
    if (auto corps = _corps.lock())
        if (corps->controller) corps->controller->ResetPhalanx();
}

void ArmyBaseController::MoveSpeedListener() {
    if (!_model || !_movement) return;
    const float v = _movement->GetSpeed();
    const float base = _model->GetOrigin(AttributeType::MoveSpeed);
    if (!IsMountUnit()) {
        // A charge starts from low speed, so the slow-down test waits until the unit has once
        // passed 60 percent of its original speed. With an original speed of 10, going above 6
        // arms the test, and falling below 5 during a charge then ends it. This method never
        // clears the flag.
        if (!_isOverSpeedCheck) {
            if (v > 0.59999996f * base) _isOverSpeedCheck = true;
        } else if (_model->IsCharge && v < 0.5f * base) {
            EndCharge();
        }
    }
    // Measured against the movement's current maximum, not the original speed. If the charge ended
    // just above, IsCharge is already false and the effect is not started again.
    if (_model->IsCharge && v > 0.5f * _movement->maxSpeed && _view) _view->PlayChongfengFx();
}

}  // namespace BattleLogic
