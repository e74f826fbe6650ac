// The map camera: its view range, clamps, conversions, immediate and smooth
// moves, following and zoom, on a 10×8 map seen six tiles high; and the
// gesture controller that drives it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "app/ClassRegistry.h"
#include "engine/layers.h"
#include "engine/render_settings.h"
#include "engine/ui/canvas.h"
#include "framework/HotBehaviourRef.h"
#include "framework/HotBehaviourUpdater.h"
#include "framework/HotGameObjectExt.h"
#include "framework/ZRHotAppDomain.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/tilemap_grid.h"
#include "tests/support/touch_script.h"
#include "tilemap/TilemapDialog.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMCamera.h"
#include "tilemap/engine/ZRTMCameraGestureController.h"
#include "tilemap/engine/ZRTMGestureTrigger.h"
#include "ui/Dialogs.h"

namespace {

using testing_support::BuildTestTileMap;
using testing_support::TestTileMap;

// Slack for positions built from fractions such as 682.6667, which floats cannot hold exactly.
constexpr float kEps = 1e-3f;

// Gives each test a bare tile grid with a camera on it and keeps a record of the view ranges the
// camera raises, so a test can count events as well as read positions.
class MapCameraTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The screen's shape decides how wide the view is: 384 units high at 1920 by 1080 gives
        // 384 * 16 / 9 = 682.67. A test that wants another shape sets it before Build.
        eng::Screen::set_size(1920, 1080);
    }

    // A map of rows × columns 64-unit tiles and its camera, six tiles high at zoom 1.
    ZRTMCameraImpl& Build(int rows = 8, int columns = 10) {
        grid = BuildTestTileMap(rows, columns);
        // Set before the camera is added, since the camera works out its size on creation: 6 tiles
        // * 64 / 2 = 192 as half the view's height.
        grid.settings->cameraDefaultViewHeight = 6;
        camObj = eng::SceneObject::create("Camera", &grid.mapObj->transform());
        testing_support::AddMapCamera(*camObj);
        cam = camObj->get<ZRTMCameraImpl>();
        // The listener is attached after the camera was created, so the list starts with the first
        // move a test makes.
        cam->onViewRangeChanged += [this](eng::Rect r) { ranges.push_back(r); };
        return *cam;
    }

    static void ExpectRect(const eng::Rect& r, float x, float y, float w, float h) {
        EXPECT_NEAR(r.x, x, kEps);
        EXPECT_NEAR(r.y, y, kEps);
        EXPECT_NEAR(r.width, w, kEps);
        EXPECT_NEAR(r.height, h, kEps);
    }

    // Compares the middle of the range with the camera's position, leaving the view's size to the
    // caller.
    static void ExpectCentredOn(const eng::Rect& r, eng::Vec3 p) {
        EXPECT_NEAR(r.x + r.width / 2, p.x, kEps);
        EXPECT_NEAR(r.y + r.height / 2, p.y, kEps);
    }

    TestTileMap grid;
    // This handle holds the camera's object; cam below is a plain pointer into it and is good just
    // as long.
    eng::Ref<eng::SceneObject> camObj;
    ZRTMCameraImpl* cam = nullptr;
    std::vector<eng::Rect> ranges;
};

TEST_F(MapCameraTest, CreationSetsTheViewSixTilesHighAndRendersTheMapCanvas) {
    ZRTMCameraImpl& c = Build();
    EXPECT_EQ(ZRTileMapEngine::camera(), &c);
    EXPECT_FLOAT_EQ(c.defaultOrthoSize(), 192);
    EXPECT_FLOAT_EQ(c.tmCamera()->orthographic_size, 192);
    // It draws the map's layer and nothing else.
    EXPECT_EQ(eng::render::culling_mask(*c.tmCamera()), 1u << eng::layers::name_to_layer("ZRTileMap"));
    // Half the view over half the screen: 192 units for 540 pixels, about 0.356 units per pixel.
    EXPECT_FLOAT_EQ(c.defaultUnitsPerPixel(), 192.0f / 540);
    EXPECT_FLOAT_EQ(c.currentUnitsPerPixel(), 192.0f / 540);
    // The camera sits in front of the map at a fixed depth. Moves and clamps change x and y and
    // leave z at -100.
    EXPECT_FLOAT_EQ(c.mapPosition().z, -100);
    EXPECT_EQ(grid.map->canvas()->world_camera.get(), camObj.get());
    EXPECT_FLOAT_EQ(c.currentZoomScale(), 1);
    EXPECT_FLOAT_EQ(c.maxZoomScale(), 2);
    EXPECT_FLOAT_EQ(c.minZoomScale(), 0.5f);

    // The view is wider than the 640-unit map, so its left edge sits at 0.
    c.MoveTo({0, 0, 0}, false);
    // Half of the 682.67 wide view. Asking for x 0 therefore puts the left edge of the view, not
    // its centre, at 0.
    EXPECT_NEAR(c.mapPosition().x, 341.33334f, kEps);
    EXPECT_NEAR(c.mapPosition().y, 192, kEps);
    EXPECT_FLOAT_EQ(c.mapPosition().z, -100);
    ExpectRect(c.currentViewRange(), 0, 0, 682.6667f, 384);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0], c.currentViewRange());
    // The same place again changes nothing and raises nothing.
    c.MoveTo({0, 0, 0}, false);
    EXPECT_EQ(ranges.size(), 1u);
    // a = 640 / aspect = 360, so the smallest fitting zoom is 192 / 180.
    EXPECT_NEAR(c.BoundZoomScale(1), 1.0666667f, 1e-6);
    // The upper limit applies as well: 5 is cut to the largest zoom, 2.
    EXPECT_FLOAT_EQ(c.BoundZoomScale(5), 2);
}

