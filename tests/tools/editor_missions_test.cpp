// The map mission editor on its skeleton templates over the map module's
// mission store: opening on (key, progress), the step list and details, the
// map and unit lists, the step buttons, re-keying and adding missions, and
// the saved "mission.json".
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/paths.h"
#include "tests/tools/editor_steps_fixture.h"
#include "tools/editor/EditMissionDialog.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/ChoiceWidgets.h"
#include "ui/widgets/UIButton.h"

namespace {

using Json = eng::Json;

// Drives the mission dialog's widgets against a small mission store and checks that the dialog's
// current mission and step, the widgets that show them, and the store or file behind them stay in
// agreement. SetUp fills the store before it creates the dialog. Show then opens the dialog on a
// key and a progress, and the page and grid helpers are usable only after that, because they go
// through the dialog's wrapper. Edits reach the store's missions directly, while the file changes
// only through the frame's apply and confirm buttons.
class EditorMissionsTest : public testing_support::EditorStepsTest {
protected:
    void SetUp() override {
        EditorStepsTest::SetUp();
        // Written before the dialog is created at the end of SetUp, so its skeleton is there to be
        // found.
        testing_support::step_dialog_templates::WriteMissionEditorTemplates(store);
        auto step = [](const char* title) {
            return Json{{"title", title}, {"desc", ""}, {"target", ""}, {"map", ""}, {"npc", ""}};
        };
        // m1 has three steps and m2 none, which gives valid, out-of-range and empty step lists.
        // The title "none" has no language row, unlike "1001" and "2002".
        module->missions()->Read({{"missions",
                                   {Json{{"key", "m1"}, {"rewards", "5,1,10"}, {"contents", {step("1001"), step("none"), step("2002")}}},
                                    Json{{"key", "m2"}, {"rewards", ""}, {"contents", Json::array()}}}}});
        dialog = UIDialog::CreateDialog<EditMissionDialog>();
    }
    void TearDown() override {
        // The first test disposes its last dialog itself, so the pointer can be set while its
        // object is already gone; such a dialog must not be disposed twice.
        if (dialog && !IsNone(dialog)) dialog->Dispose();
        EditorStepsTest::TearDown();
    }
    std::vector<testing_support::ConfigTable> Tables() override {
        auto tables = EditorStepsTest::Tables();
        // The row order matters: the map dropdown is expected to list 195 before 101.
        tables.push_back({"t_adv_map_info", {"id", "mapName", "mapPath"}, {{"195", "新手村", "a/195"}, {"101", "旧地图", "a/101"}}});
        return tables;
    }
    // A failed ASSERT_ returns from Show only, so the calling test still runs on after it.
    void Show(const std::string& key, int progress) {
        const eng::rt::Args args{key, progress};
        UIUtils::Show(dialog, &args);
        step(2);
        ASSERT_TRUE(dialog->shown());
        ASSERT_TRUE(dialog->wrapper);
    }
    // Follows the tab selection, so after another mission is selected it has to be called again.
    // It gives null when there are no tabs or the selected page is of another type.
    EditMissionPage* Page() {
        UITabs* tabs = dialog->wrapper->missions.get();
        return tabs ? dynamic_cast<EditMissionPage*>(tabs->GetPage(tabs->selectedIndex())) : nullptr;
    }
    static std::string Title(UIGrid& grid, int index) {
        UIBase* item = grid.GetItemByIndex(index);
        eng::Transform* t = item ? item->transform->find("title") : nullptr;
        return t && t->owner().get<eng::Text>() ? t->owner().get<eng::Text>()->text : "<none>";
    }
    // The index must name an existing item that is a UIButton, since the cast result is used
    // unchecked.
    static void Click(UIGrid& grid, int index) { std::dynamic_pointer_cast<UIButton>(grid.GetItem(index))->onClick().invoke(); }
    // Keeps the store's own order, so comparing the result checks the order as well as the keys.
    std::vector<std::string> StoreKeys() const {
        std::vector<std::string> keys;
        for (const auto& m : module->missions()->GetAllMission()) keys.push_back(m->key);
        return keys;
    }
    std::shared_ptr<EditMissionDialog> dialog;
};

// An unknown key falls back to the first mission but keeps the progress: "zzz" with 2 opens m1 at
// step 2. A progress past the end is not clamped: m1 has steps 0 to 2, so 7 gives -1, as does 0 on
// the empty m2.
TEST_F(EditorMissionsTest, OpeningSelectsTheMissionOfTheKeyOrTheFirstAndItsStep) {
    struct Case {
        std::string key;
        int progress;
        std::string mission;
        int current;
    } cases[] = {{"", 0, "m1", 0}, {"zzz", 2, "m1", 2}, {"m2", 0, "m2", -1}, {"m1", 7, "m1", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + "/" + std::to_string(c.progress));
        dialog = UIDialog::CreateDialog<EditMissionDialog>();
        Show(c.key, c.progress);
        UITabs& tabs = *dialog->wrapper->missions.get();
        EXPECT_EQ(tabs.Count(), 2);
        EXPECT_EQ(Title(tabs, 1), "m2");
        ASSERT_TRUE(dialog->mission);
        EXPECT_EQ(dialog->mission->key, c.mission);
        EXPECT_EQ(dialog->wrapper->InputField_name->text(), c.mission);
        EXPECT_EQ(dialog->currentIndex, c.current);
        EXPECT_EQ(dialog->wrapper->GO_details->active_self(), c.current >= 0);
        ASSERT_NE(Page(), nullptr);
        UIGrid& steps = *Page()->wrapper->progresses.get();
        // The list's selection mirrors currentIndex: 2 for "zzz", and -1 for both m1 at 7 and the
        // stepless m2.
        EXPECT_EQ(steps.selectedIndex(), dialog->mission->key == "m1" ? c.current : -1);
        dialog->Dispose();
    }
}

// A row's title is its zero-based index in four digits, a colon, and the language text of the
// title key: step 0 with key "1001" gives "0000:千零一".
TEST_F(EditorMissionsTest, TheStepListAndDetailsShowTheLanguageTexts) {
    Show("", 0);
    EditMissionPage& page = *Page();
    UIGrid& steps = *page.wrapper->progresses.get();
    EXPECT_EQ(page.wrapper->InputField_rewards->text(), "5,1,10");
    EXPECT_EQ(Title(steps, 0), "0000:千零一");
    EXPECT_EQ(Title(steps, 1), "0001:") << "a title without a language row";
    EXPECT_EQ(dialog->wrapper->InputField_titleKey->text(), "1001");
    EXPECT_EQ(dialog->wrapper->InputField_title->text(), "千零一");

    Click(steps, 2);
    EXPECT_EQ(dialog->currentIndex, 2);
    EXPECT_EQ(dialog->wrapper->InputField_title->text(), "两千零二");
    // One key edit has two effects: the key goes into the selected step, and the text beside it is
    // looked up again.
    Type(*dialog->wrapper->InputField_descKey, "10");
    EXPECT_EQ(dialog->mission->contents[2].desc, "10");
    EXPECT_EQ(dialog->wrapper->InputField_desc->text(), "十");
    Type(*page.wrapper->InputField_rewards, "5,2,3");
    EXPECT_EQ(dialog->mission->rewards, "5,2,3");

    // Adding appends at the end and selects the new step. The page and grid references taken
    // before the click are read after it, so the click must not replace the page.
    page.wrapper->addProgressBtn->onClick().invoke();
    ASSERT_EQ(dialog->mission->contents.size(), 4u);
    EXPECT_EQ(Title(steps, 3), "0003:");
    EXPECT_EQ(steps.selectedIndex(), 3);
    EXPECT_EQ(dialog->currentIndex, 3);
    EXPECT_EQ(dialog->wrapper->InputField_titleKey->text(), "");
}

// Insert puts a blank step at the current index and pushes the old one down: with 1 current,
// "none" moves from 1 to 2 and the index stays 1. Delete leaves no step current instead of
// choosing a neighbour.
TEST_F(EditorMissionsTest, InsertAndDeleteWorkOnTheSelectedStep) {
    Show("m1", 1);
    EditMissionPage& page = *Page();
    UIGrid& steps = *page.wrapper->progresses.get();
    page.wrapper->insertProgressBtn->onClick().invoke();
    ASSERT_EQ(dialog->mission->contents.size(), 4u);
    EXPECT_EQ(dialog->mission->contents[1].title, "") << "the new step takes position 2";
    EXPECT_EQ(dialog->mission->contents[2].title, "none");
    EXPECT_EQ(dialog->currentIndex, 1);
    EXPECT_EQ(steps.selectedIndex(), 1);
    EXPECT_TRUE(dialog->wrapper->GO_details->active_self());
    EXPECT_EQ(dialog->wrapper->InputField_titleKey->text(), "");

    page.wrapper->deleteProgressBtn->onClick().invoke();
    ASSERT_EQ(dialog->mission->contents.size(), 3u);
    EXPECT_EQ(dialog->mission->contents[1].title, "none");
    EXPECT_EQ(dialog->current(), nullptr);
    EXPECT_FALSE(dialog->wrapper->GO_details->active_self());
    page.wrapper->insertProgressBtn->onClick().invoke();
    EXPECT_EQ(dialog->mission->contents.size(), 3u) << "no step current: nothing inserted";
}

TEST_F(EditorMissionsTest, TheMapListStartsEmptyAndTheEmptyMapLeavesOnlyTheEmptyUnit) {
    Show("", 0);
    eng::Dropdown& maps = *dialog->wrapper->Dropdown_map;
    EXPECT_EQ(Options(maps), (std::vector<std::string>{"", "195", "101"}));
    // Options count the blank entry, so 2 is "101", the second map row.
    maps.set_value(2);
    EXPECT_EQ(dialog->mission->contents[0].map, "101");
    maps.set_value(0);
    EXPECT_EQ(dialog->mission->contents[0].map, "");
    // The blank unit option has no partner in unitUids here: one option, no uid.
    EXPECT_EQ(Options(*dialog->wrapper->Dropdown_unit), std::vector<std::string>{""});
    EXPECT_TRUE(dialog->unitUids.empty());
}

TEST_F(EditorMissionsTest, AKeyEditReKeysTheStoreAndADuplicateIsRefused) {
    Show("m1", 0);
    eng::InputField& name = *dialog->wrapper->InputField_name;
    Type(name, "m9");
    EXPECT_EQ(dialog->mission->key, "m9");
    // Compares the mission objects, not just the keys: re-keying moves the same mission instead of
    // making a copy.
    EXPECT_EQ(module->missions()->GetMissionConfig("m9"), dialog->mission);
    EXPECT_FALSE(module->missions()->GetAllMissions().ContainsKey("m1"));
    EXPECT_EQ(Title(*dialog->wrapper->missions.get(), 0), "m9");

    // Hands over the whole key in one change.
    name.set_text("m2");
    EXPECT_EQ(dialog->mission->key, "m9") << "a key another mission holds is refused";
    EXPECT_EQ(name.text(), "m9") << "and the field reverts";
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "mission key already used: m2"));
    EXPECT_EQ(module->missions()->GetAllMission().size(), 2u);
}

