// The battle-field skills of a battle's configuration row: the group of the
// battle's mode, the "0" placeholders, the count mismatch and the
// expedition's own buff list.
#include <string>
#include <vector>

#include "battle/core/BattleLoadSteps.h"
#include "battle/skills/SkillManager.h"
#include "tests/cards/skill_fixture.h"

namespace {

using namespace BattleLogic;
using testing_support::ConfigTable;

class BattleLoadStepsTest : public SkillDbTest {
protected:
    void SetUp() override {
        SkillDbTest::SetUp();
        std::vector<Cells> passives;
        for (const char* id : {"101", "102", "103", "201"}) passives.push_back(PassiveRow(id));
        // In B1, "#" separates the groups and ";" the ids within one, and each group belongs to
        // the mode at the same place: "101;0;102" to Adventure and "103" to Expedition. B2 lists
        // two modes but a single group, which is the mismatch. B3 has only the placeholder.
        Open(passives, {}, {{"skill_affect_grow_ratio", "0.5"}},
             {ConfigTable{"t_adv_battle_info",
                          {"id", "battleMode", "battle_field_skill"},
                          {{"B1", "2;7", "101;0;102#103"}, {"B2", "2;7", "101"}, {"B3", "2", "0"}}}});
        SkillManager::Inst().Clear();
    }

    // Reading also empties the manager, so each call returns just the skills added since the one
    // before. Every skill read is checked to be a battle-field skill of level 1.
    static std::vector<int> Added() {
        std::vector<int> ids;
        for (const auto& skill : SkillManager::Inst().battleFieldSkills()) {
            EXPECT_EQ(skill->Lv, 1);
            EXPECT_EQ(skill->skBase->skType, SkType::BattleField);
            ids.push_back(skill->ID);
        }
        SkillManager::Inst().Clear();
        return ids;
    }
};

TEST_F(BattleLoadStepsTest, TheGroupOfTheBattlesModeIsAdded) {
    const eng::Json none = eng::Json::object();
    BattleLoadSteps::AddBattleFieldSkills("B1", BattleMode::Adventure, none);
    // The "0" between the two ids is skipped without a warning and takes no place in the result.
    EXPECT_EQ(Added(), (std::vector<int>{101, 102}));
    BattleLoadSteps::AddBattleFieldSkills("B1", BattleMode::Expedition, none);
    EXPECT_EQ(Added(), (std::vector<int>{103}));
    // No group for the mode, "0" for the row, or no row: none.
    for (const auto& [id, mode] : std::vector<std::pair<std::string, BattleMode>>{
             {"B1", BattleMode::PK}, {"B3", BattleMode::Adventure}, {"nope", BattleMode::Adventure}}) {
        BattleLoadSteps::AddBattleFieldSkills(id, mode, none);
        EXPECT_TRUE(Added().empty()) << id;
    }
    // A mode without a group, a placeholder and a missing row are ordinary cases and stay silent;
    // only the count mismatch warns.
    EXPECT_EQ(log->count(eng::LogLevel::Warning), 0);
}

TEST_F(BattleLoadStepsTest, ACountMismatchAddsNoneFromTheRow) {
    // Adventure is the first mode of B2 and 101 its first group, so a match by place would exist.
    // The counts are compared first, and the whole row is dropped.
    BattleLoadSteps::AddBattleFieldSkills("B2", BattleMode::Adventure, eng::Json::object());
    EXPECT_TRUE(Added().empty());
    EXPECT_EQ(log->count(eng::LogLevel::Warning,
                         "技能数量和模式数量不一致，战场技能不会生效，请检查配置表t_adv_battle_info"),
              1);
}

TEST_F(BattleLoadStepsTest, AnExpeditionAddsItsBuffList) {
    // The row's own group comes first and the list follows in its own order. For B1 that is 103,
    // then 201 and 102; 102 belongs to the Adventure group of the row, so here it can only come
    // from the list.
    const eng::Json params = {{"buffIdList", {"201", "102"}}};
    BattleLoadSteps::AddBattleFieldSkills("B1", BattleMode::Expedition, params);
    EXPECT_EQ(Added(), (std::vector<int>{103, 201, 102}));
    // Ids sent as numbers are read as their text.
    BattleLoadSteps::AddBattleFieldSkills("B1", BattleMode::Expedition, {{"buffIdList", {201, "102"}}});
    EXPECT_EQ(Added(), (std::vector<int>{103, 201, 102}));
    // Only an expedition reads the list.
    BattleLoadSteps::AddBattleFieldSkills("nope", BattleMode::Adventure, params);
    // "nope" has no row either, so nothing but the list could have added a skill here.
    EXPECT_TRUE(Added().empty());
}

}  // namespace

namespace {

TEST(BattleTempMonsterCardTest, TheCardDataOfASummonedMonster) {
    MonsterInfo m;
    m.card_id = "1203";
    m.card_level = 30;
    m.card_star = 4;
    m.breakNum = 2;
    // The empty piece between the two commas is dropped, which leaves 301 and 302.
    m.passiveskill_record = "301,,302";
    m.fighting = 900;
    // Only the part before the comma is used: the pawn gets the id 51.
    m.pawn_record = "51,3";
    m.pawn_level = 20;
    m.pawn_star = 2;
    m.pawn_class = 1;
    const eng::Json a = BattleLogic::BattleLoadSteps::TempMonsterCardData(m);
    const eng::Json b = BattleLogic::BattleLoadSteps::TempMonsterCardData(m);
    EXPECT_NE(a["pcid"], b["pcid"]) << "every card is new";
    EXPECT_NE(a["pcid"], a["pawnData"]["ppid"]);
    EXPECT_EQ(a["pawnData"]["card_pcid"], a["pcid"]);
    // The card and pawn ids differ on every call, so they are checked above and removed here; the
    // rest can then be compared as a whole.
    eng::Json rest = a;
    rest.erase("pcid");
    rest["pawnData"].erase("ppid");
    rest["pawnData"].erase("card_pcid");
    // The text card id becomes a number, and the experience values start at 0. The break number
    // fills both breakNum and total_break_num, and each passive skill gets level 1.
    const eng::Json expected = {
        {"card_id", 1203},
        {"card_level", 30},
        {"card_exp", 0},
        {"card_star", 4},
        {"breakNum", 2},
        {"total_break_num", 2},
        {"passiveskillIdArr", {"301", "302"}},
        {"passiveskillLVDic", {{"301", 1}, {"302", 1}}},
        {"fightingWithoutGroup", 900},
        {"pawnData", {{"pawn_id", 51}, {"pawn_level", 20}, {"pawn_exp", 0}, {"star_num", 2}, {"class_num", 1}}},
    };
    EXPECT_EQ(rest, expected);
}

}  // namespace
