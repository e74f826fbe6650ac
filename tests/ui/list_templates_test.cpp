// Templates carry the kit's scroll rect and layout components and the list
// components: their values and references reach the copy (references into
// the template point into the copy), the copy works as a list, and a
// malformed value fails the file.
#include <gtest/gtest.h>

#include <string>

#include "data/ZRResources.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect.h"
#include "engine/ui/scroll_rect.h"
#include "tests/ui/widgets_fixture.h"
#include "ui/lists/LayoutHelpers.h"
#include "ui/lists/UIList.h"
#include "ui/lists/UIWarpContent.h"
#include "ui/lists/UIWarpContent_V2.h"

namespace {

// The list's own components on the root, `extra` added to the grid's.
std::string list_template(const std::string& scroll = R"("movement_type":"Clamped")",
                          const std::string& grid = R"("padding":[5,5,5,5])") {
    // `scroll` and `grid` are pasted in as raw JSON members without a comma at the end: `scroll`
    // closes the ScrollRect and `grid` is followed by the grid's other values. A plain "ref" names
    // an object by its id, and one with "component" names a component on it. The root refers to
    // "content" and "item" ahead of their definitions, so references cannot be resolved in reading
    // order.
    return R"({"format":"zr.template/1","root":{"id":"root","name":"Scroll","components":[
        {"type":"LayoutRect","size_delta":[200,300]},
        {"type":"ScrollRect","horizontal":false,"scroll_sensitivity":2,"content":{"ref":"content"},"viewport":{"ref":"root"},)" +
           scroll + R"(},
        {"type":"UIWarpContent","arrangement":"Vertical","maxPerLine":1,"cellWidth":200,"cellHeight":100,
         "cellHeightSpace":10,"viewCount":3,"itemScale":0.5,
         "scrollRect":{"ref":"root","component":"ScrollRect"},"content":{"ref":"content"},"goItemPrefab":{"ref":"item"}},
        {"type":"UIWarpContent_V2","enabled":false,"viewLayoutType":"Dynamic","onUpdateValue":"ValueOne",
         "arrangement":"Vertical","maxPerLine":3,"viewLinesCount":4,"layoutVerticalPadding":-20,"content":{"ref":"content"}},
        {"type":"UIList_Wrapper","type_":"Multi"},
        {"type":"AutoCenterChild","centerSpeed":4}],
      "children":[
        {"id":"content","name":"Content","components":[
          {"type":"LayoutRect","anchor_min":[0,1],"anchor_max":[0,1],"pivot":[0,1],"size_delta":[200,300]}]},
        {"id":"item","name":"Item","active":false,"components":[{"type":"LayoutRect","size_delta":[200,100]},
          {"type":"UIWarpContentItem"}]},
        {"id":"grid","name":"Grid","components":[{"type":"LayoutRect","size_delta":[0,0]},
          {"type":"GridLayoutGroup",)" +
           grid + R"(,"cell_size":[50,40],"spacing":[10,6],"constraint":"FixedColumnCount","constraint_count":2},
          {"type":"ContentSizeFitter","horizontal_fit":"PreferredSize","vertical_fit":"PreferredSize"},
          {"type":"UIGridSlantLayout","GridLayout":{"ref":"grid","component":"GridLayoutGroup"},"VerticalSlantValue":10},
          {"type":"ScrollGridAutoSetup","isHorizontal":true,"spaceEnd":5}],
         "children":[
          {"name":"A","components":[{"type":"LayoutRect"}]},
          {"name":"B","components":[{"type":"LayoutRect"}]},
          {"name":"C","components":[{"type":"LayoutRect"},{"type":"LayoutElement","ignore_layout":true}]},
          {"name":"D","components":[{"type":"LayoutRect"},{"type":"LayoutElement","preferred_height":25}]},
          {"name":"Row","components":[{"type":"LayoutRect"},
            {"type":"HorizontalLayoutGroup","spacing":4,"padding":[1,2,3,4]},
            {"type":"VerticalLayoutGroup","enabled":false,"spacing":7}]}]}]}})";
}

