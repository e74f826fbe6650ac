// The developer options dialog on its templates: one row per option in field
// order, the writes to the live options and the preferences, and Reset.
#include <gtest/gtest.h>

#include "engine/prefs.h"
#include "engine/ui/input_field.h"
#include "tests/tools/dev/dev_tools_fixture.h"
#include "tools/dev/DebugOptionDialogCtrl.h"

namespace {

// A class with an enumeration option, for the dropdown row.
class DevOptionsEnumProbe : public eng::rt::Reflected {
    // The macro also declares RegisterMembers, which is defined below the class and fills the
    // field list that StaticClass() gives.
    ZR_CLASS(DevOptionsEnumProbe, eng::rt::Reflected, "DevOptionsEnumProbe")

public:
    // Release is the second member, so the dropdown has to open on index 1 and not on a default of
    // 0.
    ZRBuildType build = ZRBuildType::Release;
};

void DevOptionsEnumProbe::RegisterMembers(eng::rt::ClassBuilder<DevOptionsEnumProbe>& c) {
    // The name "build" becomes the key of the preference entry, and the caption becomes the row's
    // label.
    c.field("build", &DevOptionsEnumProbe::build, "构建类型");
}

class DebugOptionDialogTest : public testing_support::DevToolsTest {
protected:
    // The options are attached before the live instance is fetched. A failed assertion here keeps
    // the test body from running, so the tests use `options` without checking it.
    void SetUp() override {
        DevToolsTest::SetUp();
        Build(ZRBuildType::Debug);
        AttachOptions(*root);
        options = Options::inst();
        ASSERT_TRUE(options);
    }
    std::shared_ptr<DebugOptionDialogCtrl> Open() {
        auto dialog = DebugOptionDialogCtrl::Show();
        // The blurred background shows at the end of the frame.
        step(2);
        return dialog;
    }
    // Lists the container's children in sibling order, which is the order the rows are shown in.
    // The pointers do not own the rows, so they hold only as long as the dialog does.
    static std::vector<eng::SceneObject*> Rows(const DebugOptionDialogCtrl& dialog) {
        std::vector<eng::SceneObject*> rows;
        eng::Transform& container = dialog.OptionsContainerGo->transform();
        for (int i = 0; i < container.child_count(); ++i) rows.push_back(&container.child(i).owner());
        return rows;
    }
    // The row of the option with this caption.
    static eng::SceneObject* RowOf(const DebugOptionDialogCtrl& dialog, const std::string& caption) {
        // The whole text must equal the caption, and the first row that has such a text wins.
        for (eng::SceneObject* row : Rows(dialog))
            for (eng::Text* text : row->get_all_in_children<eng::Text>(true))
                if (text->text == caption) return row;
        return nullptr;
    }
    std::shared_ptr<Options> options;
};

TEST_F(DebugOptionDialogTest, ShowsOneRowPerOptionInFieldOrderLabelledWithTheCaptions) {
    // Set before the dialog opens, so the rows have to pick these values up from the live options
    // as they are built.
    options->forceWin = true;
    options->testNetDelay = 0.25f;
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    // The expected rows: every registered field but two, which get no row. The order is kept
    // because row i is compared with field i below.
    std::vector<const eng::rt::FieldInfo*> shown;
    for (const auto& f : Options::StaticClass().fields)
        if (f.name != "buildTypeInEditor" && f.name != "SqliteSlowRecordsDisk") shown.push_back(&f);
    const auto rows = Rows(*dialog);
    ASSERT_EQ(rows.size(), 19u);
    // Both sizes must agree before the loop indexes the two lists together.
    ASSERT_EQ(shown.size(), rows.size());
    int toggles = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(shown[i]->name);
        // Each row is asked for both kinds of controller; the one that is not null tells what the
        // row is.
        auto toggle = HotGameObjectExt::GetHotComponent<DebugOptionToggleCtrl>(*rows[i]);
        auto input = HotGameObjectExt::GetHotComponent<DebugOptionInputCtrl>(*rows[i]);
        if (toggle) {
            ++toggles;
            EXPECT_EQ(toggle->LableText->text, shown[i]->caption);
            // The field is read through its reflection entry, so one check serves all the boolean
            // options.
            EXPECT_EQ(toggle->CurToggle->is_on(), shown[i]->get(*options).get<bool>());
        } else {
            ASSERT_TRUE(input);
            // The only option here that is not a boolean is the delay, and it gets a text field.
            EXPECT_EQ(shown[i]->name, "testNetDelay");
            EXPECT_EQ(input->LableText->text, "开启网络延迟测试（单位秒）");
            EXPECT_EQ(input->InputField->text(), "0.25");
            EXPECT_EQ(input->InputField->content_type, eng::InputField::ContentType::DecimalNumber);
        }
    }
    // 18 toggles and the one input row make the 19 rows.
    EXPECT_EQ(toggles, 18);
    EXPECT_NE(RowOf(*dialog, "强制返回登录界面"), nullptr);
}

