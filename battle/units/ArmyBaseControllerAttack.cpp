// A unit's normal attacks: readiness, the skill in reach, the critical roll,
// the attack clip, the animation-event entries and the ballistic launch.
#include "battle/ArmyBaseModel.h"
#include "battle/core/BFUtils.h"
#include "battle/skills/SkillStandIns.h"
#include "battle/ai/ZRPathFindMoveCtrl.h"
#include "battle/units/ArmyBaseController.h"
#include "battle/view/BSoundComp.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/units/CorpsServiceLocator.h"
#include "battle/view/BattleEffectWithCtrlPool.h"
#include "battle/view/KillSceneEffectManager.h"
#include "cards/CardPawnModel.h"
#include "cards/SkillInfo.h"
#include "engine/random.h"
#include "framework/ObjectPoolManager.h"
#include "presentation/audio/AudioManager.h"

namespace BattleLogic {

namespace {
constexpr const char* kNullEffect = "BuildOut/Art/Effect_q41/NullEffect";

// Gives 0 for a skill without base data or ranges, so such a skill loses to any with a positive
// range in the comparison of IssueAttackCoord.
float FirstMaxRange(const SkillInfo& skill) {
    return skill.skBase && !skill.skBase->MaxRange.empty() ? skill.skBase->MaxRange[0] : 0;
}
}  // namespace

bool ArmyBaseController::IsArmyCanAttack() const {
    return _model && _model->IsAttackReady && !_model->IsDisarm && !_model->IsDizziness;
}

// The order of AtkSkills is the priority: the first skill whose range fits the target is used and
// the rest are not looked at. If none fits, nothing happens and the unit stays ready.
void ArmyBaseController::IssueAttack() {
    if (!IsArmyCanAttack()) return;
    auto army = Army();
    // An own reference, so the target stays alive through Attack even if the model switches to
    // another one.
    const std::shared_ptr<ArmyServiceLocator> target = _model->AttackTarget;
    for (const auto& skill : _model->AtkSkills) {
        if (skill && BFUtils::CheckSkillRangeLimit(skill.get(), army.get(), target.get())) {
            Attack(skill, target);
            return;
        }
    }
}

// Attacks a coordinate instead of a unit. The first skill that reaches it wins, and if none does,
// the one with the longest range is used anyway. So, unlike IssueAttack, a ready unit attacks if
// it has at least one non-null skill.
void ArmyBaseController::IssueAttackCoord() {
    if (!IsArmyCanAttack() || _model->AtkSkills.empty()) return;
    auto army = Army();
    std::shared_ptr<SkillInfo> longest;
    for (const auto& skill : _model->AtkSkills) {
        if (!skill) continue;
        // The comparison is strict, so the earlier skill wins a tie: for ranges 5, 12 and 12 the
        // second skill is kept.
        if (!longest || FirstMaxRange(*skill) > FirstMaxRange(*longest)) longest = skill;
        if (BFUtils::CheckSkillRangeLimit(skill.get(), army.get(), _model->TargetCoordinate)) {
            Attack(skill, nullptr);
            return;
        }
    }
    if (longest) Attack(longest, nullptr);
}

// Turns the unit, prepares the skill and starts the clip. Nothing is launched here:
// ProcessAttackStart does that and finds the skill through CurAtkSkill.
void ArmyBaseController::Attack(const std::shared_ptr<SkillInfo>& skInfo,
                                const std::shared_ptr<ArmyServiceLocator>& target) {
    if (!skInfo || !_model) return;
    const bool needTarget = skInfo->skBase && skInfo->skBase->IsNeedTarget;
    // A skill that needs no target aims at the stored coordinate even when a target was passed in.
    eng::Vec3 aim = needTarget && target ? target->position() : _model->TargetCoordinate;
    if (_movement) {
        const eng::Vec3 own = _movement->position;
        // The aim is brought to the unit's own height, so it turns on the spot and does not tilt.
        aim.y = own.y;
        _movement->ManualRotateToDirectionImmediately(aim - own);
    }
    _model->CurAtkSkill = skInfo;
    // The skill object is shared with the model and still carries the last attack's step and
    // critical flag, so both are reset before the new roll.
    skInfo->ActionIndex = 0;
    skInfo->IsCrit = false;
    // Must come before the clip is chosen, since PlayAttackAnim reads IsCrit.
    CheckCritRatio(*skInfo, target.get());
    PlayAttackAnim(*skInfo);
    SetAIState(false);
    _model->AttackTimer = 0;
    // Closes IsArmyCanAttack until the model is made ready again; otherwise the next tick could
    // start a second attack.
    _model->IsAttackReady = false;
}

// The cavalry bonus is added to the base rate and not multiplied: 20 with a bonus of 15 rolls at
// 35. Without a target, as in a coordinate attack, the base rate counts alone.
void ArmyBaseController::CheckCritRatio(SkillInfo& skill, const ArmyServiceLocator* target) {
    float rate = _model->CritRatio;
    if (target && target->model() && target->model()->ArmyType == ::ArmyType::Cavalry)
        rate += _model->CritRatioIncToCavalry;
    if (!BFUtils::CheckRndRate(rate)) return;
    if (auto army = Army())
        if (army->skillHandler()) army->skillHandler()->OnAttackCrit();
    skill.IsCrit = true;
}

// A critical hit has one fixed clip; other hits draw one at random from the skill's list.
void ArmyBaseController::PlayAttackAnim(const SkillInfo& skill) {
    int clip = static_cast<int>(AttackAnimIndex::Crit);
    if (!skill.IsCrit) {
        // A skill without clips plays the first plain attack rather than reading past an empty list.
        clip = static_cast<int>(AttackAnimIndex::ATK_ONE);
        if (skill.skBase && !skill.skBase->AtkActionLst.empty()) {
            const auto& clips = skill.skBase->AtkActionLst;
            clip = static_cast<int>(clips[eng::Random::range_int(0, static_cast<int>(clips.size()))]);
        }
    }
    SetAction(AnimAction::Attack, clip, true);
}

// Picks what the projectile flies at. A pawn with a parabola skill whose corps hero is alive fires
// at the stored coordinate; every other case needs a target and launches nothing without one.
void ArmyBaseController::ProcessAttackStart(const std::shared_ptr<ArmyServiceLocator>& target,
                                            const std::string& animationParam) {
    if (!_model || !_model->CurAtkSkill) return;
    const SkillInfo& skill = *_model->CurAtkSkill;
    const bool parabola = skill.skBase && !skill.skBase->Ballistic.empty() &&
                          skill.skBase->Ballistic[0] == AttackBallistic::Parabola;
    bool heroAlive = false;
    // The model's corps takes precedence over the controller's own. If neither can be reached, the
    // hero counts as not alive.
    if (auto corps = _model->corps ? _model->corps.lock() : _corps.lock())
        heroAlive = corps->model && corps->model->hero && corps->model->hero->model() &&
                    !corps->model->hero->model()->IsDead;
    if (parabola && _model->CardType == ::CardType::Pawn && heroAlive) {
        eng::Ref<eng::SceneObject> point = BFUtils::FetchFXPrefab(kNullEffect);
        if (eng::SceneObject* go = point.get()) {
            // The pooled empty object marks the spot on the ground, at height 0, because the
            // launch expects an object as its target and not a position.
            go->transform().set_position({_model->TargetCoordinate.x, 0, _model->TargetCoordinate.z});
            CreateBallisticGO(point, animationParam);
            ObjectPoolManager::DestroyPooled(point);
        }
        return;
    }
    if (target) CreateBallisticGO(target->gameObject, animationParam);
}

// Launches the effect of the current skill. The first entry of sRailEffect is used for all steps
// of a combo, while the sound follows ActionIndex.
void ArmyBaseController::CreateBallisticGO(const eng::Ref<eng::SceneObject>& target,
                                           const std::string& animationParam) {
    if (!_model || !_model->CurAtkSkill) return;
    const std::shared_ptr<SkillInfo> skill = _model->CurAtkSkill;
    const SkillBase* base = skill->skBase.get();
    const std::string path = base && !base->sRailEffect.empty() ? base->sRailEffect[0] : std::string();
    auto effect = BattleEffectWithCtrlPool::GetInstance().GetEffect(path);
    eng::Vec3 start = _movement ? _movement->position : eng::Vec3{};
    if (eng::SceneObject* go = effect->gameObject.get()) {
        go->set_name("AttackEffect_" + (gameObject ? gameObject->name() : std::string()));
        KillSceneEffectManager::Inst().RecordAttackEffect(effect->gameObject);
        // The attack anchor replaces the unit's position as the starting point if the model has
        // one.
        if (eng::Transform* anchor = _model->AttackAnchor()) start = anchor->position();
        go->transform().set_position(start);
    }
    effect->Init(_model->Bid, transform.get(), target, start, skill, animationParam, 0);
    // A "0" entry of the configuration names no sound and is left empty.
    BSoundComp* sound = BSoundComp::OfField();
    // ActionIndex grows with each combo step and can pass the end of the sound list; such a step
    // is launched silently.
    if (sound && base && skill->ActionIndex >= 0 && skill->ActionIndex < static_cast<int>(base->sRailSound.size()) &&
        !base->sRailSound[skill->ActionIndex].empty() && transform)
        sound->PlaySfxLimited(base->sRailSound[skill->ActionIndex], *transform, 1, {},
                              {Bar::EffectRandomPitch(-0.1f, 0.1f)});
}

// Between two hits of a combo. If the target is gone or dead the AI takes over again; otherwise
// the next hit is paid for and the step moves on.
void ArmyBaseController::ProcessComboEndOne() {
    if (!_model) return;
    const std::shared_ptr<ArmyServiceLocator>& target = _model->AttackTarget;
    if (!target || !target->model() || target->model()->IsDead) {
        SetAIState(true);
        return;
    }
    // One cooldown is subtracted and the rest kept: with a timer of 2.5 and a cooldown of 1, 1.5
    // remain. A reset to 0 would lose that time.
    _model->AttackTimer -= _model->AttackCooldown();
    if (_model->CurAtkSkill) ++_model->CurAtkSkill->ActionIndex;
}

void ArmyBaseController::ProcessAttackEnd() { SetAIState(true); }

void ArmyBaseController::ExcuteSyncIssue(const std::shared_ptr<SkillInfo>& info,
                                         const std::shared_ptr<TargetLists>& targets, eng::Vec3, eng::Vec3) {
    auto army = Army();
    if (army && army->skillController()) army->skillController()->OnNetIssueSkill(info, targets);
}

void ArmyBaseController::PlayPersonalitySfx() {
    // The empty test also protects the random index below, which needs at least one entry.
    if (_personalitySfxs.empty() || !transform) return;
    const std::string& name =
        _personalitySfxs[eng::Random::range_int(0, static_cast<int>(_personalitySfxs.size()))];
    AudioManager::PlayClip3D("BuildOut/Sounds/SFX_Personality/" + name + ".asset", *transform, 0.5f);
}

}  // namespace BattleLogic
