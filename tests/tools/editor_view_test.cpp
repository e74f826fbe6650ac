// The map editor's main view in editor mode over a project folder: entry
// under "EditTileMap", the menu bar, the click steps on a tile (terrain mode,
// double click, the context menu), the unit commands and the unit editor's
// working copy, Convert, and the save read back from the project.
#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data/LogicCache.h"
#include "engine/paths.h"
#include "tests/support/alert_box.h"
#include "tests/support/config_db.h"
#include "tests/support/step_dialog_templates.h"
#include "tests/tools/editor_fixture.h"
#include "tilemap/TilemapModule.h"
#include "tilemap/TilemapUtils.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMCamera.h"
#include "tilemap/engine/ZRTMGestureTrigger.h"
#include "tilemap/engine/ZRTMTile.h"
#include "tilemap/engine/ZRTMTileMap.h"
#include "engine/ui/pointer_driver.h"
#include "tests/support/tilemap_grid.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "tools/editor/EditMapWidgets.h"
#include "tools/editor/DialogueStepDialogs.h"
#include "tools/editor/EditTileMapUIView.h"
#include "ui/widgets/ChoiceWidgets.h"
#include "ui/core/UIRoot.h"

namespace {

namespace tpl = testing_support::award_templates;
namespace et = testing_support::editor_templates;

// Builds the JSON text of a map file. The units argument is spliced in raw between the array
// brackets, so several units must arrive already joined by commas, and an empty string gives an
// empty array. Nothing is escaped.
std::string MapFile(const std::string& id, int row, int col, const std::string& units, const std::string& terrains = "") {
    return R"({"map":{"id":")" + id + R"(","row":)" + std::to_string(row) + R"(,"col":)" + std::to_string(col) +
           R"(},"terrains":")" + terrains + R"(","units":[)" + units + "]}";
}
// The pivot is the tile number the unit stands on once loaded: pivot 2 is found again as location
// 2. The flow list is empty, so a unit made here has no preview sprite on its marker.
std::string Unit(const std::string& uid, int pivot, const std::string& type) {
    return R"({"uid":")" + uid + R"(","pivot":)" + std::to_string(pivot) + R"(,"type":")" + type +
           R"(","layer":0,"tag":"","flows":[]})";
}

