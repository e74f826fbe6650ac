#pragma once
// The battle's skill registry as the battle's loading reaches it. Stand-in
// (marked): it keeps the battle-field skills registered for the battle, in
// order, until the skills issue builds the registry and its manager.
#include <memory>
#include <utility>
#include <vector>

#include "cards/SkillInfo.h"
#include "engine/runtime.h"

namespace BattleLogic {

class ArmyBaseModel;

class SkillManager {
public:
    static SkillManager& Inst() { return eng::reset_static<SkillManager>(); }

    void AddBattleFieldSkill(std::shared_ptr<SkillInfo> skill) { _battleFieldSkills.push_back(std::move(skill)); }
    const std::vector<std::shared_ptr<SkillInfo>>& battleFieldSkills() const { return _battleFieldSkills; }
    // A hero's skill the battle shows and casts (the army factory registers
    // each corps hero's first). Stand-in: kept in order.
    void AddSkill(std::shared_ptr<ArmyBaseModel> model, std::shared_ptr<SkillInfo> skill) {
        _heroSkills.emplace_back(std::move(model), std::move(skill));
    }
    const std::vector<std::pair<std::shared_ptr<ArmyBaseModel>, std::shared_ptr<SkillInfo>>>& heroSkills() const {
        return _heroSkills;
    }
    // The war-cry banner of a hero. Stand-in: the bids shown, in order.
    void ShowSkillPerson(int bid) { _shownSkillPersons.push_back(bid); }
    const std::vector<int>& shownSkillPersons() const { return _shownSkillPersons; }
    // A hero's skills leave with its corps (a formation edit).
    void RemoveSkill(const std::shared_ptr<ArmyBaseModel>& model) {
        std::erase_if(_heroSkills, [&](const auto& entry) { return entry.first == model; });
    }
    // The shared cooldown: the owner's other registered skills wait COMMON_CD more.
    static constexpr float COMMON_CD = 0.5f;
    void AddComCD(const std::shared_ptr<SkillInfo>& skill, const ArmyBaseModel& armyModel);
    // A hero's passive banner. Stand-in: the (bid, skill) pairs shown, in order.
    void ShowPassiveWC(int bid, const std::shared_ptr<SkillInfo>& skill) { _shownPassiveWCs.emplace_back(bid, skill); }
    const std::vector<std::pair<int, std::shared_ptr<SkillInfo>>>& shownPassiveWCs() const { return _shownPassiveWCs; }
    // A skill's issue type in this battle: a mismatched cast trigger may turn
    // it Immediate for the rest of the battle without touching the shared
    // definition.
    SkIssueType IssueTypeOf(const SkillInfo& skill) const;
    void OverrideIssueType(const SkillInfo& skill, SkIssueType type);
    // Forgets the battle's skills.
    void Clear() {
        _battleFieldSkills.clear();
        _heroSkills.clear();
        _issueTypeOverrides.clear();
    }

private:
    std::vector<std::shared_ptr<SkillInfo>> _battleFieldSkills;
    std::vector<std::pair<std::shared_ptr<ArmyBaseModel>, std::shared_ptr<SkillInfo>>> _heroSkills;
    std::vector<int> _shownSkillPersons;
    std::vector<std::pair<int, std::shared_ptr<SkillInfo>>> _shownPassiveWCs;
    std::vector<std::pair<const SkillBase*, SkIssueType>> _issueTypeOverrides;
};

}  // namespace BattleLogic
