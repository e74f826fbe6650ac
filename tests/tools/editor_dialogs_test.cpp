// The map layer's editor dialogs: the map picker on its template (rows,
// selection, confirm, close and cancel), the editor frame and button it is
// built from, and the condition-dialog opener with the editor's dialogs.
#include <memory>
#include <string>
#include <vector>

#include "flow/FlowConditions.h"
#include "tests/support/award_templates.h"
#include "tests/support/config_db.h"
#include "tests/ui/dialog_fixture.h"
#include "tilemap/TilemapUtils.h"
#include "tools/editor/EditMapWidgets.h"
#include "tools/editor/EditTileMapUIView.h"
#include "ui/core/UIUtils.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/UIImage.h"

namespace {

namespace tpl = testing_support::award_templates;
using tpl::Rect, tpl::Script, tpl::Type;

// Builds one button of the editor frame: the root carries the button script and the child "bg" the
// image. The three frame buttons differ in name only.
tpl::Json EditButton(const char* name) {
    return tpl::Node(name, {Rect(80, 30), Type("Image"), Script("EditMap.Button")}, {tpl::ScriptImage("bg")});
}

// The child order matters: the frame takes its first button as the close button, so CloseBtn has
// to stand before confirm, cancel and apply.
tpl::Json FrameNode() {
    return tpl::Node("Frame", {Rect(400, 300), Script("EditMap.Frame")},
                     {tpl::Node("CloseBtn", {Rect(30, 30), Type("Image"), Script("UIButton")}), EditButton("confirmBtn"),
                      EditButton("cancelBtn"), EditButton("applyBtn")});
}

// Fixture for the map picker and the condition opener. SetUp writes the picker's template and a
// small map table, so a dialog created later is built from the one and filled from the other. The
// tests then show it modally with the current map id and a callback, press real buttons, and check
// the recorded picks, the selection and whether the dialog is still shown.
class EditorDialogsTest : public testing_support::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        write_mask_template();
        // Templates are written into the resource folder below the fixture's device root.
        const auto store = device_root / "Resources";
        // The grid's item template is a hidden object of the dialog's template.
        tpl::Json item = tpl::Node("MapItem", {Rect(200, 30), Type("Image"), Script("UIButton")}, {tpl::Label("title")},
                                   "item", false);
        // The grid names its row template by the id "item". That node sits beside the grid in the
        // same template and is inactive, so it does not appear as a row itself.
        tpl::Json grid = tpl::Node("maps", {Rect(300, 200), Script("UIGrid", {{"resource", tpl::Ref("item")}})});
        // Stored under the wrapper's own path, which is where creating the dialog looks for its
        // template.
        tpl::WriteTemplate(
            store, UIWrapper::UIWrapper_TilemapSelectDialog::PATH,
            tpl::Node("TilemapSelectDialog", {Rect(600, 400)},
                      {FrameNode(), tpl::Node("Scroll View", {Rect()}, {tpl::Node("Viewport", {Rect()}, {grid})}), item}));
        // Three maps whose ids are not consecutive, so a mix-up of id and row index would show:
        // 195 is row 1 and 301 is row 2.
        testing_support::OpenConfigDb(device_root / "config.db",
                                      {{"t_adv_map_info",
                                        {"id", "mapName", "mapPath"},
                                        {{"101", "旧地图", "a/101"}, {"195", "新手村", "a/195"}, {"301", "北原", "a/301"}}}});
        // Cleared last, so that the log holds only what the test itself causes.
        log->clear();
    }
    void TearDown() override {
        // Warnings and errors are printed only for a failed test, and before the base tear-down
        // runs.
        if (HasFailure())
            for (const auto& e : log->entries())
                if (e.level >= eng::LogLevel::Warning) std::fprintf(stderr, "LOG %s\n", e.text.c_str());
        DialogTest::TearDown();
    }

    // Shown modally as the editor's "导入" does; every pick is recorded.
    std::shared_ptr<TilemapSelectDialog> ShowPicker(const std::string& current) {
        auto dialog = UIDialog::CreateDialog<TilemapSelectDialog>();
        EXPECT_TRUE(dialog);
        // The callback is boxed together with its explicit type, so the dialog can unpack it as a
        // ZRCallBackString.
        const eng::rt::Args args{current, eng::rt::Any::boxed(std::make_shared<ZRCallBackString>([this](const std::string& id) {
                                                                  picked.push_back(id);
                                                              }),
                                                              eng::rt::type_of<ZRCallBackString>())};
        UIUtils::ShowModal(dialog, &args);
        step(2);
        EXPECT_TRUE(dialog->shown());
        return dialog;
    }
    // The wrapper holds the frame weakly, so the reference is good only while the dialog lives.
    // Throwing is how a helper that returns a reference can end the test when no frame is bound.
    static EditMap::Frame& FrameOf(const TilemapSelectDialog& dialog) {
        auto frame = std::dynamic_pointer_cast<EditMap::Frame>(dialog.wrapper->Frame.lock());
        if (!frame) throw std::runtime_error("no editor frame bound");
        return *frame;
    }
    static std::vector<std::string> Titles(const TilemapSelectDialog& dialog) {
        std::vector<std::string> out;
        UIGrid* grid = dialog.wrapper->maps.get();
        for (int i = 0; i < grid->Count(); ++i) {
            eng::Transform* title = grid->GetItem(i)->transform->find("title");
            out.push_back(title && title->owner().get<eng::Text>() ? title->owner().get<eng::Text>()->text : "<none>");
        }
        return out;
    }
    // The ASSERT leaves only this helper, not the calling test, so a missing row is reported here
    // and the test goes on without the click.
    static void ClickRow(const TilemapSelectDialog& dialog, int i) {
        auto row = std::dynamic_pointer_cast<UIButton>(dialog.wrapper->maps->GetItem(i));
        ASSERT_TRUE(row);
        row->onClick().invoke();
    }

    // The ids handed over by confirm, in order; empty means that no pick reached the caller.
    std::vector<std::string> picked;
};

