#pragma once
// The battle's skill registry as the battle's loading reaches it. Stand-in
// (marked): it keeps the battle-field skills registered for the battle, in
// order, until the skills issue builds the registry and its manager.
#include <memory>
#include <vector>

#include "cards/SkillInfo.h"
#include "engine/runtime.h"

namespace BattleLogic {

class SkillManager {
public:
    static SkillManager& Inst() { return eng::reset_static<SkillManager>(); }

    void AddBattleFieldSkill(std::shared_ptr<SkillInfo> skill) { _battleFieldSkills.push_back(std::move(skill)); }
    const std::vector<std::shared_ptr<SkillInfo>>& battleFieldSkills() const { return _battleFieldSkills; }
    // Forgets the battle's skills.
    void Clear() { _battleFieldSkills.clear(); }

private:
    std::vector<std::shared_ptr<SkillInfo>> _battleFieldSkills;
};

}  // namespace BattleLogic