// Fixture for the tests below. SetUp writes the map table, four maps, a sprite prefab and the
// configuration files, but the view itself is made by Enter in each test, so a test can still
// change a file before it is read. The helpers go through the static accessors of
// EditTileMapUIView and therefore need a test to have entered first.
class EditorViewTest : public testing_support::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        WriteMainViewTemplates();
        OpenMaps("m/e");
        // Map 195 has 10 rows of 20 columns, so its tiles are 0 to 199 and a tile number is row *
        // 20 + column. Units stand on tiles 0, 2 and 3, and terrain tile 21 is row 1, column 1.
        // Many numbers in the tests depend on this layout.
        WriteConfig("m/m195.json", MapFile("195", 10, 20,
                                               Unit("u0", 0, "Npc") + "," + Unit("u2", 2, "Box") + "," +
                                                   R"({"uid":"u3","pivot":3,"type":"Npc","layer":0,"tag":"",)"
                                                   R"("flows":[{"nodes":[],"conditions":[],"image":"Monster/x","reverse":true}]})",
                                               "21"));
        WriteConfig("m/a.json", MapFile("A", 2, 2, ""));
        // The sprite that the flow of unit u3 names as Monster/x. Its root node is called x, which
        // is the name the marker test looks for under the preview loader.
        tpl::WriteTemplate(store, "BuildOut/Maps/Sprites/Monster/x.prefab", tpl::Node("x", {tpl::Rect(40, 40), tpl::Type("Image")}));
        // The single unit stands on tile 1. The save test deletes it and expects an empty unit
        // list in the written file.
        WriteConfig("m/b.json", MapFile("B", 2, 2, Unit("b1", 1, "Npc")));
        WriteConfig("m/e.json", MapFile("E", 2, 2, ""));
        WriteConfig("mission.json", R"({"missions":[{"key":"m1","progress":3}]})");
        // Both global files hold one entry, which the entry test counts. The save test compares
        // the written text with exactly these strings, so key order and the absence of spaces
        // matter here.
        WriteConfig("globalValueConfig.json", R"({"values":[{"name":"a","value":1}]})");
        WriteConfig("globalToggleConfig.json", R"({"toggles":[{"name":"t","toggle":true}]})");
        module = testing_support::LoadModule<TilemapModule>();
    }
    void TearDown() override {
        // The collected log is printed before the base class tears down, and just for a failed
        // test, so a passing run stays quiet.
        if (HasFailure())
            for (const auto& e : log->entries())
                if (e.level >= eng::LogLevel::Warning) std::fprintf(stderr, "LOG %s\n", e.text.c_str());
        EditorTest::TearDown();
    }

    // Fills the map table, with the path of map E as a parameter so that a test can call this
    // again and change it under a running editor. The row order 195, A, B, E is also the order of
    // the map picker, where the save test picks A as row 1 and B as row 2.
    void OpenMaps(const std::string& mapPathOfE) {
        testing_support::OpenConfigDb(device_root / "config.db",
                                      {{"t_adv_map_info",
                                        {"id", "mapName", "mapPath", "GroupId"},
                                        {{"195", "新手村", "m/m195", "G1"},
                                         {"A", "甲", "m/a", "G2"},
                                         {"B", "乙", "m/b", "G2"},
                                         {"E", "戊", mapPathOfE, "G3"}}},
                                       {"t_language_map", {"id", "desc"}, {}},
                                       {"t_map_item_info", {"id", "sortId", "mapId"}, {}}});
        // Drops what the logic cache holds, so that later lookups see the rows just written and
        // not those of an earlier call.
        LogicCacheNoHot::Clear();
    }
    // Looks in the map being edited at the moment of the call, so after an import or a conversion
    // it searches the new map. Working copies in the unit editor are not found here until they are
    // committed.
    static std::vector<std::shared_ptr<TileUnit>> UnitsOn(int tile) {
        return EditTileMapUIView::current()->FindAll([tile](const TileUnit& u) { return u.location == tile; });
    }
    static bool UnitEditorShown() { return EditTileMapUIView::EditUnitDialog()->shown(); }
    // Hides the dialog without calling its callback, so edits that were not committed stay off the
    // map. The assertion inside returns from this helper alone; the calling test goes on after a
    // failure.
    void CloseUnitEditor() {
        EditTileMapUIView::EditUnitDialog()->Hide();
        step(2);
        ASSERT_FALSE(UnitEditorShown());
    }

    std::shared_ptr<TilemapModule> module;
};

TEST_F(EditorViewTest, EnteringLoadsTheConfigurationsMakesTheDialogsAndShowsMap195UnderTheMenuBar) {
    // A scene with the player's map name is made beforehand, and its presence is checked before
    // Enter. Without that check the later expectation that it is gone would also hold if it had
    // never been loaded.
    eng::Scenes::create("Map_Player");
    auto loaded = [] {
        for (eng::Scene* scene : eng::Scenes::loaded())
            if (scene->name() == "Map_Player") return true;
        return false;
    };
    ASSERT_TRUE(loaded());
    auto view = Enter();
    step(2);
    EXPECT_FALSE(loaded()) << "the player's map is unloaded";
    ASSERT_TRUE(view && view->wrapper && view->wrapper->top.get());
    ASSERT_TRUE(EditTileMapUIView::current());
    EXPECT_EQ(EditTileMapUIView::current()->id, "195");
    // One value and one toggle, as written by SetUp, show that both configuration files were read
    // on entry.
    EXPECT_EQ(module->values_config()->Count(), 1);
    EXPECT_EQ(module->toggles_config()->Count(), 1);
    EXPECT_TRUE(EditTileMapUIView::ConditionSelectDialog() && EditTileMapUIView::LevelConditionDialog() &&
                EditTileMapUIView::GlobalVarsConditionDialog() && EditTileMapUIView::NodeSelectDialog() &&
                EditTileMapUIView::EditUnitDialog() && EditTileMapUIView::EditMissionDialog() &&
                EditTileMapUIView::EditVariableDialog() && EditTileMapUIView::EditImageDialog() &&
                EditTileMapUIView::TilemapSelectDialog());
    std::vector<std::string> titles;
    for (int i = 0; i < Bar(*view).Count(); ++i) titles.push_back(Title(Bar(*view).GetItemByIndex(i)));
    EXPECT_EQ(titles, (std::vector<std::string>{"文件", "编辑", "全局变量", "全局开关", "任务", "事件", "路基", "转换"}));
    EXPECT_FALSE(dynamic_cast<UIButton*>(Bar(*view).GetItemByIndex(3))->enable()) << "全局开关 is never enabled";
    ClickBar(*view, "文件");
    // Entry with one argument reports whether the open menu's entry can be chosen; with true as
    // the second argument it also chooses it. Here the states are just read.
    EXPECT_FALSE(Entry("新建"));
    EXPECT_FALSE(Entry("移除"));
    EXPECT_TRUE(Entry("导入"));
    EXPECT_TRUE(Entry("保存"));
    ClickBar(*view, "全局变量");
    step(2);
    EXPECT_TRUE(EditTileMapUIView::EditVariableDialog()->shown());
    EXPECT_EQ(EditTileMapUIView::EditVariableDialog()->current, 0);
    EXPECT_FALSE(EditTileMapUIView::EditVariableDialog()->callback) << "the main view picks nothing";
    ClickBar(*view, "任务");
    step(2);
    ASSERT_TRUE(EditTileMapUIView::EditMissionDialog()->shown());
    // The mission file holds m1 with progress 3, yet the dialog starts with an empty key and
    // progress 0: opened from the menu bar it has no mission preselected.
    EXPECT_EQ(EditTileMapUIView::EditMissionDialog()->key, "");
    EXPECT_EQ(EditTileMapUIView::EditMissionDialog()->progress, 0);

    // Leaving disposes the shared dialogs.
    auto unitDialog = EditTileMapUIView::EditUnitDialog();
    view->Dispose();
    step(2);
    EXPECT_FALSE(EditTileMapUIView::EditUnitDialog());
    // The pointer taken before Dispose keeps the C++ object alive, so a null test would say
    // nothing about it. IsNone shows that the engine object behind it is destroyed, while the
    // static accessor has been emptied separately.
    EXPECT_TRUE(IsNone(unitDialog));
}

