#pragma once
// Custom skills: a skill of issue type Custom is run over time by a scripted
// component made by class name, "BattleLogic.Custom_" + the first part of
// the definition's IssueTypeParams (the further parts are its parameters).
// `Init` registers the component on the custom-skill update list (30 a
// second, the time summed since the last call) and starts it; the component
// calls `Complete` itself, which unregisters it and ends it. While registered
// the list holds the component; callbacks it hands out (bus listeners, tween
// completions) hold it too until they ran or were removed. The members are
// in CustomSkills.h.
#include <memory>
#include <string>
#include <vector>

#include "battle/skills/SkillController.h"
#include "engine/math.h"
#include "engine/reflect.h"
#include "engine/scene.h"
#include "framework/HotLink.h"

class SkillInfo;

namespace BattleLogic {

class ArmyServiceLocator;
struct NetCasterData;

class CustomSkillComponent : public eng::rt::Reflected, public std::enable_shared_from_this<CustomSkillComponent> {
    ZR_CLASS_NO_MEMBERS(CustomSkillComponent, eng::rt::Reflected, "BattleLogic.CustomSkillComponent")

public:
    static constexpr float kUpdateRate = 30;
    using TargetLists = SkillController::TargetLists;

    virtual ~CustomSkillComponent();

    // `caster` is none for a battle-field skill without a caster unit: every
    // member reads its caster, so such a cast is logged and completes at once.
    // A start that throws (malformed parameters) is logged and completes too.
    void Init(const std::shared_ptr<ArmyServiceLocator>& caster, const TargetLists& targets,
              const std::shared_ptr<SkillInfo>& skInfo);
    // Once: a second call does nothing.
    void Complete();

    virtual void OnStart() {}
    virtual void OnUpdate(float deltaTime) { (void)deltaTime; }
    virtual void OnEnd() {}

    bool IsRegistered() const { return _registered; }
    bool IsCompleted() const { return _completed; }

protected:
    // The suffer effect of group i on u, then the group's statuses on u.
    void Strike(const NetCasterData& casterData, const std::shared_ptr<ArmyServiceLocator>& u, int i) const;
    // Living enemy units of the caster's corps whose body rim lies within r of p.
    std::vector<std::shared_ptr<ArmyServiceLocator>> EnemiesInRange(eng::Vec3 p, float r) const;
    // Part k (1-based) of IssueTypeParams after the class name; empty when missing.
    std::string Param(int k) const;
    int ParamInt(int k) const;
    float ParamFloat(int k) const;
    int GroupCount() const;
    NetCasterData CasterData() const;
    std::shared_ptr<CustomSkillComponent> Self() { return shared_from_this(); }

    std::shared_ptr<SkillInfo> _skillInfo;
    TargetLists _targets;
    HotLink<ArmyServiceLocator> _caster;

private:
    void UpdateEntry(float deltaTime);

    bool _registered = false;
    bool _completed = false;
};

class CustomSkillHelper {
public:
    CustomSkillHelper() = delete;

    static constexpr const char* kClassPrefix = "BattleLogic.Custom_";
    static constexpr const char* kEffectFolder = "BuildOut/Art/Effect_q41/";
    static constexpr const char* kNullEffect = "BuildOut/Art/Effect_q41/NullEffect";
    static constexpr const char* kTemplateExtension = ".prefab";

    // A point of the ground disc: angle 2π·u and distance r, u in [0, 1] and
    // r in [0, radius] drawn in that order (so points crowd the centre); y 0.
    static eng::Vec3 GenRandomPointInCircle(eng::Vec3 center, float radius);

    // The component an IssueTypeParams names, made by class name (the full
    // name, then the plain one, of the custom-skill family); none, logged,
    // when no such class exists.
    static std::shared_ptr<CustomSkillComponent> Create(const std::string& issueTypeParams);

    // An attack effect object of `path` from the effect pool, named as a
    // skill's rail effect and placed at `position`.
    static eng::Ref<eng::SceneObject> TakeEffect(const SkillInfo& skill, const std::string& path, eng::Vec3 position);
    // A template loaded directly, instantiated through the object pool at
    // `position`, scaled by `scale` on every axis and given back after
    // `life` seconds; none when the template is missing (logged by the load).
    static eng::Ref<eng::SceneObject> PooledBurst(const std::string& path, eng::Vec3 position, float scale, float life);
    // The forward direction of a unit's movement object.
    static eng::Vec3 Forward(const ArmyServiceLocator& unit);
};

// The custom skills made by name (CustomSkills.h).
void RegisterCustomSkills();

}  // namespace BattleLogic
