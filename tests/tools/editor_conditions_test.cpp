// The editor's condition editing on the skeleton templates: the kind picker
// in the factory's order and its hand-over to the opener, the level and
// variable editors on copies, and the four inline items with their greying.
#include <memory>
#include <string>
#include <vector>

#include "tests/support/editor_templates.h"
#include "tests/tools/editor_steps_fixture.h"
#include "tilemap/TilemapUtils.h"
#include "tools/editor/ConditionDialogs.h"
#include "tools/editor/ConditionItems.h"
#include "tools/editor/EditTileMapUIView.h"
#include "tools/editor/NodeDialog.h"
#include "ui/lists/UIGrid.h"

namespace {

// Fixture for two ways of editing a condition. The dialogs are opened through TilemapUtils, work
// on a copy and hand the result to a callback, which the tests record in order. The inline items
// are created under a parent object and write straight into the condition bound to them, so there
// the tests look at the condition itself.
class EditorConditionsTest : public testing_support::EditorStepsTest {
protected:
    // The opener finds the dialogs through these static slots, so they must be filled before a
    // test calls OpenConditionDialog.
    void SetUp() override {
        EditorStepsTest::SetUp();
        EditTileMapUIView::ConditionSelectDialog() = UIDialog::CreateDialog<ConditionSelectDialog>();
        EditTileMapUIView::LevelConditionDialog() = UIDialog::CreateDialog<LevelConditionDialog>();
        EditTileMapUIView::GlobalVarsConditionDialog() = UIDialog::CreateDialog<GlobalVarsConditionDialog>();
        parent = eng::SceneObject::create("Conditions");
    }
    // Wraps a callback that appends what it is given to the record. It captures the fixture, so it
    // must not be called after the test has ended.
    ConditionCallBack Recorder() {
        return ConditionCallBack([this](std::shared_ptr<Condition> c) { handed.push_back(c); });
    }
    std::vector<std::string> PickerTitles() {
        std::vector<std::string> out;
        UIGrid* grid = EditTileMapUIView::ConditionSelectDialog()->wrapper->selects.get();
        for (int i = 0; i < grid->Count(); ++i) {
            eng::Transform* t = grid->GetItem(i)->transform->find("Text_title");
            out.push_back(t && t->owner().get<eng::Text>() ? t->owner().get<eng::Text>()->text : "<none>");
        }
        return out;
    }

    // Gives the inline items a transform to be created under.
    eng::Ref<eng::SceneObject> parent;
    // Every condition handed back, oldest first; its size also proves that cancelling returns
    // nothing.
    std::vector<std::shared_ptr<Condition>> handed;
};

TEST_F(EditorConditionsTest, ThePickerListsTheSixKindsInRegistryOrderAndHandsTheLevelKindToItsEditor) {
    // A null condition means there is nothing to edit yet, so the opener shows the kind picker.
    TilemapUtils::OpenConditionDialog(nullptr, Recorder());
    step(2);
    auto picker = EditTileMapUIView::ConditionSelectDialog();
    ASSERT_TRUE(picker->shown() && picker->wrapper);
    // The row positions matter below: row 3 is the level kind and row 5 the switch kind.
    EXPECT_EQ(PickerTitles(),
              (std::vector<std::string>{"CustomCondition", "DomainCondition", "全局变量", "玩家等级", "OtherCondition", "独立开关"}));
    EXPECT_EQ(picker->types.size(), 6u);

    // A kind without an editor: the picker hides, nothing else happens.
    std::dynamic_pointer_cast<UIButton>(picker->wrapper->selects->GetItem(5))->onClick().invoke();
    step(2);
    EXPECT_FALSE(picker->shown());
    EXPECT_FALSE(EditTileMapUIView::LevelConditionDialog()->shown());
    EXPECT_FALSE(EditTileMapUIView::GlobalVarsConditionDialog()->shown());
    // The callback is not called either, so the caller cannot count on an answer once a kind has
    // been picked.
    EXPECT_TRUE(handed.empty());

    // The level kind goes on in its editor with a new condition and the callback.
    TilemapUtils::OpenConditionDialog(nullptr, Recorder());
    step(2);
    // Row 3 is the level kind. The click closes the round through the picker and continues in the
    // level dialog.
    std::dynamic_pointer_cast<UIButton>(picker->wrapper->selects->GetItem(3))->onClick().invoke();
    step(2);
    auto level = EditTileMapUIView::LevelConditionDialog();
    ASSERT_TRUE(level->shown());
    // The opener was given null, so this origin is an object made on the way from the picker to
    // the editor.
    ASSERT_TRUE(std::dynamic_pointer_cast<LevelCondition>(level->origin));
    EXPECT_EQ(level->wrapper->Dropdown_operation->value(), 2) << "a new condition compares with >=";
    level->wrapper->Btn_confirm->on_click.invoke();
    step(2);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0]->key(), "玩家等级");
    EXPECT_FALSE(handed[0]->enable) << "a picked condition starts switched off";
}

