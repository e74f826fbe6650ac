// The pull-to-load list on the kit scroll rect: the far-end threshold, one
// loading row per qualifying pull, each removed by its own done callback,
// no row without a loader, and the content springing back after the pull.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/scroll_rect.h"
#include "tests/ui/widgets_fixture.h"
#include "ui/scroll/UIScrollRect.h"

namespace {

using eng::Vec2;

class PullToLoadTest : public testing_support::WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        frame_dt = 0.02f;
        eng::SceneObject& view = image("View", *root, {}, {400, 400});
        scroll = &view.add<eng::ScrollRect>();
        scroll->horizontal = false;
        auto c = eng::SceneObject::create("Content", &view.transform());
        auto& r = c->add<eng::LayoutRect>();
        r.init({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {400, 800});
        r.set_anchored_position({});
        scroll->content = c;
        content = &r;
        grid = HotGameObjectExt::AddHotComponent<UIGrid>(*c);
        rowTemplate = eng::SceneObject::create("LoadingRow");
        rowTemplate->add<eng::LayoutRect>();
        rowTemplate->set_active(false);
        list = HotGameObjectExt::AddHotComponent<UIScrollRect>(view);
        list->grid = grid;
        list->loading = rowTemplate;
        list->_scrollRect = scroll;
        frames(1);
    }
    void loader() {
        list->loadingAction.AddListener([this](ZRCallBackVoid done) { dones.push_back(done); });
    }
    // Presses on the list, moves down by each amount in turn (a frame each) and lets go.
    void pull(std::vector<float> downs) {
        auto d = pointer();
        d.press(at({0, 0}));
        d.move_to(at({0, -20}));  // the drag begins
        for (float y : downs) d.move_to(at({0, -20 - y}));
        d.release();
    }
    int rows() const { return grid->Count(); }
    eng::ScrollRect* scroll = nullptr;
    eng::LayoutRect* content = nullptr;
    std::shared_ptr<UIGrid> grid;
    std::shared_ptr<UIScrollRect> list;
    eng::Ref<eng::SceneObject> rowTemplate;
    std::vector<ZRCallBackVoid> dones;
};

TEST_F(PullToLoadTest, OnlyAReleasePastTheFarEndLoads) {
    loader();
    pull({100, 0});  // down and back: let go exactly at the end
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(dones.empty());
    pull({-100});  // up, into the list: it rests 100 down the list
    EXPECT_EQ(rows(), 0);
    pull({100});  // back to the top exactly
    EXPECT_EQ(rows(), 0);
    pull({250});  // past the top
    ASSERT_EQ(rows(), 1);
    ASSERT_EQ(dones.size(), 1u);
    eng::SceneObject& row = *grid->GetItemByIndex(0)->gameObject.get();
    EXPECT_EQ(row.name(), "LoadingRow");
    EXPECT_TRUE(row.active_self());
    EXPECT_EQ(&row.transform().parent()->owner(), grid->gameObject.get());
}

TEST_F(PullToLoadTest, EachPullAddsItsOwnRowAndEachDoneRemovesOnlyItsOwn) {
    loader();
    pull({100});
    frames(40);
    pull({100});
    ASSERT_EQ(rows(), 2);
    ASSERT_EQ(dones.size(), 2u);
    UIBase* second = grid->GetItemByIndex(1);
    dones[0]();
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(grid->GetItemByIndex(0), second);
    dones[0]();  // a second call removes nothing more
    EXPECT_EQ(rows(), 1);
    frames(1);
    dones[1]();
    EXPECT_EQ(rows(), 0);
    frames(1);
    EXPECT_EQ(grid->gameObject->transform().child_count(), 0);
}

TEST_F(PullToLoadTest, APullWithoutALoaderAddsNoRow) {
    pull({100});
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(grid->gameObject->transform().child_count(), 0);
}

TEST_F(PullToLoadTest, ThePulledContentSpringsBackOnceLetGo) {
    auto d = pointer();
    d.press(at({0, 0}));
    d.move_to(at({0, -20}));
    d.move_to(at({0, -120}));
    float pulled = content->anchored_position().y;
    // The pull resists: less than the 100 units the pointer moved.
    EXPECT_LT(pulled, -30);
    EXPECT_GT(pulled, -100);
    EXPECT_GT(scroll->vertical_normalized_position(), 1);
    d.release();
    frames(25);  // 0.5 s: ten smoothing times of 0.1 s
    EXPECT_NEAR(content->anchored_position().y, 0, 0.5);
    EXPECT_LE(scroll->vertical_normalized_position(), 1.01f);
}

}  // namespace
