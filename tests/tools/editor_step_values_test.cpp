// The step edit dialogs of the variable, battle, reward and map steps on
// their skeleton templates: variable labels and the picker, the operator and
// switch lists, the number fields, the battle grid's store, reward lists,
// the teleport target, the map table list and the plot folder walk.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/editor_templates.h"
#include "tests/tools/editor_steps_fixture.h"
#include "tools/editor/EditTileMapUIView.h"
#include "tools/editor/MapStepDialogs.h"
#include "tools/editor/VariableStepDialogs.h"
#include "ui/lists/UIGrid.h"

namespace {

// Opens each step dialog on a node built by the test, works its widgets, and checks the node's
// fields, the frame's buttons and what the callback receives. The dialogs edit the node they are
// given, so a test can open a second dialog on the same node to see how stored values are shown
// again. Steps handed back by apply or confirm are read from written as data and from called as
// nodes. SetUp and Tables add the templates and table rows the dialogs draw on.
class EditorStepValuesTest : public testing_support::EditorStepsTest {
protected:
    void SetUp() override {
        EditorStepsTest::SetUp();
        testing_support::step_dialog_templates::WriteValueAndMapStepTemplates(store);
    }
    // Extends the base tables instead of replacing them. Row order matters: b1 to b3 are grid rows
    // 0 to 2, and maps 101 and 195 are list entries 0 and 1.
    std::vector<testing_support::ConfigTable> Tables() override {
        auto tables = EditorStepsTest::Tables();
        tables.push_back({"t_adv_battle_info", {"id", "name"}, {{"b1", "山贼"}, {"b2", "流寇"}, {"b3", "叛军"}}});
        tables.push_back({"t_adv_map_info", {"id", "mapName", "mapPath"}, {{"101", "旧地图", "a/101"}, {"195", "新手村", "a/195"}}});
        tables.push_back({"t_condition", {"id", "desc"}, {{"c1", "有钱"}}});
        return tables;
    }
    static std::string Text(const eng::Ref<eng::Text>& t) { return t ? t->text : "<none>"; }
};

TEST_F(EditorStepValuesTest, EachStepKindIsEditedByTheDialogItsStepNames) {
    // Each row pairs the dialog name a step carries with the dialog expected for it. A step kind
    // without a row is not covered here.
    const std::vector<std::pair<std::string, std::string>> kinds{
        {ChangeValueNode::dialog, "ChangeValueNodeDialog"}, {ExpandChangeValueNode::dialog, "ExpandChangeValueNodeDialog"},
        {JudgeNode::dialog, "JudgeNodeDialog"},             {SwitchNode::dialog, "SwitchNodeDialog"},
        {BattleNode::dialog, "BattleNodeDialog"},           {RewardNode::dialog, "RewardNodeDialog"},
        {TeleportNode::dialog, "TeleportNodeDialog"},       {MapOccupyNode::dialog, "MapOccupyNodeDialog"},
        {OccupyDomainNode::dialog, "OccupyDomainNodeDialog"}, {CheckDomainNode::dialog, "CheckDomainNodeDialog"},
        {PlotAnimNode::dialog, "PlotAnimNodeDialog"}};
    ExpectMadeByName(kinds);
}

TEST_F(EditorStepValuesTest, TheVariableStepShowsItsVariablesLabelAndPicksAnotherThroughThePicker) {
    testing_support::editor_templates::WriteVariableDialogs(store);
    // The step dialog's button shows the picker held in this shared slot, so it must be filled
    // before the click. The test disposes the picker and resets the slot to null so that no later
    // test finds it.
    EditTileMapUIView::EditVariableDialog() = UIDialog::CreateDialog<EditVariableDialog>();
    auto node = std::make_shared<ChangeValueNode>();
    node->index = 12;
    node->value = 3;
    auto d = Open<ChangeValueNodeDialog>(node, ChangeValueNode::dialog);
    ASSERT_TRUE(d && d->wrapper);
    // The label is the index padded to four digits, then the variable's name.
    EXPECT_EQ(Text(d->wrapper->Text_id), "0012 : main1_12");
    EXPECT_EQ(d->wrapper->InputField_value->text(), "3");
    EditMap::Frame& frame = FrameOf(d->wrapper->Frame.get());
    // Apply turns itself off once used, so finding it on after the pick shows that the pick was a
    // change.
    frame.applyBtn()->onClick().invoke();

    d->wrapper->Btn_conds->on_click.invoke();
    step(2);
    auto picker = EditTileMapUIView::EditVariableDialog();
    ASSERT_TRUE(picker->shown());
    EXPECT_EQ(picker->wrapper->grid->selectedIndex(), 12) << "the picker opens on the step's variable";
    // Items are counted within what the grid currently shows, not from the first variable. With
    // variable 12 selected the shown items begin at 10, so item 5 is variable 15.
    dynamic_cast<UIButton*>(picker->wrapper->grid->items->GetItemByIndex(5))->onClick().invoke();
    picker->wrapper->frame->confirmBtn()->onClick().invoke();
    step(2);
    EXPECT_EQ(node->index, 15);
    EXPECT_EQ(Text(d->wrapper->Text_id), "0015 : main1_15");
    EXPECT_TRUE(frame.applyBtn()->enable());
    picker->Dispose();
    EditTileMapUIView::EditVariableDialog() = nullptr;
    d->Hide();
    step(2);

    // An index beyond the variables gives an empty label, and opening must leave the stored 20
    // alone instead of clamping it.
    auto beyond = std::make_shared<ChangeValueNode>();
    beyond->index = 20;
    auto d2 = Open<ChangeValueNodeDialog>(beyond, ChangeValueNode::dialog);
    ASSERT_TRUE(d2 && d2->wrapper);
    EXPECT_EQ(Text(d2->wrapper->Text_id), "") << "past the table";
    EXPECT_EQ(beyond->index, 20);
}

TEST_F(EditorStepValuesTest, ANumberFieldStoresWhatParsesAndLeavesTheStepAndApplyOtherwise) {
    auto node = std::make_shared<ChangeValueNode>();
    auto d = Open<ChangeValueNodeDialog>(node, ChangeValueNode::dialog);
    ASSERT_TRUE(d && d->wrapper);
    eng::InputField& value = *d->wrapper->InputField_value;
    EditMap::Frame& frame = FrameOf(d->wrapper->Frame.get());
    EXPECT_EQ(value.text(), "0");
    // Spaces around the number and a leading plus sign are accepted, so " 12 " stores 12 and "+7"
    // stores 7.
    Type(value, " 12 ");
    EXPECT_EQ(node->value, 12);
    value.set_text("+7");
    EXPECT_EQ(node->value, 7);
    // Apply is cleared first; otherwise it would still be on from the valid edits and the check in
    // the loop would say nothing about the bad text.
    frame.applyBtn()->onClick().invoke();
    // An exponent, an empty text and trailing letters all fail to parse. The node keeps 7 from the
    // last good edit, not 0.
    for (const char* bad : {"1e3", "", "12x"}) {
        SCOPED_TRACE(bad);
        value.set_text(bad);
        EXPECT_EQ(node->value, 7);
        EXPECT_EQ(value.text(), bad) << "the field keeps the typed text";
        EXPECT_FALSE(frame.applyBtn()->enable());
    }

    // The domain steps' type is such a field.
    auto domain = std::make_shared<OccupyDomainNode>();
    domain->type = 4;
    auto dd = Open<OccupyDomainNodeDialog>(domain, OccupyDomainNode::dialog);
    ASSERT_TRUE(dd && dd->wrapper);
    EXPECT_EQ(dd->wrapper->InputField_id->text(), "4");
    dd->wrapper->InputField_id->set_text("12x");
    EXPECT_EQ(domain->type, 4);
    // Negative numbers parse too; the rejected "12x" before it left 4 in place.
    dd->wrapper->InputField_id->set_text("-3");
    EXPECT_EQ(domain->type, -3);
}

TEST_F(EditorStepValuesTest, TheExtendedVariableStepsOperatorAloneLeavesApplyOffAndReopensAsStored) {
    auto node = std::make_shared<ExpandChangeValueNode>();
    auto d = Open<ExpandChangeValueNodeDialog>(node, ExpandChangeValueNode::dialog);
    ASSERT_TRUE(d && d->wrapper);
    EXPECT_EQ(d->algorithm, (std::vector<std::string>{"加(+)", "减(-)", "取反(~)", "异或(^)"}));
    EXPECT_EQ(Options(*d->wrapper->Dropdown_options), d->algorithm);
    EditMap::Frame& frame = FrameOf(d->wrapper->Frame.get());
    // Filling the operand field was a change; apply clears it.
    frame.applyBtn()->onClick().invoke();
    ASSERT_EQ(written.size(), 1u);
    // Emptied so that the entry checked after confirm can only come from confirm.
    written.clear();
    // symbol stores the position in the operator list, so 3 is the last entry, 异或(^).
    d->wrapper->Dropdown_options->set_value(3);
    EXPECT_EQ(node->symbol, 3);
    EXPECT_FALSE(frame.applyBtn()->enable()) << "an operator alone enables nothing";
    frame.confirmBtn()->onClick().invoke();
    step(2);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0]["symbol"], 3) << "confirm still hands the new operator back";

    node->OperationValue = 5;
    auto again = Open<ExpandChangeValueNodeDialog>(node, ExpandChangeValueNode::dialog);
    ASSERT_TRUE(again && again->wrapper);
    EXPECT_EQ(again->wrapper->Dropdown_options->value(), 3);
    EXPECT_EQ(again->wrapper->InputField_value->text(), "5");
    // Confirming without an edit must hand both values back unchanged, so filling the widgets on
    // opening may not reset the operator or the operand.
    FrameOf(again->wrapper->Frame.get()).confirmBtn()->onClick().invoke();
    step(2);
    EXPECT_EQ(node->symbol, 3);
    EXPECT_EQ(node->OperationValue, 5);
}

