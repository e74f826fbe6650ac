// The level-up dialog's numbers: the growth table with its bonus, the cap on
// added experience, the button step and the useful medicine count.
#include <gtest/gtest.h>

#include "cards/screens/CardPropHeroUpdataeAlert.h"
#include "engine/log.h"

namespace {

// Checks the experience arithmetic on hand-made tables, with no dialog or server. Grow wraps level
// rows in the JSON that BuildGrowTable and CalcAddRatio read, with a bonus of 25 for grade 2 and
// for rarity 3. The built table goes into CalcUpgradeCap, and the cap's remaining experience into
// UsefulMedicCount.
eng::Json Grow(const eng::Json& config) {
    return eng::Json{{"config", config},
                     {"addGradeConfig", {{"2", {{"add_ratio", 25}}}}},
                     {"addRarityConfig", {{"3", {{"add_ratio", 25}}}}}};
}

TEST(HeroExpNumbers, NeedIsTheSinglePrecisionProductRoundedHalfToEven) {
    eng::Json grow = Grow({{"a", {{"hero_level", 1}, {"next_exp", 5}}}, {"b", {{"hero_level", 2}, {"next_exp", 7}}}});
    // The bonuses are added, 1 + 0.25 + 0.25, not multiplied, which would give 1.5625. Keys found
    // in neither table leave the ratio at 1.
    EXPECT_FLOAT_EQ(heroexp::CalcAddRatio(grow, 2, 3), 1.5f);
    EXPECT_FLOAT_EQ(heroexp::CalcAddRatio(grow, 9, 9), 1.0f);
    // 0.5 x 5 = 2.5 -> 2, 0.5 x 7 = 3.5 -> 4.
    heroexp::GrowTable table = heroexp::BuildGrowTable(grow, 0.5f);
    // Two ties are needed: rounding half up would give 3 for the first, and cutting off the
    // fraction would give 3 for the second.
    EXPECT_EQ(table.Need(1), 2);
    EXPECT_EQ(table.Need(2), 4);
    EXPECT_EQ(table.maxHeroLevel, 2);
}

TEST(HeroExpNumbers, BadRowsAreSkippedAndAMissingLevelIsZero) {
    eng::LogCapture log;
    eng::Json grow = Grow({{"a", {{"hero_level", 1}}},
                           {"b", {{"hero_level", 2}, {"next_exp", "x"}}},
                           {"c", {{"next_exp", 10}}}});
    heroexp::GrowTable table = heroexp::BuildGrowTable(grow, 1.0f);
    // The row without a level is kept under level 0. The two rows without a usable next_exp are
    // dropped with a warning and do not raise maxHeroLevel, though they name levels 1 and 2.
    ASSERT_EQ(table.need.size(), 1u);
    EXPECT_EQ(table.Need(0), 10);
    EXPECT_EQ(table.maxHeroLevel, 0);
    EXPECT_EQ(log.count(eng::LogLevel::Warning, "next_exp"), 2);
}

TEST(HeroExpNumbers, TheCapStopsAtThePlayerLevelOrTheTableEnd) {
    eng::Json grow = Grow({{"a", {{"hero_level", 1}, {"next_exp", 100}}},
                           {"b", {{"hero_level", 2}, {"next_exp", 200}}},
                           {"c", {{"hero_level", 3}, {"next_exp", 300}}}});
    heroexp::GrowTable table = heroexp::BuildGrowTable(grow, 1.0f);
    struct Case {
        int32_t player;
        int32_t cardLevel;
        int64_t cardExp;
        // The last level that can still be filled: for player 5 it is 2, since level 3 ends the
        // table.
        int32_t maxLevel;
        int64_t canAdd;
    };
    // Player 2: levels 1 and 2 (300) less 50, plus one to reach the last level.
    // Player 1: level 1 only, and no plus one. A card at the last level
    // already can take nothing, whatever the player's level.
    for (Case c : {Case{2, 1, 50, 2, 251}, Case{1, 1, 50, 1, 50}, Case{5, 1, 50, 2, 251}, Case{5, 2, 0, 2, 201},
                   Case{5, 3, 0, 2, 0}, Case{2, 3, 0, 2, 0}}) {
        heroexp::UpgradeCap cap = heroexp::CalcUpgradeCap(table, c.cardLevel, c.cardExp, c.player);
        EXPECT_EQ(cap.maxLevelCanUpgrade, c.maxLevel) << c.player << " " << c.cardLevel;
        EXPECT_EQ(cap.canAddExpMaxNum, c.canAdd) << c.player << " " << c.cardLevel;
        EXPECT_EQ(heroexp::UsefulMedicCount(10, cap.canAddExpMaxNum, 100) == 0, c.canAdd <= 0) << c.cardLevel;
    }
}

TEST(HeroExpNumbers, StepGrowsWithTheTimeHeld) {
    // The steps fit the square of the time rounded up, held between 1 and 100: 1.5 gives 2.25 and
    // so 3, while 20 gives 100 and not 400.
    const std::pair<float, int64_t> cases[] = {{0, 1}, {1, 1}, {1.5f, 3}, {3, 9}, {9.9f, 99}, {10, 100}, {20, 100}};
    for (auto [t, step] : cases) EXPECT_EQ(heroexp::StepForPressTime(t), step) << t;
}

TEST(HeroExpNumbers, UsefulCountIsCappedAndABadWorthGivesNone) {
    struct Case {
        int64_t owned, canAdd, a, count;
    };
    // Nothing left to add, even a negative amount, gives 0 and not a negative count. A third value
    // of 0 must be caught before it is divided by.
    const Case cases[] = {
        {10, 251, 100, 3},  // ceil(2.51)
        {2, 251, 100, 2},   // owned is smaller
        {10, 200, 100, 2},  // exact
        {10, 0, 100, 0},    {10, -5, 100, 0}, {10, 251, 0, 0}, {10, 0, 0, 0}, {10, 251, -3, 0}, {0, 251, 100, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(heroexp::UsefulMedicCount(c.owned, c.canAdd, c.a), c.count) << c.owned << " " << c.canAdd << " " << c.a;
}

}  // namespace
