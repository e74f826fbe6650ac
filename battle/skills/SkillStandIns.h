#pragma once
// Stand-ins of a unit's skill handler and skill controller: they do nothing
// but count the calls the unit's drive and clean-up make, until the skills
// issues build them.
#include <memory>
#include <string>
#include <vector>

#include "battle/units/IArmyFactoryProduct.h"
#include "cards/SkillInfo.h"
#include "engine/math.h"
#include "framework/ZRTimer.h"

namespace BattleLogic {

class ArmyServiceLocator;
class CorpsServiceLocator;

class SkillHandler : public ZRUnitComponent, public IArmyFactoryProduct {
public:
    void OnUpdate(float dt) override {
        ++updateCount;
        lastDt = dt;
    }
    void OnDestroy() override { ++destroyCount; }
    void OnBattleStart() { ++battleStartCount; }
    void InitSummonUnit() { ++summonCount; }
    void OnAttackCrit() { ++critCount; }
    void OnAffectMoveEnd(int type) { affectMoveEnds.push_back(type); }
    void OnMountDeadTrigger() { ++mountDeadCount; }
    void RemoveSkill(const std::string& skillIds) { removedSkills.push_back(skillIds); }
    void OnEnterBlock() { ++enterBlockCount; }
    // The unit's first skill of that id, or none.
    std::shared_ptr<SkillInfo> QuerySkill(int skID) const {
        for (const auto& skill : skills)
            if (skill->ID == skID) return skill;
        return nullptr;
    }
    // The unit's skill of that kind and id, or none.
    std::shared_ptr<SkillInfo> QuerySkill(int skType, int skID) const {
        for (const auto& skill : skills)
            if (static_cast<int>(skill->skType) == skType && skill->ID == skID) return skill;
        return nullptr;
    }

    std::vector<std::shared_ptr<SkillInfo>> skills;

    int updateCount = 0;
    float lastDt = 0;
    int destroyCount = 0;
    int battleStartCount = 0;
    int summonCount = 0;
    int critCount = 0;
    std::vector<int> affectMoveEnds;
    int mountDeadCount = 0;
    int enterBlockCount = 0;
    std::vector<std::string> removedSkills;
};

class SkillController : public ZRUnitComponent, public IArmyFactoryProduct {
public:
    void OnDestroy() override { ++destroyCount; }
    void OnNetIssueSkill(const std::shared_ptr<SkillInfo>& skill,
                         const std::shared_ptr<std::vector<std::vector<std::shared_ptr<ArmyServiceLocator>>>>& targets) {
        netIssues.emplace_back(skill, targets);
    }

    // The cast's start effect and missiles (none: the pending skill and
    // targets), counted until the skills issue builds them.
    void CreateIssueStartEffect(const std::shared_ptr<SkillInfo>& /*skill*/) { ++issueStartEffects; }
    void CreateIssueMissileFX(const std::shared_ptr<SkillInfo>& /*skill*/,
                              const std::shared_ptr<std::vector<std::vector<std::shared_ptr<ArmyServiceLocator>>>>&,
                              bool flag) {
        issueMissileFlags.push_back(flag);
    }

    // An issue request: recorded (skill and position) until the skills issue builds it.
    void IssueSkill(const std::shared_ptr<SkillInfo>& skill, eng::Vec3 summonPos,
                    const std::shared_ptr<std::vector<std::vector<std::shared_ptr<ArmyServiceLocator>>>>& /*targets*/) {
        issued.emplace_back(skill, summonPos);
    }

    int destroyCount = 0;
    std::vector<std::pair<std::shared_ptr<SkillInfo>, eng::Vec3>> issued;
    std::vector<std::pair<std::shared_ptr<SkillInfo>,
                          std::shared_ptr<std::vector<std::vector<std::shared_ptr<ArmyServiceLocator>>>>>>
        netIssues;
    int issueStartEffects = 0;
    std::vector<bool> issueMissileFlags;
};

}  // namespace BattleLogic