TEST_F(EditorStepValuesTest, TheSwitchListFallsBackToDForAStoredValuePastIt) {
    struct Case {
        int stored;
        int shown;
    };
    // The stored value is clamped at both ends of the four entries: 7 becomes 3, -2 becomes 0, and
    // 3 and 1 stay.
    for (const Case c : {Case{7, 3}, Case{3, 3}, Case{1, 1}, Case{-2, 0}}) {
        SCOPED_TRACE(c.stored);
        auto node = std::make_shared<SwitchNode>();
        node->toggle = static_cast<ToggleValue>(c.stored);
        auto d = Open<SwitchNodeDialog>(node, SwitchNode::dialog);
        ASSERT_TRUE(d && d->wrapper);
        EXPECT_EQ(Options(*d->wrapper->Dropdown_toggleValue), (std::vector<std::string>{"A", "B", "C", "D"}));
        EXPECT_EQ(d->wrapper->Dropdown_toggleValue->value(), c.shown);
        // Opening the dialog is enough to write the clamped value into the node; no edit or
        // confirm is needed.
        EXPECT_EQ(static_cast<int>(node->toggle), c.shown);
        d->Hide();
        step(2);
    }
    // The judge step's condition id is a text field.
    auto judge = std::make_shared<JudgeNode>();
    judge->id = "c1";
    auto j = Open<JudgeNodeDialog>(judge, JudgeNode::dialog);
    ASSERT_TRUE(j && j->wrapper);
    EXPECT_EQ(j->wrapper->InputField_id->text(), "c1");
    // The id is stored as typed, without a lookup: c9 is not among the t_condition rows added in
    // Tables.
    Type(*j->wrapper->InputField_id, "c9");
    EXPECT_EQ(judge->id, "c9");
}

