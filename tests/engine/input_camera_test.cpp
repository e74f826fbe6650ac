// The input snapshot with its injection, and the camera conversions.
#include <gtest/gtest.h>

#include "engine/input.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "tests/support/engine_fixture.h"

namespace {

using eng::input::TouchPhase;

class InputTest : public testing_support::EngineTest {
protected:
    TouchPhase phase(int i = 0) {
        const eng::input::Touch* t = eng::input::touch(i);
        EXPECT_NE(t, nullptr);
        return t ? t->phase : TouchPhase::Canceled;
    }
};

TEST_F(InputTest, ATouchGoesThroughItsPhasesOneFrameAtATime) {
    eng::input::touch_begin(3, {10, 20});
    EXPECT_EQ(eng::input::touch_count(), 0) << "applied in the next frame";
    step();
    EXPECT_EQ(phase(), TouchPhase::Began);
    EXPECT_EQ(eng::input::touch(0)->finger_id, 3);
    step();
    EXPECT_EQ(phase(), TouchPhase::Stationary);
    eng::input::touch_move(3, {15, 20});
    eng::input::touch_move(3, {18, 24});
    step();
    EXPECT_EQ(phase(), TouchPhase::Moved);
    EXPECT_EQ(eng::input::touch(0)->position, (eng::Vec2{18, 24}));
    EXPECT_EQ(eng::input::touch(0)->delta, (eng::Vec2{8, 4}));
    eng::input::touch_end(3);
    step();
    EXPECT_EQ(phase(), TouchPhase::Ended);
    step();
    EXPECT_EQ(eng::input::touch_count(), 0);
}

TEST_F(InputTest, ABeginAndAnEndTogetherTakeTwoFrames) {
    eng::input::touch_begin(1, {1, 1});
    eng::input::touch_end(1);
    step();
    EXPECT_EQ(phase(), TouchPhase::Began);
    step();
    EXPECT_EQ(phase(), TouchPhase::Ended);

    eng::input::mouse_press(0);
    eng::input::mouse_release(0);
    step();
    EXPECT_TRUE(eng::input::mouse_down(0));
    EXPECT_TRUE(eng::input::mouse_held(0));
    EXPECT_FALSE(eng::input::mouse_up(0));
    step();
    EXPECT_TRUE(eng::input::mouse_up(0));
    EXPECT_FALSE(eng::input::mouse_held(0));
    step();
    EXPECT_FALSE(eng::input::mouse_up(0));
}

TEST_F(InputTest, TheFirstTouchActsAsTheMouse) {
    eng::input::touch_begin(4, {50, 60});
    step();
    EXPECT_TRUE(eng::input::mouse_down(0));
    EXPECT_EQ(eng::input::mouse_position(), (eng::Vec2{50, 60}));
    eng::input::touch_move(4, {70, 80});
    step();
    EXPECT_TRUE(eng::input::mouse_held(0));
    EXPECT_EQ(eng::input::mouse_position(), (eng::Vec2{70, 80}));
    eng::input::touch_end(4);
    step();
    EXPECT_TRUE(eng::input::mouse_up(0));
    EXPECT_FALSE(eng::input::mouse_held(0));
}

TEST_F(InputTest, MouseScrollAndKeys) {
    eng::input::mouse_move({300, 200});
    eng::input::mouse_press(1);
    eng::input::scroll({0, 2});
    eng::input::key_press(eng::input::Key::Escape);
    step();
    EXPECT_EQ(eng::input::mouse_position(), (eng::Vec2{300, 200}));
    EXPECT_TRUE(eng::input::mouse_held(1));
    EXPECT_FALSE(eng::input::mouse_held(0));
    EXPECT_FALSE(eng::input::mouse_held(7)) << "no such button";
    EXPECT_EQ(eng::input::scroll_delta(), (eng::Vec2{0, 2}));
    EXPECT_TRUE(eng::input::key_down(eng::input::Key::Escape));
    step();
    EXPECT_EQ(eng::input::scroll_delta(), (eng::Vec2{}));
    EXPECT_TRUE(eng::input::key_held(eng::input::Key::Escape));
    EXPECT_FALSE(eng::input::key_down(eng::input::Key::Escape));
    EXPECT_TRUE(eng::input::mouse_held(1));
    eng::input::key_release(eng::input::Key::Escape);
    step();
    EXPECT_TRUE(eng::input::key_up(eng::input::Key::Escape));
}

TEST_F(InputTest, AResetForgetsEverything) {
    eng::input::mouse_press(0);
    eng::input::touch_begin(1, {1, 1});
    step();
    eng::Engine::instance().reset();
    EXPECT_FALSE(eng::input::mouse_held(0));
    EXPECT_EQ(eng::input::touch_count(), 0);
}

class CameraTest : public testing_support::EngineTest {};

TEST_F(CameraTest, ScreenPointsAndRectangles) {
    // Overlay: the screen's centre is the origin, one pixel one unit.
    auto go = eng::SceneObject::create("Rect");
    auto& rect = go->add<eng::LayoutRect>();
    rect.set_size_delta({200, 100});
    go->transform().set_local_position({100, 0, 0});
    eng::Vec2 local;
    ASSERT_TRUE(eng::ui::screen_point_to_local_point_in_rectangle(rect, {1060, 540}, nullptr, local));
    EXPECT_EQ(local, (eng::Vec2{0, 0}));
    EXPECT_TRUE(eng::ui::rectangle_contains_screen_point(rect, {1160, 590}, nullptr)) << "edges count";
    EXPECT_FALSE(eng::ui::rectangle_contains_screen_point(rect, {1161, 540}, nullptr));

    // Orthographic: 2 x 5 world units over the screen's 1080 pixels.
    auto camGo = eng::SceneObject::create("Camera");
    camGo->transform().set_local_position({10, 20, -10});
    auto& cam = camGo->add<eng::Camera>();
    // The viewport: the screen point over the screen's size, z along the view.
    const eng::Vec3 v = cam.world_to_viewport_point({10, 25, -20});
    EXPECT_FLOAT_EQ(v.x, 0.5f);
    EXPECT_FLOAT_EQ(v.y, 1.0f);
    EXPECT_FLOAT_EQ(v.z, 10) << "in front";
    EXPECT_FLOAT_EQ(cam.world_to_viewport_point({0, 20, 0}).x, 0.5f - 10.0f / 5 / 2 * 1080 / 1920);
    EXPECT_LT(cam.world_to_viewport_point({10, 20, 0}).z, 0) << "behind";
    eng::Vec3 s = cam.world_to_screen_point({10, 25, 0});
    EXPECT_FLOAT_EQ(s.x, 960);
    EXPECT_FLOAT_EQ(s.y, 1080);
    eng::Vec3 w = cam.screen_to_world_point({960 + 108, 540});
    EXPECT_FLOAT_EQ(w.x, 11);
    EXPECT_FLOAT_EQ(w.y, 20);
    go->transform().set_local_position({10, 20, 0});
    rect.set_size_delta({2, 2});
    EXPECT_TRUE(eng::ui::rectangle_contains_screen_point(rect, {960 + 108, 540 + 108}, &cam));
    EXPECT_FALSE(eng::ui::rectangle_contains_screen_point(rect, {960 + 120, 540}, &cam));
}

}  // namespace
