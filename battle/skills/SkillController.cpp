/*
 * Decides whether a unit may cast a skill now and carries an accepted cast through to statuses on
 * its targets. IssueSkill checks the request, spends the cooldown and sends the command that runs
 * OnNetIssueSkill. There a skill either delivers at once or waits in _curSkill and
 * _curSkillTargets until the cast animation's calls with nulls pick it up. CreateIssueMissileFX
 * then branches by issue type: immediate delivery goes straight to RequestSufferSkillStatus, while
 * the other types start rail effects, charges or a custom component. The army is held weakly, so
 * it is looked up again on each use and may be gone.
 */
#include "battle/skills/SkillController.h"

#include <algorithm>
#include <cmath>

#include "app/state/HotAppState.h"
#include "battle/ArmyBaseModel.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BEventSystem.h"
#include "battle/core/BFConst.h"
#include "battle/core/BFUtils.h"
#include "battle/core/BGame.h"
#include "battle/core/BPlayerManager.h"
#include "battle/core/BattleFieldController.h"
#include "battle/core/BattleNet.h"
#include "battle/skills/ArmyStatus.h"
#include "battle/skills/ArmyStatusManager.h"
#include "battle/skills/AttackEffectBase.h"
#include "battle/skills/ChongFengCtrl.h"
#include "battle/skills/CustomSkillComponent.h"
#include "battle/skills/SkillManager.h"
#include "battle/status/ArmyStatusEffectManager.h"
#include "battle/status/NetCasterData.h"
#include "battle/units/ArmyBaseController.h"
#include "battle/units/ArmyManager.h"
#include "battle/units/ArmyQueryer.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/units/CorpsModel.h"
#include "battle/units/CorpsServiceLocator.h"
#include "battle/view/ArmyAnimator.h"
#include "battle/view/BCameraComp.h"
#include "battle/view/BattleEffectWithCtrlPool.h"
#include "battle/view/BattleFieldUIController.h"
#include "cards/CardPawnModel.h"
#include "engine/log.h"
#include "framework/HotBehaviour.h"
#include "framework/ObjectPoolManager.h"
#include "presentation/audio/AudioManager.h"
#include "ui/alerts/AlertManager.h"

