// Frame-rate ticks: firing patterns and popped sums in 32-bit float.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/runtime.h"
#include "framework/ZRTick.h"
#include "tests/support/engine_fixture.h"

namespace {

// Comparisons here use exact float equality on purpose: the expected literals are the 32-bit
// results, so a change in the order or width of the arithmetic shows up as a failure.
class TickTest : public testing_support::EngineTest {};

TEST_F(TickTest, Defaults) {
    ZRTick t;
    EXPECT_EQ(t.frameRate(), 60.f);
    EXPECT_EQ(t.interval(), 0.016666668f);
    EXPECT_EQ(t.epsilon(), 0.001f);
    EXPECT_TRUE(t.checkAppTargetFrameRate);
    EXPECT_EQ(ZRTick(30).interval(), 0.033333335f);
    // A negative epsilon is stored as 0, whether it comes through the setter or the constructor.
    t.set_epsilon(-1);
    EXPECT_EQ(t.epsilon(), 0.f);
    EXPECT_EQ(ZRTick(30, -1).epsilon(), 0.f);
}

struct Pattern {
    const char* name;
    float rate;
    int target;  // application target frame rate
    bool check;
    float frame;  // steady frame time
    int frames;
    std::string fires;     // one character per frame: 'x' fired, '.' not
    float popped;          // each pop's sum (when it fired; every firing is popped)
};

TEST_F(TickTest, FiringPatterns) {
    const float f45 = 1.0f / 45;
    // At 45 fps a frame lasts about 0.0222 s. Rate 30 needs about 0.0333 s, so frame 1 falls short
    // and frame 2 reaches 0.0444 s and fires, which gives ".x" repeated and a popped sum of two
    // frames.
    std::vector<Pattern> table = {
        {"rate 30 at 45 fps fires every second frame", 30, 45, true, f45, 6, ".x.x.x", 0.044444446f},
        {"rate 45 at target 45 fires every frame", 45, 45, true, f45, 4, "xxxx", f45},
        {"rate 60 at target 45 fires every frame", 60, 45, true, f45, 4, "xxxx", f45},
        {"rate 60 without the check still fires: 1/45 exceeds the interval", 60, 45, false, f45, 4, "xxxx", f45},
        {"rate 30 with no target set", 30, -1, true, f45, 4, ".x.x", 0.044444446f},
        {"rate -1 fires always", -1, -1, true, f45, 3, "xxx", f45},
        {"rate 0 never fires, even at or above the target", 0, 45, true, f45, 5, ".....", 0},
        {"rate -5 never fires", -5, 45, true, f45, 5, ".....", 0},
        {"NaN never fires", std::numeric_limits<float>::quiet_NaN(), 45, true, f45, 5, ".....", 0},
    };
    for (auto& p : table) {
        SCOPED_TRACE(p.name);
        eng::App::set_target_frame_rate(p.target);
        // A fresh tick for each row, so no sum left by the previous row can shift the pattern.
        ZRTick t(p.rate);
        t.checkAppTargetFrameRate = p.check;
        std::string fires;
        for (int i = 0; i < p.frames; ++i) {
            bool fired = t.TickCustom(p.frame);
            fires += fired ? 'x' : '.';
            // The pop empties the sum. Without it the next frame would fire again, as the next
            // test shows.
            if (fired) {
                EXPECT_EQ(t.PopDelta(), p.popped);
            }
        }
        EXPECT_EQ(fires, p.fires);
    }
}

TEST_F(TickTest, UnpoppedTickFiresAgainWithTheWholeSum) {
    ZRTick t(30);
    const float f45 = 1.0f / 45;
    EXPECT_FALSE(t.TickCustom(f45));
    EXPECT_TRUE(t.TickCustom(f45));
    EXPECT_TRUE(t.TickCustom(f45));
    // Added in the same steps as the tick adds its frames, because 3 * f45 may round to a
    // different float.
    float expected = f45 + f45;
    expected += f45;
    EXPECT_EQ(t.PopDelta(), expected);
    EXPECT_EQ(t.PopDelta(), 0.f);
    // No remainder is carried: the next period starts from 0.
    EXPECT_FALSE(t.TickCustom(f45));
}

TEST_F(TickTest, ChangingTheRateKeepsTheSum) {
    ZRTick t(10);
    t.TickCustom(0.05f);
    t.set_frameRate(20);
    // The held 0.05 s is half of the old 0.1 s interval but the whole of the new 0.05 s one, so a
    // frame of zero length is enough to fire.
    EXPECT_TRUE(t.TickCustom(0.0f));
    EXPECT_EQ(t.PopDelta(), 0.05f);
}

TEST_F(TickTest, EngineClocksFeedTheTicks) {
    eng::Time::set_time_scale(0.5f);
    // Rate -1 fires on any frame, so the popped value is just what the chosen clock fed in.
    ZRTick scaled(-1), unscaled(-1), fixed(-1);
    step(1, 0.04f);
    scaled.Tick();
    unscaled.TickUnscaled();
    fixed.TickFixed();
    EXPECT_EQ(scaled.PopDelta(), 0.02f);
    EXPECT_EQ(unscaled.PopDelta(), 0.04f);
    // The fixed clock adds its own step, whatever the 0.04 s frame and the 0.5 scale are.
    EXPECT_EQ(fixed.PopDelta(), eng::Time::fixed_delta_time());
}

}  // namespace