TEST_F(EditorViewTest, EveryTileHasAMarkerShowingItsTerrainItsUnitAndTheTerrainMode) {
    auto view = Enter();
    ASSERT_TRUE(view);
    // One marker for each tile of the 10 by 20 map, with the tile number as the index into the
    // list.
    ASSERT_EQ(view->gizmoses.size(), 200u);
    auto marker = [&](int tile) -> UIWrapper::UIWrapper_GizmosUI& { return *view->gizmoses.at(static_cast<size_t>(tile))->wrapper; };
    // A part counts as shown when the reference is set and its own object is active. The state of
    // its parents is not looked at.
    auto on = [](const auto& ref) { return ref && ref->owner().active_self(); };
    EXPECT_TRUE(on(marker(0).Image_tag));
    EXPECT_EQ(marker(0).Image_tag->color, TilemapUtils::GIZMOS_UNIT_NPC_COLOR);
    EXPECT_TRUE(on(marker(2).Image_tag));
    // Tile 2 holds a Box, not an Npc, so its tag image is shown in the other colour and its text
    // stays empty.
    EXPECT_EQ(marker(2).Image_tag->color, TilemapUtils::GIZMOS_UNIT_TERRAIN_COLOR);
    EXPECT_EQ(marker(2).Text_tag->text, "") << "only an Npc shows its tag";
    EXPECT_FALSE(on(marker(1).Image_tag));
    EXPECT_FALSE(on(marker(1).Text_tag));
    EXPECT_TRUE(on(marker(21).Image_terrain));
    EXPECT_FALSE(on(marker(21).Text_pass));
    EXPECT_FALSE(on(marker(5).Image_terrain));
    // A unit's first flow sprite, mirrored when the flow is reversed.
    ASSERT_EQ(marker(3).GO_loader->transform().child_count(), 1);
    EXPECT_EQ(marker(3).GO_loader->transform().child(0).owner().name(), "x");
    // Mirroring is done by a negative x scale on the sprite. The flow of u3 has reverse set, so
    // the sign is what counts here and not the size.
    EXPECT_LT(marker(3).GO_loader->transform().child(0).local_scale().x, 0);
    EXPECT_EQ(marker(0).GO_loader->transform().child_count(), 0);
    view->RefreshGizmos();
    EXPECT_EQ(marker(3).GO_loader->transform().child_count(), 1) << "a redraw replaces the preview";
    // Each marker stands on its tile of the engine's map.
    ASSERT_TRUE(view->gizmoses[25]->tmSprite);
    EXPECT_EQ(view->gizmoses[25]->tmSprite->locationTile(), 25);
    EXPECT_TRUE(view->gizmoses[25]->transform->is_child_of(ZRTileMapEngine::mapObject()->transform()));

    // Terrain mode swaps the terrain image for a letter: X on a terrain tile such as 21, O on a
    // free one such as 5. Leaving the mode through the events entry swaps them back.
    ClickBar(*view, "路基");
    EXPECT_FALSE(on(marker(21).Image_terrain));
    EXPECT_TRUE(on(marker(21).Text_pass));
    EXPECT_EQ(marker(21).Text_pass->text, "X");
    EXPECT_EQ(marker(5).Text_pass->text, "O");
    // In terrain mode a click toggles the tile, so tile 5 goes from O to X at once, with no
    // explicit redraw. Its terrain image then appears when the mode is left.
    view->ClickTile(5, 0, {});
    EXPECT_EQ(marker(5).Text_pass->text, "X");
    ClickBar(*view, "事件");
    EXPECT_TRUE(on(marker(5).Image_terrain));
    EXPECT_FALSE(on(marker(5).Text_pass));

    // A deleted unit leaves its marker.
    view->ClickTile(2, 1, {});
    Entry("删除", true);
    EXPECT_FALSE(on(marker(2).Image_tag));
}