namespace BattleLogic {

namespace {

// Serves DeliverDirective as a bare marker for a point in the field, where a delivery needs a
// target object but has no unit.
constexpr const char* kSkillCtrlNullEffect = "BuildOut/Art/Effect_q41/NullEffect";
constexpr int kSkillCtrlToastLang = 1134;
constexpr float kSkillCtrlToastTime = 1.7f;
constexpr float kSkillCtrlIssueEffectLife = 5.f;

// Null entries and units without a model count as not alive, so lists made up only of those, or of
// empty groups, give false.
bool SkillCtrlAnyAlive(const SkillController::TargetLists& targets) {
    for (const auto& group : targets)
        for (const auto& unit : group)
            if (unit && unit->model() && !unit->model()->IsDead) return true;
    return false;
}

// One error log per skill definition for short per-group arrays.
void SkillCtrlShortArray(const SkillInfo& skill, const char* field, int i) {
    // Keyed by the definition's address, which is only compared and never dereferenced. The field
    // is not part of the key: once a short sRailEffect is logged, a short MaxRange of the same
    // definition stays silent.
    static std::vector<const SkillBase*> reported;
    if (std::find(reported.begin(), reported.end(), skill.skBase.get()) != reported.end()) return;
    reported.push_back(skill.skBase.get());
    eng::log::error(std::string("技能配置数组长度不足: ") + field + "[" + std::to_string(i) + "], 技能id:" +
                    std::to_string(skill.ID));
}

template <class T>
T SkillCtrlAt(const SkillInfo& skill, const std::vector<T>& arr, const char* field, int i, T fallback) {
    // The sign is tested before the cast, because a negative index would turn into a huge unsigned
    // one.
    if (i >= 0 && static_cast<size_t>(i) < arr.size()) return arr[static_cast<size_t>(i)];
    SkillCtrlShortArray(skill, field, i);
    return fallback;
}

}  // namespace

std::string SkillGroupArrays::RailEffect(const SkillInfo& skill, int i) {
    // The explicit type is needed: T would otherwise be deduced as std::string from the array and
    // as a character pointer from the fallback, and the call would not compile.
    return SkillCtrlAt<std::string>(skill, skill.skBase->sRailEffect, "sRailEffect", i, "");
}
std::string SkillGroupArrays::RailSound(const SkillInfo& skill, int i) {
    return SkillCtrlAt<std::string>(skill, skill.skBase->sRailSound, "sRailSound", i, "");
}
AttackBallistic SkillGroupArrays::Ballistic(const SkillInfo& skill, int i) {
    return SkillCtrlAt(skill, skill.skBase->Ballistic, "Ballistic", i, AttackBallistic::Melee);
}
float SkillGroupArrays::MaxRange(const SkillInfo& skill, int i) {
    return SkillCtrlAt(skill, skill.skBase->MaxRange, "MaxRange", i, 0.f);
}
// Reads two levels: i is the target group and j the affect row within it. With Duration {{3, 5}},
// (0, 1) gives 5, while (0, 2) and (1, 0) both give 0. The outer index is checked here because
// SkillCtrlAt checks one array only.
float SkillGroupArrays::Duration(const SkillInfo& skill, int i, int j) {
    const auto& all = skill.skBase->Duration;
    if (i < 0 || static_cast<size_t>(i) >= all.size()) {
        SkillCtrlShortArray(skill, "Duration", i);
        return 0;
    }
    return SkillCtrlAt(skill, all[static_cast<size_t>(i)], "Duration", j, 0.f);
}

void SkillController::OnDestroy() {
    ++destroyCount;
    gameObject = nullptr;
    transform = nullptr;
    // The targets may hold its own unit (a skill on itself): a gone unit casts nothing more.
    _curSkillTargets.reset();
    // Both records hold target lists by shared pointer, so they would keep units alive just as the
    // pending targets would. _curSkill itself may stay: without its targets, TakeDeliveryInputs
    // refuses it.
    issued.clear();
    netIssues.clear();
}

// A null army unbinds the controller but leaves gameObject and transform as they were; OnDestroy
// is what clears those.
void SkillController::OnArmyLoadFinish(const std::shared_ptr<ArmyServiceLocator>& army) {
    _army = army;
    if (army) {
        gameObject = army->gameObject;
        transform = army->transform;
    }
}

void SkillController::OnCorpsLoadFinish(const std::shared_ptr<CorpsServiceLocator>& corps) {
    // An army that is already bound and alive wins, so a corps that finishes loading later does
    // not replace it.
    if (_army.lock() || !corps || !corps->model || !corps->model->hero) return;
    OnArmyLoadFinish(corps->model->hero.lock());
}

// The lock ends with the return, so the raw pointer does not keep the army alive. Callers that
// need it across calls which might release the army should hold their own lock, as IssueSkill
// does.
ArmyBaseModel* SkillController::model() const {
    auto army = _army.lock();
    return army ? army->model() : nullptr;
}

ArmyBaseController* SkillController::ctrl() const {
    auto army = _army.lock();
    return army ? army->controller() : nullptr;
}

void SkillController::Log(const std::string& message) const {
    // With the switch off, the message is replaced by an error. Callers therefore test the switch
    // first, which also saves building the string.
    if (!HotAppState::EnableBattleZRLog()) {
        eng::log::error("SkController: test the battle log switch before logging");
        return;
    }
    eng::log::info("[SkController] " + message);
}

// The checks come first and change nothing in the skill, so a refused request costs neither
// cooldown nor the single use. Only after the last check are the costs taken, the event sent and
// the command issued, in that order.
bool SkillController::IssueSkill(const std::shared_ptr<SkillInfo>& skill, eng::Vec3 summonPos,
                                 const std::shared_ptr<TargetLists>& targets) {
    if (!skill || !skill->skBase) {
        eng::log::error("ERROR! 施法技能信息为null!");
        return false;
    }
    auto army = _army.lock();
    ArmyBaseModel* m = army ? army->model() : nullptr;
    ArmyBaseController* c = army ? army->controller() : nullptr;
    auto field = BattleFieldController::inst();
    const SkillBase& def = *skill->skBase;
    // Only a field that exists and is not fighting refuses the cast; with no field at all the
    // request goes on. A missing model always refuses.
    if ((field && !field->IsFighting()) || !m) return false;
    // A dead caster may still issue skills triggered by its own death, and no others.
    if (m->IsDead && def.SkillTrigger != SkillTrigger::SelfDead) return false;
    // There is a single pending slot, so a second animated skill during the Issue action would
    // overwrite the skill and targets still waiting for delivery. Skills without an animation
    // bypass the slot and may pass here.
    if (def.IsNeedAction && c && c->GetAction() == AnimAction::Issue) return false;
    if (m->IsMute) return false;
    if (c && c->IsInEffectMove()) return false;
    if (m->IsDizziness) return false;

    switch (skill->CDType) {
        case SkCDType::Normal:
            if (skill->CooldownTimer > 0) return false;
            break;
        case SkCDType::Once:
        case SkCDType::OnceAtEveryAlive:
            // Compares the shared pointers, not the IDs: another SkillInfo object with the same ID
            // is not held back by this entry.
            if (std::find(issuedSkillLst.begin(), issuedSkillLst.end(), skill) != issuedSkillLst.end()) {
                eng::log::info("不能再施放技能: contains: skid" + std::to_string(skill->ID));
                return false;
            }
            break;
        default:
            eng::log::error("未定义此技能CD类型：" + std::to_string(static_cast<int>(skill->CDType)));
            return false;
    }

    // Targets handed in are used as they are, without a query; only a null pointer makes the
    // controller look for its own. An empty but non-null list is therefore kept.
    auto lists = targets ? targets : std::make_shared<TargetLists>(ArmyQueryer::QuerySkillTargets(m, army->position(), def));
    // One living unit in any group is enough; the groups are not checked one by one.
    if (def.IsNeedTarget && !SkillCtrlAnyAlive(*lists)) {
        auto players = BPlayerManager::Inst();
        auto* ui = field ? field->BUIController() : nullptr;
        bool autoSkill = ui && ui->IsAutoSkill;
        // The toast is meant for a manual cast: active skills of Army1, not a teammate's, with
        // auto skill off. Without a field UI, auto skill counts as off. The request is refused
        // either way.
        if (!autoSkill && m->Faction == CardFaction::Army1 && !(players && players->CheckTeammate(m->Pid)) &&
            skill->skType == SkType::Active)
            AlertManager::ShowMini(HotBehaviour::LANG(kSkillCtrlToastLang), kSkillCtrlToastTime);
        return false;
    }

    // Taken before the event and the command, both of which can run other code: a nested request
    // for the same once-only skill then already finds it in issuedSkillLst. The common cooldown is
    // started only by active skills with a normal cooldown.
    if (skill->CDType == SkCDType::Normal) {
        skill->RefreshCooldown(SkillHelper::CDReducedByIntell(def.CD, m->Intell, m));
        if (skill->skType == SkType::Active) SkillManager::Inst().AddComCD(skill, *m);
    } else {
        issuedSkillLst.push_back(skill);
    }
    // Records the targets as requested, so the entry holds null when the lists were queried above.
    // The resolved lists go to the command and show up in netIssues.
    issued.push_back({skill, summonPos, targets});

    auto param = BEventParam::IssueSkillParam();
    param->skID = skill->ID;
    param->skType = skill->skType;
    param->casterBID = m->Bid;
    // Listeners hear of the cast before its command runs, so at this point no issue effect,
    // animation or delivery of this cast has started.
    BGame::EventSystem().DispatchEvent(BEventID::IssueSkill, param);

    if (HotAppState::EnableBattleZRLog())
        Log("开始施法，目标类型数量：" + std::to_string(lists->size()) + "，是否有动作：" +
            (def.IsNeedAction ? "True" : "False") + "，类型：" + std::to_string(static_cast<int>(def.IssueType)));
    // Runs OnNetIssueSkill here before it returns.
    if (auto net = BattleNet::Inst()) {
        // The aliasing constructor makes a pointer to the model that shares ownership of the army.
        // A plain shared_ptr made from m would set up a second owner and delete the model when it
        // ran out.
        std::shared_ptr<ArmyBaseModel> shared(army, m);
        net->RequestIssueSkill(shared, skill, lists, summonPos);
    }
    return true;
}

void SkillController::OnNetIssueSkill(const std::shared_ptr<SkillInfo>& skill,
                                      const std::shared_ptr<TargetLists>& targets) {
    // Recorded before the validation, so rejected commands appear here as well.
    netIssues.emplace_back(skill, targets);
    if (!skill || !skill->skBase || !targets) {
        eng::log::error("ERROR! 响应技能同步参数校验失败！技能或目标信息为空");
        return;
    }
    const bool log = HotAppState::EnableBattleZRLog();
    if (log)
        Log("收到施法同步请求，施法者模型名称：" + (gameObject ? gameObject->name() : std::string()) +
            "，技能ID:" + std::to_string(skill->ID) + "，技能名称：" + skill->skBase->Name);
    if (skill->skBase->IsNeedAction) {
        if (log) Log("开始播放施法动作！");
        // The pending pair is stored before SetAction starts the animation, because the later
        // calls with null arguments have nothing else to read. If the unit has no controller, the
        // pair is stored but no action is started.
        _curSkill = skill;
        _curSkillTargets = targets;
        if (auto* c = ctrl()) {
            c->SetAction(AnimAction::Issue, 1, true);
            c->SetActionLockState(true);
            c->SetAIState(false);
        }
    } else {
        if (log) Log("无技能动作，直接生效！");
        // Skill and targets are passed explicitly, which leaves the pending slot alone. A passive
        // that fires in the middle of an animated cast is delivered here, and the animated skill
        // still finds its own pair afterwards.
        CreateIssueStartEffect(skill);
        CreateIssueMissileFX(skill, targets, false);
    }
    WarCryStep(skill);
}

// Only heroes get this step. Active skills move the camera whatever ShowWarcry says, the three
// passive kinds need that flag, and other types such as Attack do nothing here.
void SkillController::WarCryStep(const std::shared_ptr<SkillInfo>& skill) {
    ArmyBaseModel* m = model();
    if (!m || m->CardType != ::CardType::Hero) return;
    if (skill->skType == SkType::Active) {
        ShowSkillCamera();
    } else if ((skill->skType == SkType::HeroPassive || skill->skType == SkType::Passive ||
                skill->skType == SkType::Corps) &&
               skill->skBase->ShowWarcry) {
        SkillManager::Inst().ShowPassiveWC(m->Bid, skill);
    }
}

void SkillController::ShowSkillCamera() {
    auto army = _army.lock();
    ArmyBaseModel* m = army ? army->model() : nullptr;
    if (!m) return;
    if (auto* c = army->controller()) c->PlayPersonalitySfx();
    if (m->Faction != CardFaction::Army1) return;
    // The order of exits matters: the voice plays for either faction, the pause applies to Army1
    // only, and the focus check below can skip the camera but comes too late to skip the pause.
    ArmyManager::Inst().PauseArmy(m->Bid);
    auto field = BattleFieldController::inst();
    auto* ui = field ? field->BUIController() : nullptr;
    if (ui && ui->IsAutoSkill && !ArmyManager::Inst().CheckRandomFocus(*m)) return;
    if (auto* cam = BCameraComp::Inst()) cam->DoSkillAnim(army->position(), m->ArmyType == ::ArmyType::Bow ? 37 : 25);
}

void SkillController::CreateIssueStartEffect(const std::shared_ptr<SkillInfo>& skillArg) {
    ++issueStartEffects;
    // Reads the pending skill without taking it, since the delivery still needs it. In an animated
    // cast this must run before CreateIssueMissileFX, which empties the slot; afterwards a null
    // argument shows nothing.
    auto skill = skillArg ? skillArg : _curSkill;
    if (!skill || !skill->skBase) return;
    ShowIssueEffect(*skill->skBase, transform.get());
}

void SkillController::ShowIssueEffect(const SkillBase& def, eng::Transform* parent) {
    if (!def.sIssueEffect.empty()) {
        auto fx = BFUtils::FetchFXPrefab(def.sIssueEffect);
        if (fx) {
            // Parented first, then reset in local space, because a pooled object can still carry
            // the scale, position and rotation of its last use.
            fx->transform().set_parent(parent, false);
            fx->transform().set_local_scale({1, 1, 1});
            fx->transform().set_local_position({});
            fx->transform().set_local_rotation(eng::Quat::identity());
            ObjectPoolManager::DestroyPooled(fx, kSkillCtrlIssueEffectLife);
        }
    }
    // The sound needs a transform to play at, so without a parent it is skipped, although the
    // effect above is still fetched.
    if (!def.sIssueSound.empty() && parent) AudioManager::PlayClip3D(def.sIssueSound, *parent, 1);
}

// With null arguments it delivers the pending skill, otherwise the given one. The mismatch branch
// looks only at the pending skill and changes its issue type before the type is read for the
// switch, so a mismatched cast falls back to immediate delivery.
void SkillController::CreateIssueMissileFX(const std::shared_ptr<SkillInfo>& skillArg,
                                           const std::shared_ptr<TargetLists>& targetsArg, bool mismatch) {
    issueMissileFlags.push_back(mismatch);
    auto& registry = SkillManager::Inst();
    if (mismatch && _curSkill && _curSkill->skBase) {
        SkIssueType type = registry.IssueTypeOf(*_curSkill);
        // Directive and custom skills do not fall back: they return with nothing delivered and the
        // pending pair still in its slot. RodevoArea is the exception. Params "Summon;12" give
        // "Summon" and return, while "RodevoArea;60;20" gives "RodevoArea" and goes on as
        // Immediate. Without a semicolon the whole string is compared.
        if (type == SkIssueType::Directive || type == SkIssueType::Custom) {
            const std::string& params = _curSkill->skBase->IssueTypeParams;
            std::string first = params.substr(0, params.find(';'));
            if (params.empty() || first != "RodevoArea") return;
        }
        // Held for this battle only; the shared definition stays as configured.
        registry.OverrideIssueType(*_curSkill, SkIssueType::Immediate);
    }
    // Local copies, because TakeDeliveryInputs fills them in by reference.
    auto skill = skillArg;
    auto targets = targetsArg;
    if (!TakeDeliveryInputs(skill, targets, _curSkill, _curSkillTargets)) {
        eng::log::warning("CreateIssueMissileFX：流程校验失败！技能处理流程中断！");
        return;
    }
    // Asked of the registry rather than the definition, so that an override made above or earlier
    // in the battle counts.
    SkIssueType type = registry.IssueTypeOf(*skill);
    if (HotAppState::EnableBattleZRLog())
        Log("施法流程：判断IssueType：" + std::to_string(static_cast<int>(type)) + "_SkId:" + std::to_string(skill->ID));
    switch (type) {
        case SkIssueType::NoneDirective: DeliverNoneDirective(skill, *targets); break;
        case SkIssueType::Directive: DeliverDirective(skill, *targets); break;
        case SkIssueType::Custom: DeliverCustom(skill, *targets); break;
        case SkIssueType::Immediate: DeliverImmediate(skill, *targets); break;
        default:
            eng::log::error("未定义此技能释放类型：" + std::to_string(static_cast<int>(type)) + ",技能id:" +
                            std::to_string(skill->ID));
    }
}

// The pending pair is used only when both arguments are null; with just one missing it returns
// false and leaves the slots alone. Taking empties both slots, so a second trigger of the same
// animation finds nothing and a cast is not delivered twice. A pending skill without targets is
// taken out too, but still gives false.
bool SkillController::TakeDeliveryInputs(std::shared_ptr<SkillInfo>& skill, std::shared_ptr<TargetLists>& targets,
                                         std::shared_ptr<SkillInfo>& pending,
                                         std::shared_ptr<TargetLists>& pendingTargets) {
    if (!skill && !targets) {
        if (!pending) return false;
        skill = std::move(pending);
        targets = std::move(pendingTargets);
        pending = nullptr;
        pendingTargets = nullptr;
    }
    return skill && skill->skBase && targets;
}

// Every unit gets its own delivery object as long as its group has a rail effect. With one rail
// effect and the groups {A, B} and {C, D}, A and B each start one, C receives its statuses
// directly, and D gets nothing because the method returns.
void SkillController::DeliverNoneDirective(const std::shared_ptr<SkillInfo>& skill, const TargetLists& targets) {
    auto* m = model();
    const size_t rails = skill->skBase->sRailEffect.size();
    for (size_t i = 0; i < targets.size(); ++i) {
        for (const auto& unit : targets[i]) {
            if (!unit) continue;
            if (i >= rails) {
                // As configured: the delivery ends with this one unit.
                RequestSufferSkillStatus(m ? m->ToNetCaster() : NetCasterData(), unit, skill, static_cast<int>(i));
                return;
            }
            StartIssue(skill, unit, unit->gameObject, static_cast<int>(i));
        }
    }
}

// Aims at points, not units: the number of groups sets the number of deliveries, and the units in
// them are not read, so an empty group still fires. From (10, 0, 5) facing (0, 0, 1) with a
// MaxRange of 30, the aim is (10, 0, 35). If no marker can be fetched, the delivery starts with a
// null target.
void SkillController::DeliverDirective(const std::shared_ptr<SkillInfo>& skill, const TargetLists& targets) {
    auto army = _army.lock();
    if (!army) return;
    eng::Vec3 forward = transform ? transform->rotation().rotate({0, 0, 1}) : eng::Vec3{0, 0, 1};
    for (size_t i = 0; i < targets.size(); ++i) {
        eng::Vec3 aim = army->position() + forward * SkillGroupArrays::MaxRange(*skill, static_cast<int>(i));
        auto obj = BFUtils::FetchFXPrefab(kSkillCtrlNullEffect);
        if (obj) obj->transform().set_position(aim);
        StartIssue(skill, nullptr, obj, static_cast<int>(i));
        if (obj) ObjectPoolManager::DestroyPooled(obj);
    }
}

void SkillController::DeliverImmediate(const std::shared_ptr<SkillInfo>& skill, const TargetLists& targets) {
    auto* m = model();
    // Built once, so all targets are handled with the same caster record. Null or dead units need
    // no test here, as SufferRows turns them away.
    NetCasterData caster = m ? m->ToNetCaster() : NetCasterData();
    for (size_t i = 0; i < targets.size(); ++i)
        for (const auto& unit : targets[i]) RequestSufferSkillStatus(caster, unit, skill, static_cast<int>(i));
}

// The component gets all groups in one call instead of one call per unit, and is chosen by
// IssueTypeParams.
void SkillController::DeliverCustom(const std::shared_ptr<SkillInfo>& skill, const TargetLists& targets) {
    // A missing class is logged by the look-up.
    if (auto component = CustomSkillHelper::Create(skill->skBase->IssueTypeParams))
        component->Init(_army.lock(), targets, skill);
}

void SkillController::StartIssue(const std::shared_ptr<SkillInfo>& skill, const std::shared_ptr<ArmyServiceLocator>& unit,
                                 const eng::Ref<eng::SceneObject>& target, int index) {
    // A charge takes only the skill and the group index; unit and target are dropped. A group
    // without a Ballistic entry reads as Melee and so takes the rail path.
    if (SkillGroupArrays::Ballistic(*skill, index) == AttackBallistic::AttachOnCaster)
        StartCharge(skill, index);
    else
        StartRailEffect(skill, unit, target, index);
}

// The group's delivery object: taken from the pool, named and placed at the
// unit, started from the attack anchor; its rail sound rides on it.
void SkillController::StartRailEffect(const std::shared_ptr<SkillInfo>& skill,
                                      const std::shared_ptr<ArmyServiceLocator>& /*unit*/,
                                      const eng::Ref<eng::SceneObject>& target, int index) {
    auto army = _army.lock();
    auto* m = army ? army->model() : nullptr;
    if (!m || !skill || !skill->skBase) return;
    const std::string path = SkillGroupArrays::RailEffect(*skill, index);
    auto effect = BattleEffectWithCtrlPool::GetInstance().GetEffect(path);
    if (!effect) return;
    eng::Transform* unitTransform = army->gameObject ? &army->gameObject->transform() : nullptr;
    eng::Vec3 origin = army->position();
    // The object itself is placed at the caster's position, while Init receives the attack anchor
    // as its origin. The two are the same only when there is no anchor or it sits at that
    // position.
    if (eng::Transform* anchor = m->AttackAnchor()) origin = anchor->position();
    if (eng::SceneObject* go = effect->gameObject.get()) {
        go->set_name("RailEffect:" + skill->skBase->Name + " " + path);
        go->transform().set_position(army->position());
    }
    effect->Init(m->Bid, unitTransform, target, origin, skill, std::string(), index);
    std::string sound = SkillGroupArrays::RailSound(*skill, index);
    if (!sound.empty())
        if (eng::Transform* t = effect->transform()) AudioManager::PlayClip3D(sound, *t, 1);
}

// The charge (AttachOnCaster) runs on the group's delivery object.
void SkillController::StartCharge(const std::shared_ptr<SkillInfo>& skill, int index) {
    if (auto army = _army.lock()) ChongFengCtrl::StartCharge(army, skill, index);
}

void SkillController::ShowSufferEffect(const NetCasterData& caster, const SkillInfo& skill,
                                       const ArmyServiceLocator& target, int index) {
    ArmyStatusEffectManager::ShowSufferEffect(caster, skill, target, index);
}

// The result points into the skill's own table, so it is usable only while skInfo lives and its
// table is unchanged. A non-null result has at least one row, though single rows may still be
// null.
const SkillInfo::AffectList* SkillController::SufferRows(const std::shared_ptr<ArmyServiceLocator>& target,
                                              const std::shared_ptr<SkillInfo>& skInfo, int index) {
    if (!skInfo || !skInfo->skBase || !skInfo->skAffects || index < 0 ||
        static_cast<size_t>(index) >= skInfo->skAffects->size())
        return nullptr;
    const auto& rows = (*skInfo->skAffects)[static_cast<size_t>(index)];
    if (rows.empty() || !target || !target->model() || target->model()->IsDead) return nullptr;
    return &rows;
}

// Works in three stages: find the rows and the caster, let an attack be dodged as a whole, then
// roll each row and request its status. An early return in the first two stages means the target
// gets no status at all.
void SkillController::RequestSufferSkillStatus(const NetCasterData& casterData,
                                               const std::shared_ptr<ArmyServiceLocator>& target,
                                               const std::shared_ptr<SkillInfo>& skInfo, int index) {
    const SkillInfo::AffectList* found = SufferRows(target, skInfo, index);
    if (!found) return;
    const auto& rows = *found;
    std::shared_ptr<ArmyServiceLocator> caster;
    // The battlefield's own id has no army behind it: caster stays null, and the dodge and
    // attribute tests below are skipped. Any other id must still resolve to an army with a model,
    // or the hit is dropped.
    if (casterData.bid != BFConst::BattleFieldSkillCasterBid) {
        caster = ArmyManager::Inst().GetArmy(casterData.bid);
        if (!caster || !caster->model()) return;
    }
    ArmyBaseModel* targetModel = target->model();
    if (skInfo->skType == SkType::Attack && caster) {
        const std::string* custom = casterData.GetCustomData(0);
        // Custom data 0 carries the hit number before its first semicolon. Hit "0" clears the
        // caster's IsDodge and rolls afresh. If that roll dodges, the flag is set and hit "1" is
        // dodged without a roll; if it does not, hit "1" rolls for itself. Missing data counts as
        // a later hit.
        bool firstHit = custom && custom->substr(0, custom->find(';')) == "0";
        SkillController* casterCtrl = caster->skillController();
        auto dodgeTip = [&] {
            if (target->controller())
                target->controller()->CreateAttriTip(caster, AttributeType::None, DamageSrcType::Dodge, 0, skInfo->ID);
        };
        if (firstHit) {
            if (casterCtrl) casterCtrl->IsDodge = false;
        } else if (casterCtrl && casterCtrl->IsDodge) {
            dodgeTip();
            return;
        }
        const bool melee = BFUtils::CheckMeleeAtkType(*skInfo);
        // Of the last two ratios one is always 0, depending on the attack type, and the loop skips
        // it. The general and the matching ratio are rolled one after the other, the second only
        // if the first did not dodge.
        const float ratios[] = {targetModel->DodgeAtkRatio,
                                melee ? static_cast<float>(targetModel->DodgeMeleeAtkRatio) : 0.f,
                                melee ? 0.f : static_cast<float>(targetModel->DodgeRemoteAtkRatio)};
        for (float ratio : ratios) {
            if (std::fabs(ratio) < 0.0001f) continue;
            if (BFUtils::CheckRndRate(ratio)) {
                dodgeTip();
                if (casterCtrl) casterCtrl->IsDodge = true;
                return;
            }
        }
    }
    // Placed after the dodge test, so a dodged attack shows no effect, and before the rows, so it
    // appears once per target even if no row hits.
    if (SkillManager::Inst().IssueTypeOf(*skInfo) == SkIssueType::Immediate) ShowSufferEffect(casterData, *skInfo, *target, index);
    // One record on the heap is shared by the statuses of all rows; casterData is only a reference
    // and may end with the caller.
    auto casterRecord = std::make_shared<NetCasterData>(casterData);
    std::shared_ptr<ArmyServiceLocator> sufferer = target;
    for (size_t j = 0; j < rows.size(); ++j) {
        const auto& row = rows[j];
        // Each row rolls by itself, so some rows can land while others miss. A skipped row still
        // counts in j, which keeps the later rows matched to their own Duration entries.
        if (!row || !BFUtils::CheckRndRate(static_cast<float>(row->HitRatio))) continue;
        if (skInfo->skBase->skType == SkType::Attack && caster) {
            float strength = caster->model()->Strength, intell = caster->model()->Intell;
            // For attacks, a row tied to an attribute applies only if that attribute is strictly
            // the caster's higher one. With strength 80 and intellect 100 the Intell row passes
            // and the Strength row is skipped; at 90 and 90 both are skipped.
            if (row->AttriDepentType == AttributeType::Intell && !(strength < intell)) continue;
            if (row->AttriDepentType == AttributeType::Strength && !(intell < strength)) continue;
        }
        auto status = ArmyStatus::CreateSkillAffectStatus(casterRecord, *row, *skInfo, index,
                                                          SkillGroupArrays::Duration(*skInfo, index, static_cast<int>(j)));
        // The switch lasts for the rest of the loop. If rows 0 to 2 all hit and row 1 has the
        // flag, row 0 goes to the target and rows 1 and 2 to the caster. A flagged row that misses
        // its roll does not switch. Without a caster the target keeps them all.
        if (row->IsChangeSuffer && caster) sufferer = caster;
        if (!status || !sufferer->model()) continue;
        if (const auto& manager = sufferer->model()->StatusManager()) manager->RequestAddStatus(status);
    }
}

}  // namespace BattleLogic
