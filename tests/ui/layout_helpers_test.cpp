// The kit's layout groups and fitter (placements, the once-per-frame rebuild
// and the forced one) and the helpers over them: the slanted grid, the scroll
// content sized to its grid, the snap to the nearest child, and the base of
// recycling-list controllers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/layout_group.h"
#include "engine/ui/rect.h"
#include "engine/ui/scroll_rect.h"
#include "tests/support/ui_events_fixture.h"
#include "ui/lists/LayoutHelpers.h"
#include "ui/lists/UIWarpContent.h"

namespace {

class LayoutHelpersTest : public testing_support::UiEventsTest {
protected:
    void SetUp() override {
        UiEventsTest::SetUp();
        root = &canvas("Canvas");
    }
    // `n` children of 10 x 10 under a new object of `size`.
    eng::SceneObject& parent_of(int n, eng::Vec2 size, eng::SceneObject* under = nullptr) {
        // The parent goes under the canvas unless `under` names another object. Its children are
        // named "0", "1" and so on and all start at local (0, 0), so a child that a group has not
        // placed yet, or leaves out, can be told from a placed one.
        eng::SceneObject& p = image("Parent", under ? *under : *root, {}, size);
        for (int i = 0; i < n; ++i) image(std::to_string(i).c_str(), p, {}, {10, 10});
        return p;
    }
    static eng::Vec3 at(eng::SceneObject& p, int i) { return p.transform().child(i).local_position(); }
    eng::SceneObject* root = nullptr;
};

TEST_F(LayoutHelpersTest, GroupsPlaceTheirChildrenOnceTheFrameRebuildsThem) {
    eng::SceneObject& p = parent_of(3, {300, 300});  // top-left corner at (-150, 150)
    auto& grid = p.add<eng::GridLayoutGroup>();
    grid.cell_size = {100, 50};
    grid.spacing = {10, 5};
    grid.padding = {5, 0, 7, 0};
    grid.constraint = eng::GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraint_count = 2;
    EXPECT_EQ(at(p, 2), (eng::Vec3{}));  // not before the canvas phase
    step();
    // Padding reads left, right, top, bottom. The first cell's centre is at x = -150 + 5 + 50 =
    // -95 and y = 150 - 7 - 25 = 118. The next column is 100 + 10 further right, at 15, and the
    // next row 50 + 5 lower, at 63.
    EXPECT_EQ(at(p, 0), (eng::Vec3{-95, 118, 0}));
    EXPECT_EQ(at(p, 1), (eng::Vec3{15, 118, 0}));
    EXPECT_EQ(at(p, 2), (eng::Vec3{-95, 63, 0}));
    // The grid also overwrites a child's own size: the 10 x 10 image has become one cell.
    EXPECT_EQ(eng::LayoutRect::of(p.transform().child(2).owner())->size_delta(), (eng::Vec2{100, 50}));
    EXPECT_EQ(grid.preferred_size(), (eng::Vec2{5 + 210, 7 + 105}));

    eng::SceneObject& col = parent_of(3, {100, 100});
    auto& v = col.add<eng::VerticalLayoutGroup>();
    v.spacing = 4;
    col.transform().child(1).owner().add<eng::LayoutElement>().preferred_height = 30;
    col.transform().child(2).owner().add<eng::LayoutElement>().ignore_layout = true;
    auto& fit = col.add<eng::ContentSizeFitter>();
    fit.vertical_fit = eng::ContentSizeFitter::FitMode::PreferredSize;
    // The forced rebuild runs the fitter and the group at once, so the results below are read
    // without a step. The layout elements have to be in place before it.
    eng::LayoutGroup::force_rebuild(*eng::LayoutRect::of(col));
    EXPECT_FLOAT_EQ(eng::LayoutRect::of(col)->size_delta().y, 10 + 4 + 30);
    // The fitted height is 44, so the column's top is at 22. Child 0 has its centre at 22 - 5 =
    // 17. Child 1 starts at 22 - 10 - 4 = 8 and takes its preferred height of 30, not its own 10,
    // which puts its centre at 8 - 15 = -7.
    EXPECT_EQ(at(col, 0), (eng::Vec3{-45, 17, 0}));
    EXPECT_EQ(at(col, 1), (eng::Vec3{-45, -7, 0}));
    // An ignored child keeps its position and adds neither height nor spacing to the fitted size.
    EXPECT_EQ(at(col, 2), (eng::Vec3{}));
}

TEST_F(LayoutHelpersTest, SlantShiftsEachChildByItsHeightAndPlace) {
    // One column: the children's tops from 305 down, centres at 255, 155, 55.
    eng::SceneObject& p = parent_of(3, {100, 610});
    auto& grid = p.add<eng::GridLayoutGroup>();
    grid.constraint = eng::GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraint_count = 1;
    step();
    // The grid's own placements are kept as the base line, because the slant is measured as a
    // shift from them.
    std::vector<eng::Vec3> before;
    for (int i = 0; i < 3; ++i) before.push_back(at(p, i));
    ASSERT_EQ(before[2], (eng::Vec3{0, 55, 0}));
    auto& slant = p.add<UIGridSlantLayout>();
    slant.GridLayout = &grid;
    slant.VerticalSlantValue = 10;
    slant.SetSlantLayout();
    step(2);
    // The grid ends up disabled; while enabled, its next rebuild would put the children back in
    // their unslanted cells.
    EXPECT_FALSE(grid.enabled());
    for (int i = 0; i < 3; ++i) {
        eng::Vec3 d = at(p, i) - before[i];
        // The sideways shift grows with the height above the lowest child: 200 x 10 / 21 = 95.238
        // for the first, 100 x 10 / 21 = 47.619 for the second and 0 for the last. The upward
        // shift goes by index instead: 0, 10, 20.
        EXPECT_NEAR(d.x, (before[i].y - 55) * 10 / 21, 1e-3) << i;
        EXPECT_FLOAT_EQ(d.y, 10.0f * i) << i;
    }
    EXPECT_NEAR(at(p, 0).x, 95.238, 1e-3);
    EXPECT_NEAR(at(p, 1).x, 47.619, 1e-3);

    // A slant with no GridLayout set logs an error when asked for its layout.
    auto& none = p.add<UIGridSlantLayout>();
    none.SetSlantLayout();
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "there is no grid layout !!!"));
}