// Tries the clamp by itself, without moving the camera, with and without a margin around the map.
TEST_F(MapCameraTest, BoundCameraPosKeepsTheViewInsideTheWidenedMap) {
    // Screen 2:1: the view is 768×384, as wide as a 12-column map.
    eng::Screen::set_size(1920, 960);
    // Twelve columns make 768, exactly the view's width, so without a margin there is a single
    // allowed x: 384. The height of 512 leaves y free between 192 and 512 - 192 = 320.
    ZRTMCameraImpl& c = Build(8, 12);
    struct Case {
        float e, x, y, wantX, wantY;
    };
    // A margin of 32 widens each side: x may then run from 352 to 416 and y from 160 to 352. The
    // far-off points in the last two cases land on those limits.
    const Case cases[] = {
        {0, -1000, 0, 384, 192},  {0, 0, 250, 384, 250},   {0, 384, 320, 384, 320},
        {0, 5000, 600, 384, 320}, {32, 5000, 600, 416, 352}, {32, -5000, -600, 352, 160},
    };
    for (const Case& k : cases) {
        c.set_boundaryExceedableRange(k.e);
        // The z of 7 is there to be ignored; the result carries the camera's own depth.
        const eng::Vec3 p = c.BoundCameraPos({k.x, k.y, 7});
        EXPECT_FLOAT_EQ(p.x, k.wantX) << "e " << k.e << " x " << k.x;
        EXPECT_FLOAT_EQ(p.y, k.wantY) << "e " << k.e << " y " << k.y;
        EXPECT_FLOAT_EQ(p.z, -100);
    }
}

// When the view is larger than the map, the near and far limits cross and cannot both hold. The
// left and bottom edges win, which gives a single resting place whatever is asked.
TEST_F(MapCameraTest, AViewLargerThanTheMapKeepsItsLeftAndBottomEdgesAtMinusTheRange) {
    ZRTMCameraImpl& c = Build(2, 3);  // 192×128, smaller than the 682×384 view
    c.set_boundaryExceedableRange(10);
    c.MoveTo({100, 100, 0}, false);
    // Minus the margin of 10: the view starts that far outside the map's lower left corner.
    EXPECT_NEAR(c.currentViewRange().x, -10, kEps);
    EXPECT_NEAR(c.currentViewRange().y, -10, kEps);
    // Whatever is asked, even a point right of and above the view's centre.
    for (eng::Vec3 asked : {eng::Vec3{0, 0, 0}, eng::Vec3{331.3f, 182, 0}, eng::Vec3{5000, 5000, 0}}) {
        const eng::Vec3 p = c.BoundCameraPos(asked);
        EXPECT_NEAR(p.x, 341.33334f - 10, kEps) << asked.x;
        // Half the view's height less the margin, 192 - 10 = 182. In the same way x is 341.33 - 10
        // = 331.33.
        EXPECT_NEAR(p.y, 182, kEps) << asked.y;
    }

    // A smooth follow of a unit in the upper half of such a map comes to
    // rest; tested one edge at a time, it flipped between the two bottom
    // edge positions every step.
    auto unit = eng::SceneObject::create("unit", &grid.map->canvas()->owner().transform());
    // The map is 128 high, so y 120 lies in its upper half. The unit hangs under the canvas, so
    // its local position is a map position.
    unit->transform().set_local_position({150, 120, 0});
    c.FollowTarget(&unit->transform(), true);
    std::vector<float> ys;
    for (int i = 0; i < 40; ++i) {
        step();
        ys.push_back(c.mapPosition().y);
    }
    // The first 30 steps are left for easing. The last ten must all read 182, so a camera that
    // swings between two places fails even if it passes through the right one.
    for (size_t i = 30; i < ys.size(); ++i) EXPECT_NEAR(ys[i], 182, kEps) << "step " << i;
}

