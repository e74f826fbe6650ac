// The step edit dialogs of the feature steps on their skeleton templates: the
// museum step, the pass book list and its fallback, the mission progress
// lists over the map's missions and the mission editor they open, the unlock
// list and the hand-in texts.
#include <memory>
#include <string>
#include <vector>

#include "framework/HotBehaviour.h"
#include "player/ResourceModule.h"
#include "tests/tools/editor_steps_fixture.h"
#include "tools/editor/EditTileMapUIView.h"
#include "tools/editor/FeatureStepDialogs.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/UIButton.h"

namespace {

// Drives the feature step dialogs as a user would: a test builds a step, opens its dialog through
// the base fixture, changes widgets and then looks at the step and at the JSON the frame's buttons
// hand back. Widget changes reach the step at once, while the `written` entries arrive only with
// Apply or Confirm. Some dialogs also correct the step while opening, when it refers to a row or
// mission that does not exist. The config rows from Tables() and the missions from SeedMissions()
// decide which options exist, so the expected indexes and fallbacks depend on their order.
// Missions have to be read before the dialog that lists them is opened.
class EditorFeatureStepsTest : public testing_support::EditorStepsTest {
protected:
    // The base call has to come first, because `store`, the folder the templates are written to,
    // gets its path in the base fixtures' SetUp.
    void SetUp() override {
        EditorStepsTest::SetUp();
        testing_support::step_dialog_templates::WriteFeatureStepTemplates(store);
        resources = testing_support::LoadModule<ResourceModule>();
    }
    // Adds to the base fixture's tables instead of replacing them. The unlock list shows its rows
    // as "id: title", for example "7: 商店".
    std::vector<testing_support::ConfigTable> Tables() override {
        auto tables = EditorStepsTest::Tables();
        tables.push_back({"t_function_unlock_config", {"id", "function_title"}, {{"7", "商店"}, {"49", "奇观"}}});
        // The rows of type 20 are the pass books, listed under their `desc` text and not their
        // `name`. Id 1 is left out on purpose for the fallback test, and the type 5 row must not
        // turn up in the list.
        tables.push_back({"t_resourece_info",
                          {"r_type", "r_id", "name", "rarity", "desc", "img", "forward"},
                          {{"5", "1", "元宝", "1", "", "a;a", ""},
                           {"20", "2", "文牒二", "1", "江南文牒", "b;b", ""},
                           {"20", "3", "文牒三", "1", "塞北文牒", "c;c", ""}}});
        tables.push_back({"t_card_hero_mem_map", {"id_mem_map"}, {}});
        tables.push_back({"t_card_debris", {"id"}, {}});
        return tables;
    }
    // Missions "m1" (steps with titles 1001 and "none") and "m2" (no steps).
    void SeedMissions() {
        using Json = eng::Json;
        // Title 1001 has a language text in the fixture, "none" has not, so one mission covers
        // both a resolved and an empty title.
        Json step1{{"title", "1001"}, {"desc", ""}, {"target", ""}, {"map", ""}, {"npc", ""}};
        Json step2{{"title", "none"}, {"desc", ""}, {"target", ""}, {"map", ""}, {"npc", ""}};
        module->missions()->Read({{"missions",
                                   {Json{{"key", "m1"}, {"rewards", ""}, {"contents", {step1, step2}}},
                                    Json{{"key", "m2"}, {"rewards", ""}, {"contents", Json::array()}}}}});
    }
    static std::string Title(UIGrid& grid, int index) {
        UIBase* item = grid.GetItemByIndex(index);
        if (!item) return "<none>";
        eng::Transform* t = item->transform->find("title");
        return t && t->owner().get<eng::Text>() ? t->owner().get<eng::Text>()->text : "<none>";
    }
    // Kept so that a test can exchange the config database and run OnLoad again.
    std::shared_ptr<ResourceModule> resources;
};

// A step knows its dialog only by a name, so each step's constant is paired here with the class
// name that has to come out of it.
TEST_F(EditorFeatureStepsTest, EachFeatureStepIsEditedByTheDialogItsStepNames) {
    ExpectMadeByName({{MuseumNode::dialog, "MuseumNodeDialog"},
                      {CarnetNode::dialog, "CarnetNodeDialog"},
                      {MissionProgressNode::dialog, "MissionProgressNodeDialog"},
                      {UnlockFunctionNode::dialog, "UnlockFunctionNodeDialog"},
                      {SubmitNode::dialog, "SubmitNodeDialog"}});
}

// Both fields are checked on the step before a button is pressed, which shows that editing alone
// changes the step. Apply then reports it once and closes the dialog; the pass book and mission
// dialogs below are still used after their Apply.
TEST_F(EditorFeatureStepsTest, TheMuseumStepShowsAndStoresItsFieldsAndApplyCloses) {
    auto node = std::make_shared<MuseumNode>();
    node->id = "m7";
    node->operation = 2;
    auto d = Open<MuseumNodeDialog>(node, MuseumNode::dialog);
    ASSERT_TRUE(d && d->wrapper);
    EXPECT_EQ(d->wrapper->InputField_id->text(), "m7");
    // The operation is stored as the index into these tips, so their order is part of the saved
    // data.
    EXPECT_EQ(Options(*d->wrapper->Dropdown_operation), MuseumNode::tips);
    EXPECT_EQ(d->wrapper->Dropdown_operation->value(), 2);

    Type(*d->wrapper->InputField_id, "m8");
    d->wrapper->Dropdown_operation->set_value(1);
    EXPECT_EQ(node->id, "m8");
    EXPECT_EQ(node->operation, 1);
    FrameOf(d->wrapper->Frame.get()).applyBtn()->onClick().invoke();
    step(2);
    ASSERT_EQ(called.size(), 1u);
    EXPECT_EQ(written[0]["id"], "m8");
    EXPECT_TRUE(IsNone(d)) << "Apply closes the museum step's dialog";
}

// A book reads "type,id,count". Opening the dialog is enough to write the fallback into the step:
// "20,9,1" matches neither id 2 nor id 3 and becomes "20,2,1" without a click.
TEST_F(EditorFeatureStepsTest, ThePassBookListOffersThePassBooksAndFallsBackToTheFirst) {
    struct Case {
        std::string book, shown;
        int option;
    } cases[] = {
        {"", "20,2,1", 0},        // a new step: "20,1,1", no pass book 1, so the first
        {"20,3,1", "20,3,1", 1},  // a known pass book stays
        {"20,9,1", "20,2,1", 0},  // an unknown one takes the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.book);
        auto node = std::make_shared<CarnetNode>();
        node->book = c.book;
        auto d = Open<CarnetNodeDialog>(node, CarnetNode::dialog);
        ASSERT_TRUE(d && d->wrapper);
        EXPECT_EQ(d->wrapper->Text_toggleValue->text, HotBehaviour::LANG(469));
        EXPECT_EQ(Options(*d->wrapper->Dropdown_toggleValue), (std::vector<std::string>{"江南文牒", "塞北文牒"}));
        EXPECT_EQ(d->wrapper->Dropdown_toggleValue->value(), c.option);
        EXPECT_EQ(node->book, c.shown);
        d->Hide();
        step(2);
    }

    auto node = std::make_shared<CarnetNode>();
    auto d = Open<CarnetNodeDialog>(node, CarnetNode::dialog);
    ASSERT_TRUE(d && d->wrapper);
    EditMap::Frame& frame = FrameOf(d->wrapper->Frame.get());
    // Apply is pressed before the choice changes, so that the enable() check further down speaks
    // of this change and not of what opening did to the step.
    frame.applyBtn()->onClick().invoke();
    // Option 1 is the second row of type 20, id 3, which gives "20,3,1".
    d->wrapper->Dropdown_toggleValue->set_value(1);
    EXPECT_EQ(node->book, "20,3,1") << "the second pass book with the count 1";
    EXPECT_TRUE(frame.applyBtn()->enable());
}

// Pass book 1 is placed second in the new catalogue. Option 1 with the book "20,1,1" therefore
// proves that the row is found by its id; a fallback to the first row would give option 0 and
// "20,4,1".
TEST_F(EditorFeatureStepsTest, ANewPassBookStepKeepsPassBookOneWhenTheCatalogueHasIt) {
    testing_support::OpenConfigDb(device_root / "config.db",
                 {{"t_resourece_info",
                   {"r_type", "r_id", "name", "rarity", "desc", "img", "forward"},
                   {{"20", "4", "文牒四", "1", "四", "d;d", ""}, {"20", "1", "文牒一", "1", "一", "e;e", ""}}},
                  {"t_card_hero_mem_map", {"id_mem_map"}, {}},
                  {"t_card_debris", {"id"}, {}}});
    // SetUp loaded the module on the old rows, so it has to load again after the database is
    // exchanged and before the dialog opens.
    resources->OnLoad();
    auto node = std::make_shared<CarnetNode>();
    auto d = Open<CarnetNodeDialog>(node, CarnetNode::dialog);
    ASSERT_TRUE(d && d->wrapper);
    EXPECT_EQ(node->book, "20,1,1");
    EXPECT_EQ(d->wrapper->Dropdown_toggleValue->value(), 1);
}

// The progress list has one entry for each step of the mission and a closing one with language
// text 466. Mission "m1" has two steps and so three entries, 0 to 2; "m2" has none and keeps the
// closing entry alone.
TEST_F(EditorFeatureStepsTest, TheMissionProgressListsFollowTheMapsMissions) {
    SeedMissions();
    auto node = std::make_shared<MissionProgressNode>();
    node->id = "gone";
    node->progress = 1;
    auto d = Open<MissionProgressNodeDialog>(node, MissionProgressNode::dialog);
    ASSERT_TRUE(d && d->wrapper);
    UIGrid& missions = *d->wrapper->missions.get();
    UIGrid& progresses = *d->wrapper->progresses.get();
    EXPECT_EQ(missions.Count(), 2);
    EXPECT_EQ(Title(missions, 1), "m2");
    EXPECT_EQ(missions.selectedIndex(), 0);
    EXPECT_EQ(node->id, "m1") << "an unknown key opens on the first mission";
    EXPECT_EQ(node->progress, 1) << "and the progress is kept";
    EXPECT_EQ(d->contents, (std::vector<std::string>{"千零一", "", HotBehaviour::LANG(466)}));
    // An entry's title is its index in four digits, a colon and the step's language text.
    EXPECT_EQ(Title(progresses, 0), "0000:千零一");
    EXPECT_EQ(Title(progresses, 1), "0001:") << "a title without a language row";
    EXPECT_EQ(progresses.selectedIndex(), 1);

    EditMap::Frame& frame = FrameOf(d->wrapper->Frame.get());
    frame.applyBtn()->onClick().invoke();
    // Entry 2 lies one past the last step index of "m1", so the stored progress equals the step
    // count.
    std::dynamic_pointer_cast<UIButton>(progresses.GetItem(2))->onClick().invoke();
    EXPECT_EQ(node->progress, 2) << "the last entry stores the number of steps";
    EXPECT_TRUE(frame.applyBtn()->enable());

    // Choosing a mission by hand resets the progress to 0, unlike the fallback at opening, which
    // replaced only the id and left the progress at 1.
    std::dynamic_pointer_cast<UIButton>(missions.GetItem(1))->onClick().invoke();
    EXPECT_EQ(node->id, "m2");
    EXPECT_EQ(node->progress, 0) << "another mission starts at its first entry";
    EXPECT_EQ(progresses.Count(), 1);
}

TEST_F(EditorFeatureStepsTest, TheMissionButtonOpensTheMissionEditorOnTheStepAndTheDialogStays) {
    SeedMissions();
    testing_support::step_dialog_templates::WriteMissionEditorTemplates(store);
    // The button opens the dialog held in the view's static slot, so the slot has to be filled
    // before the click.
    EditTileMapUIView::EditMissionDialog() = UIDialog::CreateDialog<EditMissionDialog>();
    auto node = std::make_shared<MissionProgressNode>();
    node->id = "m1";
    node->progress = 1;
    auto d = Open<MissionProgressNodeDialog>(node, MissionProgressNode::dialog);
    ASSERT_TRUE(d && d->wrapper);
    d->wrapper->missionBtn->onClick().invoke();
    step(2);
    auto& editor = EditTileMapUIView::EditMissionDialog();
    ASSERT_TRUE(editor->shown());
    EXPECT_EQ(editor->key, "m1");
    EXPECT_EQ(editor->progress, 1);
    EXPECT_EQ(editor->currentIndex, 1) << "the editor opens on the step's mission and progress";
    EXPECT_TRUE(d->shown()) << "the step dialog stays open";
    EXPECT_FALSE(IsNone(d));
}

// With no mission to fall back to, opening must leave the step alone, even its progress of 3.
// Otherwise a look at the step on a map without missions would lose its data.
TEST_F(EditorFeatureStepsTest, WithoutMissionsTheProgressListsAreEmptyAndTheStepUnchanged) {
    module->missions()->Read({{"missions", eng::Json::array()}});
    auto node = std::make_shared<MissionProgressNode>();
    node->id = "m1";
    node->progress = 3;
    auto d = Open<MissionProgressNodeDialog>(node, MissionProgressNode::dialog);
    ASSERT_TRUE(d && d->wrapper);
    EXPECT_EQ(d->wrapper->missions->Count(), 0);
    EXPECT_EQ(d->wrapper->progresses->Count(), 0);
    EXPECT_EQ(node->id, "m1");
    EXPECT_EQ(node->progress, 3);
}

TEST_F(EditorFeatureStepsTest, TheUnlockListFallsBackToTheFirstRowAndTheHandInStoresItsTexts) {
    auto unlock = std::make_shared<UnlockFunctionNode>();
    unlock->functionId = "99";
    auto u = Open<UnlockFunctionNodeDialog>(unlock, UnlockFunctionNode::dialog);
    ASSERT_TRUE(u && u->wrapper);
    EXPECT_EQ(Options(*u->wrapper->Dropdown_id), (std::vector<std::string>{"7: 商店", "49: 奇观"}));
    EXPECT_EQ(unlock->functionId, "7") << "no such row: the first";
    u->wrapper->Dropdown_id->set_value(1);
    EXPECT_EQ(unlock->functionId, "49");
    // Closing with Hide reports nothing, which is why `written` holds exactly one entry after the
    // hand-in's Confirm below.
    u->Hide();
    step(2);

    auto submit = std::make_shared<SubmitNode>();
    submit->title = "交粮";
    submit->resources = "5,1,10";
    auto s = Open<SubmitNodeDialog>(submit, SubmitNode::dialog);
    ASSERT_TRUE(s && s->wrapper);
    EXPECT_EQ(s->wrapper->InputField_title->text(), "交粮");
    EXPECT_EQ(s->wrapper->InputField_resources->text(), "5,1,10");
    // The resources field takes free text: what is typed goes into the JSON as it stands, without
    // a check of the "type,id,count" form.
    Type(*s->wrapper->InputField_resources, "not checked");
    Type(*s->wrapper->InputField_title, "交钱");
    FrameOf(s->wrapper->Frame.get()).confirmBtn()->onClick().invoke();
    step(2);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0]["title"], "交钱");
    EXPECT_EQ(written[0]["resources"], "not checked");
}

TEST_F(EditorFeatureStepsTest, TheMissionStoreListsInOrderAndRefusesAKeyItHolds) {
    SeedMissions();
    // This `store` hides the fixture's folder path of the same name for the rest of the test.
    MissionConfig& store = *module->missions();
    auto all = store.GetAllMission();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->key, "m1");
    all.pop_back();
    EXPECT_EQ(store.GetAllMission().size(), 2u) << "a new list each time";

    auto fresh = std::make_shared<MissionItem>();
    // The empty key counts as a key like any other: the first Add takes it and the second is
    // refused with false and an error in the log.
    EXPECT_TRUE(store.Add("", fresh));
    auto second = std::make_shared<MissionItem>();
    second->rewards = "5,1,1";
    EXPECT_FALSE(store.Add("", second)) << "a key held is refused";
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "mission key already present, not added: "));
    EXPECT_EQ(store.GetMissionConfig(""), fresh) << "and changes nothing";
    // Removal keeps the order of the remaining missions, and an added one stands at the end.
    store.Remove("m1");
    std::vector<std::string> keys;
    for (const auto& m : store.GetAllMission()) keys.push_back(m->key);
    EXPECT_EQ(keys, (std::vector<std::string>{"m2", ""}));
}

}  // namespace
