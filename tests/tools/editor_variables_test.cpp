// The global variable editor on authored templates over the map content
// module's values: paging to the shown index, growing the list, renames that
// only an apply commits, and the count dialog's parsing and refusals.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/input_field.h"
#include "tests/support/config_db.h"
#include "tests/support/editor_templates.h"
#include "tests/ui/dialog_fixture.h"
#include "tilemap/TilemapModule.h"
#include "tools/editor/EditMapWidgets.h"
#include "tools/editor/EditVariableDialog.h"
#include "ui/core/UIUtils.h"

namespace {

namespace et = testing_support::editor_templates;

// Runs the editor against thirty variables whose value equals their index, v0 to v29, so a name or
// value also tells which entry it came from. One dialog object is created per test and may be
// shown several times.
class EditorVariablesTest : public testing_support::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        write_mask_template();
        et::WriteVariableDialogs(device_root / "Resources");
        module = testing_support::LoadModule<TilemapModule>();
        eng::Json values = eng::Json::array();
        for (int i = 0; i < 30; ++i) values.push_back({{"name", "v" + std::to_string(i)}, {"value", i}});
        module->values_config()->Read({{"values", values}});
        dialog = UIDialog::CreateDialog<EditVariableDialog>();
        ASSERT_TRUE(dialog);
    }
    void TearDown() override {
        // A test may leave the dialog shown, hidden or already released; it is disposed only if it
        // still exists, and before the base takes the UI down.
        if (dialog && !IsNone(dialog)) dialog->Dispose();
        DialogTest::TearDown();
    }

    void Open(int current, bool withCallback = true) {
        ZRCallBackInt cb;
        // Without a callback an empty one is still boxed, so the dialog gets two arguments either
        // way.
        if (withCallback) cb = ZRCallBackInt([this](int i) { picked.push_back(i); });
        const eng::rt::Args args{current, eng::rt::Any::boxed(std::make_shared<ZRCallBackInt>(cb), eng::rt::type_of<ZRCallBackInt>())};
        UIUtils::ShowModal(dialog, &args);
        step(2);
        ASSERT_TRUE(dialog->shown());
        ASSERT_TRUE(dialog->wrapper && dialog->wrapper->grid.get() && dialog->wrapper->frame.get());
    }
    EditMap::CommonGrid& Grid() { return *dialog->wrapper->grid.get(); }
    EditMap::Frame& Frame() { return *dialog->wrapper->frame.get(); }
    // The slot is a position on the current page, not a variable index.
    std::string SlotTitle(int slot) {
        UIBase* item = Grid().items.get()->GetItemByIndex(slot);
        eng::Transform* t = item ? item->transform->find("title") : nullptr;
        return t && t->owner().get<eng::Text>() ? t->owner().get<eng::Text>()->text : "<none>";
    }
    // Reads the module and not the dialog, so a difference here means that an edit was committed.
    std::vector<std::string> ModuleNames() const {
        std::vector<std::string> out;
        for (const auto& v : module->values_config()->values()) out.push_back(v->name);
        return out;
    }
    // The count dialog as the edit button opens it.
    ChangeVariableRangeDialog& OpenCount() {
        dialog->wrapper->editBtn.get()->onClick().invoke();
        step(2);
        EXPECT_TRUE(dialog->changeVariableRangeDialog && dialog->changeVariableRangeDialog->shown());
        return *dialog->changeVariableRangeDialog;
    }
    static void Type(eng::InputField& field, const std::string& text) {
        field.set_text("");
        eng::InputFieldDriver::type_text(field, text);
    }

    std::shared_ptr<TilemapModule> module;
    std::shared_ptr<EditVariableDialog> dialog;
    std::vector<int> picked;
};

// Ten entries fit on a page, so index 15 is page 1, slot 5. The title pads the index to four
// digits.
TEST_F(EditorVariablesTest, OpensOnThePageOfItsIndexAndShowsThatName) {
    Open(15);
    EXPECT_EQ(Grid().Count(), 30);
    EXPECT_EQ(Grid().selectedIndex(), 15);
    EXPECT_EQ(Grid().selectedGroup(), 1);
    EXPECT_EQ(Grid().items.get()->selectedIndex(), 5);
    EXPECT_EQ(SlotTitle(5), "0015 : v15");
    EXPECT_EQ(dialog->wrapper->InputField_name->text(), "v15");
    EXPECT_FALSE(Frame().applyBtn()->enable()) << "showing is no change";
    EXPECT_EQ(Frame().transform->find("title")->owner().get<eng::Text>()->text, "全局变量");
}