// A zoom changes the size of the view, which can push it over the map's edge. The camera is
// clamped again first and the range raised once afterwards, so listeners do not see the position
// in between.
TEST_F(MapCameraTest, ZoomIsBoundedAndRaisesOneRangeCentredOnTheReclampedCamera) {
    ZRTMCameraImpl& c = Build();
    c.MoveTo({0, 0, 0}, false);
    // Drops the range raised by the opening move, so the counts below belong to the zoom.
    ranges.clear();

    c.ZoomTo(3, false);
    EXPECT_FLOAT_EQ(c.currentZoomScale(), 2);
    // Zoom divides the size: the request for 3 is cut to 2, and 192 / 2 = 96.
    EXPECT_FLOAT_EQ(c.tmCamera()->orthographic_size, 96);
    ASSERT_EQ(ranges.size(), 1u);
    // Half the old width and height around the same centre, (341.33, 192), which is still allowed
    // at this zoom.
    ExpectRect(ranges[0], 341.33334f - 170.66667f, 192 - 96, 341.33334f, 192);
    c.ZoomTo(2, false);
    // The zoom is already 2, so nothing changes and no range is raised.
    EXPECT_EQ(ranges.size(), 1u);

    // Zoomed in at the top-right corner, then out: the camera is pushed inward.
    c.MoveTo({640, 512, 0}, false);
    // At zoom 2 half the view is 170.67 by 96, so the corner request stops at (469.33, 416).
    EXPECT_NEAR(c.mapPosition().x, 640 - 170.66667f, kEps);
    EXPECT_NEAR(c.mapPosition().y, 512 - 96, kEps);
    ranges.clear();
    c.ZoomTo(1.0666667f, false);
    ASSERT_EQ(ranges.size(), 1u);
    // At 1.0667 half the view is 320 by 180. The view is now as wide as the map, which leaves x
    // 320, and y may be at most 512 - 180 = 332, so the camera moves in from 416.
    EXPECT_NEAR(c.mapPosition().x, 320, 0.01);
    EXPECT_NEAR(c.mapPosition().y, 512 - 180, 0.01);
    ExpectCentredOn(ranges[0], c.mapPosition());
    // The right and top edges may not pass the map's 640 and 512; the extra 0.01 allows for
    // rounding.
    EXPECT_LE(ranges[0].x + ranges[0].width, 640.01f);
    EXPECT_LE(ranges[0].y + ranges[0].height, 512.01f);

    // Below the fitting zoom the view stays at the fitting zoom.
    c.ZoomTo(0.6f, false);
    EXPECT_NEAR(c.currentZoomScale(), 1.0666667f, 1e-6);
}

// The two limits must not cross. Setting one past the other drags the other along instead of
// refusing the value.
TEST_F(MapCameraTest, ZoomLimitSettersIgnoreNonPositiveValuesAndPullTheOtherLimit) {
    ZRTMCameraImpl& c = Build();
    // 0.3 lies below the smallest zoom of 0.5, so that limit comes down to 0.3 as well.
    c.set_maxZoomScale(0.3f);
    EXPECT_FLOAT_EQ(c.maxZoomScale(), 0.3f);
    EXPECT_FLOAT_EQ(c.minZoomScale(), 0.3f);
    // Zero and negative values leave both limits as they are; a zoom of zero would mean dividing
    // the view size by zero.
    c.set_minZoomScale(-1);
    c.set_maxZoomScale(0);
    EXPECT_FLOAT_EQ(c.minZoomScale(), 0.3f);
    EXPECT_FLOAT_EQ(c.maxZoomScale(), 0.3f);
    // The same rule upwards: 4 is above the largest zoom of 0.3, which is raised to 4.
    c.set_minZoomScale(4);
    EXPECT_FLOAT_EQ(c.minZoomScale(), 4);
    EXPECT_FLOAT_EQ(c.maxZoomScale(), 4);
    EXPECT_FLOAT_EQ(c.currentZoomScale(), 1);  // the setters never zoom
}

