#include "battle/skills/SkillManager.h"

#include <algorithm>

#include "battle/ArmyBaseModel.h"

namespace BattleLogic {

void SkillManager::AddComCD(const std::shared_ptr<SkillInfo>& skill, const ArmyBaseModel& armyModel) {
    for (const auto& [hero, heroSkill] : _heroSkills) {
        if (!hero || !heroSkill || heroSkill == skill || hero->Pid != armyModel.Pid) continue;
        heroSkill->RefreshCooldown(heroSkill->CooldownTimer + COMMON_CD);
    }
}

SkIssueType SkillManager::IssueTypeOf(const SkillInfo& skill) const {
    const SkillBase* def = skill.skBase.get();
    for (const auto& [base, type] : _issueTypeOverrides)
        if (base == def) return type;
    return def ? def->IssueType : SkIssueType::NoneDirective;
}

void SkillManager::OverrideIssueType(const SkillInfo& skill, SkIssueType type) {
    const SkillBase* def = skill.skBase.get();
    if (!def) return;
    for (auto& entry : _issueTypeOverrides)
        if (entry.first == def) {
            entry.second = type;
            return;
        }
    _issueTypeOverrides.emplace_back(def, type);
}

}  // namespace BattleLogic