// A nameless mission occupies the empty key in the store, so a second one would collide with it.
// Deleting it frees that key and leaves no mission selected.
TEST_F(EditorMissionsTest, AddingWaitsUnderTheEmptyKeyAndASecondNewMissionIsRefused) {
    Show("m1", 0);
    dialog->wrapper->add->onClick().invoke();
    ASSERT_EQ(dialog->missions.size(), 3u);
    EXPECT_EQ(dialog->wrapper->missions->Count(), 3);
    EXPECT_EQ(dialog->wrapper->missions->selectedIndex(), 2);
    EXPECT_EQ(dialog->mission, dialog->missions[2]);
    EXPECT_EQ(dialog->wrapper->InputField_name->text(), "");
    EXPECT_EQ(module->missions()->GetMissionConfig("m1")->key, "m1") << "the other mission keeps its key";
    EXPECT_EQ(StoreKeys(), (std::vector<std::string>{"m1", "m2", ""}));

    dialog->wrapper->add->onClick().invoke();
    EXPECT_EQ(dialog->missions.size(), 3u) << "one new mission at a time";
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "a new mission waits for its key: name it first"));

    dialog->wrapper->delete_->onClick().invoke();
    EXPECT_EQ(dialog->missions.size(), 2u);
    EXPECT_EQ(dialog->mission, nullptr);
    EXPECT_EQ(StoreKeys(), (std::vector<std::string>{"m1", "m2"}));
}

