/*
 * Carries out scripted battle events. Where an event has parameters, OnInit reads them from its
 * cell into fields and OnStart acts on those fields, so OnInit has to run first; the dialogue kind
 * instead parses and acts in OnSimulate. Some effects go out as events of the current battle,
 * while heals and ambushes look up corps through ArmyManager by side, group position or both. The
 * ambush kinds build on Summon and Place from SummonBEvent. RegisterBEventClasses enters the
 * trigger and event classes in the class registry.
 */
#include "battle/core/BEventKinds.h"

#include <utility>

#include "battle/BattleHooks.h"
#include "battle/core/BFConst.h"
#include "battle/core/BFUtils.h"
#include "battle/core/BTriggers.h"
#include "battle/core/Battle.h"
#include "battle/core/EventDef.h"
#include "battle/units/ArmyManager.h"
#include "battle/view/BCameraComp.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "framework/HotHelper.h"
#include "presentation/audio/AudioManager.h"
#include "ui/alerts/AlertManager.h"

namespace BattleLogic {

namespace {

// The ";" pieces of a cell; fewer than `count` is a configuration error.
std::vector<std::string> Pieces(const std::string& cell, size_t count) {
    // Surplus pieces are returned too. PlayPlateBEvent relies on this: it asks for two and checks
    // for the optional third and fourth itself.
    auto pieces = HotHelper::Split(cell, ';');
    if (pieces.size() < count)
        throw eng::FormatError("event_params \"" + cell + "\" needs " + std::to_string(count) + " pieces");
    return pieces;
}

// The cell gives the side as the number of a CardFaction value; the cast adds no range check.
CardFaction Faction(std::string_view text) { return static_cast<CardFaction>(eng::cs::parse_int32(text)); }


// Throws instead of returning null, so callers can chain GetEvent straight onto the result. The
// returned shared pointer also keeps the battle alive until the calling statement has finished.
std::shared_ptr<Battle> Current() {
    auto battle = Battle::current();
    if (!battle) throw eng::NullReferenceError("no current battle");
    return battle;
}

// Side and position must both match. The result is empty when no corps does, so callers have to
// test it.
CorpsRef FindCorps(CardFaction faction, int32_t groupPos) {
    return ArmyManager::Inst().QueryOneCorp([&](const CorpsRef& corps) {
        return corps->model->GroupPos == groupPos && corps->model->Faction == faction;
    });
}

// A missing hero or pawn, or one without a controller, is skipped and the rest of the corps is
// still healed.
void HealCorps(const CorpsServiceLocator& corps) {
    if (auto& hero = corps.model->hero; hero && hero->controller()) hero->controller()->HealFullHealth();
    for (const auto& pawn : corps.model->pawns)
        if (pawn && pawn->controller()) pawn->controller()->HealFullHealth();
}

}  // namespace

// The class name itself becomes the Command text that key() returns, so DialogBEvent answers to
// "DialogBEvent". Renaming a class therefore changes its key, and the spelling of
// AmhushOneSiteContinuedBEvent is part of its key as well.
#define ZR_BEVENT_COMMAND(Kind)  \
    std::string Kind::Command = #Kind; \
    void Kind::RegisterMembers(eng::rt::ClassBuilder<Kind>& c) { c.static_field("Command", &Kind::Command); }

ZR_BEVENT_COMMAND(DialogBEvent)
ZR_BEVENT_COMMAND(MiniTipBEvent)
ZR_BEVENT_COMMAND(BattleEndBEvent)
ZR_BEVENT_COMMAND(AmbushAroundHeroBEvent)
ZR_BEVENT_COMMAND(AmbushOneSiteBEvent)
ZR_BEVENT_COMMAND(AmhushOneSiteContinuedBEvent)
ZR_BEVENT_COMMAND(HealOneCorpBEvent)
ZR_BEVENT_COMMAND(HealOneCampBEvent)
ZR_BEVENT_COMMAND(ChangeBGMBEvent)
ZR_BEVENT_COMMAND(PlayCGBEvent)
ZR_BEVENT_COMMAND(PlayPlateBEvent)
ZR_BEVENT_COMMAND(CameraShakeBEvent)
ZR_BEVENT_COMMAND(CameraFlickerBEvent)
ZR_BEVENT_COMMAND(HeroEvolutionBEvent)
#undef ZR_BEVENT_COMMAND

void OnceBEvent::RegisterMembers(eng::rt::ClassBuilder<OnceBEvent>&) {}
// Like OnceBEvent, this is a shared base without a Command of its own, so it has no member to
// expose.
void SummonBEvent::RegisterMembers(eng::rt::ClassBuilder<SummonBEvent>&) {}

// ------------------------------------------------------------ simple kinds

int32_t DialogBEvent::OnSimulate(float) {
    const auto pieces = Pieces(data.EventParams, 2);
    const std::string& dialogueId = pieces[0];
    const int32_t mode = eng::cs::parse_int32(pieces[1]);
    // Mode 1 holds the battle while the dialogue is up. The pause is raised before the dialogue is
    // shown, so even a callback that ran immediately would release a pause already in force.
    if (mode == 1) {
        Current()->GetEvent<EVENT_DEF::COMMAND_PAUSE_BY_TAG>().Call(kPauseTag, true);
        // The callback may run long after this event has returned, so it captures no battle and
        // looks up the current one again, doing nothing if there is none. It must release with the
        // same tag that set the pause.
        BattleHooks::showAdvDialogue(dialogueId, [] {
            if (auto battle = Battle::current())
                battle->GetEvent<EVENT_DEF::COMMAND_PAUSE_BY_TAG>().Call(kPauseTag, false);
        });
    } else if (mode == 0) {
        // Mode 0 shows the dialogue over a running battle, with nothing to release afterwards.
        // Other modes show no dialogue.
        BattleHooks::showAdvDialogue(dialogueId, nullptr);
    }
    // Success is reported without waiting for the dialogue to close; in mode 1 the pause is what
    // holds the battle.
    return SUCCESS;
}

void MiniTipBEvent::OnStart() { AlertManager::ShowMini(tipStr, kShowTime); }

void BattleEndBEvent::OnInit() { flag = eng::cs::parse_int32(data.EventParams); }
void BattleEndBEvent::OnStart() {
    // Only 1 and 0 raise the end event; another number leaves the battle running.
    if (flag == 1) Current()->GetEvent<EVENT_DEF::ON_BATTLE_END>().Call(BattleResult::VICTORY);
    else if (flag == 0) Current()->GetEvent<EVENT_DEF::ON_BATTLE_END>().Call(BattleResult::LOSE);
}

void ChangeBGMBEvent::OnStart() { AudioManager::PlayBGM(bgmPath, false); }

void PlayCGBEvent::OnStart() { Current()->GetEvent<EVENT_DEF::COMMAND_PLAY_CG>().Call(videoName); }

void PlayPlateBEvent::OnInit() {
    const auto pieces = Pieces(data.EventParams, 2);
    resName = pieces[0];
    duration = eng::cs::parse_float(pieces[1]);
    // The position is used only when both coordinates are given, and the sign of the second is
    // flipped: "plate;2;100;50" gives (100, -50, 0). With two or three pieces the position stays
    // zero.
    pos = pieces.size() >= 4 ? eng::Vec3{eng::cs::parse_float(pieces[2]), -eng::cs::parse_float(pieces[3]), 0}
                             : eng::Vec3{};
}
void PlayPlateBEvent::OnStart() { Current()->GetEvent<EVENT_DEF::COMMAND_PLAY_PLATE>().Call(resName, pos, duration); }

void CameraShakeBEvent::OnStart() {
    // Without a camera component the shake is skipped, and the event still succeeds.
    if (BCameraComp* camera = BCameraComp::Inst()) camera->ShakeCamera(kDuration);
}

void CameraFlickerBEvent::OnStart() { Current()->GetEvent<EVENT_DEF::COMMAND_PLAY_FLICK_ANIM>().Call(); }

void HealOneCampBEvent::OnInit() { faction = Faction(data.EventParams); }
void HealOneCampBEvent::OnStart() {
    // The side is compared when the event fires, so corps that joined after OnInit are healed too.
    for (const auto& corps :
         ArmyManager::Inst().QueryCorps([&](const CorpsRef& c) { return c->model->Faction == faction; }))
        HealCorps(*corps);
}

void HealOneCorpBEvent::OnInit() {
    const auto pieces = Pieces(data.EventParams, 2);
    faction = Faction(pieces[0]);
    groupPos = eng::cs::parse_int32(pieces[1]);
}
void HealOneCorpBEvent::OnStart() {
    // An unoccupied position is passed over silently.
    if (auto corps = FindCorps(faction, groupPos)) HealCorps(*corps);
}

void HeroEvolutionBEvent::OnInit() {
    const auto pieces = Pieces(data.EventParams, 4);
    faction = Faction(pieces[0]);
    groupPos = eng::cs::parse_int32(pieces[1]);
    soldierID = pieces[2];
    skID = pieces[3];
}
void HeroEvolutionBEvent::OnStart() {
    if (!FindCorps(faction, groupPos)) eng::log::warning("寻找指定位置军团单位失败!" + std::to_string(groupPos));
}

// ------------------------------------------------------------ ambushes

void AmbushAroundHeroBEvent::OnInit() {
    // The order is side, monster id, group position, direction index, distance.
    const auto pieces = Pieces(data.EventParams, 5);
    faction = Faction(pieces[0]);
    monsterID = pieces[1];
    groupPos = eng::cs::parse_int32(pieces[2]);
    dirKey = eng::cs::parse_int32(pieces[3]);
    dist = eng::cs::parse_int32(pieces[4]);
    // OnStart indexes EightDirections with this value after a cast to size_t, where a negative
    // number would become a huge index. Checking here makes a bad cell fail at parsing and not in
    // the middle of a battle.
    if (dirKey < 0 || dirKey >= static_cast<int32_t>(BFUtils::EightDirections.size()))
        throw eng::ArgumentOutOfRangeError("dirKey " + std::to_string(dirKey) + " outside 0 to 7");
}
void AmbushAroundHeroBEvent::OnStart() {
    // The reference corps is sought on the same side as the summoned one. If it is absent, the
    // ambush still happens, at the centre of the battlefield.
    auto reference = FindCorps(faction, groupPos);
    if (!reference) eng::log::warning("在指定军团单位身旁召唤伏兵失败!" + std::to_string(groupPos));
    // Read before the summon: the new corps may take the same group position.
    const eng::Vec3 point =
        reference ? reference->model->CorpsCenter() + BFUtils::EightDirections[static_cast<size_t>(dirKey)] *
                                                        static_cast<float>(dist)
                  : BFConst::BF_CENTER_RESPAWN_PNT;
    // Summon throws when it cannot deliver a corps, so its result is dereferenced without a test.
    Place(*Summon(), point);
}

// Names are matched exactly, including upper case. LEFT stands for the blue gate and RIGHT for the
// red one.
eng::Vec3 AmbushOneSiteBEvent::SitePoint(const std::string& site) {
    if (site == "TOP") return BFConst::TOP_CENTER_RESPAWN_PNT;
    if (site == "BTM") return BFConst::BTM_CENTER_RESPAWN_PNT;
    if (site == "LEFT") return BFConst::BLUE_GATE_RESPAWN_PNT;
    if (site == "RIGHT") return BFConst::RED_GATE_RESPAWN_PNT;
    if (site == "CENTER") return BFConst::BF_CENTER_RESPAWN_PNT;
    eng::log::warning("不存在此战场预设点枚举：" + site);
    return {};
}
void AmbushOneSiteBEvent::OnInit() {
    const auto pieces = Pieces(data.EventParams, 3);
    faction = Faction(pieces[0]);
    monsterID = pieces[1];
    // The name is resolved at parsing, so an unknown one logs its warning here, before the event
    // fires.
    summonPos = SitePoint(pieces[2]);
}
// AmhushOneSiteContinuedBEvent inherits this and OnInit unchanged; only its key differs.
void AmbushOneSiteBEvent::OnStart() { Place(*Summon(), summonPos); }

// ------------------------------------------------------------ registration

void RegisterBEventClasses() {
    eng::rt::register_class<BTrigger>();
    eng::rt::register_class<BattleStartBTrigger>();
    eng::rt::register_class<BattleEndBTrigger>();
    eng::rt::register_class<TimerBTrigger>();
    eng::rt::register_class<ArmyNoticeBTrigger>();
    eng::rt::register_class<KillArmyCountBTrigger>();
    eng::rt::register_class<SideHeroHpBTrigger>();
    eng::rt::register_class<LocalHeroHpBTrigger>();
    eng::rt::register_class<EnemyHeroHpBTrigger>();
    eng::rt::register_class<SpecificHeroHpBTrigger>();
    // Event bases are listed before the kinds that derive from them: BEvent, OnceBEvent,
    // SummonBEvent, then the concrete ones. A new kind needs an entry here as well as in the
    // Command list above.
    eng::rt::register_class<BEvent>();
    eng::rt::register_class<OnceBEvent>();
    eng::rt::register_class<SummonBEvent>();
    eng::rt::register_class<DialogBEvent>();
    eng::rt::register_class<MiniTipBEvent>();
    eng::rt::register_class<BattleEndBEvent>();
    eng::rt::register_class<AmbushAroundHeroBEvent>();
    eng::rt::register_class<AmbushOneSiteBEvent>();
    eng::rt::register_class<AmhushOneSiteContinuedBEvent>();
    eng::rt::register_class<HealOneCorpBEvent>();
    eng::rt::register_class<HealOneCampBEvent>();
    eng::rt::register_class<ChangeBGMBEvent>();
    eng::rt::register_class<PlayCGBEvent>();
    eng::rt::register_class<PlayPlateBEvent>();
    eng::rt::register_class<CameraShakeBEvent>();
    eng::rt::register_class<CameraFlickerBEvent>();
    eng::rt::register_class<HeroEvolutionBEvent>();
}

}  // namespace BattleLogic
