// The flow details page on its skeleton template: the step rows with their
// end markers, editing a step through a copy, insertion through the kind
// picker, deletion, the marker bits, the trigger, the preview and the
// condition items.
#include <memory>
#include <string>
#include <vector>

#include "flow/FlowConditions.h"
#include "flow/steps/OtherNode.h"
#include "flow/steps/StorySteps.h"
#include "tests/tools/editor_steps_fixture.h"
#include "tools/editor/EditImageDialog.h"
#include "tools/editor/EditUnitDialog.h"
#include "tools/editor/EditTileMapUIView.h"
#include "tools/editor/FlowDetailsPage.h"
#include "ui/core/UIRoot.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/ChoiceWidgets.h"

namespace {

using testing_support::EditorStepsTest;
namespace tpl = testing_support::award_templates;

// Tests the flow page and the tile unit dialog that holds such pages in its tabs. A flow is a flat
// list of steps whose `level` tells the branch they belong to; the page turns it into rows and
// adds end markers where steps can be inserted. Double-clicking a row opens a step dialog on a
// copy, or the kind picker on an end marker, and Apply or Confirm carries the result into the
// flow. The unit dialog repeats this one layer up, with a working copy of the tile and a commit
// callback. The picker, the image dialog and the current map sit in static slots of the view,
// which the fixtures fill before a test and clear after it.
std::shared_ptr<Node> Alert(const std::string& text, int level = 0) {
    auto n = std::make_shared<AlertNode>();
    n->text = text;
    n->level = level;
    return n;
}
// A branch marker opens a branch: the steps after it with a level one higher belong to it. It is a
// real step in the flow, unlike the "◆" end rows, which exist only on the page.
std::shared_ptr<Node> Marker(int level) {
    auto n = std::make_shared<GroupNode>();
    n->level = level;
    return n;
}

// Holds one page at a time. The row helpers read `page`, so a test has to call Show, or set `page`
// itself, before using them.
class EditorFlowPageTest : public EditorStepsTest {
protected:
    void SetUp() override {
        EditorStepsTest::SetUp();
        testing_support::step_dialog_templates::WriteFlowPageTemplates(store);
        testing_support::step_dialog_templates::WriteValueAndMapStepTemplates(store);
        testing_support::editor_templates::WriteImageDialogs(store);
        // The preview image "Monster/x" used below resolves to this prefab.
        tpl::WriteTemplate(store, "BuildOut/Maps/Sprites/Monster/x.prefab", tpl::Node("x", {tpl::Rect(40, 40), tpl::Type("Image")}));
        // The page reaches both dialogs through the view's static slots, so the fixture fills them
        // itself.
        EditTileMapUIView::NodeSelectDialog() = UIDialog::CreateDialog<NodeSelectDialog>();
        EditTileMapUIView::EditImageDialog() = UIDialog::CreateDialog<EditImageDialog>();
        parent = eng::SceneObject::create("Pages");
    }
    // The page goes first, then the dialogs, then the base. The slots are static and outlive the
    // test, so each is set to null after Dispose; otherwise the next test would find a disposed
    // dialog in it.
    void TearDown() override {
        if (page) page->Dispose();
        for (auto* d : {&EditTileMapUIView::NodeSelectDialog()})
            if (*d) (*d)->Dispose(), *d = nullptr;
        if (auto& d = EditTileMapUIView::EditImageDialog()) d->Dispose(), d = nullptr;
        EditorStepsTest::TearDown();
    }

