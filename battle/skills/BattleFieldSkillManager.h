#pragma once
// The battle-field skills of one battle, as the mode field controller reaches
// them. Least form (marked), until the skills issue builds their sorting and
// issuing: it takes the skills the battle's load registered and records the
// units offered before-battle skills, the battle-start check and the clear.
#include <memory>
#include <vector>

#include "battle/skills/SkillManager.h"

namespace BattleLogic {

class ArmyServiceLocator;

class BattleFieldSkillManager {
public:
    BattleFieldSkillManager() : skills(SkillManager::Inst().battleFieldSkills()) {}

    void CheckNeedIssueBattleFieldSkillBeforeBattleStart(const std::shared_ptr<ArmyServiceLocator>& unit) {
        beforeBattleUnits.push_back(unit);
    }
    void CheckNeedIssueBattleFieldSkillOnBattleStart() { ++onBattleStartChecks; }
    void OnClear() {
        skills.clear();
        cleared = true;
    }

    std::vector<std::shared_ptr<SkillInfo>> skills;
    std::vector<std::weak_ptr<ArmyServiceLocator>> beforeBattleUnits;
    int onBattleStartChecks = 0;
    bool cleared = false;
};

}  // namespace BattleLogic
