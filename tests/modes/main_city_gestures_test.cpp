// The city map's gestures: wheel and pinch zoom within the scale limits, the
// smooth zoom, the pinch sampling, drags, and the tap's hit test against the
// building items.
#include <gtest/gtest.h>

#include "engine/input.h"
#include "engine/runtime.h"
#include "modes/ModeViews.h"
#include "tests/modes/main_city_fixture.h"
#include "tests/support/touch_script.h"

namespace {

using modes_testing::MainCityFixture;
using modes_testing::Rule;
namespace city = testing_support::maincity_templates;

class MainCityGesturesTest : public MainCityFixture {
protected:
    // The map 3840 wide in a viewport of 1920: the lower limit is 0.5.
    MainCityTMSceneCtrl* EnterWideMap() {
        auto* scene = Enter();
        if (scene) scene->MapRawImg->get<eng::LayoutRect>()->set_size_delta({3840, 2000});
        return scene;
    }
    static void SetScale(MainCityTMSceneCtrl& scene, float s) {
        scene.MapRawImg->transform().set_local_scale({s, s, 1});
        scene.isSmoothZoomming = false;
    }
    static std::optional<float> Target(const MainCityTMSceneCtrl& scene) {
        return scene.isSmoothZoomming ? std::optional<float>(scene.smoothTargetZoom) : std::nullopt;
    }
    static eng::Vec2 MapAt(const MainCityTMSceneCtrl& scene) {
        return scene.MapRawImg->get<eng::LayoutRect>()->anchored_position();
    }
    static bool Opened(const char* cmd) { return UIRoot::model() && UIRoot::model()->cmd == cmd; }
};

TEST_F(MainCityGesturesTest, WheelAndPinchZoomOnlyStrictlyInsideTheLimits) {
    auto* scene = EnterWideMap();
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->MaxMapScale, 1.3f);
    EXPECT_EQ(scene->wheelSpeed, 0.1f);
    EXPECT_FLOAT_EQ(scene->MinMapScale(), 0.5f);

    // Exact steps: a bound reached exactly is ignored as one passed.
    scene->MaxMapScale = 1.5f;
    scene->wheelSpeed = 0.25f;
    struct Wheel {
        float scale, delta;
        std::optional<float> target;
    };
    for (const Wheel& w : {Wheel{1, 1, 1.25f}, Wheel{1.25f, -1, 1}, Wheel{1.25f, 1, std::nullopt},
                           Wheel{0.75f, -1, std::nullopt}, Wheel{1, 3, std::nullopt}, Wheel{1, -3, std::nullopt}}) {
        SCOPED_TRACE(testing::Message() << w.scale << " " << w.delta);
        SetScale(*scene, w.scale);
        scene->OnScroll(w.delta);
        EXPECT_EQ(Target(*scene), w.target);
    }

    // Pinches, from the scale at their start.
    scene->MaxMapScale = 1.3f;
    struct Pinch {
        float start;
        std::vector<std::pair<float, std::optional<float>>> steps;  // ratio, target
    };
    const std::vector<Pinch> pinches{
        {1.25f, {{1.02f, std::nullopt}, {0.9f, 1.125f}}},  // near the top: no zooming in
        {1, {{1.2f, 1.2f}, {1.4f, std::nullopt}, {0.6f, 0.6f}, {0.4f, std::nullopt}}},
        {0.55f, {{1.2f, 0.66f}, {0.95f, std::nullopt}, {0.5f, std::nullopt}}},  // near the bottom: never out
    };
    for (const Pinch& p : pinches) {
        SCOPED_TRACE(p.start);
        SetScale(*scene, p.start);
        scene->OnPinchStart(200);
        EXPECT_EQ(scene->pinchStartMapScale, (eng::Vec2{p.start, p.start}));
        for (const auto& [ratio, target] : p.steps) {
            SCOPED_TRACE(ratio);
            scene->isSmoothZoomming = false;
            scene->OnPinching(200 * ratio);
            ASSERT_EQ(Target(*scene).has_value(), target.has_value());
            if (target) {
                EXPECT_FLOAT_EQ(*Target(*scene), *target);
            }
        }
    }

    scene->isSmoothZoomming = false;
    scene->ZoomMap(0);
    scene->ZoomMap(-1);
    EXPECT_FALSE(scene->isSmoothZoomming);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "zoom scale must bigger than zero"));
}