// A valid zoom takes over from a running move, but a refused one must not: the check has to come
// before the move is ended, or its caller would be told too early.
TEST_F(MapCameraTest, ABadZoomIsRefusedAndKeepsTheRunningMove) {
    ZRTMCameraImpl& c = Build();
    c.MoveTo({0, 0, 0}, false);
    int finished = 0;
    c.MoveTo({600, 400, 0}, true, [&] { ++finished; });
    // NaN is listed because each comparison with it is false, so a plain "z <= 0" test would let
    // it through. Infinity passes such a test too.
    const float bad[] = {0, -1, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    for (float z : bad) {
        c.ZoomTo(z, false);
        c.ZoomTo(z, true);
    }
    // Four bad values, each tried at once and smoothly, make eight errors.
    EXPECT_EQ(log->count(eng::LogLevel::Error, "zoom scale must bigger than zero"), 8);
    EXPECT_FLOAT_EQ(c.currentZoomScale(), 1);
    step(60);
    // The move ran on to its end and called back once, in spite of the eight refused zooms.
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(std::isfinite(c.mapPosition().x));
}

// Checks the conversions in both directions between screen and map, then picking and visibility,
// against one known view.
TEST_F(MapCameraTest, ConversionsAndVisibilityFollowTheViewRange) {
    ZRTMCameraImpl& c = Build();
    c.MoveTo({0, 0, 0}, false);  // view (0, 0, 682.67, 384)
    struct Point {
        eng::Vec2 screen;
        float mapX, mapY;
    };
    // The screen maps evenly onto the view, at 682.67 / 1920 = 0.3556 units per pixel: 960 becomes
    // 341.33 and 270 becomes 96.
    const Point points[] = {
        {{0, 0}, 0, 0}, {{960, 540}, 341.33334f, 192}, {{1920, 1080}, 682.6667f, 384}, {{480, 270}, 170.66667f, 96}};
    for (const Point& p : points) {
        const eng::Vec3 m = c.TransformToMapPosition(p.screen);
        EXPECT_NEAR(m.x, p.mapX, kEps);
        EXPECT_NEAR(m.y, p.mapY, kEps);
        EXPECT_EQ(m.z, 0);
        // The way back takes the target size as an argument, so converting with the real screen
        // size has to return the pixel we began with.
        const eng::Vec2 back = c.TransformToScreenPosition({1920, 1080}, {p.mapX, p.mapY, 0});
        EXPECT_NEAR(back.x, p.screen.x, 0.01);
        EXPECT_NEAR(back.y, p.screen.y, 0.01);
    }
    // Another target size scales the result: the centre of the view lands at 400 on a target 800
    // wide, although the screen is 1920.
    EXPECT_NEAR(c.TransformToScreenPosition({800, 600}, {341.33334f, 192, 0}).x, 400, 0.01);

    ASSERT_NE(c.PickTile({10, 10}), nullptr);
    EXPECT_EQ(c.PickTile({10, 10})->id(), 0);
    EXPECT_EQ(c.PickTile({110, 300})->id(), 10);    // map (39.1, 106.7): column 0, row 1
    EXPECT_EQ(c.PickTile({1900, 540}), nullptr);          // x 675 lies right of the 640-unit map

    // Depth plays no part in visibility, and points exactly on the view's edge count as visible.
    EXPECT_TRUE(c.IsPositionVisible({0, 0, 5}));
    EXPECT_TRUE(c.IsPositionVisible({682.6667f, 384, 0}));
    EXPECT_FALSE(c.IsPositionVisible({100, 385, 0}));
    EXPECT_TRUE(c.IsRectVisible({682.6667f, 384, 10, 10}));  // touching counts
    EXPECT_FALSE(c.IsRectVisible({700, 0, 10, 10}));
    // The row 6 tiles span 384..448: the bottom edge touches the view's top.
    EXPECT_TRUE(c.IsTileVisible(*grid.map->GetTile(6, 0)));
    // Row 7 starts at 7 * 64 = 448, clear of the view's top at 384.
    EXPECT_FALSE(c.IsTileVisible(*grid.map->GetTile(7, 0)));
}

// Each step covers 0.14 of the remaining way. That alone would never quite arrive, so the last
// stretch is jumped and the callback is tied to that jump.
TEST_F(MapCameraTest, SmoothMoveEasesPerStepSnapsWithinFiveAndCallsBackOnce) {
    ZRTMCameraImpl& c = Build(8, 12);  // wider than the view, so x moves freely
    c.MoveTo({0, 0, 0}, false);
    int finished = 0;
    c.MoveTo({400, 300, 0}, true, [&] { ++finished; });
    // The camera eases toward the clamped point, not the requested one. Here they agree: x may run
    // from 341.33 to 426.67 and y from 192 to 320.
    const eng::Vec3 target = c.BoundCameraPos({400, 300, 0});
    eng::Vec3 p = c.mapPosition();
    int steps = 0;
    // The cap of 200 steps makes a move that never arrives fail the test instead of hanging it.
    while (finished == 0 && steps < 200) {
        // Worked out from the position before the step. From x 341.33 toward 400, the first step
        // adds 58.67 * 0.14 = 8.21.
        const float wantX = p.x + (target.x - p.x) * 0.14f;
        const float wantY = p.y + (target.y - p.y) * 0.14f;
        ranges.clear();
        step();
        ++steps;
        p = c.mapPosition();
        // The step that finishes jumps onto the target and does not follow the easing formula, so
        // it is left out of this check.
        if (finished == 0) {
            EXPECT_FLOAT_EQ(p.x, wantX);
            EXPECT_FLOAT_EQ(p.y, wantY);
            EXPECT_EQ(ranges.size(), 1u);
        }
    }
    ASSERT_EQ(finished, 1);
    EXPECT_GT(steps, 3);
    // Compared exactly, without slack: the last step sets the target itself, so no rounding
    // remainder may stay.
    EXPECT_EQ(c.mapPosition(), (eng::Vec3{target.x, target.y, -100}));
    step(10);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(static_cast<bool>(c.CarmerMoveFinished)) << "called once, then dropped";

    // Four units away: done on the first step.
    c.MoveTo({target.x, target.y - 4, 0}, true, [&] { finished += 10; });
    step();
    // The first callback added 1 and this one adds 10, so 11 shows that each ran once.
    EXPECT_EQ(finished, 11);
    EXPECT_FLOAT_EQ(c.mapPosition().y, target.y - 4);
}

// An immediate move is over when MoveTo returns, so its callback runs inside the call and must not
// be left for a later move to trigger.
TEST_F(MapCameraTest, AnImmediateMoveCallsBackAtOnce) {
    ZRTMCameraImpl& c = Build();
    int immediate = 0, smooth = 0;
    c.MoveTo({300, 200, 0}, false, [&] { ++immediate; });
    EXPECT_EQ(immediate, 1);
    // The stored callback is empty again; a leftover would run a second time when the smooth move
    // below ends.
    EXPECT_FALSE(static_cast<bool>(c.CarmerMoveFinished));
    c.MoveTo({400, 300, 0}, true, [&] { ++smooth; });
    step(100);
    EXPECT_EQ(immediate, 1);
    EXPECT_EQ(smooth, 1);
}

// Whatever takes the camera over ends the running move, and its caller's
// wait with it: the callback runs once, at the takeover.
TEST_F(MapCameraTest, AnInterruptedSmoothMoveCallsBackOnceAtTheTakeover) {
    // Held for the whole test, because the follow case passes a pointer to its transform and the
    // camera reads it in later steps.
    auto follow = eng::SceneObject::create("Target");
    struct Interrupt {
        const char* name;
        std::function<void(ZRTMCameraImpl&)> act;
    };
    // Counts the second move's own callback, to show that a move which takes over is itself
    // completed normally.
    int later = 0;
    const std::vector<Interrupt> interrupts = {
        {"move", [](ZRTMCameraImpl& c) { c.MoveBy({10, 0, 0}, false); }},
        {"smooth move", [&](ZRTMCameraImpl& c) { c.MoveTo({100, 100, 0}, true, [&] { ++later; }); }},
        {"zoom", [](ZRTMCameraImpl& c) { c.ZoomTo(1.5f, true); }},
        {"follow", [&](ZRTMCameraImpl& c) { c.FollowTarget(&follow->transform(), true); }},
    };
    ZRTMCameraImpl& c = Build();
    for (const Interrupt& i : interrupts) {
        c.MoveTo({0, 0, 0}, false);
        int finished = 0;
        c.MoveTo({600, 500, 0}, true, [&] { ++finished; });
        // Two steps leave the move well under way, so the callback seen next is due to the
        // interruption and not to arrival.
        step(2);
        EXPECT_EQ(finished, 0) << i.name;
        i.act(c);
        // Checked before another step: the takeover itself runs the callback.
        EXPECT_EQ(finished, 1) << i.name;
        step(100);
        EXPECT_EQ(finished, 1) << i.name;
        // Following lasts until it is ended, so it is stopped here to keep it out of the moves
        // that come after.
        c.FollowTarget(nullptr, false);
    }
    EXPECT_EQ(later, 1) << "the move that took over arrived";

    // A callback that starts a move at once: the move asked for later wins,
    // and each callback still runs once.
    std::vector<std::string> order;
    c.MoveTo({0, 0, 0}, false);
    c.MoveTo({600, 500, 0}, true, [&] {
        order.push_back("first");
        c.MoveTo({300, 300, 0}, true, [&] { order.push_back("restarted"); });
    });
    step(2);
    // This takeover ends "first", whose callback starts a move of its own. That move is then ended
    // in turn, which runs "restarted" before this one begins.
    c.MoveTo({100, 100, 0}, true, [&] { order.push_back("last"); });
    EXPECT_EQ(order, (std::vector<std::string>{"first", "restarted"}));
    step(100);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "restarted", "last"}));
    // The camera rests where the last request leads, after the clamp, and not at the (300, 300)
    // asked for from inside the callback.
    EXPECT_NEAR(c.mapPosition().x, c.BoundCameraPos({100, 100, 0}).x, kEps);
}

