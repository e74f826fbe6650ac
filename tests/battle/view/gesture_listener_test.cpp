// Battlefield gestures from the engine's pointer and touch input: taps,
// drags, the drag ended by a second finger, pinches measured frame to frame.
#include <string>
#include <vector>

#include "battle/view/BFGestureListener.h"
#include "engine/input.h"
#include "engine/reflect.h"
#include "engine/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/pointer_driver.h"
#include "engine/ui/rect.h"
#include "engine/ui/widgets.h"
#include "framework/HotGameObjectExt.h"
#include "tests/support/battle_clock_fixture.h"
#include "tests/support/touch_script.h"

namespace {

using BattleLogic::BFGestureListener;
using Strings = std::vector<std::string>;

// Puts a gesture listener on a full-screen surface, feeds it scripted pointer and touch input, and
// compares the events it raises. SetUp builds the canvas, the raycaster and the surface, then
// subscribes handlers that append to events, positions and pinches. The tests clear these lists
// between steps, so an expected list covers what happened since the last clear. Input is seen when
// a frame runs, so each move is followed by a frame, run either by the driver's callback or by the
// test.
class BattleGestureTest : public testing_support::BattleClockFixture {
protected:
    void SetUp() override {
        BattleClockFixture::SetUp();
        eng::Screen::set_size(1920, 1080);
        eng::rt::register_class<BFGestureListener>();
        auto canvas = eng::SceneObject::create("BattleTouch");
        canvas->add<eng::LayoutRect>();
        canvas->add<eng::Canvas>();
        canvas->add<eng::GraphicRaycaster>();
        auto surface = eng::SceneObject::create("Surface", &canvas->transform());
        surface->add<eng::LayoutRect>().stretch_over_parent();
        surface->add<eng::Image>();
        listener = HotGameObjectExt::AddHotComponent<BFGestureListener>(*surface);
        Frames(1);
        // Makes a handler that carries its event's name. The name is pushed even when the event
        // data is null, but the position is not, so positions can be shorter than events.
        auto note = [this](const char* name) {
            return BFGestureListener::OnFingerUpEvent([this, name](eng::PointerEventData* e) {
                events.push_back(name);
                if (e) positions.push_back(e->position);
            });
        };
        BFGestureListener::OnFingerDown().add(note("Down"));
        BFGestureListener::OnFingerUp().add(note("Up"));
        BFGestureListener::OnFingerDragBegin().add(note("DragBegin"));
        BFGestureListener::OnFingerDrag().add(note("Drag"));
        BFGestureListener::OnFingerDragEnd().add(note("DragEnd"));
        BFGestureListener::OnFingerPinchMove().add(
            BFGestureListener::OnPintchMoveEvent([this](float d, eng::Vec3, eng::Vec3) { pinches.push_back(d); }));
        // With touch on, the driver's press acts as finger 0, which the second-finger test later
        // moves directly through eng::input.
        driver.use_touch = true;
    }

    std::shared_ptr<BFGestureListener> listener;
    eng::ui::PointerDriver driver{[this] { Frames(1); }};
    Strings events;
    std::vector<eng::Vec2> positions;
    std::vector<float> pinches;
};

TEST_F(BattleGestureTest, ATapIsDownThenUpAndADragNeverSendsUp) {
    driver.click({600, 400});
    EXPECT_EQ(events, (Strings{"Down", "Up"}));

    events.clear();
    driver.drag({600, 400}, {800, 400}, 4);
    Frames(1);
    // Four is the shortest full drag: Down, DragBegin, one Drag, DragEnd. The loop below then has
    // at least index 2 to check, and since every slot is compared, an Up anywhere would fail.
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events.front(), "Down");
    EXPECT_EQ(events[1], "DragBegin");
    EXPECT_EQ(events.back(), "DragEnd");
    for (size_t i = 2; i + 1 < events.size(); ++i) EXPECT_EQ(events[i], "Drag") << i;
    EXPECT_FALSE(listener->isInDrag());
}