    // Creates the page on the very Flow object that is passed in, so tests can read edits straight
    // from `flow`. A second call overwrites `page`, so the earlier page has to be disposed by the
    // test first.
    std::shared_ptr<FlowDetailsPage> Show(std::shared_ptr<Flow> shown) {
        flow = std::move(shown);
        const eng::rt::Args args{eng::rt::Any::boxed(flow, eng::rt::type_of<Flow>())};
        page = UIUtils::CreateUIElementWithParams<FlowDetailsPage>(&parent->transform(), FlowDetailsPage::kPath, args);
        step(2);
        return page;
    }
    UIGrid& Rows() { return *page->wrapper->events.get(); }
    // Null when the row is not a UIButton; Click turns that into a test failure.
    UIButton* Row(int i) { return dynamic_cast<UIButton*>(Rows().GetItemByIndex(i)); }
    std::vector<std::string> Titles() {
        std::vector<std::string> out;
        for (int i = 0; i < Rows().Count(); ++i) {
            eng::Transform* t = Row(i)->transform->find("title");
            out.push_back(t && t->owner().get<eng::Text>() ? t->owner().get<eng::Text>()->text : "<none>");
        }
        return out;
    }
    // Sends a pointer click instead of invoking the handler, so that a disabled button can refuse
    // it as it would for a user. The ASSERT leaves only this helper, and the calling test runs on.
    void Click(UIButton* button) {
        ASSERT_NE(button, nullptr);
        eng::PointerEventData data;
        button->OnPointerClick(data);
        step(1);
    }
    // The row is looked up anew for the second click, since a frame has run in between. The extra
    // frames give the dialog time to appear.
    void DoubleClick(int row) {
        Click(Row(row));
        Click(Row(row));
        step(2);
    }
    std::shared_ptr<NodeSelectDialog> Picker() { return EditTileMapUIView::NodeSelectDialog(); }
    // Picks the kind `key` in the shown picker; its edit dialog is the newest shown.
    void Pick(const std::string& key) {
        auto picker = Picker();
        ASSERT_TRUE(picker->shown());
        const auto it = std::find(picker->keys.begin(), picker->keys.end(), key);
        ASSERT_NE(it, picker->keys.end()) << key;
        // The picker's items stand in the order of its keys, so the position of the key is also
        // the index of the item to click.
        Click(dynamic_cast<UIButton*>(picker->wrapper->selects->GetItemByIndex(static_cast<int>(it - picker->keys.begin()))));
        step(2);
    }
    // Searches inactive objects too, but counts a dialog only if it is shown, and keeps the last
    // match. The result is null when none is shown, which tests use to prove that nothing opened.
    template <class D>
    std::shared_ptr<D> Shown() {
        std::shared_ptr<D> found;
        for (const auto& d : HotGameObjectExt::GetHotComponentsInChildren<D>(*UIRoot::Instance()->gameObject, true))
            if (d->shown()) found = d;
        return found;
    }
    // Reads the horizontal scale of the preview image: 1 is upright, -1 mirrored, and 0 means that
    // there is no preview at all.
    static float Scale(eng::Button& npc) {
        eng::Transform& t = npc.owner().transform();
        return t.child_count() > 0 ? t.child(0).local_scale().x : 0.0f;
    }

