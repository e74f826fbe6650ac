// The walk's motion model: step timing (straight and diagonal), the two
// smoothing phases, the end of the route, one-tile routes and the warnings.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "tests/support/engine_fixture.h"
#include "tests/support/tilemap_grid.h"
#include "tilemap/engine/ZRTMPathCalculator.h"
#include "tilemap/engine/ZRTMSprite.h"

namespace {

using testing_support::BuildTestTileMap;
using O = ZRTM::Orientation;
using State = ZRTMPathCalculator::SmoothState;

constexpr float kSpeed = 64;  // one tile a second

// Each test gets its own 5 by 5 grid of tiles 64 units wide, with ids running row by row: tile 7
// is column 2, row 1. The base class is set up before the grid is built. Expected positions are
// therefore plain arithmetic on 64 and need no lookup in the grid.
class PathCalculatorTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        grid = BuildTestTileMap(5, 5);
    }
    // A sprite whose point in a tile is the tile's centre.
    ZRTMSpriteImpl& Walker(int tile) {
        auto& s = testing_support::MakeTestSprite("Walker");
        s.rectTransform()->set_anchor_min({0.5f, 0.5f});
        s.rectTransform()->set_anchor_max({0.5f, 0.5f});
        s.set_locationTile(tile);
        // South is a facing that no route step in these tests takes, so a frame that reports South
        // shows the sprite's own facing and not a step's direction. The smoothing test turns the
        // walker North, because one of its phases does head South.
        s.set_orientation(O::South);
        return s;
    }
    std::vector<ZRTMTile*> Route(std::initializer_list<int> ids) const {
        std::vector<ZRTMTile*> out;
        // The id is used as an index with no range check, so it must lie in 0 to 24.
        for (int id : ids) out.push_back(grid.tiles[static_cast<size_t>(id)]);
        return out;
    }
    // Gives the middle of a tile in map units: column 2, row 1 becomes (160, 96).
    static eng::Vec3 Centre(int column, int row) { return {column * 64.f + 32, row * 64.f + 32, 0}; }

    testing_support::TestTileMap grid;
};

struct FrameCase {
    const char* name;
    float time;
    eng::Vec3 position;
    O orientation;
    bool complete;
};

void ExpectFrames(const ZRTMPathCalculator& calc, const ZRTMSprite& sprite, const std::vector<FrameCase>& cases) {
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag starts as the opposite of the expected value, so the last check passes only
        // when CalculateFrame writes it, for true and false alike.
        bool complete = !c.complete;
        std::optional<ZRTMPathCalculator::FrameData> f = calc.CalculateFrame(c.time, kSpeed, sprite, complete);
        // This guards the dereferences below. A failure leaves only this helper; the calling test
        // carries on.
        ASSERT_TRUE(f.has_value());
        EXPECT_NEAR(f->position.x, c.position.x, 1e-3);
        EXPECT_NEAR(f->position.y, c.position.y, 1e-3);
        EXPECT_EQ(f->orientation, c.orientation);
        EXPECT_EQ(complete, c.complete);
    }
}

TEST_F(PathCalculatorTest, StraightStepsTakeASecondAndDiagonalOnes1Point41421) {
    // East to tile 1, then north-east to tile 7.
    ZRTMSpriteImpl& walker = Walker(0);
    ZRTMPathCalculator calc;
    calc.Initialize(Route({0, 1, 7}), walker);
    EXPECT_EQ(calc.smoothState(), State::None);
    // A diagonal step is 64 times the root of 2 long, about 90.51 units, which takes 1.41421 s at
    // 64 units a second. With 0.01 s left, 0.01 / 1.41421 * 64 = 0.4526 units remain on each axis,
    // hence 160 - 0.4526 = 159.5474.
    const float diagonal = 1.41421f;
    ExpectFrames(calc, walker,
                 {
                     {"start: the first point, the sprite's own facing", 0, Centre(0, 0), O::South, false},
                     {"half the straight step", 0.5f, {64, 32, 0}, O::East, false},
                     {"the straight step ends after 1 s", 1, Centre(1, 0), O::East, false},
                     {"half the diagonal step", 1 + diagonal / 2, {128, 64, 0}, O::NorthEast, false},
                     {"just before the diagonal step ends", 1 + diagonal - 0.01f, {159.5474f, 95.5474f, 0}, O::NorthEast,
                      false},
                     {"just after: the end", 1 + diagonal + 0.01f, Centre(2, 1), O::NorthEast, true},
                     {"far beyond: the last point and step", 100, Centre(2, 1), O::NorthEast, true},
                 });
}

