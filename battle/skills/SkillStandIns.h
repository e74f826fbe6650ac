#pragma once
// Stand-in of a unit's skill controller, until the skill issue builds it: it
// counts the calls the unit's drive and clean-up make, and its issue request
// is a least form (marked) that the trigger engine hands skills to: the unit
// state and cooldown-kind refusals, the cooldown restart at the configured CD
// (no intelligence reduction, no shared cooldown), the IssueSkill bus event,
// and a record of each accepted hand-over. Nothing is delivered.
#include <memory>
#include <string>
#include <vector>

#include "battle/skills/SkillHandler.h"
#include "battle/units/IArmyFactoryProduct.h"
#include "cards/SkillInfo.h"
#include "engine/math.h"
#include "framework/ZRTimer.h"

namespace BattleLogic {

class ArmyServiceLocator;
class CorpsServiceLocator;

class SkillController : public ZRUnitComponent, public IArmyFactoryProduct {
public:
    using TargetLists = std::vector<std::vector<std::shared_ptr<ArmyServiceLocator>>>;

    void OnDestroy() override { ++destroyCount; }
    void OnArmyLoadFinish(const std::shared_ptr<ArmyServiceLocator>& army) override { _army = army; }
    // A corps' controller acts for the corps' hero.
    void OnCorpsLoadFinish(const std::shared_ptr<CorpsServiceLocator>& corps) override;

    // Least form of the issue request (see above). True when accepted.
    bool IssueSkill(const std::shared_ptr<SkillInfo>& skill, eng::Vec3 summonPos,
                    const std::shared_ptr<TargetLists>& targets);
    struct Issue {
        std::shared_ptr<SkillInfo> skill;
        eng::Vec3 summonPos;
        std::shared_ptr<TargetLists> targets;
    };
    std::vector<Issue> issued;
    // Once-only skills this controller issued.
    std::vector<std::shared_ptr<SkillInfo>> issuedSkillLst;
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

    int destroyCount = 0;
    std::vector<std::pair<std::shared_ptr<SkillInfo>,
                          std::shared_ptr<std::vector<std::vector<std::shared_ptr<ArmyServiceLocator>>>>>>
        netIssues;
    int issueStartEffects = 0;
    std::vector<bool> issueMissileFlags;

private:
    std::weak_ptr<ArmyServiceLocator> _army;
};

}  // namespace BattleLogic
