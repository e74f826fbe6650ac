// The map editor's files read back by the game: a small project edited
// through the editor's own views and dialogs (a new unit with a flow and a
// variable step, terrain, a mission on the unit, a new global variable),
// saved, then read by a fresh client in player mode through the map module.
// A second save changes no byte, the Convert variant reads back at its new
// size, and the saved files pass the saved-map check.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/ClassRegistry.h"
#include "app/hooks/LayerHooks.h"
#include "data/ZRResources.h"
#include "data/LogicCache.h"
#include "engine/paths.h"
#include "engine/ui/pointer_driver.h"
#include "flow/FlowConditions.h"
#include "framework/ReflectFactory.h"
#include "framework/ZRHotAppDomain.h"
#include "flow/steps/ValueSteps.h"
#include "tests/support/alert_box.h"
#include "tests/support/client_factory.h"
#include "tests/support/config_db.h"
#include "tests/support/editor_templates.h"
#include "tests/support/saved_map_check.h"
#include "tests/support/step_dialog_templates.h"
#include "tests/support/tilemap_grid.h"
#include "tests/tools/editor_fixture.h"
#include "tilemap/TilemapModule.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMTile.h"
#include "tilemap/engine/ZRTMTileMap.h"
#include "tools/editor/EditImageDialog.h"
#include "tools/editor/EditMapWidgets.h"
#include "tools/editor/EditMissionDialog.h"
#include "tools/editor/EditTileMapUIView.h"
#include "tools/editor/EditUnitDialog.h"
#include "tools/editor/EditVariableDialog.h"
#include "tools/editor/FlowDetailsPage.h"
#include "tools/editor/VariableStepDialogs.h"
#include "ui/core/UIRoot.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/ChoiceWidgets.h"

