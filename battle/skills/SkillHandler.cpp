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
#include "battle/core/BFConst.h"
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
#include "tools/dev/switches/BattleTestDialog.h"

namespace BattleLogic {
namespace {

// Tells ReadParameters how to parse a trigger's parameter text; None means the trigger gets no
// entry at all.
enum class HandlerParamKind { None, Int, Float };

// Must list each trigger whose predicate calls ParameterOf. A kind left out gets no entry, so
// ParameterOf returns null and the predicate refuses to fire.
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

// A unit without a model is neither hero nor pawn, so the hero and soldier variants of the death
// triggers both reject it.
bool HandlerIsHero(const ArmyRef& unit) { return unit && unit->model() && unit->model()->CardType == ::CardType::Hero; }
bool HandlerIsPawn(const ArmyRef& unit) { return unit && unit->model() && unit->model()->CardType == ::CardType::Pawn; }

}  // namespace

// The loop's callback captures this engine by raw pointer, so the timer must not outlive it.
SkillTriggerEngine::~SkillTriggerEngine() { ZRTimer::Cancel(_timer); }

SkillHandler::SkillHandler() = default;

SkillHandler::~SkillHandler() = default;

// ------------------------------------------------------------ loading

void SkillHandler::OnArmyLoadFinish(const std::shared_ptr<ArmyServiceLocator>& unit) {
    if (!unit) return;
    _army = unit;
    _armyModel = unit->modelRef();
    _movement = unit->movementRef();
    // From here on skills are issued through the unit's own controller, even if a corps had taken
    // that role before.
    _ctrlFromCorps = false;
    // Rebuilds the list from nothing and appends the corps skills at its end, so a corps that
    // loaded earlier does not lose them. Listening starts only after the list is ready.
    InitArmySkills();
    OnEnable();
}

void SkillHandler::OnCorpsLoadFinish(const std::shared_ptr<CorpsServiceLocator>& corps) {
    if (!corps) return;
    _corps = corps;
    // The corps controller is a fallback, used only when no controller can be reached yet; a unit
    // that has one keeps it.
    if (!Controller()) _ctrlFromCorps = true;
    if (!_movement && corps->model && corps->model->hero) _movement = corps->model->hero->movementRef();
    // Appends without clearing. When the unit loaded first, its list had no corps skills yet, and
    // this call adds them; each further call would add them again.
    InitCorpsSkills();
}

CorpsModel* SkillHandler::CorpsModelOf() const {
    // The lock is released on return, so the raw pointer is good only while something else owns
    // the corps. Use it within the call and do not store it.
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

void SkillTriggerEngine::ClearSkillLst() {
    _lstSkill.clear();
    _dicSkillCountRecord.clear();
    _dicSkillTimer.clear();
    // The parameters are keyed by the address of the SkillInfo. They have to go together with the
    // list, or a new skill at a reused address could pick up an old entry.
    _parameters.clear();
}

void SkillHandler::InitArmySkills() {
    ClearSkillLst();
    if (!_armyModel) return;
    // The order of these calls is the order in which passes test and fire the skills. Only the two
    // passive lists have their cooldown set to 0 first; active, camp and corps skills keep what
    // they had.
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

void SkillTriggerEngine::InitSkillLst(const std::vector<SkillRef>& skills) {
    // Null entries are dropped here, and the two helpers below skip them as well, so list, counts
    // and parameters describe the same skills.
    for (const auto& skill : skills)
        if (skill) _lstSkill.push_back(skill);
    AddCountRecord(skills);
    ReadParameters(skills);
}

void SkillTriggerEngine::AddCountRecord(const std::vector<SkillRef>& skills) {
    // Counts copies rather than distinct skills: an ID that occurs in two of the lists gives
    // SkillCount 2.
    for (const auto& skill : skills)
        if (skill) ++_dicSkillCountRecord[skill->ID];
}

void SkillTriggerEngine::ResetPassiveSkillCD(const std::vector<SkillRef>& skills) {
    for (const auto& skill : skills)
        if (skill) skill->RefreshCooldown(0);
}

void SkillTriggerEngine::ReadParameters(const std::vector<SkillRef>& skills) {
    for (const auto& skill : skills) {
        if (!skill || !skill->skBase) continue;
        // Parsing happens once at load, so the predicates, which run on every matching event, only
        // look up a number.
        const HandlerParamKind kind = HandlerParamKindOf(skill->skBase->SkillTrigger);
        if (kind == HandlerParamKind::None) continue;
        Parameter p;
        const std::string& text = skill->skBase->TriggerParameter;
        try {
            if (kind == HandlerParamKind::Int) {
                p.i = eng::cs::parse_int32(text);
                // Integer kinds fill both fields, so a predicate may read either one; float kinds
                // set only f.
                p.f = static_cast<float>(p.i);
            } else {
                p.f = eng::cs::parse_float(text);
            }
            p.ok = true;
        } catch (const std::exception&) {
            // insert reports true only for a new ID, so several copies or units with the same bad
            // skill produce a single log line.
            if (eng::reset_static<HandlerBadParameters>().ids.insert(skill->skBase->ID).second)
                eng::log::error("skill " + std::to_string(skill->skBase->ID) + " trigger " +
                                std::to_string(static_cast<int>(skill->skBase->SkillTrigger)) +
                                ": the trigger parameter \"" + text + "\" is no number; the skill never fires");
        }
        // Stored even when parsing failed, but without ok being set, which ParameterOf treats like
        // a missing entry. The address as key gives two copies with the same ID an entry each.
        _parameters[skill.get()] = p;
    }
}

const SkillTriggerEngine::Parameter* SkillTriggerEngine::ParameterOf(const SkillInfo& skill) const {
    auto it = _parameters.find(&skill);
    return it != _parameters.end() && it->second.ok ? &it->second : nullptr;
}

int SkillTriggerEngine::SkillCount(int skID) const {
    auto it = _dicSkillCountRecord.find(skID);
    return it == _dicSkillCountRecord.end() ? 0 : it->second;
}

// ------------------------------------------------------------ listening

void SkillTriggerEngine::AddListeners() {
    auto self = ListenOwner();
    // The flag keeps a repeated call from subscribing twice, which would run the passes and
    // advance their counters twice for one event.
    if (!self || _listening) return;
    _listening = true;
    BEventSystem& bus = BGame::EventSystem();
    bus.AddEventListener(BEventID::StartBattle, ENG_METHOD(this, SkillTriggerEngine::OnBattleStarted), self);
    bus.AddEventListener(BEventID::FinishBattle, ENG_METHOD(this, SkillTriggerEngine::OnBattleStoped), self);
    bus.AddEventListener(BEventID::IssueSkill, ENG_METHOD(this, SkillTriggerEngine::OnSomeoneIssueSkill), self);
    bus.AddEventListener(BEventID::ArmyRecovered, ENG_METHOD(this, SkillTriggerEngine::OnSomeoneRecover), self);
    bus.AddEventListener(BEventID::ArmyDead, ENG_METHOD(this, SkillTriggerEngine::OnSomeoneDead), self);
    bus.AddEventListener(BEventID::BeforeArmyDmg, ENG_METHOD(this, SkillTriggerEngine::OnSomeoneBeforeDamaged), self);
    bus.AddEventListener(BEventID::AfterArmyDmg, ENG_METHOD(this, SkillTriggerEngine::OnSomeoneAfterDamaged), self);
    bus.AddEventListener(BEventID::CorpEnterAttack, ENG_METHOD(this, SkillTriggerEngine::OnCorpEnterAttackEvent), self);
}

void SkillTriggerEngine::RemoveListeners() {
    auto self = ListenOwner();
    // Mirrors AddListeners: an event added there needs its counterpart here, with the same method
    // and owner.
    if (!self || !_listening) return;
    _listening = false;
    BEventSystem& bus = BGame::EventSystem();
    bus.RemoveEventListener(BEventID::StartBattle, ENG_METHOD(this, SkillTriggerEngine::OnBattleStarted), self);
    bus.RemoveEventListener(BEventID::FinishBattle, ENG_METHOD(this, SkillTriggerEngine::OnBattleStoped), self);
    bus.RemoveEventListener(BEventID::IssueSkill, ENG_METHOD(this, SkillTriggerEngine::OnSomeoneIssueSkill), self);
    bus.RemoveEventListener(BEventID::ArmyRecovered, ENG_METHOD(this, SkillTriggerEngine::OnSomeoneRecover), self);
    bus.RemoveEventListener(BEventID::ArmyDead, ENG_METHOD(this, SkillTriggerEngine::OnSomeoneDead), self);
    bus.RemoveEventListener(BEventID::BeforeArmyDmg, ENG_METHOD(this, SkillTriggerEngine::OnSomeoneBeforeDamaged), self);
    bus.RemoveEventListener(BEventID::AfterArmyDmg, ENG_METHOD(this, SkillTriggerEngine::OnSomeoneAfterDamaged), self);
    bus.RemoveEventListener(BEventID::CorpEnterAttack, ENG_METHOD(this, SkillTriggerEngine::OnCorpEnterAttackEvent), self);
}

void SkillHandler::OnEnable() { AddListeners(); }

void SkillHandler::OnDisable() { RemoveListeners(); }

void SkillHandler::OnDestroy() {
    // Listening stops before the loop is cancelled, so a StartBattle event can no longer start a
    // new one.
    OnDisable();
    CancelLoop();
}

// ------------------------------------------------------------ the owner

int SkillHandler::OwnBid() const { return _armyModel ? _armyModel->Bid : 0; }

// Army1 is only a filler for a missing model; the two predicates that compare factions ask
// HasOwner first.
CardFaction SkillHandler::OwnFaction() const { return _armyModel ? _armyModel->Faction : CardFaction::Army1; }

bool SkillHandler::Origin(eng::Vec3& at) const {
    // On false the output is left untouched, and the distance checks that call this then fail
    // instead of measuring from a made-up point.
    if (!_movement) return false;
    at = _movement->position;
    return true;
}

bool SkillHandler::PassiveSwitch() const { return BattleTestDialog::EnablePassiveSkill; }

bool SkillHandler::ResolveKiller(int casterBID, Killer& killer) const {
    // Returning false would make OnSomeoneDead drop the death. This version accepts it whatever
    // the look-up finds, since the triggers about the victim alone do not need a killer.
    killer.unit = ArmyManager::Inst().GetAliveArmy(casterBID);
    return true;
}

bool SkillHandler::IsOwnCorps(int corpBID) const {
    const CorpsModel* corps = CorpsModelOf();
    // Without a corps of its own the handler asks the unit's model. The model must exist here,
    // which OnCorpEnterAttackEvent checks before calling.
    if (!corps && _armyModel->corps) corps = _armyModel->corps->model.get();
    return corps && corpBID == corps->Bid;
}

// ------------------------------------------------------------ polled passes

bool SkillHandler::IsSatisfyPollingCondition() const {
    auto field = BattleFieldController::inst();
    // Shared by OnUpdate and TriggerPerSecond, so pausing, death or the end of fighting halts both
    // the cooldowns and the per-second triggers.
    return field && field->IsFighting() && _armyModel && !_armyModel->IsDead && !_isPauseSkillCD;
}

void SkillHandler::OnUpdate(float dt) {
    if (!BattleTestDialog::EnableActiveSkill || !IsSatisfyPollingCondition() || _lstSkill.empty()) return;
    ArmyBaseModel& model = *_armyModel;
    newExtraCD = model.ActSkillExtraCD;
    // Only the difference to the last seen bonus is passed on, so an unchanged bonus is not added
    // again on later updates. When it rises from 0 to 2 the change is 2, and a skill with 5 left
    // goes to 7; falling back to 0 gives -2.
    if (!BFUtils::FEqual(newExtraCD, model.PreExtraCD)) {
        changedValue = newExtraCD - model.PreExtraCD;
        model.PreExtraCD = newExtraCD;
        isExtraCDChanged = true;
    }
    for (size_t i = 0; i < _lstSkill.size(); ++i) {
        // The copied reference keeps the skill alive while it is issued, even if it leaves the
        // list meanwhile. The index loop reads the size anew each round for the same reason.
        const SkillRef skill = _lstSkill[i];
        // Cooling and firing exclude each other within one update: a skill that reaches 0 now is
        // first considered for firing on the next one.
        if (skill->CooldownTimer > 0) {
            if (skill->skType == SkType::Active) {
                // A silenced unit's active cooldown stands still.
                if (model.IsMute) continue;
                if (isExtraCDChanged) {
                    skill->RefreshCooldown(skill->CooldownTimer + changedValue);
                    isExtraCDChanged = false;
                }
                const float current = model.ActSkillCurrentCD;
                // A one-time reduction: it is set back to 0 once taken, or the following updates
                // would subtract it again. With 8 left and a value of 3, the skill drops to 5
                // before dt is taken off.
                if (current != 0) {
                    skill->RefreshCooldown(skill->CooldownTimer - current);
                    model.SetDynamic(AttributeType::ActSkillCurrentCD, 0);
                }
            }
            // Reached by skills of other types too; only active ones go through the silence and
            // bonus steps above.
            skill->RefreshCooldown(skill->CooldownTimer - dt);
        } else if (IsTriggeredAutomated(*skill)) {
            ProcessTriggerSkill(skill, nullptr);
        }
    }
}

bool SkillHandler::IsTriggeredAutomated(const SkillInfo& skill) const {
    if (!IsTriggeredOnCD(skill) || !_armyModel) return false;
    // Units outside Army1 use their ready skills on their own. In Army1, the main player's units
    // do so when the HUD's auto switch is on, and teammates' units regardless of that switch.
    if (_armyModel->Faction != CardFaction::Army1) return true;
    auto players = BPlayerManager::Inst();
    if (!players) return false;
    auto field = BattleFieldController::inst();
    const BattleFieldUIController* hud = field ? field->BUIController() : nullptr;
    if (hud && hud->IsAutoSkill && players->CheckMainPlayer(_armyModel->Pid)) return true;
    return players->CheckTeammate(_armyModel->Pid);
}

void SkillTriggerEngine::StartLoop() {
    // Both the battle start and InitSummonUnit lead here; cancelling first keeps a second start
    // from leaving two loops that tick side by side.
    ZRTimer::Cancel(_timer);
    // A tick that comes after the owner is gone does nothing, and the locked reference keeps the
    // owner alive until the pass has ended.
    std::weak_ptr<const void> weak = ListenOwner();
    _timer = ZRTimer::Loop(1, nullptr, [this, weak](IParam* p) {
        if (auto keep = weak.lock()) TriggerPerSecond(p);
    });
}

void SkillTriggerEngine::CancelLoop() {
    ZRTimer::Cancel(_timer);
    _timer = nullptr;
}

void SkillTriggerEngine::OnBattleStarted(IParam*) { StartLoop(); }

// Starts the loop without waiting for the StartBattle event, which a unit summoned in mid-battle
// would not receive.
void SkillTriggerEngine::InitSummonUnit() { StartLoop(); }

void SkillTriggerEngine::OnBattleStoped(IParam*) {
    if (!_timer) return;
    ZRTimer::Cancel(_timer);
    _timer = nullptr;
}

void SkillTriggerEngine::TriggerPerSecond(IParam*) {
    // Ticks refused here never reach the predicates, so the counts for MultipleSecond stand still
    // meanwhile.
    if (!PassiveSwitch() || !IsSatisfyPollingCondition()) return;
    Pass([this](const SkillInfo& s) { return IsTriggeredOnPerSecond(s); });
}

// ------------------------------------------------------------ passes

template <class Pred>
void SkillTriggerEngine::Pass(Pred&& pred) {
    // Issuing a skill may change the list, hence the index instead of iterators and the copied
    // reference.
    for (size_t i = 0; i < _lstSkill.size(); ++i) {
        const SkillRef skill = _lstSkill[i];
        // The test of skBase guards Kind and the predicates, which dereference it unchecked. Some
        // predicates advance counters, so pred must run exactly once for each entry and event.
        if (skill && skill->skBase && pred(*skill)) ProcessTriggerSkill(skill, nullptr);
    }
}

void SkillHandler::ProcessTriggerSkill(const SkillRef& skill, const std::shared_ptr<TargetLists>& originalTargets) {
    SkillController* ctrl = Controller();
    // With no controller the trigger is lost, not postponed: counters its predicate has advanced
    // or reset stay that way.
    if (!ctrl) return;
    ctrl->IssueSkill(skill, _movement ? _movement->position : eng::Vec3{}, originalTargets);
}

SkillTrigger SkillTriggerEngine::Kind(const SkillInfo& skill) { return skill.skBase->SkillTrigger; }

void SkillTriggerEngine::OnBattleStart() {
    // OnBattleStarted only starts the loop and does not lead here, so these skills need this call
    // of their own.
    Pass([](const SkillInfo& s) { return Kind(s) == SkillTrigger::OnBattleStart; });
}

void SkillTriggerEngine::OnMountDeadTrigger() {
    // No bus listener here leads to this method, so it asks the switch itself. Passes reached from
    // a listener rely on the listener's check.
    if (!PassiveSwitch()) return;
    Pass([](const SkillInfo& s) { return Kind(s) == SkillTrigger::OnMountDead; });
}

void SkillTriggerEngine::OnAffectMoveEnd(int affectID) {
    if (!PassiveSwitch()) return;
    Pass([this, affectID](const SkillInfo& s) { return IsTriggeredOnAffectMoveEnd(s, affectID); });
}

void SkillTriggerEngine::OnAttackCrit() {
    if (!PassiveSwitch()) return;
    Pass([](const SkillInfo& s) { return Kind(s) == SkillTrigger::OnAttackCrit; });
}

void SkillTriggerEngine::OnBeCharged(const ArmyRef& caster) {
    if (!PassiveSwitch()) return;
    for (size_t i = 0; i < _lstSkill.size(); ++i) {
        const SkillRef skill = _lstSkill[i];
        if (!skill || !skill->skBase || Kind(*skill) != SkillTrigger::OnBeCharged) continue;
        // The charging unit is handed over as the only target, one group with one member. Pass
        // cannot be used here because it issues with null targets.
        ProcessTriggerSkill(skill, std::make_shared<TargetLists>(TargetLists{{caster}}));
    }
}

void SkillTriggerEngine::OnEnterBlock() {
    if (!PassiveSwitch()) return;
    Pass([](const SkillInfo& s) { return Kind(s) == SkillTrigger::OnEnterBlock; });
}

void SkillTriggerEngine::OnAnyArmyIssueSkill(const ArmyRef& caster) {
    Pass([this, &caster](const SkillInfo& s) { return IsTriggerOnAnyArmyIssueSkill(s, caster); });
}

void SkillTriggerEngine::OnSufferedCure() {
    Pass([](const SkillInfo& s) { return Kind(s) == SkillTrigger::OnCured; });
}

void SkillTriggerEngine::OnIssueCure(const ArmyRef&) {
    Pass([](const SkillInfo& s) { return Kind(s) == SkillTrigger::OnIssueCure; });
}

void SkillTriggerEngine::OnSelfDead() {
    // Does not ask the polling condition, which refuses dead units and would therefore block
    // exactly these skills.
    Pass([](const SkillInfo& s) { return Kind(s) == SkillTrigger::SelfDead; });
}

void SkillTriggerEngine::OnAnyOtherArmyDead(const ArmyRef& killer, const ArmyRef& victim) {
    // Wraps a plain unit as a killer that is not the battle field, so both entry points share one
    // predicate.
    OnAnyOtherArmyDeadBy(Killer{killer, false}, victim);
}

void SkillTriggerEngine::OnAnyOtherArmyDeadBy(const Killer& killer, const ArmyRef& victim) {
    Pass([&](const SkillInfo& s) { return IsTriggeredOnAnyOtherArmyDead(s, killer, victim); });
}

void SkillTriggerEngine::BeforeSufferSkill() {
    Pass([](const SkillInfo& s) { return Kind(s) == SkillTrigger::BeforeSufferSkill; });
}

void SkillTriggerEngine::BeforeIssueSkill() {
    Pass([](const SkillInfo& s) { return Kind(s) == SkillTrigger::BeforeIssueSkill; });
}

void SkillTriggerEngine::OnSufferedDamage(const NetCasterData&, float damage) {
    Pass([this, damage](const SkillInfo& s) { return IsTriggerOnSufferedDamage(s, damage); });
}

void SkillTriggerEngine::OnSufferedAttack(const NetCasterData&, float) {
    Pass([this](const SkillInfo& s) { return IsTriggerOnSufferedAttack(s); });
}

void SkillTriggerEngine::OnIssuedDamage(int victimBID) {
    Pass([this, victimBID](const SkillInfo& s) { return IsTriggerOnIssuedDamage(s, victimBID); });
}

void SkillTriggerEngine::OnIssuedAttack() {
    Pass([this](const SkillInfo& s) { return IsTriggerOnIssuedAttack(s); });
}

void SkillTriggerEngine::OnIssuedSkill() {
    Pass([](const SkillInfo& s) { return Kind(s) == SkillTrigger::OnIssuedSkill; });
}

void SkillTriggerEngine::OnCorpEnterAttack() {
    Pass([](const SkillInfo& s) { return Kind(s) == SkillTrigger::OnCorpEnterAttack; });
}

// ------------------------------------------------------------ bus listeners

void SkillTriggerEngine::OnSomeoneIssueSkill(IParam* param) {
    if (!PassiveSwitch()) return;
    auto* p = dynamic_cast<IssueSkillEvtParam*>(param);
    // Only active skills are passed on, so a skill of another type fired by this trigger does not
    // set it off again.
    if (!p || p->skType != SkType::Active) return;
    OnAnyArmyIssueSkill(ArmyManager::Inst().GetAliveArmy(p->casterBID));
}

void SkillTriggerEngine::OnSomeoneRecover(IParam* param) {
    if (!PassiveSwitch() || !_armyModel) return;
    auto* p = dynamic_cast<ArmyRecoveredEvtParam*>(param);
    if (!p) return;
    // Both ids are copied before the first pass, which may raise further events. A unit that heals
    // itself runs both passes, the cured one first.
    const int victim = p->victimBID, caster = p->casterBID;
    if (victim == OwnBid()) OnSufferedCure();
    if (caster == OwnBid()) OnIssueCure(ArmyManager::Inst().GetAliveArmy(victim));
}

void SkillTriggerEngine::OnSomeoneDead(IParam* param) {
    if (!PassiveSwitch() || !HasOwner()) return;
    auto* p = dynamic_cast<ArmyDeadEvtParam*>(param);
    if (!p) return;
    // A unit's own death runs only the SelfDead skills; returning here keeps it from also counting
    // as another unit's death.
    if (p->victimBID == OwnBid()) {
        OnSelfDead();
        return;
    }
    const int victimBID = p->victimBID;
    Killer killer;
    if (!ResolveKiller(p->casterBID, killer)) return;
    // The victim is fetched with GetArmy, unlike the killer, because a look-up limited to living
    // units would not suit a unit that has just died.
    OnAnyOtherArmyDeadBy(killer, ArmyManager::Inst().GetArmy(victimBID));
}

void SkillTriggerEngine::OnSomeoneBeforeDamaged(IParam* param) {
    if (!PassiveSwitch() || !HasOwner()) return;
    auto* p = dynamic_cast<BeforeArmyDmgEvtParam*>(param);
    // Attack damage is ignored at this stage; both triggers concern skill damage only.
    if (!p || p->dmgSrcType != DamageSrcType::SkillDamage) return;
    const int victim = p->victimBID, caster = p->casterBID;
    if (victim == OwnBid()) BeforeSufferSkill();
    if (caster == OwnBid()) BeforeIssueSkill();
}

void SkillTriggerEngine::OnSomeoneAfterDamaged(IParam* param) {
    if (!PassiveSwitch() || !HasOwner()) return;
    auto* p = dynamic_cast<AfterArmyDmgEvtParam*>(param);
    if (!p) return;
    // The record is shared: keep its values before any pass raises another event.
    const int victim = p->victimBID, caster = p->casterBID;
    const float damage = p->damage;
    const DamageSrcType src = p->dmgSrcType;
    // A critical hit counts as an attack. It runs the suffered damage and suffered attack passes
    // for the victim, then the issued damage and issued attack passes for the caster. Skill damage
    // ends in OnIssuedSkill instead of OnIssuedAttack, and other sources run the two damage passes
    // alone.
    const bool attack = src == DamageSrcType::AttackDamage || src == DamageSrcType::CritDamage;
    if (victim == OwnBid()) {
        const NetCasterData casterData(caster);
        OnSufferedDamage(casterData, damage);
        if (attack || src == DamageSrcType::SkillDamage) OnSufferedAttack(casterData, damage);
    }
    if (caster == OwnBid()) {
        OnIssuedDamage(victim);
        if (attack) OnIssuedAttack();
        else if (src == DamageSrcType::SkillDamage) OnIssuedSkill();
    }
}

void SkillTriggerEngine::OnCorpEnterAttackEvent(IParam* param) {
    if (!PassiveSwitch() || !_armyModel) return;
    auto* p = dynamic_cast<CorpEnterAttackEvtParam*>(param);
    if (!p) return;
    if (IsOwnCorps(p->corpBID)) OnCorpEnterAttack();
}

// ------------------------------------------------------------ predicates

bool SkillTriggerEngine::EveryNth(int& counter, int n) {
    ++counter;
    // With n = 3 the first two calls give false, and the third gives true and resets the counter.
    // n = 0 fires on every call, and testing it first avoids a division by zero.
    if (n != 0 && counter % n != 0) return false;
    counter = 0;
    return true;
}

bool SkillTriggerEngine::IsTriggeredOnCD(const SkillInfo& skill) const {
    // A skill without a cooldown is not issued automatically, since nothing would hold it back
    // from firing on each update.
    return Kind(skill) == SkillTrigger::Active && skill.skBase->CD > 0 && skill.CooldownTimer <= 0;
}

bool SkillTriggerEngine::IsTriggeredOnPerSecond(const SkillInfo& skill) {
    switch (Kind(skill)) {
        case SkillTrigger::PerSecond: return true;
        case SkillTrigger::MultipleSecond: {
            const Parameter* n = ParameterOf(skill);
            if (!n) return false;
            int& seconds = _dicSkillTimer[skill.ID];
            // The value from before the increment is compared: with parameter 3 the ticks read 0,
            // 1, 2 and 3, and the one that reads 3 fires and resets the count.
            const int read = seconds++;
            if (static_cast<float>(read) < n->f) return false;
            seconds = 0;
            return true;
        }
        case SkillTrigger::OnSpeedUpperThreshold: {
            const Parameter* n = ParameterOf(skill);
            if (!n || !_armyModel || !_movement || _armyModel->IsCharge) return false;
            // The parameter is a percentage of the original move speed: with 150 and an original
            // speed of 4, the unit must reach 6. Charging units are ruled out above.
            return _movement->speed >= _armyModel->GetOrigin(AttributeType::MoveSpeed) * n->f * 0.01f;
        }
        default: return false;
    }
}

bool SkillTriggerEngine::IsTriggeredOnAffectMoveEnd(const SkillInfo& skill, int affectID) const {
    if (Kind(skill) != SkillTrigger::OnAffectMoveEnd) return false;
    const Parameter* n = ParameterOf(skill);
    // The parameter holds the affect id raised by 1000, so the end of affect 5 matches the
    // parameter 1005.
    return n && n->i == affectID + 1000;
}

bool SkillTriggerEngine::Within(const ArmyRef& victim, float n) const {
    eng::Vec3 origin;
    if (!victim || !Origin(origin)) return false;
    const eng::Vec3 d = victim->position() - origin;
    // Compares squares to save the root. The height difference counts, and a victim exactly at
    // distance n is still inside.
    return d.x * d.x + d.y * d.y + d.z * d.z <= n * n;
}

bool SkillTriggerEngine::IsTriggeredOnAnyOtherArmyDead(const SkillInfo& skill, const Killer& killer,
                                                       const ArmyRef& victim) const {
    if (!HasOwner()) return false;
    const SkillTrigger kind = Kind(skill);
    const CardFaction mine = OwnFaction();
    // A victim without a model is neither friend nor enemy, so the triggers for either side both
    // reject it.
    const bool friendVictim = victim && victim->model() && victim->model()->Faction == mine;
    const bool enemyVictim = victim && victim->model() && victim->model()->Faction != mine;
    // The battle field's skills kill as (-1000, Army1).
    const ArmyRef& unit = killer.unit;
    const bool livingKiller = killer.battleField || (unit && !IsNone(unit) && unit->model());
    // The 0 and the Army1 used when there is no killer are fillers; they are only compared behind
    // livingKiller.
    const int killerBid = killer.battleField ? BFConst::BattleFieldSkillCasterBid : livingKiller ? unit->model()->Bid : 0;
    const CardFaction killerFaction =
        killer.battleField ? CardFaction::Army1 : livingKiller ? unit->model()->Faction : CardFaction::Army1;
    const bool selfKill = livingKiller && killerBid == OwnBid();
    // Looks at the killer's side alone, so the owner's own kills count as friendly ones too.
    const bool friendKill = livingKiller && killerFaction == mine;
    // Evaluated only by the range kinds, the last test in each of them; the other kinds have no
    // parameter and would fail it.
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

bool SkillTriggerEngine::IsTriggerOnSufferedDamage(const SkillInfo& skill, float damage) {
    if (!_armyModel) return false;
    const SkillTrigger kind = Kind(skill);
    const Parameter* n = ParameterOf(skill);
    const int hp = _armyModel->Hp;
    const int maxHp = _armyModel->MaxHp;
    switch (kind) {
        case SkillTrigger::OnLostBloodRatio:
            // The parameter is the share already lost: with 30 and 1000 maximum, this holds at 700
            // or less, and again on each later hit while health stays there.
            return n && static_cast<float>(hp) <= static_cast<float>(100 - n->i) / 100.0f * static_cast<float>(maxHp);
        case SkillTrigger::OnEveryLoseXBlood: {
            if (!n) return false;
            // With 1000 maximum and parameter 10, a step is 100 health. At count 2 the skill needs
            // 200 lost, then the count becomes 3 and 300 are needed. A hit that crosses several
            // steps fires once, and healing does not take the count back.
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
            // Only the threshold is taken off, so the surplus counts towards the next time: with
            // 100, hits of 70 and 50 add up to 120, fire, and leave 20.
            sufferDamageValue -= static_cast<float>(n->i);
            return true;
        }
        default: return false;
    }
}

bool SkillTriggerEngine::IsTriggerOnSufferedAttack(const SkillInfo& skill) {
    switch (Kind(skill)) {
        case SkillTrigger::OnSufferedAttack: return true;
        case SkillTrigger::OnSufferedAttackMultiple: {
            const Parameter* n = ParameterOf(skill);
            return n && EveryNth(sufferAtkCount, n->i);
        }
        default: return false;
    }
}

bool SkillTriggerEngine::IsTriggerOnIssuedAttack(const SkillInfo& skill) {
    switch (Kind(skill)) {
        case SkillTrigger::OnIssuedAttacke: return true;
        case SkillTrigger::OnIssuedAttackMultiple: {
            const Parameter* n = ParameterOf(skill);
            return n && EveryNth(attackCount, n->i);
        }
        case SkillTrigger::OnIssuedAttackeRatio: {
            const Parameter* n = ParameterOf(skill);
            // A chance and not a count: each attack rolls anew, and no state is kept between
            // attacks.
            return n && BFUtils::CheckRndRate(n->f);
        }
        default: return false;
    }
}

bool SkillTriggerEngine::IsTriggerOnIssuedDamage(const SkillInfo& skill, int victimBID) {
    switch (Kind(skill)) {
        case SkillTrigger::OnIssuedDamageMultiple: {
            const Parameter* n = ParameterOf(skill);
            return n && EveryNth(IssueDmgCount, n->i);
        }
        case SkillTrigger::OnDistToVictimLessThanParam: {
            // Measured to the damaged unit, not to the unit itself.
            const Parameter* n = ParameterOf(skill);
            const ArmyRef victim = ArmyManager::Inst().GetArmy(victimBID);
            eng::Vec3 origin;
            if (!n || !victim || !Origin(origin)) return false;
            const eng::Vec3 d = victim->position() - origin;
            const float r = static_cast<float>(n->i);
            // Strictly less, unlike Within: a victim exactly at the parameter's distance does not
            // trigger the skill.
            return d.x * d.x + d.y * d.y + d.z * d.z < r * r;
        }
        default: return false;
    }
}

bool SkillTriggerEngine::IsTriggerOnAnyArmyIssueSkill(const SkillInfo& skill, const ArmyRef& caster) const {
    if (Kind(skill) != SkillTrigger::OnIssueSkillFriendCamp || !HasOwner()) return false;
    // Only the faction is compared, so the owner's own active skills set this off as well as those
    // of its allies.
    return caster && !IsNone(caster) && caster->model() && caster->model()->Faction == OwnFaction();
}

// ------------------------------------------------------------ queries and removal

SkillTriggerEngine::SkillRef SkillTriggerEngine::QuerySkill(int skID) const {
    // Matches the ID of the base record, whereas SkillCount and RemoveSkill go by the ID in the
    // SkillInfo itself. The first match in list order is returned.
    for (const auto& skill : _lstSkill)
        if (skill && skill->skBase && skill->skBase->ID == skID) return skill;
    return nullptr;
}

SkillTriggerEngine::SkillRef SkillTriggerEngine::QuerySkill(int skType, int skID) const {
    for (const auto& skill : _lstSkill)
        if (skill && skill->skBase && skill->skBase->ID == skID && static_cast<int>(skill->skType) == skType)
            return skill;
    return nullptr;
}

void SkillTriggerEngine::RemoveSkill(const std::string& sSkillIDs) {
    // Whole ids only: "1234" names skill 1234, never 12 or 23.
    std::set<int> ids;
    size_t from = 0;
    // Running up to and including the length lets the last piece end at the end of the text:
    // "12;34" is cut at 0 to 2 and 3 to 5, then from becomes 6 and the loop ends. Empty pieces, as
    // in "12;;34", are passed over.
    while (from <= sSkillIDs.size()) {
        size_t to = sSkillIDs.find_first_of(";,", from);
        if (to == std::string::npos) to = sSkillIDs.size();
        if (to > from) {
            try {
                // A piece that is no number is dropped, and the ids around it still take effect.
                ids.insert(eng::cs::parse_int32(std::string_view(sSkillIDs).substr(from, to - from)));
            } catch (const std::exception&) {
            }
        }
        from = to + 1;
    }
    if (ids.empty()) return;
    // Walks from the back, so that erasing an entry does not shift those still to be visited.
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