TEST_F(EditorViewTest, TheMapIsBuiltInTheEngineWithTheCameraLimitsAndOneClickHandlerPerMap) {
    eng::Screen::set_size(1920, 1080);
    auto view = Enter();
    ASSERT_TRUE(view);
    ZRTMCamera* camera = ZRTileMapEngine::camera();
    ASSERT_TRUE(camera && ZRTileMapEngine::map());
    // The last tile of 10 * 20 is 199. Tile 200 has to be missing, which shows that the engine's
    // map has the size given in the file.
    EXPECT_TRUE(ZRTileMapEngine::map()->GetTile(199));
    EXPECT_FALSE(ZRTileMapEngine::map()->GetTile(200));
    EXPECT_FLOAT_EQ(camera->minZoomScale(), 1);
    EXPECT_FLOAT_EQ(camera->maxZoomScale(), 1.5f);
    EXPECT_FLOAT_EQ(camera->currentZoomScale(), 1) << "0.5 bounded into the limits";
    // With the load done by Enter this makes three loads. If each one added its click handler
    // without removing the previous one, the count below would be 3, and a single click would be
    // handled three times.
    view->LoadMap("B");
    view->LoadMap("195");
    ASSERT_TRUE(ZRTileMapEngine::gestureTrigger());
    EXPECT_EQ(ZRTileMapEngine::gestureTrigger()->onClick.size(), 1u) << "handlers never pile up across maps";

    // Two primary clicks on the unit's tile through the map camera.
    eng::ui::PointerDriver driver([this] { step(1); });
    // The point is worked out after the last LoadMap, from the tile and camera in use now. It has
    // to be taken again if another map is loaded.
    const eng::Vec2 at = testing_support::MapScreenPoint(ZRTileMapEngine::map()->GetTile(0)->mapPosition());
    driver.click(at);
    EXPECT_EQ(view->selectedTile, 0);
    ASSERT_TRUE(view->selected);
    EXPECT_EQ(view->selected->locationTile(), 0) << "the selection marker moves to the clicked tile";
    ASSERT_TRUE(view->unit);
    EXPECT_EQ(view->unit->uid, "u0");
    // Same point, a few frames after the first click, so the pair falls inside the half second
    // that makes a double click. The first click alone selected the tile and its unit.
    driver.click(at);
    step(2);
    ASSERT_TRUE(UnitEditorShown());
    EXPECT_EQ(EditTileMapUIView::EditUnitDialog()->unit->uid, "u0");
}

