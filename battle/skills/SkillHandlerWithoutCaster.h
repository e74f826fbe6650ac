#pragma once
// The trigger engine of the battle-field skills, which belong to the battle
// rather than to a unit: the passes of the unit's engine seen from the battle
// field (battle id -1000, side Army1, distances from the anchor at the world
// origin), handing what fires to the caster-less controller. No developer
// switch is read, no cooldown is counted and nothing is cast automatically.
#include <memory>
#include <vector>

#include "battle/skills/SkillHandler.h"
#include "engine/scene.h"

namespace BattleLogic {

class SkillControllerWithoutCaster;

class SkillHandlerWithoutCaster : public SkillTriggerEngine,
                                  public std::enable_shared_from_this<SkillHandlerWithoutCaster> {
public:
    // The rate of its own update list.
    static constexpr float kUpdateRate = 25;

    // Built listening and in its update list. A unit is not supported (the
    // battle field never gives one): NotSupportedError.
    static std::shared_ptr<SkillHandlerWithoutCaster> Create(int bid,
                                                             std::shared_ptr<SkillControllerWithoutCaster> skillCtrl,
                                                             const std::shared_ptr<ArmyServiceLocator>& army,
                                                             eng::Ref<eng::Transform> trans,
                                                             const std::vector<SkillRef>& skills);
    ~SkillHandlerWithoutCaster() override;

    // The update pass: without a unit model it has nothing to count or cast.
    void Update(float dt);
    // Out of the update list and off the bus, the loop cancelled.
    void OnClear();
    void OnEnable() { AddListeners(); }
    void OnDisable() { RemoveListeners(); }

    bool IsSatisfyPollingCondition() const override;
    int bid() const { return _bid; }
    bool inUpdateList() const { return _updateRegistered; }

private:
    SkillHandlerWithoutCaster(int bid, std::shared_ptr<SkillControllerWithoutCaster> skillCtrl,
                              eng::Ref<eng::Transform> trans);

    bool HasOwner() const override;
    int OwnBid() const override { return _bid; }
    CardFaction OwnFaction() const override { return _faction; }
    bool Origin(eng::Vec3& at) const override;
    bool PassiveSwitch() const override { return true; }
    std::shared_ptr<const void> ListenOwner() override { return weak_from_this().lock(); }
    bool ResolveKiller(int casterBID, Killer& killer) const override;
    bool IsOwnCorps(int corpBID) const override;
    void ProcessTriggerSkill(const SkillRef& skill, const std::shared_ptr<TargetLists>& originalTargets) override;
    void LeaveUpdateList();

    int _bid;
    CardFaction _faction = CardFaction::Army1;
    eng::Ref<eng::Transform> _transform;
    std::shared_ptr<SkillControllerWithoutCaster> _skillCtrlWithoutCaster;
    bool _updateRegistered = false;
};

}  // namespace BattleLogic
