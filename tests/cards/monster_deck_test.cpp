// Monster rows, the enemy deck of a configured battle, expedition
// mercenaries, and other players' decks fetched from the real game server.
#include <gtest/gtest.h>

#include "battle/BattleModule.h"
#include "cards/CardGroupHelper.h"
#include "cards/CardHelper.h"
#include "cards/EquipStaticModel.h"
#include "cards/MonsterInfo.h"
#include "engine/log.h"
#include "tests/cards/card_module_fixture.h"
#include "tests/support/battle/battle_rows.h"
#include "tests/support/guid_form.h"

namespace {

using namespace card_testing;
using eng::LogLevel;
using testing_support::Cells;
using testing_support::ConfigTable;
using testing_support::WithCells;

// Checks how monster rows are parsed and adjusted, how a configured battle turns them into an
// enemy deck, how an expedition mercenary is built from a level-range row or a record, and how
// another player's deck is requested and reported. Monster supplies a full row of text cells, and
// WithCells overrides single ones. The rows go either straight to MonsterInfo::Parse or through
// OpenWith into the configuration tables. A deck test calls OpenWith before any CardHelper or
// CardGroupHelper call, because that opens the fixture and loads BattleModule. Fetched decks also
// need rules on the peer before the request is sent.
Cells Monster(const std::string& id, const std::string& pawnRecord, const std::string& fighting = "100") {
    return {{"id", id},           {"card_id", "1001"},         {"name_remark", ""},      {"card_level", "3"},
            {"card_star", "1"},   {"breakNum", "2"},           {"skill_id", "51"},       {"skill_level", "1"},
            {"equipment_rarity", "1"}, {"equipment_star", "2"}, {"pawn_record", pawnRecord}, {"pawn_level", "4"},
            {"pawn_star", "0"},   {"pawn_class", "0"},         {"fighting", fighting},   {"passiveskill_record", ""},
            {"boss", "0"},        {"skill_name", "sn"},        {"skill_desc", "sd"},     {"boss_icon", "bi"},
            {"boss_icon_pos", "1;2;3"}, {"boss_icon_scale", "1.5"}};
}

// Text columns come through unchanged, even "1;2;3" and "1,7", which stay unsplit here. Number
// columns are converted during parsing, so a bad cell fails at this point and not at first use.
TEST(MonsterInfoTest, ParseCopiesTextsParsesNumbersAndOnlyOneIsBoss) {
    const auto m = MonsterInfo::Parse(testing_support::MakeRow(WithCells(Monster("m1", "1,7"), {{"boss", "1"}})));
    EXPECT_EQ(m.id, "m1");
    EXPECT_EQ(m.card_id, "1001");
    EXPECT_EQ(m.card_level, 3);
    EXPECT_EQ(m.breakNum, 2);
    EXPECT_EQ(m.pawn_record, "1,7");
    EXPECT_EQ(m.fighting, 100);
    EXPECT_EQ(m.boss_icon_pos, "1;2;3");
    EXPECT_TRUE(m.boss);
    // The comparison is with the exact text "1": "true" does not count, and neither does " 1" with
    // its leading blank. An empty cell means no boss and raises no error.
    for (const char* cell : {"0", "true", "", " 1"})
        EXPECT_FALSE(MonsterInfo::Parse(testing_support::MakeRow(WithCells(Monster("m", "1,7"), {{"boss", cell}}))).boss)
            << cell;
    // Unlike the boss cell, a number column that holds other text throws, so one bad cell stops
    // the whole row.
    EXPECT_THROW(MonsterInfo::Parse(testing_support::MakeRow(WithCells(Monster("m", "1,7"), {{"card_level", "x"}}))),
                 eng::Exception);
}

// Levels are the first argument times the level bonus: 7 x 3 = 21 for a common monster and 7 x 4 =
// 28 for a boss. Card and troop take the same level and the same star.
TEST(MonsterInfoTest, EndlessCaveAdditionReplacesLevelsStarsAndRarity) {
    const std::map<std::string, std::string> floor{{"commonLevelBonus", "3"}, {"commonCardStar", "2"},
                                                   {"commonEquipRarity", "4"}, {"bossLevelBonus", "4"},
                                                   {"bossCardStar", "5"},     {"bossEquipRarity", "6"}};
    // Before the additions this row holds levels 3 and 4, stars 1 and 0, equipment rarity 1 and
    // equipment star 2, so all six compared values have to change.
    auto m = MonsterInfo::Parse(testing_support::MakeRow(Monster("m1", "1,7")));
    m.AddEndlessCaveAddition(7, floor, false);
    EXPECT_EQ(std::vector<int>({m.card_level, m.pawn_level, m.card_star, m.pawn_star, m.equipment_rarity,
                                m.equipment_star}),
              std::vector<int>({21, 21, 2, 2, 4, 5}));
    // Called again on the same object to show that values are replaced, not accumulated: the level
    // becomes 28, not 21 + 28. The equipment star is 5 after both calls, although the floor map
    // has no key for it.
    m.AddEndlessCaveAddition(7, floor, true);
    EXPECT_EQ(std::vector<int>({m.card_level, m.pawn_level, m.card_star, m.pawn_star, m.equipment_rarity,
                                m.equipment_star}),
              std::vector<int>({28, 28, 5, 5, 6, 5}));
    // The common columns are read for a boss floor too.
    EXPECT_THROW(m.AddEndlessCaveAddition(7, {{"bossLevelBonus", "4"}, {"bossCardStar", "5"}, {"bossEquipRarity", "6"}},
                                          true),
                 eng::Exception);
}

TEST(CardHelperTest, EquipmentDisplayPositions) {
    // Pairs of equipment type and expected display position. Types 1 and 2 share position 3, and
    // the numbers 0, 8 and -1 give 0.
    const std::vector<std::pair<int, int>> cases{{0, 0}, {1, 3}, {2, 3}, {3, 4}, {4, 1},
                                                 {5, 5}, {6, 6}, {7, 2}, {8, 0}, {-1, 0}};
    for (const auto& [type, pos] : cases)
        EXPECT_EQ(CardHelper::GetEquipPositionByType(static_cast<EquipType>(type)), pos) << type;
}

// Adds the monster, battle and mercenary tables to the owned-cards fixture, so each test states
// only the rows it depends on.
class MonsterDeckTest : public OwnedCardsTest {
protected:
    // Each battle is {id, monster ids, slots}, with both lists separated by ";", as in {"B1",
    // "m1;m2;m3", "4;2;9"}. The helper reads the first three entries without checking the size, so
    // a battle needs at least three.
    void OpenWith(std::vector<Cells> monsters, std::vector<std::vector<std::string>> battles,
                  std::vector<std::vector<std::string>> mercenaries = {}) {
        config.extra.push_back(ConfigTable::FromCells("t_adv_battle_monster", monsters));
        std::vector<Cells> battleRows;
        for (const auto& b : battles) battleRows.push_back(testing_support::BattleInfoRow(b[0], b[1], b[2]));
        config.extra.push_back(ConfigTable::FromCells("t_adv_battle_info", battleRows));
        // Mercenary rows are positional: their eleven cells must follow this column order. A cell
        // left out would shift the later values into the wrong columns.
        config.extra.push_back(ConfigTable{"t_expedition_battle_monster",
                                           {"id", "levelRangeMin", "levelRangeMax", "card_star", "breakNum",
                                            "passiveskill_record", "equipStar", "equipRarity", "pawn_level",
                                            "pawnStar", "pawnQuality"},
                                           std::move(mercenaries)});
        config.common = WithCells(config.common, {{"PassAdd_0", "0.1"}});
        // The tables must be in config before this call, and BattleModule is loaded after it so
        // that it finds them.
        Open();
        testing_support::LoadModule<BattleModule>();
    }
};

// Monsters take positions 1, 2, 3 in the order of the battle's list, and each takes the slot at
// the same index of the slot list. The slots 4, 2, 9 are unsorted on purpose: a deck ordered by
// slot would fail here.
TEST_F(MonsterDeckTest, MonsterDeckFollowsTheConfigurationOrder) {
    OpenWith({Monster("m1", "1,7", "100"), WithCells(Monster("m2", "1,3", "20"), {{"name_remark", "山贼"}}),
              Monster("m3", "1,5", "3")},
             {{"B1", "m1;m2;m3", "4;2;9"}});
    auto deck = CardGroupHelper::CreateMonsterCardGroup("B1", std::nullopt);
    ASSERT_TRUE(deck);
    ASSERT_EQ(deck->Pcids.size(), 3u);
    std::vector<int> positions, slots, schemes, troops;
    // Card ids are fresh guids, so the deck can't be compared with fixed keys. DicPos maps
    // position to card and is searched by value, while the other three maps are keyed by the card
    // id.
    for (const auto& pcid : deck->Pcids) {
        EXPECT_TRUE(testing_support::is_guid_text(pcid)) << pcid;
        positions.push_back(deck->DicPos.GetKeyByValue(pcid));
        slots.push_back(deck->DicFormation.Get(pcid));
        schemes.push_back(deck->DicAIScheme.Get(pcid));
        troops.push_back(deck->DicPawnNum.Get(pcid));
    }
    EXPECT_EQ(positions, std::vector<int>({1, 2, 3}));
    EXPECT_EQ(slots, std::vector<int>({4, 2, 9}));
    EXPECT_EQ(schemes, std::vector<int>({1, 1, 1}));
    // The count is the second number of pawn_record: "1,7" gives 7, "1,3" gives 3 and "1,5" gives
    // 5.
    EXPECT_EQ(troops, std::vector<int>({7, 3, 5})) << "configured counts replace the computed ones";
    EXPECT_EQ(deck->Num, 0);
    EXPECT_EQ(deck->Name, "");
    EXPECT_EQ(deck->Type, CardGroupType::Preset);
    EXPECT_TRUE(deck->IsCurrent);

    const auto& first = *deck->Heros[0];
    EXPECT_EQ(first.card_level, 3);
    EXPECT_EQ(first.card_star, 1);
    EXPECT_EQ(first.EquipRarity, 1);
    // The row has a single equipment_star, 2, and it is applied to all three equipment positions.
    EXPECT_EQ(first.dicEquipsPosToStar, (std::array<int, 3>{2, 2, 2}));
    EXPECT_EQ(first.monsterActiveSkill, "51");
    EXPECT_EQ(first.cardPawn->pawn_level, 4);
    EXPECT_TRUE(testing_support::is_guid_text(first.cardPawn->ppid));
    // The troop card gets an id of its own and does not share the hero's.
    EXPECT_NE(first.cardPawn->ppid, first.pcid);
    EXPECT_EQ(first.name(), "hero1001") << "an empty remark keeps the catalogue name";
    EXPECT_EQ(deck->Heros[1]->name(), "山贼");
}

// m2 starts at star 0 and level 9 and still ends with the same values as m1, so the addition
// overrides the rows whatever they hold.
TEST_F(MonsterDeckTest, EndlessCaveAdditionOverridesEveryMonster) {
    OpenWith({Monster("m1", "1,7"), WithCells(Monster("m2", "1,3"), {{"card_star", "0"}, {"card_level", "9"}})},
             {{"B1", "m1;m2", "1;2"}});
    // equipRarity is given as text and the other two as numbers; both forms are accepted.
    const eng::Json addition{{"cardStar", 1}, {"equipRarity", "3"}, {"cardLevel", 12}};
    auto deck = CardGroupHelper::CreateMonsterCardGroup("B1", addition);
    for (const auto& hero : deck->Heros) {
        EXPECT_EQ(hero->card_star, 1);
        EXPECT_EQ(hero->EquipRarity, 3);
        EXPECT_EQ(hero->card_level, 12);
    }
}

// A slot of 0 is rejected, and so is a slot list shorter than the monster list: B2 has two
// monsters but one slot. An unknown battle makes the deck call throw, while BattleModule's GetInfo
// only returns null for it.
TEST_F(MonsterDeckTest, SlotZeroAndMissingBattleFail) {
    OpenWith({Monster("m1", "1,7"), Monster("m2", "1,3")}, {{"B1", "m1;m2", "3;0"}, {"B2", "m1;m2", "3"}});
    try {
        CardGroupHelper::CreateMonsterCardGroup("B1", std::nullopt);
        // Without this failure the test would pass silently if the call did not throw.
        ADD_FAILURE() << "no error";
    } catch (const eng::Exception& e) {
        EXPECT_STREQ(e.what(), "ASSERT ERROR: error monster zero formIndex, battleId: B1");
    }
    EXPECT_THROW(CardGroupHelper::CreateMonsterCardGroup("B2", std::nullopt), eng::Exception) << "fewer slots";
    EXPECT_THROW(CardGroupHelper::CreateMonsterCardGroup("nope", std::nullopt), eng::Exception);
    EXPECT_EQ(Modules::BattleModule()->GetInfo("nope"), nullptr);
}

// Level 35 lies in r2's range of 10 to 99, and the expected values below are r2's cells. Only the
// level itself comes from the argument.
TEST_F(MonsterDeckTest, MercenaryTakesTheLevelRangeComparedAsNumbers) {
    // TEXT columns: compared as text, "35" would fall between "1" and "9".
    OpenWith({Monster("m1", "1,7")}, {},
             {{"r1", "1", "9", "0", "0", "", "1", "0", "1", "0", "0"},
              {"r2", "10", "99", "1", "3", "201,,202", "4", "2", "6", "0", "0"}});
    auto card = CardHelper::CreateExpeditionMercenaryCard(1001, 35, std::nullopt);
    ASSERT_TRUE(card);
    EXPECT_TRUE(testing_support::is_guid_text(card->pcid));
    EXPECT_EQ(card->card_level, 35);
    EXPECT_EQ(card->card_star, 1);
    EXPECT_EQ(card->breakNum, 3);
    EXPECT_EQ(card->EquipRarity, 2);
    EXPECT_EQ(card->dicEquipsPosToStar, (std::array<int, 3>{4, 4, 4}));
    EXPECT_EQ(card->cardPawn->pawn_id, 1) << "the catalogue's default troop";
    EXPECT_EQ(card->cardPawn->pawn_level, 6);
    // The record "201,,202" has an empty piece in the middle, which is dropped. Each remaining
    // skill is entered at level 1.
    EXPECT_EQ(card->dirtyData->at("passiveskillIdArr").dump(), R"(["201","202"])");
    EXPECT_EQ(card->dirtyData->at("passiveskillLVDic").dump(), R"({"201":1,"202":1})");
    EXPECT_GT(card->fightingWithoutGroup, 0) << "the local fighting capacity is computed";

    // This overload builds the card from a record: "_id" becomes the card id, a textual cardId is
    // accepted, and a missing star reads as 0.
    auto fromNet = CardHelper::CreateExpeditionMercenaryCard(eng::Json{{"_id", "E1"}, {"cardId", "1001"}, {"cardLevel", 5}});
    EXPECT_EQ(fromNet->pcid, "E1");
    EXPECT_EQ(fromNet->card_star, 0);

    // Level 100 is above both ranges. The result is null with an error naming the table, not an
    // exception, so a caller has to check the pointer.
    EXPECT_EQ(CardHelper::CreateExpeditionMercenaryCard(1001, 100, "X"), nullptr);
    EXPECT_TRUE(log->has(LogLevel::Error, "t_expedition_battle_monster"));
}

// Both requests report through the same callback, so the trace shows which of them called back and
// in what order.
TEST_F(MonsterDeckTest, OtherPlayersDecksAreFetched) {
    OpenWith({Monster("m1", "1,7")}, {});
    const char* const kByType = "main.logic_card_and_group.on_getPlayerCardgroupByType";
    const char* const kByNum = "main.logic_card_and_group.on_getCardGroupByNum";
    const eng::Json answer{{"cards", {Record("M", 2)}},
                           {"cardGroup", {{"cardgroup_num", 4}, {"cardgroup_name", "d"}, {"is_current", "0"},
                                          {"type", 0}, {"fighting", 1}}},
                           {"corpList", {{{"pcid", "M"}, {"pos", 1}, {"formation", 2}, {"scheme", 1}, {"pawn_num", 0}}}}};
    // The first command is answered at once and the second never, which keeps the request by
    // number open while the wait box is checked.
    peer.reply(kByType, Rule(Rule::Kind::Now, "", answer));
    peer.reply(kByNum, Rule(Rule::Kind::Never));
    std::vector<std::string> trace;
    // Writes one entry per callback: the error or "ok", then the deck number, or -1 when no deck
    // was delivered.
    auto record = [&](std::optional<std::string> err, std::shared_ptr<CardGroupModel> g) {
        trace.push_back(err.value_or("ok") + ":" + std::to_string(g ? g->Num : -1));
    };
    CardGroupHelper::GetOthersCardGroup("p-9", 0, record);
    // Checked before anything is pumped, so the box must open within the call itself.
    EXPECT_EQ(OpenBoxes(), 1) << "behind the wait box";
    ASSERT_TRUE(pump_until([&] { return trace.size() == 1; }));
    EXPECT_EQ(trace[0], "ok:4");
    EXPECT_EQ(peer.requests_for(kByType)[0]["data"].dump(), R"({"pid":"p-9","groupType":0})");

    CardGroupHelper::GetOthersCardGroupByNum("p-9", 3, record);
    ASSERT_TRUE(pump_until([&] { return peer.requests_for(kByNum).size() == 1; }));
    EXPECT_EQ(peer.requests_for(kByNum)[0]["data"].dump(), R"({"pid":"p-9","groupNum":3})");
    EXPECT_EQ(OpenBoxes(), 0) << "no wait box";

    // Replaces the earlier rule for this command, so the next request gets an error instead of the
    // deck.
    peer.reply(kByType, Rule(Rule::Kind::Now, "NO_PLAYER"));
    CardGroupHelper::GetOthersCardGroup("p-8", 5, record);
    // The second entry is this error, which also shows that the unanswered request by number has
    // not called back in the meantime.
    ASSERT_TRUE(pump_until([&] { return trace.size() == 2; }));
    EXPECT_EQ(trace[1], "NO_PLAYER:-1");
    EXPECT_TRUE(log->has(LogLevel::Error, "NO_PLAYER"));
}

}  // namespace