// Goes through the life of a follow: jumping onto the target, easing after it, stopping at the
// map's edge, and the target being destroyed.
TEST_F(MapCameraTest, FollowingJumpsOrEasesOntoTheTargetAndStopsWhenItIsDestroyed) {
    ZRTMCameraImpl& c = Build();
    c.ZoomTo(2, false);  // view 341×192, so the camera can sit anywhere near the centre
    auto target = eng::SceneObject::create("Unit", &grid.map->canvas()->owner().transform());
    target->transform().set_local_position({300, 250, 0});

    c.FollowTarget(&target->transform(), false);
    // No step has run yet: an immediate follow places the camera within the call.
    EXPECT_NEAR(c.mapPosition().x, 300, kEps);
    EXPECT_NEAR(c.mapPosition().y, 250, kEps);

    target->transform().set_local_position({330, 270, 0});
    c.FollowTarget(&target->transform(), true);
    step();
    // The same easing as a smooth move: 0.14 of the 30 units between 300 and 330, which is 4.2.
    EXPECT_NEAR(c.mapPosition().x, 300 + 30 * 0.14f, kEps);
    step(80);
    // The last small step snaps exactly onto the target.
    EXPECT_FLOAT_EQ(c.mapPosition().x, 330);
    EXPECT_FLOAT_EQ(c.mapPosition().y, 270);

    // Following lasts; the view is clamped at the map's edge.
    target->transform().set_local_position({10, 10, 0});
    c.FollowTarget(&target->transform(), false);
    // At zoom 2 half the view is 170.67 by 96, so the camera stops there although the target
    // stands at (10, 10).
    EXPECT_NEAR(c.mapPosition().x, 170.66667f, kEps);
    EXPECT_NEAR(c.mapPosition().y, 96, kEps);

    // The camera is still following when the target goes. It has to notice that, stay where it is
    // and log no error.
    eng::destroy_now(*target);
    log->clear();
    step(3);
    EXPECT_NEAR(c.mapPosition().x, 170.66667f, kEps);
    EXPECT_EQ(log->count(eng::LogLevel::Error), 0);
}

