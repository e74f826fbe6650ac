/*
 * Builds small UI scenes around the centre of the screen and checks which objects a raycast hits,
 * topmost first, and which events a pointer then sends them. The fixture's canvas and image
 * helpers make the scenes, and record attaches listeners that append "object:Event" to the shared
 * events list, so dispatch order is read from there and the list is cleared between steps. The
 * protocol tests drive the current EventSystem with press, move and release, or through
 * PointerDriver, which works through the input and steps frames. Tables of several scenes reset
 * the engine before each one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/camera.h"
#include "engine/ui/pointer_driver.h"
#include "tests/support/ui_events_fixture.h"

using eng::EventTriggerType;
using eng::Vec2;
using K = eng::EventTriggerType;
using testing_support::UiEventsTest;

namespace {

// Lets nothing through while `block` is set.
class TestFilter : public eng::Behaviour, public eng::RaycastFilter {
public:
    TestFilter() = default;
    TestFilter(const TestFilter&) = default;
    ENG_CLONEABLE(TestFilter)
    bool is_raycast_location_valid(Vec2, const eng::Camera*) const override { return false; }
};

class RaycastOrderTest : public UiEventsTest {};

TEST_F(RaycastOrderTest, OrderOfNestedCanvasesSortingAndGroups) {
    struct Case {
        const char* what;
        std::function<void(UiEventsTest&)> build;
        // Names from the topmost hit down, so the reverse of the drawing order.
        std::vector<std::string> want;
    };
    // Every image lies over the screen's centre.
    std::vector<Case> cases = {
        {"later siblings and children draw on top",
         [](UiEventsTest& t) {
             // Drawing goes depth first: a, its child a1, then b. The hits are that order
             // reversed.
             auto& c = t.canvas("C");
             auto& a = t.image("a", c);
             t.image("a1", a);
             t.image("b", c);
         },
         {"b", "a1", "a"}},
        {"root canvases by sorting order, whatever the creation order",
         [](UiEventsTest& t) {
             // The creation order 3, 1, 2 matches neither the sorted order nor its reverse, so
             // sorting by creation cannot pass.
             t.image("high", t.canvas("C1", nullptr, 3));
             t.image("low", t.canvas("C2", nullptr, 1));
             t.image("mid", t.canvas("C3", nullptr, 2));
         },
         {"high", "mid", "low"}},
        {"a nested canvas without override draws in its parent's order and depth",
         [](UiEventsTest& t) {
             auto& root = t.canvas("R", nullptr, 0);
             t.image("r1", root);
             // The order 100 has no effect without the override flag: n is drawn between r1 and r2
             // as part of R, and the whole of R stays below canvas O with order 1.
             t.image("n", t.canvas("N", &root, 100));
             t.image("r2", root);
             t.image("other", t.canvas("O", nullptr, 1));
         },
         {"other", "r2", "n", "r1"}},
        {"an overriding nested canvas sorts by its own order",
         [](UiEventsTest& t) {
             auto& root = t.canvas("R", nullptr, 0);
             // With the override flag the 5 counts, so n lies above O at 1 although its parent R
             // is at 0, and above r although r is the later sibling.
             t.image("n", t.canvas("N", &root, 5, true));
             t.image("r", root);
             t.image("other", t.canvas("O", nullptr, 1));
         },
         {"n", "other", "r"}},
        {"a group with ray blocking off hides its subtree; a group ignoring parents below it does not",
         [](UiEventsTest& t) {
             auto& c = t.canvas("C");
             t.image("base", c);
             auto& g = t.image("grouped", c);
             // Removes the image that carries the group as well as "inner" below it. Only "own"
             // escapes, because its group stops the search through the parents; "base" lies
             // outside the subtree.
             g.add<eng::CanvasGroup>().blocks_raycasts = false;
             t.image("inner", g);
             auto& own = t.image("own", g);
             own.add<eng::CanvasGroup>().ignore_parent_groups = true;
         },
         {"own", "base"}},
        {"a disabled group blocks nothing",
         [](UiEventsTest& t) {
             auto& c = t.canvas("C");
             auto& g = t.image("g", c);
             auto& group = g.add<eng::CanvasGroup>();
             group.blocks_raycasts = false;
             // The group still says that rays are not blocked, but a disabled component must be
             // skipped, so g is hit.
             group.set_enabled(false);
         },
         {"g"}},
        {"a nested canvas without its own raycaster is not hit",
         [](UiEventsTest& t) {
             auto& root = t.canvas("R");
             t.image("r", root);
             // The last argument leaves out the raycaster. The image is drawn above r but is not
             // hit, since the raycaster of R does not speak for a nested canvas.
             t.image("n", t.canvas("N", &root, 0, false, false));
         },
         {"r"}},
        {"a filter rejects its object and everything below it",
         [](UiEventsTest& t) {
             auto& c = t.canvas("C");
             t.image("under", c);
             auto& f = t.image("filtered", c);
             // The filter refuses each location, and the refusal also covers "child", which has no
             // filter of its own.
             f.add<TestFilter>();
             t.image("child", f);
         },
         {"under"}},
        {"a disabled filter lets everything through",
         [](UiEventsTest& t) {
             auto& c = t.canvas("C");
             // An enabled filter of this type would reject everything, so a hit shows that its
             // disabled state is respected.
             t.image("f", c).add<TestFilter>().set_enabled(false);
         },
         {"f"}},
        {"no ray target, disabled, inactive or off the point: not hit",
         [](UiEventsTest& t) {
             // Each image after the first fails for one reason only. All but "aside" cover the
             // probed point and would be hit above "hit" without that reason.
             auto& c = t.canvas("C");
             t.image("hit", c);
             t.image("no_target", c).get<eng::Image>()->raycast_target = false;
             t.image("disabled", c).get<eng::Image>()->set_enabled(false);
             t.image("inactive", c).set_active(false);
             t.image("aside", c, {300, 0});
         },
         {"hit"}},
        {"overlays lie above camera canvases of any order",
         [](UiEventsTest& t) {
             auto cam = eng::SceneObject::create("Cam");
             // The size is half the visible height, so 540 makes one world unit one pixel on a
             // screen 1080 high.
             cam->add<eng::Camera>().orthographic_size = 540;
             // Order 50 against the overlay's 0: the render mode is compared before the sorting
             // order.
             auto& cc = t.canvas("CamCanvas", nullptr, 50);
             auto* canvas = cc.get<eng::Canvas>();
             canvas->render_mode = eng::Canvas::RenderMode::Camera;
             canvas->world_camera = cam;
             t.image("on_camera", cc);
             t.image("overlay", t.canvas("O", nullptr, 0));
         },
         {"overlay", "on_camera"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Must come before the build, or the canvases of the previous row would still be in the
        // scene and add their own hits.
        eng::Engine::instance().reset();
        c.build(*this);
        EXPECT_EQ(hit_names(at()), c.want);
    }
}

TEST_F(RaycastOrderTest, DisabledRaycasterAndCanvasHitNothing) {
    auto& c = canvas("C");
    image("a", c);
    c.get<eng::GraphicRaycaster>()->set_enabled(false);
    EXPECT_TRUE(hit_names(at()).empty());
    // Switching back must restore the hit, so the empty answer from before may not be kept.
    c.get<eng::GraphicRaycaster>()->set_enabled(true);
    EXPECT_EQ(hit_names(at()), std::vector<std::string>{"a"});
    c.set_active(false);
    EXPECT_TRUE(hit_names(at()).empty());
}

TEST_F(RaycastOrderTest, HitsFollowEveryChangeBetweenRaycasts) {
    // Each change lands between two raycasts of the same screen, so an answer
    // kept from before it would show.
    struct Case {
        const char* what;
        std::function<void(UiEventsTest&)> change;
        std::vector<std::string> want;
    };
    // Looks objects up when a change runs. The table is made before any scene exists and each row
    // rebuilds the scene, so pointers taken earlier would be useless.
    auto find = [](const char* path) { return eng::Scenes::find(path); };
    std::vector<Case> cases = {
        {"nothing changed", [](UiEventsTest&) {}, {"b", "a"}},
        {"a graphic moved off the point", [&](UiEventsTest&) { find("R/b")->transform().set_local_position({400, 0, 0}); },
         {"a"}},
        {"a graphic shrunk off the point",
         [&](UiEventsTest&) {
             // Moved 40 away and only 10 wide, the image no longer reaches the probed centre.
             auto* r = eng::LayoutRect::of(*find("R/b"));
             r->set_anchored_position({40, 0});
             r->set_size_delta({10, 10});
         },
         {"a"}},
        {"a graphic scaled to nothing on one axis",
         [&](UiEventsTest&) { find("R/b")->transform().set_local_scale({1, 0, 1}); }, {"a"}},
        {"no longer a ray target", [&](UiEventsTest&) { find("R/b")->get<eng::Image>()->raycast_target = false; },
         {"a"}},
        {"a group stops blocking rays",
         [&](UiEventsTest&) { find("R/N")->get<eng::CanvasGroup>()->blocks_raycasts = false; }, {"b"}},
        {"a nested canvas overrides sorting",
         [&](UiEventsTest&) {
             auto* c = find("R/N")->get<eng::Canvas>();
             // Both lines are needed: the order 1 counts only with the override on. Then N lies
             // above R at 0, and a comes before b.
             c->override_sorting = true;
             c->sorting_order = 1;
         },
         {"a", "b"}},
        {"the graphic's component went", [&](UiEventsTest&) { eng::destroy_now(*find("R/b")->get<eng::Image>()); },
         {"a"}},
        {"a new graphic on top",
         [](UiEventsTest& t) { t.image("c", *eng::Scenes::find("R")); }, {"c", "b", "a"}},
        {"a filter came", [&](UiEventsTest&) { find("R/N")->add<TestFilter>(); }, {"b"}},
        {"a graphic went under another parent, after the other",
         [&](UiEventsTest&) { find("R/N/a")->transform().set_parent(&find("R")->transform(), false); },
         {"a", "b"}},
        {"an object deactivated", [&](UiEventsTest&) { find("R/b")->set_active(false); }, {"a"}},
        {"the screen grew", [&](UiEventsTest&) { eng::Screen::set_size(3840, 2160); }, {"b", "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Engine::instance().reset();
        // The common starting scene: b is a later sibling of the nested canvas N and so lies above
        // a. N has its own raycaster and a group, so that rows can change them.
        auto& root = canvas("R");
        auto& nested = canvas("N", &root, 0, false, true);
        nested.add<eng::CanvasGroup>();
        image("a", nested);
        image("b", root);
        // Besides checking the start, this raycast fills whatever the event system keeps between
        // calls. Without it a stale answer could not show up after the change.
        EXPECT_EQ(hit_names(at()), (std::vector<std::string>{"b", "a"}));
        c.change(*this);
        EXPECT_EQ(hit_names(at()), c.want);
        // The single-hit query must agree with the first entry of the full list, also after a
        // change.
        eng::SceneObject* top = eng::EventSystem::current().raycast_top(at());
        EXPECT_EQ(top ? top->name() : "", c.want.empty() ? "" : c.want[0]);
    }
}

TEST_F(RaycastOrderTest, AnObjectScaledToZeroOnEitherAxisHasNoAreaAndIsNeverHit) {
    struct Case {
        const char* what;
        eng::Vec3 scale;
    };
    // One zero axis is enough to make the transform impossible to invert, so mapping a screen
    // point into the rectangle gives no usable answer and could make it seem to cover any point.
    std::vector<Case> cases = {
        {"both axes", {0, 0, 1}},
        {"x alone", {0, 1, 1}},
        {"y alone", {1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Engine::instance().reset();
        // The list belongs to the fixture and not to the engine, so the reset does not empty it.
        events.clear();
        auto& root = canvas("C");
        auto& button = image("button", root, {0, 0}, {200, 200});
        record(button, {K::PointerClick});
        // Far from the button, drawn above it, shrunk to nothing.
        auto& shrunk = image("shrunk", root, {800, 0}, {100, 100});
        record(shrunk, {K::PointerClick});
        // The child has no zero scale of its own but inherits the parent's, so it must not be hit
        // either.
        image("inner", shrunk);
        shrunk.transform().set_local_scale(c.scale);

        EXPECT_EQ(hit_names(at()), std::vector<std::string>{"button"});
        EXPECT_TRUE(hit_names(at({-600, 300})).empty()) << "empty screen";
        EXPECT_TRUE(hit_names(at({800, 0})).empty()) << "where the image would be";
        auto& es = eng::EventSystem::current();
        // The press goes through the normal pointer path at the centre: if the shrunk image
        // counted as covering it, the click would be recorded there and not on the button.
        es.press(-1, at());
        es.release(-1, at());
        EXPECT_EQ(events, std::vector<std::string>{"button:PointerClick"});
    }
}

class PointerProtocolTest : public UiEventsTest {
protected:
    // Looked up at each use instead of being stored, so a test talks to the event system that is
    // current at that moment.
    eng::EventSystem& es() { return eng::EventSystem::current(); }
};

TEST_F(PointerProtocolTest, ClickGoesToTheNearestHandlersAndOnlyWhenReleasedOverThePressObject) {
    auto& c = canvas("C");
    auto& button = image("button", c, {0, 0}, {200, 200});
    record(button, {K::PointerDown, K::PointerUp, K::PointerClick});
    auto& label = image("label", button, {0, 0}, {50, 50});
    image("aside", c, {400, 0});

    es().press(-1, at());
    // The raw press object is what the ray hit, the label. It has no handler, so the press is
    // assigned to the nearest ancestor that has one, the button. Both are set by the press, before
    // any release.
    EXPECT_EQ(es().pointer(-1)->raw_pointer_press.get(), &label);
    EXPECT_EQ(es().pointer(-1)->pointer_press.get(), &button);
    es().release(-1, at());
    EXPECT_EQ(events, (std::vector<std::string>{"button:PointerDown", "button:PointerUp", "button:PointerClick"}));

    events.clear();
    es().press(-1, at());
    // PointerUp still goes to the button, as it took the press. The click is left out because the
    // pointer is now over "aside".
    es().release(-1, at({400, 0}));
    EXPECT_EQ(events, (std::vector<std::string>{"button:PointerDown", "button:PointerUp"}));
}

TEST_F(PointerProtocolTest, TheLastReleaseNamesWhatWasUnderThePointerAtItsPressAndAtItsRelease) {
    auto& c = canvas("C");
    auto& button = image("button", c, {0, 0}, {200, 200});
    record(button, {K::PointerClick});
    // The serial is compared with this starting value, so the test does not depend on earlier
    // releases.
    const uint64_t before = es().last_release().serial;

    es().press(-1, at());
    EXPECT_EQ(es().last_release().serial, before) << "a press is no release";
    es().release(-1, at());
    EXPECT_EQ(es().last_release().serial, before + 1);
    EXPECT_EQ(es().last_release().at_press.get(), &button);
    EXPECT_EQ(es().last_release().at_release.get(), &button);
    EXPECT_TRUE(es().last_release().clicked);

    // A cover opened between the press and the release takes the click.
    events.clear();
    es().press(-1, at());
    // The cover lies on a canvas of higher order and has the size of the full screen, so the
    // release hits it at the same point where the press hit the button.
    auto& cover = image("cover", canvas("Top", nullptr, 5), {0, 0}, {1920, 1080});
    es().release(-1, at());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(es().last_release().serial, before + 2);
    // The record keeps the object from the press although something else now lies over it; this is
    // how a caller can tell why no click came.
    EXPECT_EQ(es().last_release().at_press.get(), &button);
    EXPECT_EQ(es().last_release().at_release.get(), &cover);
    EXPECT_FALSE(es().last_release().clicked);
}

TEST_F(PointerProtocolTest, WithoutADownHandlerTheClickHandlerIsThePressObject) {
    auto& c = canvas("C");
    auto& b = image("b", c);
    record(b, {K::PointerClick});
    es().press(-1, at());
    // There is no PointerDown handler in the chain, so the press falls back to the object that
    // would take the click. Without that fallback the release would have nothing to compare with.
    EXPECT_EQ(es().pointer(-1)->pointer_press.get(), &b);
    es().release(-1, at());
    EXPECT_EQ(events, std::vector<std::string>{"b:PointerClick"});
}

TEST_F(PointerProtocolTest, EnterAndExitFollowTheChangedPartOfTheChain) {
    auto& c = canvas("C");
    auto& panel = image("panel", c, {0, 0}, {600, 200});
    auto& left = image("left", panel, {-200, 0});
    auto& right = image("right", panel, {200, 0});
    for (auto* o : {&panel, &left, &right}) record(*o, {K::PointerEnter, K::PointerExit});
    es().move(-1, at({-200, 0}));
    // Entering goes from the innermost object outwards.
    EXPECT_EQ(events, (std::vector<std::string>{"left:PointerEnter", "panel:PointerEnter"}));
    events.clear();
    es().move(-1, at({200, 0}));
    // The panel is an ancestor of both images, so the pointer never left it and it gets no event;
    // only the parts of the two chains that differ are told.
    EXPECT_EQ(events, (std::vector<std::string>{"left:PointerExit", "right:PointerEnter"}));
    events.clear();
    // Leaving everything exits in the order they were entered.
    es().move(-1, at({900, 0}));
    // The panel was entered on the first move and "right" on the second, so the panel comes first
    // here.
    EXPECT_EQ(events, (std::vector<std::string>{"panel:PointerExit", "right:PointerExit"}));
}

TEST_F(PointerProtocolTest, DragBeginsPastTheThresholdAndDropComesBeforeEndDrag) {
    auto& c = canvas("C");
    auto& card = image("card", c, {0, 0});
    auto& rec = record(card, {K::InitializePotentialDrag, K::BeginDrag, K::Drag, K::EndDrag, K::PointerClick});
    auto& slot = image("slot", c, {300, 0});
    record(slot, {K::Drop});
    es().press(-1, at());
    es().move(-1, at({6, 0}));  // under the threshold
    // Twelve pixels from the press point is past the threshold. This move sends BeginDrag alone;
    // the Drag in the list comes from the next one.
    es().move(-1, at({12, 0}));
    es().move(-1, at({300, 0}));
    // The slot gets Drop before the card gets EndDrag, so a drop target can act while the drag is
    // still open. The card gets no click, as the release is not over it.
    es().release(-1, at({300, 0}));
    EXPECT_EQ(events, (std::vector<std::string>{"card:InitializePotentialDrag", "card:BeginDrag", "card:Drag",
                                                "slot:Drop", "card:EndDrag"}));
    // The first drag step carries the movement of that step.
    EXPECT_FLOAT_EQ(rec.seen[1].delta.x, 6);
    // Entry 1 is BeginDrag. Its delta is 12 - 6, the last move only, and not the 12 covered since
    // the press.
    EXPECT_EQ(rec.seen[1].pointer_drag.get(), &card);
    EXPECT_FALSE(es().is_dragging(-1));
}

TEST_F(PointerProtocolTest, ADragTakenByAnotherObjectEndsThePressWithoutAClick) {
    auto& c = canvas("C");
    auto& list = image("list", c, {0, 0}, {600, 600});
    record(list, {K::BeginDrag, K::Drag, K::EndDrag});
    auto& item = image("item", list);
    record(item, {K::PointerDown, K::PointerUp, K::PointerClick});
    es().press(-1, at());
    // The item takes the press but the list takes the drag. Once the drag begins, the item gets
    // PointerUp at once and its press is over.
    es().move(-1, at({0, 40}));
    // Back at the press point, so that the release is over the item again. The missing click is
    // then due to the ended press and not to the position.
    es().move(-1, at({0, 0}));
    es().release(-1, at());
    EXPECT_EQ(events, (std::vector<std::string>{"item:PointerDown", "list:BeginDrag", "item:PointerUp", "list:Drag",
                                                "list:EndDrag"}));
}

TEST_F(PointerProtocolTest, ScrollGoesToTheNearestScrollHandler) {
    auto& c = canvas("C");
    auto& list = image("list", c, {0, 0}, {600, 600});
    auto& rec = record(list, {K::Scroll});
    image("item", list);
    es().scroll(at(), {0, 3});
    ASSERT_EQ(events, std::vector<std::string>{"list:Scroll"});
    // The event bubbled up from the item, which has no scroll handler, and its delta must arrive
    // unchanged.
    EXPECT_FLOAT_EQ(rec.seen[0].scroll_delta.y, 3);
}

// Answers false for each event kind, so it takes part in these tests only by being a Selectable.
// The Select and Deselect entries in the list come from the recorder placed beside it.
class SelectableBox : public eng::Selectable {
public:
    SelectableBox() = default;
    SelectableBox(const SelectableBox&) = default;
    ENG_CLONEABLE(SelectableBox)
    bool handles(EventTriggerType) const override { return false; }
    void on_pointer_event(EventTriggerType, eng::PointerEventData&) override {}
};

TEST_F(PointerProtocolTest, APressMovesTheSelectionToTheNearestSelectableOrClearsIt) {
    auto& c = canvas("C");
    auto& field = image("field", c, {-300, 0});
    field.add<SelectableBox>();
    record(field, {K::Select, K::Deselect});
    // Lies over the field, so the press hits the caret and has to climb to its parent to find
    // something selectable.
    image("caret", field);
    auto& other = image("other", c, {300, 0});
    auto& off = other.add<SelectableBox>();
    off.interactable = false;
    es().press(-1, at({-300, 0}));
    es().release(-1, at({-300, 0}));
    EXPECT_EQ(es().current_selected_game_object(), &field);
    es().press(-1, at({300, 0}));  // not interactable: the selection is cleared
    // The check follows the press directly: the selection changes when the pointer goes down,
    // without waiting for the release.
    EXPECT_EQ(es().current_selected_game_object(), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"field:Select", "field:Deselect"}));
}

// Selects another object from inside its Select handler.
class Reselector : public eng::Behaviour, public eng::PointerEventHandler {
public:
    Reselector() = default;
    Reselector(const Reselector&) = default;
    ENG_CLONEABLE(Reselector)
    eng::SceneObject* other = nullptr;
    bool handles(EventTriggerType k) const override { return k == K::Select; }
    void on_pointer_event(EventTriggerType, eng::PointerEventData&) override {
        // Runs while the selection is still being changed, which makes the call a nested one. With
        // handles limited to Select, a Deselect does not trigger it.
        eng::EventSystem::current().set_selected_game_object(other);
    }
};

TEST_F(PointerProtocolTest, SelectDeselectsTheOldSelectionAndRefusesNestedChanges) {
    auto& c = canvas("C");
    auto& a = image("a", c);
    auto& sa = a.add<SelectableBox>();
    record(a, {K::Select, K::Deselect});
    auto& b = image("b", c);
    // b holds the selection first, so the change to a also has an old selection to release.
    // Nothing is recorded for b, and the list shows only a's events.
    b.add<SelectableBox>().select();
    sa.select();
    EXPECT_EQ(es().current_selected_game_object(), &a);
    b.get<SelectableBox>()->select();
    EXPECT_EQ(events, (std::vector<std::string>{"a:Select", "a:Deselect"}));
    a.add<Reselector>().other = &b;
    // The Select handler now asks for b in the middle of the change to a. The request is dropped
    // with a warning, so a stays selected; obeying it would let two handlers pass the selection
    // back and forth without end.
    sa.select();
    EXPECT_EQ(es().current_selected_game_object(), &a);
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "while already selecting"));
}

TEST_F(PointerProtocolTest, AThrowingHandlerIsLoggedAndDispatchGoesOn) {
    auto& c = canvas("C");
    auto& b = image("b", c);
    // The recorder notes the event before it throws, so the list shows that the click was still
    // sent after the failed PointerDown.
    record(b, {K::PointerDown, K::PointerClick}).throws = true;
    es().press(-1, at());
    es().release(-1, at());
    EXPECT_EQ(events, (std::vector<std::string>{"b:PointerDown", "b:PointerClick"}));
    // One error for each of the two events, so a failure is neither swallowed nor logged twice.
    EXPECT_EQ(log->count(eng::LogLevel::Error, "handler failed"), 2);
}

TEST_F(PointerProtocolTest, TheDriverClicksDragsAndScrollsThroughTheInput) {
    auto& c = canvas("C");
    auto& b = image("b", c, {-300, 0});
    record(b, {K::PointerClick, K::Scroll});
    auto& d = image("d", c, {300, 0});
    record(d, {K::BeginDrag, K::Drag, K::EndDrag});
    // The callback runs engine frames, which the driver needs between its input changes so that
    // the event system can see them one by one.
    eng::ui::PointerDriver driver([this] { step(); });
    EXPECT_TRUE(driver.click("C/b"));
    // A path that finds no object is reported by the return value, and the list below shows that
    // it sent no event.
    EXPECT_FALSE(driver.click("C/none"));
    // Four steps over 200 pixels are 50 each, so the first one already passes the threshold and
    // gives BeginDrag; the other three give Drag.
    driver.drag("C/d", at({300, 200}), 4);
    driver.scroll("C/b", {0, 1});
    EXPECT_EQ(events, (std::vector<std::string>{"b:PointerClick", "d:BeginDrag", "d:Drag", "d:Drag", "d:Drag",
                                                "d:EndDrag", "b:Scroll"}));
    events.clear();
    driver.use_touch = true;
    // The same click by touch must look the same to the handlers as the one by mouse.
    driver.click(at({-300, 0}));
    EXPECT_EQ(events, std::vector<std::string>{"b:PointerClick"});
}

TEST_F(PointerProtocolTest, TouchesHoverOnlyWhileDown) {
    auto& c = canvas("C");
    auto& b = image("b", c);
    record(b, {K::PointerEnter, K::PointerExit, K::PointerClick});
    eng::ui::PointerDriver driver([this] { step(); });
    driver.use_touch = true;
    driver.click(at());
    // Gives the system frames after the finger has lifted. A mouse would go on hovering there, but
    // a touch has no position any more, so the exit must come without a move.
    step(2);
    EXPECT_EQ(events, (std::vector<std::string>{"b:PointerEnter", "b:PointerClick", "b:PointerExit"}));
}

TEST_F(PointerProtocolTest, ScreenPointToWorldPointInRectangleSeesThroughTheCamera) {
    auto cam = eng::SceneObject::create("Cam");
    cam->add<eng::Camera>().orthographic_size = 5.4f;  // 100 pixels per unit at 1080
    // The camera stands at x = 10, so the answer must include its position and not just the offset
    // from the screen's centre.
    cam->transform().set_position({10, 0, -10});
    auto& c = canvas("C");
    auto& img = image("i", c);
    img.transform().set_position({0, 0, 3});
    eng::Vec3 w;
    ASSERT_TRUE(eng::ui::screen_point_to_world_point_in_rectangle(*eng::LayoutRect::of(img), at({100, 50}),
                                                                  cam->get<eng::Camera>(), w));
    // At 100 pixels per unit the offset (100, 50) is (1, 0.5) units, which gives x = 10 + 1 and y
    // = 0.5. The depth comes from the plane of the rectangle at z = 3, not from the camera.
    EXPECT_NEAR(w.x, 11, 1e-4);
    EXPECT_NEAR(w.y, 0.5f, 1e-4);
    EXPECT_NEAR(w.z, 3, 1e-4);
}

}  // namespace
