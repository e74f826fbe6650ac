// The straight-line mover that stands in for path movement: the formation
// speed before the fight, the speed ramp, arrival, following, freezing.
#include <memory>

#include "battle/skills/ZRPathFindMoveCtrl.h"
#include "tests/support/battle_clock_fixture.h"

namespace {

using BattleLogic::ZRPathFindMoveCtrl;
using eng::Vec3;

// Steps the mover by hand: a move is ordered with MoveToTarget and then advanced with chosen
// UpdateMove times, so each expected position is plain arithmetic on speed and time. Ramp,
// overshoot and callback are checked in one run. The other two runs set the ramp duration to 0 and
// look at a freeze, manual turning, a moving target and death.
class StraightMoverTest : public testing_support::BattleClockFixture {};

TEST_F(StraightMoverTest, RampsToTopSpeedArrivesAndCallsBack) {
    ZRPathFindMoveCtrl move;
    EXPECT_FLOAT_EQ(move.maxSpeedReachingDuration, 0.2f);
    EXPECT_EQ(move.GetSpeed(), 80) << "before the fight";
    move.OnBattleStart();
    EXPECT_EQ(move.GetSpeed(), 0);
    move.maxSpeed = 10;
    int arrived = 0;
    move.MoveToTarget(Vec3{0, 0, 3}, [&] { ++arrived; });
    EXPECT_FALSE(move.isReachTarget);
    // 0.1 of the 0.2 second ramp gives half of 10, and the step already uses the new speed: 5 x
    // 0.1 = 0.5.
    move.UpdateMove(0.1f);  // half way up the ramp
    EXPECT_FLOAT_EQ(move.speed, 5);
    EXPECT_FLOAT_EQ(move.GetSpeed(), 5);
    EXPECT_FLOAT_EQ(move.position.z, 0.5f);
    move.UpdateMove(0.1f);
    EXPECT_FLOAT_EQ(move.speed, 10);
    EXPECT_FLOAT_EQ(move.position.z, 1.5f);
    EXPECT_EQ(move.direction, (Vec3{0, 0, 1}));
    // 1.5 is left and a full step would cover 10 x 0.5 = 5, so the mover has to stop on the target
    // instead of passing it.
    move.UpdateMove(0.5f);
    EXPECT_EQ(move.position, (Vec3{0, 0, 3}));
    EXPECT_TRUE(move.isReachTarget);
    EXPECT_EQ(arrived, 1);
    move.UpdateMove(0.5f);
    EXPECT_EQ(arrived, 1);
}

TEST_F(StraightMoverTest, FreezingStopsTheMoveAndRotationIsImmediate) {
    ZRPathFindMoveCtrl move;
    move.maxSpeed = 10;
    move.maxSpeedReachingDuration = 0;
    int arrived = 0;
    move.MoveToTarget(Vec3{4, 0, 0}, [&] { ++arrived; });
    move.UpdateMove(0.1f);
    EXPECT_FLOAT_EQ(move.position.x, 1);
    move.isFreeze = true;
    // An update during the freeze drops the order itself, so unfreezing resumes nothing and the
    // callback is lost with it.
    move.UpdateMove(0.1f);
    EXPECT_FLOAT_EQ(move.position.x, 1);
    EXPECT_TRUE(move.isReachTarget);
    move.isFreeze = false;
    move.UpdateMove(1);
    EXPECT_FLOAT_EQ(move.position.x, 1) << "the frozen move is gone";
    EXPECT_EQ(arrived, 0);

    move.isManualRotating = true;
    move.ManualRotateToDirectionImmediately({0, 0, -5});
    EXPECT_EQ(move.direction, (Vec3{0, 0, -1}));
    EXPECT_FALSE(move.isManualRotating);
    move.ManualRotateToDirectionImmediately({0, 0, 0});
    EXPECT_EQ(move.direction, (Vec3{0, 0, -1})) << "no direction, no turn";
}

TEST_F(StraightMoverTest, FollowsATransformAndStopsOnDeath) {
    auto target = eng::SceneObject::create("target");
    target->transform().set_position({0, 0, 10});
    ZRPathFindMoveCtrl move;
    move.maxSpeed = 2;
    move.maxSpeedReachingDuration = 0;
    move.MoveToTarget(&target->transform());
    move.UpdateMove(1);
    EXPECT_FLOAT_EQ(move.position.z, 2);
    // The transform is read again on each update: from 2 the mover turns back, and 2 x 1 brings it
    // to 0.
    target->transform().set_position({0, 0, -10});
    move.UpdateMove(1);
    EXPECT_FLOAT_EQ(move.position.z, 0);
    move.OnDead();
    move.UpdateMove(1);
    EXPECT_FLOAT_EQ(move.position.z, 0);
    EXPECT_EQ(move.speed, 0);
}

}  // namespace