    eng::Ref<eng::SceneObject> parent;
    std::shared_ptr<Flow> flow;
    std::shared_ptr<FlowDetailsPage> page;
};

// GetEvents needs nothing but a flow, so this test runs without the fixture.
TEST(FlowDetailsPageEvents, RowsMarkTheEndOfEveryLevelWithTheNextStepsPosition) {
    // `index` is the position in the flow, for an end row the position a new step would take.
    // `exist` is false for end rows, and `enable` is false for branch markers, which cannot be
    // edited.
    struct Row {
        int index, level;
        bool exist, enable;
        std::string log;
    };
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<Node>> nodes;
        std::vector<Row> rows;
    };
    const std::shared_ptr<Node> s0 = Alert("a"), g = Marker(0), s2 = Alert("b", 1);
    // In the second case the branch and the flow end together, so both end rows carry index 3: at
    // level 1 a new step continues the branch, at level 0 it follows it. In the third case the end
    // of the empty branch and step "c" share index 1, and again the level alone tells them apart.
    const std::vector<Case> cases{
        {"empty", {}, {{0, 0, false, true, "◆"}}},
        {"a branch ending the flow",
         {s0, g, s2},
         {{0, 0, true, true, s0->log()}, {1, 0, true, false, g->log()}, {2, 1, true, true, s2->log()}, {3, 1, false, true, "◆"},
          {3, 0, false, true, "◆"}}},
        {"an empty branch", {Marker(0), Alert("c")}, {{0, 0, true, false, Marker(0)->log()}, {1, 1, false, true, "◆"}, {1, 0, true, true, Alert("c")->log()}, {2, 0, false, true, "◆"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Flow f;
        // Inserting at the current size appends, so the flow keeps the order of the table.
        for (const auto& n : c.nodes) f.Insert(static_cast<int>(f.nodes().size()), n);
        const auto rows = FlowDetailsPage::GetEvents(f);
        ASSERT_EQ(rows.size(), c.rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(rows[i].index, c.rows[i].index);
            EXPECT_EQ(rows[i].level, c.rows[i].level);
            EXPECT_EQ(rows[i].exist, c.rows[i].exist);
            EXPECT_EQ(rows[i].enable, c.rows[i].enable);
            EXPECT_EQ(rows[i].log, c.rows[i].log);
        }
    }
}

TEST_F(EditorFlowPageTest, RowsShowTheirLevelAndABranchMarkerTakesNoClicks) {
    auto f = std::make_shared<Flow>();
    for (auto n : {Alert("a"), Marker(0), Alert("b", 1)}) f->Insert(static_cast<int>(f->nodes().size()), n);
    Show(f);
    ASSERT_EQ(Rows().Count(), 5);
    // Three steps and two end rows make five. The tab in front comes from the row's level, not
    // from the step's own log text: none at level 0, one at level 1.
    EXPECT_EQ(Titles(), (std::vector<std::string>{Alert("a")->log(), Marker(0)->log(), "\t" + Alert("b")->log(), "\t◆", "◆"}));
    EXPECT_FALSE(Row(1)->enable());
    DoubleClick(1);
    EXPECT_FALSE(Picker()->shown());
    EXPECT_EQ(Shown<NodeDialog>(), nullptr) << "a disabled row is never edited";
}

// Apply and Confirm each report the dialog's step. The first report inserts it and the second has
// to update that same step, or the flow would end up with two.
TEST_F(EditorFlowPageTest, InsertingAtTheMarkerOfAnEmptyFlowPutsThePickedStepFirstOnceThoughApplyAndConfirmBothReport) {
    Show(std::make_shared<Flow>());
    ASSERT_EQ(Titles(), (std::vector<std::string>{"◆"}));
    DoubleClick(0);
    ASSERT_TRUE(Picker()->shown());
    EXPECT_EQ(Picker()->keys.size(), 23u);
    EXPECT_EQ(Picker()->keys, NodeSelectDialog::Kinds());
    // These kinds must not be offered in the picker.
    for (const char* hidden : {"自定义节点", "随机", "逻辑分支"})
        EXPECT_EQ(std::find(Picker()->keys.begin(), Picker()->keys.end(), hidden), Picker()->keys.end()) << hidden;
    Pick(OtherNode::Command);
    EXPECT_FALSE(Picker()->shown());
    auto dialog = Shown<EditOtherNodeDialog>();
    ASSERT_TRUE(dialog);
    dialog->wrapper->Dropdown_operator->set_value(1);
    Click(dialog->wrapper->Frame->applyBtn());
    ASSERT_EQ(flow->nodes().size(), 1u);
    // The level is taken from the end row that was double-clicked.
    EXPECT_EQ(flow->nodes()[0]->level, 0);
    dialog->wrapper->Dropdown_operator->set_value(2);
    Click(dialog->wrapper->Frame->confirmBtn());
    ASSERT_EQ(flow->nodes().size(), 1u) << "the second report reuses the step";
    auto other = std::dynamic_pointer_cast<OtherNode>(flow->nodes()[0]);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->_operator, OtherNode::operators[2]) << "the last state";
    // One row for the step and one for the end marker.
    EXPECT_EQ(Rows().Count(), 2);
}

TEST_F(EditorFlowPageTest, TheButtonInsertsBeforeTheSelectionAtItsLevelAndDeletingTheLastStepSelectsTheRowAbove) {
    auto f = std::make_shared<Flow>();
    for (auto n : {Alert("a"), Marker(0), Alert("b", 1)}) f->Insert(static_cast<int>(f->nodes().size()), n);
    Show(f);
    // Row 2 is "b", at position 2 and level 1. The new step takes over both values and "b" moves
    // on to position 3.
    Click(Row(2));
    ASSERT_EQ(Rows().selectedIndex(), 2);
    Click(page->wrapper->insertEventBtn.get());
    Pick(OtherNode::Command);
    Click(Shown<EditOtherNodeDialog>()->wrapper->Frame->confirmBtn());
    ASSERT_EQ(flow->nodes().size(), 4u);
    EXPECT_TRUE(std::dynamic_pointer_cast<OtherNode>(flow->nodes()[2]));
    EXPECT_EQ(flow->nodes()[2]->level, 1);
    EXPECT_EQ(Rows().selectedIndex(), 2) << "the remembered row";

    auto flat = std::make_shared<Flow>();
    flat->Append(Alert("a")).Append(Alert("b"));
    // Show is about to overwrite `page`, and TearDown disposes only the page held last.
    page->Dispose();
    Show(flat);
    Click(Row(1));
    Click(page->wrapper->deleteEventBtn.get());
    ASSERT_EQ(flat->nodes().size(), 1u);
    EXPECT_EQ(Rows().Count(), 2);
    // Deleting "b" leaves "a" and the end row. The selection moves up to "a" instead of staying on
    // index 1, which is now the end row.
    EXPECT_EQ(Rows().selectedIndex(), 0);
    Click(Row(1));
    Click(page->wrapper->deleteEventBtn.get());
    EXPECT_EQ(flat->nodes().size(), 1u) << "an end marker removes nothing";
}

// The write-back copies values into the existing step and does not swap the object, so `other`
// shows each result and the flow still holds one step.
TEST_F(EditorFlowPageTest, EditingAStepWorksOnACopyThatCancelDropsAndApplyAndConfirmEachWriteBack) {
    auto f = std::make_shared<Flow>();
    auto other = std::make_shared<OtherNode>();
    other->_operator = OtherNode::operators[0];
    f->Append(other);
    Show(f);
    DoubleClick(0);
    auto dialog = Shown<EditOtherNodeDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_NE(dialog->node, other) << "a working copy";
    dialog->wrapper->Dropdown_operator->set_value(1);
    Click(dialog->wrapper->Frame->cancelBtn());
    EXPECT_EQ(other->_operator, OtherNode::operators[0]);

    DoubleClick(0);
    // Fetched again because Cancel closed the first dialog, and the second double-click works on a
    // new copy.
    dialog = Shown<EditOtherNodeDialog>();
    ASSERT_TRUE(dialog);
    dialog->wrapper->Dropdown_operator->set_value(1);
    Click(dialog->wrapper->Frame->applyBtn());
    EXPECT_EQ(other->_operator, OtherNode::operators[1]);
    dialog->wrapper->Dropdown_operator->set_value(2);
    Click(dialog->wrapper->Frame->confirmBtn());
    EXPECT_EQ(other->_operator, OtherNode::operators[2]);
    ASSERT_EQ(flow->nodes().size(), 1u);
}

TEST_F(EditorFlowPageTest, MarkerTogglesChangeOnlyTheirBitAndTheTriggerIsTheOptionIndex) {
    auto f = std::make_shared<Flow>();
    // Bit 1 belongs to the name-top toggle. 256 and 512 belong to none of the toggles switched
    // here and have to survive every change.
    f->ui = 256 | 512 | 1;
    Show(f);
    auto& w = *page->wrapper;
    EXPECT_TRUE(w.Toggle_nametop->is_on());
    EXPECT_FALSE(w.Toggle_namebottom->is_on());
    w.Toggle_nametop->set_is_on(false);
    EXPECT_EQ(flow->ui, 256 | 512);
    w.Toggle_flaghammer->set_is_on(true);
    w.Toggle_nametopboss->set_is_on(true);
    EXPECT_EQ(flow->ui, 256 | 512 | 128 | 1024);
    // Both of these are flags of their own on the flow, so `ui` stays at 256 + 512 + 128 + 1024 =
    // 1920.
    w.Toggle_terrian->set_is_on(true);
    w.Toggle_light->set_is_on(true);
    EXPECT_TRUE(flow->terrian && flow->light);
    EXPECT_EQ(flow->ui, 256 | 512 | 128 | 1024);

    ASSERT_EQ(w.Dropdown_trigger->options.size(), 7u);
    EXPECT_EQ(w.Dropdown_trigger->options[0].text, "无");
    EXPECT_EQ(w.Dropdown_trigger->options[6].text, "障碍物");
    // The option index is stored directly as the trigger's enum value, so options and enum have to
    // keep the same order. Both ends and a value between them are tried, with 0 after 6 to show
    // that a set trigger can be cleared.
    for (int k : {6, 0, 3}) {
        w.Dropdown_trigger->set_value(k);
        EXPECT_EQ(static_cast<int>(flow->trigger), k);
    }
}

// Mirroring has to give the same result by whichever way the preview is refreshed. If a toggle
// merely flipped the scale while a new image started upright, the picture and `reverse` would
// drift apart.
TEST_F(EditorFlowPageTest, TheReversePreviewIsMirroredOnBindingOnEveryToggleAndWhenPicked) {
    auto f = std::make_shared<Flow>();
    f->image = "Monster/x";
    f->reverse = true;
    Show(f);
    eng::Button& npc = *page->wrapper->Btn_npc.get();
    EXPECT_FLOAT_EQ(Scale(npc), -1.0f);
    page->wrapper->Toggle_reverse->set_is_on(false);
    EXPECT_FALSE(flow->reverse);
    EXPECT_FLOAT_EQ(Scale(npc), 1.0f);
    page->wrapper->Toggle_reverse->set_is_on(true);
    EXPECT_FLOAT_EQ(Scale(npc), -1.0f) << "twice restores it";

    npc.on_click.invoke();
    step(2);
    auto picker = EditTileMapUIView::EditImageDialog();
    ASSERT_TRUE(picker->shown());
    EXPECT_EQ(picker->_spriteName, "Monster/x");
    // Picking puts the new preview in place of the old one, so there is still one child. An empty
    // name, further down, clears the image and removes the child.
    picker->callback("Monster/x");
    step(1);
    EXPECT_EQ(npc.owner().transform().child_count(), 1);
    EXPECT_FLOAT_EQ(Scale(npc), -1.0f) << "a picked image on a reversed flow is mirrored too";
    picker->callback("");
    EXPECT_EQ(flow->image, "");
    EXPECT_EQ(npc.owner().transform().child_count(), 0);
}

// The page shows items for four of the six conditions. The others, which it cannot edit, must stay
// in the flow, or opening the page would change how the flow behaves.
TEST_F(EditorFlowPageTest, OnlyTheFourConditionKindsGetItemsAndTheOthersStayInTheFlow) {
    auto f = std::make_shared<Flow>();
    f->AddCondition(std::make_shared<GlobalVarsCondition>());
    f->AddCondition(std::make_shared<DomainCondition>());
    f->AddCondition(std::make_shared<LevelCondition>());
    f->AddCondition(std::make_shared<ToggleCondition>());
    // Adds a condition made from a function, which counts among the six as well.
    f->condition([] { return true; });
    f->AddCondition(std::make_shared<OtherCondition>());
    Show(f);
    EXPECT_EQ(page->wrapper->GO_condsParent->transform().child_count(), 4);
    EXPECT_EQ(flow->conditions.size(), 6u);
}

TEST_F(EditorFlowPageTest, TheNameFieldShowsTheKeysLanguageTextOrTheFlowsName) {
    auto f = std::make_shared<Flow>();
    f->name = "老王";
    f->nameKey = "1001";
    Show(f);
    EXPECT_EQ(page->wrapper->InputField_name->text(), "千零一");
    // Key 77 has no language text here, so the field goes back to the flow's own name, which the
    // key never overwrote.
    Type(*page->wrapper->InputField_nameKey, "77");
    EXPECT_EQ(flow->nameKey, "77");
    EXPECT_EQ(page->wrapper->InputField_name->text(), "老王");
}

TEST_F(EditorFlowPageTest, TabAndOptionButtonsAreSingleSelectAndTheirMarkFollowsTheState) {
    // This template sets no `selected_GO` reference, only a child named "selected", whereas the
    // tab template below sets the reference. Both kinds of button have to end up with a mark.
    tpl::WriteTemplate(store, std::string(OptionButton::kPath) + ".prefab",
                       tpl::Node("OptionButton", {tpl::Rect(), tpl::Type("Image"), tpl::Script("OptionButton")},
                                 {tpl::Label("Text_desc"), tpl::Plain("selected", "option_mark")}));
    tpl::WriteTemplate(store, "Tests/FlowTab.prefab",
                       tpl::Node("FlowTab", {tpl::Rect(), tpl::Type("Image"), tpl::Script("FlowTabButton", {{"selected_GO", tpl::Ref("tab_mark")}})},
                                 {tpl::Plain("mark", "tab_mark")}));
    auto option = UIUtils::CreateUIElement<OptionButton>(&parent->transform(), OptionButton::kPath);
    auto tab = UIUtils::CreateUIElement<FlowTabButton>(&parent->transform(), "Tests/FlowTab");
    step(1);
    for (EditMap::RadioButton* b : std::initializer_list<EditMap::RadioButton*>{option.get(), tab.get()}) {
        ASSERT_TRUE(b->selected_GO) << b->GetClass().full_name;
        EXPECT_FALSE(b->selected_GO->active_self()) << "up at creation";
        Click(b);
        EXPECT_TRUE(b->selected() && b->selected_GO->active_self());
        // A second click must not switch the button off, since a single-select group would then
        // have no choice. Only set_selected(false) clears it.
        Click(b);
        EXPECT_TRUE(b->selected()) << "a click on the selected button does nothing";
        b->set_selected(false);
        EXPECT_FALSE(b->selected_GO->active_self());
    }
}

// Adds the tile unit dialog on top of the page fixture. The dialog edits `working`, and `commits`
// counts how often it reports back.
class EditorUnitDialogTest : public EditorFlowPageTest {
protected:
    void SetUp() override {
        EditorFlowPageTest::SetUp();
        testing_support::step_dialog_templates::WriteUnitDialogTemplate(store);
        dialog = UIDialog::CreateDialog<EditUnitDialog>();
        map = std::make_shared<TileGrid>();
        // Five columns matter for the title: location 7 is 1 * 5 + 2, shown as (1,2).
        map->col = 5;
        map->row = 4;
        EditTileMapUIView::current() = map;
    }
    // The dialog is disposed while its map is still current. The static map slot is then emptied
    // so that this test's grid does not reach the next one.
    void TearDown() override {
        if (dialog) dialog->Dispose();
        EditTileMapUIView::current() = nullptr;
        EditorFlowPageTest::TearDown();
    }
    // Leaves a single map item, 77, and gives it a pickup row. That makes "77" a tag with built-in
    // flows, while "7" names nothing.
    std::vector<testing_support::ConfigTable> Tables() override {
        auto tables = EditorFlowPageTest::Tables();
        for (auto& t : tables)
            if (t.name == "t_map_item_info") t.rows = {{"77", "1", "箱子", "Misc/box"}};
        tables.push_back({"t_map_pickup_item", {"id", "itemId", "award"}, {{"1", "77", ""}}});
        return tables;
    }
    // Opens the dialog on a working copy of `origin`; commits copy it into `origin`.
    void Open(const std::shared_ptr<TileUnit>& origin) {
        working = TileUnit::Create(origin->location);
        working->CopyFrom(*origin);
        // The callback holds `origin` itself but reads `working` through the fixture at the time
        // of the commit, so each commit copies the state the dialog has by then.
        ZRCallBackVoid commit([this, origin] {
            ++commits;
            origin->CopyFrom(*working);
        });
        // The dialog takes its arguments by position: the unit first, then the commit callback.
        const eng::rt::Args args{eng::rt::Any::boxed(working, eng::rt::type_of<TileUnit>()),
                                 eng::rt::Any::boxed(std::make_shared<ZRCallBackVoid>(std::move(commit)), eng::rt::type_of<ZRCallBackVoid>())};
        UIUtils::ShowModal(dialog, &args);
        step(2);
    }
    UITabs& Tabs() { return *dialog->wrapper->flows.get(); }
    std::string TabTitle(int i) {
        eng::Transform* t = Tabs().GetItemByIndex(i)->transform->find("title");
        return t && t->owner().get<eng::Text>() ? t->owner().get<eng::Text>()->text : "<none>";
    }
    bool ButtonsEnabled() {
        return dialog->wrapper->addBtn->enable() && dialog->wrapper->copyBtn->enable() && dialog->wrapper->removeBtn->enable();
    }
    // Not the opposite of ButtonsEnabled: when only some of the three buttons are on, both helpers
    // return false, so a mixed state fails either check.
    bool ButtonsDisabled() {
        return !dialog->wrapper->addBtn->enable() && !dialog->wrapper->copyBtn->enable() && !dialog->wrapper->removeBtn->enable();
    }

    std::shared_ptr<EditUnitDialog> dialog;
    std::shared_ptr<TileGrid> map;
    std::shared_ptr<TileUnit> working;
    int commits = 0;
};

TEST_F(EditorUnitDialogTest, TheTitleNamesTheTileAndANewFlowComesWithFourSwitchedOffConditionsAndCopyGetsANewUuid) {
    auto origin = TileUnit::Create(7);
    Open(origin);
    ASSERT_TRUE(dialog->shown() && dialog->wrapper);
    eng::Transform* title = dialog->wrapper->Frame->transform->find("title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->owner().get<eng::Text>()->text, "ID:7 坐标:(1,2)");
    EXPECT_TRUE(ButtonsEnabled());
    Click(dialog->wrapper->addBtn.get());
    ASSERT_EQ(working->flows.size(), 1u);
    ASSERT_EQ(Tabs().Count(), 1);
    EXPECT_EQ(TabTitle(0), "事件1");
    const auto& conditions = working->flows[0]->conditions;
    ASSERT_EQ(conditions.size(), 4u);
    EXPECT_TRUE(std::dynamic_pointer_cast<GlobalVarsCondition>(conditions[0]) && std::dynamic_pointer_cast<GlobalVarsCondition>(conditions[1]) &&
                std::dynamic_pointer_cast<ToggleCondition>(conditions[2]) && std::dynamic_pointer_cast<OtherCondition>(conditions[3]));
    for (const auto& c : conditions) EXPECT_FALSE(c->enable);
    EXPECT_TRUE(dialog->wrapper->Frame->applyBtn()->enable()) << "a change lights Apply";

    // A step is put in first, so that the comparison of original and copy covers the flow's steps
    // too.
    working->flows[0]->Insert(0, Alert("a"));
    Click(dialog->wrapper->copyBtn.get());
    ASSERT_EQ(working->flows.size(), 2u);
    EXPECT_NE(working->flows[1]->uuid, working->flows[0]->uuid);
    // The uuid is the one field that may differ, so it is taken out before the two are compared.
    auto content = [](const Flow& f) {
        eng::Json j = f.Write();
        j.erase("uuid");
        return j;
    };
    EXPECT_EQ(content(*working->flows[1]), content(*working->flows[0]));
    EXPECT_EQ(Tabs().selectedIndex(), 1);
    // Removes the selected tab, here the copy that was just made.
    Click(dialog->wrapper->removeBtn.get());
    EXPECT_EQ(working->flows.size(), 1u);
}

// Built-in flows come from the item, not from the map maker, so `custom` locks add, copy and
// remove while they are shown. When the tag stops naming an item they have to go, or they would
// stay behind as if they had been made by hand.
TEST_F(EditorUnitDialogTest, ATagWithBuiltInFlowsFillsTheTabsAndLocksTheButtonsUntilItNamesNothing) {
    auto origin = TileUnit::Create(3);
    Open(origin);
    Type(*dialog->wrapper->InputField_tag, "77");
    EXPECT_TRUE(working->custom);
    EXPECT_FALSE(working->flows.empty());
    EXPECT_EQ(Tabs().Count(), static_cast<int>(working->flows.size()));
    EXPECT_TRUE(ButtonsDisabled());
    Type(*dialog->wrapper->InputField_tag, "7");
    EXPECT_FALSE(working->custom);
    EXPECT_TRUE(working->flows.empty()) << "the built-in flows go";
    EXPECT_EQ(Tabs().Count(), 0);
    EXPECT_TRUE(ButtonsEnabled());
}

TEST_F(EditorUnitDialogTest, CancelLeavesTheMapAndApplyThenConfirmCommitsTheLastState) {
    auto origin = TileUnit::Create(3);
    origin->type = "Npc";
    origin->layer = 4;
    Open(origin);
    EXPECT_EQ(dialog->wrapper->Dropdown_type->value(), 1);
    EXPECT_EQ(dialog->wrapper->InputField_sort->text(), "4");
    Type(*dialog->wrapper->InputField_sort, "x");
    EXPECT_EQ(working->layer, 0) << "a text that is no number reads 0";
    dialog->wrapper->Dropdown_type->set_value(2);
    Click(dialog->wrapper->addBtn.get());
    // Type, layer and flow list have all been changed by now, and Cancel has to drop all three.
    Click(dialog->wrapper->Frame->cancelBtn());
    EXPECT_FALSE(dialog->shown());
    EXPECT_EQ(commits, 0);
    EXPECT_EQ(origin->type, "Npc");
    EXPECT_EQ(origin->layer, 4);
    EXPECT_TRUE(origin->flows.empty());

    Open(origin);
    Click(dialog->wrapper->addBtn.get());
    Click(dialog->wrapper->Frame->applyBtn());
    // Apply commits and leaves the dialog open on the same working copy. The later edits therefore
    // build on it, and Confirm brings the total to two commits and two flows.
    EXPECT_TRUE(dialog->shown());
    EXPECT_EQ(origin->flows.size(), 1u);
    Type(*dialog->wrapper->InputField_sort, "9");
    Click(dialog->wrapper->addBtn.get());
    Click(dialog->wrapper->Frame->confirmBtn());
    EXPECT_FALSE(dialog->shown());
    EXPECT_EQ(commits, 2);
    EXPECT_EQ(origin->layer, 9);
    EXPECT_EQ(origin->flows.size(), 2u);
}

// Follows a step through both layers: the step dialog's Confirm puts it into the working unit's
// flow, and only the unit dialog's Confirm carries it into `origin`.
TEST_F(EditorUnitDialogTest, AFlowAddedOnItsTabGetsAStepInsertedOnItsPage) {
    auto origin = TileUnit::Create(3);
    Open(origin);
    Click(dialog->wrapper->addBtn.get());
    step(2);
    auto pages = HotGameObjectExt::GetHotComponentsInChildren<FlowDetailsPage>(dialog->content(), true);
    ASSERT_EQ(pages.size(), 1u);
    // Borrowed so that Row and DoubleClick work on the page inside the dialog.
    page = pages[0];
    EXPECT_EQ(page->flow, working->flows[0]);
    DoubleClick(0);
    Pick(OtherNode::Command);
    Click(Shown<EditOtherNodeDialog>()->wrapper->Frame->confirmBtn());
    // The page belongs to the dialog's tab. Without this reset TearDown would dispose it on its
    // own as well.
    page = nullptr;
    Click(dialog->wrapper->Frame->confirmBtn());
    ASSERT_EQ(origin->flows.size(), 1u);
    ASSERT_EQ(origin->flows[0]->nodes().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<OtherNode>(origin->flows[0]->nodes()[0]));
}

}  // namespace
