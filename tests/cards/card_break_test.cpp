// Hero break indexes and sums, and the equipment ids of a hero's lines.
#include <gtest/gtest.h>

#include "cards/CardLogicCache.h"
#include "tests/support/card_rows.h"
#include "tests/support/config_db.h"
#include "tests/support/engine_fixture.h"

namespace {

using eng::LogLevel;
using testing_support::ConfigTable;
using testing_support::WithCells;

class CardBreakTest : public testing_support::EngineTest {
protected:
    void Open(std::vector<std::vector<std::string>> breaks) {
        ConfigTable table{"t_hero_break", {"rarity", "job", "starNum", "breakNum", "attribute"}, std::move(breaks)};
        ConfigTable equips = ConfigTable::FromCells(
            "t_card_equip_mem_map",
            {card_rows::Equip("5", 1, "0", "2", "102"), card_rows::Equip("6", 1, "0", "3", "101"),
             card_rows::Equip("7", 1, "0", "2", "101"), card_rows::Equip("8", 1, "0", "2", "103")});
        testing_support::OpenConfigDb(persistent_root() / "config.sqlite", {table, equips});
    }
};

TEST_F(CardBreakTest, SumsOfTheStepsReached) {
    Open({{"3", "1", "1", "1", "1,10"}, {"3", "1", "1", "2", "3,100"}, {"3", "1", "1", "3", ""},
          {"3", "1", "2", "1", "3,50"}, {"3", "1", "2", "2", "1,1000"}, {"3", "1", "2", "3", "1,1000"},
          {"3", "2", "1", "1", "1,7"}, {"4", "1", "1", "1", "1,9"}});
    // Star 2, step 1 takes in all of star 1 and the first step of star 2: attribute 1 gets 10,
    // attribute 3 gets 100 + 50. The empty cell adds nothing, and the rows of job 2 and rarity 4
    // stay out.
    auto bonus = CardLogicCache::UpdateBreakValue(3, 1, 2, 1);
    EXPECT_EQ(bonus.Keys(), (std::vector<int>{1, 3}));
    EXPECT_EQ(bonus.Get(1), 10.f);
    EXPECT_EQ(bonus.Get(3), 150.f);
    EXPECT_EQ(CardLogicCache::UpdateBreakValue(3, 1, 1, 0).Count(), 0);
    EXPECT_EQ(CardLogicCache::UpdateBreakValue(3, 1, 9, 0).Get(1), 2010.f) << "every lower star counts whole";
}

TEST_F(CardBreakTest, TheFirstRowOfAStepIsItsConfig) {
    // Asking for star 2 does not find the cell "02", since the index is keyed by text. The index
    // by rarity and job keeps the duplicate row too, hence three rows there.
    Open({{"3", "1", "1", "1", "1,10"}, {"3", "1", "1", "1", "1,5"}, {"3", "1", "02", "1", "1,1"}});
    auto row = CardLogicCache::GetCardBreakConfig(3, 1, 1, 1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ((*row)["attribute"], "1,10");
    EXPECT_EQ(CardLogicCache::UpdateBreakValue(3, 1, 1, 1).Get(1), 15.f) << "the sum counts both";
    EXPECT_EQ(CardLogicCache::GetCardBreakConfig(3, 1, 1, 2), nullptr);
    EXPECT_EQ(CardLogicCache::GetCardBreakConfig(3, 1, 2, 1), nullptr) << "keys hold the star cell as stored";
    EXPECT_TRUE(CardLogicCache::GetCardBreakConfig()->ContainsKey("3,1,02"));
    EXPECT_EQ(CardLogicCache::GetCardBreakConfigByRarityAndJob()->Get(3).Get(1).size(), 3u);
}

TEST_F(CardBreakTest, APairWithoutRowsGivesNoBonusAndOneWarning) {
    Open({{"3", "1", "1", "1", "1,10"}});
    // Two calls for rarity 5 and job 1, at different stars, log one warning between them; the
    // other pair gets its own.
    EXPECT_EQ(CardLogicCache::UpdateBreakValue(5, 1, 1, 1).Count(), 0);
    EXPECT_EQ(CardLogicCache::UpdateBreakValue(5, 1, 2, 0).Count(), 0);
    EXPECT_EQ(CardLogicCache::UpdateBreakValue(3, 4, 1, 1).Count(), 0);
    EXPECT_EQ(log->count(LogLevel::Warning, "no hero break rows for rarity 5 and job 1"), 1);
    EXPECT_EQ(log->count(LogLevel::Warning, "no hero break rows for rarity 3 and job 4"), 1);
}

TEST_F(CardBreakTest, IndexesAreKeptUntilClear) {
    Open({{"3", "1", "1", "1", "1,10"}});
    auto first = CardLogicCache::GetCardBreakConfig();
    // The second database holds 20 where the first held 10, so the value read tells which one the
    // index came from.
    Open({{"3", "1", "1", "1", "1,20"}});
    EXPECT_EQ(CardLogicCache::GetCardBreakConfig(), first);
    EXPECT_EQ(CardLogicCache::UpdateBreakValue(3, 1, 1, 1).Get(1), 10.f);
    CardLogicCache::Clear();
    EXPECT_EQ(CardLogicCache::UpdateBreakValue(3, 1, 1, 1).Get(1), 20.f);
}

TEST_F(CardBreakTest, EquipmentIdsOfTheLines) {
    Open({});
    // Ids follow the table, not the order of the lines, and a repeated line gives no repeated id.
    // An unknown line or rarity gives an empty string, and the empty piece before 103 is ignored.
    struct Case {
        const char* lines;
        int rarity;
        const char* expected;
    } cases[] = {{"101,102", 2, "5,7"}, {"102,101,102", 2, "5,7"}, {"101", 3, "6"}, {"104", 2, ""},
                 {"101,102", 4, ""},    {",103", 2, "8"}};
    for (const auto& c : cases) EXPECT_EQ(CardLogicCache::GetEquipIds(c.lines, c.rarity), c.expected) << c.lines;
}

}  // namespace
