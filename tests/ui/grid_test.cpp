// The item grid and its pool: rendering before the append, one layout pass
// per frame of changes, parking and reuse in parked order, the single
// selection, clicks on item buttons, insert and remove.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/layout_group.h"
#include "tests/ui/widgets_fixture.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/UIButton.h"

namespace {

// A grid that counts its layout passes.
class CountingGrid : public UIGrid {
    ZR_CLASS_NO_MEMBERS(CountingGrid, UIGrid, "Tests.CountingGrid")

public:
    int layouts = 0;

protected:
    void Layout() override { ++layouts; }
};

class GridTest : public testing_support::WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        eng::rt::register_class<CountingGrid>();
        for (const char* kind : {"Button", "RadioButton"})
            builtin(std::string("BuildOut/Test/") + kind + "Item.prefab",
                    std::string(R"({"format":"zr.template/1","root":{"name":"Item","components":[
                        {"type":"LayoutRect","size_delta":[50,50]},{"type":"Image"},
                        {"type":"HotBehaviourRef","hotBehaviourName":"UIButton","_referencesCommon":{"type":")") +
                        kind + R"("}}]}})");
    }
    // A grid with a renderer that records "index@count:name" before its object wakes.
    std::shared_ptr<CountingGrid> grid(const char* itemKind = "Button", eng::SceneObject* withChildren = nullptr) {
        eng::SceneObject& o = withChildren ? *withChildren : image("Grid", *root, {}, {400, 400});
        o.set_active(false);
        auto g = HotGameObjectExt::AddHotComponent<CountingGrid>(o);
        g->resource = ZRResources::Load<eng::SceneObject>(std::string("BuildOut/Test/") + itemKind + "Item.prefab");
        g->itemRenderer.AddListener([this, raw = g.get()](int index, UIBase* item) {
            rendered.push_back(std::to_string(index) + "@" + std::to_string(raw->Count()) + ":" +
                               (item ? item->gameObject->name() : "none"));
        });
        g->onSelectedValueChanged.AddListener([this](int i) { selections.push_back(i); });
        o.set_active(true);
        return g;
    }
    static std::vector<UIBase*> items_of(UIGrid& g) {
        std::vector<UIBase*> out;
        for (int i = 0; i < g.Count(); ++i) out.push_back(g.GetItemByIndex(i));
        return out;
    }
    static UIButton* button(UIGrid& g, int i) { return dynamic_cast<UIButton*>(g.GetItemByIndex(i)); }
    std::vector<std::string> rendered;
    std::vector<int> selections;
};

TEST_F(GridTest, CountRendersEachItemBeforeItEntersAndLaysOutOnceNextFrame) {
    auto g = grid();
    EXPECT_EQ(g->layouts, 1);  // at creation
    step();                    // the update lists take the grid in
    g->set_Count(3);
    EXPECT_EQ(rendered, (std::vector<std::string>{"0@0:Item", "1@1:Item", "2@2:Item"}));
    EXPECT_EQ(g->layouts, 1);
    EXPECT_TRUE(g->dirty());
    step();
    EXPECT_EQ(g->layouts, 2);
    step(3);
    EXPECT_EQ(g->layouts, 2);
    EXPECT_EQ(g->gameObject->transform().child_count(), 3);
    EXPECT_EQ(g->GetItemByIndex(3), nullptr);
    EXPECT_EQ(g->GetItemByIndex(-1), nullptr);
    rendered.clear();
    g->RefreshItem(7);  // out of range: the renderer gets none
    g->RefreshAllItems();
    EXPECT_EQ(rendered, (std::vector<std::string>{"7@3:none", "0@3:Item", "1@3:Item", "2@3:Item"}));
}

// A layout group on the grid's object places the items each time they change,
// not only when it was enabled (before any item existed).
TEST_F(GridTest, ALayoutGroupBesideTheGridPlacesTheItemsAfterEachChange) {
    eng::SceneObject& o = image("Grid", *root, {}, {400, 400});  // top-left corner at (-200, 200)
    auto& layout = o.add<eng::GridLayoutGroup>();
    layout.cell_size = {100, 100};
    auto g = grid("Button", &o);
    step();
    const auto at = [&](int i) { return g->GetItemByIndex(i)->gameObject->transform().local_position(); };
    g->set_Count(3);
    step(2);
    EXPECT_EQ(at(0), (eng::Vec3{-150, 150, 0}));
    EXPECT_EQ(at(1), (eng::Vec3{-50, 150, 0}));
    EXPECT_EQ(at(2), (eng::Vec3{50, 150, 0}));
    // Parked and taken back, the items come back at the template's place and are placed again.
    g->set_Count(2);
    step(2);
    EXPECT_EQ(at(0), (eng::Vec3{-150, 150, 0}));
    EXPECT_EQ(at(1), (eng::Vec3{-50, 150, 0}));
}

