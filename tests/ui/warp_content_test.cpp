// The recycling list: the content size, the window of live instances as the
// content scrolls (which instances are parked, reused and rebound), the
// scroll ends, entries added and deleted, and binding without a callback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/rect.h"
#include "engine/ui/scroll_rect.h"
#include "tests/support/ui_events_fixture.h"
#include "ui/lists/UIWarpContent.h"

namespace {

class WarpContentTest : public testing_support::UiEventsTest {
protected:
    void SetUp() override {
        UiEventsTest::SetUp();
        root = &canvas("Canvas");
    }
    // A view of 200 x 1000 with its content hanging from its top-left corner,
    // and a list of 200 x 200 cells over it that records each binding.
    UIWarpContent& list(UIWarpContent::Arrangement arrangement, int perLine, bool callback = true) {
        eng::SceneObject& view = image("View", *root, {}, {200, 1000});
        auto& scroll = view.add<eng::ScrollRect>();
        auto c = eng::SceneObject::create("Content", &view.transform());
        auto& r = c->add<eng::LayoutRect>();
        r.init({0, 1}, {0, 1}, {0, 1}, {200, 1000});
        r.set_anchored_position({});
        scroll.content = c;
        template_ = eng::SceneObject::create("Item");
        // Anchored at the content's top-left corner, so a resized content
        // leaves its instances where they are.
        template_->add<eng::LayoutRect>().init({0, 1}, {0, 1}, {0.5f, 0.5f}, {200, 200});
        template_->set_active(true);
        auto& l = view.add<UIWarpContent>();
        l.arrangement = arrangement;
        l.maxPerLine = perLine;
        l.scrollRect = &scroll;
        l.content = c;
        l.goItemPrefab = template_;
        if (callback) l.onInitializeItem = [this](eng::SceneObject& o, int i) { bound.push_back({&o, i}); };
        content = &r;
        return l;
    }
    static std::vector<int> live_indices(const UIWarpContent& l) {
        std::vector<int> out;
        for (auto& it : l.LiveItems()) out.push_back(it->Index());
        return out;
    }
    eng::SceneObject* live_object(const UIWarpContent& l, int index) {
        for (auto& it : l.LiveItems())
            if (it->Index() == index) return &it->owner();
        return nullptr;
    }
    // Moves the content and lets the scroll rect report it.
    void scroll_to(eng::Vec2 p) {
        content->set_anchored_position(p);
        step();
    }
    eng::SceneObject* root = nullptr;
    eng::LayoutRect* content = nullptr;
    eng::Ref<eng::SceneObject> template_;
    std::vector<std::pair<eng::SceneObject*, int>> bound;
};

TEST_F(WarpContentTest, VerticalWindowParksAndReusesOnlyTheInstancesThatLeaveIt) {
    auto& l = list(UIWarpContent::Arrangement::Vertical, 1);
    l.Init(12);
    EXPECT_FLOAT_EQ(content->size_delta().y, 2400);
    ASSERT_EQ(live_indices(l), (std::vector<int>{0, 1, 2, 3, 4}));
    for (int i = 0; i < 5; ++i) {
        eng::SceneObject* o = live_object(l, i);
        EXPECT_EQ(o->transform().local_position(), (eng::Vec3{100, -100.0f - 200.0f * i, 0})) << i;
        EXPECT_EQ(o->name(), "0" + std::to_string(i));
    }
    eng::SceneObject* first = live_object(l, 0);
    eng::SceneObject* second = live_object(l, 1);
    eng::SceneObject* kept = live_object(l, 3);
    step();
    bound.clear();

    scroll_to({0, 450});
    EXPECT_EQ(l.CurrentLine(), 2);
    EXPECT_EQ(live_indices(l), (std::vector<int>{2, 3, 4, 5, 6}));
    // Parked from the last live one back, so 1 waits before 0.
    EXPECT_EQ(live_object(l, 5), second);
    EXPECT_EQ(live_object(l, 6), first);
    EXPECT_EQ(live_object(l, 3), kept);
    EXPECT_EQ(first->name(), "06");
    EXPECT_EQ(first->transform().local_position(), (eng::Vec3{100, -1300, 0}));
    EXPECT_TRUE(l.ParkedItems().empty());
    // The reused instances are bound when they enter, then every live one again.
    std::vector<int> indices;
    for (auto& b : bound) indices.push_back(b.second);
    EXPECT_EQ(indices, (std::vector<int>{5, 6, 2, 3, 4, 5, 6}));
    // A reused instance keeps the inactive state its parking gave it.
    EXPECT_FALSE(first->active_self());

    // A move within the same line rebinds nothing.
    bound.clear();
    scroll_to({0, 500});
    EXPECT_TRUE(bound.empty());
}

TEST_F(WarpContentTest, ScrollEndsDoNotMoveTheWindow) {
    auto& l = list(UIWarpContent::Arrangement::Vertical, 1);
    l.Init(12);
    step();
    // The bottom end (normalised 0) lies on line 7.
    scroll_to({0, 1400});
    EXPECT_EQ(l.CurrentLine(), 0);
    scroll_to({0, 1500});  // elastic overshoot below the end
    EXPECT_EQ(l.CurrentLine(), 0);
    scroll_to({0, 1300});
    EXPECT_EQ(l.CurrentLine(), 6);
}

TEST_F(WarpContentTest, SizesAndInitialFill) {
    auto& h = list(UIWarpContent::Arrangement::Horizontal, 2);
    h.Init(7);
    EXPECT_FLOAT_EQ(content->size_delta().x, 800);  // 4 columns
    EXPECT_EQ(h.LiveItems().size(), 7u);
    EXPECT_EQ(live_object(h, 3)->transform().local_position(), (eng::Vec3{300, -300, 0}));

    auto& empty = list(UIWarpContent::Arrangement::Vertical, 1);
    empty.Init(0);
    EXPECT_FLOAT_EQ(content->size_delta().y, 1000);
    EXPECT_EQ(content->owner().transform().child_count(), 0);
    EXPECT_EQ(empty.CurrentLine(), -1);

    auto& missing = list(UIWarpContent::Arrangement::Vertical, 1);
    missing.goItemPrefab = {};
    missing.Init(3);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "GoItemPrefab 是否存在值....View _Content_null"));
    EXPECT_TRUE(missing.LiveItems().empty());
}

