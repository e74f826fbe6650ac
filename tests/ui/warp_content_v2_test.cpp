// The recycling list over a fixed set of instances: which instances are
// rebound as the view moves line by line (only those whose index changes),
// small and empty data counts, the load-more event at the chosen end, the
// Dynamic layout, and the scroll to an entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/rect.h"
#include "engine/ui/scroll_rect.h"
#include "tests/support/ui_events_fixture.h"
#include "ui/lists/UIWarpContent_V2.h"

namespace {

// Tests share `content` and `bound`: list() sets the first and installs the callback that appends
// to the second, so it must run before rows() or scroll_to_line().
class WarpContentV2Test : public testing_support::UiEventsTest {
protected:
    void SetUp() override {
        UiEventsTest::SetUp();
        root = &canvas("Canvas");
    }
    // A vertical list of one entry per line over a 200 x 1000 view, 5 lines
    // in view and 2 either side: 9 rows, made and handed over as an owner does.
    UIWarpContent_V2& list(eng::Vec2 view_size = {200, 1000}) {
        eng::SceneObject& view = image("View", *root, {}, view_size);
        auto& scroll = view.add<eng::ScrollRect>();
        auto c = eng::SceneObject::create("Content", &view.transform());
        auto& r = c->add<eng::LayoutRect>();
        // Anchored and pivoted at the view's top left with height 0: the list sets the height from
        // the data count, and a larger y brings later lines into view.
        r.init({0, 1}, {0, 1}, {0, 1}, {view_size.x, 0});
        r.set_anchored_position({});
        scroll.content = c;
        auto& l = view.add<UIWarpContent_V2>();
        l.arrangement = UIWarpContent_V2::Arrangement::Vertical;
        l.viewLinesCount = 5;
        l.scrollRect = &scroll;
        l.content = c;
        l.onInitializeItem = [this](eng::SceneObject&, int i) { bound.push_back(i); };
        content = &r;
        return l;
    }
    // Makes one instance per slot the list asks for, so it has to follow a successful Init; after
    // a refused one the count is 0 and the result empty.
    std::vector<eng::Ref<eng::SceneObject>> rows(UIWarpContent_V2& l) {
        std::vector<eng::Ref<eng::SceneObject>> out;
        for (int i = 0; i < l.ItemPrefabCount(); ++i) out.push_back(eng::SceneObject::create("Row", &content->transform()));
        return out;
    }
    static std::vector<int> indices(const UIWarpContent_V2& l) {
        std::vector<int> out;
        for (auto& it : l.Items()) out.push_back(it->Index());
        return out;
    }
    static std::vector<int> range(int from, int to) {
        std::vector<int> out;
        for (int i = from; i <= to; ++i) out.push_back(i);
        return out;
    }
    void scroll_to_line(int line) {
        content->set_anchored_position({0, 200.0f * line + 50});
        step();
    }
    eng::SceneObject* root = nullptr;
    eng::LayoutRect* content = nullptr;
    std::vector<int> bound;
};

TEST_F(WarpContentV2Test, ScrollingRebindsOnlyTheInstancesWhoseIndexChanges) {
    auto& l = list();
    l.Init();
    ASSERT_EQ(l.ItemPrefabCount(), 9);
    l.CreatePrefabForShow(rows(l));
    EXPECT_EQ(bound, std::vector<int>(9, -1));
    EXPECT_TRUE(l.CheckIsInited());
    l.SetDataCount(100);
    EXPECT_EQ(indices(l), range(0, 8));
    EXPECT_FLOAT_EQ(content->size_delta().y, 20000);
    step();

    struct Case {
        int line;
        std::vector<int> window;
        std::vector<int> rebound;
    };
    const std::vector<Case> cases = {
        {3, range(1, 9), {9}},
        {10, range(8, 16), range(8, 16)},  // a jump re-deals every position
        {93, range(91, 99), range(91, 99)},
        {94, range(91, 99), {}},
    };
    for (const Case& c : cases) {
        bound.clear();
        scroll_to_line(c.line);
        EXPECT_EQ(indices(l), c.window) << c.line;
        std::sort(bound.begin(), bound.end());
        EXPECT_EQ(bound, c.rebound) << c.line;
    }
    EXPECT_EQ(l.Items()[0]->owner().name(), "91");
    // The centre of a 200 x 200 cell: 100 across, and 91 * 200 + 100 = 18300 down.
    EXPECT_EQ(l.Items()[0]->owner().transform().local_position(), (eng::Vec3{100, -18300, 0}));
}

TEST_F(WarpContentV2Test, SmallAndEmptyCountsBindEveryInstanceAndHideThoseWithoutData) {
    auto& l = list();
    l.Init();
    l.CreatePrefabForShow(rows(l));
    bound.clear();
    l.SetDataCount(4);
    EXPECT_EQ(bound, range(0, 8));  // told 4..8 too, past the data
    for (auto& it : l.Items()) EXPECT_EQ(it->owner().active_self(), it->Index() < 4) << it->Index();
    EXPECT_EQ(l.Items()[3]->owner().name(), "03");
    bound.clear();
    // The same count again rebinds nothing, so the nine -1 entries checked below come from the
    // drop to 0 alone.
    l.SetDataCount(4);
    EXPECT_TRUE(bound.empty());
    l.SetDataCount(0);
    EXPECT_EQ(bound, std::vector<int>(9, -1));
    for (auto& it : l.Items()) EXPECT_FALSE(it->owner().active_self());
    // A one-digit index is named with a leading 0, as in "03" above, and -1 gets the same prefix.
    EXPECT_EQ(l.Items()[0]->owner().name(), "0-1");
    l.SetDataCount(-3);
    EXPECT_EQ(l.DataCount(), 0);
}

TEST_F(WarpContentV2Test, ScrollAtTheChosenEndAsksForMoreEveryTime) {
    auto& l = list();
    l.onUpdateValue = UIWarpContent_V2::OnUpdateValue::ValueOne;
    int loads = 0;
    l.onUpdateDataCount = [&loads] { ++loads; };
    l.Init();
    l.CreatePrefabForShow(rows(l));
    l.SetDataCount(30);
    step();
    // A negative y pulls the content below the view's top edge. The two values differ, so each
    // frame sees a new scroll position and has to ask once more.
    for (float y : {-10.0f, -20.0f}) {
        content->set_anchored_position({0, y});
        step();
    }
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(indices(l), range(0, 8));
    content->set_anchored_position({0, 4900});  // the bottom: not the chosen end
    step();
    EXPECT_EQ(loads, 2);
}

TEST_F(WarpContentV2Test, InitAndHandOverRefuseWrongSettings) {
    auto& l = list();
    l.updateDetalCount = 0;
    l.Init();
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "更新临界值不能为 0!!!!!!"));
    EXPECT_EQ(l.ItemPrefabCount(), 0);
    l.updateDetalCount = 2;
    l.Init();
    auto few = rows(l);
    // Eight instances for nine slots: the whole hand-over is refused, not just the missing row, so
    // Items() stays empty.
    few.pop_back();
    l.CreatePrefabForShow(few);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "预制 实例化个数有误！！！"));
    EXPECT_TRUE(l.Items().empty());
    EXPECT_FALSE(l.CheckIsInited());
}

