// Battle definitions: the row read into its fields, the monsters by slot, the
// award lists, the rows that cannot be read, and the module's cache of them.
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleModule.h"
#include "cards/BattleInfo.h"
#include "tests/support/battle/battle_rows.h"
#include "tests/support/engine_fixture.h"

namespace {

using eng::LogLevel;
using testing_support::BattleInfoRow;
using testing_support::BattleMonsterRow;
using testing_support::Cells;
using testing_support::ConfigTable;

// Checks how a definition is built from a configuration row and how the module keeps it. Parse
// gets its row directly from the test but finds the monsters in the open configuration, so Open
// has to run before it. The cache tests build on the same fixture: Load opens a configuration and
// then loads the module, while Open alone changes the configuration under a module already loaded.
// That difference is how they tell a kept definition from one read again.
class BattleInfoParseTest : public testing_support::EngineTest {
protected:
    // Both tables are created even when a list is empty, so a lookup meets a table without rows
    // and not an absent table.
    void Open(const std::vector<Cells>& battles, const std::vector<Cells>& monsters) {
        // The counter gives every call its own file, config1.sqlite, then config2.sqlite, so a
        // second configuration in a test does not write over the first.
        testing_support::OpenConfigDb(device_root / ("config" + std::to_string(++dbs) + ".sqlite"),
                                      {ConfigTable::FromCells("t_adv_battle_info", battles),
                                       ConfigTable::FromCells("t_adv_battle_monster", monsters)});
    }
    // Only 12 is a boss. The tests use 99 for a monster that does not exist, so that id has to
    // stay out of this list.
    std::vector<Cells> Monsters() const {
        return {BattleMonsterRow("11"), BattleMonsterRow("12", {{"boss", "1"}}), BattleMonsterRow("13")};
    }
    int dbs = 0;
};

TEST_F(BattleInfoParseTest, FieldsMonstersBySlotAndAwardLists) {
    // The battle table can be empty, since the row goes straight to Parse.
    Open({}, Monsters());
    // The two lists pair up by position: "11;12;13" with "2;1;5" puts 11 in slot 2, 12 in slot 1
    // and 13 in slot 5.
    const auto info = BattleInfo::Parse(testing_support::MakeRow(BattleInfoRow(
        "100102", "11;12;13", "2;1;5", {{"battleMode", "2;8"}, {"common_product_config", "5,1,100,5,2,200"}})));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->id, "100102");
    EXPECT_EQ(info->name, "Bandits");
    EXPECT_EQ(info->battleMode, "2;8");
    EXPECT_EQ(info->corps_type, 1);
    EXPECT_EQ(info->battleFaceId, "m01");
    EXPECT_EQ(info->battleTalkHead, "talk01");
    EXPECT_EQ(info->award_hero_exp, 30);
    EXPECT_EQ(info->award_pawn_exp, 20);
    EXPECT_EQ(info->totalBattleCount, 3);
    EXPECT_EQ(info->ingotNumForReset, 50);
    EXPECT_EQ(info->totalResetBattleCount, 2);
    EXPECT_EQ(info->prestigeNum, 7);
    EXPECT_EQ(info->battle_limit_time, 90);
    EXPECT_EQ(info->uncertain_award_res, "bag1");
    EXPECT_EQ(info->event_id, "ev1");
    EXPECT_EQ(info->RandomRewardBags, "rb1");

    std::vector<std::pair<int, std::string>> placed;
    for (const auto& [slot, monster] : info->monsters) placed.emplace_back(slot, monster->id);
    // The order is that of the row, 2, 1, 5, and not sorted by slot.
    EXPECT_EQ(placed, (std::vector<std::pair<int, std::string>>{{2, "11"}, {1, "12"}, {5, "13"}}));
    // Find gives a pointer to the stored monster pointer, hence the two steps. Slot 1 holds
    // monster 12, the boss.
    EXPECT_TRUE((*info->monsters.Find(1))->boss);
    EXPECT_FALSE((*info->monsters.Find(2))->boss);

    EXPECT_EQ(info->certain_award_res, (std::vector<ResRecord>{{5, 1, 100}}));
    // Six values make two records of three: 5,1,100 and 5,2,200.
    EXPECT_EQ(info->common_product_config, (std::vector<ResRecord>{{5, 1, 100}, {5, 2, 200}}));
}

// A malformed award list costs only that list; the rest of the row is still read, unlike the
// faults in the next test.
TEST_F(BattleInfoParseTest, AnAwardListNotInThreesIsNoneAndLogged) {
    Open({}, Monsters());
    const auto info = BattleInfo::Parse(
        testing_support::MakeRow(BattleInfoRow("b", "11", "1", {{"certain_award_res", "5,1"}})));
    ASSERT_TRUE(info);
    // No value stands for a list that could not be read, an empty vector for one that was empty.
    // Callers have to keep the two apart.
    EXPECT_FALSE(info->certain_award_res.has_value());
    EXPECT_EQ(log->count(LogLevel::Error, "奖励数据格式不对！配置项：5,1"), 1);
    // An empty list is no records, not a fault.
    EXPECT_EQ(info->common_product_config, std::vector<ResRecord>{});
}

