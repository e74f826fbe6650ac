/*
 * Runs the life of a scripted skill: a component is made by class name, started, ticked by the
 * update list and ended once. Create picks the class from the definition's parameter string, Init
 * stores the cast, registers and calls OnStart, UpdateEntry passes ticks to OnUpdate, and Complete
 * unregisters and calls OnEnd. Subclasses fill in those three hooks and act on units through
 * Strike and EnemiesInRange, with their numbers read by Param. The static helpers at the end
 * supply effect objects, random ground points and a unit's facing.
 */
#include "battle/skills/CustomSkillComponent.h"

#include <cmath>
#include <numbers>

#include "battle/ArmyBaseModel.h"
#include "battle/status/ArmyStatusEffectManager.h"
#include "battle/status/NetCasterData.h"
#include "battle/units/ArmyManager.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/units/CorpsModel.h"
#include "battle/units/CorpsServiceLocator.h"
#include "battle/view/BattleEffectWithCtrlPool.h"
#include "cards/SkillInfo.h"
#include "data/ZRResources.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/random.h"
#include "framework/HotHelper.h"
#include "framework/ObjectPoolManager.h"
#include "framework/ZRHotUpdateManager.h"

namespace BattleLogic {

namespace {

// The list entry: identity is the component and the operation, so the
// unregistering copy (a plain pointer) removes the one that holds it.
ZRUpdateCallback CustomSkillEntry(CustomSkillComponent* self, void (CustomSkillComponent::*entry)(float)) {
    return ZRUpdateCallback::bind(self, entry, "CustomSkill.OnUpdate");
}

// Label for log lines: skill 7 with parameters "Assault;3;5" gives "7 Assault;3;5". It tolerates a
// missing skill because Init logs before and after its own checks.
std::string CustomSkillName(const SkillInfo* skill) {
    if (!skill || !skill->skBase) return "(no skill)";
    return std::to_string(skill->ID) + " " + skill->skBase->IssueTypeParams;
}

}  // namespace

CustomSkillComponent::~CustomSkillComponent() = default;

// Every failure after registration goes through Complete, so OnEnd also runs for a component whose
// OnStart was never called or threw halfway. An OnEnd override must therefore cope with fields
// that were not set yet.
void CustomSkillComponent::Init(const std::shared_ptr<ArmyServiceLocator>& caster, const TargetLists& targets,
                                const std::shared_ptr<SkillInfo>& skInfo) {
    _caster = caster;
    _targets = targets;
    _skillInfo = skInfo;
    // Held by the list while registered.
    ZRHotUpdateManager<CustomSkillComponent>::RegisterUpdate(
        ZRUpdateCallback::bind(shared_from_this(), &CustomSkillComponent::UpdateEntry, "CustomSkill.OnUpdate"));
    // Set before the checks below, since Complete unregisters only when this flag is on.
    _registered = true;
    if (!_skillInfo || !_skillInfo->skBase) {
        eng::log::error("custom skill without a skill: " + std::string(GetClass().full_name));
        Complete();
        return;
    }
    if (!_caster || !_caster->model()) {
        eng::log::error("custom skill without a caster unit, ended: " + CustomSkillName(_skillInfo.get()));
        Complete();
        return;
    }
    // Keep this alive through a start that completes it.
    auto keep = shared_from_this();
    // A throw from OnStart stops here and ends this one skill; the parameter parsing of the
    // subclasses relies on that.
    try {
        OnStart();
    } catch (...) {
        eng::log::error("custom skill failed to start, ended: " + CustomSkillName(_skillInfo.get()) + ": " +
                        eng::current_exception_text());
        Complete();
    }
}

// Both flags change before OnEnd is called, so an OnEnd that leads back here returns at the first
// line and cannot end the skill twice.
void CustomSkillComponent::Complete() {
    if (_completed) return;
    _completed = true;
    if (_registered) {
        _registered = false;
        // At teardown the list may be gone: never make one to leave it.
        if (auto d = ZRHotUpdateManager<CustomSkillComponent>::existingDispatcher())
            d->UnregisterUpdate(CustomSkillEntry(this, &CustomSkillComponent::UpdateEntry));
    }
    // lock() gives null where shared_from_this() would throw for an object without a shared owner.
    // When there is one, it is held until OnEnd has returned.
    auto keep = weak_from_this().lock();
    OnEnd();
}

void CustomSkillComponent::UpdateEntry(float deltaTime) {
    // A component completed earlier in this pass of the list is still in it.
    if (_completed) return;
    OnUpdate(deltaTime);
}

// `i` is the affect group: it selects both the effect shown and the statuses requested. A null
// unit is ignored, so callers may pass a target without testing it.
void CustomSkillComponent::Strike(const NetCasterData& casterData, const std::shared_ptr<ArmyServiceLocator>& u,
                                  int i) const {
    if (!u) return;
    if (_skillInfo) ArmyStatusEffectManager::ShowSufferEffect(casterData, *_skillInfo, *u, i);
    SkillController::RequestSufferSkillStatus(casterData, u, _skillInfo, i);
}

// The side to search for comes from the caster's corps, not from the skill. Without a corps model
// or an enemy tag the answer is an empty list, which callers loop over without a special case.
std::vector<std::shared_ptr<ArmyServiceLocator>> CustomSkillComponent::EnemiesInRange(eng::Vec3 p, float r) const {
    const CorpsModel* corps = _caster && _caster->corps ? _caster->corps->model.get() : nullptr;
    if (!corps || !corps->EnemyTag) return {};
    return ArmyManager::Inst().GetTargetInRange(p, r, *corps->EnemyTag, ::CardType::All, -1);
}

// Part 0 is the class name, so parameters start at 1: in "Assault;3;2.5", Param(1) is "3",
// Param(2) is "2.5" and Param(3) is empty. The sign of k is tested before the cast, as a negative
// value would turn into a huge index.
std::string CustomSkillComponent::Param(int k) const {
    if (!_skillInfo || !_skillInfo->skBase) return {};
    const auto parts = HotHelper::Split(_skillInfo->skBase->IssueTypeParams, ';');
    return k >= 0 && static_cast<size_t>(k) < parts.size() ? parts[static_cast<size_t>(k)] : std::string();
}

// A missing part reaches the parser as an empty string; no default is put in its place here.
int CustomSkillComponent::ParamInt(int k) const { return eng::cs::parse_int32(Param(k)); }

float CustomSkillComponent::ParamFloat(int k) const { return eng::cs::parse_float(Param(k)); }

// Gives 0 when the skill has no affects, so a loop over the groups simply does not run.
int CustomSkillComponent::GroupCount() const {
    return _skillInfo && _skillInfo->skAffects ? static_cast<int>(_skillInfo->skAffects->size()) : 0;
}

// Built anew on each call. Subclasses call it once at the start and pass the same data to their
// later strikes.
NetCasterData CustomSkillComponent::CasterData() const {
    return _caster && _caster->model() ? _caster->model()->ToNetCaster() : NetCasterData();
}

// ------------------------------------------------------------------ helper

eng::Vec3 CustomSkillHelper::GenRandomPointInCircle(eng::Vec3 center, float radius) {
    // With u = 0.25 and r = 4 the angle is a quarter turn, so the point lies 4 along z from the
    // centre. The two draws must keep their order for a seeded sequence to give the same points.
    const float u = eng::Random::value();
    const float r = eng::Random::range(0, radius);
    const float angle = 2 * std::numbers::pi_v<float> * u;
    return {center.x + r * std::cos(angle), 0, center.z + r * std::sin(angle)};
}

// Cuts the string at the first ';': "Assault;3;5" asks for "BattleLogic.Custom_Assault". Without a
// ';' find returns npos and substr keeps the whole string. A type that has no factory, or whose
// product is not a custom skill, ends in the same log and null result as an unknown name.
std::shared_ptr<CustomSkillComponent> CustomSkillHelper::Create(const std::string& issueTypeParams) {
    const std::string className = kClassPrefix + issueTypeParams.substr(0, issueTypeParams.find(';'));
    const eng::rt::TypeInfo* type =
        eng::rt::Registry::get().find_derived(className, CustomSkillComponent::StaticClass());
    std::shared_ptr<CustomSkillComponent> made =
        type && type->factory ? std::dynamic_pointer_cast<CustomSkillComponent>(type->factory()) : nullptr;
    if (!made) eng::log::error("Error:反射获取CustomSkill失败！脚本名：" + className);
    return made;
}

// Returns an empty reference when the pool gives no object, so the caller has to test the result
// before moving it.
eng::Ref<eng::SceneObject> CustomSkillHelper::TakeEffect(const SkillInfo& skill, const std::string& path,
                                                         eng::Vec3 position) {
    auto effect = BattleEffectWithCtrlPool::GetInstance().GetEffect(path);
    if (!effect || !effect->gameObject) return {};
    eng::Ref<eng::SceneObject> go = effect->gameObject;
    go->set_name("RailEffect:" + (skill.skBase ? skill.skBase->Name : std::string()) + " " + path);
    go->transform().set_position(position);
    return go;
}

eng::Ref<eng::SceneObject> CustomSkillHelper::PooledBurst(const std::string& path, eng::Vec3 position, float scale,
                                                          float life) {
    eng::Ref<eng::SceneObject> prefab = path.empty() ? eng::Ref<eng::SceneObject>()
                                                     : ZRResources::Load<eng::SceneObject>(path);
    if (!prefab) return {};
    eng::Ref<eng::SceneObject> go = ObjectPoolManager::CreatePooled(prefab);
    if (!go) return {};
    go->transform().set_position(position);
    go->transform().set_local_scale({scale, scale, scale});
    // The return to the pool is scheduled at once, so the caller must not hold on to the object
    // past `life` seconds.
    ObjectPoolManager::DestroyPooled(go, life);
    return go;
}

// Prefers the movement object's transform and falls back to the unit's own. Local +Z is turned by
// the rotation, so a yaw of 180 gives (0, 0, -1); with no transform at all the answer is plain +Z.
eng::Vec3 CustomSkillHelper::Forward(const ArmyServiceLocator& unit) {
    const ZRPathFindMoveCtrl* movement = unit.movement();
    const eng::Transform* t = movement && movement->transform ? movement->transform.get() : unit.transform.get();
    return t ? t->rotation().rotate({0, 0, 1}) : eng::Vec3{0, 0, 1};
}

}  // namespace BattleLogic