namespace {

namespace tpl = testing_support::award_templates;
namespace et = testing_support::editor_templates;
namespace sdt = testing_support::step_dialog_templates;

// Works as a chain: SetUp writes a nearly empty project, EditAndSave fills it through the widgets,
// and ReadBackAsPlayer resets the engine and loads the same files again. The tests start with
// EditAndSave, which leaves the new unit's uid and a refresh count in the fixture for later
// checks. Anything that needs the editor, such as a second save or the conversion, has to come
// before ReadBackAsPlayer, since that drops the view. The files listed here are the ones compared
// byte for byte between two saves.
const std::vector<std::string> kRoundTripFiles{"map_195.json", "mission.json", "globalValueConfig.json", "globalToggleConfig.json"};

// Holds both sides of the round trip: the editor's view while editing, then the module of the
// client that reads the files back.
class EditorRoundTripTest : public testing_support::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        WriteMainViewTemplates();
        et::WriteImageDialogs(store);
        sdt::WriteConditionTemplates(store);
        sdt::WriteDialogueStepTemplates(store);
        sdt::WriteValueAndMapStepTemplates(store);
        sdt::WriteFlowPageTemplates(store);
        sdt::WriteUnitDialogTemplate(store);
        sdt::WriteMissionEditorTemplates(store);
        // The one sprite the picker's Building page is expected to offer; its folder and file name
        // make up "Building/house".
        tpl::WriteTemplate(store, "BuildOut/Maps/Sprites/Building/house.prefab", tpl::Node("house", {tpl::Rect(64, 64), tpl::Type("Image")}));
        OpenProjectDb(device_root / "config.db");
        // Four rows of five columns, so tiles 0 to 19. Terrains and units start empty, so whatever
        // is read back later came from the edit.
        WriteConfig("map_195.json",
                    R"({"map":{"path":"Maps/195/bg","id":"195","row":4,"col":5,"mapName":"m195","mapFolder":"Maps/195",)"
                    R"("cameraDefaultViewHeight":10,"fow":false,"candela":false},"terrains":"","units":[],"discoveries":[]})");
        // A second map that the edit leaves alone; the saved-map check is run over it together
        // with map 195.
        WriteConfig("map_101.json",
                    R"({"map":{"path":"Maps/101/bg","id":"101","row":3,"col":3,"mapName":"m101","mapFolder":"Maps/101",)"
                    R"("cameraDefaultViewHeight":10,"fow":false,"candela":false},"terrains":"","units":[],"discoveries":[]})");
        WriteConfig("mission.json", R"({"missions":[]})");
        // Three values with indices 0 to 2. The flow step will point at index 2, main1_6, and the
        // edit later adds index 3.
        WriteConfig("globalValueConfig.json",
                    R"({"values":[{"name":"main1_1","value":0},{"name":"main1_2","value":0},{"name":"main1_6","value":0}]})");
        // The edit doesn't touch the toggles, so this exact text is expected back after the saves.
        WriteConfig("globalToggleConfig.json", R"({"toggles":[{"name":"t1","toggle":true}]})");
        testing_support::LoadModule<TilemapModule>();
        // Fixed because ClickTile turns map positions into screen points.
        eng::Screen::set_size(1920, 1080);
    }
    void TearDown() override {
        // HasFailure covers failed EXPECT_ checks as well as fatal ones. The log is printed before
        // the base class tears down.
        if (HasFailure())
            for (const auto& e : log->entries())
                if (e.level >= eng::LogLevel::Warning) std::fprintf(stderr, "LOG %s\n", e.text.c_str());
        EditorTest::TearDown();
    }

    // The project's configuration: two maps, two language rows, no map-item
    // row for "npc_a" and one dialogue row.
    static void OpenProjectDb(const std::filesystem::path& file) {
        testing_support::OpenConfigDb(file, {{"t_adv_map_info",
                                              {"id", "mapPath", "mapName", "GroupId"},
                                              {{"195", "map_195", "桃源", "1"}, {"101", "map_101", "", "1"}}},
                                             {"t_language_map", {"id", "desc"}, {{"1001", "寻找村长"}, {"1002", "对话"}}},
                                             {"t_map_item_info", {"id", "sortId", "mark", "path"}, {}},
                                             {"t_dialogue_pool",
                                              {"id", "sort_id", "talker_name", "talker_head", "map_item_id", "talk_content"},
                                              {{"d1", "1", "村长", "npc", "0", "你好"}}}});
        // Rows cached from a database opened earlier must not answer for this one; the helper runs
        // once for the editor and again for the player.
        LogicCacheNoHot::Clear();
    }
    // Raw text in a fixed file order, so a plain comparison also catches changes in formatting or
    // key order.
    std::vector<std::string> SavedBytes() const {
        std::vector<std::string> out;
        for (const auto& f : kRoundTripFiles) out.push_back(Read(Config(f)));
        return out;
    }

    // Calls the click handler directly, without a pointer or hit test. A null button fails here,
    // but the caller carries on.
    static void Press(UIButton* button) {
        ASSERT_NE(button, nullptr);
        eng::PointerEventData data;
        button->OnPointerClick(data);
    }
    void Bar(const std::string& title) {
        ClickBar(*view, title);
        step(2);
    }
    void Save() {
        Bar("文件");
        Entry("保存", true);
        step(2);
    }
    // A primary click on `tile` through the map camera.
    void ClickTile(int tile) {
        // GetTile is asked only when a map is loaded; without one the assertion below reports the
        // tile number.
        ZRTMTile* t = ZRTileMapEngine::map() ? ZRTileMapEngine::map()->GetTile(tile) : nullptr;
        ASSERT_NE(t, nullptr) << tile;
        // The driver gets the fixture's step as its callback, so frames can run during the click.
        eng::ui::PointerDriver driver([this] { step(1); });
        driver.click(testing_support::MapScreenPoint(t->mapPosition()));
    }
    // Finds dialogs that are fetched by type instead of through an accessor of the view. If
    // several are shown the last one found wins, and the result is null if none is.
    template <class D>
    static std::shared_ptr<D> Shown() {
        std::shared_ptr<D> found;
        for (const auto& d : HotGameObjectExt::GetHotComponentsInChildren<D>(*UIRoot::Instance()->gameObject, true))
            if (d->shown()) found = d;
        return found;
    }
    static void Type(eng::InputField& field, const std::string& text) {
        // Emptied first, so the typed text replaces the old content.
        field.set_text("");
        eng::InputFieldDriver::type_text(field, text);
    }
    // Clicks variable `index` on the first page of the shared variable editor.
    static void ClickVariable(int index) {
        auto editor = EditTileMapUIView::EditVariableDialog();
        ASSERT_TRUE(editor && editor->shown());
        // On the first group an item's position equals the variable's index, which is what lets
        // callers pass the index straight through.
        ASSERT_EQ(editor->wrapper->grid->selectedGroup(), 0);
        dynamic_cast<UIButton*>(editor->wrapper->grid->items->GetItemByIndex(index))->onClick().invoke();
    }

    // Scenario steps 1 to 6: the whole edit, then the save.
    void EditAndSave() {
        view = Enter();
        ASSERT_TRUE(view && view->wrapper);
        ASSERT_TRUE(EditTileMapUIView::current());
        ASSERT_EQ(EditTileMapUIView::current()->id, "195");
        // One gizmo per tile: 4 x 5 = 20.
        ASSERT_EQ(view->gizmoses.size(), 20u);

        // The unit: a double click on the empty tile 7.
        ClickTile(7);
        // The second click comes 0.3 seconds after the first, and the pair must still open the
        // unit dialog.
        Wait(0.3f);
        ClickTile(7);
        step(2);
        auto unitDialog = EditTileMapUIView::EditUnitDialog();
        ASSERT_TRUE(unitDialog->shown() && unitDialog->wrapper);
        auto& uw = *unitDialog->wrapper;
        Type(*uw.InputField_tag, "npc_a");
        ASSERT_EQ(unitDialog->unit->type, "Terrain") << "a tag without a map-item row";
        // The tag gave no type of its own, so the type is chosen by hand; option 1 is "Npc".
        uw.Dropdown_type->set_value(1);
        ASSERT_EQ(unitDialog->unit->type, "Npc");
        Press(uw.addBtn.get());
        step(2);
        // The page is looked up after the add button, as it exists only once the unit has a flow.
        auto pages = HotGameObjectExt::GetHotComponentsInChildren<FlowDetailsPage>(unitDialog->content(), true);
        ASSERT_EQ(pages.size(), 1u);
        auto& pw = *pages[0]->wrapper;
        Type(*pw.InputField_nameKey, "1002");
        pw.Dropdown_trigger->set_value(1);
        pw.Toggle_nametop->set_is_on(true);
        pw.Toggle_flagbattle->set_is_on(true);
        // The image through the sprite picker's Building page.
        pw.Btn_npc->on_click.invoke();
        step(2);
        auto images = EditTileMapUIView::EditImageDialog();
        ASSERT_TRUE(images->shown());
        UITabs& tabs = *images->wrapper->tabs.get();
        // The tab is worked out from the sprite's path, so the test doesn't depend on the order of
        // the tabs.
        tabs.SetSelectedIndex(EditImageDialog::TabOf("Building/house"));
        step(1);
        auto* sprites = dynamic_cast<SpritesPage*>(tabs.GetPage(tabs.selectedIndex()));
        ASSERT_TRUE(sprites);
        ASSERT_EQ(sprites->sprites, std::vector<std::string>{"Building/house"});
        Press(dynamic_cast<UIButton*>(sprites->wrapper->sprites->GetItemByIndex(0)));
        Press(images->wrapper->Frame->confirmBtn());
        step(2);
        // "变量操作" inserted at the end marker: variable 2, value 5.
        auto* end = dynamic_cast<UIButton*>(pw.events->GetItemByIndex(0));
        Press(end);
        step(1);
        // Two presses one frame apart act as the double click that opens the choice of step kinds.
        Press(end);
        step(2);
        auto kinds = EditTileMapUIView::NodeSelectDialog();
        ASSERT_TRUE(kinds->shown());
        // The grid shows the kinds in the order of keys, so the position found here is also the
        // item to press.
        const auto kind = std::find(kinds->keys.begin(), kinds->keys.end(), ChangeValueNode::Command);
        ASSERT_NE(kind, kinds->keys.end());
        Press(dynamic_cast<UIButton*>(kinds->wrapper->selects->GetItemByIndex(static_cast<int>(kind - kinds->keys.begin()))));
        step(2);
        auto setValue = Shown<ChangeValueNodeDialog>();
        ASSERT_TRUE(setValue && setValue->wrapper);
        setValue->wrapper->Btn_conds->on_click.invoke();
        step(2);
        ClickVariable(2);
        Press(EditTileMapUIView::EditVariableDialog()->wrapper->frame->confirmBtn());
        step(2);
        // The step keeps the variable's index, not its name, so the variables' order must survive
        // the save.
        ASSERT_EQ(setValue->node->index, 2);
        Type(*setValue->wrapper->InputField_value, "5");
        Press(setValue->wrapper->Frame->confirmBtn());
        step(2);
        // The step's own dialog is confirmed first and the unit's last; the unit is looked up in
        // the map only after that.
        Press(uw.Frame->confirmBtn());
        step(2);
        ASSERT_FALSE(unitDialog->shown());
        auto made = EditTileMapUIView::current()->Find("npc_a");
        ASSERT_TRUE(made);
        // The uid is produced by the editor and can't be known beforehand, so it is kept for the
        // later comparisons.
        uid = made->uid;

        // Terrain on tiles 0 and 4.
        Bar("路基");
        ClickTile(0);
        ClickTile(4);
        Bar("事件");

        // The mission on the new unit, applied.
        Bar("任务");
        auto missions = EditTileMapUIView::EditMissionDialog();
        ASSERT_TRUE(missions->shown() && missions->wrapper);
        missions->wrapper->add->onClick().invoke();
        step(1);
        // A mission is added without a key, so it is named before its step is filled in.
        Type(*missions->wrapper->InputField_name, "main_1");
        UITabs& missionTabs = *missions->wrapper->missions.get();
        auto* page = dynamic_cast<EditMissionPage*>(missionTabs.GetPage(missionTabs.selectedIndex()));
        ASSERT_TRUE(page && page->wrapper);
        page->wrapper->addProgressBtn->onClick().invoke();
        step(1);
        Type(*missions->wrapper->InputField_titleKey, "1001");
        eng::Dropdown& maps = *missions->wrapper->Dropdown_map;
        // Searched by text, so the test doesn't rely on where the map stands in the list.
        const auto map195 = std::find_if(maps.options.begin(), maps.options.end(), [](const auto& o) { return o.text == "195"; });
        ASSERT_NE(map195, maps.options.end());
        maps.set_value(static_cast<int>(map195 - maps.options.begin()));
        // Entry 0 is the blank unit and entry 1 the new one. The project's Save has not run yet,
        // and the unit is already offered.
        ASSERT_EQ(missions->unitUids, (std::vector<std::string>{"", uid}));
        missions->wrapper->Dropdown_unit->set_value(1);
        missions->wrapper->Frame->applyBtn()->onClick().invoke();
        step(1);
        ASSERT_NE(Read(Config("mission.json")).find("main_1"), std::string::npos) << "Apply writes mission.json";
        missions->wrapper->Frame->confirmBtn()->onClick().invoke();
        step(2);

        // The variables grown to 4, the last named.
        Bar("全局变量");
        auto variables = EditTileMapUIView::EditVariableDialog();
        ASSERT_TRUE(variables->shown());
        variables->wrapper->editBtn->onClick().invoke();
        step(2);
        ChangeVariableRangeDialog& count = *variables->changeVariableRangeDialog;
        Type(*count.wrapper->InputField_value, "4");
        count.wrapper->Btn_confirm->on_click.invoke();
        step(2);
        // Index 3 exists only once the count has grown from 3 to 4.
        ClickVariable(3);
        Type(*variables->wrapper->InputField_name, "other1_x");
        Press(variables->wrapper->frame->confirmBtn());
        step(2);

        // Taken after the mission dialog's apply, which refreshes the asset database itself, so
        // the difference belongs to Save alone.
        refreshesBefore = eng::paths::asset_database_refreshes();
        log->clear();
        Save();
    }

    // A fresh client on the same project files, in player mode: the map
    // module entered and map 195 read.
    std::shared_ptr<TileGrid> ReadBackAsPlayer() {
        // Released before the reset, so the view doesn't outlive the engine it was built on.
        view = nullptr;
        eng::Engine::instance().reset();
        RegisterLayerHooks();
        // The function returns a value, which rules out ASSERT_ here; callers check the returned
        // grid.
        EXPECT_FALSE(eng::App::is_editor());
        // The client's start-up, reading the project's asset folder as its store.
        eng::assets::BuiltIn::set_root(store);
        RegisterAllClasses();
        ZRHotAppDomain::Init(std::make_shared<HotInterfaceDelegate>(), std::make_shared<HotInterfaceAdapters>(),
                             std::make_shared<HotInterfaceCLRBinding>(), "");
        // Emptied before it is filled, so that the reader builds its objects from the client's
        // classes alone.
        ReflectFactory::Clear();
        testing_support::FillFactoryWithClientClasses();
        ZRResources::Init(ZRBundleType::Full);
        // A separate database file with the same rows as the editor's.
        OpenProjectDb(device_root / "player_config.db");
        reader = testing_support::LoadModule<TilemapModule>();
        // Entering comes before Load: it reads the mission, value and toggle files that the tests
        // inspect through reader.
        reader->OnEnter();
        return reader->Load("195");
    }
    // The result points into the grid, so the grid has to outlive it; null means that no unit
    // stands on that tile.
    static const TileUnit* UnitOn(const TileGrid& grid, int pivot) {
        for (const auto& u : grid.units)
            if (u->location == pivot) return u.get();
        return nullptr;
    }
    // Works on a copy. Used where the order of the saved tiles is not part of the check.
    static std::vector<int> Sorted(std::vector<int> v) {
        std::sort(v.begin(), v.end());
        return v;
    }

    std::shared_ptr<EditTileMapUIView> view;
    std::shared_ptr<TilemapModule> reader;
    // Passed on through the fixture because a function that uses ASSERT_ has to return void.
    std::string uid;
    int refreshesBefore = 0;
};

