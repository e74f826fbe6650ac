// The grid scroll rect and the ranking slot list: the content sized to the
// grid under each constraint, paging that starts from where the content is,
// the slots made from their template, and the window handed to the owner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/layout_group.h"
#include "tests/ui/widgets_fixture.h"
#include "ui/scroll/ScrollRectCtrl.h"

namespace {

using eng::GridLayoutGroup;
using eng::Vec2;

class ScrollGridTest : public testing_support::WidgetsTest {
protected:
    // A 400 x 400 view holding a grid content with `children` cells.
    ScrollRectCtrl& make(GridLayoutGroup::Constraint constraint, int count, int children,
                         eng::RectOffset padding = {}) {
        eng::SceneObject& view = image("View", *root, {}, {400, 400});
        view.set_active(false);
        auto& s = view.add<ScrollRectCtrl>();
        auto c = eng::SceneObject::create("Grid", &view.transform());
        auto& r = c->add<eng::LayoutRect>();
        r.init({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {10, 10});
        r.set_anchored_position({});  // hanging from the view's top
        auto& g = c->add<GridLayoutGroup>();
        g.cell_size = {100, 50};
        g.spacing = {10, 20};
        g.padding = padding;
        g.constraint = constraint;
        g.constraint_count = count;
        for (int i = 0; i < children; ++i)
            eng::SceneObject::create("Cell" + std::to_string(i), &c->transform())->add<eng::LayoutRect>();
        view.set_active(true);
        grid = &g;
        content = &r;
        return s;
    }
    GridLayoutGroup* grid = nullptr;
    eng::LayoutRect* content = nullptr;
};

TEST_F(ScrollGridTest, TheContentTakesTheSizeOfItsGridLines) {
    struct Case {
        GridLayoutGroup::Constraint constraint;
        int count, children;
        eng::RectOffset padding;
        Vec2 want;
    };
    using C = GridLayoutGroup::Constraint;
    std::vector<Case> cases = {
        // 3 lines of 3 columns: neither padding nor horizontal spacing.
        {C::FixedColumnCount, 3, 7, {5, 5, 5, 5}, {300, 3 * 50 + 2 * 20}},
        // Growing sideways: one cell with the side paddings, no spacing.
        {C::FixedRowCount, 2, 1, {7, 9, 3, 4}, {100 + 7 + 9, 2 * 50 + 3 + 4}},
        {C::FixedRowCount, 2, 5, {7, 9, 3, 4}, {3 * 100 + 2 * 10 + 16, 107}},
        {C::Flexible, 2, 5, {5, 5, 5, 5}, {200, 3 * 50 + 2 * 20}},
        // No children: no lines and no spacing between them.
        {C::FixedColumnCount, 3, 0, {5, 5, 5, 5}, {300, 0}},
        {C::FixedRowCount, 2, 0, {7, 9, 3, 4}, {16, 107}},
    };
    for (const Case& c : cases) {
        auto& s = make(c.constraint, c.count, c.children, c.padding);
        EXPECT_EQ(s.content.get(), content);  // the grid became the content
        step();                                // start sizes it
        EXPECT_EQ(content->rect().size(), c.want) << c.children;
        eng::destroy_now(s.owner());
    }
}

TEST_F(ScrollGridTest, ASlideStartsFromWhereTheContentIsNow) {
    auto& s = make(GridLayoutGroup::Constraint::FixedColumnCount, 1, 10);
    s.horizontal = false;
    step();
    float y0 = content->owner().transform().local_position().y;
    s.Slide(1);
    step(3, 0.05f);
    float mid = content->owner().transform().local_position().y;
    ASSERT_GT(mid, y0);
    ASSERT_LT(mid, y0 + 70);
    s.Slide(1);
    step(20, 0.05f);
    EXPECT_NEAR(content->owner().transform().local_position().y, mid + 70, 1e-3);
    EXPECT_FLOAT_EQ(content->owner().transform().local_position().x, 0);

    // An empty grid does not page.
    auto& empty = make(GridLayoutGroup::Constraint::FixedColumnCount, 1, 0);
    step();
    float before = content->owner().transform().local_position().y;
    empty.Slide(1);
    step(20, 0.05f);
    EXPECT_FLOAT_EQ(content->owner().transform().local_position().y, before);
}

TEST_F(ScrollGridTest, RankSlotsAreMadeFromTheirTemplateAndTheWindowStartsTwoRowsAbove) {
    builtin(std::string(ItemScrollCtrl::kSlotTemplate) + ".prefab",
            R"({"format":"zr.template/1","root":{"name":"RankItemParent","components":[
                {"type":"LayoutRect","size_delta":[400,100]}]}})");
    auto& s = make(GridLayoutGroup::Constraint::FixedColumnCount, 1, 0);
    grid->cell_size = {400, 100};
    grid->spacing = {};
    step();
    auto& list = s.owner().add<ItemScrollCtrl>();
    list.ScrollCtrl = &s;
    list.ItemContainer = &grid->owner();
    list.ScrollCtrlRect = eng::LayoutRect::of(s.owner());
    std::vector<int> created;
    std::vector<std::pair<int, int>> windows;
    list.Init(
        7, 20, [&](eng::SceneObject* parent, eng::SceneObject*, int idx) {
            EXPECT_EQ(parent, list.Slots()[idx].get());
            created.push_back(idx);
        },
        [&](const std::vector<eng::Ref<eng::SceneObject>>& slots, eng::SceneObject*, int idx, int last, int count) {
            EXPECT_EQ(slots.size(), 20u);
            EXPECT_EQ(count, 7);
            windows.push_back({idx, last});
        });
    ASSERT_EQ(list.Slots().size(), 20u);
    EXPECT_EQ(list.Slots()[0]->name(), "RankItemParent");
    EXPECT_EQ(created, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_FLOAT_EQ(content->rect().height, 2000);
    EXPECT_EQ(list.ShowCount(), 4);
    EXPECT_FLOAT_EQ(list.ItemListMaxHeight(), 1600);

    list.OnScorllRectValueChange({0, 1});    // the top
    list.OnScorllRectValueChange({0, 1});    // the same row again still tells
    list.OnScorllRectValueChange({0, 0.5f});  // 800 units down: row 8
    EXPECT_EQ(windows, (std::vector<std::pair<int, int>>{{-2, -2}, {-2, -2}, {6, -2}}));
    list.ClearData();
    EXPECT_EQ(list.LastIdx(), -2);

    // Fewer rows: the surplus slots go at once, so the content shrinks with them.
    list.Init(7, 5, nullptr, nullptr);
    EXPECT_EQ(grid->owner().transform().child_count(), 5);
    EXPECT_FLOAT_EQ(content->rect().height, 500);
}

TEST_F(ScrollGridTest, AMissingSlotTemplateAddsNoSlotAndEnds) {
    auto& s = make(GridLayoutGroup::Constraint::FixedColumnCount, 1, 0);
    step();
    auto& list = s.owner().add<ItemScrollCtrl>();
    list.ScrollCtrl = &s;
    list.ItemContainer = &grid->owner();
    int created = 0, told = 0;
    list.Init(
        3, 4, [&](eng::SceneObject*, eng::SceneObject*, int) { ++created; },
        [&](const std::vector<eng::Ref<eng::SceneObject>>&, eng::SceneObject*, int, int, int) { ++told; });
    EXPECT_TRUE(list.Slots().empty());
    EXPECT_EQ(created, 0);
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "没有找到此预置："), 4);
    list.OnScorllRectValueChange({0, 1});  // no slots: nothing to tell
    EXPECT_EQ(told, 0);
}

}  // namespace