TEST_F(GridTest, ShrinkingParksItemsAndTakesThemBackInParkedOrder) {
    auto g = grid();
    g->set_Count(5);
    const std::vector<UIBase*> first = items_of(*g);
    first[0]->transform->set_local_scale({3, 3, 3});  // reset from the template when taken back
    rendered.clear();
    g->set_Count(3);
    EXPECT_EQ(items_of(*g), (std::vector<UIBase*>{first[0], first[1], first[2]}));
    EXPECT_EQ(rendered, (std::vector<std::string>{"0@0:Item", "1@1:Item", "2@2:Item"}));
    EXPECT_EQ(first[0]->transform->local_scale(), (eng::Vec3{1, 1, 1}));
    eng::SceneObject& parked = GameObjectPool::root();
    EXPECT_EQ(parked.name(), "GameObjectPool");
    ASSERT_EQ(parked.transform().child_count(), 2);
    EXPECT_EQ(&parked.transform().child(0).owner(), first[3]->gameObject.get());
    EXPECT_EQ(&parked.transform().child(1).owner(), first[4]->gameObject.get());
    EXPECT_FALSE(first[3]->gameObject->active_self());
    EXPECT_TRUE(first[0]->gameObject->active_self());
    EXPECT_EQ(&first[0]->transform->parent()->owner(), g->gameObject.get());

    // The grid's end destroys what it parked.
    eng::Ref<eng::SceneObject> p3(*first[3]->gameObject);
    eng::destroy(*g->gameObject);
    step();
    EXPECT_FALSE(p3);
}

TEST_F(GridTest, SelectionFiresOnChangesOnlyAndRadioItemsFollowIt) {
    auto g = grid("RadioButton");
    g->set_Count(3);
    g->SetSelectedIndex(2);
    button(*g, 2)->set_selected(false);
    g->SetSelectedIndex(2);  // the same index: no event, the button is selected again
    EXPECT_EQ(selections, std::vector<int>{2});
    EXPECT_TRUE(button(*g, 2)->selected());
    g->SetSelectedIndex(0);
    EXPECT_FALSE(button(*g, 2)->selected());
    EXPECT_TRUE(button(*g, 0)->selected());
    g->SetSelectedIndex(-1);  // nothing selected; the old radio button lets go
    EXPECT_EQ(selections, (std::vector<int>{2, 0, -1}));
    EXPECT_FALSE(button(*g, 0)->selected());
    EXPECT_EQ(g->selectedIndex(), -1);

    // Clearing forgets the selection without telling anyone; the look stays.
    g->SetSelectedIndex(1);
    UIButton* was = button(*g, 1);
    g->Clear();
    EXPECT_EQ(g->selectedIndex(), -1);
    EXPECT_EQ(selections.size(), 4u);
    EXPECT_TRUE(was->selected());
}

TEST_F(GridTest, ClicksOnItemButtonsSelectAndReport) {
    auto g = grid("RadioButton");
    g->set_Count(3);
    // The plain grid leaves its items where they are: side by side here.
    for (int i = 0; i < 3; ++i) g->GetItemByIndex(i)->rectTransform()->set_anchored_position({i * 60.0f, 0});
    std::vector<std::string> clicks;
    g->onClick.AddListener([&](int i, UIBase* item) { clicks.push_back(std::to_string(i) + ":" + item->gameObject->name()); });
    auto p = pointer();
    eng::Vec2 second = eng::ui::screen_point_of(*g->GetItemByIndex(1)->gameObject);
    p.click(second);
    EXPECT_EQ(clicks, std::vector<std::string>{"1:Item"});
    EXPECT_EQ(g->selectedIndex(), 1);
    frames(6);
    p.click(second);  // a selected radio button reports nothing
    EXPECT_EQ(clicks.size(), 1u);
    // A button that left the grid is not heard.
    auto* third = button(*g, 2);
    g->Remove(third);
    third->onClick().invoke();
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(GridTest, InsertRendersAfterTheItemIsInAndRemoveDestroys) {
    auto g = grid();
    g->set_Count(3);
    const std::vector<UIBase*> before = items_of(*g);
    rendered.clear();
    auto added = g->Insert(0);
    EXPECT_EQ(rendered, std::vector<std::string>{"0@4:Item"});
    EXPECT_EQ(g->GetItemByIndex(0), added.get());
    EXPECT_EQ(added->transform->sibling_index(), 0);
    EXPECT_EQ(g->GetItemByIndex(1), before[0]);

    EXPECT_THROW(g->Insert(5), eng::ArgumentOutOfRangeError);
    EXPECT_EQ(g->gameObject->transform().child_count(), 4);  // nothing made

    g->SetSelectedIndex(2);
    eng::Ref<eng::SceneObject> gone(*before[1]->gameObject);
    g->RemoveAt(2);
    step();
    EXPECT_FALSE(gone);  // destroyed, not parked
    EXPECT_EQ(GameObjectPool::root().transform().child_count(), 0);
    EXPECT_EQ(g->selectedIndex(), 2);  // not adjusted
    EXPECT_EQ(g->Count(), 3);
}

TEST_F(GridTest, CreationAdoptsTheChildrenAndClearingDropsTheRest) {
    eng::SceneObject& o = image("Grid", *root, {}, {400, 400});
    eng::SceneObject& plain = image("Plain", o);  // no script: given a plain one
    eng::SceneObject& radio = image("Radio", o);
    auto radioButton = HotGameObjectExt::AddHotComponent<UIButton>(radio);
    radioButton->type = ButtonType::RadioButton;
    auto g = grid("Button", &o);
    EXPECT_EQ(rendered, (std::vector<std::string>{"0@0:Plain", "1@1:Radio"}));
    EXPECT_FALSE(IsNone(HotGameObjectExt::GetHotComponent<UIBase>(plain)));
    g->SetSelectedIndex(1);
    EXPECT_TRUE(radioButton->selected());

    eng::SceneObject& decoration = image("Decoration", o);
    eng::Ref<eng::SceneObject> deco(decoration);
    g->set_Count(1);
    EXPECT_TRUE(deco);  // at the end of the frame
    step();
    EXPECT_FALSE(deco);
    EXPECT_EQ(items_of(*g), std::vector<UIBase*>{HotGameObjectExt::GetHotComponent<UIBase>(plain).get()});
}

}  // namespace