TEST_F(BattleGestureTest, ASecondFingerEndsTheDragWithTheLastDragDataThenPinchesHoldDragsBack) {
    driver.press({600, 400});
    driver.move_to({700, 400});
    driver.move_to({760, 400});
    ASSERT_TRUE(listener->isInDrag());
    ASSERT_EQ(events.back(), "Drag");
    // The line above makes sure the last event was a Drag, so this position is that drag's. It has
    // to be copied before the lists are cleared.
    const eng::Vec2 lastDrag = positions.back();
    events.clear();
    positions.clear();

    eng::input::touch_begin(1, {1000, 400});
    Frames(1);
    // The exact list also shows that the second finger raises no Down of its own when it lands
    // during a drag.
    EXPECT_EQ(events, (Strings{"DragEnd"}));
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions[0], lastDrag) << "the drag ends where its last step was";
    EXPECT_FALSE(listener->isInDrag());

    // The first moving frame records only; then drags are held back.
    events.clear();
    eng::input::touch_move(0, {770, 400});
    Frames(1);
    EXPECT_TRUE(listener->isInPinch());
    // The pointer's drag of that frame came before the frame's measurement.
    EXPECT_EQ(events, (Strings{"Drag"}));
    events.clear();
    eng::input::touch_move(0, {780, 400});
    Frames(1);
    EXPECT_TRUE(events.empty()) << "no drag while pinching";

    // A press of a third finger during the pinch raises nothing.
    listener->OnPointerDown(nullptr);
    // The handler records a name even for null data, so an empty list proves that no Down was
    // raised for this call.
    EXPECT_TRUE(events.empty());

    // The second finger lifts: the first one drags again without a new begin,
    // then its release gives Up and a second DragEnd.
    eng::input::touch_end(1);
    Frames(2);  // the lifted finger counts in the frame it lifts
    EXPECT_FALSE(listener->isInPinch());
    EXPECT_TRUE(events.empty());
    driver.move_to({820, 400});
    EXPECT_EQ(events, (Strings{"Drag"}));
    driver.release();
    Frames(1);
    // The list was not cleared after the move, so its first entry is that Drag. The earlier
    // DragEnd came when the second finger landed.
    EXPECT_EQ(events, (Strings{"Drag", "Up", "DragEnd"}));
}

TEST_F(BattleGestureTest, APinchFiresOnTenPixelsOfSpreadChangeInOneFrameAndDoesNotAccumulate) {
    testing_support::TwoFingerScript fingers{[this] { Frames(1); }};
    const eng::Vec2 c{960, 540};
    // The last argument makes this call press both fingers; the calls without it move them.
    fingers.spread(c, 200, true);
    fingers.spread(c, 200);  // first moving frame: records only
    EXPECT_TRUE(pinches.empty());
    fingers.spread(c, 212);
    // The value is the old spread minus the new one: 200 - 212 = -12 here, and 236 - 221 = 15 when
    // the fingers close below.
    EXPECT_EQ(pinches, (std::vector<float>{-12})) << "fingers apart: negative";
    fingers.spread(c, 220);
    fingers.spread(c, 228);
    fingers.spread(c, 236);
    // From 212 to 236 the spread grows by 24 in steps of 8. Each step is measured against the
    // frame before, so none reaches 10.
    EXPECT_EQ(pinches.size(), 1u) << "8 px a frame never fires, however long";
    fingers.spread(c, 221);
    EXPECT_EQ(pinches, (std::vector<float>{-12, 15}));
    fingers.up();
    Frames(1);  // the fingers are gone one frame after they lift
    EXPECT_FALSE(listener->isInPinch());

    // A new pinch's first moving frame never fires, whatever the old positions.
    fingers.spread(c, 500, true);
    fingers.spread(c, 510);
    EXPECT_EQ(pinches.size(), 2u);
    // Two pinches with two fingers each give four Downs. No drag event appears among them,
    // although the fingers moved.
    EXPECT_EQ(events, (Strings{"Down", "Down", "Down", "Down"})) << "only the presses before each pinch";
}

TEST_F(BattleGestureTest, RemoveTakesOutTheLastEqualHandler) {
    BFGestureListener::PinchEvent event;
    Strings calls;
    struct Target {
        Strings* out;
        void A(float, eng::Vec3, eng::Vec3) { out->push_back("A"); }
        void B(float, eng::Vec3, eng::Vec3) { out->push_back("B"); }
    } target{&calls};
    event.add(ENG_METHOD(&target, Target::A));
    event.add(ENG_METHOD(&target, Target::B));
    event.add(ENG_METHOD(&target, Target::A));
    // Equality goes by target and method, so a freshly made handler matches a stored one. A, B, A
    // becomes A, B; taking out the first match would leave B, A.
    event.remove(ENG_METHOD(&target, Target::A));
    event.raise(1.0f, eng::Vec3{}, eng::Vec3{});
    EXPECT_EQ(calls, (Strings{"A", "B"}));
    event.remove(ENG_METHOD(&target, Target::B));
    // B is already gone, so this second removal finds nothing and must leave A in place.
    event.remove(ENG_METHOD(&target, Target::B));
    calls.clear();
    event.raise(1.0f, eng::Vec3{}, eng::Vec3{});
    EXPECT_EQ(calls, (Strings{"A"}));
    // Both pairs are 100 apart, as 60 and 80 give the root of 3600 + 6400. Turning the fingers
    // without spreading them is no zoom.
    EXPECT_EQ(BFGestureListener::CalculateZoomDelta({0, 0}, {100, 0}, {0, 0}, {60, 80}), 0);
}

}  // namespace