TEST_F(EditorDialogsTest, ThePickerListsEveryMapWithTheCurrentOneSelectedAndConfirmHandsOverThePick) {
    auto dialog = ShowPicker("195");
    ASSERT_TRUE(dialog->wrapper);
    EXPECT_EQ(Titles(*dialog), (std::vector<std::string>{"101: 旧地图", "195: 新手村", "301: 北原"}));
    // 195 is the second of the three rows, hence index 1.
    EXPECT_EQ(dialog->wrapper->maps->selectedIndex(), 1);

    // Another row, then confirm: that row's id, then hidden.
    ClickRow(*dialog, 2);
    FrameOf(*dialog).confirmBtn()->onClick().invoke();
    step(2);
    // Exactly one entry: the click on the row alone reports nothing, and confirm reports once.
    EXPECT_EQ(picked, std::vector<std::string>{"301"});
    EXPECT_FALSE(dialog->shown());

    // Shown again: the rows are read again and the new current map is selected.
    auto again = dialog;
    // The callback object is present but empty, so confirm has to check it before calling.
    const eng::rt::Args args{std::string("101"),
                             eng::rt::Any::boxed(std::make_shared<ZRCallBackString>(), eng::rt::type_of<ZRCallBackString>())};
    UIUtils::ShowModal(again, &args);
    step(2);
    // Three rows again and not six: showing the dialog once more replaces the rows.
    EXPECT_EQ(Titles(*again).size(), 3u);
    EXPECT_EQ(again->wrapper->maps->selectedIndex(), 0);
    // No callback this time: confirm only hides.
    FrameOf(*again).confirmBtn()->onClick().invoke();
    step(2);
    // The single entry is the one from the first round.
    EXPECT_EQ(picked.size(), 1u);
    EXPECT_FALSE(again->shown());
}

TEST_F(EditorDialogsTest, CloseAndCancelOnlyHideAndAnUnknownCurrentMapSelectsNothing) {
    // Each round uses its own picker, because a dialog hidden by one button should not affect the
    // check of the other.
    for (const char* button : {"close", "cancel"}) {
        SCOPED_TRACE(button);
        auto dialog = ShowPicker("101");
        EditMap::Frame& frame = FrameOf(*dialog);
        UIButton* b = std::string(button) == "close" ? frame.closeBtn() : frame.cancelBtn();
        ASSERT_NE(b, nullptr);
        b->onClick().invoke();
        step(2);
        EXPECT_FALSE(dialog->shown());
        EXPECT_TRUE(picked.empty());
        // Hiding keeps the dialog alive, so it is disposed and given a frame before the next one
        // is created.
        dialog->Dispose();
        step();
    }

    // A current map no row has: nothing selected, and confirm has no id to give.
    auto dialog = ShowPicker("999");
    // -1 stands for no selection. Confirm must cope with it: it hides the dialog and does not call
    // the callback.
    EXPECT_EQ(dialog->wrapper->maps->selectedIndex(), -1);
    FrameOf(*dialog).confirmBtn()->onClick().invoke();
    step(2);
    EXPECT_TRUE(picked.empty());
    EXPECT_FALSE(dialog->shown());
}

