/*
 * Picks targets and state changes for the corps schemes that depart from the standard tactic. A
 * step that looks for a fight runs the corps selector first, then, where units matter, the unit
 * selector, which relies on the target just set, and returns the next state. BrokenSupport and
 * Intercept replace only the corps selector, which the inherited steps reach through the virtual
 * call. Entice and HoldFast add a walk back to the cell, and Outflank turns the push into a
 * stealthy march over two waypoints.
 */
#include "battle/ai/CorpAI_Schemes.h"

#include "battle/ArmyBaseModel.h"
#include "battle/core/BFConst.h"
#include "battle/core/BFUtils.h"
#include "battle/units/ArmyBaseController.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/units/CorpsModel.h"
#include "battle/units/CorpsServiceLocator.h"

namespace BattleLogic {

// ------------------------------------------------------------------ BrokenSupport

bool CorpAI_BrokenSupport::Selector_SearchEnemyCorp() {
    if (IsLockTargetCorp()) return true;
    // The support search tests neither stealth nor CanBeTarget, so the locked corps may not be
    // attackable; the calling steps check IsTargetAttackable before acting on it.
    if (HasAssistCorpInRange()) return LockNearestEnemyCorp();
    return CorpAI_Standard::Selector_SearchEnemyCorp();
}

// ------------------------------------------------------------------ Intercept

bool CorpAI_Intercept::Selector_SearchEnemyCorp() { return SearchLockAndTauntEnemyCorp(); }

// ------------------------------------------------------------------ Entice

bool CorpAI_Entice::Selector_SearchEnemyCorp() {
    if (IsLockTargetCorp()) return true;
    // The target is set without a lock, so a nearer corps can replace it on a later tick. The
    // taunt also covers a corps found by the fallback search.
    if ((HasEnemyCorpInSight() && SetNearestEnemyCorp()) || SearchRndEnemyCorp()) {
        RidiculeEnemyCorp();
        return true;
    }
    return false;
}

// Stealthy corps stay unseen here: the scheme is not Intercept.
bool CorpAI_Entice::Selector_SearchEnemyCorp_Attack() { return SearchLockAndTauntEnemyCorp(); }

bool CorpAI_Entice::Selector_SearchEnemyArmy() {
    // The second term also runs with a locked target: finding no units, it sets IsMoveByHero back
    // to true, which the standard selector leaves untouched in that case.
    return (IsLockTargetCorp() && HasEnemyArmyInLock() && SetEnemyForHeroAndPawn()) ||
           (HasEnemyArmyInRange() && SetEnemyForHeroAndPawn());
}

int CorpAI_Entice::MoveUpdate() {
    if (IsCoprsDefeat()) return StDefeat;
    // Must come before the flag test: it clears IsBackFormation when the retreat is over, while a
    // set flag returns StMove at once and skips the searches.
    if (IsEnticeCancelRetreat()) return StIdle;
    if (IsBackFormation()) return StMove;
    if (!Selector_SearchEnemyCorp() || !IsTargetAttackable()) return StIdle;
    if (Selector_SearchEnemyArmy()) return StAttack;
    return StMove;
}

int CorpAI_Entice::AttackUpdate() {
    // The retreat is tested before the hero's death, unlike every other step.
    if (IsEnticeChangeRetreat()) {
        MoveToDefenseCenter();
        return StMove;
    }
    if (IsCoprsDefeat()) return StDefeat;
    if (Selector_SearchEnemyCorp_Attack() && Selector_SearchEnemyArmy() && IsTargetAttackable()) return StAttack;
    return StIdle;
}

// ------------------------------------------------------------------ HoldFast

bool CorpAI_HoldFast::Selector_SearchEnemyCorp() {
    if (IsLockTargetCorp()) return true;
    if (HasEnemyCorpInDefenseArea()) return SetNearestEnemyCorp();
    return false;
}

bool CorpAI_HoldFast::Selector_SearchEnemyArmy() {
    return (IsLockTargetCorp() && HasEnemyArmyInLock() && SetEnemyForHeroAndPawn()) ||
           (HasEnemyArmyInDefenseArea() && SetEnemyForHeroAndPawn());
}

int CorpAI_HoldFast::IdleUpdate() {
    if (IsCoprsDefeat()) return StDefeat;
    if (Selector_SearchEnemyCorp() && IsTargetAttackable()) return StMove;
    // Without a target the corps stands rather than pushes: with its centre 12 from the cell it
    // walks back, at 8 it stays in Idle.
    if (IsLeaveDefenseCenter()) {
        MoveToDefenseCenter();
        return StMove;
    }
    return StIdle;
}

int CorpAI_HoldFast::MoveUpdate() {
    if (IsCoprsDefeat()) return StDefeat;
    if (Selector_SearchEnemyCorp() && IsTargetAttackable()) {
        // The defence-area search only for an unlocked target.
        const bool found = (IsLockTargetCorp() && HasEnemyArmyInLock() && SetEnemyForHeroAndPawn()) ||
                           (!IsLockTargetCorp() && HasEnemyArmyInDefenseArea() && SetEnemyForHeroAndPawn());
        return found ? StAttack : StMove;
    }
    if (IsLeaveDefenseCenter()) {
        MoveToDefenseCenter();
        return StMove;
    }
    return StIdle;
}

// ------------------------------------------------------------------ Outflank

void CorpAI_Outflank::MoveBegin() {
    if (!_model) return;
    _model->ExpandSightRange();
    _model->SetPhalanxState(true);
}

void CorpAI_Outflank::PushBegin() {
    // A fresh stack, so each new push starts the march from its first waypoint.
    _pathPnt.emplace();
    if (!_model) return;
    // Army1 at x = 30 stacks RIGHT_BTM_PNT, then LEFT_BTM_PNT; the left point becomes the target
    // and the right one waits.
    const bool bottom = _model->CorpsCenter().x > 0;
    const eng::Vec3 left = bottom ? BFConst::LEFT_BTM_PNT : BFConst::LEFT_TOP_PNT;
    const eng::Vec3 right = bottom ? BFConst::RIGHT_BTM_PNT : BFConst::RIGHT_TOP_PNT;
    // The top of the stack is the first waypoint: Army1 heads for its own half first.
    if (_model->Faction == CardFaction::Army1) {
        _pathPnt->push(right);
        _pathPnt->push(left);
    } else {
        _pathPnt->push(left);
        _pathPnt->push(right);
    }
    _model->SetTargetPosition(_pathPnt->top());
    _pathPnt->pop();
    SetStealth(true);
}

void CorpAI_Outflank::PushEnd() { SetStealth(false); }

int CorpAI_Outflank::PushUpdate() {
    // Within 10 of the current waypoint the next one is taken; an empty stack means the last one
    // is already the target.
    if (_model && _pathPnt && !_pathPnt->empty() &&
        BFUtils::DistanceSq(_model->CorpsCenter(), _model->TargetPosition()) < innerRad * innerRad) {
        _model->SetTargetPosition(_pathPnt->top());
        _pathPnt->pop();
    }
    if (IsCoprsDefeat()) return StDefeat;
    // A taunt turns the corps.
    if (IsLockTargetCorp() && IsTargetAttackable()) return StMove;
    if (IsReachPathEnd()) DoExpandSightRange();
    // The path test comes first because a search that finds a corps in sight overwrites the target
    // point and would break off the march.
    if (IsReachPathEnd() && Selector_SearchEnemyCorp() && IsTargetAttackable()) return StMove;
    return StPush;
}

void CorpAI_Outflank::SetStealth(bool on) {
    if (!_model) return;
    auto apply = [on](ArmyServiceLocator* unit) {
        ArmyBaseController* controller = unit ? unit->controller() : nullptr;
        if (!controller) return;
        if (on) controller->DoStealthAct();
        else controller->EndStealthAct();
    };
    apply(_model->hero.get());
    for (const auto& pawn : _model->pawns) apply(pawn.get());
}

}  // namespace BattleLogic