TEST_F(LayoutHelpersTest, ScrollContentTakesTheGridsLinesPlusTheEndSpace) {
    eng::SceneObject& view = image("View", *root, {}, {400, 400});
    auto& scroll = view.add<eng::ScrollRect>();
    eng::SceneObject& content = parent_of(7, {400, 100}, &view);
    scroll.content = &content;
    auto& grid = content.add<eng::GridLayoutGroup>();
    grid.cell_size = {100, 100};
    grid.spacing = {10, 10};
    grid.constraint = eng::GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraint_count = 3;
    auto& setup = view.add<ScrollGridAutoSetup>();
    setup.RefreshGrid();
    // Seven children in rows of three make three lines, the last one part filled. The lines take
    // 300 of the 350; the spacing and the end space make up the other 50.
    EXPECT_FLOAT_EQ(eng::LayoutRect::of(content)->size_delta().y, 350);
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "RefreshGrid:自动设置：(400.0, 350.0)"));

    // Horizontally the same three lines are counted along x, so the width goes from 400 to 350.
    // The refreshGrid flag is a one-shot request: the next frame carries it out and clears it.
    setup.isHorizontal = true;
    setup.refreshGrid = true;
    step();
    EXPECT_FALSE(setup.refreshGrid);
    EXPECT_FLOAT_EQ(eng::LayoutRect::of(content)->size_delta().x, 350);

    // No number of lines can be worked out from zero children a line, so the call reports an
    // error. An object without a grid gets an error of its own.
    grid.constraint_count = 0;
    setup.RefreshGrid();
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "Grid的constraintCount不能为0！"));
    auto& lone = image("Lone", *root).add<ScrollGridAutoSetup>();
    lone.RefreshGrid();
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "没有找到GridLayoutGroup控件！"));
}

// Builds a 200-wide view over a content of three 200-wide cells, 20 apart, and records each
// centring report as "index:name". Tests move the content by hand and then send the drag events
// themselves.
class CenterSnapTest : public LayoutHelpersTest {
protected:
    AutoCenterChild& snapper() {
        eng::SceneObject& view = image("View", *root, {}, {200, 200});
        scroll = &view.add<eng::ScrollRect>();
        eng::SceneObject& c = image("Content", view, {}, {700, 200});
        eng::SceneObject& g = parent_of(3, {700, 200}, &c);
        auto& grid = g.add<eng::GridLayoutGroup>();
        grid.cell_size = {200, 200};
        grid.spacing = {20, 0};
        scroll->content = &c;
        content = &c;
        grid_object = &g;
        auto& a = view.add<AutoCenterChild>();
        a.add_onCenter([this](int i, eng::SceneObject* child) {
            centered.push_back(std::to_string(i) + ":" + (child ? child->name() : "none"));
        });
        return a;
    }
    // The content is placed before the event is sent, since the snap picks its target from where
    // the content is when the drag ends.
    void end_drag_at(float x) {
        content->transform().set_local_position({x, 0, 0});
        eng::PointerEventData data;
        eng::ui::execute(scroll->owner(), eng::EventTriggerType::EndDrag, data);
    }
    eng::ScrollRect* scroll = nullptr;
    eng::SceneObject* content = nullptr;
    eng::SceneObject* grid_object = nullptr;
    std::vector<std::string> centered;
};