TEST_F(MapCameraTest, SmoothZoomHalvesTheGapPerStepAndSnapsWithinHalfAPercent) {
    ZRTMCameraImpl& c = Build();
    c.MoveTo({320, 256, 0}, false);
    c.ZoomTo(2, false);
    c.ZoomTo(1.2f, true);
    step();
    EXPECT_FLOAT_EQ(c.currentZoomScale(), 1.6f);
    step();
    EXPECT_FLOAT_EQ(c.currentZoomScale(), 1.4f);
    step(6);  // 1.3, 1.25, 1.225, 1.2125, 1.20625, then within 0.005
    EXPECT_FLOAT_EQ(c.currentZoomScale(), 1.2f);
    // The size follows the zoom: 192 / 1.2 = 160.
    EXPECT_FLOAT_EQ(c.tmCamera()->orthographic_size, 160);
    // A smooth zoom's target is bounded when it starts.
    c.ZoomTo(9, true);
    step(20);
    // The request for 9 aims at 2 from the start. With an unbounded target the zoom would not come
    // to rest at the limit in this way.
    EXPECT_FLOAT_EQ(c.currentZoomScale(), 2);
}

// A camera created with no map must survive each call. It keeps its position and zoom, and a
// move's callback still runs so that a caller waiting for it can go on.
TEST_F(MapCameraTest, WithoutAMapTheCameraLogsStaysInertAndEndsAMoveAtOnce) {
    auto obj = eng::SceneObject::create("Camera");
    testing_support::AddMapCamera(*obj);
    auto* c = obj->get<ZRTMCameraImpl>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "no tile map"), 1);
    // The facade does not take this camera on, so other code that asks for the map's camera gets
    // null.
    EXPECT_EQ(ZRTileMapEngine::camera(), nullptr);
    int finished = 0;
    c->MoveTo({100, 100, 0}, true, [&] { ++finished; });
    EXPECT_EQ(finished, 1) << "a move that cannot run ends at once";
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "the camera cannot move without its map"), 1);
    c->MoveBy({5, 5, 0}, false);
    c->ZoomTo(1.5f, false);
    c->FollowTarget(&obj->transform(), false);
    // Steps are run as well, since a move or follow wrongly started above would show just then.
    step(10);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(c->PickTile({1, 1}), nullptr);
    EXPECT_FLOAT_EQ(c->currentZoomScale(), 1);
    EXPECT_EQ(obj->transform().local_position(), (eng::Vec3{}));
}