TEST_F(MainCityGesturesTest, TheSmoothZoomCoversHalfTheWayEachFrameAndSnapsWithin0005) {
    auto* scene = EnterWideMap();
    ASSERT_TRUE(scene);
    SetScale(*scene, 1);
    scene->ZoomMap(1.2f);
    // 0.2 left, then 0.1, 0.05, 0.025, 0.0125, 0.00625: the sixth frame snaps.
    std::vector<float> shown;
    for (int i = 0; i < 10 && scene->isSmoothZoomming; ++i) {
        step();
        shown.push_back(scene->MapRawImg->transform().local_scale().x);
    }
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_FLOAT_EQ(shown[0], 1.1f);
    EXPECT_FLOAT_EQ(shown[4], 1.19375f);
    EXPECT_EQ(shown[5], 1.2f);
    EXPECT_EQ(scene->MapRawImg->transform().local_scale().y, 1.2f);
    // A new zoom only replaces the target.
    scene->ZoomMap(1.0f);
    scene->ZoomMap(0.8f);
    step();
    EXPECT_FLOAT_EQ(scene->MapRawImg->transform().local_scale().x, 1.0f);
}

TEST_F(MainCityGesturesTest, PinchesAreSampledAtMost30TimesASecondOfUnscaledTimeAndSmallChangesAreDropped) {
    auto* scene = EnterWideMap();
    ASSERT_TRUE(scene);
    MainCityMapGestureCtrl* g = scene->mainCityMapGestureCtrl.get();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->pinchSensitive, 10);
    std::vector<float> starts, pinches;
    g->OnPinchStart += NetEvent<float>::Handler([&](float d) { starts.push_back(d); });
    g->OnPinching += NetEvent<float>::Handler([&](float d) { pinches.push_back(d); });

    // Paused game time: a second of frames of 1/120 s with the fingers 12 px further apart each frame.
    eng::Time::set_time_scale(0);
    testing_support::TwoFingerScript fingers;
    fingers.frame = [] { eng::run_frame(1.0f / 30); };
    const eng::Vec2 centre{960, 100};
    fingers.spread(centre, 200, true);
    fingers.frame = [] { eng::run_frame(1.0f / 120); };
    for (int i = 1; i <= 120; ++i) fingers.spread(centre, 200 + 12.0f * i);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_FLOAT_EQ(starts[0], 200);
    EXPECT_LE(pinches.size(), 31u);
    EXPECT_GE(pinches.size(), 28u);
    EXPECT_TRUE(g->isPinchStarted);

    // One sample per frame of 1/30 s: 9 px are not reported, 10 px are.
    pinches.clear();
    fingers.frame = [] { eng::run_frame(1.0f / 30); };
    const float base = g->lastPos2.x - g->lastPos1.x;
    fingers.spread(centre, base + 9);
    fingers.spread(centre, base + 9);
    EXPECT_TRUE(pinches.empty());
    fingers.spread(centre, base + 10);
    ASSERT_EQ(pinches.size(), 1u);
    EXPECT_FLOAT_EQ(pinches[0], base + 10);
    fingers.up();
    fingers.frame();
    EXPECT_FALSE(g->isPinchStarted);
    eng::Time::set_time_scale(1);
}