TEST_F(EditorConditionsTest, TheLevelEditorWorksOnACopyAndHandsItBackOnlyOnConfirm) {
    auto origin = std::make_shared<LevelCondition>();
    // Operation 1 and the enabled flag both differ from what a new condition has (2 and off), so a
    // copy that missed either field would show in the comparison below.
    origin->operation = 1;
    origin->value = 30;
    origin->enable = true;
    auto level = EditTileMapUIView::LevelConditionDialog();
    TilemapUtils::OpenConditionDialog(origin, Recorder());
    step(2);
    ASSERT_TRUE(level->shown() && level->wrapper);
    // The reference is used again after the second opening, which relies on the dialog keeping its
    // wrapper when it is shown again.
    eng::Dropdown& op = *level->wrapper->Dropdown_operation;
    EXPECT_EQ(op.options[static_cast<size_t>(op.value())].text, "等于");
    EXPECT_EQ(level->wrapper->InputField_value->text(), "30");
    EXPECT_EQ(level->wrapper->Text_key->text, "玩家等级");

    // Unchanged: a new object with the same fields.
    level->wrapper->Btn_confirm->on_click.invoke();
    step(2);
    ASSERT_EQ(handed.size(), 1u);
    // A different object with the same written form: the pointer check proves the copy, the Write
    // check proves that no field was lost.
    EXPECT_NE(handed[0], origin);
    EXPECT_EQ(handed[0]->Write(), origin->Write());

    // Edits reach the copy only; empty and bad text keep the value.
    TilemapUtils::OpenConditionDialog(origin, Recorder());
    step(2);
    // The value goes to 45 first. The empty text and "4x" that follow must leave 45 standing,
    // neither clearing it nor taking the leading 4.
    Type(*level->wrapper->InputField_value, "45");
    level->wrapper->InputField_value->set_text("");
    level->wrapper->InputField_value->set_text("4x");
    op.set_value(0);
    level->wrapper->Btn_confirm->on_click.invoke();
    step(2);
    ASSERT_EQ(handed.size(), 2u);
    auto copy = std::dynamic_pointer_cast<LevelCondition>(handed[1]);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->value, 45);
    EXPECT_EQ(copy->operation, 0);
    // The original still has 30 and 1, so the caller decides what to do with the edited copy.
    EXPECT_EQ(origin->value, 30);
    EXPECT_EQ(origin->operation, 1);
    EXPECT_EQ(level->condition, nullptr) << "the copy is forgotten on hiding";

    // Background and cancel return nothing.
    for (const char* how : {"bg", "cancel"}) {
        TilemapUtils::OpenConditionDialog(origin, Recorder());
        step(2);
        // A changed value is typed before each way out, so a handler that stored or returned the
        // edit would be noticed.
        Type(*level->wrapper->InputField_value, "99");
        (std::string(how) == "bg" ? level->wrapper->Btn_bg : level->wrapper->Btn_cancel)->on_click.invoke();
        step(2);
        EXPECT_FALSE(level->shown());
    }
    // Still the two results of the confirms above; neither way out added one.
    EXPECT_EQ(handed.size(), 2u);
    EXPECT_EQ(origin->value, 30);
}