TEST_F(EditorViewTest, InTerrainModeEitherButtonTogglesTheTileAndOpensNothing) {
    auto view = Enter();
    ASSERT_TRUE(view);
    ClickBar(*view, "路基");
    EXPECT_TRUE(EditTileMapUIView::Edit_Terrain());
    // A reference into the current map's own list, so both toggles below are seen through it. It
    // holds as long as no other map is loaded in this test.
    const auto& terrains = EditTileMapUIView::current()->terrains;
    view->ClickTile(5, 1, {100, 100});
    EXPECT_NE(std::find(terrains.begin(), terrains.end(), 5), terrains.end());
    view->ClickTile(5, 0, {100, 100});
    EXPECT_EQ(std::find(terrains.begin(), terrains.end(), 5), terrains.end());
    // Tile 0 holds a unit, and two primary clicks with no time between them would open its editor
    // outside terrain mode. Here they add the tile to the terrain and take it out again.
    view->ClickTile(0, 0, {});
    view->ClickTile(0, 0, {});
    EXPECT_FALSE(Popup());
    step(2);
    EXPECT_FALSE(UnitEditorShown());
    // Outside the map: nothing.
    view->ClickTile(200, 1, {});
    // Tiles end at 199, so the click on 200 is dropped and the selection stays on tile 0 from the
    // clicks before.
    EXPECT_EQ(view->selectedTile, 0);
    ClickBar(*view, "事件");
    EXPECT_FALSE(EditTileMapUIView::Edit_Terrain());
}

// Pins the limit from both sides: 0.49 s between releases opens the editor and 0.5 s does not, so
// the comparison is strictly less than half a second.
TEST_F(EditorViewTest, TwoPrimaryReleasesUnderHalfASecondApartOpenTheUnitEditor) {
    auto view = Enter();
    ASSERT_TRUE(view);
    view->ClickTile(0, 0, {});
    Wait(0.49f);
    view->ClickTile(0, 0, {});
    step(2);
    ASSERT_TRUE(UnitEditorShown());
    EXPECT_EQ(EditTileMapUIView::EditUnitDialog()->unit->uid, "u0") << "a working copy of the clicked unit";
    // The dialog edits a different object from the one on the map, although the uid is the same.
    // Changes reach the map through the dialog's callback.
    EXPECT_NE(EditTileMapUIView::EditUnitDialog()->unit, UnitsOn(0).at(0));
    CloseUnitEditor();

    // A long pause, so that the next release cannot pair up with one from the step before and
    // count as a double click.
    Wait(2.0f);
    view->ClickTile(0, 0, {});
    Wait(0.5f);
    view->ClickTile(0, 0, {});
    step(2);
    EXPECT_FALSE(UnitEditorShown()) << "0.5 s apart is no double click";

    // A secondary release right after a primary one: the menu only.
    Wait(2.0f);
    view->ClickTile(0, 0, {});
    // The secondary release comes with no time after a primary one on the same tile. It must not
    // complete a double click, and the point given here becomes the menu's anchored position.
    view->ClickTile(0, 1, {300, 200});
    step(2);
    EXPECT_FALSE(UnitEditorShown());
    ASSERT_TRUE(Popup());
    EXPECT_EQ(Popup()->rectTransform()->anchored_position(), (eng::Vec2{300, 200}));
}

TEST_F(EditorViewTest, AnEmptyTileOpensANewUnitOnlyFromTheContextMenuAndItsCommitAddsItOnce) {
    auto view = Enter();
    ASSERT_TRUE(view);
    view->ClickTile(7, 0, {});
    ClickBar(*view, "编辑");
    EXPECT_FALSE(Entry("打开")) << "no unit on the tile";
    EXPECT_FALSE(Entry("删除"));
    EXPECT_FALSE(Entry("粘贴")) << "nothing copied";

    // The menu bar and the context menu judge an empty tile differently: opening is refused in the
    // bar above but allowed here, where it starts a new unit on that tile.
    view->ClickTile(7, 1, {10, 10});
    EXPECT_TRUE(Entry("打开"));
    EXPECT_FALSE(Entry("复制"));
    Entry("打开", true);
    step(2);
    EXPECT_FALSE(Popup()) << "choosing closes the menu";
    ASSERT_TRUE(UnitEditorShown());
    auto dialog = EditTileMapUIView::EditUnitDialog();
    ASSERT_TRUE(dialog->unit && dialog->callback);
    EXPECT_EQ(dialog->unit->location, 7);
    EXPECT_TRUE(UnitsOn(7).empty()) << "nothing on the map before a commit";
    dialog->unit->type = "Npc";
    // Calling the callback commits the working copy while the dialog stays open. The first call
    // adds the unit to tile 7; the second has to find that same unit and carry over the new tag,
    // not add a twin.
    dialog->callback();
    dialog->unit->tag("guard");
    dialog->callback();
    ASSERT_EQ(UnitsOn(7).size(), 1u) << "a second commit updates the same unit";
    EXPECT_EQ(UnitsOn(7)[0]->type, "Npc");
    EXPECT_EQ(UnitsOn(7)[0]->tag(), "guard");
    EXPECT_EQ(view->unit, nullptr) << "a commit leaves the selection as it was";
}

