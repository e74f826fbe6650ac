/*
 * Drives pointer input through the event system and checks which components react and in which
 * order. Input comes either from direct press, move and release calls on the event system, where
 * no frame passes until a test steps, or from a PointerDriver, which steps frames as it goes.
 * Listeners append a word to `calls`, and the tests compare that list. The first move after a
 * press only begins a drag, and later moves are its drag steps. Several effects of a drag's end
 * arrive a frame later, so the number of steps before a check matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/pointer_driver.h"
#include "engine/ui/scroll_rect.h"
#include "tests/support/ui_events_fixture.h"
#include "framework/HotBehaviourTrigger.h"
#include "ui/events/IgnoreRaycast.h"
#include "ui/events/InputForwarders.h"
#include "ui/events/ZRDragCtrl.h"

using eng::Vec2;
using K = eng::EventTriggerType;
using testing_support::UiEventsTest;

namespace {

// -------------------------------------------------------------- forwarders

class ForwarderTest : public UiEventsTest {
protected:
    eng::EventSystem& es() { return eng::EventSystem::current(); }
};

// The handlers are kept in named variables because RemoveListener needs the same handler that was
// added.
TEST_F(ForwarderTest, SubscribersGetTheSameRecordInSubscriptionOrderUntilUnsubscribed) {
    auto& c = canvas("C");
    auto& img = image("img", c);
    auto& fw = img.add<DragHandler>();
    std::vector<std::string> calls;
    const eng::PointerEventData* first = nullptr;
    PointerEventCallback::Handler a([&](eng::PointerEventData& d) {
        calls.push_back("a");
        // Remembers the address of the record so that `b` can check it got the very same object
        // and not a copy.
        first = &d;
    });
    PointerEventCallback::Handler b([&](eng::PointerEventData& d) {
        calls.push_back("b");
        EXPECT_EQ(&d, first);
    });
    fw.onDrag.AddListener(a);
    fw.onDrag.AddListener(b);
    es().press(-1, at());
    es().move(-1, at({20, 0}));  // begins the drag
    // The first move that raises onDrag; the one before only began the drag, so "a" and "b" appear
    // once each.
    es().move(-1, at({30, 0}));
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    fw.onDrag.RemoveListener(a);
    // `a` no longer runs, so `first` still holds the address from the previous move. The check in
    // `b` therefore also requires one record per pointer to be reused from move to move.
    es().move(-1, at({40, 0}));
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "b"}));
}

TEST_F(ForwarderTest, TheFiveButtonForwardersFireOnceEachAndAClickWithoutSubscribersDoesNothing) {
    auto& c = canvas("C");
    auto& b = image("button", c);
    std::vector<std::string> calls;
    auto note = [&calls](const char* what) {
        // Only the pointer `what` is captured, which is fine for the string literals passed below.
        return PointerEventCallback::Handler([&calls, what](eng::PointerEventData&) { calls.push_back(what); });
    };
    b.add<PointerClickHandler>().onPointerClick.AddListener(note("click"));
    b.add<PointerDownHandler>().onPointerDown.AddListener(note("down"));
    b.add<PointerUpHandler>().onPointerUp.AddListener(note("up"));
    b.add<PointerEnterHandler>().onPointerEnter.AddListener(note("enter"));
    b.add<PointerExitHandler>().onPointerExit.AddListener(note("exit"));
    // Placed 300 units away so it doesn't overlap the button; it has a click forwarder but no
    // listener.
    auto& plain = image("plain", c, {300, 0});
    plain.add<PointerClickHandler>();
    eng::ui::PointerDriver driver([this] { step(); });
    driver.click(at());
    // Lands on neither image, which produces the "exit" at the end of the list.
    driver.move_to(at({600, 0}));
    EXPECT_EQ(calls, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));
    driver.click(at({300, 0}));
    // The click with no listeners must pass quietly, so an empty event may not end up as a logged
    // error.
    EXPECT_TRUE(log->texts(eng::LogLevel::Error).empty());
}

// Gives every stub type a function with the same signature, so the table below can hold them as
// plain function pointers.
template <class Stub>
void add_stub(eng::SceneObject& o) {
    o.add<Stub>();
}

// Each row raises one event kind on an object that carries only the matching stub. The exception
// must not reach the caller; it has to appear as exactly one error in the log.
TEST_F(ForwarderTest, StubsRaiseANotImplementedErrorThatTheGuardLogs) {
    struct Case {
        K kind;
        void (*add)(eng::SceneObject&);
    };
    const Case cases[] = {
        {K::Drop, add_stub<DropHandler>},         {K::Scroll, add_stub<ScrollHandler>},
        {K::Select, add_stub<SelectHandler>},     {K::Deselect, add_stub<DeselectHandler>},
        {K::UpdateSelected, add_stub<UpdateSelectedHandler>}, {K::Move, add_stub<MoveHandler>},
        {K::Submit, add_stub<SubmitHandler>},     {K::Cancel, add_stub<CancelHandler>},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(eng::to_string(c.kind));
        // Emptied for each row, so the count of 1 belongs to this event kind alone.
        log->clear();
        auto o = eng::SceneObject::create("stub");
        c.add(*o);
        eng::PointerEventData data;
        // Returns true although the handler threw: the result says a handler was found, not that
        // it succeeded.
        EXPECT_TRUE(eng::ui::execute(*o, c.kind, data));
        EXPECT_EQ(log->count(eng::LogLevel::Error, "NotImplementedException: The method or operation is not implemented."),
                  1);
    }
}

TEST_F(ForwarderTest, APressOnAPotentialDragForwarderIsLogged) {
    auto& c = canvas("C");
    // Sent to the nearest drag handler, so the forwarder sits beside one.
    auto& img = image("img", c);
    img.add<InitializePotentialDragHandler>();
    img.add<DragHandler>();
    // A press alone is enough; the potential-drag event comes before any movement.
    es().press(-1, at());
    EXPECT_EQ(log->count(eng::LogLevel::Info, "OnInitializePotentialDrag"), 1);
}

// ------------------------------------------------------------ drag and drop

class DragDropTest : public UiEventsTest {
protected:
    // Listens to the static events of the drag and the enter/exit controllers, which report for
    // whichever source or target is involved. All of them write into `calls`, so one list shows
    // how the events interleave. The canvas is created only after the base set-up.
    void SetUp() override {
        UiEventsTest::SetUp();
        auto note = [this](const char* what) {
            return ZRDragCtrl::PointerEvent::Handler([this, what](eng::PointerEventData&) { calls.push_back(what); });
        };
        ZRDragCtrl::onBeginDrag().AddListener(note("begin"));
        ZRDragCtrl::onDrag().AddListener(note("drag"));
        ZRDragCtrl::onEndDrag().AddListener(note("end"));
        ZRDragCtrl::OnDroped().AddListener(ZRDragCtrl::DropEvent::Handler([this](eng::SceneObject* s, eng::SceneObject* t) {
            // The target is null when a drag ends over nothing that accepts drops, and is then
            // written as "none".
            calls.push_back("dropped " + s->name() + " on " + (t ? t->name() : "none"));
        }));
        ZRPointerEnterAndExitCtrl::onPointerEnter().AddListener(
            ZRPointerEnterAndExitCtrl::OnPointerEnterEvent::Handler([this](eng::SceneObject* d, eng::SceneObject* o) {
                // The dragged object comes first and the object under the pointer second, so
                // "enter card slot" means the card was dragged onto the slot.
                calls.push_back("enter " + d->name() + " " + o->name());
            }));
        ZRPointerEnterAndExitCtrl::onPointerExit().AddListener(
            ZRPointerEnterAndExitCtrl::OnPointerExitEvent::Handler([this](eng::SceneObject* d, eng::SceneObject* o) {
                calls.push_back("exit " + d->name() + " " + o->name());
            }));
        root = &canvas("C");
    }
    eng::EventSystem& es() { return eng::EventSystem::current(); }
    // Steps a frame for each of press, the moves and release, through the input.
    void drag(Vec2 from, Vec2 to, int steps = 3) {
        eng::ui::PointerDriver driver([this] { step(); });
        // With 3 steps the first move begins the drag and the other two are drag steps, which
        // gives the "begin", "drag", "drag" seen in the tests below.
        driver.drag(from, to, steps);
    }
    std::vector<std::string> calls;
    eng::SceneObject* root = nullptr;
};

// The drop is reported during the release, ahead of "end". The frame-later report for drags
// without a target must then stay away, so the list keeps its 5 entries.
TEST_F(DragDropTest, ReleaseOverATargetDropsOnItBeforeTheEndAndNothingFollows) {
    auto& card = image("card", *root, {-300, 0});
    ZRDragCtrl::Init(card, ZRDragDirection::AllDirection, 1);
    auto& slot = image("slot", *root, {300, 0});  // drawn over the card
    ZRDropCtrl::Init(slot, 2);
    drag(at({-300, 0}), at({300, 0}));
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "drag", "drag", "dropped card on slot", "end"}));
    // The flag outlasts the release and is cleared only in the frames after it, so code that reads
    // it right after a drag still sees true.
    EXPECT_TRUE(card.get<ZRDragCtrl>()->isDragging);
    step(3);
    EXPECT_EQ(calls.size(), 5u);
    EXPECT_FALSE(card.get<ZRDragCtrl>()->isDragging);
    EXPECT_EQ(slot.get<ZRDropCtrl>()->flag, 2);
}

// A source raised at the drag's begin on a nested canvas of its own
// (override sorting, no raycaster) is not hit, so the release reaches the
// target under it.
TEST_F(DragDropTest, ARaisedSourceLetsTheReleaseReachTheTargetUnderIt) {
    auto& slot = image("slot", *root, {300, 0});
    ZRDropCtrl::Init(slot, 2);
    auto& card = image("card", *root, {-300, 0});  // drawn over the slot
    ZRDragCtrl::Init(card, ZRDragDirection::AllDirection, 1);
    // Runs after the fixture's own begin listener. The nested canvas lifts the card out of the
    // root canvas's raycast, and having no raycaster itself it can't be hit.
    ZRDragCtrl::onBeginDrag().AddListener(ZRDragCtrl::PointerEvent::Handler([&card](eng::PointerEventData&) {
        auto& raised = card.add<eng::Canvas>();
        raised.override_sorting = true;
        raised.sorting_order = 3;
    }));
    drag(at({-300, 0}), at({300, 0}));
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "drag", "drag", "dropped card on slot", "end"}));
    // The card has followed the pointer onto the slot, yet only the slot is found, which is why
    // the release could reach it.
    EXPECT_EQ(hit_names(at({300, 0})), std::vector<std::string>{"slot"}) << "the card lies over the slot, unhit";
    step(2);
    EXPECT_EQ(calls.size(), 5u) << "no second drop without a target";
}

// The order differs from a successful drop: "end" comes first, and the drop with a null target
// follows in the next frame. It must be reported once only.
TEST_F(DragDropTest, ReleaseElsewhereReportsNoTargetOneFrameAfterTheEnd) {
    auto& card = image("card", *root, {-300, 0});
    ZRDragCtrl::Init(card, ZRDragDirection::AllDirection, 1);
    drag(at({-300, 0}), at({300, 300}));
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
    step();
    EXPECT_EQ(calls.back(), "dropped card on none");
    step(2);
    EXPECT_EQ(calls.size(), 5u);
}

TEST_F(DragDropTest, TheSourceFollowsThePointerOnTheCanvasPlane) {
    auto& card = image("card", *root, {-300, 0});
    ZRDragCtrl::Init(card, ZRDragDirection::AllDirection, 1);
    eng::ui::PointerDriver driver([this] { step(); });
    driver.press(at({-300, 0}));
    // This move begins the drag; the following one places the card.
    driver.move_to(at({-250, 0}));
    driver.move_to(at({100, 80}));
    eng::Vec3 p = card.transform().position();
    // The card was grabbed at its centre, so its position must equal the pointer's offset from the
    // canvas centre, here 100 and 80.
    EXPECT_NEAR(p.x, 100, 1e-3);
    EXPECT_NEAR(p.y, 80, 1e-3);
    driver.release();
}

// The same card is dragged twice inside a vertical list. The first drag is mostly vertical and
// must scroll the list without any drag event from the card; the second is mostly horizontal and
// must move the card and leave the list alone.
TEST_F(DragDropTest, AHorizontalSourceInAVerticalListHandsMostlyVerticalDragsToTheList) {
    auto& view = image("view", *root, {0, 0}, {800, 800});
    auto& list = view.add<eng::ScrollRect>();
    list.horizontal = false;
    // At 2000 high in a view of 800 the content has room to scroll.
    auto& content = image("content", view, {0, 0}, {800, 2000});
    content.get<eng::Image>()->raycast_target = false;
    list.content = &content;
    auto& card = image("card", content, {0, 0});
    ZRDragCtrl::Init(card, ZRDragDirection::Horizontal, 1);
    // Init looks up the enclosing list, so the card must already sit in its place in the hierarchy
    // when it is called.
    ASSERT_EQ(card.get<ZRDragCtrl>()->nestedInScrollRect.get(), &list);

    drag(at(), at({10, 90}), 3);  // mostly vertical
    step();
    EXPECT_TRUE(calls.empty());
    // The 90 units are split into three moves of 30. The first is used up by beginning the drag,
    // so the list scrolls by 2 x 30 = 60.
    EXPECT_NEAR(eng::LayoutRect::of(content)->anchored_position().y, 60, 1e-3);  // the later two steps
    EXPECT_NEAR(eng::LayoutRect::of(content)->anchored_position().x, 0, 1e-3);
    EXPECT_FALSE(list.dragging());

    // Read again because the card has moved with the scrolled content and is no longer where it
    // started.
    Vec2 from = eng::ui::screen_point_of(card);
    drag(from, from + Vec2{90, 10}, 3);  // mostly horizontal
    step();
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "drag", "drag", "end", "dropped card on none"}));
    EXPECT_NEAR(eng::LayoutRect::of(content)->anchored_position().y, 60, 1e-3);
    Vec2 now = eng::ui::screen_point_of(card);
    EXPECT_NEAR(now.x, from.x + 90, 1e-3);
    // The direction decides only who takes the drag, not the axis of movement: once taken, a
    // horizontal source also follows the pointer's 10 units in y.
    EXPECT_NEAR(now.y, from.y + 10, 1e-3);
}

// Compares the x and y parts of the first move with the source's direction. For {10, 30} the
// vertical part is larger, so a Vertical source takes it and a Horizontal one doesn't. Equal
// parts, as in {20, 20}, are taken by either direction, and {20, -20} shows that the sign doesn't
// matter.
TEST_F(DragDropTest, TheFirstMovementDecidesWhoTakesTheDrag) {
    struct Case {
        ZRDragDirection dir;
        Vec2 first;
        bool taken;
    };
    const Case cases[] = {
        {ZRDragDirection::AllDirection, {0, 30}, true}, {ZRDragDirection::Horizontal, {30, 10}, true},
        {ZRDragDirection::Horizontal, {10, 30}, false}, {ZRDragDirection::Vertical, {10, 30}, true},
        {ZRDragDirection::Vertical, {30, 10}, false},   {ZRDragDirection::Horizontal, {20, 20}, true},
        {ZRDragDirection::Vertical, {20, -20}, true},
    };
    auto& card = image("card", *root);
    auto& ctrl = ZRDragCtrl::Init(card, ZRDragDirection::AllDirection, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.dir));
        calls.clear();
        ctrl.SetDragDirection(c.dir);
        // The previous row may have dragged the card away; without this the press at the centre
        // could miss it.
        card.transform().set_position({});
        es().press(-1, at());
        es().move(-1, at(c.first));
        EXPECT_EQ(ctrl.canDragMove, c.taken);
        // Just "begin" when the drag is taken, since a single move yields no drag step yet.
        EXPECT_EQ(calls.size(), c.taken ? 1u : 0u);
        es().release(-1, at(c.first));
        // Lets the delayed end of this drag finish here, so neither its report nor its reset falls
        // into the next row, where `calls` has been cleared.
        step(2);
    }
}

// The component is added without Init. It must raise no events, keep isDragging false and leave
// the card where it is.
TEST_F(DragDropTest, EventsBeforeInitAreIgnored) {
    auto& card = image("card", *root, {-300, 0});
    auto& ctrl = card.add<ZRDragCtrl>();
    drag(at({-300, 0}), at({300, 0}));
    step();
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(ctrl.isDragging);
    EXPECT_NEAR(card.transform().position().x, -300, 1e-3);
}

TEST_F(DragDropTest, ABeginDragWithinTheResetFrameCancelsTheReset) {
    auto& card = image("card", *root, {-300, 0});
    ZRDragCtrl::Init(card, ZRDragDirection::AllDirection, 1);
    auto& slot = image("slot", *root, {300, 0});
    ZRDropCtrl::Init(slot, 2);
    es().press(-1, at({-300, 0}));
    es().move(-1, at({0, 0}));
    es().release(-1, at({0, 300}));  // a last drag step, then released elsewhere: a reset is pending
    // The card followed the pointer to this point, so the press hits it again. No frame has passed
    // since the release, so the reset is still waiting.
    es().press(-1, at({0, 300}));
    es().move(-1, at({0, 250}));     // begins again before the reset ran
    // The cancelled reset would have run in these frames, adding "dropped card on none" and
    // clearing isDragging in the middle of the new drag.
    step(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "drag", "end", "begin"}));
    EXPECT_TRUE(card.get<ZRDragCtrl>()->isDragging);
    es().move(-1, at({300, 0}));
    // The second drag ends normally on the slot, so the cancelled reset has left nothing behind
    // that would block or repeat the drop.
    es().release(-1, at({300, 0}));
    step(2);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"begin", "drag", "end", "begin", "drag", "dropped card on slot", "end"}));
}

TEST_F(DragDropTest, EnterAndExitReportOnlyAnotherDraggedObject) {
    auto& card = image("card", *root, {-300, 0});
    ZRDragCtrl::Init(card, ZRDragDirection::AllDirection, 1);
    // The source carries the component too, so the test would notice if the card reported entering
    // itself while being dragged.
    card.add<ZRPointerEnterAndExitCtrl>();
    auto& slot = image("slot", *root, {300, 0});
    slot.add<ZRPointerEnterAndExitCtrl>();
    eng::ui::PointerDriver driver([this] { step(); });
    driver.move_to(at({300, 0}));  // hovering, no drag
    driver.move_to(at({-300, 0}));
    // Both objects have been hovered by now, and without a drag in progress neither may report
    // anything.
    EXPECT_TRUE(calls.empty());
    driver.press(at({-300, 0}));   // over the source itself
    driver.move_to(at({-200, 0}));
    driver.move_to(at({300, 0}));
    driver.move_to(at({600, 0}));
    driver.release();
    step();
    // Enter and exit come before the drag step of the same move.
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "enter card slot", "drag", "exit card slot", "drag", "end",
                                               "dropped card on none"}));
}

TEST_F(DragDropTest, IgnoreRaycastLetsThePointerThroughToWhatLiesBelow) {
    auto& below = image("below", *root);
    auto& cover = image("cover", *root);
    image("cover_child", cover);
    // Hits are listed from the front: the child draws over its parent, and both draw over the
    // image created first.
    EXPECT_EQ(hit_names(at()), (std::vector<std::string>{"cover_child", "cover", "below"}));
    // Takes the child out of the raycast as well, although the component sits only on its parent.
    cover.add<IgnoreRaycast>();
    EXPECT_EQ(hit_names(at()), std::vector<std::string>{"below"});
    // The effect depends on the enabled state, so disabling the component brings all three hits
    // back without removing it.
    cover.get<IgnoreRaycast>()->set_enabled(false);
    EXPECT_EQ(hit_names(at()).size(), 3u);
    (void)below;
}

}  // namespace

namespace {

class TriggerThroughPointerTest : public UiEventsTest {};

// The trigger lists of the engine's EventTrigger are fed by the event system:
// a click reaches a click trigger, and a drag of the same object clicks too,
// which the drag trigger suppresses until a frame after the end.
TEST_F(TriggerThroughPointerTest, ClicksReachTriggersAndADragSuppressesTheClickUntilAFrameAfterItsEnd) {
    auto& c = canvas("C");
    auto& map = image("map", c, {0, 0}, {600, 600});
    std::vector<std::string> calls;
    // Both triggers sit on one object, as the drag trigger's hold on clicks concerns the object
    // they share.
    HotBehaviourTrigger::Create(map, eng::EventTriggerType::PointerClick, [&calls] { calls.push_back("click"); });
    HotBehaviourTrigger::Create(map, eng::EventTriggerType::Drag, [&calls] { calls.push_back("drag"); });
    eng::ui::PointerDriver driver([this] { step(); });
    driver.click(at());
    EXPECT_EQ(calls, std::vector<std::string>{"click"});
    // Of the two moves the first begins the drag and the second fires the single "drag". The
    // release is still over the map, so the event system raises a click too, and that one must not
    // reach the list.
    driver.drag(at(), at({100, 0}), 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"click", "drag"}));
    // The suppression lasts a frame past the drag's end; without this step the real click below
    // could be swallowed as well.
    step();
    driver.click(at());
    EXPECT_EQ(calls, (std::vector<std::string>{"click", "drag", "click"}));
}

}  // namespace

namespace {

class DragCopyTest : public UiEventsTest {};

// Settings such as the flag and the direction must survive copying, but the state of the running
// original must not. The copy reports itself as not initialised and so ignores pointer events
// until Init is called on it.
TEST_F(DragCopyTest, ACopiedSourceKeepsItsKindAndWaitsForItsOwnInit) {
    auto& c = canvas("C");
    auto& card = image("card", c);
    ZRDragCtrl::Init(card, ZRDragDirection::Vertical, 7);
    auto copy = eng::instantiate(card, &c.transform());
    auto* ctrl = copy->get<ZRDragCtrl>();
    ASSERT_NE(ctrl, nullptr);
    EXPECT_EQ(ctrl->flag, 7);
    EXPECT_EQ(ctrl->dragDirection, ZRDragDirection::Vertical);
    EXPECT_FALSE(ctrl->inited);
    // A pending delayed call belongs to the original, so the copy must start without a handle to
    // one.
    EXPECT_FALSE(ctrl->tempCor.valid());
}

}  // namespace
