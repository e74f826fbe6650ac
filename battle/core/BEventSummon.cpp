/*
 * Turns a monster row into a corps on the battlefield. CardRecord builds the JSON a hero card is
 * made from, and Summon wraps that card in corps data for the owning player, has the corps
 * created, announces it and initialises its units. Place then moves the finished corps to its
 * point. Summon has to come first, because Place dereferences the hero that Summon has checked.
 */
#include <utility>

#include "battle/core/BEventKinds.h"
#include "battle/core/BPlayerManager.h"
#include "battle/core/BattleCardManager.h"
#include "battle/core/BattleCorpsData.h"
#include "battle/core/Battle.h"
#include "battle/core/EventDef.h"
#include "battle/units/ArmyFactory.h"
#include "battle/units/ArmyManager.h"
#include "cards/CardHeroModel.h"
#include "cards/MonsterInfo.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "framework/HotHelper.h"
#include "framework/ZRUtils.h"

namespace BattleLogic {

namespace {
std::shared_ptr<CorpsServiceLocator> FactoryCorps(const std::shared_ptr<BattleCorpsData>& data, bool useModelMax,
                                                  bool isSummonUnit) {
    // A null entity becomes a null locator, so Summon needs only one check for a failed creation.
    auto result = ArmyFactory::CreateCorpEntity(*data, useModelMax, isSummonUnit);
    return result ? result->locator : nullptr;
}
}  // namespace

// A replacement must return null or a corps with its model and controller set, since Summon uses
// both. If this is emptied, Summon falls back to FactoryCorps.
SummonBEvent::CreateCorpEntityFunc SummonBEvent::createCorpEntity = FactoryCorps;

eng::Json SummonBEvent::CardRecord(const ZRSqliteRow& monster) {
    auto asInt = [&monster](const char* column) { return eng::cs::parse_int32(monster[column]); };
    // A scripted summon takes level, stars and breaks from the row itself, and includes the total
    // break number.
    return CardRecord(monster, asInt("card_level"), asInt("card_star"), asInt("breakNum"), true);
}

eng::Json SummonBEvent::CardRecord(const ZRSqliteRow& monster, int level, int star, int breakNum, bool totalBreak) {
    auto asInt = [&monster](const char* column) { return eng::cs::parse_int32(monster[column]); };
    eng::Json skills = eng::Json::array();
    eng::Json levels = eng::Json::object();
    // Each listed skill starts at level 1: "a,,b" gives the array [a, b] and the levels {a: 1, b:
    // 1}. A repeated id appears twice in the array but has a single level entry.
    for (const auto& piece : HotHelper::Split(monster["passiveskill_record"], ',')) {
        if (piece.empty()) continue;
        skills.push_back(piece);
        levels[piece] = 1;
    }
    // One id goes into both the card and its pawn, tying them together. It is new on each call, so
    // two summons of the same row are separate cards.
    const std::string pcid = ZRUtils::UUID();
    // Only the first listed pawn is used: "12,15" gives pawn 12.
    const auto pawns = HotHelper::Split(monster["pawn_record"], ',');
    eng::Json pawn{{"ppid", ZRUtils::UUID()},
                   {"card_pcid", pcid},
                   {"pawn_id", eng::cs::parse_int32(pawns.empty() ? std::string() : pawns[0])},
                   {"pawn_level", asInt("pawn_level")},
                   {"pawn_exp", 0},
                   {"star_num", asInt("pawn_star")},
                   {"class_num", asInt("pawn_class")}};
    eng::Json record{{"pcid", pcid},
                     {"card_id", asInt("card_id")},
                     {"card_level", level},
                     {"card_exp", 0},
                     {"card_star", star},
                     {"breakNum", breakNum}};
    if (totalBreak) record["total_break_num"] = breakNum;
    record["passiveskillIdArr"] = std::move(skills);
    record["passiveskillLVDic"] = std::move(levels);
    record["fightingWithoutGroup"] = asInt("fighting");
    record["pawnData"] = std::move(pawn);
    return record;
}

std::shared_ptr<CorpsServiceLocator> SummonBEvent::Summon() {
    auto row = ZRSqlite::inst().CacheQueryOne("t_adv_battle_monster", "id", monsterID);
    if (!row) throw eng::KeyNotFoundError("t_adv_battle_monster has no row id:" + monsterID);
    auto record = std::make_shared<const eng::Json>(CardRecord(*row));
    auto hero = std::make_shared<CardHeroModel>(record, (*row)["name_remark"]);
    auto players = BPlayerManager::Inst();
    // Any side other than Army1 is owned by the enemy player.
    auto owner = faction == CardFaction::Army1 ? players->GetLocalPlayer() : players->GetEnemyPlayer();
    if (!owner) throw eng::NullReferenceError("no battle player for the summon of " + monsterID);
    auto corpsData = std::make_shared<BattleCorpsData>(faction, owner->PID(), hero);
    BattleCardManager::Inst().FormAddCard(corpsData);
    auto corps = createCorpEntity ? createCorpEntity(corpsData, false, true) : FactoryCorps(corpsData, false, true);
    // The hero is checked along with the corps because the code below and Place dereference it
    // without a test.
    if (!corps || !corps->model->hero) throw eng::NullReferenceError("the army factory made no corps for " + monsterID);
    auto battle = Battle::current();
    if (!battle) throw eng::NullReferenceError("no current battle");
    battle->GetEvent<EVENT_DEF::ON_ARMY_LOADED>().Call(corps->model->hero, false);
    // The corps is initialised first, then its hero, then its pawns; members without a controller
    // are skipped.
    corps->controller->InitSummonUnit();
    if (auto* controller = corps->model->hero->controller()) controller->InitSummonUnit();
    for (const auto& pawn : corps->model->pawns)
        if (pawn && pawn->controller()) pawn->controller()->InitSummonUnit();
    // Raised once the units are initialised but before the caller runs Place, so listeners cannot
    // rely on the final position yet.
    battle->GetEvent<EVENT_DEF::ON_BATTLE_SUMMON>().Call(std::make_shared<const MonsterInfo>(MonsterInfo::Parse(*row)),
                                                         faction);
    return corps;
}

void SummonBEvent::Place(const CorpsServiceLocator& corps, eng::Vec3 point) {
    auto& hero = *corps.model->hero;
    // The hero moves first because the corps centre below is read back from it. A hero without a
    // movement component stays put, and the corps gathers where it stands.
    if (auto* movement = hero.movement()) movement->position = point;
    // The corps object follows the hero; its soldiers stand on its phalanx points.
    corps.model->SetCorpsCenter(hero.position());
    for (const auto& pawn : corps.model->pawns)
        if (pawn && pawn->controller()) pawn->controller()->TeleportToPhalanxPoint();
}

}  // namespace BattleLogic
