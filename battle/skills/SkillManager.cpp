#include "battle/skills/SkillManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "battle/ArmyBaseModel.h"
#include "battle/view/ActiveWC.h"
#include "battle/view/PassiveWC.h"
#include "cards/SkillBase.h"
#include "engine/log.h"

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

// ------------------------------------------------------------ banners

void SkillManager::InitOneSkillWarCry(ArmyBaseModel& heroModel) {
    const int bid = heroModel.Bid;
    // One entry per key: a second banner of the same hero is refused.
    if (!heroModel.Skills.empty()) {
        if (_dicSkillPersons.count(bid))
            eng::log::error(fmt::format("ActiveWC already kept for bid {}", bid));
        else if (auto banner = ActiveWC::Create(heroModel))
            _dicSkillPersons.emplace(bid, banner);
    }
    if (_dicPassiveWC.count(bid))
        eng::log::error(fmt::format("PassiveWC already kept for bid {}", bid));
    else if (auto banner = PassiveWC::Create(heroModel))
        _dicPassiveWC.emplace(bid, banner);
}

void SkillManager::InitSkillWC() {
    for (const auto& [hero, skill] : _heroSkills)
        if (hero) InitOneSkillWarCry(*hero);
}

ActiveWC* SkillManager::SkillPerson(int bid) const {
    auto found = _dicSkillPersons.find(bid);
    return found == _dicSkillPersons.end() || found->second == nullptr ? nullptr : found->second.get();
}

PassiveWC* SkillManager::PassiveBanner(int bid) const {
    auto found = _dicPassiveWC.find(bid);
    return found == _dicPassiveWC.end() || found->second == nullptr ? nullptr : found->second.get();
}

void SkillManager::ShowSkillPerson(int bid) {
    if (ActiveWC* banner = SkillPerson(bid)) banner->Show();
}

void SkillManager::ShowPassiveWC(int bid, const std::shared_ptr<SkillInfo>& skill) {
    PassiveWC* banner = PassiveBanner(bid);
    if (banner && skill && skill->skBase) banner->Show(skill->skBase->Name);
}

}  // namespace BattleLogic