TEST_F(EditorDialogsTest, TheFramesApplyButtonLightsUpOnAChangeAndGoesDarkOnApplyOrConfirm) {
    auto dialog = ShowPicker("101");
    EditMap::Frame& frame = FrameOf(*dialog);
    ASSERT_NE(frame.applyBtn(), nullptr);
    ASSERT_NE(frame.closeBtn(), nullptr);
    EXPECT_EQ(frame.closeBtn()->gameObject->name(), "CloseBtn") << "the first button of the frame";
    EXPECT_FALSE(frame.applyBtn()->enable()) << "starts disabled";
    // The same image is read through this pointer for the rest of the test, so the colour changes
    // below are seen on one object.
    UIImage* bg = frame.applyBtn()->image.get();
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->color(), EditMap::Button::DISABLE);
    EXPECT_EQ(frame.confirmBtn()->image->color(), EditMap::Button::ENABLE);

    // Marks a pending change, which is what enables the apply button and gives it the enabled
    // colour.
    frame.SetDirty();
    EXPECT_TRUE(frame.applyBtn()->enable());
    EXPECT_EQ(bg->color(), EditMap::Button::ENABLE);
    // Applying clears the pending change, so the button disables itself again through its own
    // click.
    frame.applyBtn()->onClick().invoke();
    EXPECT_FALSE(frame.applyBtn()->enable());
    EXPECT_EQ(bg->color(), EditMap::Button::DISABLE);

    // Confirm runs the frame's Apply before the dialog's own handler.
    frame.SetDirty();
    frame.confirmBtn()->onClick().invoke();
    // The apply button was not pressed this time; its being dark shows that confirm went through
    // Apply.
    EXPECT_FALSE(frame.applyBtn()->enable());
    EXPECT_EQ(frame.applyBtn()->type, ButtonType::Button);
}

TEST_F(EditorDialogsTest, TheConditionOpenerShowsThePickerOrTheEditorOfTheKindWithTheConditionAndTheCallback) {
    // The opener looks the dialogs up in these slots, so all three are made before the first case
    // runs.
    EditTileMapUIView::ConditionSelectDialog() = UIDialog::CreateDialog<ConditionSelectDialog>();
    EditTileMapUIView::LevelConditionDialog() = UIDialog::CreateDialog<LevelConditionDialog>();
    EditTileMapUIView::GlobalVarsConditionDialog() = UIDialog::CreateDialog<GlobalVarsConditionDialog>();
    std::vector<std::string> handedBack;
    // Conditions are recorded by key, and a null one as "none", so the picker's case without a
    // condition can be compared too.
    ConditionCallBack callback([&](std::shared_ptr<Condition> c) { handedBack.push_back(c ? c->key() : "none"); });

    struct Case {
        const char* name;
        std::shared_ptr<Condition> condition;
        std::shared_ptr<UIDialog> shown;  // none: nothing opens
    };
    // One row for no condition, one for each kind with an editor, and the switch kind, which has
    // none and must open nothing.
    const Case cases[] = {
        {"none", nullptr, EditTileMapUIView::ConditionSelectDialog()},
        {"level", std::make_shared<LevelCondition>(), EditTileMapUIView::LevelConditionDialog()},
        {"variable", std::make_shared<GlobalVarsCondition>(), EditTileMapUIView::GlobalVarsConditionDialog()},
        {"toggle", std::make_shared<ToggleCondition>(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        handedBack.clear();
        TilemapUtils::OpenConditionDialog(c.condition, callback);
        step(2);
        // Every dialog is checked in every case, so opening an extra one fails as well. In the
        // switch case the expected dialog is null, which equals none of the three, so all must be
        // hidden.
        for (const std::shared_ptr<UIDialog>& d :
             std::vector<std::shared_ptr<UIDialog>>{EditTileMapUIView::ConditionSelectDialog(), EditTileMapUIView::LevelConditionDialog(),
                                                    EditTileMapUIView::GlobalVarsConditionDialog()})
            EXPECT_EQ(d->shown(), d == c.shown) << d->GetClass().full_name;
        // Opening a dialog must not leave a loading entry behind.
        EXPECT_EQ(open_loading(), 0u);
        // The dialog got the condition and a callback that reaches the caller.
        ConditionCallBack got;
        // Casting a null pointer gives null, so in the switch case neither branch runs and the
        // callback stays empty.
        if (auto picker = std::dynamic_pointer_cast<ConditionSelectDialog>(c.shown)) got = picker->callback;
        if (auto editor = std::dynamic_pointer_cast<ConditionEditDialog>(c.shown)) {
            // The editor keeps the caller's own object as its origin, not a copy of it.
            EXPECT_EQ(editor->origin, c.condition);
            got = editor->callback;
        }
        if (c.shown) {
            ASSERT_TRUE(static_cast<bool>(got));
            // Calling the callback stored in the dialog must reach the lambda above, which proves
            // it was passed on intact.
            got(c.condition);
            EXPECT_EQ(handedBack, std::vector<std::string>{c.condition ? c.condition->key() : "none"});
            // Hidden again, or the next case would find this dialog still shown.
            c.shown->Hide();
            step(2);
        }
    }

    // Outside the editor the dialogs are not made: logged, nothing opens.
    EditTileMapUIView::LevelConditionDialog().reset();
    log->clear();
    // The slot of the level dialog is empty now, so the opener has to notice this and log it
    // instead of using the null pointer.
    TilemapUtils::OpenConditionDialog(std::make_shared<LevelCondition>(), callback);
    EXPECT_TRUE(logged("LevelConditionDialog is not made"));
}

}  // namespace