TEST_F(EditorVariablesTest, ARenameReachesTheModuleOnlyThroughApplyOrConfirm) {
    const std::vector<std::string> before = ModuleNames();
    Open(15);
    Type(*dialog->wrapper->InputField_name, "boss");
    EXPECT_EQ(SlotTitle(5), "0015 : boss");
    EXPECT_TRUE(Frame().applyBtn()->enable());
    // The rename shows in the grid, but it was made on the dialog's own list, which cancelling
    // drops.
    Frame().cancelBtn()->onClick().invoke();
    step(2);
    EXPECT_FALSE(dialog->shown());
    EXPECT_EQ(ModuleNames(), before);
    EXPECT_TRUE(picked.empty());

    // Shown again: a fresh copy of the module's values.
    Open(15);
    EXPECT_EQ(dialog->wrapper->InputField_name->text(), "v15");
    Type(*dialog->wrapper->InputField_name, "boss");
    Frame().applyBtn()->onClick().invoke();
    step(1);
    EXPECT_EQ(module->values_config()->GetValue(15)->name, "boss");
    EXPECT_EQ(module->values_config()->GetValue(15)->value, 15) << "the value is not edited";
    // Apply reports the selected index as well as committing the names.
    EXPECT_EQ(picked, std::vector<int>{15});
    EXPECT_TRUE(dialog->shown()) << "apply keeps the dialog";
    EXPECT_FALSE(Frame().applyBtn()->enable());

    // Another entry, then confirm: that index, and hidden.
    dynamic_cast<UIButton*>(Grid().items.get()->GetItemByIndex(2))->onClick().invoke();
    EXPECT_EQ(dialog->wrapper->InputField_name->text(), "v12");
    Frame().confirmBtn()->onClick().invoke();
    step(2);
    // The callback runs once for each commit, each time with the index selected at that moment.
    EXPECT_EQ(picked, (std::vector<int>{15, 12}));
    EXPECT_FALSE(dialog->shown());
}

TEST_F(EditorVariablesTest, TheCountDialogGrowsAndShrinksTheListAndRefusesWhatNoListCanHold) {
    Open(0, false);
    ChangeVariableRangeDialog& count = OpenCount();
    ASSERT_TRUE(count.wrapper && count.wrapper->InputField_value && count.wrapper->Btn_confirm);
    EXPECT_EQ(count.wrapper->InputField_value->text(), "30");
    Type(*count.wrapper->InputField_value, "32");
    count.wrapper->Btn_confirm->on_click.invoke();
    step(2);
    EXPECT_FALSE(count.shown());
    EXPECT_EQ(Grid().Count(), 32);
    // Growing from 30 to 32 adds entries 30 and 31 with empty names. Selecting 31 turns to page 3,
    // where they fill slots 0 and 1.
    Grid().SetSelectedIndex(31);
    EXPECT_EQ(SlotTitle(0), "0030 : ");
    EXPECT_EQ(SlotTitle(1), "0031 : ");
    EXPECT_TRUE(Frame().applyBtn()->enable());
    EXPECT_EQ(module->values_config()->Count(), 30) << "only an apply commits";

    // Typed over the shown count, or appended to it ("32abc" does not parse:
    // the last number parsed, 32, stays).
    struct Case {
        const char* typed;
        bool append;
        int expected;
        bool refused;
    };
    // The order matters: the first three cases leave the 32 entries in place, and the empty text,
    // which counts as zero and is not refused, empties the list last.
    for (const Case& c : {Case{"-3", false, 32, true}, Case{"2000000000", false, 32, true}, Case{"abc", true, 32, false},
                          Case{"", false, 0, false}}) {
        // Cleared so that a refusal logged in one round cannot count for the next.
        log->clear();
        ChangeVariableRangeDialog& again = OpenCount();
        if (c.append) eng::InputFieldDriver::type_text(*again.wrapper->InputField_value, c.typed);
        else Type(*again.wrapper->InputField_value, c.typed);
        again.wrapper->Btn_confirm->on_click.invoke();
        step(2);
        EXPECT_EQ(Grid().Count(), c.expected) << c.typed;
        EXPECT_EQ(logged("refused number of variables"), c.refused) << c.typed;
    }
    Frame().applyBtn()->onClick().invoke();
    step(1);
    // The module held its 30 entries until this Apply, then took the empty list; zero is a valid
    // count.
    EXPECT_EQ(module->values_config()->Count(), 0);
}

// Typing a count changes nothing by itself, and both buttons close the dialog without handing the
// number over. The list stays at 30 and Apply stays off.
TEST_F(EditorVariablesTest, TheCountDialogsBackgroundAndCancelPassNothing) {
    Open(0, false);
    for (const char* button : {"Btn_bg", "Btn_cancel"}) {
        ChangeVariableRangeDialog& count = OpenCount();
        Type(*count.wrapper->InputField_value, "5");
        (std::string(button) == "Btn_bg" ? count.wrapper->Btn_bg : count.wrapper->Btn_cancel)->on_click.invoke();
        step(2);
        EXPECT_FALSE(count.shown()) << button;
        EXPECT_EQ(Grid().Count(), 30) << button;
        EXPECT_FALSE(Frame().applyBtn()->enable()) << button;
    }
}

TEST_F(EditorVariablesTest, AnEmptyListKeepsAnEmptyNameAndTakesNoRename) {
    // Replaces the thirty values before opening, so index 3 points past the end of an empty list.
    module->values_config()->Read({{"values", eng::Json::array()}});
    Open(3);
    EXPECT_EQ(Grid().Count(), 0);
    EXPECT_EQ(dialog->wrapper->InputField_name->text(), "");
    // With no entry selected there is nothing to rename, so the text is not taken as a change.
    Type(*dialog->wrapper->InputField_name, "x");
    EXPECT_FALSE(Frame().applyBtn()->enable());
    Frame().confirmBtn()->onClick().invoke();
    step(2);
    // Confirming an empty list must not create an entry from the typed name.
    EXPECT_EQ(module->values_config()->Count(), 0);
}

}  // namespace