// The controller on its own object, over a 12×8 map (wider than the view),
// listening to the map's own gesture layer.
class CameraGestureTest : public MapCameraTest {
protected:
    void SetUp() override {
        MapCameraTest::SetUp();
        // Twelve columns instead of ten, so that at zoom 1 the camera can move sideways between
        // 341.33 and 426.67.
        Build(8, 12);
        trigger = ZRTileMapEngine::gestureTrigger();
        ASSERT_NE(trigger, nullptr);
        // A starting point inside those limits, so that small drags are not swallowed by the
        // clamp.
        cam->MoveTo({400, 300, 0}, false);
        RegisterAllClasses();
        ZRHotAppDomain::Init(std::make_shared<HotInterfaceDelegate>(), std::make_shared<HotInterfaceAdapters>(),
                             std::make_shared<HotInterfaceCLRBinding>(), "");
        // The hot classes are registered and the updater started before the controller is added,
        // so that it can be created by type and receive its updates.
        HotUpdater::Begin();
        hostObj = eng::SceneObject::create("Host");
        controller = HotGameObjectExt::AddHotComponent<ZRTMCameraGestureController>(*hostObj);
    }
    // The controller adds its listeners when it is enabled and drops them when disabled. A change
    // of unlockView therefore reaches the choice of listeners through this switch.
    void Reenable() {
        controller->hotRef->set_enabled(false);
        controller->hotRef->set_enabled(true);
    }
    eng::Ref<eng::SceneObject> hostObj;
    ZRTMGestureTrigger* trigger = nullptr;
    std::shared_ptr<ZRTMCameraGestureController> controller;
};

TEST_F(CameraGestureTest, ADragPansOnePixelForOnePixelUnlessTheViewIsUnlocked) {
    ASSERT_TRUE(controller);
    trigger->onDragMap.Invoke({10, 0});
    // The map follows the finger, so the camera goes the other way: 10 pixels right move it 10 *
    // 192 / 540 = 3.56 units left.
    EXPECT_NEAR(cam->mapPosition().x, 400 - 10 * 192.0f / 540, kEps);
    cam->ZoomTo(2, false);
    // Read after the zoom, so that the next check measures the vertical drag alone.
    const float x = cam->mapPosition().x;
    trigger->onDragMap.Invoke({0, -10});
    EXPECT_NEAR(cam->mapPosition().x, x, kEps);
    // At zoom 2 a pixel is worth half as much, 96 / 540, so the same 10 pixels move the camera
    // 1.78 units.
    EXPECT_NEAR(cam->mapPosition().y, 300 + 10 * 96.0f / 540, kEps);

    // Disabled: no listener is left behind.
    controller->hotRef->set_enabled(false);
    EXPECT_TRUE(trigger->onDragMap.empty());
    EXPECT_TRUE(trigger->onScrollWheel.empty());
    EXPECT_TRUE(trigger->onPinchMapStart.empty());
    EXPECT_TRUE(trigger->onPinchMap.empty());
    controller->hotRef->set_enabled(true);
    // One listener after switching back on: enabling again must not add to what was there.
    EXPECT_EQ(trigger->onDragMap.size(), 1u);

    // With an unlocked view dragging is left out, while the wheel and the pinch stay connected.
    cam->set_unlockView(true);
    Reenable();
    EXPECT_TRUE(trigger->onDragMap.empty());
    EXPECT_EQ(trigger->onScrollWheel.size(), 1u);
    EXPECT_EQ(trigger->onPinchMap.size(), 1u);
}