TEST_F(WarpContentTest, DeletedEntryIsParkedWhenEntriesRemainOffScreenElseDestroyed) {
    auto& l = list(UIWarpContent::Arrangement::Vertical, 1);
    l.Init(12);
    eng::SceneObject* gone = live_object(l, 1);
    l.DelItem(1);
    EXPECT_EQ(l.DataCount(), 11);
    EXPECT_EQ(live_indices(l), (std::vector<int>{0, 1, 2, 3, 4}));
    // Parked without deactivation, then reused for the entry that came into view.
    EXPECT_EQ(live_object(l, 4), gone);
    EXPECT_TRUE(gone->active_self());
    EXPECT_EQ(live_object(l, 1)->name(), "01");
    l.DelItem(11);  // out of range
    EXPECT_EQ(l.DataCount(), 11);

    auto& few = list(UIWarpContent::Arrangement::Vertical, 1);
    few.Init(3);
    eng::Ref<eng::SceneObject> last = live_object(few, 2);
    few.DelItem(2);
    EXPECT_EQ(live_indices(few), (std::vector<int>{0, 1}));
    step();
    EXPECT_FALSE(last);
}

TEST_F(WarpContentTest, AddedEntryShiftsTheBoundIndicesOnlyWhenTheLastIsShown) {
    auto& l = list(UIWarpContent::Arrangement::Vertical, 1);
    l.Init(3);
    eng::SceneObject* was1 = live_object(l, 1);
    l.AddItem(1);
    EXPECT_EQ(l.DataCount(), 4);
    EXPECT_EQ(live_object(l, 2), was1);
    EXPECT_EQ(was1->transform().local_position(), (eng::Vec3{100, -500, 0}));
    EXPECT_EQ(live_indices(l).size(), 4u);

    auto& longer = list(UIWarpContent::Arrangement::Vertical, 1);
    longer.Init(12);
    bound.clear();
    longer.AddItem(2);
    EXPECT_EQ(longer.DataCount(), 13);
    EXPECT_EQ(live_indices(longer), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(bound.size(), 3u);  // 2, 3 and 4 redrawn in place
    longer.AddItem(14);
    EXPECT_EQ(longer.DataCount(), 13);
}

TEST_F(WarpContentTest, BindingWithoutCallbackPlacesAndWarnsButKeepsTheCount) {
    auto& l = list(UIWarpContent::Arrangement::Vertical, 1, false);
    l.Init(12);
    EXPECT_EQ(l.DataCount(), 12);
    EXPECT_EQ(live_indices(l), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(live_object(l, 4)->name(), "04");
    EXPECT_EQ(live_object(l, 4)->transform().local_position(), (eng::Vec3{100, -900, 0}));
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "no onInitializeItem"), 5);
}

