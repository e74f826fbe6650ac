#pragma once
// The standard corps tactic: stand, march forward to the enemy's half until a
// corps is in reach, close in, fight, and fall apart once the hero is dead.
// Until the schemes have classes of their own, every scheme is made as this.
#include "battle/ai/CorpBaseAI.h"

namespace BattleLogic {

class CorpAI_Standard : public CorpBaseAI {
    ZR_CLASS_NO_MEMBERS(CorpAI_Standard, CorpBaseAI, "BattleLogic.CorpAI_Standard")

public:
    // Locked target; else the nearest corps in sight, unlocked; else the
    // corps of the first enemy unit within the corps' attack radius.
    virtual bool Selector_SearchEnemyCorp();
    // Units of the locked target within reach, or (unlocked) of the target
    // with the archer rule, handed on to the hero and the soldiers.
    virtual bool Selector_SearchEnemyArmy();

    void IdleBegin() override {}
    void IdleEnd() override {}
    int IdleUpdate() override;
    void MoveBegin() override;
    void MoveEnd() override;
    int MoveUpdate() override;
    void AttackBegin() override;
    void AttackEnd() override {}
    int AttackUpdate() override;
    void PushBegin() override;
    void PushEnd() override;
    int PushUpdate() override;
    void DefeatBegin() override;
    void DefeatEnd() override {}
    int DefeatUpdate() override;
    void RetreatBegin() override;
    void RetreatEnd() override {}
    int RetreatUpdate() override { return StRetreat; }

protected:
    // Locked target; else the nearest corps in sight, locked and taunted;
    // else the fallback search (Intercept's choice).
    bool SearchLockAndTauntEnemyCorp();
};

}  // namespace BattleLogic
