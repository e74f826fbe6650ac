// The input snapshot with its injection, and the camera conversions.
#include <gtest/gtest.h>

#include "engine/input.h"
#include "engine/perspective_camera.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "tests/support/engine_fixture.h"

namespace {

using eng::input::TouchPhase;

// Injects touches, mouse and keys and reads them back frame by frame, then checks the conversions
// between world, screen and viewport for both cameras. Injected events wait in a queue until
// step() applies them, so the input cases inject, step and then query. The camera cases need no
// step: they place objects and compare the results with values worked out for a 1920 x 1080
// screen.
class InputTest : public testing_support::EngineTest {
protected:
    // Takes the index in the list of current touches, not the finger id. A missing touch fails the
    // test and yields Canceled, a phase no case expects, so the case goes on without reading
    // through null.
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
    // Two moves in one frame merge. The position is the last one, and the delta runs from the
    // previous frame's position: (18,24) minus (10,20) is (8,4), not the (3,4) between the two
    // moves.
    eng::input::touch_move(3, {15, 20});
    eng::input::touch_move(3, {18, 24});
    step();
    EXPECT_EQ(phase(), TouchPhase::Moved);
    EXPECT_EQ(eng::input::touch(0)->position, (eng::Vec2{18, 24}));
    EXPECT_EQ(eng::input::touch(0)->delta, (eng::Vec2{8, 4}));
    eng::input::touch_end(3);
    step();
    EXPECT_EQ(phase(), TouchPhase::Ended);
    // An ended touch stays listed for exactly one frame, so that Ended can be seen, and is gone in
    // the next.
    step();
    EXPECT_EQ(eng::input::touch_count(), 0);
}

TEST_F(InputTest, ABeginAndAnEndTogetherTakeTwoFrames) {
    // If both were applied in one frame, code that polls once a frame would miss the tap. The end
    // is held back until the frame after the begin, and the mouse button below follows the same
    // rule.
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
    // The finger id is 4 to show that the touch drives mouse button 0 by being the first one down,
    // not by its id.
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
    // With nothing new injected, the values that belong to one frame (scroll, key down) clear,
    // while the held states last until a release.
    step();
    EXPECT_EQ(eng::input::scroll_delta(), (eng::Vec2{}));
    EXPECT_TRUE(eng::input::key_held(eng::input::Key::Escape));
    EXPECT_FALSE(eng::input::key_down(eng::input::Key::Escape));
    EXPECT_TRUE(eng::input::mouse_held(1));
    eng::input::key_release(eng::input::Key::Escape);
    // Events for different keys need not wait for each other: the release of one and the press of
    // the other both show after a single step.
    eng::input::key_press(eng::input::Key::Tab);
    step();
    EXPECT_TRUE(eng::input::key_up(eng::input::Key::Escape));
    EXPECT_TRUE(eng::input::key_down(eng::input::Key::Tab));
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
    // The centre lies at (960 + 100, 540) and the half size is 100 x 50, so the right edge is at x
    // 1160 and the top edge at y 590. The null camera selects the overlay mapping.
    rect.set_size_delta({200, 100});
    go->transform().set_local_position({100, 0, 0});
    eng::Vec2 local;
    ASSERT_TRUE(eng::ui::screen_point_to_local_point_in_rectangle(rect, {1060, 540}, nullptr, local));
    EXPECT_EQ(local, (eng::Vec2{0, 0}));
    EXPECT_TRUE(eng::ui::rectangle_contains_screen_point(rect, {1160, 590}, nullptr)) << "edges count";
    EXPECT_FALSE(eng::ui::rectangle_contains_screen_point(rect, {1161, 540}, nullptr));

    // Orthographic: 2 x 5 world units over the screen's 1080 pixels.
    auto camGo = eng::SceneObject::create("Camera");
    // Ten units over 1080 pixels make 108 pixels a unit. The point 5 units above the camera is
    // thus on the top edge, and z -20 is 10 units ahead of z -10 because the view runs down -z.
    camGo->transform().set_local_position({10, 20, -10});
    auto& cam = camGo->add<eng::Camera>();
    // The viewport: the screen point over the screen's size, z along the view.
    const eng::Vec3 v = cam.world_to_viewport_point({10, 25, -20});
    EXPECT_FLOAT_EQ(v.x, 0.5f);
    EXPECT_FLOAT_EQ(v.y, 1.0f);
    EXPECT_FLOAT_EQ(v.z, 10) << "in front";
    // Ten units to the left are 1080 pixels, or 0.5625 of the width, which gives -0.0625: points
    // off the screen are not clamped.
    EXPECT_FLOAT_EQ(cam.world_to_viewport_point({0, 20, 0}).x, 0.5f - 10.0f / 5 / 2 * 1080 / 1920);
    EXPECT_LT(cam.world_to_viewport_point({10, 20, 0}).z, 0) << "behind";
    eng::Vec3 s = cam.world_to_screen_point({10, 25, 0});
    EXPECT_FLOAT_EQ(s.x, 960);
    EXPECT_FLOAT_EQ(s.y, 1080);
    eng::Vec3 w = cam.screen_to_world_point({960 + 108, 540});
    EXPECT_FLOAT_EQ(w.x, 11);
    EXPECT_FLOAT_EQ(w.y, 20);
    go->transform().set_local_position({10, 20, 0});
    // A half size of one unit is 108 pixels, so the corner itself still counts, while 120 pixels
    // to the right is outside.
    rect.set_size_delta({2, 2});
    EXPECT_TRUE(eng::ui::rectangle_contains_screen_point(rect, {960 + 108, 540 + 108}, &cam));
    EXPECT_FALSE(eng::ui::rectangle_contains_screen_point(rect, {960 + 120, 540}, &cam));
}

// Viewport points are screen points over the screen's size, with the depth
// along the view as z; the orthographic camera looks down -z, the
// perspective lens down its rotated +z, and the two lenses agree with their
// own screen points and rays.
TEST_F(InputTest, ViewportPointsOfBothLensesCarryTheSignedDepth) {
    auto camGo = eng::SceneObject::create("Camera");
    camGo->transform().set_local_position({10, 20, -10});
    auto& ortho = camGo->add<eng::Camera>();
    eng::Vec3 v = ortho.world_to_viewport_point({10, 25, 0});
    EXPECT_FLOAT_EQ(v.x, 0.5f);
    EXPECT_FLOAT_EQ(v.y, 1);
    EXPECT_FLOAT_EQ(v.z, -10) << "in front of a camera looking down -z";
    EXPECT_FLOAT_EQ(ortho.world_to_viewport_point({10, 20, -20}).z, 10);
    // Half the view's width is 5 * 1920 / 1080, about 8.89 units, so this point is the bottom-left
    // corner of the view.
    eng::Vec3 corner = ortho.world_to_viewport_point({10 - 5 * 1920.f / 1080.f, 15, 0});
    EXPECT_NEAR(corner.x, 0, 1e-5);
    EXPECT_NEAR(corner.y, 0, 1e-5);

    auto lensGo = eng::SceneObject::create("Camera3D");
    lensGo->transform().set_local_position({0, 0, -10});
    auto& lens = lensGo->add<eng::PerspectiveCamera>();
    lens.field_of_view = 90;  // half the height at depth d is d
    eng::Vec3 centre = lens.world_to_viewport_point({0, 0, 0});
    EXPECT_FLOAT_EQ(centre.x, 0.5f);
    EXPECT_FLOAT_EQ(centre.y, 0.5f);
    EXPECT_FLOAT_EQ(centre.z, 10);
    // Ten units up at depth 10 is exactly half the height there, hence the top edge.
    eng::Vec3 top = lens.world_to_viewport_point({0, 10, 0});
    EXPECT_NEAR(top.y, 1, 1e-5);
    EXPECT_LT(lens.world_to_viewport_point({0, 0, -20}).z, 0) << "behind the lens";
    // Turned a quarter about y, the lens looks down +x.
    lensGo->transform().set_local_rotation(eng::quat_from_euler({0, 90, 0}));
    // Ten units ahead and 5 up: the half height at that depth is 10, so y is 0.5 + 5 / 10 / 2 =
    // 0.75.
    eng::Vec3 ahead = lens.world_to_viewport_point({10, 5, -10});
    EXPECT_NEAR(ahead.x, 0.5f, 1e-5);
    EXPECT_NEAR(ahead.y, 0.75f, 1e-5);
    EXPECT_NEAR(ahead.z, 10, 1e-4);
    // The ray through the screen point goes back through the world point.
    eng::Vec3 s = lens.world_to_screen_point({10, 5, -7});
    eng::Ray ray = lens.screen_point_to_ray({s.x, s.y});
    eng::Vec3 to = eng::Vec3{10, 5, -7} - ray.origin;
    // Only directions are compared, so the check holds wherever along the line the ray starts.
    eng::Vec3 d = to.normalized();
    EXPECT_NEAR(d.x, ray.direction.x, 1e-4);
    EXPECT_NEAR(d.y, ray.direction.y, 1e-4);
    EXPECT_NEAR(d.z, ray.direction.z, 1e-4);
}

}  // namespace