TEST_F(CenterSnapTest, EndOfDragSnapsToTheNearestChildFirstOnATie) {
    auto& a = snapper();
    // These are content positions, not child positions: moving the content left by one cell and
    // its gap, 200 + 20, brings up the next child. No step has run, so they are available before
    // the canvas phase places the children.
    EXPECT_EQ(a.childrenPositions(), (std::vector<float>{0, -220, -440}));
    // The last target lies outside the scroll bounds: at x = -440 the 700-wide content ends at
    // -90, short of the view's right edge at 100. A movement type that holds the content in bounds
    // would work against the snap.
    EXPECT_EQ(scroll->movement_type, eng::ScrollRect::MovementType::Unrestricted);
    struct Case {
        float end;
        float target;
        std::string report;
    };
    // From -350 the distances are 130 to child 1 and 90 to child 2, so child 2 wins. From -330
    // both are 110 away and the lower index is taken. From 40, past the first child, the content
    // comes back to 0.
    for (const Case& c : {Case{-350, -440, "2:2"}, Case{-330, -220, "1:1"}, Case{40, 0, "0:0"}}) {
        centered.clear();
        end_drag_at(c.end);
        // The report comes with the end of the drag, before the content has moved, and just once
        // for each snap.
        EXPECT_EQ(centered, std::vector<std::string>{c.report}) << c.end;
        EXPECT_TRUE(a.centering());
        step(60, 1.0f / 30);
        EXPECT_NEAR(content->transform().local_position().x, c.target, 0.01) << c.end;
        EXPECT_FALSE(a.centering());
    }
}

TEST_F(CenterSnapTest, ADragDuringTheSnapStopsItWhereItIs) {
    auto& a = snapper();
    end_drag_at(-350);
    step(1, 1.0f / 30);
    float x = content->transform().local_position().x;
    // One frame covers 0.3 of the 90 left to the target at -440, so the content is at -350 - 27 =
    // -377.
    EXPECT_NEAR(x, -350 - 90 * 0.3f, 1e-3);
    eng::PointerEventData data;
    eng::ui::execute(scroll->owner(), eng::EventTriggerType::Drag, data);
    EXPECT_FALSE(a.centering());
    step(10, 1.0f / 30);
    EXPECT_FLOAT_EQ(content->transform().local_position().x, x);
}

// A controller that records what the list hands it.
class RecordingCtrl : public ZRBaseLayoutCtrl {
public:
    // Declaring the copy constructor suppresses the implicit default one, which
    // add<RecordingCtrl>() with no arguments needs.
    RecordingCtrl() = default;
    RecordingCtrl(const RecordingCtrl&) = default;
    ENG_CLONEABLE(RecordingCtrl)
    void OnInitializeItem(eng::SceneObject& go, int i) override { seen.push_back(go.name() + "=" + std::to_string(i)); }
    std::vector<std::string> seen;
};

TEST_F(LayoutHelpersTest, ControllerDrivesTheRecyclingListBelowIt) {
    eng::SceneObject& host = image("Host", *root, {}, {200, 400});
    eng::SceneObject& view = image("View", host, {}, {200, 400});
    auto& scroll = view.add<eng::ScrollRect>();
    eng::SceneObject& c = image("Content", view, {}, {200, 400});
    auto item = eng::SceneObject::create("Item");
    auto& list = view.add<UIWarpContent>();
    list.arrangement = UIWarpContent::Arrangement::Vertical;
    list.viewCount = 2;
    list.scrollRect = &scroll;
    list.content = &c;
    list.goItemPrefab = item;
    // The controller sits on the parent of the list's object and is not handed the list; Init
    // reaches it from there.
    auto& ctrl = host.add<RecordingCtrl>();
    ctrl.Init(3, 0.5f);
    // Three entries are asked for but viewCount is 2, so just two items are made and bound. The
    // second argument of Init becomes the scale of the items.
    EXPECT_EQ(ctrl.seen, (std::vector<std::string>{"00=0", "01=1"}));
    EXPECT_EQ(list.LiveItems()[0]->owner().transform().local_scale(), (eng::Vec3{0.5f, 0.5f, 0.5f}));
    ctrl.DoAfterRefre();
    EXPECT_TRUE(ctrl.isChanged);
    ctrl.clearAll();
    EXPECT_TRUE(list.LiveItems().empty());
}

}  // namespace
