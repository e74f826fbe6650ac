// The variable-height chat list: a short chat that fits, a long one that
// opens at its newest entry, scrolling back through a long chat (older items
// come in at the top without moving the shown ones, views are recycled, the
// content never gets shorter than the view), exact edge touches, added and
// deleted entries, clearing, stepped scrolling, and items without height.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/rect.h"
#include "engine/ui/scroll_rect.h"
#include "framework/HotGameObjectExt.h"
#include "tests/ui/widgets_fixture.h"
#include "ui/lists/ScrollListCtrl.h"

namespace {

constexpr float kView = 300;

class ScrollListTest : public testing_support::WidgetsTest {
protected:
    // A 300 x 300 view with its content hanging from its top edge (anchored
    // at the view's middle when `middle`), and a hidden parent for parked views.
    std::shared_ptr<ScrollListCtrl> make(ScrollListType type, float space, bool middle = false) {
        eng::SceneObject& view = image("List", *root, {}, {300, kView});
        scroll = &view.add<eng::ScrollRect>();
        scroll->horizontal = false;
        scroll->movement_type = eng::ScrollRect::MovementType::Unrestricted;
        auto c = eng::SceneObject::create("Content", &view.transform());
        auto& r = c->add<eng::LayoutRect>();
        float anchor = middle ? 0.5f : 1.0f;
        r.init({0.5f, anchor}, {0.5f, anchor}, {0.5f, 1}, {300, 0});
        r.set_anchored_position({0, middle ? kView / 2 : 0});
        scroll->content = c;
        content = &r;
        hide = eng::SceneObject::create("Hide", &view.transform());
        hide->set_active(false);
        auto l = HotGameObjectExt::AddHotComponent<ScrollListCtrl>(view);
        l->Type = type;
        l->ItemSpace = space;
        l->ShowRect = eng::LayoutRect::of(view);
        l->ItemParent = &r;
        l->ItemHideParent = &hide->transform();
        return l;
    }
    // The caller's side: a view per request, filled with the entry's height.
    CreateShowItemCallBack callback() {
        return [this](std::shared_ptr<ScrollBaseItem> item, eng::Transform* parent,
                      int idx) -> std::shared_ptr<ScrollBaseItem> {
            if (!item) {
                auto o = eng::SceneObject::create("view", parent);
                auto& r = o->add<eng::LayoutRect>();
                r.init({0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {300, 10});
                auto made_item = HotGameObjectExt::AddHotComponent<ScrollBaseItem>(*o);
                made_item->ItemRect = &r;
                views.push_back(made_item);
                ++made;
                return made_item;
            }
            if (idx < 0 || idx >= static_cast<int>(heights.size())) return nullptr;
            item->gameObject->transform().set_parent(parent, false);
            item->ItemRect->set_size_delta({300, heights[idx]});
            item->gameObject->set_name("msg " + std::to_string(idx));
            item->Idx = idx;
            return item;
        };
    }
    ZRCallBackInt removed_callback() {
        return [this](int idx) { removed.push_back(idx); };
    }
    // The top of entry idx's view against the view's top (up positive).
    float top_of(int idx) const {
        eng::Transform& viewT = scroll->owner().transform();
        for (auto& v : views) {
            if (v->Idx != idx || v->transform->parent() != &content->transform()) continue;
            return eng::relative_bounds(viewT, *v->ItemRect).max().y - kView / 2;
        }
        ADD_FAILURE() << "no view for " << idx;
        return 0;
    }
    // Shown indices are consecutive and their views follow each other without
    // gaps or overlaps; the content is exactly as tall as them (plus padding).
    void expect_stacked(const ScrollListCtrl& l, float space, float padding = 0) {
        const auto& shown = l.GetCurrentShowItemIdxList();
        ASSERT_FALSE(shown.empty());
        float total = padding;
        for (size_t i = 0; i < shown.size(); ++i) {
            if (i > 0) {
                EXPECT_EQ(shown[i], shown[i - 1] + 1);
                EXPECT_NEAR(top_of(shown[i]), top_of(shown[i - 1]) - heights[shown[i - 1]] - space, 0.01f) << shown[i];
            }
            total += heights[shown[i]] + space;
        }
        EXPECT_NEAR(l.ItemAreaHeight(), total, 0.01f);
        EXPECT_NEAR(content->size_delta().y, total, 0.01f);
    }
    // The shown views cover the whole view.
    void expect_covers_view(const ScrollListCtrl& l, float space) {
        const auto& shown = l.GetCurrentShowItemIdxList();
        EXPECT_GE(top_of(shown.front()), -0.01f);
        EXPECT_LE(top_of(shown.back()) - heights[shown.back()] - space, -kView + 0.01f);
    }
    // A varied chat: heights 40, 55, 70, 85, 40, ...
    void chat(int n) {
        heights.clear();
        for (int i = 0; i < n; ++i) heights.push_back(40.0f + 15.0f * static_cast<float>(i % 4));
    }

    eng::ScrollRect* scroll = nullptr;
    eng::LayoutRect* content = nullptr;
    eng::Ref<eng::SceneObject> hide;
    std::vector<float> heights;
    std::vector<int> removed;
    std::vector<std::shared_ptr<ScrollBaseItem>> views;
    int made = 0;
};

TEST_F(ScrollListTest, ShortChatShowsEveryEntryFromTheTop) {
    auto l = make(ScrollListType::Chat, 10);
    heights = {50, 60, 70};
    l->Init(3, callback(), removed_callback());
    EXPECT_TRUE(l->IsInitFinish());
    EXPECT_EQ(l->GetCurrentShowItemIdxList(), (std::vector<int>{0, 1, 2}));
    expect_stacked(*l, 10);
    EXPECT_NEAR(top_of(0), 0, 0.01f);
    step(3);
    EXPECT_NEAR(top_of(0), 0, 0.01f);
    EXPECT_EQ(l->GetCurrentShowItemIdxList().size(), 3u);
    EXPECT_TRUE(removed.empty());
}

// A content anchored at the view's top or at its middle opens the same way.
class ScrollListAnchorTest : public ScrollListTest, public testing::WithParamInterface<bool> {};

TEST_P(ScrollListAnchorTest, LongChatOpensWithTheNewestEntryAtTheBottomEdge) {
    auto l = make(ScrollListType::Chat, 10, GetParam());
    chat(10000);
    l->Init(10000, callback(), removed_callback());
    const auto& shown = l->GetCurrentShowItemIdxList();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), 9999);
    EXPECT_NEAR(top_of(9999) - heights[9999] - 10, -kView, 0.01f);
    expect_stacked(*l, 10);
    expect_covers_view(*l, 10);
    EXPECT_LE(made, static_cast<int>(shown.size()) + 1);
    step(3);
    EXPECT_EQ(l->GetCurrentShowItemIdxList().back(), 9999);
    expect_covers_view(*l, 10);
    EXPECT_TRUE(l->isNoRead(0));
    EXPECT_TRUE(l->isNoRead(10000));
    EXPECT_FALSE(l->isNoRead(9999));
}