TEST_F(EditorStepValuesTest, TheBattleGridsChoiceIsStoredBeforeTheCallbackAndNoChoiceKeepsTheId) {
    auto node = std::make_shared<BattleNode>();
    // No battle row has this id, so selection is -1. Confirm must then leave battleId as it is
    // instead of writing a first row.
    node->battleId = "gone";
    auto d = Open<BattleNodeDialog>(node, BattleNode::dialog);
    ASSERT_TRUE(d && d->wrapper);
    EditMap::CommonGrid& grid = *d->wrapper->grid.get();
    EXPECT_EQ(grid.Count(), 3);
    EXPECT_EQ(d->selection, -1);
    EXPECT_EQ(grid.items->selectedIndex(), -1) << "no row shows selected";
    EditMap::Frame& frame = FrameOf(d->wrapper->Frame.get());
    frame.confirmBtn()->onClick().invoke();
    step(2);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0]["battleId"], "gone");

    node->battleId = "b1";
    auto again = Open<BattleNodeDialog>(node, BattleNode::dialog);
    ASSERT_TRUE(again && again->wrapper);
    EditMap::CommonGrid& g = *again->wrapper->grid.get();
    EXPECT_EQ(again->selection, 0);
    // The slot index is the table row, so slot 2 is b3. Its title joins the id and the name.
    auto* slot = dynamic_cast<UIButton*>(g.items->GetItemByIndex(2));
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->transform->find("title")->owner().get<eng::Text>()->text, "b3: 叛军");
    slot->onClick().invoke();
    EXPECT_EQ(node->battleId, "b1") << "a click alone stores nothing";
    EXPECT_TRUE(FrameOf(again->wrapper->Frame.get()).applyBtn()->enable());
    // The click only changed the dialog's selection, and apply copies it into the node and then
    // calls back. In the reverse order written[1] would still hold b1.
    FrameOf(again->wrapper->Frame.get()).applyBtn()->onClick().invoke();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[1]["battleId"], "b3") << "stored before the callback";
}

