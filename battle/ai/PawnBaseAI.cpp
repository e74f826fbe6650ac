/*
 * Runs a soldier's states, with archers, infantry and irregular soldiers each ordering the shared
 * checks and actions in their own way. A tick reaches one update step, which returns the next
 * state; for archers and infantry, turning irregular is tested before walking back, and walking
 * back before fighting. Some checks also act: IsNeedRejoin may move the soldier up a formation
 * point, IsNeedToMove may issue a roaming order, and IsNeedToIrregular has this AI replaced, so
 * their order and number of calls matter. InitComponent has to wire the states before StartAI
 * enters the first one.
 */
#include "battle/ai/PawnBaseAI.h"

#include "battle/ai/UnitAISupport.h"
#include "battle/units/Phalanx.h"
#include "cards/CardPawnModel.h"
#include "engine/random.h"
#include "tools/dev/switches/BattleTestDialog.h"

namespace BattleLogic {

using namespace unit_ai;

void PawnBaseAI::InitComponent(ArmyServiceLocator* army, CorpsServiceLocator* corp) {
    auto* pawn = dynamic_cast<PawnServiceLocator*>(army);
    if (pawn) {
        _pawn = std::static_pointer_cast<PawnServiceLocator>(pawn->weak_from_this().lock());
        // Checked: a soldier may carry a plain unit controller.
        _controller = dynamic_cast<PawnController*>(pawn->ArmyServiceLocator::controller());
        // A model of another kind leaves _model null, and the searches and the move, rejoin and
        // counterattack steps then return at once.
        _model = std::dynamic_pointer_cast<BattlePawnModel>(pawn->modelRef());
        _view = dynamic_cast<PawnView*>(pawn->ArmyServiceLocator::view());
        _movement = pawn->movementRef();
    }
    if (corp) {
        _corps = std::static_pointer_cast<CorpsServiceLocator>(corp->weak_from_this().lock());
        _corpsModel = corp->model;
    }
    _sm.Initialize(kStateCount, army ? army->gameObject : eng::Ref<eng::SceneObject>());
    _sm.SetCallbacks(StIdle, [this] { return IdleUpdate(); }, [this] { IdleBegin(); }, [this] { IdleEnd(); });
    _sm.SetCallbacks(StMove, [this] { return MoveUpdate(); }, [this] { MoveBegin(); }, [this] { MoveEnd(); });
    _sm.SetCallbacks(StAttack, [this] { return AttackUpdate(); }, [this] { AttackBegin(); }, [this] { AttackEnd(); });
    _sm.SetCallbacks(StRejoin, [this] { return RejoinUpdate(); }, [this] { RejoinBegin(); }, [this] { RejoinEnd(); });
    _sm.SetCallbacks(StCounterAttack, [this] { return CounterAttackUpdate(); }, [this] { CounterAttackBegin(); },
                     [this] { CounterAttackEnd(); });
}

void PawnBaseAI::StartAI() {
    _isSuspend = false;
    ChangeState(StIdle);
}

void PawnBaseAI::OnUpdate(float) {
    if (_isSuspend) return;
    // The defeat switch replaces this AI on its unit within the tick, which
    // still ends on this machine: held until it returns.
    std::shared_ptr<ArmyBaseAI> self;
    // The reference is taken only if the unit still points to this AI; the comparison keeps it
    // from holding a successor by mistake.
    if (auto pawn = _pawn.lock(); pawn && pawn->AI() == this) self = pawn->AIRef();
    _sm.OnUpdate();
}

// Freezing on exit keeps the last walking order from carrying the soldier on while it attacks or
// idles.
void PawnBaseAI::MoveEnd() {
    if (_movement) _movement->isFreeze = true;
}

// ------------------------------------------------------------------ checks

bool PawnBaseAI::IsCorpsIdle() const { return CorpsIs(_corps, &CorpBaseAI::isOnIdle); }

bool PawnBaseAI::IsCorpsMove() const { return CorpsMoving(_corps); }

bool PawnBaseAI::IsCorpsAttack() const { return CorpsIs(_corps, &CorpBaseAI::isOnAttack); }

bool PawnBaseAI::IsCorpsDefeat() const { return CorpsIs(_corps, &CorpBaseAI::isOnDefeat); }

bool PawnBaseAI::IsPhalanxExist() const { return _corpsModel && _corpsModel->IsPhalanxExist; }

// Unlike the hero's check of the same name, this needs no target corps and writes no move
// position.
bool PawnBaseAI::HasTargetInSight() const { return _corpsModel && !_corpsModel->TargetsForPawn().empty(); }

bool PawnBaseAI::IsReach() const { return _movement && _movement->isReachTarget; }

// A missing or dead target counts as out of range, which sends infantry back to StMove to search
// again.
bool PawnBaseAI::IsTargetInAttack() const {
    const auto pawn = _pawn.lock();
    if (!_model || !pawn || !Alive(_model->AttackTarget.get())) return false;
    return InAttackRange(*pawn, *_model->AttackTarget);
}

// Range is judged by the counterattack skill rather than by the normal attack range. The target
// stays set until the soldier enters idle, so an archer can strike back repeatedly while it
// remains in reach.
bool PawnBaseAI::IsNeedCounterAttack() const {
    if (!_model || !_model->CounterAttackTarget) return false;
    const auto pawn = _pawn.lock();
    return BFUtils::CheckSkillRangeLimit(_model->CounterAttackSkill.get(), pawn.get(),
                                         _model->CounterAttackTarget.get());
}

// Moves up by at most one point per call; a longer gap closes over repeated calls. It needs a
// point of its own and a phalanx that is not empty.
void PawnBaseAI::StepUp() {
    if (!_controller || !_controller->PhalanxPoint) return;
    PhalanxPoint* ahead = _controller->PhalanxPoint->LastPhalanxPoint;
    // A copy: taking the point clears the controller's own field first.
    const std::shared_ptr<Phalanx> phalanx = _controller->Phalanx;
    if (!ahead || !phalanx || phalanx->Count() < 1) return;
    // The point ahead holds its soldier weakly, so an expired reference counts as vacant just like
    // a dead holder.
    const auto holder = ahead->Model.lock();
    if (holder && !holder->IsDead) return;
    _controller->SetPhalanx(phalanx, ahead);
}

bool PawnBaseAI::IsOutPhalanx() {
    StepUp();
    const auto pawn = _pawn.lock();
    // Without a point to stand on, a soldier cannot be out of place.
    if (!pawn || !_controller || !_controller->PhalanxTransform) return false;
    return BFUtils::DistanceSq(pawn->position(), _controller->PhalanxTransform->position()) >
           kOutPhalanxDistance * kOutPhalanxDistance;
}

bool PawnBaseAI::IsOutMoveArea() const {
    const auto pawn = _pawn.lock();
    if (!pawn || !_corpsModel) return false;
    const float r = _corpsModel->MoveAreaRedius();
    return BFUtils::DistanceSq(pawn->position(), _corpsModel->CorpsCenter()) > r * r;
}

// Two separate limits apply: the soldier's own point while the phalanx exists, and the corps' move
// area after a defeat. StepUp runs through the first test, so the soldier may be measured against
// a point it has just taken.
bool PawnBaseAI::IsNeedRejoin() {
    return (IsPhalanxExist() && IsOutPhalanx()) || (IsCorpsDefeat() && IsOutMoveArea());
}

// In a phalanx the soldier idles unless the corps attacks, so even a moving corps sends it through
// idle first. Without one, it idles only when the corps does.
bool PawnBaseAI::IsNeedToIdle() const { return IsPhalanxExist() ? !IsCorpsAttack() : IsCorpsIdle(); }

bool PawnBaseAI::IsNeedToMove() {
    if ((!IsPhalanxExist() && HasTargetInSight()) || IsCorpsMove()) return true;
    if (!IsCorpsDefeat()) return false;
    // The factor keeps the random square inside the round move area on the ground plane. With a
    // radius of 10 the offsets reach 7 on each axis, and a corner lies about 9.9 from the centre,
    // so roaming there does not itself trigger a rejoin.
    const float r = kRoamFactor * _corpsModel->MoveAreaRedius();
    const eng::Vec3 c = _corpsModel->CorpsCenter();
    const float a = eng::Random::range(-r, r);
    const float b = eng::Random::range(-r, r);
    if (_movement) _movement->MoveToTarget(eng::Vec3{c.x + a, 0, c.z + b});
    return true;
}

// The AIType test stops a soldier that is already irregular from being replaced again. After a
// true answer the caller should return at once, since this AI may no longer be the unit's current
// one.
bool PawnBaseAI::IsNeedToIrregular() {
    if (!IsCorpsDefeat() || !_model || _model->AIType == ::ArmyAIType::Irregularly) return false;
    // Replaces this AI on the unit (during the fight, for a living soldier).
    if (_controller) _controller->ChangeAIType(::ArmyAIType::Irregularly);
    return true;
}

// ------------------------------------------------------------------ actions

void PawnBaseAI::SearchTargetMinDistance() {
    if (!_model || !_model->IsAttackReady || !_corpsModel) return;
    // A living target is kept while standing and fighting, so the soldier does not switch whenever
    // another enemy comes closer. In StMove the nearest is looked up again.
    if (Alive(_model->AttackTarget.get()) && _sm.State() != StMove) return;
    const auto& targets = _corpsModel->TargetsForPawn();
    const auto pawn = _pawn.lock();
    if (targets.empty() || !targets.front() || !pawn) return;
    std::shared_ptr<ArmyServiceLocator> candidate = targets.front();
    float best = DisSq(*pawn, *candidate);
    for (const auto& entry : targets) {
        if (!Alive(entry.get())) continue;
        const float d = DisSq(*pawn, *entry);
        // The strict comparison keeps the earlier entry on a tie: squared distances of 25, 16 and
        // 16 pick the second.
        if (best > d) {
            best = d;
            candidate = entry;
        }
    }
    RequestChangeAttackTarget(*_model, candidate);
}

void PawnBaseAI::SearchRndCoordNearTarget() {
    if (!_model || !_model->IsAttackReady || !_corpsModel) return;
    const auto enemy = _corpsModel->TargetCorps();
    // No target corps: no aim (the corps AI only attacks with one).
    if (!enemy) return;
    const auto& pawns = enemy->model->pawns;
    // The upper bound is exclusive. With 3 soldiers k runs from 0 to 3, where 0 is the hero and 1
    // to 3 are soldiers 0 to 2; with none, k is 0 and the hero is taken.
    const int k = eng::Random::range_int(0, static_cast<int>(pawns.size()) + 1);
    const std::shared_ptr<ArmyServiceLocator> chosen =
        k == 0 ? std::shared_ptr<ArmyServiceLocator>(enemy->model->hero) : pawns[static_cast<size_t>(k - 1)];
    const auto pawn = _pawn.lock();
    if (!chosen || !pawn) return;
    const eng::Vec3 p = chosen->position();
    // Beyond about 31.6 units (1000 squared) the scatter widens from 5 to 6. The coordinate's
    // height is fixed at 0.
    const float r = DisSq(*chosen, *pawn) > 1000 ? 6.f : 5.f;
    const float x = eng::Random::range(p.x - r, p.x + r);
    const float z = eng::Random::range(p.z - r, p.z + r);
    _model->TargetCoordinate = {x, 0, z};
}

void PawnBaseAI::PawnMove_Update() {
    if (!_model || !_controller || !_movement) return;
    if (_model->UnableMove()) {
        _controller->SetAction(AnimAction::Idle, 3, false);
        return;
    }
    // Without an attack target no order is given here, so a roaming soldier keeps the destination
    // set by IsNeedToMove. A dead target is dropped without a new order in the same tick.
    if (_model->HasAtkTarget()) {
        if (!Alive(_model->AttackTarget.get()))
            RequestChangeAttackTarget(*_model, nullptr);
        else
            _movement->MoveToTarget(SceneTransform(*_model->AttackTarget));
    }
    _controller->UpdateMoveAnimBySpeed();
}

void PawnBaseAI::PawnRejoin_Update() {
    if (!_model || !_controller || !_movement) return;
    if (_model->UnableMove()) {
        _controller->SetAction(AnimAction::Idle, 3, false);
        return;
    }
    if (IsPhalanxExist()) {
        if (const auto& point = _controller->PhalanxTransform) {
            // The soldier is turned towards its point before the move order, instead of keeping
            // the direction it was facing.
            _movement->ManualRotateToDirectionImmediately(point->position() - _movement->position);
            _movement->MoveToTarget(point.get());
        }
    } else if (_corpsModel) {
        // With no phalanx there is no point to return to, so the soldier heads for the middle of
        // the corps.
        _movement->MoveToTarget(_corpsModel->CorpsCenter());
    }
    _controller->UpdateMoveAnimBySpeed();
}

// The attacker becomes the normal attack target before the attack is issued, and the range test
// that follows in the archer's tick reads that same target.
void PawnBaseAI::PawnCounterAttack_Update() {
    if (!_model || !_controller) return;
    RequestChangeAttackTarget(*_model, _model->CounterAttackTarget);
    _controller->IssueAttack();
}

void PawnBaseAI::OnAttack_Attack() {
    if (_controller) _controller->IssueAttack();
}

void PawnBaseAI::OnAttackToCoordinate_Attack() {
    if (_controller) _controller->IssueAttackCoord();
}

// ------------------------------------------------------------------ shared steps

void PawnBaseAI::IdleBeginCommon() {
    // Rotating the forward axis by the hero's rotation gives the hero's facing, so idle soldiers
    // look the same way as their hero.
    if (_movement && _corpsModel && _corpsModel->hero && _corpsModel->hero->transform)
        _movement->ManualRotateToDirectionImmediately(_corpsModel->hero->transform->rotation().rotate({0, 0, 1}));
    if (_controller && _controller->GetAction() != AnimAction::Idle) _controller->SetAction(AnimAction::Idle, 3, false);
    // Entering idle forgets the attacker; otherwise an old one still in range would start another
    // counterattack on the next idle tick.
    if (_model) _model->CounterAttackTarget = nullptr;
}

void PawnBaseAI::AttackBeginCommon() {
    if (_controller) _controller->SetAction(AnimAction::Idle, 3, false);
}

void PawnBaseAI::RejoinBeginCommon() {
    if (_controller) _controller->UpdateMoveAnimBySpeed();
}

// ------------------------------------------------------------------ archer

int PawnAI_Archer::IdleUpdate() {
    if (IsNeedToIrregular()) return StIdle;
    if (IsNeedRejoin()) return StRejoin;
    if (IsNeedCounterAttack()) return StCounterAttack;
    if (!IsCorpsAttack()) return StIdle;
    // Aiming before the change of state gives the first attack tick a coordinate even if the new
    // search there returns early.
    SearchRndCoordNearTarget();
    return StAttack;
}

// Never entered: an archer soldier does not walk but back to its point.
int PawnAI_Archer::MoveUpdate() { return StIdle; }

int PawnAI_Archer::AttackUpdate() {
    if (IsNeedToIrregular()) return StIdle;
    if (IsNeedRejoin()) return StRejoin;
    // Striking back is tested before the corps' state, so an archer answers an attacker even when
    // its corps is not attacking.
    if (IsNeedCounterAttack()) return StCounterAttack;
    if (!IsCorpsAttack()) return StIdle;
    SearchRndCoordNearTarget();
    OnAttackToCoordinate_Attack();
    return StAttack;
}

int PawnAI_Archer::RejoinUpdate() {
    // The walk is ordered before the checks, so one more move order goes out even on the tick that
    // ends the rejoin.
    PawnRejoin_Update();
    if (IsNeedToIrregular()) return StIdle;
    if (IsNeedRejoin()) return StRejoin;
    return StIdle;
}

int PawnAI_Archer::CounterAttackUpdate() {
    PawnCounterAttack_Update();
    if (IsNeedToIrregular()) return StIdle;
    if (IsNeedRejoin()) return StRejoin;
    // An attacker still in range leads on to StAttack, which skips the idle entry and so keeps the
    // counterattack target.
    if (IsTargetInAttack()) return StAttack;
    return StIdle;
}

// ------------------------------------------------------------------ infantry

int PawnAI_Infantry::IdleUpdate() {
    if (IsNeedToIrregular()) return StIdle;
    if (IsNeedRejoin()) return StRejoin;
    // Must stay last: for a defeated corps this check issues a walking order, which should not
    // happen when the soldier has to rejoin.
    if (IsNeedToMove()) return StMove;
    return StIdle;
}

int PawnAI_Infantry::MoveUpdate() {
    PawnMove_Update();
    if (IsNeedToIrregular()) return StIdle;
    if (IsNeedRejoin()) return StRejoin;
    // Until the corps attacks, the soldier stays in StMove and looks for no target of its own.
    if (!IsCorpsAttack()) return StMove;
    if (HasTargetInSight()) {
        SearchTargetMinDistance();
        return IsTargetInAttack() ? StAttack : StMove;
    }
    return StIdle;
}

int PawnAI_Infantry::AttackUpdate() {
    if (IsNeedToIrregular()) return StIdle;
    if (IsNeedRejoin()) return StRejoin;
    if (!IsCorpsAttack()) return StIdle;
    // A target that died or moved away sends the soldier back to StMove, the state in which the
    // search is free to pick another.
    if (!IsTargetInAttack()) return StMove;
    OnAttack_Attack();
    return StAttack;
}

int PawnAI_Infantry::RejoinUpdate() {
    PawnRejoin_Update();
    if (IsNeedToIrregular()) return StIdle;
    if (IsNeedRejoin()) return StRejoin;
    // Idle is decided before movement, so in a phalanx only an attacking corps takes the soldier
    // directly to StMove.
    if (IsNeedToIdle()) return StIdle;
    if (IsCorpsMove() || IsCorpsAttack()) return StMove;
    return StIdle;
}

// Never entered: only archers strike back.
int PawnAI_Infantry::CounterAttackUpdate() { return StIdle; }

// ------------------------------------------------------------------ irregular

int PawnAI_Irregularly::IdleUpdate() {
    if (IsNeedRejoin()) return StRejoin;
    if (IsNeedToMove()) return StMove;
    return StIdle;
}

int PawnAI_Irregularly::MoveUpdate() {
    PawnMove_Update();
    if (IsNeedRejoin()) return StRejoin;
    if (!IsCorpsDefeat()) return StMove;
    // Reaching the roaming point returns to idle, where IsNeedToMove draws the next random point;
    // the two states alternate until an enemy appears.
    if (!HasTargetInSight()) return IsReach() ? StIdle : StMove;
    SearchTargetMinDistance();
    return IsTargetInAttack() ? StAttack : StMove;
}

int PawnAI_Irregularly::AttackUpdate() {
    if (IsNeedRejoin()) return StRejoin;
    // The corps' attack state is not consulted here. In StAttack the search leaves a living target
    // alone, so it only fills in for a dead or missing one.
    SearchTargetMinDistance();
    if (!IsTargetInAttack()) return StMove;
    OnAttack_Attack();
    return StAttack;
}

int PawnAI_Irregularly::RejoinUpdate() {
    PawnRejoin_Update();
    if (IsNeedRejoin()) return StRejoin;
    // Once back inside the area of a defeated corps, the soldier passes through idle to receive a
    // new roaming point.
    if (IsNeedToIdle()) return StIdle;
    if (IsCorpsMove()) return StMove;
    return StIdle;
}

// Never entered: only archers strike back.
int PawnAI_Irregularly::CounterAttackUpdate() { return StIdle; }

}  // namespace BattleLogic
