/*
 * Carries out skills that no unit casts, starting their effects at an anchor transform. A synced
 * request enters at OnNetIssueSkill, which settles the targets, shows the issue effect and then
 * hands over to CreateIssueMissileFX. That method branches on the issue type: directed and
 * undirected skills launch rail effects through StartIssue, immediate ones go straight to
 * RequestSufferSkillStatus, and custom ones build their own handler. The target group index
 * travels through all of this, because it selects the range, effect, sound and duration that
 * belong to the group.
 */
#include "battle/skills/SkillControllerWithoutCaster.h"

#include "battle/ArmyBaseModel.h"
#include "battle/core/BFConst.h"
#include "battle/core/BFUtils.h"
#include "battle/skills/ArmyStatus.h"
#include "battle/skills/ArmyStatusManager.h"
#include "battle/skills/AttackEffectBase.h"
#include "battle/skills/CustomSkillComponent.h"
#include "battle/skills/SkillManager.h"
#include "battle/status/NetCasterData.h"
#include "battle/units/ArmyQueryer.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/view/BattleEffectWithCtrlPool.h"
#include "engine/log.h"
#include "framework/ObjectPoolManager.h"
#include "presentation/audio/AudioManager.h"

namespace BattleLogic {

namespace {
constexpr const char* kNoCasterNullEffect = "BuildOut/Art/Effect_q41/NullEffect";
constexpr const char* kNoCasterFlowBroken = "CreateIssueMissileFX：流程校验失败！技能处理流程中断！";
}  // namespace

SkillControllerWithoutCaster::SkillControllerWithoutCaster(eng::Ref<eng::Transform> anchor)
    : transform(std::move(anchor)) {}

// Later calls still run without the anchor: AnchorPosition falls back to a default vector and
// DeliverDirective to the +z direction.
void SkillControllerWithoutCaster::OnClear() { transform = nullptr; }

eng::Vec3 SkillControllerWithoutCaster::AnchorPosition() const { return transform ? transform->position() : eng::Vec3{}; }

void SkillControllerWithoutCaster::OnNetIssueSkill(const std::shared_ptr<SkillInfo>& skill,
                                                   const std::shared_ptr<TargetLists>& targetsArg) {
    if (!skill || !skill->skBase) {
        eng::log::error("ERROR! 响应技能同步参数校验失败！技能或目标信息为空");
        return;
    }
    // A list passed in is used as it is, even when empty; only a list looked up here is tested for
    // emptiness.
    auto targets = targetsArg;
    if (!targets) {
        targets = std::make_shared<TargetLists>(ArmyQueryer::GetSkillTargets(nullptr, eng::Vec3{}, *skill->skBase));
        if (targets->empty()) return;
    }
    // A skill with an issue animation has no one to play it here: it is
    // delivered at once like the others rather than waiting for ever.
    CreateIssueStartEffect(skill);
    CreateIssueMissileFX(skill, targets);
}

void SkillControllerWithoutCaster::CreateIssueStartEffect(const std::shared_ptr<SkillInfo>& skillArg) {
    auto skill = skillArg ? skillArg : _curSkill;
    if (!skill || !skill->skBase) return;
    SkillController::ShowIssueEffect(*skill->skBase, transform.get());
}

void SkillControllerWithoutCaster::CreateIssueMissileFX(const std::shared_ptr<SkillInfo>& skillArg,
                                                        const std::shared_ptr<TargetLists>& targetsArg) {
    auto skill = skillArg;
    auto targets = targetsArg;
    // The arguments are copied to locals so that this call can fill them from the pending skill
    // and targets. Both are dereferenced below, so a failure has to end the delivery here.
    if (!SkillController::TakeDeliveryInputs(skill, targets, _curSkill, _curSkillTargets)) {
        eng::log::error(kNoCasterFlowBroken);
        return;
    }
    const SkIssueType type = SkillManager::Inst().IssueTypeOf(*skill);
    switch (type) {
        case SkIssueType::NoneDirective: DeliverNoneDirective(skill, *targets); break;
        case SkIssueType::Directive: DeliverDirective(skill, *targets); break;
        case SkIssueType::Custom: DeliverCustom(skill, *targets); break;
        case SkIssueType::Immediate: DeliverImmediate(skill, *targets); break;
        default: eng::log::warning("未定义此技能释放类型：" + std::to_string(static_cast<int>(type)));
    }
}

void SkillControllerWithoutCaster::DeliverNoneDirective(const std::shared_ptr<SkillInfo>& skill,
                                                        const TargetLists& targets) {
    // Each unit gets a rail effect of its own, numbered by its group and not by its place in it:
    // groups {A, B} and {C} give three launches with indices 0, 0 and 1.
    for (size_t i = 0; i < targets.size(); ++i)
        for (const auto& unit : targets[i])
            if (unit) StartIssue(skill, unit->gameObject, static_cast<int>(i));
}

void SkillControllerWithoutCaster::DeliverDirective(const std::shared_ptr<SkillInfo>& skill,
                                                    const TargetLists& targets) {
    // The anchor's local +z axis, turned into world space, is the firing direction.
    const eng::Vec3 forward = transform ? transform->rotation().rotate({0, 0, 1}) : eng::Vec3{0, 0, 1};
    for (size_t i = 0; i < targets.size(); ++i) {
        // Only the number of groups matters here, not the units in them. Each group yields one
        // shot at a point at its full range: an anchor at (0,0,0) facing +z with range 10 aims at
        // (0,0,10).
        const eng::Vec3 aim = AnchorPosition() + forward * SkillGroupArrays::MaxRange(*skill, static_cast<int>(i));
        // The effect takes an object as its target, so an empty pooled one is placed at the aim
        // point to stand for it.
        auto obj = BFUtils::FetchFXPrefab(kNoCasterNullEffect);
        if (obj) obj->transform().set_position(aim);
        StartIssue(skill, obj, static_cast<int>(i));
        if (obj) ObjectPoolManager::DestroyPooled(obj);
    }
}

void SkillControllerWithoutCaster::DeliverImmediate(const std::shared_ptr<SkillInfo>& skill,
                                                    const TargetLists& targets) {
    const NetCasterData caster(BFConst::BattleFieldSkillCasterBid);
    for (size_t i = 0; i < targets.size(); ++i)
        for (const auto& unit : targets[i]) RequestSufferSkillStatus(caster, unit, skill, static_cast<int>(i));
}

// Seam: the custom skills come with their own classes; until a battle-field
// custom class is looked up here, none is found.
void SkillControllerWithoutCaster::DeliverCustom(const std::shared_ptr<SkillInfo>& skill, const TargetLists& targets) {
    // No caster: each custom skill handles that itself. A missing class is logged by the look-up.
    if (auto custom = CustomSkillHelper::Create(skill->skBase->IssueTypeParams)) custom->Init(nullptr, targets, skill);
}

void SkillControllerWithoutCaster::StartIssue(const std::shared_ptr<SkillInfo>& skill,
                                              const eng::Ref<eng::SceneObject>& target, int index) {
    const std::string path = SkillGroupArrays::RailEffect(*skill, index);
    auto effect = BattleEffectWithCtrlPool::GetInstance().GetEffect(path);
    if (!effect) return;
    // Read once, so that the object's position and the start point given to Init agree.
    const eng::Vec3 at = AnchorPosition();
    if (eng::SceneObject* go = effect->gameObject.get()) {
        go->set_name("RailEffect:" + skill->skBase->Name + " " + path);
        go->transform().set_position(at);
    }
    const std::string sound = SkillGroupArrays::RailSound(*skill, index);
    effect->Init(BFConst::BattleFieldSkillCasterBid, transform.get(), target, at, skill, "", index);
    // The object is looked up again after Init instead of reusing the earlier pointer, and the
    // clip is skipped if it is gone.
    if (!sound.empty() && effect->gameObject)
        AudioManager::PlayClip3D(sound, effect->gameObject->transform(), 1);
}

void SkillControllerWithoutCaster::RequestSufferSkillStatus(const NetCasterData& casterData,
                                                            const std::shared_ptr<ArmyServiceLocator>& target,
                                                            const std::shared_ptr<SkillInfo>& skInfo, int index) {
    // This check comes first because the target and the skill are dereferenced below without
    // further tests.
    const SkillInfo::AffectList* found = SkillController::SufferRows(target, skInfo, index);
    if (!found) return;
    const auto& rows = *found;
    // Only immediate skills show the suffer effect from here; for the other issue types this
    // method just adds statuses.
    if (SkillManager::Inst().IssueTypeOf(*skInfo) == SkIssueType::Immediate)
        SkillController::ShowSufferEffect(casterData, *skInfo, *target, index);
    // One copy is shared by the statuses of this call, so they do not depend on the lifetime of
    // the caller's record.
    auto casterRecord = std::make_shared<NetCasterData>(casterData);
    for (size_t j = 0; j < rows.size(); ++j) {
        const auto& row = rows[j];
        // Each row rolls separately, so one hit may add some of the group's statuses and miss
        // others.
        if (!row || !BFUtils::CheckRndRate(static_cast<float>(row->HitRatio))) continue;
        // The duration is picked by the row's own position, not by how many rows have hit: if row
        // 0 misses, row 1 still reads duration 1.
        auto status = ArmyStatus::CreateSkillAffectStatus(casterRecord, *row, *skInfo, index,
                                                          SkillGroupArrays::Duration(*skInfo, index, static_cast<int>(j)));
        if (!status || !target->model()) continue;
        if (const auto& manager = target->model()->StatusManager()) manager->RequestAddStatus(status);
    }
}

}  // namespace BattleLogic
