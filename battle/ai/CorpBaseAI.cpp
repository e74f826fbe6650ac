/*
 * Drives a corps through its state machine and supplies the checks and actions its tactics
 * combine. InitComponent binds the corps and its model and must run before a state change or tick
 * has any effect. Checks collect candidates in the corps or unit buffer, and actions then consume
 * that buffer and write targets, locks and goal points to the model. A check and its action
 * therefore belong together in that order, since the next search overwrites the buffer. Most
 * distances are compared squared, against the squared limit.
 */
#include "battle/ai/CorpBaseAI.h"

#include "battle/ArmyBaseModel.h"
#include "battle/core/BFUtils.h"
#include "battle/units/ArmyManager.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/units/CorpsModel.h"
#include "battle/units/CorpsServiceLocator.h"
#include "tools/dev/switches/BattleTestDialog.h"

namespace BattleLogic {

namespace {
float Sq(float d) { return d * d; }
}  // namespace

void CorpBaseAI::InitComponent(CorpsServiceLocator* corp) {
    // The corps is kept as a plain pointer and must outlive this AI's use of it; the model is
    // shared. A null corps leaves no model, which the checks and actions test for.
    _corp = corp;
    _model = corp ? corp->model : nullptr;
    _sm.Initialize(kStateCount, corp ? corp->gameObject : eng::Ref<eng::SceneObject>());
    // Through the virtual steps, so a scheme's overrides are what run.
    _sm.SetCallbacks(StIdle, [this] { return IdleUpdate(); }, [this] { IdleBegin(); }, [this] { IdleEnd(); });
    _sm.SetCallbacks(StMove, [this] { return MoveUpdate(); }, [this] { MoveBegin(); }, [this] { MoveEnd(); });
    _sm.SetCallbacks(StAttack, [this] { return AttackUpdate(); }, [this] { AttackBegin(); }, [this] { AttackEnd(); });
    _sm.SetCallbacks(StPush, [this] { return PushUpdate(); }, [this] { PushBegin(); }, [this] { PushEnd(); });
    _sm.SetCallbacks(StDefeat, [this] { return DefeatUpdate(); }, [this] { DefeatBegin(); },
                     [this] { DefeatEnd(); });
    _sm.SetCallbacks(StRetreat, [this] { return RetreatUpdate(); }, [this] { RetreatBegin(); },
                     [this] { RetreatEnd(); });
    _initialized = true;
}

void CorpBaseAI::StartAI() {
    _isSuspend = false;
    ChangeState(StIdle);
}

void CorpBaseAI::Stop() {
    // Suspending holds back only OnUpdate, so the change to Idle below still goes through.
    _isSuspend = true;
    ChangeState(StIdle);
}

void CorpBaseAI::ChangeState(int state) {
    // Without InitComponent there is no machine to change.
    if (_initialized) _sm.SetState(state);
}

int CorpBaseAI::State() const { return _initialized ? _sm.State() : -1; }

void CorpBaseAI::OnUpdate(float) {
    if (!BattleTestDialog::EnableCorpAI || _isSuspend || !_initialized) return;
    _sm.OnUpdate();
}

// ---- checks

bool CorpBaseAI::IsCoprsDefeat() const {
    // A corps without a hero has none to lose.
    if (!_model || !_model->hero || !_model->hero->model()) return true;
    // Only the hero counts: a corps with living soldiers is defeated once its hero is dead.
    return _model->hero->model()->IsDead;
}

bool CorpBaseAI::IsLockTargetCorp() const { return _model && _model->LockCorps; }

bool CorpBaseAI::IsTargetAttackable() const {
    if (!_model) return false;
    auto target = _model->TargetCorps();
    return target && target->model && target->model->CanBeTarget();
}

bool CorpBaseAI::Sees(const CorpsModel& other) const {
    // Reads the model without a test, so callers must have checked it.
    return !other.IsStealth() || _model->Scheme == AISchemeType::Intercept;
}

bool CorpBaseAI::CollectOpponents(const std::function<bool(const CorpsModel&)>& qualifies) {
    // Cleared before the model test, so a failed search leaves no old candidates. The callers'
    // empty predicate is passed only without a model and is never called.
    _corpBuffer.clear();
    if (!_model) return false;
    for (const auto& corps : _model->GetOpponentCorp())
        if (CorpsServiceLocator::Present(corps) && corps->model && qualifies(*corps->model))
            _corpBuffer.push_back(corps);
    return !_corpBuffer.empty();
}

bool CorpBaseAI::HasEnemyCorpInSight() {
    if (!_model) return CollectOpponents({});
    const eng::Vec3 center = _model->CorpsCenter();
    const float sight = Sq(_model->SightRange());
    return CollectOpponents([&](const CorpsModel& m) {
        return m.CanBeTarget() && Sees(m) && BFUtils::DistanceSq(m.CorpsCenter(), center) < sight;
    });
}

bool CorpBaseAI::HasAssistCorpInRange() {
    if (!_model) return CollectOpponents({});
    const eng::Vec3 center = _model->CorpsCenter();
    return CollectOpponents([&](const CorpsModel& m) {
        // Job and distance alone decide; stealth and CanBeTarget are not asked, unlike in the
        // sight search.
        return (m.Job == kJobDoctor || m.Job == kJobLogistics) &&
               BFUtils::DistanceSq(m.CorpsCenter(), center) < Sq(kAssistRange);
    });
}

bool CorpBaseAI::HasEnemyCorpInDefenseArea() {
    if (!_model) return CollectOpponents({});
    const eng::Vec3 home = _model->FormStarPos;
    return CollectOpponents([&](const CorpsModel& m) {
        // Measured from the cell, not from where the corps now stands, and stealth is not asked:
        // an enemy 40 from the cell counts even when this corps has strayed.
        return m.CanBeTarget() && BFUtils::DistanceSq(m.CorpsCenter(), home) < Sq(kDefenseRange);
    });
}

std::vector<std::shared_ptr<ArmyServiceLocator>> CorpBaseAI::QueryEnemies(eng::Vec3 center, float radius,
                                                                         int targetBid) const {
    // Needs a model, which callers test first. A targetBid of -1 accepts units of any enemy corps.
    return ArmyManager::Inst().GetTargetInRange(center, radius, _model->EnemyTag.value_or(""), ::CardType::All,
                                                targetBid);
}

void CorpBaseAI::ApplyArcherRule(bool found) {
    // With units found and three archers alive this gives false; when the last archer falls or
    // nothing is found it gives true again.
    _model->IsMoveByHero = !(found && _model->PawnAiType == ArmyAIType::Archer && _model->AlivePawnCount != 0);
}

bool CorpBaseAI::HasEnemyArmyInLock() {
    if (!_model) return false;
    auto target = _model->TargetCorps();
    // No target corps, no units of it (the query's -1 would mean any corps).
    if (!target || !target->model) {
        _armyBuffer.clear();
        return false;
    }
    _armyBuffer = QueryEnemies(_model->CorpsCenter(), _model->CorpsAttackAreaRedius(), target->model->Bid);
    return !_armyBuffer.empty();
}

bool CorpBaseAI::HasEnemyArmyInRange() {
    if (!_model) return false;
    // Despite its name this looks only at units of the current target corps, locked or not.
    // Without a target it finds none and IsMoveByHero becomes true.
    const bool found = HasEnemyArmyInLock();
    ApplyArcherRule(found);
    return found;
}

bool CorpBaseAI::HasEnemyArmyInDefenseArea() {
    if (!_model) return false;
    _armyBuffer = QueryEnemies(_model->FormStarPos, kDefenseRange, -1);
    const bool found = !_armyBuffer.empty();
    ApplyArcherRule(found);
    return found;
}

bool CorpBaseAI::HasCrossCenter() {
    if (_hasCrossCenter) return true;
    if (!_model || !_model->hero) return false;
    _hasCrossCenter = BFUtils::DistanceSq(_model->hero->position(), _model->CenterLinePosition) <=
                      Sq(_cancelSightPosNearCenter);
    return _hasCrossCenter;
}

bool CorpBaseAI::IsLeaveDefenseCenter() const {
    return _model && BFUtils::DistanceSq(_model->CorpsCenter(), _model->FormStarPos) > Sq(innerRad);
}

bool CorpBaseAI::IsReachPathEnd() const {
    if (!_model) return false;
    // A path that was never set counts as used up, so only the distance to the target point then
    // decides.
    const bool waypointLeft = _pathPnt && !_pathPnt->empty();
    return BFUtils::DistanceSq(_model->CorpsCenter(), _model->TargetPosition()) < Sq(innerRad) && !waypointLeft;
}

bool CorpBaseAI::IsBackFormation() const { return _model && _model->IsBackFormation; }

bool CorpBaseAI::IsEnticeChangeRetreat() {
    // Beginning a retreat is allowed only from Attack; a true result also sets the flag that Move
    // follows, so this is more than a query.
    if (!_model || State() != StAttack) return false;
    auto target = _model->TargetCorps();
    if (!target || !target->model) return false;
    const CorpsModel& t = *target->model;
    const bool chasedByMelee = t.TargetCorps().get() == _corp && !t.IsRemoteUnit();
    // At 59 from the cell the corps fights on; at 60 or more, with a melee target that targets it
    // back, the retreat begins. A set flag keeps it from starting twice.
    if (!chasedByMelee || BFUtils::DistanceSq(_model->CorpsCenter(), _model->FormStarPos) < Sq(outerRad) ||
        _model->IsBackFormation)
        return false;
    _model->IsBackFormation = true;
    _model->IsMoveByHero = true;
    return true;
}

bool CorpBaseAI::IsEnticeCancelRetreat() {
    if (!_model || !_model->IsBackFormation) return false;
    auto target = _model->TargetCorps();
    // A target that is gone no longer chases this corps.
    const bool chased = target && target->model && target->model->TargetCorps().get() == _corp;
    // Being home takes both: this corps within 10 of the cell and the chaser within 60. At 8 with
    // the chaser at 75, the retreat goes on until the chaser comes closer or turns away.
    const bool home = BFUtils::DistanceSq(_model->CorpsCenter(), _model->FormStarPos) <= Sq(innerRad) && chased &&
                      BFUtils::DistanceSq(target->model->CorpsCenter(), _model->FormStarPos) <= Sq(outerRad);
    if (chased && !home) return false;
    _model->IsBackFormation = false;
    _model->IsMoveByHero = true;
    return true;
}

// ---- actions

bool CorpBaseAI::TakeNearestEnemyCorp(bool lock) {
    if (!_model || _corpBuffer.empty()) return false;
    const eng::Vec3 center = _model->CorpsCenter();
    std::shared_ptr<CorpsServiceLocator> best;
    float bestSq = 0;
    for (const auto& corps : _corpBuffer) {
        // CollectOpponents admits only corps with a model, so the pointer needs no test here.
        const float d = BFUtils::DistanceSq(corps->model->CorpsCenter(), center);
        // Strictly closer only: the earliest of equally near corps wins.
        if (!best || d < bestSq) {
            best = corps;
            bestSq = d;
        }
    }
    _model->SetCorpTarget(best, lock);
    // Stores the centre as it is now; the buffer is then emptied, so another call needs a new
    // search.
    _model->SetTargetPosition(best->model->CorpsCenter());
    _corpBuffer.clear();
    return true;
}

bool CorpBaseAI::SearchRndEnemyCorp() {
    if (!_model) return false;
    // Nothing random: the first unit in query order whose corps can be targeted and seen decides.
    // The target is never locked, and no target point is written.
    for (const auto& unit : QueryEnemies(_model->CorpsCenter(), _model->CorpsAttackAreaRedius(), -1)) {
        const auto& corps = unit ? unit->corps : nullptr;
        if (!CorpsServiceLocator::Present(corps) || !corps->model) continue;
        if (corps->model->CanBeTarget() && Sees(*corps->model)) {
            _model->SetCorpTarget(corps, false);
            return true;
        }
    }
    return false;
}

bool CorpBaseAI::SetEnemyForHeroAndPawn() {
    if (!_model || _armyBuffer.empty()) return false;
    _model->SetTargetsForHero(_armyBuffer);
    _model->SetTargetsForPawn(_armyBuffer);
    // Tested again on the soldiers' own list, since that is what decides whether archers have
    // something to shoot at.
    ApplyArcherRule(!_model->TargetsForPawn().empty());
    _armyBuffer.clear();
    return true;
}

void CorpBaseAI::SearchTargetForPawn() {
    if (!_model) return;
    _model->SetTargetsForPawn(QueryEnemies(_model->CorpsCenter(), _model->PawnAttackAreaRedius(), -1));
}

std::shared_ptr<CorpsServiceLocator> CorpBaseAI::Self() const {
    if (!_corp) return nullptr;
    // The weak pointer locks to null when no shared pointer owns the corps, and the taunt is then
    // dropped.
    return std::static_pointer_cast<CorpsServiceLocator>(_corp->weak_from_this().lock());
}

void CorpBaseAI::RidiculeEnemyCorp() {
    if (!_model) return;
    auto target = _model->TargetCorps();
    // A corps that already has a lock is left alone, so a later taunt cannot pull it away from the
    // first.
    if (!target || !target->model || target->model->LockCorps) return;
    auto self = Self();
    if (!self) return;
    target->model->SetTargetPosition(_model->CorpsCenter());
    target->model->SetCorpTarget(self, true);
}

void CorpBaseAI::MoveToDefenseCenter() {
    // The stored point only: a present target corps still gives its centre.
    if (_model && _model->TargetPosition() != _model->FormStarPos) _model->SetTargetPosition(_model->FormStarPos);
}

void CorpBaseAI::DoExpandSightRange() {
    if (_model) _model->ExpandSightRange();
}

}  // namespace BattleLogic