TEST_F(EditorStepValuesTest, SwitchingTheLostBattleOnMakesTheOpenerAddTheLostBranch) {
    Flow flow;
    auto node = std::make_shared<BattleNode>();
    flow.Append(node);
    // UpdateGroup brings the flow in line with the step's settings: with enableFail off it adds
    // one group, giving two nodes with the battle step.
    node->UpdateGroup(flow);
    EXPECT_FALSE(node->enableFail);
    EXPECT_EQ(flow.nodes().size(), 2u) << "the won branch only";
    auto d = Open<BattleNodeDialog>(node, BattleNode::dialog);
    ASSERT_TRUE(d && d->wrapper);
    EXPECT_FALSE(d->wrapper->Toggle_fail->is_on());
    d->wrapper->Toggle_fail->set_is_on(true);
    FrameOf(d->wrapper->Frame.get()).confirmBtn()->onClick().invoke();
    step(2);
    ASSERT_EQ(called.size(), 1u);
    // The test plays the opener here: the lost branch appears when UpdateGroup runs on the step
    // handed back. The flow is then the battle step, the won group and, at index 2, the lost
    // group.
    called[0]->UpdateGroup(flow);
    ASSERT_EQ(flow.nodes().size(), 3u);
    EXPECT_EQ(std::dynamic_pointer_cast<GroupNode>(flow.nodes()[2])->group, "战斗失败");
}

