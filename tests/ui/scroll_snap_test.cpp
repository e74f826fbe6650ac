// Snapping and paging: the centre-snapping list (nearest item on release,
// ties, the target, the glide, the reshaping and its ranges), the
// fixed-cell paging area (rounding, ends, the vertical snap) and the
// carousel (places, sizes, rotation and draw order).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "tests/support/ui_events_fixture.h"
#include "ui/scroll/ScrollFixAreaCtrl.h"
#include "ui/scroll/ScrollRectCenter.h"
#include "ui/scroll/ScrollView.h"

namespace {

using eng::Vec2;
using eng::Vec3;

// Each test builds its list with make(), moves the content by hand or asks the proxy for an item,
// and then steps frames so that deferred work can run. The pointer members refer into that list
// and go stale once the view is destroyed.
class SnapTest : public testing_support::UiEventsTest {
protected:
    static constexpr float kDt = 0.02f;
    static constexpr float kPitch = 120;  // cell 100 + spacing 20

    void SetUp() override {
        UiEventsTest::SetUp();
        root = &canvas("Canvas");
    }
    // A horizontal list of five 100-wide items 20 apart in a 400 x 400 view;
    // the content's left edge sits on the view's centre, and the marker 50
    // to the right of it, so item k is centred when the content is at -120k.
    void make(bool withMarker = true) {
        eng::SceneObject& view = image("View", *root, {}, {400, 400});
        // The view stays inactive while it is built, so its components wake with the content, the
        // marker and the listener already in place.
        view.set_active(false);
        auto c = eng::SceneObject::create("Content", &view.transform());
        auto& r = c->add<eng::LayoutRect>();
        // The pivot is the left edge, so the content's x is the place of that edge. The width of
        // 580 has no gap after the last item.
        r.init({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {5 * 100 + 4 * 20, 100});
        auto& g = c->add<eng::GridLayoutGroup>();
        g.cell_size = {100, 100};
        g.spacing = {20, 0};
        g.constraint = eng::GridLayoutGroup::Constraint::FixedRowCount;
        g.constraint_count = 1;
        for (int i = 0; i < 5; ++i) {
            auto item = eng::SceneObject::create("Item" + std::to_string(i), &c->transform());
            item->add<eng::LayoutRect>().init({0, 1}, {0, 1}, {0.5f, 0.5f}, {100, 100});
            items.push_back(item.get());
        }
        scroll = &view.add<ScrollRectCenter>();
        scroll->content = c;
        scroll->vertical = false;
        scroll->movement_type = eng::ScrollRect::MovementType::Clamped;
        proxy = &view.add<ScrollRectCenterProxy>();
        if (withMarker) {
            auto m = eng::SceneObject::create("Marker", &view.transform());
            // The marker is where the middle of item 0 lies when the content is at 0. With the
            // content at x, item k is therefore |x + 120k| away from it.
            m->add<eng::LayoutRect>().set_anchored_position({50, 0});
            proxy->CenterTransform = eng::LayoutRect::of(*m);
        }
        proxy->OnItemCenter.AddListener([this](int i) { centred.push_back(i); });
        content = &r;
        c->transform().set_local_position({33, 0, 0});
        view.set_active(true);
        step(1, kDt);  // lays the grid out
    }
    float contentX() const { return content->owner().transform().local_position().x; }
    void setContentX(float x) { content->owner().transform().set_local_position({x, 0, 0}); }
    // Sends the end of a drag without a beginning or any movement, so the release works from
    // wherever setContentX() left the content.
    void endDrag() {
        eng::PointerEventData d;
        eng::ui::execute(proxy->owner(), eng::EventTriggerType::EndDrag, d);
    }
    eng::SceneObject* root = nullptr;
    eng::LayoutRect* content = nullptr;
    ScrollRectCenter* scroll = nullptr;
    ScrollRectCenterProxy* proxy = nullptr;
    // make() appends without clearing, so a test that builds a second list has to empty this
    // first, or items[0] would still name a destroyed object.
    std::vector<eng::SceneObject*> items;
    std::vector<int> centred;
};

TEST_F(SnapTest, WakingPutsTheContentAtZeroAndStartingMakesTheRectElastic) {
    make();
    EXPECT_FLOAT_EQ(contentX(), 0);
    EXPECT_EQ(scroll->movement_type, eng::ScrollRect::MovementType::Elastic);
}

TEST_F(SnapTest, AReleaseCentresTheNearerItemAndATieGoesToTheLowerIndex) {
    struct Case {
        float x;
        int want;
    };
    // Item 1 is 60 + (x + 180) from the marker, item 2 60 - (x + 180).
    for (Case c : std::vector<Case>{{-170, 1}, {-180, 1}, {-190, 2}, {-1000, 4}, {200, 0}}) {
        make();
        setContentX(c.x);
        // At -170 item 1 is 50 away and item 2 is 70, so 1 wins; at -180 both are 60 away and the
        // lower index wins. At -1000 the content is far past the end, but item 4 is still the
        // closest, 520 away.
        EXPECT_EQ(proxy->CalculateProximalItemIndex(), c.want) << c.x;
        endDrag();
        EXPECT_EQ(proxy->centerItemIndex, c.want) << c.x;
        EXPECT_FLOAT_EQ(proxy->contentTargetPosition, -kPitch * static_cast<float>(c.want)) << c.x;
        // The index starts at 0, so settling on item 0 is no change and is not announced.
        EXPECT_EQ(centred, c.want == 0 ? std::vector<int>{} : std::vector<int>{c.want}) << c.x;
        eng::destroy_now(scroll->owner());
        items.clear();
        centred.clear();
    }
}

TEST_F(SnapTest, TheContentGlidesToItsTargetAndThenRests) {
    make();
    setContentX(-190);
    endDrag();
    ASSERT_EQ(proxy->centerItemIndex, 2);
    step(1, kDt);
    EXPECT_GT(contentX(), -240);  // under way
    EXPECT_LT(contentX(), -190);
    // With the step above this makes 26 frames, or 0.52 seconds, enough to come within 0.1 of the
    // target.
    step(25, kDt);
    EXPECT_NEAR(contentX(), -240, 0.1);
    // Item 2 sits on the marker: full size; its neighbours are smaller.
    EXPECT_NEAR(items[2]->transform().local_scale().x, 1, 0.01);
    EXPECT_LT(items[1]->transform().local_scale().x, 1);
    // At rest nothing is reshaped any more.
    items[0]->transform().set_local_scale({0.5f, 0.5f, 0.5f});
    // If the reshaping still ran, these frames would replace the 0.5 with a scale worked out from
    // the item's distance.
    step(3, kDt);
    EXPECT_FLOAT_EQ(items[0]->transform().local_scale().x, 0.5f);
}

TEST_F(SnapTest, SetUpdateItemCenterChangesAtTheEndOfTheFrame) {
    make();
    proxy->SetUpdateItemCenter(3);
    EXPECT_EQ(proxy->centerItemIndex, 0);  // not yet
    step(1, kDt);
    EXPECT_EQ(proxy->centerItemIndex, 3);
    EXPECT_EQ(centred, (std::vector<int>{3}));
    EXPECT_FLOAT_EQ(proxy->contentTargetPosition, -3 * kPitch);

    // The same index tells nobody but still recomputes the target.
    proxy->contentTargetPosition = 999;
    proxy->SetUpdateItemCenter(3);
    step(1, kDt);
    EXPECT_EQ(centred, (std::vector<int>{3}));
    EXPECT_FLOAT_EQ(proxy->contentTargetPosition, -3 * kPitch);

    // Going from 3 to 0 is a real change, so unlike the repeated 3 above it is announced.
    proxy->SetUpdateItemCenter(-3);  // counts as 0
    step(1, kDt);
    EXPECT_EQ(proxy->centerItemIndex, 0);
    EXPECT_EQ(centred, (std::vector<int>{3, 0}));
}

TEST_F(SnapTest, ItemsShrinkAndFadeByTheirDistanceFromTheMarker) {
    // The ranges: 2 item spacings of 580 / 5 = 116 units.
    struct Case {
        ScrollRectCenterProxy::TransformationType type;
        float alphaRang;
        std::vector<float> scales, alphas;
    };
    using T = ScrollRectCenterProxy::TransformationType;
    // Item 1 is 120 from the marker and the range is 232, which leaves about 0.483. Item 2, at
    // 240, is already out of range, so it and the later ones drop to 0. The 116 is the content
    // width divided by the item count, which is why it is less than the pitch of 120.
    float near = 1 - kPitch / 232;
    std::vector<Case> cases = {
        {T::Both, 2, {1, near, 0, 0, 0}, {1, near, 0, 0, 0}},
        {T::Scale, 2, {1, near, 0, 0, 0}, {1, 1, 1, 1, 1}},
        {T::Alpha, 2, {1, 1, 1, 1, 1}, {1, near, 0, 0, 0}},
        // A zero fade range is guarded as the scale range is: no division by zero.
        {T::Alpha, 0, {1, 1, 1, 1, 1}, {1, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        make();
        proxy->transformationType = c.type;
        proxy->TransformationAlphaRang = c.alphaRang;
        proxy->UpdateAllCotentItemTransform();
        for (int i = 0; i < 5; ++i) {
            EXPECT_NEAR(items[i]->transform().local_scale().x, c.scales[i], 1e-4) << i;
            auto* g = items[i]->get<eng::CanvasGroup>();
            // An item without a CanvasGroup counts as opaque, so the Scale case can expect 1
            // throughout.
            float alpha = g ? g->alpha : 1;
            EXPECT_NEAR(alpha, c.alphas[i], 1e-4) << i;
        }
        eng::destroy_now(scroll->owner());
        items.clear();
    }
}

TEST_F(SnapTest, InitComponentPlacesTheContentAndReshapesAtTheEndOfTheFrame) {
    make();
    setContentX(-50);
    std::vector<int> told;
    // The content moves to 0 inside the call, while the scales wait for the end of the frame: item
    // 1 keeps scale 1 until the step and then drops to about 0.483.
    proxy->InitComponent([&](int i) { told.push_back(i); });
    EXPECT_FLOAT_EQ(content->anchored_position().x, 0);
    EXPECT_FLOAT_EQ(items[1]->transform().local_scale().x, 1);
    step(1, kDt);
    EXPECT_NEAR(items[1]->transform().local_scale().x, 1 - kPitch / 232, 1e-4);
    proxy->SetUpdateItemCenter(1);
    step(1, kDt);
    EXPECT_EQ(told, (std::vector<int>{1}));
}

TEST_F(SnapTest, WithoutAMarkerNoItemIsChosen) {
    make(false);
    // Both values differ from what a choice would give: at -480 item 4 would be the centred one,
    // so a wrongly made choice would show as index 4 and target -480.
    proxy->centerItemIndex = 2;
    proxy->contentTargetPosition = -240;
    setContentX(-480);
    endDrag();
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "中心参照物体不能为空"));
    EXPECT_EQ(proxy->centerItemIndex, 2);
    EXPECT_FLOAT_EQ(proxy->contentTargetPosition, -240);
    EXPECT_FALSE(proxy->isDraging);
}

// ---------------------------------------------------------------- paging area

class PagingTest : public testing_support::UiEventsTest {
protected:
    static constexpr float kDt = 0.02f;
    // Builds a separate area on each call, with the cells and sizes in place before Init() lines
    // the cells up. The area member follows the latest call, so areaAt() reads that one.
    ScrollFixAreaCtrl& make(ScrollFixAreaCtrl::Arrangement arrangement, int cells) {
        auto holder = eng::SceneObject::create("Paging");
        auto area = eng::SceneObject::create("Area", &holder->transform());
        for (int i = 0; i < cells; ++i) eng::SceneObject::create("Cell" + std::to_string(i), &area->transform());
        auto& p = holder->add<ScrollFixAreaCtrl>();
        p.ScrollArrangement = arrangement;
        p.ScrollArea = area;
        p.CellWidth = 100;
        p.CellHeight = 80;
        // The snap lasts 0.2 seconds; the tests step 15 frames of 0.02, or 0.3 seconds, to be past
        // its end.
        p.EndDragMoveTime = 0.2f;
        p.Init([this](int i) { snapped.push_back(i); });
        this->area = area.get();
        return p;
    }
    // Calls the three handlers in the order of a real drag. The whole movement comes in one delta,
    // so the distance dragged equals the argument.
    void drag(ScrollFixAreaCtrl& p, Vec2 by) {
        eng::PointerEventData d;
        p.OnBeginDrag(d);
        d.delta = by;
        p.OnDrag(d);
        p.OnEndDrag(d);
    }
    Vec3 areaAt() const { return area->transform().local_position(); }
    eng::SceneObject* area = nullptr;
    std::vector<int> snapped;
};

TEST_F(PagingTest, InitLinesTheCellsUpAtTheirPitch) {
    make(ScrollFixAreaCtrl::Arrangement::Horizontal, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(area->transform().child(i).local_position(), (Vec3{100.0f * i, 0, 0}));
    make(ScrollFixAreaCtrl::Arrangement::Vertical, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(area->transform().child(i).local_position(), (Vec3{0, 80.0f * i, 0}));
}

TEST_F(PagingTest, AReleaseSnapsToTheCellNearestTheDistanceDragged) {
    struct Case {
        float dragged;
        int want;
    };
    // The distance over the cell width is rounded: 1.4 gives 1, 1.5 goes up to 2 and 0.49 gives 0.
    // A drag of 1000 would mean cell 10 and is held to the last one, 3. The quotient for 1e30 fits
    // no int, yet it has to end at 3 as well.
    std::vector<Case> cases = {
        {-140, 1}, {-150, 2}, {-49, 0}, {-1000, 3}, {100, 1},  // unsigned: the other way counts too
        {0, 0},    {1e30f, 3},
    };
    for (Case c : cases) {
        snapped.clear();
        auto& p = make(ScrollFixAreaCtrl::Arrangement::Horizontal, 4);
        drag(p, {c.dragged, 37});
        EXPECT_FLOAT_EQ(areaAt().y, 0) << c.dragged;  // the other axis stays
        EXPECT_EQ(snapped, std::vector<int>{c.want}) << c.dragged;  // told as the snap starts
        step(15, kDt);
        // (A tween from 1e30 cannot land on -300 in floats; its index is what counts.)
        if (std::fabs(c.dragged) < 1e6f) {
            // The end position follows the chosen cell and not the direction of the drag: a drag
            // of +100 also ends at -100.
            EXPECT_NEAR(areaAt().x, -100.0f * c.want, 1e-3) << c.dragged;
        }
        eng::destroy_now(p.owner());
    }
}

TEST_F(PagingTest, AVerticalSnapBringsTheChosenCellToTheOrigin) {
    auto& p = make(ScrollFixAreaCtrl::Arrangement::Vertical, 3);
    drag(p, {55, -80 * 1.4f});
    EXPECT_FLOAT_EQ(areaAt().x, 0);
    ASSERT_EQ(snapped, std::vector<int>{1});
    step(15, kDt);
    // Cell 1 lies at 80 inside the area, so the sum reaches 0 when the area has come to -80.
    float cellY = areaAt().y + area->transform().child(1).local_position().y;
    EXPECT_NEAR(cellY, 0, 1e-3);
    p.OnMoveTargetItemIndex(2);
    step(15, kDt);
    EXPECT_NEAR(areaAt().y + area->transform().child(2).local_position().y, 0, 1e-3);
}

TEST_F(PagingTest, MovingToACellOutsideTheAreaDoesNothing) {
    auto& p = make(ScrollFixAreaCtrl::Arrangement::Horizontal, 4);
    p.OnMoveTargetItemIndex(-1);
    p.OnMoveTargetItemIndex(4);
    step(15, kDt);
    EXPECT_TRUE(snapped.empty());
    EXPECT_EQ(areaAt(), (Vec3{}));
    p.OnMoveTargetItemIndex(3);
    step(15, kDt);
    EXPECT_EQ(snapped, std::vector<int>{3});
    EXPECT_NEAR(areaAt().x, -300, 1e-3);
}

// ---------------------------------------------------------------- carousel

class CarouselTest : public testing_support::UiEventsTest {
protected:
    static constexpr float kDt = 0.02f;
    void SetUp() override {
        UiEventsTest::SetUp();
        canvasObj = &canvas("Canvas");
        auto tpl = eng::SceneObject::create("Item");
        tpl->add<eng::LayoutRect>();
        auto holder = eng::SceneObject::create("Carousel");
        view = &holder->add<ScrollView>();
        view->itemPrefab = tpl;
        view->middlePos = {10, 20, 0};
        // Init() runs after the prefab and the middle are set, because it creates and places the
        // items from them.
        view->Init();
    }
    std::vector<float> xs() const {
        std::vector<float> out;
        for (auto& r : view->list) out.push_back(r->transform().local_position().x - 10);
        return out;
    }
    std::vector<float> scales() const {
        std::vector<float> out;
        for (auto& r : view->list) out.push_back(r->transform().local_scale().x);
        return out;
    }
    // The list indices of the canvas's children, bottom first.
    std::vector<int> drawOrder() const {
        // Walks the canvas's children in sibling order, where a later child is drawn over an
        // earlier one, and looks each up in the list. Children that are not list items are left
        // out.
        std::vector<int> out;
        eng::Transform& t = canvasObj->transform();
        for (int i = 0; i < t.child_count(); ++i)
            for (size_t k = 0; k < view->list.size(); ++k)
                if (view->list[k].get() == &t.child(i).owner()) out.push_back(static_cast<int>(k));
        return out;
    }
    static void expectNear(const std::vector<float>& got, const std::vector<float>& want) {
        // ASSERT_EQ returns from this helper and not from the calling test; it keeps the loop from
        // reading past the end of the shorter vector.
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-3) << i;
    }
    eng::SceneObject* canvasObj = nullptr;
    ScrollView* view = nullptr;
};

TEST_F(CarouselTest, InitPlacesTheItemsAroundTheMiddleSmallerByStep) {
    ASSERT_EQ(view->list.size(), 5u);
    expectNear(xs(), {-2, -1, 0, 1, 2});
    // Each step away from the middle multiplies the scale by 0.8, so the outer items have 0.8 *
    // 0.8 = 0.64.
    expectNear(scales(), {0.64f, 0.8f, 1, 0.8f, 0.64f});
    for (auto& r : view->list) {
        EXPECT_EQ(&r->transform().parent()->owner(), canvasObj);
        EXPECT_FLOAT_EQ(r->transform().local_position().y, 20);
    }
    // Bottom to top: left outer, left inner, right outer, right inner, middle.
    EXPECT_EQ(drawOrder(), (std::vector<int>{0, 1, 4, 3, 2}));
    // Both hold list indices of the items at the two ends, not places, so they change with every
    // move.
    EXPECT_EQ(view->left, 0);
    EXPECT_EQ(view->right, 4);
}

TEST_F(CarouselTest, AMoveAndItsMirrorRestoreEveryPlaceAndTheDrawOrder) {
    // Each item goes one place to the right and the one at the right end wraps round: item 4 goes
    // from 2 to -2, and item 1 becomes the middle.
    view->Move(1);
    EXPECT_EQ(drawOrder().back(), 1);  // set at once for where the items head
    step(30, kDt);
    expectNear(xs(), {-1, 0, 1, 2, -2});
    expectNear(scales(), {0.8f, 1, 0.8f, 0.64f, 0.64f});
    EXPECT_EQ(drawOrder(), (std::vector<int>{4, 0, 3, 2, 1}));
    EXPECT_EQ(view->left, 4);
    EXPECT_EQ(view->right, 3);

    view->Move(-1);
    EXPECT_EQ(drawOrder().back(), 2);
    step(30, kDt);
    expectNear(xs(), {-2, -1, 0, 1, 2});
    expectNear(scales(), {0.64f, 0.8f, 1, 0.8f, 0.64f});
    // The middle on top and each inner item over its outer one; the right
    // pair now lies below the left pair (the two never overlap).
    EXPECT_EQ(drawOrder(), (std::vector<int>{4, 3, 0, 1, 2}));
    EXPECT_EQ(view->left, 0);
    EXPECT_EQ(view->right, 4);

    view->Move(2);  // only one place at a time
    step(30, kDt);
    expectNear(xs(), {-2, -1, 0, 1, 2});
}

}  // namespace
