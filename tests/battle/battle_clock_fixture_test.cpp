// The battle test clock itself: the cadence every battle test counts on.
#include "tests/support/battle_clock_fixture.h"

#include <memory>
#include <utility>
#include <vector>

#include "battle/core/Actor.h"
#include "framework/HotBehaviour.h"

namespace {

using BattleLogic::Actor;
using BattleLogic::Handler;
using Trace = std::vector<std::pair<int, float>>;

// Records the frame and the time of every update it gets.
class TracedActor : public Actor {
public:
    explicit TracedActor(const int* frame) : frame_(frame) {}
    Trace updates;

protected:
    void OnUpdate(float dt) override { updates.emplace_back(*frame_, dt); }

private:
    const int* frame_;
};

// CreateHandler makes this without a frame pointer, so frame must be set before the first update,
// which reads through it.
class TracedHandler : public Handler {
public:
    const int* frame = nullptr;
    Trace updates;

protected:
    void OnUpdate(float dt) override { updates.emplace_back(*frame, dt); }
};

class BattleClockTest : public testing_support::BattleClockFixture {
protected:
    void SetUp() override {
        BattleClockFixture::SetUp();
        actor = std::make_shared<TracedActor>(&frameNow);
        handler = actor->CreateHandler<TracedHandler>();
        handler->frame = &frameNow;
        // Instantiate comes last because CreateHandler throws once the actor is initialised.
        actor->Instantiate();
    }
    // Steps one frame at a time so that an update can record the number of the frame it runs in.
    // frame() still gives the last finished frame here, so from 0 the first step sets frameNow to
    // 1.
    void Run(int n) {
        for (int i = 0; i < n; ++i) {
            frameNow = frame() + 1;
            Frames(1);
        }
    }
    int frameNow = 0;
    std::shared_ptr<TracedActor> actor;
    std::shared_ptr<TracedHandler> handler;
};

// Traces are compared with exact float equality, so the expected time is built as a sum of two
// frame times.
const float k2of45 = 1.0f / 45 + 1.0f / 45;

TEST_F(BattleClockTest, AtFortyFiveFramesBothListsFireOnEverySecondFrameWithTwoFrames) {
    int64_t firstFrame = HotBehaviour::frameCount;
    Run(6);
    Trace every2nd{{2, k2of45}, {4, k2of45}, {6, k2of45}};
    EXPECT_EQ(actor->updates, every2nd);
    EXPECT_EQ(handler->updates, every2nd);
    EXPECT_EQ(HotBehaviour::frameCount - firstFrame, 6) << "the framework counts one per frame";
}

TEST_F(BattleClockTest, TimeScaleZeroStopsBothListsAndOneResumesThem) {
    Run(2);
    // Frames 3 to 12 pass at scale zero. The next update is at frame 14 and carries two frames of
    // time, not twelve, so stopped time is not made up later.
    eng::Time::set_time_scale(0);
    Run(10);
    EXPECT_EQ(actor->updates.size(), 1u);
    EXPECT_EQ(handler->updates.size(), 1u);
    eng::Time::set_time_scale(1);
    Run(2);
    Trace resumed{{2, k2of45}, {14, k2of45}};
    EXPECT_EQ(actor->updates, resumed);
    EXPECT_EQ(handler->updates, resumed);
}

TEST_F(BattleClockTest, TheRandomSourceIsSeeded) {
    std::vector<int> draws;
    for (int i = 0; i < 5; ++i) draws.push_back(eng::Random::range_int(0, 100));
    // Seeding again with the clock's seed must replay the same five draws, which holds only if
    // nothing has drawn since the fixture seeded the source.
    eng::Random::set_seed(clock().seed);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(eng::Random::range_int(0, 100), draws[static_cast<size_t>(i)]);
}

class BattleClockAtThirtyTest : public BattleClockTest {
protected:
    Clock clock() const override { return {30, 1.0f / 30, 7}; }
};

TEST_F(BattleClockAtThirtyTest, AtThirtyFramesBothListsFireOnEveryFrame) {
    Run(3);
    Trace everyFrame{{1, 1.0f / 30}, {2, 1.0f / 30}, {3, 1.0f / 30}};
    EXPECT_EQ(actor->updates, everyFrame);
    EXPECT_EQ(handler->updates, everyFrame);
}

}  // namespace
