// The debug panel's hierarchy tab and inspector: the root rows, expanding and
// collapsing, selecting, and the inspector's edits written to the live object.
#include <gtest/gtest.h>

#include "engine/layers.h"
#include "engine/object_marks.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/toggle.h"
#include "tests/tools/dev/debug_panel_fixture.h"

namespace {

using Item = ZRDebugHierarchyItem;

// Checks the hierarchy rows and the inspector against a small live object tree, using real clicks
// and typed input. The tree is built before the panel opens, because the rows are made from the
// objects that exist when the tab is opened. A row is found by the object it stands for and its
// place is read from its sibling index. The inspector edits the object itself and reports a change
// through a callback, which lets the row follow.
class DebugHierarchyTest : public testing_support::DebugPanelTest {
protected:
    void SetUp() override {
        DebugPanelTest::SetUp();
        a = eng::SceneObject::create("A");
        a1 = eng::SceneObject::create("A1", &a->transform());
        a1a = eng::SceneObject::create("A1a", &a1->transform());
        a2 = eng::SceneObject::create("A2", &a->transform());
        b = eng::SceneObject::create("B");
        // An inactive root, made last, for the grey colour and for its place after the other
        // roots.
        hidden = eng::SceneObject::create("Hidden");
        hidden->set_active(false);
        panel = CreatePanel();
        ASSERT_TRUE(panel);
        ASSERT_TRUE(ClickButton(panel->openButton));
    }
    std::vector<Item*> Rows() const { return RowsOf<Item>(panel->hierarchyPanel); }
    // Looks through the current rows at each call, since folding and reopening the tab create and
    // remove them. Null means that the object has no row.
    Item* RowOf(const eng::Ref<eng::SceneObject>& obj) const {
        for (Item* row : Rows())
            if (row->obj() == obj.get()) return row;
        return nullptr;
    }
    // The place among all rows, or -1 when the object has none.
    int IndexOf(const eng::Ref<eng::SceneObject>& obj) const {
        Item* row = RowOf(obj);
        return row ? row->transform().sibling_index() : -1;
    }
    bool ClickFoldout(Item* row) { return row && Click(*row->foldout()); }
    bool ClickName(Item* row) { return row && Click(row->nameText()->owner()); }
    // Types into the field and ends the edit, as the player does.
    static void Type(const eng::Ref<eng::InputField>& field, const std::string& text) {
        // Deletes as many characters as the field holds, so the new text replaces the old. An
        // empty text then submits an empty field.
        eng::InputFieldDriver::backspace(*field, static_cast<int>(field->text().size()));
        eng::InputFieldDriver::type_text(*field, text);
        eng::InputFieldDriver::submit(*field);
    }