TEST_F(EditorStepValuesTest, ARewardListThatDoesNotParseChangesNothingAndAnEmptyOneShowsAnEmptyGrid) {
    auto node = std::make_shared<RewardNode>();
    auto d = Open<RewardNodeDialog>(node, RewardNode::dialog);
    ASSERT_TRUE(d && d->wrapper);
    UIGrid& grid = *d->wrapper->resources.get();
    EXPECT_EQ(grid.Count(), 0);
    EXPECT_EQ(d->wrapper->Dropdown_type->value(), 0);
    EXPECT_EQ(Options(*d->wrapper->Dropdown_type), (std::vector<std::string>{"Normal", "Pickup"}));

    // A double comma separates rewards and a single comma the three fields of one. This text gives
    // two records, the second with id 2 and count 20.
    Type(*d->wrapper->InputField_rewards, "5,1,10,,5,2,20");
    EXPECT_EQ(node->rewards, "") << "typing alone changes nothing";
    // Import is the step that parses the field and updates node->rewards, the records and the grid
    // together.
    d->wrapper->import->onClick().invoke();
    EXPECT_EQ(node->rewards, "5,1,10,,5,2,20");
    ASSERT_EQ(d->records.size(), 2u);
    EXPECT_EQ(d->records[1].id, 2);
    EXPECT_EQ(d->records[1].count, 20);
    EXPECT_EQ(grid.Count(), 2);

    // Cleared so that the message found below must come from the import of "1,2", which has two
    // fields where three are needed.
    log->clear();
    Type(*d->wrapper->InputField_rewards, "1,2");
    d->wrapper->import->onClick().invoke();
    EXPECT_EQ(node->rewards, "5,1,10,,5,2,20");
    EXPECT_EQ(grid.Count(), 2);
    EXPECT_TRUE(logged("奖励数据格式不对！配置项：1,2"));
    Type(*d->wrapper->InputField_rewards, "5,x,1");
    d->wrapper->import->onClick().invoke();
    EXPECT_EQ(node->rewards, "5,1,10,,5,2,20") << "an entry that is no number";

    // An empty text is valid input, unlike one that fails to parse: it clears the stored rewards
    // and the grid.
    d->wrapper->InputField_rewards->set_text("");
    d->wrapper->import->onClick().invoke();
    EXPECT_EQ(node->rewards, "");
    EXPECT_EQ(grid.Count(), 0);
    d->wrapper->Dropdown_type->set_value(1);
    EXPECT_EQ(node->type, RewardType::Pickup);
    d->Hide();
    step(2);

    // The same node is opened again, so the type set to Pickup above must show as entry 1 beside
    // the new reward text.
    node->rewards = "5,1,10";
    auto again = Open<RewardNodeDialog>(node, RewardNode::dialog);
    ASSERT_TRUE(again && again->wrapper);
    EXPECT_EQ(again->wrapper->Dropdown_type->value(), 1);
    EXPECT_EQ(again->wrapper->InputField_rewards->text(), "5,1,10");
    EXPECT_EQ(again->wrapper->resources->Count(), 1);
}

TEST_F(EditorStepValuesTest, TheBackPreviewSwitchHidesTheTargetWidgets) {
    auto node = std::make_shared<TeleportNode>();
    node->mapId = "195";
    auto d = Open<TeleportNodeDialog>(node, TeleportNode::dialog);
    ASSERT_TRUE(d && d->wrapper);
    auto& w = *d->wrapper;
    // Reads each widget's own active flag, the two input fields first and then their two labels,
    // so the lists below compare in that order.
    auto shown = [&] {
        return std::vector<bool>{w.InputField_mapID->owner().active_self(), w.InputField_tileID->owner().active_self(),
                                 w.Text_mapID->owner().active_self(), w.Text_tileID->owner().active_self()};
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(w.InputField_mapID->text(), "195");
    EXPECT_EQ(w.InputField_tileID->text(), "");
    w.Toggle_ReturnPreView->set_is_on(true);
    EXPECT_TRUE(node->isBackPreView);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(FrameOf(w.Frame.get()).applyBtn()->enable());
    // Switching back must restore all four widgets at once, without an apply in between.
    w.Toggle_ReturnPreView->set_is_on(false);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, true}));
    Type(*w.InputField_tileID, "3_4");
    EXPECT_EQ(node->tileId, "3_4");
    d->Hide();
    step(2);

    // The flag is already set before opening, so the dialog has to hide the fields while it fills
    // itself, not just when the switch is changed.
    node->isBackPreView = true;
    auto back = Open<TeleportNodeDialog>(node, TeleportNode::dialog);
    ASSERT_TRUE(back && back->wrapper);
    EXPECT_TRUE(back->wrapper->Toggle_ReturnPreView->is_on());
    EXPECT_FALSE(back->wrapper->InputField_mapID->owner().active_self());
    EXPECT_FALSE(back->wrapper->InputField_tileID->owner().active_self());
}

TEST_F(EditorStepValuesTest, TheMapListIsATableListWhoseUnknownIdFallsBackToTheFirstRow) {
    auto node = std::make_shared<MapOccupyNode>();
    // No map row has this id. Unlike the battle grid, which keeps an unknown id, this list selects
    // row 0 and overwrites mapId as soon as it opens.
    node->mapId = "999";
    auto d = Open<MapOccupyNodeDialog>(node, MapOccupyNode::dialog);
    ASSERT_TRUE(d && d->wrapper);
    EXPECT_EQ(Options(*d->wrapper->Dropdown_id), (std::vector<std::string>{"101: 旧地图", "195: 新手村"}));
    EXPECT_EQ(d->wrapper->Dropdown_id->value(), 0);
    EXPECT_EQ(node->mapId, "101") << "the first row's id";
    d->wrapper->Dropdown_id->set_value(1);
    EXPECT_EQ(node->mapId, "195");
    d->Hide();
    step(2);
    auto again = Open<MapOccupyNodeDialog>(node, MapOccupyNode::dialog);
    ASSERT_TRUE(again && again->wrapper);
    // A known id is found by its row and kept: 195 is the second row, so the list opens on entry
    // 1.
    EXPECT_EQ(again->wrapper->Dropdown_id->value(), 1);
    EXPECT_EQ(node->mapId, "195");
}

