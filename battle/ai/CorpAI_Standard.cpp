/*
 * Runs the default fight of a corps as a set of state steps called by the base's machine. Idle
 * leads to Move when an attackable corps is found and to Push when none is; Move closes in until
 * units are in reach, and Attack falls back to Idle once target or units are lost. The living
 * states test the hero's death first, and Defeat then keeps itself. The selectors leave their
 * result on the corps model, so the corps must be chosen before its units.
 */
#include "battle/ai/CorpAI_Standard.h"

#include "battle/ArmyBaseModel.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BGame.h"
#include "battle/skills/ArmyStatus.h"
#include "battle/skills/ArmyStatusManager.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/units/CorpsModel.h"
#include "battle/units/CorpsServiceLocator.h"
#include "battle/units/Phalanx.h"

namespace BattleLogic {

bool CorpAI_Standard::Selector_SearchEnemyCorp() {
    if (IsLockTargetCorp()) return true;
    if (HasEnemyCorpInSight()) return SetNearestEnemyCorp();
    return SearchRndEnemyCorp();
}

bool CorpAI_Standard::SearchLockAndTauntEnemyCorp() {
    if (IsLockTargetCorp()) return true;
    // Only a corps in sight is locked and taunted; one found by the fallback search below is just
    // set as the target.
    if (HasEnemyCorpInSight() && LockNearestEnemyCorp()) {
        RidiculeEnemyCorp();
        return true;
    }
    return SearchRndEnemyCorp();
}

bool CorpAI_Standard::Selector_SearchEnemyArmy() {
    // Each search fills the unit buffer that SetEnemyForHeroAndPawn hands out and empties, so the
    // order within a term matters.
    return (IsLockTargetCorp() && HasEnemyArmyInLock() && SetEnemyForHeroAndPawn()) ||
           (!IsLockTargetCorp() && HasEnemyArmyInRange() && SetEnemyForHeroAndPawn());
}

int CorpAI_Standard::IdleUpdate() {
    if (IsCoprsDefeat()) return StDefeat;
    if (Selector_SearchEnemyCorp() && IsTargetAttackable()) return StMove;
    return StPush;
}

void CorpAI_Standard::MoveBegin() {
    if (!_model) return;
    _model->ExpandSightRange();
    _model->SetPhalanxState(true);
    if (_corp && _corp->controller) _corp->controller->PlayMoveSfx();
}

void CorpAI_Standard::MoveEnd() {
    if (_corp && _corp->controller) _corp->controller->StopMoveSfx();
}

int CorpAI_Standard::MoveUpdate() {
    if (IsCoprsDefeat()) return StDefeat;
    if (!Selector_SearchEnemyCorp() || !IsTargetAttackable()) return StIdle;
    if (Selector_SearchEnemyArmy()) return StAttack;
    return StMove;
}

void CorpAI_Standard::AttackBegin() {
    if (!_model) return;
    _model->SetPhalanxState(false);
    auto param = BEventParam::CorpEnterAttackParam();
    param->corpBID = _model->Bid;
    BGame::EventSystem().DispatchEvent(BEventID::CorpEnterAttack, param);
}

int CorpAI_Standard::AttackUpdate() {
    if (IsCoprsDefeat()) return StDefeat;
    if (Selector_SearchEnemyCorp() && Selector_SearchEnemyArmy() && IsTargetAttackable()) return StAttack;
    return StIdle;
}

void CorpAI_Standard::PushBegin() {
    if (!_model) return;
    const eng::Vec3 center = _model->CorpsCenter();
    // The point straight ahead at z = 0, from which HasCrossCenter measures the hero. For Army1
    // centred at (20, 0, -300) it is (20, 0, 0), and the march goal is (20, 0, 100).
    _model->CenterLinePosition = {center.x, center.y, 0};
    _destPos = {center.x, 0, _model->Faction == CardFaction::Army1 ? kPushDepth : -kPushDepth};
    _model->SetTargetPosition(_destPos);
    if (_corp && _corp->controller) _corp->controller->StartPushForward();
}

void CorpAI_Standard::PushEnd() {
    if (_corp && _corp->controller) _corp->controller->EndPushForward();
}

int CorpAI_Standard::PushUpdate() {
    if (IsCoprsDefeat()) return StDefeat;
    // Once the latch is set this repeats on every Push tick, before the search that uses the sight
    // range.
    if (HasCrossCenter()) DoExpandSightRange();
    if (Selector_SearchEnemyCorp() && IsTargetAttackable()) return StMove;
    return StPush;
}

void CorpAI_Standard::DefeatBegin() {
    if (!_model) return;
    _model->SetPhalanxState(false);
    const auto& manager = _model->StatusManager();
    if (!manager) return;
    for (AttributeType attri :
         {AttributeType::MoveAreaRadius, AttributeType::CorpsAttackAreaRadius, AttributeType::PawnAttackAreaRadius})
        manager->RequestAddStatus(ArmyStatus::CreateSetAttriStatus(_model->ToCasterData(), attri, kDefeatRange));
}

int CorpAI_Standard::DefeatUpdate() {
    // The soldiers get a new target list each tick, even an empty one; the hero's list is left
    // alone.
    SearchTargetForPawn();
    return StDefeat;
}

void CorpAI_Standard::RetreatBegin() {
    if (!_model) return;
    _model->SetPhalanxState(true);
    // Moves the formation object to the hero model's gate position, in local coordinates.
    if (_model->Phalanx && _model->Phalanx->gameObject && _model->hero && _model->hero->model())
        _model->Phalanx->gameObject->transform().set_local_position(_model->hero->model()->GetLocalGatePos());
}

}  // namespace BattleLogic
