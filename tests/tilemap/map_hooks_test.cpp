// The map's hooks into the layers above it: while unset (the map run without
// the start-up) each call logs an error and does nothing; the start-up sets
// every one.
#include <optional>

#include "app/ClassRegistry.h"
#include "tests/support/engine_fixture.h"
#include "tilemap/MapHooks.h"
#include "tilemap/TilemapUtils.h"

namespace {

// Both hook sets are shared objects reached by reference, so the fixture copies them once
// registration has filled them and writes the copies back after each test. A test may therefore
// overwrite them freely: one looks at the filled state, the other empties both sets and calls
// through them.
class MapHooksTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterAllClasses();
        savedGuidance_ = MapHooks::inst();
        savedUtils_ = TilemapUtils::hooks();
    }
    void TearDown() override {
        // Put back before the base tear-down runs, so it does not meet the emptied sets.
        MapHooks::inst() = savedGuidance_;
        TilemapUtils::hooks() = savedUtils_;
        EngineTest::TearDown();
    }

private:
    MapHooks savedGuidance_;
    TilemapUtils::Hooks savedUtils_;
};

TEST_F(MapHooksTest, TheStartUpSetsEveryHook) {
    const MapHooks& guidance = MapHooks::inst();
    EXPECT_TRUE(guidance.showGuidance);
    EXPECT_TRUE(guidance.guidanceTopStep);
    EXPECT_TRUE(guidance.finishGuidance);
    EXPECT_TRUE(guidance.dropGuidanceStep);
    const TilemapUtils::Hooks& utils = TilemapUtils::hooks();
    EXPECT_TRUE(utils.toggleCondition);
    EXPECT_TRUE(utils.pickupSteps);
    EXPECT_TRUE(utils.openConditionDialog);
}

TEST_F(MapHooksTest, UnsetHooksLogAndDoNothing) {
    MapHooks::inst() = {};
    TilemapUtils::hooks() = {};
    MapGuidance::Show("DiscoveryDtn");
    EXPECT_EQ(MapGuidance::TopStepId(), std::nullopt);
    MapGuidance::Finished(44);
    EXPECT_FALSE(MapGuidance::DropTop());
    // One error for each of the four MapGuidance calls above, including the two that also return
    // an empty answer.
    EXPECT_EQ(log->count(eng::LogLevel::Error, "no guidance registered"), 4);
    TilemapUtils::OpenConditionDialog(nullptr, {});
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "no editor dialogs registered"));
}

}  // namespace