TEST_F(DebugOptionDialogTest, AToggleWritesTheLiveFieldAndTheEntry) {
    auto dialog = Open();
    eng::SceneObject* row = RowOf(*dialog, "强制战斗胜利");
    ASSERT_TRUE(row);
    auto toggle = HotGameObjectExt::GetHotComponent<DebugOptionToggleCtrl>(*row);
    // The click goes to the toggle's own object, not to the row. One click must change both the
    // live field and the stored text, which is "True" or "False" with a capital.
    ASSERT_TRUE(Click(toggle->CurToggle->owner()));
    EXPECT_TRUE(options->forceWin);
    EXPECT_EQ(eng::Prefs::get_text("forceWin"), "True");
    // The second click turns the option off again: the entry is rewritten as "False", not deleted.
    ASSERT_TRUE(Click(toggle->CurToggle->owner()));
    EXPECT_FALSE(options->forceWin);
    EXPECT_EQ(eng::Prefs::get_text("forceWin"), "False");
    // The one-shot switch is stored as well, so it is on again after a restart.
    auto login = HotGameObjectExt::GetHotComponent<DebugOptionToggleCtrl>(*RowOf(*dialog, "强制返回登录界面"));
    ASSERT_TRUE(Click(login->CurToggle->owner()));
    EXPECT_TRUE(options->testGotoLogin);
    EXPECT_EQ(eng::Prefs::get_text("testGotoLogin"), "True");
}

