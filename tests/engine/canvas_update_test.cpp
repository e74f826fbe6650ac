// The canvas update: the stages around the layout pass, the one-shot queue,
// withdrawal, the forced update, and requests made during an update.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/canvas_update.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect.h"
#include "engine/ui/scrollbar.h"
#include "engine/smooth_damp.h"
#include "tests/support/engine_fixture.h"

namespace {

using eng::CanvasUpdate;
namespace cu = eng::canvas_update;

// Records each stage it gets, with where the watched child stood then.
class Element : public eng::Behaviour, public eng::CanvasElement {
public:
    Element() = default;
    Element(const Element&) = default;
    ENG_CLONEABLE(Element)
    std::vector<std::string>* out = nullptr;
    // When null, the record leaves the position out: "1" instead of "1@40".
    eng::Transform* watched = nullptr;
    bool requeue = false;
    void rebuild(CanvasUpdate stage) override {
        std::string s = std::to_string(static_cast<int>(stage));
        if (watched) s += "@" + std::to_string(static_cast<int>(watched->local_position().y));
        // The "!" marks a stage that ran while is_rebuilding_layout() was false. The expected
        // lists hold no "!", so each comparison also checks that the flag is up during the stages.
        out->push_back(s + (cu::is_rebuilding_layout() ? "" : "!"));
        // The request comes from inside the running update, which is the case where an element
        // could be lost or run twice in the same pass.
        if (requeue && stage == CanvasUpdate::PostLayout) cu::register_for_layout_rebuild(*this);
    }
    void layout_complete() override { out->push_back("complete"); }
};

class CanvasUpdateTest : public testing_support::EngineTest {
protected:
    // The local handle goes away on return while the tests keep using the reference, so the object
    // has to stay alive without it. Each element writes to the same list, which keeps the order
    // across elements visible.
    Element& element(const char* name = "E") {
        auto o = eng::SceneObject::create(name);
        auto& e = o->add<Element>();
        e.out = &seen;
        return e;
    }
    std::vector<std::string> seen;
};

TEST_F(CanvasUpdateTest, TheLayoutPassRunsBetweenThePreLayoutAndLayoutStages) {
    auto panel = eng::SceneObject::create("Panel");
    panel->add<eng::LayoutRect>().set_size_delta({100, 100});
    auto child = eng::SceneObject::create("Child", &panel->transform());
    child->add<eng::LayoutRect>().set_size_delta({100, 20});
    // 7 is a height the layout would not choose, so "@7" shows that stage 0 ran before the layout
    // moved the child and "@40" that stage 1 ran after.
    child->transform().set_local_position({0, 7, 0});
    panel->add<eng::VerticalLayoutGroup>();
    Element& e = element();
    e.watched = &child->transform();
    EXPECT_TRUE(cu::register_for_layout_rebuild(e));
    EXPECT_FALSE(cu::register_for_layout_rebuild(e));  // queued once
    // Registering only queues the element; the flag rises when the update itself runs.
    EXPECT_FALSE(cu::is_rebuilding_layout());
    step();
    // The child's top goes to the panel's top: y 50 - 10.
    EXPECT_EQ(seen, (std::vector<std::string>{"0@7", "1@40", "2@40", "complete"}));
    seen.clear();
    step();
    EXPECT_TRUE(seen.empty());  // it left the queue
}

TEST_F(CanvasUpdateTest, ALayoutElementsMinimumWinsOverASmallerSize) {
    auto panel = eng::SceneObject::create("Panel");
    panel->add<eng::LayoutRect>().set_size_delta({100, 300});
    auto& group = panel->add<eng::VerticalLayoutGroup>();
    group.spacing = 5;
    const struct {
        // A negative preferred or min height counts as not given. The base is the preferred height
        // if given, else the row's own, and the minimum then raises it: {20, 10, 15} takes 10 over
        // 20 and ends at 15, while {20, 50, 15} stays at 50.
        float own, preferred, min, placed;
    } cases[] = {{20, -1, -1, 20}, {20, -1, 32, 32}, {40, -1, 32, 40}, {20, 10, 15, 15}, {20, 50, 15, 50}};
    std::vector<eng::LayoutRect*> rows;
    for (const auto& c : cases) {
        auto row = eng::SceneObject::create("Row", &panel->transform());
        auto& r = row->add<eng::LayoutRect>();
        r.set_size_delta({100, c.own});
        auto& e = row->add<eng::LayoutElement>();
        e.preferred_height = c.preferred;
        e.min_height = c.min;
        rows.push_back(&r);
    }
    // This lays the panel out at once, so no step is needed before reading the sizes. The rows
    // need 157 and four gaps of 5, 177 in all, which fits the 300 of the panel.
    eng::LayoutGroup::force_rebuild(*panel->get<eng::LayoutRect>());
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_FLOAT_EQ(rows[i]->rect().height, cases[i].placed) << i;
}

TEST_F(CanvasUpdateTest, AGroupLaysOutAgainWhenItsChildrenChange) {
    // A column of 20-high rows in a 100 x 300 panel, laid out once; then each
    // change of its children comes after that layout.
    auto panel = eng::SceneObject::create("Panel");
    panel->add<eng::LayoutRect>().set_size_delta({100, 300});
    auto& group = panel->add<eng::VerticalLayoutGroup>();
    group.spacing = 5;
    auto& fitter = panel->add<eng::ContentSizeFitter>();
    fitter.vertical_fit = eng::ContentSizeFitter::FitMode::PreferredSize;
    auto row = [&](const char* name) {
        auto r = eng::SceneObject::create(name, &panel->transform());
        r->add<eng::LayoutRect>().set_size_delta({100, 20});
        return r;
    };
    auto a = row("A");
    step();
    // The panel's rect is read anew on each call because the fitter changes its height between
    // layouts.
    auto tops = [&] {
        // Each active row's top, down from the panel's top.
        std::vector<int> out;
        const eng::Rect p = panel->get<eng::LayoutRect>()->rect();
        for (int i = 0; i < panel->transform().child_count(); ++i) {
            eng::SceneObject& c = panel->transform().child(i).owner();
            // A hidden row is not laid out and would report the place it had before.
            if (!c.active_self()) continue;
            const eng::Rect r = c.get<eng::LayoutRect>()->rect();
            // A row's rect is relative to the row itself, so its local position is added to get
            // its top edge in the panel's space. In a 70-high panel with centred pivots, the
            // second row has its centre at 0 and its top at 10, and 35 - 10 gives 25. Rounding
            // takes up float error.
            out.push_back(static_cast<int>(std::lround(p.y + p.height - (c.transform().local_position().y + r.y + r.height))));
        }
        return out;
    };
    ASSERT_EQ(tops(), std::vector<int>{0});

    auto b = row("B");
    auto c = row("C");
    step();
    EXPECT_EQ(tops(), (std::vector<int>{0, 25, 50})) << "children added later: one under the other";
    // Three rows of 20 and two gaps of 5 make 70.
    EXPECT_FLOAT_EQ(panel->get<eng::LayoutRect>()->rect().height, 70) << "and the fitter follows";

    b->set_active(false);
    step();
    EXPECT_EQ(tops(), (std::vector<int>{0, 25})) << "a hidden child leaves its place";
    b->set_active(true);
    // The tops are listed in sibling order, so positions left from the old order would show as an
    // unsorted list, with C's 25 ahead of A's 0.
    c->transform().set_sibling_index(0);
    step();
    EXPECT_EQ(panel->transform().child(0).owner().name(), "C");
    EXPECT_EQ(tops(), (std::vector<int>{0, 25, 50})) << "the new sibling order";
    // A goes at once, not at the end of the frame, so the next step sees only C and B.
    eng::destroy_now(*a);
    step();
    EXPECT_EQ(tops(), (std::vector<int>{0, 25})) << "a destroyed child leaves its place";
}

TEST_F(CanvasUpdateTest, WithdrawnDestroyedAndRequeuedElements) {
    Element& gone = element("Gone");
    Element& withdrawn = element("Withdrawn");
    Element& again = element("Again");
    again.requeue = true;
    cu::register_for_layout_rebuild(gone);
    cu::register_for_layout_rebuild(withdrawn);
    cu::register_for_layout_rebuild(again);
    cu::unregister_for_layout_rebuild(withdrawn);
    EXPECT_FALSE(cu::is_queued_for_layout_rebuild(withdrawn));
    // This element is still queued when it dies, so the update has to pass over it without calling
    // it.
    eng::destroy_now(gone.owner());
    step();
    // One run of stages belongs to the element that is left; a call to either of the others would
    // add entries of its own.
    EXPECT_EQ(seen, (std::vector<std::string>{"0", "1", "2", "complete"}));
    // Queued again during the update: it waits for the next one.
    EXPECT_TRUE(cu::is_queued_for_layout_rebuild(again));
    seen.clear();
    // Left on, it would queue itself again during the forced update and the last check would fail.
    again.requeue = false;
    cu::force_update_canvases();
    EXPECT_EQ(seen, (std::vector<std::string>{"0", "1", "2", "complete"}));
    EXPECT_FALSE(cu::is_queued_for_layout_rebuild(again));
}

TEST_F(CanvasUpdateTest, ABehaviourThatIsNoCanvasElementIsRefused) {
    auto o = eng::SceneObject::create("Plain");
    auto& bar = o->add<eng::Scrollbar>();
    // The function accepts any behaviour at compile time and answers false at run time for one
    // that is not a CanvasElement.
    EXPECT_FALSE(cu::register_for_layout_rebuild(bar));
}

TEST_F(CanvasUpdateTest, ScrollbarsClampAndTellOnlyChanges) {
    auto o = eng::SceneObject::create("Bar");
    auto& bar = o->add<eng::Scrollbar>();
    std::vector<float> told;
    bar.on_value_changed.add_listener([&](float v) { told.push_back(v); });
    // The second 0.5 changes nothing, 2 is cut to 1 and -1 to 0, and NaN brings no call, so five
    // sets give three calls.
    for (float v : {0.5f, 0.5f, 2.0f, -1.0f, std::nanf("")}) bar.set_value(v);
    EXPECT_EQ(told, (std::vector<float>{0.5f, 1, 0}));
    bar.set_size(3);
    EXPECT_EQ(bar.size(), 1);
}

TEST_F(CanvasUpdateTest, SmoothDampStopsOnTheTargetAndSurvivesAZeroTime) {
    // Coming in fast, the step would pass the target: it stops there with no speed.
    float v = 1000;
    // The velocity goes in by reference and is rewritten. At 1000 a second, 0.1 seconds could
    // carry the value far beyond 10.
    EXPECT_EQ(eng::smooth_damp(0, 10, v, 0.1f, 0.1f), 10);
    EXPECT_EQ(v, 0);
    // A zero smoothing time gives a number, not NaN.
    v = 0;
    float r = eng::smooth_damp(0, 10, v, 0, 0.02f);
    EXPECT_FALSE(std::isnan(r));
    EXPECT_FALSE(std::isnan(v));
    // No time passes: nothing moves.
    v = 0;
    // The last argument is the time passed; at 0 the value stays at 3 although the target is 10.
    EXPECT_EQ(eng::smooth_damp(3, 10, v, 0.1f, 0), 3);
}

}  // namespace