    eng::Ref<eng::SceneObject> a, a1, a1a, a2, b, hidden;
    std::shared_ptr<ZRDebugPanel> panel;
};

TEST_F(DebugHierarchyTest, TheRootsComeInEngineOrderThenTheInactiveRootsOfTheActiveScene) {
    std::vector<eng::SceneObject*> shown;
    for (Item* row : Rows()) shown.push_back(row->obj());
    EXPECT_EQ(shown, ZRDebugHierarchyControl::RootObjects());
    // Guards the call to back() below, which is undefined on an empty vector.
    ASSERT_FALSE(shown.empty());
    EXPECT_LT(IndexOf(a), IndexOf(b));
    EXPECT_EQ(shown.back(), hidden.get());
    EXPECT_NE(RowOf(eng::Ref<eng::SceneObject>(ZRDebugPanel::Instance())), nullptr) << "kept objects are listed";
    for (Item* row : Rows()) EXPECT_EQ(row->indent(), 0);

    EXPECT_TRUE(RowOf(a)->arrowText()->owner().active_self());
    EXPECT_EQ(RowOf(a)->arrowText()->text, "▶");
    EXPECT_FALSE(RowOf(b)->arrowText()->owner().active_self()) << "no arrow without children";
    EXPECT_EQ(RowOf(hidden)->nameText()->color, (eng::Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(RowOf(b)->nameText()->color, (eng::Color{0, 0, 0, 1}));
}

TEST_F(DebugHierarchyTest, ExpandingInsertsIndentedRowsAndCollapsingRemovesOnlyItsOwn) {
    const int at = IndexOf(a);
    const float x0 = RowOf(a)->foldout()->transform().position().x;

    // B has no children, so a click on its foldout must leave it closed.
    ASSERT_TRUE(ClickFoldout(RowOf(b)));
    EXPECT_FALSE(RowOf(b)->isFoldout());

    ASSERT_TRUE(ClickFoldout(RowOf(a)));
    EXPECT_TRUE(RowOf(a)->isFoldout());
    EXPECT_EQ(RowOf(a)->arrowText()->text, "▼");
    // The children go directly below their parent in sibling order, which pushes B from at + 1 to
    // at + 3.
    EXPECT_EQ(IndexOf(a1), at + 1);
    EXPECT_EQ(IndexOf(a2), at + 2);
    EXPECT_EQ(IndexOf(b), at + 3);
    EXPECT_EQ(RowOf(a1)->indent(), 1);
    // One level of indent is 24 units, so the grandchild below sits at 2 x 24 = 48 from the root.
    EXPECT_FLOAT_EQ(RowOf(a1)->foldout()->transform().position().x - x0, 24);
    EXPECT_FALSE(RowOf(a2)->arrowText()->owner().active_self());

    ASSERT_TRUE(ClickFoldout(RowOf(a1)));
    // A1a takes the place right after A1, ahead of A2: rows follow the depth of the tree, not the
    // order of the clicks.
    EXPECT_EQ(IndexOf(a1a), at + 2);
    EXPECT_EQ(RowOf(a1a)->indent(), 2);
    EXPECT_FLOAT_EQ(RowOf(a1a)->foldout()->transform().position().x - x0, 48);
    EXPECT_EQ(RowOf(a1a)->nameText()->text, "A1a");

    // Collapsing A removes the rows A made; the row A1 made stays.
    ASSERT_TRUE(ClickFoldout(RowOf(a)));
    EXPECT_FALSE(RowOf(a)->isFoldout());
    EXPECT_EQ(RowOf(a)->arrowText()->text, "▶");
    EXPECT_EQ(RowOf(a1), nullptr);
    EXPECT_EQ(RowOf(a2), nullptr);
    EXPECT_NE(RowOf(a1a), nullptr);

    // Reopening the tab rebuilds the roots only.
    ASSERT_TRUE(ClickButton(panel->hierarchyTabButton));
    EXPECT_EQ(RowOf(a1a), nullptr);
    EXPECT_EQ(Rows().size(), ZRDebugHierarchyControl::RootObjects().size());
}

TEST_F(DebugHierarchyTest, SelectingARowOpensTheInspectorAndItsEditsReachTheRow) {
    ASSERT_TRUE(ClickName(RowOf(a)));
    auto inspector = panel->inspector();
    ASSERT_TRUE(inspector);
    EXPECT_TRUE(panel->inspectorPanel->active_self());
    EXPECT_EQ(inspector->target(), a.get());
    EXPECT_TRUE(RowOf(a)->isBold());
    EXPECT_EQ(inspector->nameInputFiled->text(), "A");

    ASSERT_TRUE(ClickName(RowOf(b)));
    EXPECT_FALSE(RowOf(a)->isBold()) << "the first row goes back to normal";
    EXPECT_EQ(RowOf(a)->nameText()->text, "A");
    EXPECT_TRUE(RowOf(b)->isBold());
    // The selected row is made bold by rich text tags, so its label differs from the object's name
    // while it is selected.
    EXPECT_EQ(RowOf(b)->nameText()->text, "<b>B</b>");

    Type(inspector->nameInputFiled, "Bee");
    EXPECT_EQ(b->name(), "Bee");
    // The rename must rebuild the label with its bold tags; writing the bare name would drop the
    // selection mark.
    EXPECT_EQ(RowOf(b)->nameText()->text, "<b>Bee</b>");
    inspector->activeToggle->set_is_on(false);
    EXPECT_FALSE(b->active_self());
    EXPECT_EQ(RowOf(b)->nameText()->color, (eng::Color{0.5f, 0.5f, 0.5f, 1}));

    ASSERT_TRUE(ClickButton(inspector->closeButton));
    EXPECT_FALSE(panel->inspectorPanel->active_self());
}

TEST_F(DebugHierarchyTest, TheInspectorShowsTheObjectAndKeepsItWhereAnEditDoesNotRead) {
    b->transform().set_position({10, 20, 30});
    b->transform().set_local_scale({2, 2, 2});
    b->set_layer(eng::layers::kUI);
    b->set_tag("Player");
    eng::set_static(*b, true);
    int modified = 0;
    // Only the first callback is counted; null for the second must be accepted. The object was set
    // up before this call, so the fields are filled from those values.
    ZRDebugPanel::ShowInspector(b.get(), [&modified](eng::SceneObject*) { ++modified; }, nullptr);
    auto inspector = panel->inspector();
    ASSERT_TRUE(inspector);
    EXPECT_TRUE(inspector->staticToggle->is_on());
    // The dropdown's value is an index into the tags list, whereas the layer dropdown's value is
    // the layer number itself.
    EXPECT_EQ(inspector->tags[static_cast<size_t>(inspector->tagDropdown->value())], "Player");
    EXPECT_EQ(inspector->layerDropdown->value(), eng::layers::kUI);
    EXPECT_EQ(inspector->posXInputFiled->text(), "10");
    EXPECT_EQ(inspector->scaleZInputFiled->text(), "2");
    EXPECT_EQ(modified, 0) << "filling edits nothing";

    // An empty name comes back without a change.
    Type(inspector->nameInputFiled, "");
    EXPECT_EQ(inspector->nameInputFiled->text(), "B");
    EXPECT_EQ(b->name(), "B");
    // A refused edit must not call back either, or the row would be refreshed for nothing.
    EXPECT_EQ(modified, 0);

    // A number is taken; letters in X leave X and show it again.
    Type(inspector->posYInputFiled, "-5.5");
    EXPECT_EQ(b->transform().position(), (eng::Vec3{10, -5.5f, 30}));
    EXPECT_EQ(modified, 1);
    Type(inspector->posXInputFiled, "abc");
    // Y keeps the -5.5 of the edit before, so a bad X neither moves the object nor undoes an
    // earlier change.
    EXPECT_EQ(b->transform().position(), (eng::Vec3{10, -5.5f, 30}));
    EXPECT_EQ(inspector->posXInputFiled->text(), "10");

    Type(inspector->rotationZInputFiled, "90");
    EXPECT_NEAR(eng::euler_of(b->transform().rotation()).z, 90, 1e-3);
    Type(inspector->scaleXInputFiled, "3");
    EXPECT_EQ(b->transform().local_scale(), (eng::Vec3{3, 2, 2}));

    // Tags: one of the list is taken, one the engine lacks leaves the tag.
    inspector->tags.push_back("NoSuchTag");
    inspector->tagDropdown->add_options({"NoSuchTag"});
    log->clear();
    // The position, rotation and scale edits above have been counted too, so the count starts anew
    // for the tags and the layer.
    modified = 0;
    // The new tag was appended to both the list and the dropdown, so the last index means the same
    // entry in each.
    inspector->tagDropdown->set_value(static_cast<int>(inspector->tags.size()) - 1);
    EXPECT_EQ(b->tag(), "Player");
    EXPECT_EQ(log->count(eng::LogLevel::Error, "Tag: NoSuchTag is not defined."), 1);
    EXPECT_EQ(modified, 0);
    inspector->tagDropdown->set_value(0);
    EXPECT_EQ(b->tag(), "Untagged");
    inspector->layerDropdown->set_value(0);
    EXPECT_EQ(b->layer(), 0);
    // One for the tag and one for the layer; the refused tag added nothing.
    EXPECT_EQ(modified, 2);

    // The static flag only shows.
    inspector->staticToggle->set_is_on(false);
    EXPECT_TRUE(eng::is_static(*b));
}

TEST_F(DebugHierarchyTest, WithoutAPanelTheInspectorStaysShut) {
    ZRDebugPanel::Destroy();
    // The frame lets the panel's destruction finish before the inspector is asked for.
    step(1);
    int calls = 0;
    // Both callbacks share one counter, so a single zero shows that neither ran.
    ZRDebugPanel::ShowInspector(a.get(), [&calls](eng::SceneObject*) { ++calls; },
                                [&calls](eng::SceneObject*) { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(a->name(), "A");
}

}  // namespace
