#pragma once
// A ballistic object of an attack. Stand-in (marked): it arrives at once:
// Init requests on the target unit the attack's damage status (the attacker's
// Strength as an AttackDamage, or a CritDamage for a critical hit; physical,
// melee for a melee ballistic) with the animation parameter as the caster's
// custom text 0, and goes back to the effect pool, until the skills issue
// builds the flights and the skill's own statuses.
#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/scene.h"

class SkillInfo;

namespace BattleLogic {

class AttackEffectBase : public std::enable_shared_from_this<AttackEffectBase> {
public:
    void Init(int attackerBid, eng::Transform* attacker, const eng::Ref<eng::SceneObject>& target, eng::Vec3 origin,
              const std::shared_ptr<SkillInfo>& skill, const std::string& animationParam, int index);

    eng::Ref<eng::SceneObject> gameObject;
    std::string path;

    // As Init was given them.
    int attackerBid = 0;
    eng::Ref<eng::SceneObject> target;
    eng::Vec3 origin;
    std::shared_ptr<SkillInfo> skill;
    std::string animationParam;
    int index = 0;
    // Back in its pool.
    bool recycled = false;
};

}  // namespace BattleLogic