TEST_F(EditorMissionsTest, ApplyWritesTheStoreInOrderAndConfirmHides) {
    Show("m1", 0);
    Type(*dialog->wrapper->InputField_targetKey, "2002");
    // A baseline, so that only refreshes caused by the apply are counted.
    const int refreshes = eng::paths::asset_database_refreshes();
    EditMap::Frame& frame = FrameOf(dialog->wrapper->Frame.get());
    frame.applyBtn()->onClick().invoke();
    EXPECT_EQ(eng::paths::asset_database_refreshes(), refreshes + 1);
    EXPECT_TRUE(dialog->shown());
    std::ifstream in(store / EditMissionDialog::kFile, std::ios::binary);
    ASSERT_TRUE(in) << "written where the map layer reads";
    const Json file = eng::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    ASSERT_EQ(file["missions"].size(), 2u);
    EXPECT_EQ(file["missions"][0]["key"], "m1");
    EXPECT_EQ(file["missions"][1]["key"], "m2");
    EXPECT_EQ(file["missions"][0]["contents"][0]["target"], "2002");
    // Ties the whole file to the live store, covering the fields not compared one by one above.
    EXPECT_EQ(file, module->missions()->Write());

    frame.confirmBtn()->onClick().invoke();
    step(2);
    EXPECT_FALSE(dialog->shown());
}