TEST_F(EditorRoundTripTest, WhatTheEditorSavesTheGameReadsBackFieldByField) {
    EditAndSave();
    // A fatal failure inside EditAndSave ends only that function, so the test has to stop itself.
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "保存成功！\nMapID:195\nMapName:map_195\nPath:" + Config("map_195.json").generic_string()));
    EXPECT_EQ(eng::paths::asset_database_refreshes(), refreshesBefore + 1);
    const std::vector<std::string> first = SavedBytes();
    // Nothing is edited in between, so uids, ordering and number formats all have to come out the
    // same.
    Save();
    EXPECT_EQ(SavedBytes(), first) << "a save without edits changes no byte";
    EXPECT_EQ(testing_support::CheckSavedMaps(Config(""), {"map_195.json", "map_101.json"}), std::vector<std::string>{});

    const auto grid = ReadBackAsPlayer();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->row, 4);
    EXPECT_EQ(grid->col, 5);
    EXPECT_EQ(Sorted(grid->terrains), (std::vector<int>{0, 4}));
    ASSERT_EQ(grid->units.size(), 1u);
    const TileUnit& unit = *grid->units[0];
    EXPECT_EQ(unit.uid, uid);
    EXPECT_EQ(unit.location, 7);
    EXPECT_EQ(unit.type, "Npc");
    EXPECT_EQ(unit.tag(), "npc_a");
    EXPECT_FALSE(unit.custom);
    ASSERT_EQ(unit.flows.size(), 1u);
    const Flow& flow = *unit.flows[0];
    EXPECT_EQ(static_cast<int>(flow.trigger), 1);
    EXPECT_EQ(flow.ui, 65);
    EXPECT_EQ(flow.nameKey, "1002");
    EXPECT_EQ(flow.image, "Building/house");
    // The edit added no conditions: a new flow brings these four, in this order, all switched off.
    ASSERT_EQ(flow.conditions.size(), 4u);
    EXPECT_TRUE(std::dynamic_pointer_cast<GlobalVarsCondition>(flow.conditions[0]) &&
                std::dynamic_pointer_cast<GlobalVarsCondition>(flow.conditions[1]) &&
                std::dynamic_pointer_cast<ToggleCondition>(flow.conditions[2]) &&
                std::dynamic_pointer_cast<OtherCondition>(flow.conditions[3]));
    for (const auto& c : flow.conditions) EXPECT_FALSE(c->enable);
    // The page's end marker is not a step and must not appear among the saved nodes.
    ASSERT_EQ(flow.nodes().size(), 1u);
    auto set = std::dynamic_pointer_cast<ChangeValueNode>(flow.nodes()[0]);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->index, 2);
    EXPECT_EQ(set->value, 5);
    EXPECT_EQ(set->level, 0);

    ASSERT_TRUE(reader->missions());
    const auto all = reader->missions()->GetAllMission();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->key, "main_1");
    ASSERT_EQ(all[0]->contents.size(), 1u);
    EXPECT_EQ(all[0]->contents[0].title, "1001");
    EXPECT_EQ(all[0]->contents[0].map, "195");
    // The unit's uid is stored in two files, and both must hold the same value for the mission to
    // find its unit.
    EXPECT_EQ(all[0]->contents[0].npc, uid);
    ASSERT_EQ(reader->values_config()->Count(), 4);
    EXPECT_EQ(reader->values_config()->GetValue(3)->name, "other1_x");
    EXPECT_EQ(reader->values_config()->GetValue(3)->value, 0);
    // The older variables keep their places when the list grows, so the step's index 2 still means
    // main1_6.
    EXPECT_EQ(reader->values_config()->GetValue(2)->name, "main1_6");
    ASSERT_EQ(reader->toggles_config()->Count(), 1);
    EXPECT_EQ(reader->toggles_config()->GetToggle(0)->name, "t1");
    EXPECT_TRUE(reader->toggles_config()->GetToggle(0)->toggle);
    EXPECT_EQ(Read(Config("globalToggleConfig.json")), R"({"toggles":[{"name":"t1","toggle":true}]})");
}

