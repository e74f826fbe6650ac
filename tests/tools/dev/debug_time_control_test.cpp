// The debug panel's time control on the engine's time scale and frames: pause,
// single steps, the speed table and resume, with the buttons' labels.
#include <gtest/gtest.h>

#include "engine/runtime.h"
#include "engine/ui/widgets.h"
#include "tests/tools/dev/dev_tools_fixture.h"
#include "tools/dev/ZRDebugTimeControl.h"

namespace {

using State = ZRDebugTimeControl::TimeState;

class DebugTimeControlTest : public testing_support::DevToolsTest {
protected:
    // The host comes first because Button() puts its objects under it. The buttons are given in
    // the order resume, pause, step, speed, and the speed label is in place and hidden before
    // Initialize gets them.
    void SetUp() override {
        DevToolsTest::SetUp();
        host = eng::SceneObject::create("ZRDebugPanel", &panel->transform());
        ZRDebugTimeControl::Buttons buttons{Button("Resume"), Button("Pause"), Button("Step"), Button("Speed")};
        speedText = &eng::SceneObject::create("SpeedText", &buttons.speed->transform())->add<eng::Text>();
        speedText->owner().set_active(false);
        speedButton = buttons.speed;
        control = HotGameObjectExt::AddHotComponent<ZRDebugTimeControl>(*host);
        control->Initialize(buttons);
    }
    void TearDown() override {
        // The time scale is global, and several tests end with it changed.
        eng::Time::set_time_scale(1);
        DevToolsTest::TearDown();
    }
    // Each button gets a child named "Text", the one SpeedLabel() reads.
    eng::Ref<eng::SceneObject> Button(const char* name) {
        auto b = eng::SceneObject::create(name, &host->transform());
        eng::SceneObject::create("Text", &b->transform())->add<eng::Text>();
        return b;
    }
    std::string SpeedLabel() const { return speedButton->transform().find("Text")->owner().get<eng::Text>()->text; }
    // The scaled time one frame of 1/16 s advances.
    float Frame() {
        // The difference of the scaled clock is the frame length times the scale: 1/16 when
        // running at 1, and 0 when paused.
        const float before = eng::Time::time();
        step(1, 1.0f / 16);
        return eng::Time::time() - before;
    }

    eng::Ref<eng::SceneObject> host, speedButton;
    eng::Text* speedText = nullptr;
    std::shared_ptr<ZRDebugTimeControl> control;
};

TEST_F(DebugTimeControlTest, PauseTwiceRunsAgainAtTheKeptSpeed) {
    control->Pause();
    EXPECT_EQ(eng::Time::time_scale(), 0.0f);
    EXPECT_EQ(Frame(), 0.0f);
    // Pause is a switch: the second call takes the mark off and brings back the speed from before,
    // here 1.
    control->Pause();
    EXPECT_FALSE(control->Entered(State::Pause));
    EXPECT_EQ(eng::Time::time_scale(), 1.0f);
}

TEST_F(DebugTimeControlTest, AStepRunsOneFrameAtTheKeptSpeedThenStaysPaused) {
    // Called while running, a step pauses as well.
    control->Step();
    EXPECT_TRUE(control->Entered(State::Pause));
    EXPECT_TRUE(control->Entered(State::Step));
    // The stepped frame advances by its full length, and the frames after it stand still.
    EXPECT_FLOAT_EQ(Frame(), 1.0f / 16);
    EXPECT_EQ(Frame(), 0.0f);
    EXPECT_EQ(Frame(), 0.0f);
    // A press while stepping lets exactly one more frame run (the routine
    // takes it up at the next frame).
    control->Step();
    // Counts the running frames in a window of four, so the test does not depend on which of them
    // is the stepped one.
    int running = 0;
    for (int i = 0; i < 4; ++i) {
        const float advanced = Frame();
        if (advanced > 0) {
            ++running;
            EXPECT_FLOAT_EQ(advanced, 1.0f / 16);
        }
    }
    EXPECT_EQ(running, 1);
    EXPECT_EQ(eng::Time::time_scale(), 0.0f);
    // Pause releases both marks.
    control->Pause();
    EXPECT_FALSE(control->Entered(State::Pause));
    EXPECT_FALSE(control->Entered(State::Step));
    // Time runs on without another press, so no step is left over to pause it again.
    EXPECT_FLOAT_EQ(Frame(), 1.0f / 16);
    EXPECT_EQ(eng::Time::time_scale(), 1.0f);
}

TEST_F(DebugTimeControlTest, TheSpeedTableCyclesAndResumeStartsItAgain) {
    // Six speeds, and the seventh press is back at the first. The table holds no 1; normal speed
    // comes back through Resume.
    const std::pair<float, const char*> expected[] = {{1.5f, "x1.5"}, {2, "x2"},      {3, "x3"},    {0.75f, "x0.75"},
                                                      {0.5f, "x0.5"}, {0.25f, "x0.25"}, {1.5f, "x1.5"}};
    for (const auto& [speed, label] : expected) {
        SCOPED_TRACE(label);
        control->Speed();
        EXPECT_FLOAT_EQ(eng::Time::time_scale(), speed);
        EXPECT_EQ(speedText->text, label);
        EXPECT_TRUE(speedText->owner().active_self());
        // The button's own text shows the direction, forward from 1 upwards and backward below it,
        // while the separate label shows the number.
        EXPECT_EQ(SpeedLabel(), speed >= 1 ? "▶▶" : "◀◀");
    }
    control->Resume();
    EXPECT_EQ(eng::Time::time_scale(), 1.0f);
    EXPECT_FALSE(speedText->owner().active_self());
    // The last press of the loop was at 1.5, so going on from there would give 2; 1.5 shows that
    // Resume reset the place in the table.
    control->Speed();
    EXPECT_FLOAT_EQ(eng::Time::time_scale(), 1.5f);
}

TEST_F(DebugTimeControlTest, ASpeedChosenWhilePausedAppliesWhenThePauseEnds) {
    control->Pause();
    control->Speed();
    // The label changes at once, but the scale stays 0 until the pause ends.
    EXPECT_EQ(speedText->text, "x1.5");
    EXPECT_EQ(eng::Time::time_scale(), 0.0f);
    control->Pause();
    // The pause ends at the speed chosen during it, not at the 1 that was in force when it began.
    EXPECT_FLOAT_EQ(eng::Time::time_scale(), 1.5f);
}

TEST_F(DebugTimeControlTest, ADestroyedControlLeavesNoMarkAndTheKeptSpeed) {
    control->Speed();
    control->Step();
    // Destroyed at once, before a frame has run the step, so both marks are still set at this
    // moment. The test's own pointer keeps the control readable.
    eng::destroy_now(*host);
    EXPECT_FALSE(control->Entered(State::Pause));
    EXPECT_FALSE(control->Entered(State::Step));
    EXPECT_FLOAT_EQ(eng::Time::time_scale(), 1.5f);
    // 1.5 / 16 = 0.09375 s in one frame: time really runs, and nothing is left to pause it.
    EXPECT_FLOAT_EQ(Frame(), 1.5f / 16);
}

}  // namespace