// The caller's list and the display change together (one entry per line).
TEST_F(WarpContentTest, RemovedEntrySlidesTheInstancesBelowItUp) {
    auto& l = list(UIWarpContent::Arrangement::Vertical, 1);
    std::vector<std::string> data;
    for (int i = 0; i < 12; ++i) data.push_back("e" + std::to_string(i));
    l.Init(12);
    eng::SceneObject* gone = live_object(l, 1);
    eng::SceneObject* was2 = live_object(l, 2);
    l.RemoveItemAt(data, 1);
    EXPECT_EQ(data.size(), 11u);
    EXPECT_EQ(data[1], "e2");
    EXPECT_EQ(l.DataCount(), 11);
    EXPECT_FLOAT_EQ(content->size_delta().y, 2200);
    EXPECT_EQ(live_indices(l), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(live_object(l, 1), was2);
    EXPECT_EQ(was2->name(), "01");
    // Entries remain off screen: the removed instance is parked inactive and
    // comes back at once for the entry that moved into the window.
    EXPECT_EQ(live_object(l, 4), gone);
    EXPECT_FALSE(gone->active_self());
    EXPECT_EQ(was2->transform().local_position(), (eng::Vec3{100, -500, 0}));  // still to slide
    step(1, 0.25f);
    EXPECT_LT(was2->transform().local_position().y, -300);
    EXPECT_GT(was2->transform().local_position().y, -500);
    step(2, 0.25f);
    EXPECT_EQ(was2->transform().local_position(), (eng::Vec3{100, -300, 0}));
    EXPECT_EQ(live_indices(l), (std::vector<int>{0, 1, 2, 3, 4}));

    l.RemoveItemAt(data, 11);  // out of range
    EXPECT_EQ(data.size(), 11u);
    EXPECT_EQ(l.DataCount(), 11);
}

TEST_F(WarpContentTest, RemovedEntryOfAShortListDestroysItsInstanceAndMakesNoExtraOne) {
    auto& l = list(UIWarpContent::Arrangement::Vertical, 1);
    std::vector<int> data{10, 11, 12};
    l.Init(3);
    eng::Ref<eng::SceneObject> gone = live_object(l, 1);
    l.RemoveItemAt(data, 1);
    EXPECT_EQ(data, (std::vector<int>{10, 12}));
    EXPECT_EQ(live_indices(l), (std::vector<int>{0, 1}));
    step(3, 0.25f);
    EXPECT_FALSE(gone);
    EXPECT_EQ(live_indices(l), (std::vector<int>{0, 1}));
    EXPECT_EQ(content->owner().transform().child_count(), 2);
    EXPECT_TRUE(l.ParkedItems().empty());
}

TEST_F(WarpContentTest, InsertedEntryRebindsFromItsLineAndAMissingInstanceComesAFrameLater) {
    auto& l = list(UIWarpContent::Arrangement::Vertical, 1);
    std::vector<std::string> data{"a", "b", "c"};
    l.Init(3);
    eng::SceneObject* was1 = live_object(l, 1);
    bound.clear();
    l.InsertItemAt(data, 1, std::string("new"));
    EXPECT_EQ(data, (std::vector<std::string>{"a", "new", "b", "c"}));
    EXPECT_EQ(l.DataCount(), 4);
    EXPECT_FLOAT_EQ(content->size_delta().y, 800);
    // 0 is redrawn in place, 1 and 2 are bound to the shifted entries.
    std::vector<int> indices;
    for (auto& b : bound) indices.push_back(b.second);
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(live_object(l, 1), was1);
    EXPECT_EQ(live_indices(l), (std::vector<int>{0, 1, 2}));
    step();
    EXPECT_EQ(live_indices(l), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(live_object(l, 3)->transform().local_position(), (eng::Vec3{100, -700, 0}));
    step(2);
    EXPECT_EQ(content->owner().transform().child_count(), 4);

    l.InsertItemAt(data, 9, std::string("x"));  // out of range
    EXPECT_EQ(data.size(), 4u);
}

TEST_F(WarpContentTest, ReplacedEntryRebindsTheWindowInPlace) {
    auto& l = list(UIWarpContent::Arrangement::Vertical, 1);
    std::vector<int> data{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    l.Init(12);
    step();
    scroll_to({0, 450});
    ASSERT_EQ(l.CurrentLine(), 2);
    bound.clear();
    l.ReplaceItem(data, 0, 100, 3);
    EXPECT_EQ(data, (std::vector<int>{1, 2, 3, 100, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(l.DataCount(), 12);
    std::vector<int> indices;
    for (auto& b : bound) indices.push_back(b.second);
    EXPECT_EQ(indices, (std::vector<int>{2, 3, 4, 5, 6}));
    step();
    EXPECT_EQ(live_indices(l), (std::vector<int>{2, 3, 4, 5, 6}));
}

}  // namespace
