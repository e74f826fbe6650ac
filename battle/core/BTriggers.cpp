/*
 * Turns battle notifications and clock ticks into calls of Trigger. Bind parses the parameter cell
 * into a threshold, OnInit adds the listener or notes the start time, and the handlers test their
 * condition against it. The unit-based kinds share ArmyNoticeBTrigger, which remembers what it
 * listens to and stops after the first hit. Bind has to run before the first notice or tick, since
 * the thresholds are zero until then.
 */
#include "battle/core/BTriggers.h"

#include "battle/ArmyBaseModel.h"
#include "battle/core/BChronosComp.h"
#include "battle/core/Battle.h"
#include "battle/core/EventDef.h"
#include "battle/units/ArmyManager.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "framework/HotHelper.h"

namespace BattleLogic {

namespace {

// Returns a reference into the caller's vector; an empty vector throws instead of reading as an
// empty cell.
const std::string& Cell(const std::vector<std::string>& param) {
    if (param.empty()) throw eng::ArgumentError("trigger without its parameter cell");
    return param[0];
}

// "30" becomes about 0.3, the same scale as HpRatio().
float Percent(std::string_view text) { return eng::cs::parse_float(text) * 0.01f; }

// The model of a known hero unit of the registry, or none.
const ArmyBaseModel* HeroModel(int bid) {
    // Pawns and unknown ids give null. The result owns nothing, so use it within the notice and do
    // not store it.
    auto army = ArmyManager::Inst().GetArmy(bid);
    const ArmyBaseModel* model = army ? army->model() : nullptr;
    return model && model->CardType == CardType::Hero ? model : nullptr;
}

}  // namespace

// The class name itself becomes the text key, so renaming a class also changes the key that
// configuration must use.
#define ZR_BTRIGGER_COMMAND(Kind)                                                        \
    std::string Kind::Command = #Kind;                                                   \
    void Kind::RegisterMembers(eng::rt::ClassBuilder<Kind>& c) { c.static_field("Command", &Kind::Command); }

ZR_BTRIGGER_COMMAND(BattleStartBTrigger)
ZR_BTRIGGER_COMMAND(BattleEndBTrigger)
ZR_BTRIGGER_COMMAND(TimerBTrigger)
ZR_BTRIGGER_COMMAND(KillArmyCountBTrigger)
ZR_BTRIGGER_COMMAND(LocalHeroHpBTrigger)
ZR_BTRIGGER_COMMAND(EnemyHeroHpBTrigger)
ZR_BTRIGGER_COMMAND(SpecificHeroHpBTrigger)
#undef ZR_BTRIGGER_COMMAND

void ArmyNoticeBTrigger::RegisterMembers(eng::rt::ClassBuilder<ArmyNoticeBTrigger>&) {}
void SideHeroHpBTrigger::RegisterMembers(eng::rt::ClassBuilder<SideHeroHpBTrigger>&) {}

// ------------------------------------------------------------ battle start and end

void BattleStartBTrigger::OnInit() {
    if (auto battle = Battle::current())
        battle->GetEvent<EVENT_DEF::ON_BATTLE_START>().AddListener(ENG_METHOD(this, BattleStartBTrigger::OnBattleStart));
}
void BattleStartBTrigger::OnDispose() {
    // Removal names the same object and method as OnInit did; without a current battle there is no
    // event to leave.
    if (auto battle = Battle::current())
        battle->GetEvent<EVENT_DEF::ON_BATTLE_START>().RemoveListener(
            ENG_METHOD(this, BattleStartBTrigger::OnBattleStart));
}

void BattleEndBTrigger::OnInit() {
    if (auto battle = Battle::current())
        battle->GetEvent<EVENT_DEF::ON_BATTLE_END>().AddListener(ENG_METHOD(this, BattleEndBTrigger::OnBattleEnd));
}
void BattleEndBTrigger::OnDispose() {
    if (auto battle = Battle::current())
        battle->GetEvent<EVENT_DEF::ON_BATTLE_END>().RemoveListener(ENG_METHOD(this, BattleEndBTrigger::OnBattleEnd));
}

// ------------------------------------------------------------ timer

void TimerBTrigger::Bind(const std::vector<std::string>& param) { emitTime = eng::cs::parse_int32(Cell(param)); }

// Waiting is measured from here, not from Bind.
void TimerBTrigger::OnInit() { startTime = BChronosComp::TimeSec(); }

void TimerBTrigger::OnUpdate(float) {
    // With a start at 12 and an emitTime of 30, second 41 gives 29 and waits, second 42 gives 30
    // and fires. An emitTime of 0 fires on the first update.
    if (triggered || BChronosComp::TimeSec() - startTime < emitTime) return;
    // Set before the callback, so an update that arrives during it cannot fire again.
    triggered = true;
    Trigger();
}

// ------------------------------------------------------------ unit notices

void ArmyNoticeBTrigger::ListenDead() {
    if (auto battle = Battle::current()) {
        battle->GetEvent<EVENT_DEF::ON_ARMY_DEAD>().AddListener(ENG_METHOD(this, ArmyNoticeBTrigger::OnArmyDead));
        // Noted only when a listener was really added, so StopListening removes just what was
        // registered.
        _dead = true;
    }
}
void ArmyNoticeBTrigger::ListenDamaged() {
    if (auto battle = Battle::current()) {
        battle->GetEvent<EVENT_DEF::ON_POST_ARMY_DAMAGED>().AddListener(
            ENG_METHOD(this, ArmyNoticeBTrigger::OnPostArmyDamaged));
        _damaged = true;
    }
}
// May run twice, from FireOnce and again from OnDispose: the cleared flags make the second call do
// nothing.
void ArmyNoticeBTrigger::StopListening() {
    auto battle = Battle::current();
    if (battle && _dead)
        battle->GetEvent<EVENT_DEF::ON_ARMY_DEAD>().RemoveListener(ENG_METHOD(this, ArmyNoticeBTrigger::OnArmyDead));
    if (battle && _damaged)
        battle->GetEvent<EVENT_DEF::ON_POST_ARMY_DAMAGED>().RemoveListener(
            ENG_METHOD(this, ArmyNoticeBTrigger::OnPostArmyDamaged));
    _dead = _damaged = false;
}
void ArmyNoticeBTrigger::FireOnce() {
    Trigger();
    StopListening();
}

void KillArmyCountBTrigger::Bind(const std::vector<std::string>& param) {
    emitCount = static_cast<float>(eng::cs::parse_int32(Cell(param)));
}
void KillArmyCountBTrigger::OnArmyDead(int victim, int) {
    auto army = ArmyManager::Inst().GetArmy(victim);
    // The victim must still be in the registry with its model when the notice arrives, or its
    // death is not counted.
    if (!army || !army->model() || army->model()->Faction != CardFaction::Army2) return;
    ++_killEnemyCount;
    // With an emitCount of 3 the first two deaths only count and the third fires.
    if (emitCount <= static_cast<float>(_killEnemyCount)) FireOnce();
}

void SideHeroHpBTrigger::Bind(const std::vector<std::string>& param) { emitParam = Percent(Cell(param)); }
void SideHeroHpBTrigger::OnPostArmyDamaged(int victim, int, float, DamageSrcType) {
    const ArmyBaseModel* model = HeroModel(victim);
    // Tested only when damage is reported, so a hero already under the limit fires at its next
    // hit. For "30", a ratio of 0.29 fires and 0.31 does not.
    if (model && model->Faction == _side && model->HpRatio() <= emitParam) FireOnce();
}

// "30;1001" gives a ratio of about 0.3 and card 1001; pieces after the second are ignored.
void SpecificHeroHpBTrigger::Bind(const std::vector<std::string>& param) {
    const auto pieces = HotHelper::Split(Cell(param), ';');
    if (pieces.size() < 2) throw eng::FormatError("SpecificHeroHpBTrigger needs \"percent;cardId\": " + Cell(param));
    emitHpRatio = Percent(pieces[0]);
    heroBID = eng::cs::parse_int32(pieces[1]);
}
void SpecificHeroHpBTrigger::OnPostArmyDamaged(int victim, int, float, DamageSrcType) {
    const ArmyBaseModel* model = HeroModel(victim);
    // heroBID is matched with the model's CardId, not with the victim id that the notice carries.
    if (model && model->CardId == heroBID && model->HpRatio() <= emitHpRatio) FireOnce();
}

}  // namespace BattleLogic