TEST_F(EditorConditionsTest, TheVariableEditorShowsTheNameButStoresTheTypedNumberAsTheIndex) {
    // Index and name are separate fields of the condition, and the name field of the dialog shows
    // one while writing the other.
    auto origin = std::make_shared<GlobalVarsCondition>();
    origin->index = 3;
    origin->name = "main1_3";
    origin->value = 5;
    auto dialog = EditTileMapUIView::GlobalVarsConditionDialog();
    TilemapUtils::OpenConditionDialog(origin, Recorder());
    step(2);
    ASSERT_TRUE(dialog->shown() && dialog->wrapper);
    EXPECT_EQ(dialog->wrapper->InputField_name->text(), "main1_3");
    EXPECT_EQ(dialog->wrapper->InputField_value->text(), "5");
    // The field shows main1_3, but the 12 typed into it goes to the index.
    Type(*dialog->wrapper->InputField_name, "12");
    Type(*dialog->wrapper->InputField_value, "-4");
    dialog->wrapper->Btn_confirm->on_click.invoke();
    step(2);
    ASSERT_EQ(handed.size(), 1u);
    auto copy = std::dynamic_pointer_cast<GlobalVarsCondition>(handed[0]);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->index, 12);
    EXPECT_EQ(copy->name, "main1_3") << "the name stays as it was";
    // The value field accepts a negative number.
    EXPECT_EQ(copy->value, -4);
    EXPECT_EQ(origin->index, 3);
}

TEST_F(EditorConditionsTest, TheVariableItemIsTitledByItsVariableAndDisablingLocksIt) {
    auto condition = std::make_shared<GlobalVarsCondition>();
    // No name is set here, so the title can only come from the index: 12 padded to four digits,
    // followed by the configured variable name.
    condition->index = 12;
    condition->enable = true;
    condition->value = 7;
    auto item = UIUtils::CreateUIElement<ConditionGlobalVarsItem>(&parent->transform(), ConditionGlobalVarsItem::kPath);
    ASSERT_TRUE(item && item->wrapper);
    // Binding fills the controls and sets the greying from the condition's enable flag; unlike the
    // dialogs, the item then edits this very object.
    item->BindValue(condition);
    UIButton& button = *item->wrapper->valueBtn.get();
    // Looks the label up at each call, so it gives the current title after a new binding as well.
    auto title = [&] { return button.transform->find("title")->owner().get<eng::Text>()->text; };
    EXPECT_EQ(title(), "0012 : main1_12");
    EXPECT_EQ(item->wrapper->InputField_value->text(), "7");
    EXPECT_TRUE(item->canvasGroup->interactable);
    EXPECT_TRUE(button.enable());

    // One toggle has three effects: the flag in the condition, the canvas group around the
    // content, and the button, which has an enable state of its own.
    item->wrapper->Toggle_enable->set_is_on(false);
    EXPECT_FALSE(condition->enable);
    EXPECT_FALSE(item->canvasGroup->interactable);
    EXPECT_FALSE(button.enable());

    item->wrapper->InputField_value->set_text("");
    EXPECT_EQ(condition->value, 0) << "empty is 0 in the items";
    // Bad text keeps the last value, which is 0 by now; taking the leading digit would have given
    // 9.
    item->wrapper->InputField_value->set_text("9z");
    EXPECT_EQ(condition->value, 0);
    item->wrapper->Dropdown_operation->set_value(1);
    EXPECT_EQ(condition->operation, 1);

    auto beyond = std::make_shared<GlobalVarsCondition>();
    // 20 has no entry in the configuration: the title is empty, but the number in the condition is
    // left alone.
    beyond->index = 20;
    // The same item is bound a second time, so the title of the first condition must be replaced
    // and not left standing.
    item->BindValue(beyond);
    EXPECT_EQ(title(), "") << "a number past the configuration";
    EXPECT_EQ(beyond->index, 20);
    EXPECT_EQ(NodeDialog::VariableLabel(-1), "");
}