// The old 4 x 5 map sits inside the new grid with 3 rows added on each side and 4 columns on each
// side: 4 + 2 x 3 = 10 rows and 5 + 2 x 4 = 13 columns. The fence runs along the old map's outer
// rows and columns, now rows 3 and 6 and columns 4 and 8.
TEST_F(EditorRoundTripTest, TheConvertedMapReadsBackAtItsNewSizeWithItsUnitTerrainsAndFences) {
    EditAndSave();
    ASSERT_FALSE(HasFatalFailure());
    Bar("转换");
    EXPECT_EQ(alert_testing::AlertText(), "确认转换？");
    // No Save follows: once the question is confirmed, the converted map must already be on disk
    // for the checks below.
    alert_testing::ClickOk();
    step(2);
    EXPECT_EQ(testing_support::CheckSavedMaps(Config(""), {"map_195.json", "map_101.json"}), std::vector<std::string>{});

    const auto grid = ReadBackAsPlayer();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->row, 10);
    EXPECT_EQ(grid->col, 13);
    ASSERT_TRUE(UnitOn(*grid, 58)) << "tile 7 (row 1, column 2) moved to (1+3)x13+(2+4)";
    EXPECT_EQ(UnitOn(*grid, 58)->uid, uid);
    EXPECT_EQ(grid->units.size(), 1u);
    const auto has = [&](int tile) { return std::find(grid->terrains.begin(), grid->terrains.end(), tile) != grid->terrains.end(); };
    // Old row 0, column 0 moves to row 3, column 4: 3 x 13 + 4 = 43. Tile 4 lands on column 8,
    // which gives 47.
    EXPECT_TRUE(has(43)) << "terrain 0";
    EXPECT_TRUE(has(47)) << "terrain 4";
    std::vector<int> fence;
    // Each tile is visited once, so the crossings are not counted twice: 2 x 13 + 2 x 10 - 4 = 42
    // tiles.
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 13; ++c)
            if (r == 3 || r == 6 || c == 4 || c == 8) fence.push_back(r * 13 + c);
    for (int tile : fence) EXPECT_TRUE(has(tile)) << "fence tile " << tile;
    // Both old terrain tiles land on the fence (row 3, columns 4 and 8): nothing else.
    EXPECT_EQ(grid->terrains.size(), fence.size());
}

