// The token's run over the guard board: the track fractions, the plan of a
// run (steps, squares, speeds, durations, facings) and the check of a
// prayer reply's stops before any table is read with them.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/log.h"
#include "modes/collection/miracle/MirBuildingGuardData.h"
#include "modes/collection/miracle/MiracleGuardTables.h"
#include "tests/support/engine_fixture.h"

namespace {

using eng::Json;
namespace mg = mira_guard;

class GuardRunTest : public testing_support::EngineTest {};

TEST_F(GuardRunTest, TheTrackFractionsShareTheLoopBySegment) {
    const auto fractions = mg::TrackFractions();
    // The loop length is summed again here in double from the track points, so the expected share
    // of square 0 does not lean on the function under test.
    double total = 0;
    for (int i = 0; i < mg::kSquareCount; ++i) {
        // Adding 25 modulo 26 steps back one square without a negative index: square 0 pairs with
        // 25, square 1 with 0.
        const auto& a = mg::kTrackPoints[static_cast<size_t>((i + 25) % 26)];
        const auto& b = mg::kTrackPoints[static_cast<size_t>(i)];
        total += std::hypot(double(b.x) - a.x, double(b.y) - a.y);
    }
    EXPECT_NEAR(fractions[0], std::hypot(120.0, 70.0) / total, 1e-6) << "square 0's segment starts at square 25";
    double sum = 0;
    for (float f : fractions) sum += f;
    EXPECT_NEAR(sum, 1, 1e-6);
}

TEST_F(GuardRunTest, ARunMakesTwoLapsAndTheDistanceSlowingDownToItsStop) {
    const auto fractions = mg::TrackFractions();
    struct Case {
        int now, target;
        size_t steps;
    };
    // The step count is target - now + 52, so a target with a lower number gets less than two full
    // laps: 20 to 5 gives 5 - 20 + 52 = 37, one lap and 11 squares. The shortest run on the board
    // is 27 (25 to 0), the longest 77 (0 to 25).
    for (const Case& c : {Case{7, 7, 52}, Case{20, 5, 37}, Case{0, 25, 77}, Case{25, 0, 27}}) {
        SCOPED_TRACE(std::to_string(c.now) + " to " + std::to_string(c.target));
        const auto plan = mg::RunPlan(c.now, c.target, fractions);
        ASSERT_EQ(plan.size(), c.steps);
        for (size_t i = 0; i < plan.size(); ++i) {
            const mg::RunStep& s = plan[i];
            EXPECT_EQ(s.square, static_cast<int>((c.now + i + 1) % 26));
            // The speed table is read backwards, so a run ends on entries 2, 1 and 0 whatever its
            // length, and a longer run begins further up the table. 77 steps begin at entry 76,
            // inside the 78 entries.
            EXPECT_EQ(s.speed, mg::speedArr[c.steps - 1 - i]);
            // Speed multiplies the time, so a larger value is slower: the fractions sum to 1, so a
            // lap at speed 1 lasts 2.5, while the last square at speed 20 takes twenty times its
            // share of that.
            EXPECT_FLOAT_EQ(s.duration, fractions[static_cast<size_t>(s.square)] * s.speed * 2.5f);
            EXPECT_EQ(s.orientation, mg::getOrientation(s.square));
        }
        EXPECT_EQ(plan.back().square, c.target);
        EXPECT_EQ(plan[c.steps - 3].speed, 10);
        EXPECT_EQ(plan[c.steps - 2].speed, 15);
        EXPECT_EQ(plan[c.steps - 1].speed, 20);
        // 52 steps begin at entry 51, which is 1; 37 steps begin at entry 36, which is 2. The
        // table changes between entries 38 and 39.
        EXPECT_EQ(plan.front().speed, c.steps > 39 ? 1 : 2);
    }
    EXPECT_TRUE(mg::RunPlan(0, 26, fractions).empty()) << "a square off the board plans nothing";
    EXPECT_TRUE(mg::RunPlan(-1, 3, fractions).empty());
}

TEST_F(GuardRunTest, TheTokenFacesTheWayItArrives) {
    struct Case {
        int square, orientation;
    };
    // The rows sit on both sides of each turn, so a turn that moves by one square fails. Square 0
    // is reached from 25 and shares its 7; numbers off the board give 4.
    for (const Case& c : {Case{0, 7}, Case{1, 5}, Case{7, 5}, Case{8, 3}, Case{13, 3}, Case{14, 1}, Case{20, 1},
                          Case{21, 7}, Case{25, 7}, Case{26, 4}, Case{-1, 4}})
        EXPECT_EQ(mg::getOrientation(c.square), c.orientation) << c.square;
    EXPECT_EQ(mg::speedArr.size(), 78u);
    EXPECT_EQ(mg::speedArr[21], 3);
    EXPECT_EQ(mg::speedArr[22], 2);
    EXPECT_EQ(mg::speedArr[38], 2);
    EXPECT_EQ(mg::speedArr[39], 1);
    EXPECT_EQ(mg::speedArr[77], 1);
}

TEST_F(GuardRunTest, OnlyOneOrTwoStopsOnTheBoardAreRun) {
    auto stops = [](Json list) { return Json{{"targetData", std::move(list)}}; };
    auto at = [](Json index) { return Json{{"index", std::move(index)}, {"res", "5,1,10"}}; };
    struct Case {
        const char* name;
        Json reply;
        // No value stands for a refused reply, which must also log the error checked below; an
        // accepted reply must not log it.
        std::optional<std::vector<int>> squares;
    };
    const std::vector<Case> cases{
        {"one", stops({at(5)}), std::vector<int>{5}},
        {"two, as text", stops({at("0"), at(25)}), std::vector<int>{0, 25}},
        {"index 30", stops({at(30)}), std::nullopt},
        {"index -1", stops({at(-1)}), std::nullopt},
        {"index x", stops({at("x")}), std::nullopt},
        {"index 2.5", stops({at(2.5)}), std::nullopt},
        {"no index", stops({Json{{"res", ""}}}), std::nullopt},
        {"three stops", stops({at(1), at(2), at(3)}), std::nullopt},
        {"no stop", stops(Json::array()), std::nullopt},
        {"no targetData", Json::object(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log->clear();
        EXPECT_EQ(mg::StopIndexes(c.reply), c.squares);
        EXPECT_EQ(log->has(eng::LogLevel::Error, "the run is skipped"), !c.squares.has_value());
    }
}

}  // namespace
