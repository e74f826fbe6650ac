#pragma once
// The battle's skill registry: every hero's active skill (the shared cooldown
// between one player's active skills, the cooldown restarts), the heroes'
// war-cry banners and the battle's battle-field skills. One instance at a
// time: Clear ends it after the battle and the next Inst makes a fresh one.
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "cards/SkillInfo.h"
#include "framework/EventDispatcher.h"
#include "framework/HotBehaviour.h"

namespace BattleLogic {

class ArmyBaseModel;
class ActiveWC;
class PassiveWC;

class SkillManager : public std::enable_shared_from_this<SkillManager> {
    struct Key {};

public:
    using HeroSkill = std::pair<std::shared_ptr<ArmyBaseModel>, std::shared_ptr<SkillInfo>>;

    // The instance, made on first use; it listens to ArmyDead.
    static SkillManager& Inst();
    explicit SkillManager(Key) {}
    SkillManager(const SkillManager&) = delete;
    SkillManager& operator=(const SkillManager&) = delete;

    // The shared cooldown: the owner's other registered skills wait COMMON_CD more.
    static constexpr float COMMON_CD = 0.5f;

    // A hero's active skill (the army factory registers each corps hero's
    // first); one entry per hero, in the order they came.
    void AddSkill(std::shared_ptr<ArmyBaseModel> model, std::shared_ptr<SkillInfo> skill);
    // A hero's skill leaves with its corps (a formation edit).
    void RemoveSkill(const std::shared_ptr<ArmyBaseModel>& model);
    const std::vector<HeroSkill>& heroSkills() const { return _dicHeroAndSkill; }

    void AddBattleFieldSkill(std::shared_ptr<SkillInfo> skill) { _battleFieldSkill.push_back(std::move(skill)); }
    void ClearBattleFieldSkill() { _battleFieldSkill.clear(); }
    const std::vector<std::shared_ptr<SkillInfo>>& GetBattleFieldSkill() const { return _battleFieldSkill; }
    const std::vector<std::shared_ptr<SkillInfo>>& battleFieldSkills() const { return _battleFieldSkill; }

    void AddComCD(const std::shared_ptr<SkillInfo>& skill, const ArmyBaseModel& armyModel);
    // The skill's cooldown starts again as at an issue (the hero's Intell).
    static void ResetOneSkillCD(SkillInfo& skillInfo, const ArmyBaseModel& armyModel);
    void ResetALLSkillCD();

    // The banners of one hero: the war-cry banner when it has a skill, the
    // passive banner always, both kept by its bid; of every registered hero.
    void InitOneSkillWarCry(ArmyBaseModel& heroModel);
    void InitSkillWC();
    ActiveWC* SkillPerson(int bid) const;
    PassiveWC* PassiveBanner(int bid) const;
    bool HasActiveWC(int bid) const { return _dicSkillPersons.count(bid) != 0; }
    bool HasPassiveWC(int bid) const { return _dicPassiveWC.count(bid) != 0; }
    // Shows the war-cry banner of the hero with that bid, when it has one.
    void ShowSkillPerson(int bid);
    // Queues the skill's name on the hero's passive banner, when it has one.
    void ShowPassiveWC(int bid, const std::shared_ptr<SkillInfo>& skill);

    // A skill's issue type in this battle: a mismatched cast trigger may turn
    // it Immediate for the rest of the battle without touching the shared
    // definition.
    SkIssueType IssueTypeOf(const SkillInfo& skill) const;
    void OverrideIssueType(const SkillInfo& skill, SkIssueType type);

    // Ends the registry: off the bus, everything forgotten; the next Inst
    // makes a fresh one. References to this instance are void afterwards.
    void Clear();

private:
    void OnArmyDead(IParam* param);

    std::map<int, Hot<ActiveWC>> _dicSkillPersons;
    std::map<int, Hot<PassiveWC>> _dicPassiveWC;
    std::vector<HeroSkill> _dicHeroAndSkill;
    std::vector<std::shared_ptr<SkillInfo>> _battleFieldSkill;
    std::vector<std::pair<const SkillBase*, SkIssueType>> _issueTypeOverrides;
};

}  // namespace BattleLogic