TEST_F(EditorRoundTripTest, TheSavedMapCheckFindsExactlyTheTwoFaultsOfASeededBadFile) {
    EditAndSave();
    ASSERT_FALSE(HasFatalFailure());
    // The file has to pass before it is spoiled, so that both errors below come from the two
    // changes alone.
    ASSERT_EQ(testing_support::CheckSavedMaps(Config(""), {"map_195.json"}), std::vector<std::string>{});
    // The unit moved past the grid and its variable step past the 4 values.
    eng::Json bad = eng::json::parse(Read(Config("map_195.json")));
    ASSERT_EQ(bad["units"].size(), 1u);
    // The grid has 4 x 5 = 20 tiles, 0 to 19, so 20 is the first position outside it.
    bad["units"][0]["pivot"] = 20;
    eng::Json& steps = bad["units"][0]["flows"][0]["nodes"];
    ASSERT_EQ(steps.size(), 1u);
    ChangeValueNode beyond;
    // Read and written back through the node class, so the step keeps the form the editor saves
    // and only its index differs.
    beyond.Read(steps[0]);
    // Four values have indices 0 to 3, so 4 is the first one past the end.
    beyond.index = 4;
    steps[0] = beyond.Write();
    tpl::WriteFile(Config("map_195.json"), eng::json::dump(bad));
    const auto errors = testing_support::CheckSavedMaps(Config(""), {"map_195.json"});
    // Exactly two: the bad pivot must not keep the check from going on to the unit's flows, and
    // neither fault may be reported twice.
    ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
    EXPECT_EQ(errors[0], "map_195.json: unit " + uid + ": pivot 20 outside the grid");
    EXPECT_EQ(errors[1], "map_195.json: unit " + uid + ": flow 0: variable 4 outside the 4 values");
}

}  // namespace