TEST_F(DebugOptionDialogTest, ACommitWritesWhatConvertsAndNothingElse) {
    auto dialog = Open();
    eng::SceneObject* row = RowOf(*dialog, "开启网络延迟测试（单位秒）");
    ASSERT_TRUE(row);
    auto input = HotGameObjectExt::GetHotComponent<DebugOptionInputCtrl>(*row);
    eng::InputField& field = *input->InputField;
    // Ten backspaces are more than the field's text needs, so typing starts from an empty field.
    eng::InputFieldDriver::backspace(field, 10);
    // A decimal field drops what is not part of a number.
    eng::InputFieldDriver::type_text(field, "1x.5.");
    // The "x" is dropped, and so is the second point: "1x.5." leaves "1.5".
    EXPECT_EQ(field.text(), "1.5");
    ASSERT_TRUE(Click(input->CommitBtn->owner()));
    // The commit writes the number to the live option and its text to the preferences.
    EXPECT_FLOAT_EQ(options->testNetDelay, 1.5f);
    EXPECT_EQ(eng::Prefs::get_text("testNetDelay"), "1.5");

    // Nothing at all, a lone sign and a lone point: none of them is a number.
    struct Case {
        const char* typed;
    } cases[] = {{""}, {"-"}, {"."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Clears what the commit before left, "1.5" or the text of the last case.
        eng::InputFieldDriver::backspace(field, 10);
        eng::InputFieldDriver::type_text(field, c.typed);
        ASSERT_TRUE(Click(input->CommitBtn->owner()));
        // Both still hold the 1.5 of the good commit: a text that does not convert is neither
        // taken as 0 nor stored.
        EXPECT_FLOAT_EQ(options->testNetDelay, 1.5f);
        EXPECT_EQ(eng::Prefs::get_text("testNetDelay"), "1.5");
    }
}

TEST_F(DebugOptionDialogTest, TheEnumRowStoresTheChosenMemberOnly) {
    // The probe is no part of the options, so its class is registered here, before its field is
    // used to build a row.
    eng::rt::register_class<DevOptionsEnumProbe>();
    auto dialog = Open();
    const size_t before = Rows(*dialog).size();
    auto probe = std::make_shared<DevOptionsEnumProbe>();
    // `build` is the only registered field, so front() is that one. The new row goes behind the
    // existing ones, which is why it is read with rows.back().
    dialog->AddRow(probe, DevOptionsEnumProbe::StaticClass().fields.front());
    const auto rows = Rows(*dialog);
    ASSERT_EQ(rows.size(), before + 1);
    auto row = HotGameObjectExt::GetHotComponent<DebugOptionDropDownCtrl>(*rows.back());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->LableText->text, "构建类型");
    std::vector<std::string> entries;
    for (const auto& o : row->Dropdown->options) entries.push_back(o.text);
    // The entries are the names of the enumeration's members in order, so an index in the list
    // stands for a member: 1 is Release, 2 is ReleaseWithGM.
    EXPECT_EQ(entries, (std::vector<std::string>{"Debug", "Release", "ReleaseWithGM"}));
    EXPECT_EQ(row->Dropdown->value(), 1);
    // Setting the value from code reaches the row's listener too, as the stored entry shows.
    row->Dropdown->set_value(2);
    EXPECT_EQ(eng::Prefs::get_text("build"), "ReleaseWithGM");
    // Unlike a toggle, the enum row stores the choice by name and leaves the live field alone.
    EXPECT_EQ(probe->build, ZRBuildType::Release);
}

TEST_F(DebugOptionDialogTest, ResetDeletesOnlyTheOptionsEntriesAndKeepsTheLiveValues) {
    auto dialog = Open();
    auto fps = HotGameObjectExt::GetHotComponent<DebugOptionToggleCtrl>(*RowOf(*dialog, "显示FPS"));
    // This turns the live option on and stores its entry.
    ASSERT_TRUE(Click(fps->CurToggle->owner()));
    // Written past the dialog, so Reset has to go by the options' names and not by what was
    // clicked. The other key belongs to no option and must stay.
    eng::Prefs::set_text("forceWin", "True");
    eng::Prefs::set_text("someOtherKey", "kept");
    ASSERT_TRUE(Click(dialog->ResetBtn->owner()));
    EXPECT_FALSE(eng::Prefs::has_key("showFPS"));
    EXPECT_FALSE(eng::Prefs::has_key("forceWin"));
    EXPECT_EQ(eng::Prefs::get_text("someOtherKey"), "kept");
    // Reset removes the stored text only; the running options keep what was set.
    EXPECT_TRUE(options->showFPS);
    // Closed by its background and opened again, it still shows the live values.
    // The dialog's panel covers the background's centre: a click beside it.
    dialog->MaskRawImg->owner().get<eng::Button>()->on_click.invoke();
    // The closing takes some frames, after which the dialog object is gone.
    step(5);
    EXPECT_TRUE(IsNone(dialog));
    auto again = Open();
    auto shown = HotGameObjectExt::GetHotComponent<DebugOptionToggleCtrl>(*RowOf(*again, "显示FPS"));
    // The entry was deleted by Reset, so the toggle can only be on because the new row read the
    // live field.
    EXPECT_TRUE(shown->CurToggle->is_on());
}

}  // namespace