TEST_F(CameraGestureTest, TheWheelZoomsSmoothlyAndOnAnUnlockedMapJumpsOntoThePlayerFirst) {
    trigger->onScrollWheel.Invoke(1);
    step(20);
    // One notch at a speed of 0.1 takes the zoom from 1 to 1.1.
    EXPECT_FLOAT_EQ(cam->currentZoomScale(), 1.1f);
    EXPECT_NEAR(cam->mapPosition().x, 400, kEps);

    // A zoom at or below zero does nothing.
    controller->scrollWheelSpeed = 1.1f;
    // Gives 1.1 - 1 * 1.1 = 0. No error is logged below, so the controller drops the request
    // itself and it does not reach ZoomTo, which would complain.
    trigger->onScrollWheel.Invoke(-1);
    step(20);
    EXPECT_FLOAT_EQ(cam->currentZoomScale(), 1.1f);
    EXPECT_EQ(log->count(eng::LogLevel::Error), 0);

    // On an unlocked map the controller finds the player through the dialog, so a dialog with a
    // player transform is needed before the wheel is turned.
    auto dialog = std::make_shared<TilemapDialog>();
    auto player = eng::SceneObject::create("Player", &grid.map->canvas()->owner().transform());
    player->transform().set_local_position({420, 260, 0});
    dialog->LocalPlayerCtrl = std::make_shared<AdvPlayerItem>();
    dialog->LocalPlayerCtrl->transform = &player->transform();
    Dialogs::SetTilemapDialog(dialog);
    // Changed without switching the controller off and on: the wheel handler reads the flag at the
    // time of the event.
    cam->set_unlockView(true);
    controller->scrollWheelSpeed = 0.1f;
    trigger->onScrollWheel.Invoke(2);
    // Checked before any step, so the camera has jumped to the player and not eased there. The
    // zoom follows smoothly: 1.1 + 2 * 0.1 = 1.3.
    EXPECT_NEAR(cam->mapPosition().x, 420, kEps);
    EXPECT_NEAR(cam->mapPosition().y, 260, kEps);
    // The smooth zoom ended the following: the camera stays when the player walks.
    player->transform().set_local_position({300, 200, 0});
    step(20);
    EXPECT_FLOAT_EQ(cam->currentZoomScale(), 1.3f);
    EXPECT_NEAR(cam->mapPosition().x, 420, kEps);
    // The dialog is held globally, so it is taken out again to keep it from later tests.
    Dialogs::SetTilemapDialog(nullptr);
}

// The zoom at the start of the pinch is multiplied by the current spread over the starting spread.
TEST_F(CameraGestureTest, APinchZoomsWithTheSpreadAndTwoTouchesAtOnePointChangeNothing) {
    trigger->onPinchMapStart.Invoke(100);
    trigger->onPinchMap.Invoke(150);
    step(20);
    // 150 / 100 times the starting zoom of 1.
    EXPECT_FLOAT_EQ(cam->currentZoomScale(), 1.5f);
    trigger->onPinchMapStart.Invoke(100);
    trigger->onPinchMap.Invoke(200);  // twice the start's 1.5, bounded to 2
    step(20);
    EXPECT_FLOAT_EQ(cam->currentZoomScale(), 2);

    // A starting spread of 0 would give 0 / 0, which is NaN, and then 40 / 0, which is infinity.
    // Neither may reach the camera, and the clean log shows that ZoomTo was not even asked.
    trigger->onPinchMapStart.Invoke(0);
    trigger->onPinchMap.Invoke(0);
    trigger->onPinchMap.Invoke(40);
    step(20);
    EXPECT_FLOAT_EQ(cam->currentZoomScale(), 2);
    EXPECT_TRUE(std::isfinite(cam->mapPosition().x));
    EXPECT_TRUE(std::isfinite(cam->mapPosition().y));
    EXPECT_TRUE(std::isfinite(cam->tmCamera()->orthographic_size));
    EXPECT_EQ(log->count(eng::LogLevel::Error), 0);
}

// The same zero spread, this time produced by real touches through the gesture layer instead of by
// invoking its events.
TEST_F(CameraGestureTest, TwoFingersPutDownAtOnePointAndSpreadLeaveTheCameraFinite) {
    int updates = 0;
    // A second listener beside the controller's own, to count the updates the gesture layer sends.
    trigger->onPinchMap += [&](float) { ++updates; };
    testing_support::TwoFingerScript fingers;
    const eng::Vec2 c{960, 540};
    fingers.down(c, c);
    fingers.move(c, c);  // the pinch starts here, at a spread of 0
    // Ten moves, from 20 to 200 apart. The starting spread stays 0 throughout, so none of them
    // gives a usable ratio.
    for (float s = 20; s <= 200; s += 20) fingers.spread(c, s);
    fingers.up();
    step(20);
    // Guards the check below: without any update the zoom would stay at 1 for the wrong reason.
    EXPECT_GT(updates, 0) << "the spread was reported";
    EXPECT_FLOAT_EQ(cam->currentZoomScale(), 1);
    EXPECT_TRUE(std::isfinite(cam->mapPosition().x));
    EXPECT_TRUE(std::isfinite(cam->mapPosition().y));
    EXPECT_TRUE(std::isfinite(cam->tmCamera()->orthographic_size));
    EXPECT_EQ(log->count(eng::LogLevel::Error), 0);
}

}  // namespace
