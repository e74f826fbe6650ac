// The skill trigger engine: list building, the passes, event routing, the
// update pass and the predicates of the trigger kinds.
#include "battle/skills/SkillHandler.h"

#include <algorithm>
#include <set>

#include "battle/ArmyBaseModel.h"
#include "battle/ai/ZRPathFindMoveCtrl.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BEventSystem.h"
#include "battle/core/BFUtils.h"
#include "battle/core/BGame.h"
#include "battle/core/BPlayerManager.h"
#include "battle/core/BattleFieldController.h"
#include "battle/skills/SkillStandIns.h"
#include "battle/units/ArmyManager.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/units/CorpsModel.h"
#include "battle/units/CorpsServiceLocator.h"
#include "battle/view/BattleFieldUIController.h"
#include "engine/csnum.h"
#include "engine/delegate.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "tools/BattleTestDialog.h"

namespace BattleLogic {
namespace {

enum class HandlerParamKind { None, Int, Float };

HandlerParamKind HandlerParamKindOf(SkillTrigger kind) {
    switch (kind) {
        case SkillTrigger::OnAffectMoveEnd:
        case SkillTrigger::OnLostBloodRatio:
        case SkillTrigger::OnEveryLoseXBlood:
        case SkillTrigger::OnSufferedAttackMultiple:
        case SkillTrigger::OnIssuedAttackMultiple:
        case SkillTrigger::OnSufferedDamageMultiple:
        case SkillTrigger::OnIssuedDamageMultiple:
        case SkillTrigger::OnSufferedDamageValue:
        case SkillTrigger::OnDamagedByMelee:
        case SkillTrigger::OnDamagedByRemote:
        case SkillTrigger::OnDistToVictimLessThanParam: return HandlerParamKind::Int;
        case SkillTrigger::MultipleSecond:
        case SkillTrigger::OnSpeedUpperThreshold:
        case SkillTrigger::ArmyDeadInRange:
        case SkillTrigger::HeroDeadInRange:
        case SkillTrigger::SoldierDeadInRange:
        case SkillTrigger::FriendArmyDeadInRange:
        case SkillTrigger::FriendHeroDeadInRange:
        case SkillTrigger::FriendSoldierDeadInRange:
        case SkillTrigger::EnemyArmyDeadInRange:
        case SkillTrigger::EnemyHeroDeadInRange:
        case SkillTrigger::EnemySoldierDeadInRange:
        case SkillTrigger::OnIssuedAttackeRatio: return HandlerParamKind::Float;
        default: return HandlerParamKind::None;
    }
}

// Skills whose trigger parameter is no number, logged once each per run.
struct HandlerBadParameters {
    std::set<int> ids;
};

bool HandlerIsHero(const ArmyRef& unit) { return unit && unit->model() && unit->model()->CardType == ::CardType::Hero; }
bool HandlerIsPawn(const ArmyRef& unit) { return unit && unit->model() && unit->model()->CardType == ::CardType::Pawn; }

}  // namespace

SkillHandler::SkillHandler() = default;

SkillHandler::~SkillHandler() { ZRTimer::Cancel(_timer); }

// ------------------------------------------------------------ loading

void SkillHandler::OnArmyLoadFinish(const std::shared_ptr<ArmyServiceLocator>& unit) {
    if (!unit) return;
    _army = unit;
    _armyModel = unit->modelRef();
    _movement = unit->movementRef();
    _ctrlFromCorps = false;
    InitArmySkills();
    OnEnable();
}

void SkillHandler::OnCorpsLoadFinish(const std::shared_ptr<CorpsServiceLocator>& corps) {
    if (!corps) return;
    _corps = corps;
    if (!Controller()) _ctrlFromCorps = true;
    if (!_movement && corps->model && corps->model->hero) _movement = corps->model->hero->movementRef();
    InitCorpsSkills();
}

CorpsModel* SkillHandler::CorpsModelOf() const {
    auto corps = _corps.lock();
    return corps ? corps->model.get() : nullptr;
}

SkillController* SkillHandler::Controller() const {
    if (_ctrlFromCorps) {
        auto corps = _corps.lock();
        return corps ? corps->skillController.get() : nullptr;
    }
    auto unit = _army.lock();
    return unit ? unit->skillController() : nullptr;
}

void SkillHandler::InitArmySkills() {
    _lstSkill.clear();
    _dicSkillCountRecord.clear();
    _dicSkillTimer.clear();
    _parameters.clear();
    if (!_armyModel) return;
    InitSkillLst(_armyModel->Skills);
    ResetPassiveSkillCD(_armyModel->PassiveSkills);
    InitSkillLst(_armyModel->PassiveSkills);
    ResetPassiveSkillCD(_armyModel->HeroPassiveSkills);
    InitSkillLst(_armyModel->HeroPassiveSkills);
    InitSkillLst(_armyModel->CampSkills);
    InitCorpsSkills();
}

void SkillHandler::InitCorpsSkills() {
    if (CorpsModel* corps = CorpsModelOf(); corps && corps->CorpsSkills) InitSkillLst(*corps->CorpsSkills);
}

void SkillHandler::InitSkillLst(const std::vector<SkillRef>& skills) {
    for (const auto& skill : skills)
        if (skill) _lstSkill.push_back(skill);
    AddCountRecord(skills);
    ReadParameters(skills);
}

void SkillHandler::AddCountRecord(const std::vector<SkillRef>& skills) {
    for (const auto& skill : skills)
        if (skill) ++_dicSkillCountRecord[skill->ID];
}

void SkillHandler::ResetPassiveSkillCD(const std::vector<SkillRef>& skills) {
    for (const auto& skill : skills)
        if (skill) skill->RefreshCooldown(0);
}

void SkillHandler::ReadParameters(const std::vector<SkillRef>& skills) {
    for (const auto& skill : skills) {
        if (!skill || !skill->skBase) continue;
        const HandlerParamKind kind = HandlerParamKindOf(skill->skBase->SkillTrigger);
        if (kind == HandlerParamKind::None) continue;
        Parameter p;
        const std::string& text = skill->skBase->TriggerParameter;
        try {
            if (kind == HandlerParamKind::Int) {
                p.i = eng::cs::parse_int32(text);
                p.f = static_cast<float>(p.i);
            } else {
                p.f = eng::cs::parse_float(text);
            }
            p.ok = true;
        } catch (const std::exception&) {
            if (eng::reset_static<HandlerBadParameters>().ids.insert(skill->skBase->ID).second)
                eng::log::error("skill " + std::to_string(skill->skBase->ID) + " trigger " +
                                std::to_string(static_cast<int>(skill->skBase->SkillTrigger)) +
                                ": the trigger parameter \"" + text + "\" is no number; the skill never fires");
        }
        _parameters[skill.get()] = p;
    }
}

const SkillHandler::Parameter* SkillHandler::ParameterOf(const SkillInfo& skill) const {
    auto it = _parameters.find(&skill);
    return it != _parameters.end() && it->second.ok ? &it->second : nullptr;
}

int SkillHandler::SkillCount(int skID) const {
    auto it = _dicSkillCountRecord.find(skID);
    return it == _dicSkillCountRecord.end() ? 0 : it->second;
}

// ------------------------------------------------------------ listening

void SkillHandler::OnEnable() {
    auto self = weak_from_this().lock();
    if (!self || _listening) return;
    _listening = true;
    BEventSystem& bus = BGame::EventSystem();
    bus.AddEventListener(BEventID::StartBattle, ENG_METHOD(this, SkillHandler::OnBattleStarted), self);
    bus.AddEventListener(BEventID::FinishBattle, ENG_METHOD(this, SkillHandler::OnBattleStoped), self);
    bus.AddEventListener(BEventID::IssueSkill, ENG_METHOD(this, SkillHandler::OnSomeoneIssueSkill), self);
    bus.AddEventListener(BEventID::ArmyRecovered, ENG_METHOD(this, SkillHandler::OnSomeoneRecover), self);
    bus.AddEventListener(BEventID::ArmyDead, ENG_METHOD(this, SkillHandler::OnSomeoneDead), self);
    bus.AddEventListener(BEventID::BeforeArmyDmg, ENG_METHOD(this, SkillHandler::OnSomeoneBeforeDamaged), self);
    bus.AddEventListener(BEventID::AfterArmyDmg, ENG_METHOD(this, SkillHandler::OnSomeoneAfterDamaged), self);
    bus.AddEventListener(BEventID::CorpEnterAttack, ENG_METHOD(this, SkillHandler::OnCorpEnterAttackEvent), self);
}

void SkillHandler::OnDisable() {
    auto self = weak_from_this().lock();
    if (!self || !_listening) return;
    _listening = false;
    BEventSystem& bus = BGame::EventSystem();
    bus.RemoveEventListener(BEventID::StartBattle, ENG_METHOD(this, SkillHandler::OnBattleStarted), self);
    bus.RemoveEventListener(BEventID::FinishBattle, ENG_METHOD(this, SkillHandler::OnBattleStoped), self);
    bus.RemoveEventListener(BEventID::IssueSkill, ENG_METHOD(this, SkillHandler::OnSomeoneIssueSkill), self);
    bus.RemoveEventListener(BEventID::ArmyRecovered, ENG_METHOD(this, SkillHandler::OnSomeoneRecover), self);
    bus.RemoveEventListener(BEventID::ArmyDead, ENG_METHOD(this, SkillHandler::OnSomeoneDead), self);
    bus.RemoveEventListener(BEventID::BeforeArmyDmg, ENG_METHOD(this, SkillHandler::OnSomeoneBeforeDamaged), self);
    bus.RemoveEventListener(BEventID::AfterArmyDmg, ENG_METHOD(this, SkillHandler::OnSomeoneAfterDamaged), self);
    bus.RemoveEventListener(BEventID::CorpEnterAttack, ENG_METHOD(this, SkillHandler::OnCorpEnterAttackEvent), self);
}

void SkillHandler::OnDestroy() {
    OnDisable();
    ZRTimer::Cancel(_timer);
    _timer = nullptr;
}

// ------------------------------------------------------------ polled passes

bool SkillHandler::IsSatisfyPollingCondition() const {
    auto field = BattleFieldController::inst();
    return field && field->IsFighting() && _armyModel && !_armyModel->IsDead && !_isPauseSkillCD;
}

void SkillHandler::OnUpdate(float dt) {
    if (!BattleTestDialog::EnableActiveSkill || !IsSatisfyPollingCondition() || _lstSkill.empty()) return;
    ArmyBaseModel& model = *_armyModel;
    newExtraCD = model.ActSkillExtraCD;
    if (!BFUtils::FEqual(newExtraCD, model.PreExtraCD)) {
        changedValue = newExtraCD - model.PreExtraCD;
        model.PreExtraCD = newExtraCD;
        isExtraCDChanged = true;
    }
    for (size_t i = 0; i < _lstSkill.size(); ++i) {
        const SkillRef skill = _lstSkill[i];
        if (skill->CooldownTimer > 0) {
            if (skill->skType == SkType::Active) {
                // A silenced unit's active cooldown stands still.
                if (model.IsMute) continue;
                if (isExtraCDChanged) {
                    skill->RefreshCooldown(skill->CooldownTimer + changedValue);
                    isExtraCDChanged = false;
                }
                const float current = model.ActSkillCurrentCD;
                if (current != 0) {
                    skill->RefreshCooldown(skill->CooldownTimer - current);
                    model.SetDynamic(AttributeType::ActSkillCurrentCD, 0);
                }
            }
            skill->RefreshCooldown(skill->CooldownTimer - dt);
        } else if (IsTriggeredAutomated(*skill)) {
            ProcessTriggerSkill(skill, nullptr);
        }
    }
}

bool SkillHandler::IsTriggeredAutomated(const SkillInfo& skill) const {
    if (!IsTriggeredOnCD(skill) || !_armyModel) return false;
    if (_armyModel->Faction != CardFaction::Army1) return true;
    auto players = BPlayerManager::Inst();
    if (!players) return false;
    auto field = BattleFieldController::inst();
    const BattleFieldUIController* hud = field ? field->BUIController() : nullptr;
    if (hud && hud->IsAutoSkill && players->CheckMainPlayer(_armyModel->Pid)) return true;
    return players->CheckTeammate(_armyModel->Pid);
}

void SkillHandler::StartLoop() {
    ZRTimer::Cancel(_timer);
    std::weak_ptr<SkillHandler> weak = weak_from_this();
    _timer = ZRTimer::Loop(1, nullptr, [weak](IParam* p) {
        if (auto self = weak.lock()) self->TriggerPerSecond(p);
    });
}

void SkillHandler::OnBattleStarted(IParam*) { StartLoop(); }

void SkillHandler::InitSummonUnit() { StartLoop(); }

void SkillHandler::OnBattleStoped(IParam*) {
    if (!_timer) return;
    ZRTimer::Cancel(_timer);
    _timer = nullptr;
}

void SkillHandler::TriggerPerSecond(IParam*) {
    if (!BattleTestDialog::EnablePassiveSkill || !IsSatisfyPollingCondition()) return;
    Pass([this](const SkillInfo& s) { return IsTriggeredOnPerSecond(s); });
}

// ------------------------------------------------------------ passes

template <class Pred>
void SkillHandler::Pass(Pred&& pred) {
    for (size_t i = 0; i < _lstSkill.size(); ++i) {
        const SkillRef skill = _lstSkill[i];
        if (skill && skill->skBase && pred(*skill)) ProcessTriggerSkill(skill, nullptr);
    }
}

void SkillHandler::ProcessTriggerSkill(const SkillRef& skill, const std::shared_ptr<TargetLists>& originalTargets) {
    SkillController* ctrl = Controller();
    if (!ctrl) return;
    ctrl->IssueSkill(skill, _movement ? _movement->position : eng::Vec3{}, originalTargets);
}

SkillTrigger SkillHandler::Kind(const SkillInfo& skill) { return skill.skBase->SkillTrigger; }

void SkillHandler::OnBattleStart() {
    Pass([](const SkillInfo& s) { return Kind(s) == SkillTrigger::OnBattleStart; });
}

void SkillHandler::OnMountDeadTrigger() {
    if (!BattleTestDialog::EnablePassiveSkill) return;
    Pass([](const SkillInfo& s) { return Kind(s) == SkillTrigger::OnMountDead; });
}

void SkillHandler::OnAffectMoveEnd(int affectID) {
    if (!BattleTestDialog::EnablePassiveSkill) return;
    Pass([this, affectID](const SkillInfo& s) { return IsTriggeredOnAffectMoveEnd(s, affectID); });
}

void SkillHandler::OnAttackCrit() {
    if (!BattleTestDialog::EnablePassiveSkill) return;
    Pass([](const SkillInfo& s) { return Kind(s) == SkillTrigger::OnAttackCrit; });
}

void SkillHandler::OnBeCharged(const ArmyRef& caster) {
    if (!BattleTestDialog::EnablePassiveSkill) return;
    for (size_t i = 0; i < _lstSkill.size(); ++i) {
        const SkillRef skill = _lstSkill[i];
        if (!skill || !skill->skBase || Kind(*skill) != SkillTrigger::OnBeCharged) continue;
        ProcessTriggerSkill(skill, std::make_shared<TargetLists>(TargetLists{{caster}}));
    }
}

void SkillHandler::OnEnterBlock() {
    if (!BattleTestDialog::EnablePassiveSkill) return;
    Pass([](const SkillInfo& s) { return Kind(s) == SkillTrigger::OnEnterBlock; });
}

void SkillHandler::OnAnyArmyIssueSkill(const ArmyRef& caster) {
    Pass([this, &caster](const SkillInfo& s) { return IsTriggerOnAnyArmyIssueSkill(s, caster); });
}

void SkillHandler::OnSufferedCure() {
    Pass([](const SkillInfo& s) { return Kind(s) == SkillTrigger::OnCured; });
}

void SkillHandler::OnIssueCure(const ArmyRef&) {
    Pass([](const SkillInfo& s) { return Kind(s) == SkillTrigger::OnIssueCure; });
}

void SkillHandler::OnSelfDead() {
    Pass([](const SkillInfo& s) { return Kind(s) == SkillTrigger::SelfDead; });
}

void SkillHandler::OnAnyOtherArmyDead(const ArmyRef& killer, const ArmyRef& victim) {
    Pass([&](const SkillInfo& s) { return IsTriggeredOnAnyOtherArmyDead(s, killer, victim); });
}

void SkillHandler::BeforeSufferSkill() {
    Pass([](const SkillInfo& s) { return Kind(s) == SkillTrigger::BeforeSufferSkill; });
}

void SkillHandler::BeforeIssueSkill() {
    Pass([](const SkillInfo& s) { return Kind(s) == SkillTrigger::BeforeIssueSkill; });
}

void SkillHandler::OnSufferedDamage(const NetCasterData&, float damage) {
    Pass([this, damage](const SkillInfo& s) { return IsTriggerOnSufferedDamage(s, damage); });
}

void SkillHandler::OnSufferedAttack(const NetCasterData&, float) {
    Pass([this](const SkillInfo& s) { return IsTriggerOnSufferedAttack(s); });
}

void SkillHandler::OnIssuedDamage(int victimBID) {
    Pass([this, victimBID](const SkillInfo& s) { return IsTriggerOnIssuedDamage(s, victimBID); });
}

void SkillHandler::OnIssuedAttack() {
    Pass([this](const SkillInfo& s) { return IsTriggerOnIssuedAttack(s); });
}

void SkillHandler::OnIssuedSkill() {
    Pass([](const SkillInfo& s) { return Kind(s) == SkillTrigger::OnIssuedSkill; });
}

void SkillHandler::OnCorpEnterAttack() {
    Pass([](const SkillInfo& s) { return Kind(s) == SkillTrigger::OnCorpEnterAttack; });
}

// ------------------------------------------------------------ bus listeners

void SkillHandler::OnSomeoneIssueSkill(IParam* param) {
    if (!BattleTestDialog::EnablePassiveSkill) return;
    auto* p = dynamic_cast<IssueSkillEvtParam*>(param);
    if (!p || p->skType != SkType::Active) return;
    OnAnyArmyIssueSkill(ArmyManager::Inst().GetAliveArmy(p->casterBID));
}

void SkillHandler::OnSomeoneRecover(IParam* param) {
    if (!BattleTestDialog::EnablePassiveSkill || !_armyModel) return;
    auto* p = dynamic_cast<ArmyRecoveredEvtParam*>(param);
    if (!p) return;
    const int victim = p->victimBID, caster = p->casterBID;
    if (victim == _armyModel->Bid) OnSufferedCure();
    if (_armyModel && caster == _armyModel->Bid) OnIssueCure(ArmyManager::Inst().GetAliveArmy(victim));
}

void SkillHandler::OnSomeoneDead(IParam* param) {
    if (!BattleTestDialog::EnablePassiveSkill || !_armyModel) return;
    auto* p = dynamic_cast<ArmyDeadEvtParam*>(param);
    if (!p) return;
    if (p->victimBID == _armyModel->Bid) {
        OnSelfDead();
        return;
    }
    const ArmyManager& registry = ArmyManager::Inst();
    OnAnyOtherArmyDead(registry.GetAliveArmy(p->casterBID), registry.GetArmy(p->victimBID));
}

void SkillHandler::OnSomeoneBeforeDamaged(IParam* param) {
    if (!BattleTestDialog::EnablePassiveSkill || !_armyModel) return;
    auto* p = dynamic_cast<BeforeArmyDmgEvtParam*>(param);
    if (!p || p->dmgSrcType != DamageSrcType::SkillDamage) return;
    const int victim = p->victimBID, caster = p->casterBID;
    if (victim == _armyModel->Bid) BeforeSufferSkill();
    if (_armyModel && caster == _armyModel->Bid) BeforeIssueSkill();
}

void SkillHandler::OnSomeoneAfterDamaged(IParam* param) {
    if (!BattleTestDialog::EnablePassiveSkill || !_armyModel) return;
    auto* p = dynamic_cast<AfterArmyDmgEvtParam*>(param);
    if (!p) return;
    // The record is shared: keep its values before any pass raises another event.
    const int victim = p->victimBID, caster = p->casterBID;
    const float damage = p->damage;
    const DamageSrcType src = p->dmgSrcType;
    const bool attack = src == DamageSrcType::AttackDamage || src == DamageSrcType::CritDamage;
    if (victim == _armyModel->Bid) {
        const NetCasterData casterData(caster);
        OnSufferedDamage(casterData, damage);
        if (attack || src == DamageSrcType::SkillDamage) OnSufferedAttack(casterData, damage);
    }
    if (_armyModel && caster == _armyModel->Bid) {
        OnIssuedDamage(victim);
        if (attack) OnIssuedAttack();
        else if (src == DamageSrcType::SkillDamage) OnIssuedSkill();
    }
}

void SkillHandler::OnCorpEnterAttackEvent(IParam* param) {
    if (!BattleTestDialog::EnablePassiveSkill || !_armyModel) return;
    auto* p = dynamic_cast<CorpEnterAttackEvtParam*>(param);
    if (!p) return;
    const CorpsModel* corps = CorpsModelOf();
    if (!corps && _armyModel->corps) corps = _armyModel->corps->model.get();
    if (corps && p->corpBID == corps->Bid) OnCorpEnterAttack();
}

// ------------------------------------------------------------ predicates

bool SkillHandler::EveryNth(int& counter, int n) {
    ++counter;
    if (n != 0 && counter % n != 0) return false;
    counter = 0;
    return true;
}

bool SkillHandler::IsTriggeredOnCD(const SkillInfo& skill) const {
    return Kind(skill) == SkillTrigger::Active && skill.skBase->CD > 0 && skill.CooldownTimer <= 0;
}

bool SkillHandler::IsTriggeredOnPerSecond(const SkillInfo& skill) {
    switch (Kind(skill)) {
        case SkillTrigger::PerSecond: return true;
        case SkillTrigger::MultipleSecond: {
            const Parameter* n = ParameterOf(skill);
            if (!n) return false;
            int& seconds = _dicSkillTimer[skill.ID];
            const int read = seconds++;
            if (static_cast<float>(read) < n->f) return false;
            seconds = 0;
            return true;
        }
        case SkillTrigger::OnSpeedUpperThreshold: {
            const Parameter* n = ParameterOf(skill);
            if (!n || !_armyModel || !_movement || _armyModel->IsCharge) return false;
            return _movement->speed >= _armyModel->GetOrigin(AttributeType::MoveSpeed) * n->f * 0.01f;
        }
        default: return false;
    }
}

bool SkillHandler::IsTriggeredOnAffectMoveEnd(const SkillInfo& skill, int affectID) const {
    if (Kind(skill) != SkillTrigger::OnAffectMoveEnd) return false;
    const Parameter* n = ParameterOf(skill);
    return n && n->i == affectID + 1000;
}

bool SkillHandler::Within(const ArmyRef& victim, float n) const {
    if (!victim || !_movement) return false;
    const eng::Vec3 d = victim->position() - _movement->position;
    return d.x * d.x + d.y * d.y + d.z * d.z <= n * n;
}

bool SkillHandler::IsTriggeredOnAnyOtherArmyDead(const SkillInfo& skill, const ArmyRef& killer,
                                                 const ArmyRef& victim) const {
    if (!_armyModel) return false;
    const SkillTrigger kind = Kind(skill);
    const CardFaction mine = _armyModel->Faction;
    const bool friendVictim = victim && victim->model() && victim->model()->Faction == mine;
    const bool enemyVictim = victim && victim->model() && victim->model()->Faction != mine;
    const bool livingKiller = killer && !IsNone(killer) && killer->model();
    const bool selfKill = livingKiller && killer->model()->Bid == _armyModel->Bid;
    const bool friendKill = livingKiller && killer->model()->Faction == mine;
    auto within = [&] {
        const Parameter* n = ParameterOf(skill);
        return n && Within(victim, n->f);
    };
    switch (kind) {
        case SkillTrigger::ArmyDeadInRange: return victim && within();
        case SkillTrigger::HeroDeadInRange: return HandlerIsHero(victim) && within();
        case SkillTrigger::SoldierDeadInRange: return HandlerIsPawn(victim) && within();
        case SkillTrigger::FriendArmyDeadInRange: return friendVictim && within();
        case SkillTrigger::FriendHeroDeadInRange: return friendVictim && HandlerIsHero(victim) && within();
        case SkillTrigger::FriendSoldierDeadInRange: return friendVictim && HandlerIsPawn(victim) && within();
        case SkillTrigger::EnemyArmyDeadInRange: return enemyVictim && within();
        case SkillTrigger::EnemyHeroDeadInRange: return enemyVictim && HandlerIsHero(victim) && within();
        case SkillTrigger::EnemySoldierDeadInRange: return enemyVictim && HandlerIsPawn(victim) && within();
        case SkillTrigger::FriendHeroDead: return friendVictim && HandlerIsHero(victim);
        case SkillTrigger::EnemyHeroDead: return enemyVictim && HandlerIsHero(victim);
        case SkillTrigger::SelfKillArmy: return selfKill;
        case SkillTrigger::SelfKillHero: return selfKill && HandlerIsHero(victim);
        case SkillTrigger::SelfKillSoldier: return selfKill && HandlerIsPawn(victim);
        case SkillTrigger::FriendKillArmy: return friendKill;
        case SkillTrigger::FriendKillHero: return friendKill && HandlerIsHero(victim);
        case SkillTrigger::FriendKillSoldier: return friendKill && HandlerIsPawn(victim);
        default: return false;
    }
}

bool SkillHandler::IsTriggerOnSufferedDamage(const SkillInfo& skill, float damage) {
    if (!_armyModel) return false;
    const SkillTrigger kind = Kind(skill);
    const Parameter* n = ParameterOf(skill);
    const int hp = _armyModel->Hp;
    const int maxHp = _armyModel->MaxHp;
    switch (kind) {
        case SkillTrigger::OnLostBloodRatio:
            return n && static_cast<float>(hp) <= static_cast<float>(100 - n->i) / 100.0f * static_cast<float>(maxHp);
        case SkillTrigger::OnEveryLoseXBlood: {
            if (!n) return false;
            const float step = static_cast<float>(maxHp * n->i) / 100.0f;
            if (step * static_cast<float>(_triggerEveryLoseXBloodCount) > static_cast<float>(maxHp - hp)) return false;
            ++_triggerEveryLoseXBloodCount;
            return true;
        }
        case SkillTrigger::OnDying: return static_cast<float>(hp) <= static_cast<float>(maxHp) * 0.3f;
        case SkillTrigger::OnSufferedDamage: return true;
        case SkillTrigger::OnSufferedDamageMultiple: return n && EveryNth(_beAttackedCount, n->i);
        case SkillTrigger::OnDamagedByMelee: return n && EveryNth(_beAttackedByMeleeCount, n->i);
        case SkillTrigger::OnDamagedByRemote: return n && EveryNth(_beAttackedByRemoteCount, n->i);
        case SkillTrigger::OnSufferedDamageValue: {
            if (!n) return false;
            sufferDamageValue += damage;
            if (sufferDamageValue < static_cast<float>(n->i)) return false;
            sufferDamageValue -= static_cast<float>(n->i);
            return true;
        }
        default: return false;
    }
}

bool SkillHandler::IsTriggerOnSufferedAttack(const SkillInfo& skill) {
    switch (Kind(skill)) {
        case SkillTrigger::OnSufferedAttack: return true;
        case SkillTrigger::OnSufferedAttackMultiple: {
            const Parameter* n = ParameterOf(skill);
            return n && EveryNth(sufferAtkCount, n->i);
        }
        default: return false;
    }
}

bool SkillHandler::IsTriggerOnIssuedAttack(const SkillInfo& skill) {
    switch (Kind(skill)) {
        case SkillTrigger::OnIssuedAttacke: return true;
        case SkillTrigger::OnIssuedAttackMultiple: {
            const Parameter* n = ParameterOf(skill);
            return n && EveryNth(attackCount, n->i);
        }
        case SkillTrigger::OnIssuedAttackeRatio: {
            const Parameter* n = ParameterOf(skill);
            return n && BFUtils::CheckRndRate(n->f);
        }
        default: return false;
    }
}

bool SkillHandler::IsTriggerOnIssuedDamage(const SkillInfo& skill, int victimBID) {
    switch (Kind(skill)) {
        case SkillTrigger::OnIssuedDamageMultiple: {
            const Parameter* n = ParameterOf(skill);
            return n && EveryNth(IssueDmgCount, n->i);
        }
        case SkillTrigger::OnDistToVictimLessThanParam: {
            // Measured to the damaged unit, not to the unit itself.
            const Parameter* n = ParameterOf(skill);
            const ArmyRef victim = ArmyManager::Inst().GetArmy(victimBID);
            if (!n || !victim || !_movement) return false;
            const eng::Vec3 d = victim->position() - _movement->position;
            const float r = static_cast<float>(n->i);
            return d.x * d.x + d.y * d.y + d.z * d.z < r * r;
        }
        default: return false;
    }
}

bool SkillHandler::IsTriggerOnAnyArmyIssueSkill(const SkillInfo& skill, const ArmyRef& caster) const {
    if (Kind(skill) != SkillTrigger::OnIssueSkillFriendCamp || !_armyModel) return false;
    return caster && !IsNone(caster) && caster->model() && caster->model()->Faction == _armyModel->Faction;
}

// ------------------------------------------------------------ queries and removal

SkillHandler::SkillRef SkillHandler::QuerySkill(int skID) const {
    for (const auto& skill : _lstSkill)
        if (skill && skill->skBase && skill->skBase->ID == skID) return skill;
    return nullptr;
}

SkillHandler::SkillRef SkillHandler::QuerySkill(int skType, int skID) const {
    for (const auto& skill : _lstSkill)
        if (skill && skill->skBase && skill->skBase->ID == skID && static_cast<int>(skill->skType) == skType)
            return skill;
    return nullptr;
}

void SkillHandler::RemoveSkill(const std::string& sSkillIDs) {
    // Whole ids only: "1234" names skill 1234, never 12 or 23.
    std::set<int> ids;
    size_t from = 0;
    while (from <= sSkillIDs.size()) {
        size_t to = sSkillIDs.find_first_of(";,", from);
        if (to == std::string::npos) to = sSkillIDs.size();
        if (to > from) {
            try {
                ids.insert(eng::cs::parse_int32(std::string_view(sSkillIDs).substr(from, to - from)));
            } catch (const std::exception&) {
            }
        }
        from = to + 1;
    }
    if (ids.empty()) return;
    for (size_t i = _lstSkill.size(); i-- > 0;) {
        if (i >= _lstSkill.size()) continue;
        const SkillRef skill = _lstSkill[i];
        if (!skill || !ids.count(skill->ID)) continue;
        int& count = _dicSkillCountRecord[skill->ID];
        --count;
        if (count == 0) {
            auto it = std::find(_lstSkill.begin(), _lstSkill.end(), skill);
            if (it != _lstSkill.end()) _lstSkill.erase(it);
        }
    }
}

}  // namespace BattleLogic