// After a failed read the store is empty, so saving it would replace the user's file with little
// or nothing. The dialog must therefore keep the file's bytes, report the refusal, and still close
// on confirm.
TEST_F(EditorMissionsTest, ApplyAndConfirmLeaveAMissionFileUnreadAtEntryAndKeepTheEdits) {
    // Cut off after "contents":, so it can't be parsed.
    const std::string broken = R"({"missions":[{"key":"m1","contents":)";
    WriteConfig("mission.json", broken);
    // The entry reads the files again; this one fails and is remembered.
    try {
        module->OnEnter();
    } catch (const std::exception&) {
    }
    ASSERT_TRUE(module->missions()->GetAllMission().empty());
    dialog->Dispose();
    dialog = UIDialog::CreateDialog<EditMissionDialog>();
    Show("", 0);
    dialog->wrapper->add->onClick().invoke();
    Type(*dialog->wrapper->InputField_name, "m9");
    // Cleared so that the error looked for below can come only from the apply.
    log->clear();
    EditMap::Frame& frame = FrameOf(dialog->wrapper->Frame.get());
    frame.applyBtn()->onClick().invoke();
    EXPECT_EQ(Read(Config("mission.json")), broken) << "apply writes nothing over it";
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "mission.json not saved"));
    frame.confirmBtn()->onClick().invoke();
    step(2);
    EXPECT_FALSE(dialog->shown());
    EXPECT_EQ(Read(Config("mission.json")), broken) << "nor does confirm";
    EXPECT_EQ(StoreKeys(), std::vector<std::string>{"m9"}) << "the edits stay in the store";
}

}  // namespace