TEST_F(BattleInfoParseTest, RowsThatCannotBeReadFailWhole) {
    Open({}, Monsters());
    // Every row here breaks one thing. "Short formation" has three monsters for two slots, and
    // "repeated slot" would put two monsters in slot 3.
    const std::vector<std::pair<const char*, Cells>> cases{
        {"bad whole number", BattleInfoRow("b", "11", "1", {{"award_hero_exp", "3x"}})},
        {"bad slot", BattleInfoRow("b", "11;12", "1;x")},
        {"missing monster", BattleInfoRow("b", "11;99", "1;2")},
        {"short formation", BattleInfoRow("b", "11;12;13", "1;2")},
        {"repeated slot", BattleInfoRow("b", "11;12", "3;3")},
        {"missing column", testing_support::WithCells(BattleInfoRow("b", "11", "1"), {}, {"prestigeNum"})},
    };
    for (const auto& [name, row] : cases)
        EXPECT_THROW(BattleInfo::Parse(testing_support::MakeRow(row)), BattleInfoError) << name;
}

class BattleInfoCacheTest : public BattleInfoParseTest {
protected:
    std::shared_ptr<BattleModule> module;
    // The configuration is opened first, so the module never loads without one.
    void Load(const std::vector<Cells>& battles) {
        Open(battles, Monsters());
        module = testing_support::LoadModule<BattleModule>();
    }
};

TEST_F(BattleInfoCacheTest, ADefinitionIsReadOncePerConfigurationLoad) {
    Load({BattleInfoRow("100102", "11", "1")});
    const auto first = module->GetInfo("100102");
    ASSERT_TRUE(first);
    // Another configuration under the module: the kept definition answers
    // until the module loads again.
    Open({BattleInfoRow("100102", "12", "4")}, Monsters());
    EXPECT_EQ(module->GetInfo("100102"), first);
    // Loading again drops the kept definitions; changing the configuration does not.
    module->OnLoad();
    const auto reread = module->GetInfo("100102");
    ASSERT_TRUE(reread);
    EXPECT_NE(reread, first);
    // Slot 4 exists only in the second configuration, so this is its content and not a copy of the
    // old.
    EXPECT_TRUE(reread->monsters.ContainsKey(4));
}

TEST_F(BattleInfoCacheTest, AMissOrAFaultIsNotKeptAndTheNextCallReadsAgain) {
    const std::vector<std::pair<const char*, std::vector<Cells>>> cases{
        {"no row", {}},
        {"missing monster", {BattleInfoRow("b1", "99", "1")}},
        {"repeated slot", {BattleInfoRow("b1", "11;12", "1;1")}},
        {"short formation", {BattleInfoRow("b1", "11;12", "1")}},
        {"bad whole number", {BattleInfoRow("b1", "11", "1", {{"corps_type", "x"}})}},
    };
    for (const auto& [name, rows] : cases) {
        SCOPED_TRACE(name);
        Load(rows);
        // The log runs on through all the cases, so the errors are counted from here.
        const int errors = log->count(LogLevel::Error, "battleId: b1");
        EXPECT_EQ(module->GetInfo("b1"), nullptr);
        // The second call shows that the first failure was not kept as an answer: with a faulty
        // row it logs once more.
        EXPECT_EQ(module->GetInfo("b1"), nullptr);
        EXPECT_EQ(module->cache.Count(), 0);
        // A fault is logged with the battle id at each read; a miss is not.
        EXPECT_EQ(log->count(LogLevel::Error, "battleId: b1") - errors, rows.empty() ? 0 : 2);
        // The row mended: the next call reads it.
        Open({BattleInfoRow("b1", "11", "1")}, Monsters());
        ASSERT_TRUE(module->GetInfo("b1"));
        EXPECT_EQ(module->cache.Count(), 1);
    }
}

// The ids are asked in another order than the rows stand in, and an unknown one leaves a null in
// its place, so results can be matched to ids by index.
TEST_F(BattleInfoCacheTest, AllInfosKeepTheOrderAndTheGaps) {
    Load({BattleInfoRow("a", "11", "1"), BattleInfoRow("c", "12", "2")});
    const auto infos = module->GetAllInfos({"c", "none", "a"});
    ASSERT_EQ(infos.size(), 3u);
    ASSERT_TRUE(infos[0] && infos[2]);
    EXPECT_EQ(infos[0]->id, "c");
    EXPECT_EQ(infos[1], nullptr);
    EXPECT_EQ(infos[2]->id, "a");
}

}  // namespace