TEST_F(EditorStepValuesTest, ThePlotWalkListsTheProjectsPlotsPreviewsTheChosenOneAndUnloadsOnRelease) {
    namespace tpl = testing_support::award_templates;
    // The root node is named after the file's stem, "open" or "intro", which lets the checks below
    // tell from the model's name which prefab was loaded.
    for (const char* plot : {"BuildOut/Plots/ch1/open.prefab", "BuildOut/Plots/intro.prefab"})
        tpl::WriteTemplate(store, plot, tpl::Node(std::filesystem::path(plot).stem().c_str(), {tpl::Rect()}));
    // The walk must pass over this file; otherwise the list would have a third entry.
    tpl::WriteFile(store / "BuildOut/Plots/intro.prefab.meta", "{}");
    auto node = std::make_shared<PlotAnimNode>();
    node->path = "gone/plot";
    auto d = Open<PlotAnimNodeDialog>(node, PlotAnimNode::dialog);
    ASSERT_TRUE(d && d->wrapper);
    EXPECT_EQ(d->paths, (std::vector<std::string>{"intro", "ch1/open"})) << "files first, then the subfolders";
    EXPECT_EQ(d->wrapper->prefabs->Count(), 2);
    EXPECT_EQ(node->path, "intro") << "a missing path takes the first entry";
    UIRenderImage& render = *d->wrapper->render.get();
    ASSERT_NE(render.Model(), nullptr);
    // rfind with position 0 tests for a prefix, so a suffix added to the name of the loaded copy
    // does not matter.
    EXPECT_EQ(render.Model()->name().rfind("intro", 0), 0u);

    EditMap::Frame& frame = FrameOf(d->wrapper->Frame.get());
    // Clears the change state, so that apply being off after the click shows that choosing a plot
    // does not turn it on.
    frame.applyBtn()->onClick().invoke();
    // Item 1 is ch1/open, since the list puts intro first. The click stores the path in the node
    // at once, before any apply or confirm.
    std::dynamic_pointer_cast<UIButton>(d->wrapper->prefabs->GetItem(1))->onClick().invoke();
    EXPECT_EQ(node->path, "ch1/open");
    ASSERT_NE(render.Model(), nullptr);
    EXPECT_EQ(render.Model()->name().rfind("open", 0), 0u) << "loaded from BuildOut/Plots/ch1/open";
    EXPECT_FALSE(frame.applyBtn()->enable()) << "choosing a plot is no change";

    // Taken before the dialog closes because the reference turns false once its object is
    // destroyed, which is how the unload is seen after Hide.
    eng::Ref<eng::SceneObject> model(render.Model());
    d->Hide();
    step(2);
    EXPECT_TRUE(IsNone(d));
    EXPECT_FALSE(model) << "the preview is unloaded with the dialog";
}

// This test writes no plots, so the walk finds no folder. With no first entry to fall back on, the
// stored path must survive, whereas a filled list replaces a path it cannot find.
TEST_F(EditorStepValuesTest, AMissingPlotFolderIsLoggedAndGivesAnEmptyGridThatStoresNothing) {
    auto node = std::make_shared<PlotAnimNode>();
    node->path = "ch1/open";
    auto d = Open<PlotAnimNodeDialog>(node, PlotAnimNode::dialog);
    ASSERT_TRUE(d && d->wrapper);
    EXPECT_TRUE(d->paths.empty());
    EXPECT_EQ(d->wrapper->prefabs->Count(), 0);
    EXPECT_EQ(node->path, "ch1/open");
    EXPECT_TRUE(logged("没有找到此目录："));
}

}  // namespace
