/*
 * Drives a hero through idling, moving, attacking and rejoining its corps: a tick runs the current
 * state's step, and the number that step returns is the next state. InitComponent gathers the
 * hero's and corps' parts and wires the states, so it has to run before StartAI. The steps follow
 * the corps AI's state and talk to each other through the model, where the searches leave a target
 * or position that the movement and range checks read back. The shared move and attack ticks
 * settle rejoining and corps movement first, leaving the fight to the archer's or infantry hero's
 * own tick.
 */
#include "battle/ai/HeroBaseAI.h"

#include "battle/ai/UnitAISupport.h"
#include "battle/units/Phalanx.h"
#include "engine/log.h"
#include "engine/random.h"
#include "tools/dev/switches/BattleTestDialog.h"

namespace BattleLogic {

using namespace unit_ai;

void HeroBaseAI::InitComponent(ArmyServiceLocator* army, CorpsServiceLocator* corp) {
    auto* hero = dynamic_cast<HeroServiceLocator*>(army);
    if (hero) {
        // The hero and corps are kept as weak references, so the methods lock them on use and must
        // cope with a null result.
        _hero = std::static_pointer_cast<HeroServiceLocator>(hero->weak_from_this().lock());
        _model = hero->modelRef();
        // Checked: a hero may carry a plain unit view or controller.
        _view = dynamic_cast<HeroView*>(hero->ArmyServiceLocator::view());
        _controller = dynamic_cast<HeroController*>(hero->ArmyServiceLocator::controller());
        _movement = hero->movementRef();
    }
    if (corp) {
        _corps = std::static_pointer_cast<CorpsServiceLocator>(corp->weak_from_this().lock());
        _corpsModel = corp->model;
    }
    // The callbacks are given as tick, entry, exit. They capture this and call virtual methods, so
    // the steps of the derived hero run even though the wiring is done here.
    _sm.Initialize(kStateCount, army ? army->gameObject : eng::Ref<eng::SceneObject>());
    _sm.SetCallbacks(StIdle, [this] { return IdleUpdate(); }, [this] { IdleBegin(); }, [this] { IdleEnd(); });
    _sm.SetCallbacks(StMove, [this] { return MoveUpdate(); }, [this] { MoveBegin(); }, [this] { MoveEnd(); });
    _sm.SetCallbacks(StAttack, [this] { return AttackUpdate(); }, [this] { AttackBegin(); }, [this] { AttackEnd(); });
    _sm.SetCallbacks(StRejoin, [this] { return RejoinUpdate(); }, [this] { RejoinBegin(); }, [this] { RejoinEnd(); });
}

void HeroBaseAI::StartAI() {
    _isSuspend = false;
    ChangeState(StIdle);
}

// Both conditions are read on each tick, so suspending or switching off the hero AI halts the
// machine in its current state, without an exit step.
void HeroBaseAI::OnUpdate(float) {
    if (_isSuspend || !BattleTestDialog::EnableHeroAI) return;
    _sm.OnUpdate();
}

void HeroBaseAI::MoveEnd() {
    if (_movement) _movement->isFreeze = true;
}

// ------------------------------------------------------------------ checks

bool HeroBaseAI::IsCorpsPushForward() const { return CorpsIs(_corps, &CorpBaseAI::isOnPushForward); }

bool HeroBaseAI::IsCorpsMove() const { return CorpsMoving(_corps); }

bool HeroBaseAI::IsCorpsAttack() const { return CorpsIs(_corps, &CorpBaseAI::isOnAttack); }

// Only the front entry is looked at, and a corps target must exist as well. The answer is not a
// pure query: callers that walk afterwards rely on the position it leaves in the model.
bool HeroBaseAI::HasTargetInSight() {
    if (!_corpsModel || !_model || !_corpsModel->TargetCorps() || _corpsModel->TargetsForHero().empty()) return false;
    const auto& first = _corpsModel->TargetsForHero().front();
    if (!first) return false;
    _model->MoveTarget = ScenePosition(*first);
    return true;
}

// The target check comes first because it also aims the hero; when it holds, the corps is not
// asked.
bool HeroBaseAI::IsNeedToMove() { return HasTargetInSight() || IsCorpsMove(); }

// Without a phalanx or living soldiers there is nothing to return to, so the answer is false.
// Squared values are compared, with 100 as the limit: a squared distance of 121 asks for a rejoin,
// exactly 100 does not.
bool HeroBaseAI::IsNeedRejoin() const {
    if (!_corpsModel || !_corpsModel->IsPhalanxExist || _corpsModel->AlivePawnCount <= 0) return false;
    const auto hero = _hero.lock();
    const auto& phalanx = _corpsModel->Phalanx;
    if (!hero || !phalanx || !phalanx->transform) return false;
    return BFUtils::DistanceSq(hero->position(), phalanx->transform->position()) >
           kRejoinDistance * kRejoinDistance;
}

// Answers true while the tick has not fired, which keeps the hero walking back. Once it fires, the
// delta is consumed, the frame rate is set to 0 and the wait ends, even if the hero is still far
// away.
bool HeroBaseAI::IsNeedWaitHeroRejoin() {
    if (!_model) return false;
    ZRTick& tick = _model->HeroRejoinWaitTick;
    if (!tick.Tick()) return true;
    tick.PopDelta();
    tick.set_frameRate(0);
    return false;
}

// The target must belong to the corps currently being fought, so one left over from an earlier
// target corps fails here and sends the infantry hero back to StMove, where the search can replace
// it.
bool HeroBaseAI::CheckAttackConds() const {
    if (!_model || !_model->HasAtkTarget() || !_corpsModel) return false;
    const auto& target = _model->AttackTarget;
    if (!Alive(target.get()) || !target->corps || target->corps != _corpsModel->TargetCorps()) return false;
    const auto hero = _hero.lock();
    return hero && InAttackRange(*hero, *target);
}

// ------------------------------------------------------------------ actions

void HeroBaseAI::OnSetCorpsTarget() {
    if (!_model || !_corpsModel) return;
    const eng::Vec3 target = _corpsModel->TargetPosition();
    _model->LockTargetPosition = target;
    _model->MoveTarget = target;
    _model->IsLockTarget = true;
}

void HeroBaseAI::HeroMove_Update() {
    if (!_model || !_controller || !_movement) return;
    if (_model->UnableMove()) {
        _controller->SetAction(AnimAction::Idle, 3, false);
        return;
    }
    // Falling back into formation outranks any target. Otherwise the stored position is used only
    // while there is no attack target; a dead target is given up in this tick, and no new move
    // order is issued until a later one.
    if (_corpsModel && _corpsModel->IsBackFormation) {
        _movement->MoveToTarget(_corpsModel->FormStarPos);
    } else if (!_model->HasAtkTarget()) {
        _movement->MoveToTarget(_model->MoveTarget);
    } else if (_model->AttackTarget->model() && _model->AttackTarget->model()->IsDead) {
        RequestChangeAttackTarget(*_model, nullptr);
    } else {
        _movement->MoveToTarget(SceneTransform(*_model->AttackTarget));
    }
    _controller->UpdateMoveAnimBySpeed();
}

void HeroBaseAI::SearchRndCoordNearTarget() {
    if (!_model || !_model->IsAttackReady || !_corpsModel) return;
    const auto enemy = _corpsModel->TargetCorps();
    // No target corps: no aim (the corps AI only attacks with one).
    if (!enemy) return;
    // The enemy hero is preferred while alive; a random soldier stands in for it otherwise.
    std::shared_ptr<ArmyServiceLocator> chosen = enemy->model->hero;
    if (!Alive(chosen.get())) {
        const auto& pawns = enemy->model->pawns;
        if (pawns.empty()) {
            eng::log::warning(kNoSoldierWarning);
            return;
        }
        // The last soldier of the list is never chosen.
        const int count = static_cast<int>(pawns.size());
        chosen = pawns[static_cast<size_t>(eng::Random::range_int(0, count - 1))];
    }
    const auto hero = _hero.lock();
    if (!chosen || !hero) return;
    const eng::Vec3 p = chosen->position();
    RequestChangeAttackTarget(*_model, chosen);
    // Scatter grows with distance: 1000 squared is about 31.6 units. A target at x = 20 and 40
    // units away gives 1600, so r is 6 and x falls between 14 and 26.
    const float r = DisSq(*chosen, *hero) > 1000 ? 6.f : 5.f;
    const float x = eng::Random::range(p.x - r, p.x + r);
    const float z = eng::Random::range(p.z - r, p.z + r);
    _model->TargetCoordinate = {x, 0, z};
}

void HeroBaseAI::SearchTargetMinDistance() {
    if (!_model || !_corpsModel) return;
    const auto& target = _model->AttackTarget;
    const auto targetCorps = _corpsModel->TargetCorps();
    const bool hasTarget = target && target->gameObject;
    // A target from the wrong corps, or a missing one, is replaced at once without waiting for
    // IsAttackReady. A valid living target is otherwise kept, except in StMove, where the choice
    // is made afresh.
    if (hasTarget && target->corps != targetCorps) {
        SearchTargetOnChangeTargetCorp();
        return;
    }
    if (!hasTarget && targetCorps) {
        SearchTargetOnChangeTargetCorp();
        return;
    }
    if (!_model->IsAttackReady) return;
    if (Alive(target.get()) && _sm.State() != StMove) return;
    SearchTargetOnChangeTargetCorp();
}

void HeroBaseAI::SearchTargetOnChangeTargetCorp() {
    if (!_model || !_corpsModel) return;
    const auto targetCorps = _corpsModel->TargetCorps();
    std::shared_ptr<ArmyServiceLocator> chosen;
    if (targetCorps && Alive(targetCorps->model->hero.get())) {
        chosen = targetCorps->model->hero;
    } else {
        const auto& targets = _corpsModel->TargetsForHero();
        const auto hero = _hero.lock();
        if (targets.empty() || !targets.front() || !hero) return;
        std::shared_ptr<ArmyServiceLocator> candidate = targets.front();
        float best = DisSq(*hero, *candidate);
        // The loop looks for the nearest living unit but stops at the first living hero it meets,
        // which wins whatever its distance. With squared distances 50, 30 and then a hero at 90,
        // the hero is chosen.
        for (size_t i = 1; i < targets.size() && !chosen; ++i) {
            const auto& entry = targets[i];
            if (!Alive(entry.get())) continue;
            const float d = DisSq(*hero, *entry);
            if (d < best) {
                best = d;
                candidate = entry;
            }
            if (entry->model()->CardType == ::CardType::Hero) chosen = entry;
        }
        if (!chosen) chosen = candidate;
        _model->MoveTarget = ScenePosition(*chosen);
    }
    RequestChangeAttackTarget(*_model, chosen);
}

void HeroBaseAI::OnAttack_Attack() {
    if (_controller) _controller->IssueAttack();
}

void HeroBaseAI::OnAttackToCoordinate_Attack() {
    if (_controller) _controller->IssueAttackCoord();
}

// ------------------------------------------------------------------ shared steps

void HeroBaseAI::IdleBeginCommon() {
    if (_controller && _controller->GetAction() != AnimAction::Idle) _controller->SetAction(AnimAction::Idle, 3, false);
    // Rejoining has an empty exit step, so the walk back is stopped here on entering idle.
    if (_movement) _movement->isFreeze = true;
}

int HeroBaseAI::IdleUpdateCommon() {
    // The push forward is tested first so that the hero heads for the corps' target position;
    // IsNeedToMove could overwrite that with the position of a single enemy.
    if (IsCorpsPushForward()) {
        OnSetCorpsTarget();
        return StMove;
    }
    if (IsNeedToMove()) return StMove;
    return StIdle;
}

int HeroBaseAI::RejoinUpdateCommon() {
    if (!_model || !_controller || !_movement) return StRejoin;
    if (_model->UnableMove()) {
        _controller->SetAction(AnimAction::Idle, 3, false);
        return StRejoin;
    }
    if (_corpsModel && _corpsModel->Phalanx && _corpsModel->Phalanx->transform)
        _movement->MoveToTarget(_corpsModel->Phalanx->transform.get());
    _controller->UpdateMoveAnimBySpeed();
    // The wait is consulted only while the hero is still too far away, so its tick does not
    // advance once the hero is close. Either being close or the wait running out leads to idle.
    if (IsNeedRejoin() && IsNeedWaitHeroRejoin()) return StRejoin;
    return StIdle;
}

void HeroBaseAI::AttackBeginCommon() {
    if (_controller) _controller->SetAction(AnimAction::Idle, 3, false);
}

int HeroBaseAI::MoveUpdateCommon() {
    HeroMove_Update();
    if (IsNeedRejoin()) return StRejoin;
    // While the corps moves, the goal is refreshed each tick, and the walk made above used the
    // previous one.
    if (IsCorpsMove()) {
        OnSetCorpsTarget();
        return StMove;
    }
    return IsCorpsAttack() ? -1 : StMove;
}

int HeroBaseAI::AttackUpdateCommon() {
    if (IsNeedRejoin()) return StRejoin;
    return IsCorpsAttack() ? -1 : StIdle;
}

// ------------------------------------------------------------------ the two heroes

int HeroAI_Archer::MoveUpdate() {
    // A non-negative answer is a final state; -1 falls through to the aiming below, so the first
    // attack tick already finds a coordinate if one could be chosen.
    if (const int next = MoveUpdateCommon(); next >= 0) return next;
    SearchRndCoordNearTarget();
    return StAttack;
}

int HeroAI_Archer::AttackUpdate() {
    if (const int next = AttackUpdateCommon(); next >= 0) return next;
    SearchRndCoordNearTarget();
    OnAttackToCoordinate_Attack();
    return StAttack;
}

int HeroAI_Infantry::MoveUpdate() {
    if (const int next = MoveUpdateCommon(); next >= 0) return next;
    // This call must precede the search: it confirms there is an enemy and refreshes the move
    // position. The range test then judges the target the model holds after the search.
    if (!HasTargetInSight()) return StIdle;
    SearchTargetMinDistance();
    return CheckAttackConds() ? StAttack : StMove;
}

int HeroAI_Infantry::AttackUpdate() {
    if (const int next = AttackUpdateCommon(); next >= 0) return next;
    if (!CheckAttackConds()) return StMove;
    OnAttack_Attack();
    return StAttack;
}

}  // namespace BattleLogic
