#pragma once
// The skill controller of the battle-field skills, which have no caster unit
// (caster battle id -1000): no gates, cooldown, event or command; the issue
// effect, sounds and delivery objects start at the battle field's anchor.
#include <memory>
#include <string>

#include "battle/skills/SkillController.h"
#include "engine/scene.h"

namespace BattleLogic {

class SkillControllerWithoutCaster {
public:
    using TargetLists = SkillController::TargetLists;

    explicit SkillControllerWithoutCaster(eng::Ref<eng::Transform> anchor);

    // Drops the anchor at the battle's end.
    void OnClear();
    // Issues at once; without targets they are looked up around the world
    // origin, and nothing happens when no group comes back.
    void OnNetIssueSkill(const std::shared_ptr<SkillInfo>& skill, const std::shared_ptr<TargetLists>& targets);
    // Issue effect and sound at the anchor; null means the pending skill.
    void CreateIssueStartEffect(const std::shared_ptr<SkillInfo>& skill);
    // Delivery; null and null mean the pending skill and targets.
    void CreateIssueMissileFX(const std::shared_ptr<SkillInfo>& skill, const std::shared_ptr<TargetLists>& targets);
    // The statuses of target group `index` on one target: no dodge, no
    // attack-row filter, the caster never takes them.
    void RequestSufferSkillStatus(const NetCasterData& casterData, const std::shared_ptr<ArmyServiceLocator>& target,
                                  const std::shared_ptr<SkillInfo>& skInfo, int index);

    const std::shared_ptr<SkillInfo>& curSkill() const { return _curSkill; }
    const std::shared_ptr<TargetLists>& curSkillTargets() const { return _curSkillTargets; }

    eng::Ref<eng::Transform> transform;

private:
    eng::Vec3 AnchorPosition() const;
    void DeliverNoneDirective(const std::shared_ptr<SkillInfo>& skill, const TargetLists& targets);
    void DeliverDirective(const std::shared_ptr<SkillInfo>& skill, const TargetLists& targets);
    void DeliverImmediate(const std::shared_ptr<SkillInfo>& skill, const TargetLists& targets);
    void DeliverCustom(const std::shared_ptr<SkillInfo>& skill, const TargetLists& targets);
    void StartIssue(const std::shared_ptr<SkillInfo>& skill, const eng::Ref<eng::SceneObject>& target, int index);

    std::shared_ptr<SkillInfo> _curSkill;
    std::shared_ptr<TargetLists> _curSkillTargets;
};

}  // namespace BattleLogic