// Walks the whole chain by clicks on the widgets: add a flow, insert a step, pick its kind,
// confirm the step, confirm the unit. Each level works on the copy held by the unit editor, so the
// map changes at the last confirm.
TEST_F(EditorViewTest, AUnitMadeInTheUnitEditorWithAFlowAndAnInsertedStepIsOnTheMapAfterConfirm) {
    namespace sdt = testing_support::step_dialog_templates;
    // These templates are written before Enter, because entering makes the shared dialogs.
    sdt::WriteConditionTemplates(store);
    sdt::WriteDialogueStepTemplates(store);
    sdt::WriteFlowPageTemplates(store);
    sdt::WriteUnitDialogTemplate(store);
    auto view = Enter();
    ASSERT_TRUE(view);
    eng::PointerEventData click;
    view->ClickTile(7, 1, {10, 10});
    Entry("打开", true);
    step(2);
    ASSERT_TRUE(UnitEditorShown());
    auto dialog = EditTileMapUIView::EditUnitDialog();
    ASSERT_TRUE(dialog->wrapper);
    dialog->wrapper->addBtn->OnPointerClick(click);
    step(2);
    auto pages = HotGameObjectExt::GetHotComponentsInChildren<FlowDetailsPage>(dialog->content(), true);
    ASSERT_EQ(pages.size(), 1u);
    // A new flow has no steps yet, so item 0 of its event list is the entry that stands at the
    // end. Two clicks on it, one frame apart, open the step picker.
    auto* end = dynamic_cast<UIButton*>(pages[0]->wrapper->events->GetItemByIndex(0));
    ASSERT_NE(end, nullptr);
    end->OnPointerClick(click);
    step(1);
    end->OnPointerClick(click);
    step(2);
    auto picker = EditTileMapUIView::NodeSelectDialog();
    ASSERT_TRUE(picker->shown());
    // The row is looked up by its kind, since the picker shows its keys in the same order as its
    // rows. A fixed number would break as soon as the list of kinds changed.
    const auto kind = std::find(picker->keys.begin(), picker->keys.end(), OtherNode::Command);
    ASSERT_NE(kind, picker->keys.end());
    dynamic_cast<UIButton*>(picker->wrapper->selects->GetItemByIndex(static_cast<int>(kind - picker->keys.begin())))->OnPointerClick(click);
    step(2);
    // The search covers hidden dialogs under the UI root as well, so the one that is shown has to
    // be singled out.
    std::shared_ptr<EditOtherNodeDialog> stepDialog;
    for (const auto& d : HotGameObjectExt::GetHotComponentsInChildren<EditOtherNodeDialog>(*UIRoot::Instance()->gameObject, true))
        if (d->shown()) stepDialog = d;
    ASSERT_TRUE(stepDialog);
    // Confirming the step puts it into the flow of the working copy. The map is still empty on
    // tile 7 afterwards, as the next check shows.
    stepDialog->wrapper->Frame->confirmBtn()->OnPointerClick(click);
    step(2);
    EXPECT_TRUE(UnitsOn(7).empty()) << "nothing on the map before the unit's confirm";
    dialog->wrapper->Frame->confirmBtn()->OnPointerClick(click);
    step(2);
    ASSERT_EQ(UnitsOn(7).size(), 1u);
    ASSERT_EQ(UnitsOn(7)[0]->flows.size(), 1u);
    ASSERT_EQ(UnitsOn(7)[0]->flows[0]->nodes().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<OtherNode>(UnitsOn(7)[0]->flows[0]->nodes()[0]));
}