TEST_F(MainCityGesturesTest, TwoFingersNeitherDragNorTapAndATapAfterADragOpensNothing) {
    auto* scene = EnterWideMap();
    ASSERT_TRUE(scene);
    MainCityMapGestureCtrl* g = scene->mainCityMapGestureCtrl.get();
    ASSERT_TRUE(g);
    int taps = 0;
    g->OnClick += NetEvent<eng::Vec2>::Handler([&](eng::Vec2) { ++taps; });
    const eng::Vec2 before = MapAt(*scene);

    // A pinch on an empty part of the map zooms it, moves nothing and taps nothing.
    testing_support::TwoFingerScript fingers;
    fingers.frame = [] { eng::run_frame(1.0f / 30); };
    const eng::Vec2 centre{960, 100};
    fingers.spread(centre, 100, true);
    for (int i = 1; i <= 6; ++i) fingers.spread(centre, 100 + 10.0f * i);
    fingers.up();
    for (int i = 0; i < 20; ++i) fingers.frame();
    EXPECT_EQ(MapAt(*scene), before);
    EXPECT_GT(scene->MapRawImg->transform().local_scale().x, 1.0f);
    EXPECT_EQ(taps, 0);

    // A mouse drag that starts on the card draw moves the map and opens nothing;
    // on a screen half as wide a pixel is two viewport units.
    SetScale(*scene, 1);
    eng::Screen::set_size(960, 540);
    step();
    const eng::Vec2 start = city::ScreenPointOnMap(*scene, city::kCardDraw);
    eng::input::mouse_move(start);
    step();
    eng::input::mouse_press(0);
    step();
    for (int i = 1; i <= 3; ++i) {
        eng::input::mouse_move(start + eng::Vec2{15.0f * i, 0});
        step();
    }
    eng::input::mouse_release(0);
    for (int i = 0; i < 5; ++i) step();
    EXPECT_EQ(MapAt(*scene), (before + eng::Vec2{90, 0}));
    EXPECT_EQ(taps, 0);
    EXPECT_TRUE(Opened(MainCityView::Command));

    // A plain tap on the card draw opens it.
    const eng::Vec2 at = city::ScreenPointOnMap(*scene, city::kCardDraw);
    eng::input::mouse_move(at);
    step();
    eng::input::mouse_press(0);
    step();
    eng::input::mouse_release(0);
    EXPECT_TRUE(pump_until([] { return Opened(DivinationView::Command) && !UIRoot::loading(); }));
}

TEST_F(MainCityGesturesTest, ATapOpensTheHighestTypeUnderItWithEdgesInside) {
    // The gold pool answered after the post house lies above it.
    eng::Json reply = city::CityScene();
    eng::Json& buildings = reply["playerMainCityData"]["buildings"];
    const eng::Json gold = buildings["3"];
    buildings.erase("3");
    buildings["3"] = gold;
    peer.reply(MainCityTMSceneCtrl::kSceneCmd, Rule(Rule::Kind::Now, "", reply));
    auto* scene = Enter();
    ASSERT_TRUE(scene);
    step(2);  // the pictures size the items
    MainCityMapGestureCtrl* g = scene->mainCityMapGestureCtrl.get();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->OnClick.size(), 1u);
    EXPECT_EQ(scene->GetBuilding("3#1")->gameObject->transform().sibling_index(), 3);

    struct Tap {
        eng::Vec2 at;  // on the map
        const char* opens;
    };
    // The card draw is 120 wide at (300, 200): its edge at x 360 is inside.
    for (const Tap& t : {Tap{{360, 200}, DivinationView::Command}, Tap{{361, 200}, nullptr},
                         Tap{{300, 261}, nullptr}, Tap{city::kOverlap, PostView::Command}}) {
        SCOPED_TRACE(testing::Message() << t.at.x << "," << t.at.y);
        g->OnClick.Invoke(city::ScreenPointOnMap(*scene, t.at));
        if (!t.opens) {
            step(3);
            EXPECT_TRUE(Opened(MainCityView::Command));
            continue;
        }
        ASSERT_TRUE(pump_until([&] { return Opened(t.opens) && !UIRoot::loading(); }));
        scene = Enter();
        ASSERT_TRUE(scene);
        step(2);
        g = scene->mainCityMapGestureCtrl.get();
    }

    // Disabled, the scene hears no gesture; enabled again, once.
    scene->gameObject->set_active(false);
    EXPECT_EQ(g->OnClick.size(), 0u);
    EXPECT_EQ(g->OnScrollWhell.size(), 0u);
    EXPECT_EQ(g->OnDragThis.size(), 0u);
    scene->gameObject->set_active(true);
    EXPECT_EQ(g->OnClick.size(), 1u);
    EXPECT_EQ(g->OnPinching.size(), 1u);
}

TEST_F(MainCityGesturesTest, ATapBeforeTheFirstSceneReplyOpensNothing) {
    peer.reply(MainCityTMSceneCtrl::kSceneCmd, Rule(Rule::Kind::Never));
    UIRoot::Forward(MainCityView::Command);
    ASSERT_TRUE(pump_until([] { return MainCityTMSceneCtrl::inst() != nullptr; }));
    auto* scene = MainCityTMSceneCtrl::inst();
    EXPECT_FALSE(scene->dicBuilding);
    scene->OnClickMap({960, 540});
    step(3);
    EXPECT_TRUE(Opened(MainCityView::Command));
}

}  // namespace
