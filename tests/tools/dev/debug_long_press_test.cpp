// The repeat-while-held button, pressed and held through the input stand-in
// in frames of 1/16 s of unscaled time.
#include <gtest/gtest.h>

#include "engine/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect.h"
#include "tests/tools/dev/dev_tools_fixture.h"
#include "tools/dev/ZRDebugOptionControl.h"

namespace {

// Each test holds the button for a counted number of frames and then checks the starts, ticks and
// clicks its events recorded. 1/16 is exact in binary, so adding frames brings no rounding: 13
// frames are exactly 0.8125 s.
constexpr float kFrame = 1.0f / 16;

class DebugLongPressTest : public testing_support::DevToolsTest {
protected:
    void SetUp() override {
        DevToolsTest::SetUp();
        button = eng::SceneObject::create("Plus", &panel->transform());
        button->add<eng::LayoutRect>().set_size_delta({200, 80});
        button->add<eng::Image>();
        press = &button->add<ZRDebugLongPressOrClick>();
        // A start records the unscaled time, a tick the number of the frame it came in.
        press->onLongPressStart.add_listener([this] { starts.push_back(eng::Time::unscaled_time()); });
        press->onLongPressTick.add_listener([this](float) { ticks.push_back(frame); });
        press->onClick.add_listener([this] { ++clicks; });
        // This goes to step() directly, so the set-up frame is not counted in `frame`.
        step(1, kFrame);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Counted before the step, so a tick fired inside the step records the number of the
            // frame that is running.
            ++frame;
            step(1, kFrame);
        }
    }
    // Presses, holds for `frames` frames after the press lands, and releases.
    void Hold(int frames) {
        eng::input::mouse_move(eng::ui::screen_point_of(*button));
        eng::input::mouse_press(0);
        Frames(1);  // the move
        Frames(1);  // the press
        pressedAt = frame;
        Frames(frames);
        eng::input::mouse_release(0);
        // The release is handled within these frames, so the click count is final when Hold
        // returns.
        Frames(2);
    }

    eng::Ref<eng::SceneObject> button;
    ZRDebugLongPressOrClick* press = nullptr;
    std::vector<float> starts;
    std::vector<int> ticks;
    int clicks = 0;
    int frame = 0;
    int pressedAt = 0;
};

TEST_F(DebugLongPressTest, AHoldStartsAfterTheTriggerTimeAndTicksEverySecondFrame) {
    // The pass at scale 0 shows that the hold is timed in unscaled time.
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        eng::Time::set_time_scale(scale);
        // The listeners append to the same lists in both passes; `frame` may run on, as only
        // differences between ticks are compared.
        starts.clear();
        ticks.clear();
        clicks = 0;
        Hold(20);
        ASSERT_EQ(starts.size(), 1u);
        // 13 frames of 0.0625 s: after 12 frames, at 0.75 s, the hold had not started yet.
        EXPECT_FLOAT_EQ(starts[0] - press->timePressStarted(), 0.8125f);
        ASSERT_GE(ticks.size(), 2u);
        for (size_t i = 1; i < ticks.size(); ++i) EXPECT_EQ(ticks[i] - ticks[i - 1], 2);
        EXPECT_EQ(clicks, 0) << "the release after a hold adds no step";
    }
    // The last pass leaves the scale at 0.
    eng::Time::set_time_scale(1);
}

TEST_F(DebugLongPressTest, AShortPressIsOneClick) {
    // 8 frames are 0.5 s, short of the 0.8125 s at which a hold starts.
    Hold(8);  // half a second
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(starts.empty());
    EXPECT_TRUE(ticks.empty());
}

}  // namespace