TEST_F(PathCalculatorTest, SmoothingJoinsOrReachesTheRoute) {
    struct Case {
        const char* name;
        eng::Vec3 start;  // in tile 0 unless the case says otherwise
        State state;
        std::vector<FrameCase> frames;
    };
    // First case: the walker stands 16 units into a 64 unit step, so 48 units or 0.75 s remain,
    // and at 1.25 s it is half a tile past tile 1, at x = 96 + 32 = 128. Second case: it stands 16
    // units off the first point, which takes 0.25 s to cover, and the route's own timing starts
    // only then, so 0.75 s is half way along the first step.
    const std::vector<Case> cases = {
        {"on the first step: joined where it stands, no turning back",
         {48, 32, 0},
         State::ToSecond,
         {{"time 0: its own position", 0, {48, 32, 0}, O::East, false},
          {"the rest of the step", 0.75f, Centre(1, 0), O::East, false},
          {"then the route on", 1.25f, {128, 32, 0}, O::East, false}}},
        {"off the first step: straight to the first point first",
         {32, 48, 0},
         State::ToFirst,
         {{"towards the first point, facing that way", 0.125f, {32, 40, 0}, O::South, false},
          {"at the first point", 0.25f, Centre(0, 0), O::South, false},
          {"then the route", 0.75f, {64, 32, 0}, O::East, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZRTMSpriteImpl& walker = Walker(0);
        walker.set_mapPosition(c.start);
        // The moved walker must still count as standing on the route's first tile, since one on
        // another tile gets no smoothing, as the next test shows.
        ASSERT_EQ(walker.locationTile(), 0);
        // The facing the walker shows before the walk; ToFirst's own is South too.
        walker.set_orientation(O::North);
        ZRTMPathCalculator calc;
        calc.Initialize(Route({0, 1, 2}), walker);
        EXPECT_EQ(calc.smoothState(), c.state);
        // The table is const, so the expected facings are adjusted in a copy.
        std::vector<FrameCase> frames = c.frames;
        // At the first point itself the facing is the walker's own.
        for (auto& f : frames)
            if (f.position == Centre(0, 0)) f.orientation = O::North;
        ExpectFrames(calc, walker, frames);
    }
}

// The walker stands on tile 12 at (160, 160), yet the frame for time 0 already lies on tile 0:
// without smoothing its real position plays no part, and only its facing is kept.
TEST_F(PathCalculatorTest, AWalkerElsewhereJumpsToTheRoute) {
    ZRTMSpriteImpl& walker = Walker(12);
    ZRTMPathCalculator calc;
    calc.Initialize(Route({0, 1}), walker);
    EXPECT_EQ(calc.smoothState(), State::None);
    ExpectFrames(calc, walker, {{"time 0: the route's first point", 0, Centre(0, 0), O::South, false}});
}

// With a single tile there is no step to take a direction from, so the sprite's own facing stays
// in both frames. Time 0 covers no distance and is not complete; 0.01 s covers 0.64 units and is.
TEST_F(PathCalculatorTest, AOneTileRouteIsCompleteOnceAnyDistanceIsTravelled) {
    ZRTMSpriteImpl& walker = Walker(6);
    ZRTMPathCalculator calc;
    calc.Initialize(Route({6}), walker);
    ExpectFrames(calc, walker,
                 {{"time 0", 0, Centre(1, 1), O::South, false}, {"any time later", 0.01f, Centre(1, 1), O::South, true}});
}

TEST_F(PathCalculatorTest, UnpreparedOrNegativeInputWarnsAndEndsTheWalk) {
    ZRTMSpriteImpl& walker = Walker(0);
    // One calculator serves all the cases, so their order matters: the first must run before any
    // Initialize, and the last shows that an empty route discards the preparation left by the
    // cases before it.
    ZRTMPathCalculator calc;
    struct Case {
        const char* name;
        bool prepare;
        std::vector<int> route;
        float time, speed;
        const char* warning;
    };
    const std::vector<Case> cases = {
        {"never prepared", false, {}, 1, kSpeed, "not initialized"},
        {"negative time", true, {0, 1}, -1, kSpeed, "'t' or 'moveSpeed' is less than 0"},
        {"negative speed", true, {0, 1}, 1, -kSpeed, "'t' or 'moveSpeed' is less than 0"},
        {"prepared again with an empty route", true, {}, 1, kSpeed, "not initialized"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.prepare) {
            std::vector<ZRTMTile*> route;
            for (int id : c.route) route.push_back(grid.tiles[static_cast<size_t>(id)]);
            calc.Initialize(route, walker);
        }
        // Cleared after Initialize, so that the warning found below comes from CalculateFrame
        // itself.
        log->clear();
        // Starts false, so the call must set it. A caller that walks until the flag is true then
        // stops even though it got no frame.
        bool complete = false;
        EXPECT_FALSE(calc.CalculateFrame(c.time, c.speed, walker, complete).has_value());
        EXPECT_TRUE(complete);
        EXPECT_TRUE(log->has(eng::LogLevel::Warning, c.warning));
    }
}

}  // namespace
