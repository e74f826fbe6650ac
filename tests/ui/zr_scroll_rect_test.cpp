// The game's own scroll rect: bounds and normalized positions, the elastic
// pull and its spring-back step by step, clamped edges and frozen axes,
// inertia and what stops it, the wheel per axis, set positions, scroll bars.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/runtime.h"
#include "engine/ui/pointer_driver.h"
#include "engine/ui/scrollbar.h"
#include "tests/support/ui_events_fixture.h"
#include "ui/scroll/ZRScrollRect.h"

namespace {

using eng::Vec2;

// Critically damped smoothing as the design writes it, for expected values.
float Damp(float current, float target, float& velocity, float smoothTime, float dt) {
    float omega = 2 / smoothTime, x = omega * dt;
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target, t = (velocity + omega * change) * dt;
    velocity = (velocity - omega * t) * e;
    return target + (change + t) * e;
}

class ZRScrollRectTest : public testing_support::UiEventsTest {
protected:
    static constexpr float kDt = 0.02f;

    void SetUp() override {
        UiEventsTest::SetUp();
        root = &canvas("Canvas");
    }
    // A 400 x 400 view in the middle of the screen; its content hangs from
    // the view's top edge, `size` large, with its pivot at its top.
    ZRScrollRect& make(Vec2 size = {400, 1200}, Vec2 pivot = {0.5f, 1}) {
        eng::SceneObject& view = image("View", *root, {}, {400, 400});
        auto c = eng::SceneObject::create("Content", &view.transform());
        auto& r = c->add<eng::LayoutRect>();
        r.init({0.5f, 1}, {0.5f, 1}, pivot, size);
        r.set_anchored_position({});
        auto& s = view.add<ZRScrollRect>();
        s.content = &r;
        content = &r;
        step(1, kDt);
        return s;
    }
    float y() const { return content->anchored_position().y; }
    eng::ui::PointerDriver driver() {
        return eng::ui::PointerDriver([this] { step(1, kDt); });
    }
    static eng::PointerEventData record(eng::PointerEventData::InputButton button, Vec2 scroll = {}) {
        eng::PointerEventData d;
        d.button = button;
        d.scroll_delta = scroll;
        return d;
    }
    eng::SceneObject* root = nullptr;
    eng::LayoutRect* content = nullptr;
};

using Button = eng::PointerEventData::InputButton;

TEST_F(ZRScrollRectTest, ContentSmallerThanTheViewCountsAsViewSized) {
    struct Case {
        float anchoredY;
        float wantNormalized;
    };
    // A 200-high content: at rest and above the view's bottom it reads 0;
    // below it (its minimum under the view's) it reads 1.
    for (Case c : std::vector<Case>{{0, 0}, {50, 0}, {-50, 1}}) {
        auto& s = make({400, 200});
        content->set_anchored_position({0, c.anchoredY});
        EXPECT_FLOAT_EQ(s.verticalNormalizedPosition(), c.wantNormalized) << c.anchoredY;
        eng::destroy_now(s.owner());
    }
    // A long content reads 1 at its top and 0 at its bottom.
    auto& s = make();
    EXPECT_FLOAT_EQ(s.verticalNormalizedPosition(), 1);
    content->set_anchored_position({0, 800});
    EXPECT_FLOAT_EQ(s.verticalNormalizedPosition(), 0);
}

TEST_F(ZRScrollRectTest, AnElasticPullIsRubberBandedAndSpringsBackByTheDampingFormula) {
    auto& s = make();
    s.inertia = false;  // let go at rest
    auto d = driver();
    d.press(at({0, 0}));
    d.move_to(at({0, -20}));  // the drag begins here
    ASSERT_TRUE(s.dragging());
    d.move_to(at({0, -120}));  // 100 units down, past the top edge
    float pulled = -(1 - 1 / (100 * 0.55f / 400 + 1)) * 400;
    ASSERT_NEAR(y(), pulled, 1e-3);
    EXPECT_NEAR(pulled, -48.35f, 0.01f);

    d.release();  // this frame's late step is the first of the spring
    float expected = pulled, v = 0;
    std::vector<float> seen;
    for (int frame = 1; frame <= 18; ++frame) {
        if (frame > 1) step(1, kDt);
        expected = Damp(expected, 0, v, 0.1f, kDt);
        ASSERT_NEAR(y(), expected, 1e-3) << frame;
        seen.push_back(y());
    }
    float leftAt01 = seen[4] / pulled;  // after 0.1 s
    EXPECT_GT(leftAt01, 0.35f);
    EXPECT_LT(leftAt01, 0.45f);
    EXPECT_LT(std::fabs(seen[17]), 1.0f);  // after 0.36 s
    EXPECT_GT(std::fabs(seen[11]), 1.0f);  // not yet after 0.24 s
}

TEST_F(ZRScrollRectTest, ClampedNeverLeavesTheEdgesAndADisabledAxisIsFrozen) {
    auto& s = make({1200, 1200});
    s.movementType = ZRScrollRect::MovementType::Clamped;
    s.horizontal = false;
    float x0 = content->anchored_position().x;
    auto d = driver();
    d.press(at({0, 0}));
    d.move_to(at({20, -20}));
    d.move_to(at({150, -150}));  // down past the top, and sideways
    EXPECT_FLOAT_EQ(y(), 0);
    d.move_to(at({-300, 1000}));  // up past the bottom
    EXPECT_FLOAT_EQ(y(), 800);
    d.release();
    step(20, kDt);
    EXPECT_FLOAT_EQ(y(), 800);
    auto wheel = record(Button::Left, {40, 0});
    s.OnScroll(wheel);  // a sideways wheel turns vertical, and is clamped there
    EXPECT_FLOAT_EQ(y(), 800);
    EXPECT_FLOAT_EQ(content->anchored_position().x, x0);
}

TEST_F(ZRScrollRectTest, InertiaCoastsOnUnscaledTimeAndStopsBelowOneUnitPerSecond) {
    auto& s = make();
    content->set_anchored_position({0, 400});
    step(1, kDt);
    eng::Time::set_time_scale(0);  // coasting ignores the game's time scale
    s.set_velocity({0, 300});
    step(1, kDt);
    float v = 300 * std::pow(0.135f, kDt);
    EXPECT_NEAR(s.velocity().y, v, 1e-3);
    EXPECT_NEAR(y(), 400 + v * kDt, 1e-3);
    int frames = 0;
    while (s.velocity().y != 0 && frames < 2000) {
        float before = s.velocity().y;
        step(1, kDt);
        ++frames;
        if (s.velocity().y == 0) {
            EXPECT_LT(before * std::pow(0.135f, kDt), 1);
        }
    }
    ASSERT_LT(frames, 2000);
    float rest = y();
    step(5, kDt);
    EXPECT_FLOAT_EQ(y(), rest);
}

TEST_F(ZRScrollRectTest, PressesStopCoastingButOnlyTheLeftButtonDrags) {
    auto& s = make();
    content->set_anchored_position({0, 400});
    step(1, kDt);
    for (Button b : {Button::Left, Button::Right, Button::Middle}) {
        s.set_velocity({0, 300});
        auto press = record(b);
        eng::ui::execute(s.owner(), eng::EventTriggerType::InitializePotentialDrag, press);
        EXPECT_EQ(s.velocity().y, 0) << static_cast<int>(b);
    }
    for (Button b : {Button::Right, Button::Middle}) {
        auto rec = record(b);
        rec.position = at({0, 0});
        eng::ui::execute(s.owner(), eng::EventTriggerType::BeginDrag, rec);
        rec.position = at({0, 100});
        eng::ui::execute(s.owner(), eng::EventTriggerType::Drag, rec);
        EXPECT_FALSE(s.dragging());
        EXPECT_FLOAT_EQ(y(), 400);
    }
    // Without inertia a velocity is cleared in the next late step, and nothing moves.
    s.inertia = false;
    s.set_velocity({0, 300});
    step(1, kDt);
    EXPECT_EQ(s.velocity().y, 0);
    EXPECT_FLOAT_EQ(y(), 400);
}

TEST_F(ZRScrollRectTest, TheWheelMapsOntoTheAllowedAxis) {
    struct Case {
        bool horizontal, vertical;
        Vec2 wheel, wantMove;
    };
    std::vector<Case> cases = {
        {true, true, {2, 3}, {2, -3}},
        {false, true, {5, 1}, {0, 5}},    // mostly sideways: turned vertical
        {false, true, {1, 5}, {0, -5}},
        {true, false, {1, 5}, {-5, 0}},   // mostly vertical: turned sideways
        {true, false, {5, 1}, {5, 0}},
    };
    for (const Case& c : cases) {
        auto& s = make({1200, 1200}, {0.5f, 0.5f});
        s.movementType = ZRScrollRect::MovementType::Unrestricted;
        s.scrollSensitivity = 2;
        s.horizontal = c.horizontal;
        s.vertical = c.vertical;
        Vec2 before = content->anchored_position();
        auto wheel = record(Button::Left, c.wheel);
        eng::ui::execute(s.owner(), eng::EventTriggerType::Scroll, wheel);
        Vec2 moved = content->anchored_position() - before;
        EXPECT_FLOAT_EQ(moved.x, c.wantMove.x * 2) << c.wheel.x << "," << c.wheel.y;
        EXPECT_FLOAT_EQ(moved.y, c.wantMove.y * 2) << c.wheel.x << "," << c.wheel.y;
        eng::destroy_now(s.owner());
    }
}

TEST_F(ZRScrollRectTest, SettingANormalizedPositionMovesOnlyBeyondAHundredthOfAUnit) {
    auto& s = make();
    s.SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(y(), 400, 1e-3);
    s.set_velocity({0, 50});
    s.SetVerticalNormalizedPosition(0.5f + 0.00001f);  // 0.008 units
    EXPECT_NEAR(y(), 400, 1e-3);
    EXPECT_EQ(s.velocity().y, 50);
    s.SetVerticalNormalizedPosition(0.4f);
    EXPECT_NEAR(y(), 480, 1e-3);
    EXPECT_EQ(s.velocity().y, 0);
}

TEST_F(ZRScrollRectTest, ScrollBarsShowThePositionAndANewBarDetachesTheOld) {
    auto& s = make();
    auto aObj = eng::SceneObject::create("BarA", &root->transform());
    auto& barA = aObj->add<eng::Scrollbar>();
    auto bObj = eng::SceneObject::create("BarB", &root->transform());
    auto& barB = bObj->add<eng::Scrollbar>();
    s.set_verticalScrollbar(&barA);
    content->set_anchored_position({0, 1});
    step(1, kDt);
    EXPECT_NEAR(barA.size(), 400.0f / 1200, 1e-5);
    barA.set_value(0);  // the bottom
    EXPECT_NEAR(y(), 800, 1e-3);

    s.set_verticalScrollbar(&barB);
    barA.set_value(1);
    EXPECT_NEAR(y(), 800, 1e-3);
    barB.set_value(0.5f);
    EXPECT_NEAR(y(), 400, 1e-3);

    // An edge offset shortens the bar: pulled 100 past the top.
    content->set_anchored_position({0, -100});
    step(1, kDt);
    EXPECT_NEAR(barB.size(), (400.0f - 100) / 1200, 1e-5);

    s.set_enabled(false);
    step(1, kDt);
    float held = y();
    barB.set_value(0);
    EXPECT_FLOAT_EQ(y(), held);
}

}  // namespace