// Puts a template's text where the resource loader finds it and loads it by the same path, so the
// tests cover the reading of the file as well as the copying.
class ListTemplatesTest : public testing_support::WidgetsTest {
protected:
    eng::Ref<eng::SceneObject> load(const std::string& text, const std::string& name = "List") {
        // The path is built from `name`, which gives each malformed case a file of its own. A
        // template that cannot be read comes back as an empty reference.
        builtin("BuildOut/Test/" + name + ".prefab", text);
        return ZRResources::Load<eng::SceneObject>("BuildOut/Test/" + name + ".prefab");
    }
};

TEST_F(ListTemplatesTest, CopyCarriesTheValuesAndItsOwnReferences) {
    auto proto = load(list_template());
    ASSERT_TRUE(proto);
    // The objects compared below are looked up under the copy, not under the template. A reference
    // that still pointed into the template would therefore fail these checks, even though its
    // target has the same name.
    auto copy = eng::instantiate(*proto, &root->transform());
    eng::SceneObject& content = copy->transform().find("Content")->owner();
    eng::SceneObject& grid = copy->transform().find("Grid")->owner();

    auto* scroll = copy->get<eng::ScrollRect>();
    ASSERT_TRUE(scroll);
    EXPECT_FALSE(scroll->horizontal);
    // The template leaves `vertical` out, so this is the component's default surviving next to the
    // values that were given.
    EXPECT_TRUE(scroll->vertical);
    EXPECT_EQ(scroll->movement_type, eng::ScrollRect::MovementType::Clamped);
    EXPECT_FLOAT_EQ(scroll->scroll_sensitivity, 2);
    EXPECT_EQ(scroll->content.get(), &content);
    // A reference to the template's root has to follow as well: the viewport is the copy itself.
    EXPECT_EQ(scroll->viewport.get(), copy.get());

    auto* warp = copy->get<UIWarpContent>();
    ASSERT_TRUE(warp);
    EXPECT_EQ(warp->arrangement, UIWarpContent::Arrangement::Vertical);
    EXPECT_FLOAT_EQ(warp->cellHeightSpace, 10);
    EXPECT_EQ(warp->viewCount, 3);
    // A reference to a component lands on the component of that type on the copied object, here
    // the scroll rect found above.
    EXPECT_EQ(warp->scrollRect.get(), scroll);
    EXPECT_EQ(warp->content.get(), &content);
    EXPECT_EQ(warp->goItemPrefab.get(), &copy->transform().find("Item")->owner());

    auto* v2 = copy->get<UIWarpContent_V2>();
    ASSERT_TRUE(v2);
    // The enabled state is carried too. The second list component stays disabled in the copy,
    // which leaves the first one as the working list on this root.
    EXPECT_FALSE(v2->enabled());
    EXPECT_EQ(v2->viewLayoutType, UIWarpContent_V2::ViewLayoutType::Dynamic);
    EXPECT_EQ(v2->onUpdateValue, UIWarpContent_V2::OnUpdateValue::ValueOne);
    EXPECT_EQ(v2->maxPerLine, 3);
    EXPECT_EQ(v2->viewLinesCount, 4);
    EXPECT_FLOAT_EQ(v2->layoutVerticalPadding, -20);
    EXPECT_EQ(v2->content.get(), &content);
    // In the file this value is called "type_", because "type" already names the component's class
    // there.
    EXPECT_EQ(copy->get<UIList_Wrapper>()->type, UIList_Wrapper::ItemClickType::Multi);
    EXPECT_FLOAT_EQ(copy->get<AutoCenterChild>()->centerSpeed, 4);

    auto* g = grid.get<eng::GridLayoutGroup>();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->constraint, eng::GridLayoutGroup::Constraint::FixedColumnCount);
    // The slant and the grid are on the same object, and the reference still has to lead to the
    // copied grid component.
    EXPECT_EQ(grid.get<UIGridSlantLayout>()->GridLayout.get(), g);
    EXPECT_FLOAT_EQ(grid.get<UIGridSlantLayout>()->VerticalSlantValue, 10);
    EXPECT_TRUE(grid.get<ScrollGridAutoSetup>()->isHorizontal);
    EXPECT_FLOAT_EQ(grid.get<ScrollGridAutoSetup>()->spaceEnd, 5);
    eng::SceneObject& row = grid.transform().find("Row")->owner();
    auto* h = row.get<eng::HorizontalLayoutGroup>();
    ASSERT_TRUE(h);
    EXPECT_FLOAT_EQ(h->spacing, 4);
    // Padding is written as [left, right, top, bottom]; the first and the last of the four values
    // pin the order.
    EXPECT_FLOAT_EQ(h->padding.left, 1);
    EXPECT_FLOAT_EQ(h->padding.bottom, 4);
    // Two layout groups sit on this row, and the vertical one is disabled, so the horizontal one
    // alone places the row's children.
    EXPECT_FALSE(row.get<eng::VerticalLayoutGroup>()->enabled());
    EXPECT_FLOAT_EQ(grid.transform().find("D")->owner().get<eng::LayoutElement>()->preferred_height, 25);

    // The grid lays out A, B, D and Row (C is left out) in two columns and the
    // fitter sizes it to them: 5 + 2 x 50 + 10 + 5 wide, 5 + 2 x 40 + 6 + 5 high.
    step();
    // The size starts at (0, 0), so both numbers come from the fitter. D's preferred height of 25
    // has no effect on them, because a grid gives each child the cell's size: two rows are 2 x 40
    // high.
    eng::LayoutRect* gr = eng::LayoutRect::of(grid);
    EXPECT_FLOAT_EQ(gr->size_delta().x, 120);
    EXPECT_FLOAT_EQ(gr->size_delta().y, 96);

    // The copy works as a recycling list over its own content.
    std::vector<int> bound;
    // The callback has to be set before Init, which binds the visible items during the call.
    warp->onInitializeItem = [&](eng::SceneObject&, int i) { bound.push_back(i); };
    warp->Init(10);
    // Ten entries are announced but viewCount is 3, so the first three are bound and three objects
    // are made. The template's Content has no children of its own, which makes the child count
    // exact.
    EXPECT_EQ(bound, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(content.transform().child_count(), 3);
    // The content is sized for all ten entries, not for the three live ones: 10 x 100 + 9 x 10 =
    // 1090. The item scale of 0.5 changes the items but not the spacing of the lines.
    EXPECT_FLOAT_EQ(eng::LayoutRect::of(content)->size_delta().y, 10 * 100 + 9 * 10);
    EXPECT_FLOAT_EQ(content.transform().child(0).local_scale().x, 0.5f);
}

// Each case spoils one value and leaves the rest of the template as it is: an unknown enum name,
// text for a number, an array that is too short, an array with a wrong element and an object in
// place of an array. The padding cases pass a valid movement type so that the padding alone can be
// at fault.
TEST_F(ListTemplatesTest, MalformedValuesFailTheFile) {
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"movement type", list_template(R"("movement_type":"Bouncy")")},
        {"sensitivity", list_template(R"("scroll_sensitivity":"fast")")},
        {"padding", list_template(R"("movement_type":"Elastic")", R"("padding":[1,2,3])")},
        {"padding value", list_template(R"("movement_type":"Elastic")", R"("padding":[1,2,3,"x"])")},
        {"padding object", list_template(R"("movement_type":"Elastic")", R"("padding":{"left":1})")},
    };
    for (const Case& c : cases) {
        // The log is emptied for each case, so an error left by the case before cannot satisfy the
        // check.
        log->clear();
        // One bad value anywhere gives no object at all, rather than a template with that value at
        // its default.
        EXPECT_FALSE(load(c.text, std::string("Bad ") + c.what)) << c.what;
        EXPECT_TRUE(log->has(eng::LogLevel::Error, "FormatException")) << c.what;
    }
}

}  // namespace