TEST_F(WarpContentV2Test, DynamicLayoutAndScrollToAnEntry) {
    auto& l = list({600, 800});
    l.viewLayoutType = UIWarpContent_V2::ViewLayoutType::Dynamic;
    l.cellWidth = 200;
    l.cellHeight = 100;
    l.layoutVerticalPadding = -20;
    l.Init();
    // Dynamic replaces the 5 lines set in list() and finds 600 / 200 = 3 columns. The -20 padding
    // lifts the first line by 20, so eight lines end at 780 and a ninth shows in the 800-high
    // view.
    EXPECT_EQ(l.viewLinesCount, 9);
    EXPECT_EQ(l.maxPerLine, 3);
    EXPECT_EQ(l.OriginalContentPos(), (eng::Vec3{-300, 400, 0}));
    EXPECT_EQ(content->owner().transform().local_position(), (eng::Vec3{-300, 400, 0}));
    // 9 lines in view plus 2 on either side make 13, with 3 entries in each.
    EXPECT_EQ(l.ItemPrefabCount(), 3 * 13);
    l.CreatePrefabForShow(rows(l));
    l.SetDataCount(90);
    // Entry 20 (line 6) lies within the first screen.
    l.SetContentToTargetItemIndex(20);
    // Its centre is 6 * 100 + 50 - 20 = 630 down, less than the 750 at which a whole cell still
    // fits above the view's bottom, so nothing moves.
    EXPECT_EQ(content->owner().transform().local_position(), (eng::Vec3{-300, 400, 0}));
    // Entry 60 (line 20): its centre 2030 below the top, half a cell above the view's bottom.
    l.SetContentToTargetItemIndex(60);
    EXPECT_EQ(content->owner().transform().local_position(), (eng::Vec3{-300, 400 + 2030 - 750, 0}));
    l.SetContentToOriginalPos();
    EXPECT_EQ(content->owner().transform().local_position(), (eng::Vec3{-300, 400, 0}));
}

}  // namespace