// The clipboard follows the copied unit and is no snapshot: an edit committed after copying
// appears in what is pasted. Each paste makes a unit with a uid of its own and leaves the
// clipboard filled for the next one.
TEST_F(EditorViewTest, PasteGoesOnlyOnEmptyTilesAsNewUnitsAndCarriesEditsOfTheCopiedUnit) {
    auto view = Enter();
    ASSERT_TRUE(view);
    view->ClickTile(0, 1, {});
    Entry("复制", true);
    step(1);
    view->ClickTile(0, 1, {});
    EXPECT_FALSE(Entry("粘贴")) << "the tile holds a unit";

    // Edit the copied unit through the unit editor before pasting.
    Wait(2.0f);
    view->ClickTile(0, 0, {});
    view->ClickTile(0, 0, {});
    step(2);
    ASSERT_TRUE(UnitEditorShown());
    // The type is changed on the working copy, and the callback then commits it to the unit on
    // tile 0, which is the one that was copied.
    EditTileMapUIView::EditUnitDialog()->unit->type = "Edited";
    EditTileMapUIView::EditUnitDialog()->callback();
    CloseUnitEditor();

    for (int tile : {11, 12}) {
        Wait(2.0f);
        view->ClickTile(tile, 1, {});
        EXPECT_TRUE(Entry("粘贴", true)) << tile;
        step(1);
    }
    ASSERT_EQ(UnitsOn(11).size(), 1u);
    ASSERT_EQ(UnitsOn(12).size(), 1u);
    EXPECT_NE(UnitsOn(11)[0]->uid, UnitsOn(12)[0]->uid);
    EXPECT_NE(UnitsOn(11)[0]->uid, "u0");
    EXPECT_EQ(UnitsOn(11)[0]->type, "Edited");
    EXPECT_EQ(UnitsOn(12)[0]->type, "Edited");

    // Cut: the unit leaves its tile and stays on the clipboard.
    view->ClickTile(12, 1, {});
    Entry("剪切", true);
    step(1);
    EXPECT_TRUE(UnitsOn(12).empty());
    view->ClickTile(13, 1, {});
    Entry("粘贴", true);
    // The unit cut from tile 12 is no longer on the map, yet it can still be pasted.
    EXPECT_EQ(UnitsOn(13).size(), 1u);
}

TEST_F(EditorViewTest, ConvertAddsTheMarginMovesTheUnitsFencesTheOldAreaAndSaves) {
    auto view = Enter();
    ASSERT_TRUE(view);
    ClickBar(*view, "转换");
    step(2);
    EXPECT_EQ(alert_testing::AlertText(), "确认转换？");
    EXPECT_EQ(EditTileMapUIView::current()->row, 10) << "nothing before OK";
    alert_testing::ClickOk();
    step(2);
    const auto grid = EditTileMapUIView::current();
    ASSERT_TRUE(grid);
    // The margin is 3 rows above and below and 4 columns left and right: 10 + 6 = 16 and 20 + 8 =
    // 28. Tile 0 therefore moves to 3 * 28 + 4 = 88.
    EXPECT_EQ(grid->row, 16);
    EXPECT_EQ(grid->col, 28);
    EXPECT_EQ(UnitsOn(88).size(), 1u) << "the unit of tile 0 at row 3, column 4";
    const auto has = [&](int tile) { return std::find(grid->terrains.begin(), grid->terrains.end(), tile) != grid->terrains.end(); };
    EXPECT_TRUE(has(4 * 28 + 5)) << "old terrain tile 21 (row 1, column 1) moved";
    // The fence lies on rows 3 and 12 and columns 4 and 23, the outermost lines of the old area.
    // The loop expects these lines over the full width and height of the new map, margin included.
    bool fence = true;
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 28; ++c)
            if ((r == 3 || r == 12 || c == 4 || c == 23) && !has(r * 28 + c)) fence = false;
    EXPECT_TRUE(fence);
    // Two rows of 28 and two columns of 16 share 4 crossings, which gives 84 tiles, plus the moved
    // terrain tile makes 85. The exact size also shows that no crossing is listed twice.
    EXPECT_EQ(grid->terrains.size(), static_cast<size_t>(2 * 28 + 2 * 16 - 4 + 1));
    EXPECT_EQ(view->gizmoses.size(), static_cast<size_t>(16 * 28)) << "the markers are made again at the new size";
    // Saved and loaded again.
    const eng::Json saved = eng::json::parse(Read(Config("m/m195.json")));
    EXPECT_EQ(saved["map"]["row"], 16);
    EXPECT_EQ(saved["map"]["col"], 28);
    EXPECT_EQ(EditTileMapUIView::current()->id, "195");
}

