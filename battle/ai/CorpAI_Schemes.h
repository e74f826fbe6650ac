#pragma once
// The corps AI schemes a player picks per hero, made by class name
// ("BattleLogic.CorpAI_" + the scheme). DeadBattle is the standard tactic;
// BrokenSupport and Intercept differ from it only in how they choose their
// target corps; Entice, HoldFast and Outflank also change some state steps.
#include "battle/ai/CorpAI_Standard.h"

namespace BattleLogic {

class CorpAI_DeadBattle : public CorpAI_Standard {
    ZR_CLASS_NO_MEMBERS(CorpAI_DeadBattle, CorpAI_Standard, "BattleLogic.CorpAI_DeadBattle")
};

// Breaks the enemy's support: a Doctor or Logistics corps within 400 is
// locked before any other, even when stealthy.
class CorpAI_BrokenSupport : public CorpAI_Standard {
    ZR_CLASS_NO_MEMBERS(CorpAI_BrokenSupport, CorpAI_Standard, "BattleLogic.CorpAI_BrokenSupport")

public:
    bool Selector_SearchEnemyCorp() override;
};

// Locks the nearest corps in sight (stealthy ones too) and taunts it.
class CorpAI_Intercept : public CorpAI_Standard {
    ZR_CLASS_NO_MEMBERS(CorpAI_Intercept, CorpAI_Standard, "BattleLogic.CorpAI_Intercept")

public:
    bool Selector_SearchEnemyCorp() override;
};

// Taunts whatever it targets and, once a melee chaser has drawn it 60 away
// from its cell, walks back to the cell drawing the chaser after it.
class CorpAI_Entice : public CorpAI_Standard {
    ZR_CLASS_NO_MEMBERS(CorpAI_Entice, CorpAI_Standard, "BattleLogic.CorpAI_Entice")

public:
    bool Selector_SearchEnemyCorp() override;
    // The Attack state's: Intercept's choice.
    bool Selector_SearchEnemyCorp_Attack();
    bool Selector_SearchEnemyArmy() override;
    int MoveUpdate() override;
    int AttackUpdate() override;
};

// Keeps to its cell: takes only corps and units within 50 of it, goes back
// when it stands farther than 10 from it, and never marches forward.
class CorpAI_HoldFast : public CorpAI_Standard {
    ZR_CLASS_NO_MEMBERS(CorpAI_HoldFast, CorpAI_Standard, "BattleLogic.CorpAI_HoldFast")

public:
    bool Selector_SearchEnemyCorp() override;
    bool Selector_SearchEnemyArmy() override;
    int IdleUpdate() override;
    int MoveUpdate() override;
};

// Marches unseen along its own flank, to a flank point on its half and then
// the matching one on the enemy's half, and only then looks for a target.
class CorpAI_Outflank : public CorpAI_Standard {
    ZR_CLASS_NO_MEMBERS(CorpAI_Outflank, CorpAI_Standard, "BattleLogic.CorpAI_Outflank")

public:
    void MoveBegin() override;
    void MoveEnd() override {}
    void PushBegin() override;
    void PushEnd() override;
    int PushUpdate() override;

private:
    // Stealth on (true) or off for the hero and every soldier.
    void SetStealth(bool on);
};

}  // namespace BattleLogic
