#pragma once
// The battle-field skills of one battle (skills of the map or mode that belong
// to no unit): sorted from the registry's list into the before-battle, the
// on-start and the in-battle list, cast through the caster-less controller at
// the fight's start, and in battle by the caster-less trigger engine. Their
// anchor is the scene object "BattleFieldSkillManager" at the world origin.
#include <memory>
#include <vector>

#include "cards/SkillInfo.h"
#include "engine/scene.h"

namespace BattleLogic {

class ArmyServiceLocator;
class SkillControllerWithoutCaster;
class SkillHandlerWithoutCaster;

class BattleFieldSkillManager {
public:
    using SkillRef = std::shared_ptr<SkillInfo>;

    BattleFieldSkillManager();
    ~BattleFieldSkillManager();
    BattleFieldSkillManager(const BattleFieldSkillManager&) = delete;
    BattleFieldSkillManager& operator=(const BattleFieldSkillManager&) = delete;

    // For a unit of the first deployment (and a hero entering a bout).
    void CheckNeedIssueBattleFieldSkillBeforeBattleStart(const std::shared_ptr<ArmyServiceLocator>& army);
    // When the fight starts (and when a new pair of heroes enters a bout): every
    // on-start skill cast again on the units that match now.
    void CheckNeedIssueBattleFieldSkillOnBattleStart();
    // At the battle's finish.
    void OnClear();

    const std::vector<SkillRef>& beforeBattleSkills() const { return _battlefieldSkillBeforeBattle; }
    const std::vector<SkillRef>& onBattleStartSkills() const { return _battlefieldSkillOnBattleStart; }
    const std::vector<SkillRef>& inBattleSkills() const { return _battlefieldSkillInBattle; }
    const std::shared_ptr<SkillControllerWithoutCaster>& skillController() const { return _skillController; }
    // None when there is no in-battle skill.
    const std::shared_ptr<SkillHandlerWithoutCaster>& skillHandler() const { return _skillHandler; }

    eng::Ref<eng::SceneObject> gameObject;
    eng::Ref<eng::Transform> transform;
    // The units the field offered before the battle, and the start checks
    // made, for the battle's own checks.
    std::vector<std::weak_ptr<ArmyServiceLocator>> beforeBattleUnits;
    int onBattleStartChecks = 0;

private:
    std::vector<SkillRef> _battlefieldSkillBeforeBattle;
    std::vector<SkillRef> _battlefieldSkillOnBattleStart;
    std::vector<SkillRef> _battlefieldSkillInBattle;
    std::shared_ptr<SkillControllerWithoutCaster> _skillController;
    std::shared_ptr<SkillHandlerWithoutCaster> _skillHandler;
};

}  // namespace BattleLogic