TEST_F(EditorConditionsTest, TheVariableButtonPicksTheNumberThroughTheVariableEditorAndKeepsTheName) {
    // The template has to be in the store before CreateDialog on the next line can build the
    // dialog from it.
    testing_support::editor_templates::WriteVariableDialogs(store);
    EditTileMapUIView::EditVariableDialog() = UIDialog::CreateDialog<EditVariableDialog>();
    auto condition = std::make_shared<GlobalVarsCondition>();
    condition->index = 2;
    // A name that matches no configured variable, so it would be noticed if the pick overwrote it.
    condition->name = "old";
    condition->enable = true;
    auto item = UIUtils::CreateUIElement<ConditionGlobalVarsItem>(&parent->transform(), ConditionGlobalVarsItem::kPath);
    ASSERT_TRUE(item && item->wrapper);
    item->BindValue(condition);
    item->wrapper->valueBtn->onClick().invoke();
    step(2);
    auto chooser = EditTileMapUIView::EditVariableDialog();
    ASSERT_TRUE(chooser->shown());
    // The chooser opens with the row of the condition's present index selected.
    EXPECT_EQ(chooser->wrapper->grid->selectedIndex(), 2);
    // Selecting a row is not enough; the index is expected to change after the frame's confirm
    // button is pressed.
    dynamic_cast<UIButton*>(chooser->wrapper->grid->items->GetItemByIndex(4))->onClick().invoke();
    chooser->wrapper->frame->confirmBtn()->onClick().invoke();
    step(2);
    EXPECT_EQ(condition->index, 4);
    EXPECT_EQ(condition->name, "old");
    // The title follows the index to main1_4 while the stored name stays "old", so the two can
    // differ after a pick.
    EXPECT_EQ(item->wrapper->valueBtn->transform->find("title")->owner().get<eng::Text>()->text, "0004 : main1_4");
    // SetUp does not fill this slot, so the test that filled it also disposes the dialog and
    // empties the slot.
    chooser->Dispose();
    EditTileMapUIView::EditVariableDialog() = nullptr;
}

TEST_F(EditorConditionsTest, TheLevelAndSwitchItemsGreyTheirContentAndTheRuleItemOnlyChangesItsFlag) {
    auto level = std::make_shared<LevelCondition>();
    level->enable = true;
    level->value = 8;
    auto levelItem = ConditionLevelItem::Create(&parent->transform(), level);
    ASSERT_TRUE(levelItem && levelItem->Toggle_enable && levelItem->GO_content && levelItem->InputField_value);
    // True only when a canvas group exists and is not interactable; content without a group counts
    // as not greyed.
    auto greyed = [](const eng::Ref<eng::SceneObject>& content) {
        auto* group = content->get<eng::CanvasGroup>();
        return group && !group->interactable;
    };
    EXPECT_EQ(levelItem->InputField_value->text(), "8");
    EXPECT_FALSE(greyed(levelItem->GO_content));
    levelItem->Toggle_enable->set_is_on(false);
    EXPECT_FALSE(level->enable);
    EXPECT_TRUE(greyed(levelItem->GO_content));
    // As in the variable item, empty text stores 0, whereas the level dialog keeps its value.
    levelItem->InputField_value->set_text("");
    EXPECT_EQ(level->value, 0);

    // A new switch condition is off, so the item must already be grey when it is created, before
    // any toggle is touched.
    auto toggle = std::make_shared<ToggleCondition>();
    auto toggleItem = ConditionToggleItem::Create(&parent->transform(), toggle);
    ASSERT_TRUE(toggleItem && toggleItem->Dropdown_toggle);
    EXPECT_TRUE(greyed(toggleItem->GO_content)) << "a switched-off slot shows grey";
    EXPECT_EQ(Options(*toggleItem->Dropdown_toggle), (std::vector<std::string>{"A", "B", "C", "D"}));
    // The option's position is stored as the enum value: index 2 is C.
    toggleItem->Dropdown_toggle->set_value(2);
    EXPECT_EQ(toggle->toggle, ToggleValue::C);
    toggleItem->Toggle_enable->set_is_on(true);
    EXPECT_TRUE(toggle->enable);
    EXPECT_FALSE(greyed(toggleItem->GO_content));

    auto other = std::make_shared<OtherCondition>();
    other->id = "r1";
    other->enable = true;
    auto otherItem = ConditionOtherItem::Create(&parent->transform(), other);
    ASSERT_TRUE(otherItem && otherItem->InputField_value);
    EXPECT_EQ(otherItem->InputField_value->text(), "r1");
    otherItem->Toggle_enable->set_is_on(false);
    EXPECT_FALSE(other->enable);
    // No canvas group exists below this item at all, so switching it off changes the flag and the
    // input stays usable.
    EXPECT_EQ(otherItem->gameObject->get_in_children<eng::CanvasGroup>(true), nullptr) << "nothing is greyed";
    EXPECT_TRUE(otherItem->InputField_value->is_interactable());
    // The id is plain text here: the space is kept, with no trimming or number check.
    Type(*otherItem->InputField_value, "r 2");
    EXPECT_EQ(other->id, "r 2") << "as typed";
}

}  // namespace