TEST_F(EditorViewTest, SaveWritesEveryMapOpenedAndTheConfigurationsIntoTheProjectAndRefreshesOnce) {
    auto view = Enter();
    ASSERT_TRUE(view);
    for (const char* id : {"A", "B"}) {
        ClickBar(*view, "文件");
        Entry("导入", true);
        step(2);
        auto picker = EditTileMapUIView::TilemapSelectDialog();
        ASSERT_TRUE(picker->shown());
        // Row numbers follow the table order in OpenMaps, where row 0 is map 195.
        const int row = std::string(id) == "A" ? 1 : 2;
        dynamic_cast<UIButton*>(picker->wrapper->maps->GetItemByIndex(row))->onClick().invoke();
        picker->wrapper->Frame.get()->confirmBtn()->onClick().invoke();
        step(2);
        EXPECT_EQ(EditTileMapUIView::current()->id, id);
    }
    // Only B edited.
    view->ClickTile(1, 1, {});
    Entry("删除", true);
    // With the file gone, finding it again after the save proves that this save wrote it, although
    // A was neither changed nor on screen.
    std::filesystem::remove(Config("m/a.json"));
    const int refreshes = eng::paths::asset_database_refreshes();
    log->clear();
    ClickBar(*view, "文件");
    Entry("保存", true);

    EXPECT_FALSE(Read(Config("m/a.json")).empty()) << "map A is written although only B was edited";
    EXPECT_EQ(eng::json::parse(Read(Config("m/b.json")))["units"].size(), 0u);
    EXPECT_FALSE(Read(Config("m/m195.json")).empty());
    EXPECT_EQ(Read(Config("globalValueConfig.json")), R"({"values":[{"name":"a","value":1}]})");
    EXPECT_EQ(Read(Config("globalToggleConfig.json")), R"({"toggles":[{"name":"t","toggle":true}]})");
    EXPECT_FALSE(Read(Config("mission.json")).empty());
    // The success message is logged at error level, so an error entry here does not mean failure.
    // It names the map on screen, B, with its map path and the full path using forward slashes.
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "保存成功！\nMapID:B\nMapName:m/b\nPath:" + Config("m/b.json").generic_string()));
    // The maps and the configuration files share a single asset refresh, which comes as one step
    // on the counter read before the save.
    EXPECT_EQ(eng::paths::asset_database_refreshes(), refreshes + 1);
}

TEST_F(EditorViewTest, AMapWhoseMapPathLeavesTheFolderIsNotWrittenAndTheRestIs) {
    auto view = Enter();
    ASSERT_TRUE(view);
    view->LoadMap("E");
    ASSERT_EQ(EditTileMapUIView::current()->id, "E");
    // Map E was loaded with a good path, and the table changes only afterwards. The refusal below
    // therefore shows that the path is looked up again while saving.
    OpenMaps("../../evil");
    std::filesystem::remove(Config("m/m195.json"));
    log->clear();
    view->Save();
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "refused mapPath of map E: ../../evil"));
    // The path climbs two folders, so the file is looked for at that height under both the project
    // and the store.
    EXPECT_FALSE(std::filesystem::exists(project / "Assets/ResourcesHot/BuildOut/evil.json"));
    EXPECT_FALSE(std::filesystem::exists(store / "BuildOut/evil.json"));
    EXPECT_FALSE(Read(Config("m/m195.json")).empty());
    EXPECT_FALSE(Read(Config("globalValueConfig.json")).empty());
}

TEST_F(EditorViewTest, AConfigurationFileMalformedAtEntryIsLeftByteForByteBySave) {
    const std::string broken = R"({"values":[{"name":)";
    // Replaces the good file from SetUp. This works because the configuration is read on entry and
    // not when the module is loaded.
    WriteConfig("globalValueConfig.json", broken);
    auto view = Enter();
    ASSERT_TRUE(view);
    EXPECT_EQ(EditTileMapUIView::current()->id, "195") << "the entry goes on";
    log->clear();
    view->Save();
    // The values could not be parsed, so writing them back would replace the user's text with
    // something else. The save skips the file and logs that it did.
    EXPECT_EQ(Read(Config("globalValueConfig.json")), broken);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "globalValueConfig.json not saved"));
    EXPECT_FALSE(Read(Config("globalToggleConfig.json")).empty());
}

}  // namespace
