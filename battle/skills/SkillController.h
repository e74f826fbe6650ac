#pragma once
// A unit's (or a corps') skill controller: it decides whether a fired skill
// may be issued now, starts its cooldown, announces it and sends the issue
// command, which runs here at once (OnNetIssueSkill); then the issue
// animation or the immediate delivery, the issue effect, the war-cry step and
// the delivery by issue type. RequestSufferSkillStatus turns a group's
// affect rows into statuses on one target for every delivery path.
#include <memory>
#include <string>
#include <vector>

#include "battle/skills/SkillHandler.h"
#include "battle/units/IArmyFactoryProduct.h"
#include "cards/SkillInfo.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "framework/ZRTimer.h"

namespace BattleLogic {

class ArmyServiceLocator;
class CorpsServiceLocator;
class ArmyBaseController;
class ArmyBaseModel;
struct NetCasterData;

class SkillController : public ZRUnitComponent, public IArmyFactoryProduct {
public:
    using TargetLists = std::vector<std::vector<std::shared_ptr<ArmyServiceLocator>>>;

    void OnDestroy() override;
    void OnArmyLoadFinish(const std::shared_ptr<ArmyServiceLocator>& army) override;
    // A corps' controller acts for the corps' hero.
    void OnCorpsLoadFinish(const std::shared_ptr<CorpsServiceLocator>& corps) override;

    // The issue request; true when accepted (the command then ran here).
    bool IssueSkill(const std::shared_ptr<SkillInfo>& skill, eng::Vec3 summonPos,
                    const std::shared_ptr<TargetLists>& targets);
    // The synced issue command.
    void OnNetIssueSkill(const std::shared_ptr<SkillInfo>& skill, const std::shared_ptr<TargetLists>& targets);
    // Issue effect and sound; null means the pending skill.
    void CreateIssueStartEffect(const std::shared_ptr<SkillInfo>& skill);
    // Delivery; null and null mean the pending skill and targets. `mismatch`:
    // the animation's cast trigger did not match its current index.
    void CreateIssueMissileFX(const std::shared_ptr<SkillInfo>& skill, const std::shared_ptr<TargetLists>& targets,
                              bool mismatch);

    // The statuses of target group `index` of the skill on one target.
    static void RequestSufferSkillStatus(const NetCasterData& casterData, const std::shared_ptr<ArmyServiceLocator>& target,
                                         const std::shared_ptr<SkillInfo>& skInfo, int index);
    // The affect rows of group `index` when they can reach the target: none for
    // a missing group, an empty one, or a missing or dead target.
    static const SkillInfo::AffectList* SufferRows(const std::shared_ptr<ArmyServiceLocator>& target,
                                        const std::shared_ptr<SkillInfo>& skInfo, int index);

    // What a delivery runs with: the given skill and targets, or, when both are
    // null, the pending ones taken out of their slots. False when one is missing.
    static bool TakeDeliveryInputs(std::shared_ptr<SkillInfo>& skill, std::shared_ptr<TargetLists>& targets,
                                   std::shared_ptr<SkillInfo>& pending, std::shared_ptr<TargetLists>& pendingTargets);
    // A skill's issue effect (back to its pool after 5 s) and issue sound on `parent`.
    static void ShowIssueEffect(const SkillBase& def, eng::Transform* parent);

    const std::shared_ptr<SkillInfo>& curSkill() const { return _curSkill; }
    const std::shared_ptr<TargetLists>& curSkillTargets() const { return _curSkillTargets; }

    // True while this unit's current attack counts as dodged.
    bool IsDodge = false;

    // What this controller accepted and ran, for the battle's own checks.
    struct Issue {
        std::shared_ptr<SkillInfo> skill;
        eng::Vec3 summonPos;
        std::shared_ptr<TargetLists> targets;
    };
    std::vector<Issue> issued;
    std::vector<std::pair<std::shared_ptr<SkillInfo>, std::shared_ptr<TargetLists>>> netIssues;
    int issueStartEffects = 0;
    std::vector<bool> issueMissileFlags;
    int destroyCount = 0;
    // Once-only skills this controller issued; never emptied.
    std::vector<std::shared_ptr<SkillInfo>> issuedSkillLst;

private:
    // The caster-less twin shares the suffer effect.
    friend class SkillControllerWithoutCaster;

    ArmyBaseModel* model() const;
    ArmyBaseController* ctrl() const;
    void Log(const std::string& message) const;
    void WarCryStep(const std::shared_ptr<SkillInfo>& skill);
    void ShowSkillCamera();
    void DeliverNoneDirective(const std::shared_ptr<SkillInfo>& skill, const TargetLists& targets);
    void DeliverDirective(const std::shared_ptr<SkillInfo>& skill, const TargetLists& targets);
    void DeliverImmediate(const std::shared_ptr<SkillInfo>& skill, const TargetLists& targets);
    void DeliverCustom(const std::shared_ptr<SkillInfo>& skill, const TargetLists& targets);
    void StartIssue(const std::shared_ptr<SkillInfo>& skill, const std::shared_ptr<ArmyServiceLocator>& unit,
                    const eng::Ref<eng::SceneObject>& target, int index);
    // Seams: the ballistic delivery object and the charge, until their own
    // controllers take them over (least forms).
    void StartRailEffect(const std::shared_ptr<SkillInfo>& skill, const std::shared_ptr<ArmyServiceLocator>& unit,
                         const eng::Ref<eng::SceneObject>& target, int index);
    void StartCharge(const std::shared_ptr<SkillInfo>& skill, int index);
    static void ShowSufferEffect(const NetCasterData& caster, const SkillInfo& skill, const ArmyServiceLocator& target,
                                 int index);

    std::weak_ptr<ArmyServiceLocator> _army;
    std::shared_ptr<SkillInfo> _curSkill;
    std::shared_ptr<TargetLists> _curSkillTargets;
};

// The per-group arrays of a skill's definition, read bounds-checked: a
// missing entry reads as empty / Melee / 0, with one error log per skill.
struct SkillGroupArrays {
    static std::string RailEffect(const SkillInfo& skill, int i);
    static std::string RailSound(const SkillInfo& skill, int i);
    static AttackBallistic Ballistic(const SkillInfo& skill, int i);
    static float MaxRange(const SkillInfo& skill, int i);
    static float Duration(const SkillInfo& skill, int i, int j);
};

}  // namespace BattleLogic