INSTANTIATE_TEST_SUITE_P(Anchors, ScrollListAnchorTest, testing::Values(false, true));

TEST_F(ScrollListTest, ScrollingBackBringsOlderEntriesWithoutMovingTheShownOnes) {
    auto l = make(ScrollListType::Chat, 10);
    chat(200);
    l->Init(200, callback(), removed_callback());
    step();
    int views = made;
    // Pull the content down a little each frame, past its top edge; a bounded
    // number of frames reaches the first entry.
    int frames = 0;
    while (l->GetCurrentShowItemIdxList().front() > 0 && frames++ < 2000) {
        eng::Vec2 p = content->anchored_position();
        content->set_anchored_position({p.x, p.y - 25});
        std::vector<std::pair<int, float>> before;
        for (int i : l->GetCurrentShowItemIdxList()) before.emplace_back(i, top_of(i));
        step();
        for (auto& [i, top] : before) {
            if (l->isNoRead(i)) continue;  // recycled at the bottom
            ASSERT_NEAR(top_of(i), top, 0.01f) << "entry " << i << " moved";
        }
        ASSERT_GE(l->ItemAreaHeight(), kView);
        expect_stacked(*l, 10);
        if (HasFailure()) return;
    }
    EXPECT_EQ(l->GetCurrentShowItemIdxList().front(), 0);
    // Recycled views: a handful for two hundred entries.
    EXPECT_LE(made, views + 2);
    EXPECT_GT(removed.size(), 150u);
    EXPECT_EQ(removed.front(), 199);
}

