#pragma once
// The battle's skill registry as the battle's loading reaches it. Stand-in
// (marked): it keeps the battle-field skills registered for the battle, in
// order, until the skills issue builds the registry and its manager.
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "cards/SkillInfo.h"
#include "engine/runtime.h"
#include "framework/HotBehaviour.h"

namespace BattleLogic {

class ArmyBaseModel;
class ActiveWC;
class PassiveWC;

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
    // Shows the war-cry banner of the hero with that bid, when it has one.
    void ShowSkillPerson(int bid);
    // A hero's skills leave with its corps (a formation edit).
    void RemoveSkill(const std::shared_ptr<ArmyBaseModel>& model) {
        std::erase_if(_heroSkills, [&](const auto& entry) { return entry.first == model; });
    }
    // The shared cooldown: the owner's other registered skills wait COMMON_CD more.
    static constexpr float COMMON_CD = 0.5f;
    void AddComCD(const std::shared_ptr<SkillInfo>& skill, const ArmyBaseModel& armyModel);
    // Queues the skill's name on the hero's passive banner, when it has one.
    void ShowPassiveWC(int bid, const std::shared_ptr<SkillInfo>& skill);
    // The banners of one hero: the war-cry banner when it has a skill, the
    // passive banner always, both kept by its bid; of every registered hero.
    void InitOneSkillWarCry(ArmyBaseModel& heroModel);
    void InitSkillWC();
    ActiveWC* SkillPerson(int bid) const;
    PassiveWC* PassiveBanner(int bid) const;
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
        _dicSkillPersons.clear();
        _dicPassiveWC.clear();
    }

private:
    std::vector<std::shared_ptr<SkillInfo>> _battleFieldSkills;
    std::vector<std::pair<std::shared_ptr<ArmyBaseModel>, std::shared_ptr<SkillInfo>>> _heroSkills;
    std::map<int, Hot<ActiveWC>> _dicSkillPersons;
    std::map<int, Hot<PassiveWC>> _dicPassiveWC;
    std::vector<std::pair<const SkillBase*, SkIssueType>> _issueTypeOverrides;
};

}  // namespace BattleLogic