TEST_F(ScrollListTest, DataListStartsAtTheTopAndTouchingEdgesCountAsPartlyInside) {
    auto l = make(ScrollListType::Data, 0);
    heights.assign(20, 100);
    l->Init(20, callback(), removed_callback());
    // Entry 2 touches the bottom edge, entry 3 starts exactly there.
    EXPECT_EQ(l->GetCurrentShowItemIdxList(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_NEAR(top_of(0), 0, 0.01f);
    EXPECT_EQ(l->GetItemState(1), ItemState::WholeInto);
    EXPECT_EQ(l->GetItemState(2), ItemState::Normal);
    EXPECT_EQ(l->GetItemState(3), ItemState::Normal);
    step();

    content->set_anchored_position(content->anchored_position() + eng::Vec2{0, 100});
    step();
    // Entry 0 now ends exactly at the top edge and entry 3 at the bottom.
    EXPECT_EQ(l->GetCurrentShowItemIdxList(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(removed.empty());

    content->set_anchored_position(content->anchored_position() + eng::Vec2{0, 1});
    step();
    EXPECT_EQ(l->GetCurrentShowItemIdxList(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(removed, (std::vector<int>{0}));
    EXPECT_NEAR(top_of(1), 1, 0.01f);
    expect_stacked(*l, 0);
    EXPECT_EQ(l->HiddenItems().size(), 0u);  // the parked view came back for 4

    // A data list never jumps to its end.
    float y = content->anchored_position().y;
    EXPECT_TRUE(l->OnAddData());
    EXPECT_FLOAT_EQ(content->anchored_position().y, y);
    removed.clear();
    l->RemoveOneItemOnDataDelete(99);  // not shown: nothing
    EXPECT_TRUE(removed.empty());
}

TEST_F(ScrollListTest, AddedEntryScrollsAChatToItsEndAndNoFurtherEntryAnswersFalse) {
    auto l = make(ScrollListType::Chat, 10);
    chat(30);
    l->Init(30, callback(), removed_callback());
    step();
    float y = content->anchored_position().y;
    EXPECT_FALSE(l->OnAddData());
    EXPECT_FLOAT_EQ(content->anchored_position().y, y);

    heights.push_back(120);
    EXPECT_TRUE(l->OnAddData());
    EXPECT_EQ(l->GetCurrentShowItemIdxList().back(), 30);
    EXPECT_NEAR(top_of(30) - 120 - 10, -kView, 0.01f);
    step(2);
    expect_stacked(*l, 10);
    expect_covers_view(*l, 10);
}

TEST_F(ScrollListTest, DeletedEntryRenumbersTheViewsBelowIt) {
    auto l = make(ScrollListType::Data, 5);
    heights = {100, 100, 100, 100, 100, 100, 100};
    l->Init(7, callback(), removed_callback());
    ASSERT_EQ(l->GetCurrentShowItemIdxList(), (std::vector<int>{0, 1, 2}));
    float topOf2 = top_of(2);
    heights.erase(heights.begin() + 1);
    l->RemoveOneItemOnDataDelete(1);
    EXPECT_EQ(removed, (std::vector<int>{1}));
    // The old entry 2 is now entry 1, one item higher; 2 comes in below it.
    EXPECT_EQ(l->GetCurrentShowItemIdxList(), (std::vector<int>{0, 1, 2}));
    EXPECT_NEAR(top_of(1), topOf2 + 105, 0.01f);
    expect_stacked(*l, 5);

    l->RefreshItemIdx(3);
    EXPECT_EQ(l->GetCurrentShowItemIdxList(), (std::vector<int>{3, 4, 5}));
    EXPECT_FALSE(l->isNoRead(5));
    EXPECT_TRUE(l->isNoRead(0));
    l->RefreshItemAreaSize();
    EXPECT_FLOAT_EQ(l->ItemAreaHeight(), 3 * 105);
}

TEST_F(ScrollListTest, ClearLeavesTheViewsToTheOwnerAndANewStartMakesNewOnes) {
    auto l = make(ScrollListType::Chat, 10);
    chat(50);
    l->Init(50, callback(), removed_callback());
    int first = made;
    size_t views = l->GetCurrentShowItemIdxList().size() + l->HiddenItems().size();
    l->Clear();
    EXPECT_FALSE(l->IsInitFinish());
    EXPECT_TRUE(l->GetCurrentShowItemIdxList().empty());
    EXPECT_TRUE(l->HiddenItems().empty());
    EXPECT_FLOAT_EQ(content->size_delta().y, 0);
    EXPECT_EQ(hide->transform().child_count(), static_cast<int>(views));
    l->Init(50, callback(), removed_callback());
    EXPECT_EQ(made, 2 * first);
    EXPECT_EQ(l->GetCurrentShowItemIdxList().back(), 49);
}

TEST_F(ScrollListTest, SteppedScrollMovesUntilTheEntryIsWhollyInView) {
    auto l = make(ScrollListType::Data, 0);
    heights.assign(40, 100);
    l->Init(40, callback(), removed_callback());
    int finished = 0;
    l->ScorllToShowBottom(12, 10, [&] { ++finished; });
    for (int i = 0; i < 100 && !finished; ++i) step();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(l->isNoRead(12));
    expect_stacked(*l, 0);

    finished = 0;
    l->ScorllToShowUp(2, -10, [&] { ++finished; });
    for (int i = 0; i < 100 && !finished; ++i) step();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(l->isNoRead(2));
    expect_stacked(*l, 0);
}

// The partly shown edge entry itself as the target steps by one line's delta
// until it is wholly in view (touching the edge is only partly in view), and
// stays so; the caller hears of it once.
TEST_F(ScrollListTest, TheEdgeEntryItselfStepsWhollyIntoView) {
    struct Case {
        const char* name;
        bool up;
        float height;
    };
    for (const Case& c : {Case{"the last shown, cut by the bottom", false, 120},
                          Case{"the last shown, 110 high", false, 110}, Case{"the first shown, cut by the top", true, 110}}) {
        SCOPED_TRACE(c.name);
        auto l = make(ScrollListType::Data, 0);
        heights.assign(40, c.height);
        l->Init(40, callback(), removed_callback());
        if (c.up) {
            content->set_anchored_position({0, 50});  // entry 0 half a step above the view
            step();
        }
        const auto& shown = l->GetCurrentShowItemIdxList();
        int target = c.up ? shown.front() : shown.back();
        ASSERT_EQ(l->GetItemState(target), ItemState::Normal);
        int finished = 0;
        if (c.up) l->ScorllToShowUp(target, -10, [&] { ++finished; });
        else l->ScorllToShowBottom(target, 10, [&] { ++finished; });
        for (int i = 0; i < 100 && !finished; ++i) step();
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(l->GetItemState(target), ItemState::WholeInto);
        step(5);
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(l->GetItemState(target), ItemState::WholeInto) << "a frame later too";
        expect_stacked(*l, 0);
        eng::destroy_now(scroll->owner());
        views.clear();
    }
}

// Heights that reach the view's height exactly on the way: the start ends,
// every entry that fits is shown from the top, and a longer chat still opens
// at its end.
TEST_F(ScrollListTest, ChatsThatFillTheViewExactlyStartAndEnd) {
    struct Case {
        int count;
        std::vector<int> shown;
        float firstTop;
    } cases[] = {{3, {0, 1, 2}, 0}, {4, {0, 1, 2, 3}, 100}, {7, {3, 4, 5, 6}, 100}};
    for (const Case& c : cases) {
        auto l = make(ScrollListType::Chat, 0);
        heights.assign(c.count, 100);
        l->Init(c.count, callback(), removed_callback());
        EXPECT_EQ(l->GetCurrentShowItemIdxList(), c.shown) << c.count;
        EXPECT_NEAR(top_of(c.shown.front()), c.firstTop, 0.01f) << c.count;
        step(2);
        EXPECT_EQ(l->GetCurrentShowItemIdxList(), c.shown) << c.count;
        EXPECT_FALSE(log->has(eng::LogLevel::Error, "")) << c.count;
        views.clear();
    }
}

TEST_F(ScrollListTest, ItemsWithoutHeightStopWithAnError) {
    auto l = make(ScrollListType::Data, 0);
    heights.assign(100000, 0);
    l->Init(100000, callback(), removed_callback());
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "items without height"));
    EXPECT_LT(l->GetCurrentShowItemIdxList().size(), 100000u);
    EXPECT_TRUE(l->IsInitFinish());
}

}  // namespace
