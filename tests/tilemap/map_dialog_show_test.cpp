// The map host dialog shown the way the map screens show it: map 1001 built
// from its file (a spawner and the old man, whose flows follow his toggle),
// shown again without a rebuild, another map shown after an unload; the fog
// it starts, the canvas positions it gives, and a flow played through a tap
// on the old man against the real game server.
#include <memory>
#include <string>
#include <vector>

#include "data/Cookie.h"
#include "engine/graphics.h"
#include "engine/ui/pointer_driver.h"
#include "framework/CallRecord.h"
#include "framework/EventDispatcher.h"
#include "modes/MultiPlayerSyncManager.h"
#include "tests/flow/flow_runner_fixture.h"
#include "tests/support/map_host_templates.h"
#include "tests/support/oldman_flows.h"
#include "tilemap/TilemapDialog.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMCamera.h"
#include "tilemap/engine/ZRTMFogOfWar.h"
#include "tilemap/engine/ZRTMPathFinder.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "tilemap/engine/ZRTMTileMap.h"
#include "ui/Dialogs.h"
#include "ui/core/UIUtils.h"
#include "tests/support/announced_points.h"
#include "services/guidance/GuidanceControllers.h"
#include "tests/support/guidance_rows.h"
#include "tests/support/guidance_templates.h"

namespace flow_testing {
namespace {

using testing_support::oldman_flows::kOldMan;
using testing_support::oldman_flows::kSpawner;

// Builds the JSON text of one flow. The name is looked up in t_language_map when a unit is
// labelled: "7" has a row and shows as 老人, while "done" has none in this fixture and shows as it
// stands. The node list is empty, so a test that needs steps appends them to the loaded flow.
std::string FlowJson(const char* name, int trigger) {
    return std::string(R"({"path":"BuildOut/Tilemap/Prefabs/Flow/FlowItem.prefab","name":")") + name +
           R"(","trigger":)" + std::to_string(trigger) +
           R"(,"id":"npc_oldman","image":"npc/oldman","ui":0,"reverse":false,"terrian":false,"light":true,)"
           R"("conditions":[],"extra":null,"nodes":[]})";
}

// Builds a map of 8 rows by 10 columns, so a tile's id is row * 10 + column: row 3, column 5 is
// tile 35, the last tile is 79 and 80 is already off the map. The old man stands on 45 on each
// map; the spawner on 11 can be left out.
std::string MapJson(const char* id, bool fow, bool spawner = true) {
    std::string units;
    if (spawner)
        units = testing_support::map_host_templates::SpawnerUnit(11, kSpawner) + ",";
    // The first flow has trigger 1, which the path finder table later reports as Click; the second
    // has trigger 0. Their order matters, because SetUp ties flows[0] to toggle A and flows[1] to
    // toggle B.
    units += std::string(R"({"uid":")") + kOldMan + R"(","pivot":45,"type":"Npc","layer":1,"tag":"npc_oldman","flows":[)" +
             FlowJson("7", 1) + "," + FlowJson("done", 0) + "]}";
    return std::string(R"({"map":{"path":"","id":")") + id + R"(","row":8,"col":10,"mapName":"map)" + id +
           R"(","mapFolder":"test","cameraDefaultViewHeight":6,"fow":)" + (fow ? "true" : "false") +
           R"(,"candela":false},"terrains":"23;24;25","units":[)" + units + "]}";
}

// A test-only switch step: adds the "Switch" part, whose answer turns the
// unit's toggle to B as the switch step's handler does.
class ToggleProbeStep : public Node {
    ZR_CLASS_NO_MEMBERS(ToggleProbeStep, Node, "Tests.Tilemap.ToggleProbeStep")

public:
    std::string key() const override { return "toggle probe"; }
    bool enable() const override { return true; }
    std::string log() const override { return "toggle probe"; }
    void Read(const eng::Json& reader) override { ReadBase(reader); }
    eng::Json Write() const override { return WriteBase(); }

protected:
    // Records the frame in which the step started, so a test can check the pace of the run, then
    // adds its part to the batch. The lambda is kept for later and runs when the server's answer
    // is applied.
    void OnStart(IStepRunner* item) override {
        Trace().push_back("start switch @" + std::to_string(Frame()));
        if (auto* runner = dynamic_cast<FlowBaseItem*>(item))
            runner->SetPart("Switch", {{"mapId", "1001"}, {"id", kOldMan}, {"value", 1}},
                            [](const eng::Json& answer, std::function<void()> done) {
                                Trace().push_back("apply Switch " + answer.dump());
                                Modules::TilemapModule()->SetToggle(kOldMan, ToggleValue::B);
                                // done is called after the toggle has changed, so whatever waits
                                // for it already sees B.
                                done();
                            });
        // The step succeeds at once and does not wait for the server; the effect on the toggle
        // comes later, through the part's handler.
        status = EStatus::SUCCESS;
    }
    EStatus OnUpdate() override { return EStatus::SUCCESS; }
};

// Sets up templates, map files, config rows and the dialog in that order, then gives the tests
// helpers to show a map and to read what was built. The events list mixes dialog events with the
// guidance seen at that moment, so a test can check their relative order.
class MapDialogShowTest : public net_testing::RpcTest {
protected:
    void SetUp() override {
        RpcTest::SetUp();
        // Created before the dialog is shown, so announcements made during the first show are
        // counted too.
        points = std::make_unique<testing_support::AnnouncedPoints>();
        const auto store = device_root / "Resources";
        testing_support::WriteFlowTemplates(store);
        namespace tpl = testing_support::award_templates;
        testing_support::map_host_templates::WriteTemplates(store);
        tpl::WriteFile(store / "BuildOut/Materials/FOWMat.mat", R"({"shader": "ZR/FOW"})");
        const std::string config = TilemapModule::ROOT_PATH;
        // Four maps for four situations: 1001 has fog, 192 has none, 1003 has no spawner, and m4
        // has an id that is not a number.
        tpl::WriteFile(store / (config + "test/map1001.json"), MapJson("1001", true));
        tpl::WriteFile(store / (config + "test/map192.json"), MapJson("192", false));
        tpl::WriteFile(store / (config + "test/map1003.json"), MapJson("1003", false, false));
        tpl::WriteFile(store / (config + "test/m4.json"), MapJson("m4", false));
        ui = testing_support::StartUiRoot(store);
        eng::rt::register_class<ProbeStep>();
        eng::rt::register_class<ToggleProbeStep>();
        auto alerts = eng::SceneObject::create("AlertCanvas");
        alerts->add<eng::LayoutRect>();
        AlertManager::set_DefaultCanvas(&alerts->add<eng::Canvas>());
        using testing_support::ConfigTable;
        // The mapPath values carry no extension, unlike the files written above. Map 1001 is the
        // one row with zoom limits, 0.8 and 1.5, which the camera checks rely on.
        testing_support::OpenConfigDb(
            device_root / "config.db",
            {ConfigTable{"t_adv_map_info",
                         {"id", "GroupId", "mapPath", "catNum", "museumNum", "cameraMinScale", "cameraMaxScale", "unlockView"},
                         {{"1001", "g1", "test/map1001", "2", "", "0.8", "1.5", "0"},
                          {"192", "g2", "test/map192", "", "", "", "", "0"},
                          {"1003", "g3", "test/map1003", "", "", "", "", "0"},
                          {"m4", "g4", "test/m4", "", "", "", "", "0"}}},
             ConfigTable{"t_language_map", {"id", "desc"}, {{"7", "老人"}}},
             ConfigTable{"t_map_item_info", {"id", "sortId", "mapId"}, {}}});
        module = testing_support::LoadModule<TilemapModule>();
        FlowManager::Instance();
        step();
        FlowManager::Instance()->Startup(eng::Json::array());
        // The old man's flows follow his toggle: A the talk, B done.
        for (const char* id : {"1001", "192", "1003", "m4"}) {
            // Load hands out the same grid again later, so conditions set here still hold when the
            // dialog shows the map. Tests use this too, to add units or flow steps before the
            // show.
            std::shared_ptr<TileGrid> map = module->Load(id);
            const std::vector<std::shared_ptr<Flow>>& flows = map->Get(kOldMan)->flows;
            // The toggle is read at each check rather than captured, so setting it and letting the
            // units check again is enough to move the old man from one flow to the other.
            flows[0]->condition([this] { return module->GetToggle(kOldMan)->value == ToggleValue::A; });
            flows[1]->condition([this] { return module->GetToggle(kOldMan)->value == ToggleValue::B; });
        }
        dialog = UIDialog::CreateDialog<TilemapDialog>();
        // Registers the dialog globally, for code that reaches it through Dialogs; TearDown takes
        // it out again.
        Dialogs::SetTilemapDialog(dialog);
        // Notes how many points had been announced when the event fired. A first show gives 0
        // here, which proves that the event comes before the announcement.
        dialog->onTilemapShown.AddListener(eng::Delegate<void()>([this] {
            events.push_back("shown, guidance " + std::to_string(points->size()));
        }));
        dialog->onChanged.AddListener(eng::Delegate<void()>([this] { events.push_back("changed"); }));
        // Cleared and connected last, so the trace a test reads holds nothing from the setup.
        Trace().clear();
        Connect();
    }
    void TearDown() override {
        // Unregistered before the base fixture is torn down, so the global does not keep pointing
        // at a dialog whose surroundings are gone.
        Dialogs::SetTilemapDialog(nullptr);
        RpcTest::TearDown();
    }
    // Builds the map record as the server would send it. Tiles is a comma-separated list of found
    // tile ids, and the default location "-1" stands for no recorded place, which sends the player
    // to the target or the spawner.
    static std::shared_ptr<TilemapData> State(const std::string& id, const std::string& tiles, bool explored = false,
                                              const std::string& location = "-1") {
        auto state = std::make_shared<TilemapData>();
        state->Read({{"id", id},
                     {"toggles", eng::Json::array()},
                     {"tiles", tiles},
                     {"explored", explored},
                     {"records", eng::Json::array()},
                     {"player", {{"playerId", "p1"}, {"locationTileId", location}, {"nickname", "甲"}}},
                     {"awardRecords", "0"},
                     {"findCatNum", 1},
                     {"findMuseumNum", 0}});
        return state;
    }
    // Shows the dialog as the map screens do; the callback notes the guidance count it sees.
    void Show(const std::shared_ptr<TilemapData>& state, const std::string& target = "") {
        auto callback = std::make_shared<ZRCallBackVoid>([this] {
            events.push_back("callback, guidance " + eng::Json(points->last()).dump());
        });
        const auto& callbackType = eng::rt::type_of<ZRCallBackVoid>();
        // The arguments go by position: the map record, an unused slot, the list of callbacks, and
        // the teleport target. In the callback list the first entry is left empty and the second
        // is the one that runs.
        eng::rt::Args args{eng::rt::Any::boxed(state, eng::rt::type_of<TilemapData>()), eng::rt::Any(),
                           eng::rt::Any::list(eng::rt::type_of<std::vector<std::shared_ptr<ZRCallBackVoid>>>(),
                                              {eng::rt::Any(), eng::rt::Any::boxed(callback, callbackType)}),
                           eng::rt::Any(target)};
        // One frame is run after the show, so the listeners and the callback have fired by the
        // time this helper returns.
        UIUtils::Show(dialog, &args);
        step();
    }
    std::vector<std::string> UnitNames() const {
        std::vector<std::string> out;
        // The predicate accepts each view, so this lists the object names of the units on the map.
        // A name is the tile id, a dash and the current flow's label, or "Empty" for a unit
        // without a flow, as with "11-Empty".
        for (const auto& view : dialog->FindAll([](TileUnitItem&) { return true; })) out.push_back(view->gameObject->name());
        return out;
    }
    // The tile the army's sprite stands on.
    int ArmyTile() const {
        // Gives -1 while there is no player or no sprite, a value that is no tile id and so cannot
        // pass for a place on the map.
        ZRTMSpriteImpl* sprite = dialog->LocalPlayerCtrl ? dialog->LocalPlayerCtrl->sprite() : nullptr;
        return sprite ? sprite->locationTile() : -1;
    }

    testing_support::UiRootScene ui;
    std::shared_ptr<TilemapModule> module;
    std::shared_ptr<TilemapDialog> dialog;
    std::vector<std::string> events;
    // What the screens announce to the tutorial.
    std::unique_ptr<testing_support::AnnouncedPoints> points;
};

TEST_F(MapDialogShowTest, AShownMapIsBuiltFromItsFileWithThePlayerOnTheSpawner) {
    Show(State("1001", "45,44"));
    ASSERT_EQ(TilemapDialog::Current_Map_ID(), "1001");
    EXPECT_EQ(UnitNames(), (std::vector<std::string>{"11-Empty", "45-老人"}));
    auto oldman = dialog->Find(kOldMan);
    ASSERT_NE(oldman, nullptr);
    EXPECT_EQ(oldman->tmSprite()->locationTile(), 45);
    EXPECT_EQ(oldman->tmSprite()->_drawOrder, 1);
    const auto& table = ZRTileMapEngine::pathFinder().tiles;
    // The table is keyed by tile and holds just the two occupied ones: 11 for the spawner, which
    // has no flow to trigger, and 45 for the old man, whose current flow answers to a click.
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at(11).trigger, FlowTrigger::None);
    EXPECT_EQ(table.at(45).trigger, FlowTrigger::Click);

    ZRTMCamera* camera = ZRTileMapEngine::camera();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->minZoomScale(), 0.8f);
    EXPECT_FLOAT_EQ(camera->maxZoomScale(), 1.5f);
    EXPECT_TRUE(ZRTileMapEngine::mapObject()->active_self());

    ASSERT_NE(dialog->LocalPlayerCtrl, nullptr);
    EXPECT_EQ(ArmyTile(), 11);
    EXPECT_EQ(dialog->localPlayerData->LocationTileId, 11) << "the record itself takes the tile";
    const auto entered = SentOf(MultiPlayerSyncManager::kEnterMapCommand);
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0]["data"]["mapId"], "1001") << "the map id as text";
    EXPECT_EQ(entered[0]["data"]["locationTileId"], 11);
    // The order is the point: the map is built, the shown event fires with nothing announced yet,
    // then the callback runs and already sees the DiscoveryDtn announcement.
    EXPECT_EQ(events, (std::vector<std::string>{"changed", "shown, guidance 0", "callback, guidance \"DiscoveryDtn\""}));

    // The same map again: nothing rebuilt, the hidden map shown again, the
    // callbacks run again, and a teleport target moves the player.
    dialog->Hide();
    step();
    EXPECT_FALSE(ZRTileMapEngine::mapObject()->active_self());
    events.clear();
    Show(State("1001", "45,44"), "3_5");
    // The same view object as before, which proves that the units were kept and not built anew.
    EXPECT_EQ(dialog->Find(kOldMan), oldman);
    EXPECT_TRUE(ZRTileMapEngine::mapObject()->active_self());
    // Target "3_5" is row 3, column 5: 3 * 10 + 5 = 35.
    EXPECT_EQ(ArmyTile(), 35);
    // The target is used up by the show, so a later show does not teleport the player again.
    EXPECT_TRUE(dialog->teleporterTargetTileId.empty());
    // There is no "changed" because nothing was rebuilt. The count is 1 at the shown event: it is
    // the announcement left from the first show, and the second has not been made yet.
    EXPECT_EQ(events, (std::vector<std::string>{"shown, guidance 1", "callback, guidance \"DiscoveryDtn\""}));
    // Still the one request from the first show: showing the same map again does not enter it
    // again, even though the player was moved.
    EXPECT_EQ(SentOf(MultiPlayerSyncManager::kEnterMapCommand).size(), 1u);

    // Another map: the old one goes first (onChanged), its frame cleared to black.
    events.clear();
    // Counted beforehand, since the list of clears grows over the whole run and the switch of maps
    // must add exactly one.
    const size_t clears = eng::graphics::clears().size();
    Show(State("192", ""));
    EXPECT_EQ(events.front(), "changed");
    EXPECT_EQ(TilemapDialog::Current_Map_ID(), "192");
    EXPECT_NE(dialog->Find(kOldMan), oldman);
    ASSERT_EQ(eng::graphics::clears().size(), clears + 1);
    EXPECT_EQ(eng::graphics::clears().back().color, (eng::Color{0, 0, 0, 1}));
    EXPECT_FALSE(eng::graphics::clears().back().clear_depth);
    // The two found tiles of map 1001 are not carried over to the next map.
    EXPECT_EQ(dialog->fowMap.size(), 0u);
}

TEST_F(MapDialogShowTest, ThePlayerStandsOnTheTargetTheRecordOrTheSpawner) {
    struct Case {
        const char* name;
        const char* map;
        const char* location;
        const char* target;
        int tile;
    };
    // Rows and columns are checked against the map: "9_99" names row 9 of 8 and column 99 of 10,
    // so it is dropped and the spawner's tile 11 is used. Location 80 is one past the last id, 7 *
    // 10 + 9 = 79, and -7 lies below the first; both fall back to the spawner as well.
    const Case cases[] = {
        {"row and column", "1001", "-1", "3_5", 35}, {"an item id", "1001", "-1", "npc_oldman", 45},
        {"a tile id", "1001", "-1", "47", 47},       {"the record", "1001", "22", "", 22},
        {"the spawner", "1001", "-1", "", 11},       {"a bad target", "1001", "-1", "9_99", 11},
        {"no spawner: tile 0", "1003", "-1", "", 0},
        // A server location that names no tile of the map counts as none.
        {"a record off the map", "1001", "80", "", 11}, {"a negative record", "1001", "-7", "", 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the unload, two cases in a row on map 1001 would count as the same map shown
        // again: no rebuild and no enter-map request, so the count below would fail.
        dialog->Unload();
        const size_t entered = SentOf(MultiPlayerSyncManager::kEnterMapCommand).size();
        Show(State(c.map, "", false, c.location), c.target);
        ASSERT_NE(dialog->LocalPlayerCtrl, nullptr);
        EXPECT_EQ(ArmyTile(), c.tile);
        // The sprite is also fetched from the game object itself, to check that the controller and
        // the object agree on the tile.
        auto* sprite = dialog->LocalPlayerCtrl->gameObject->get<ZRTMSpriteImpl>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->locationTile(), c.tile);
        EXPECT_EQ(dialog->localPlayerData->LocationTileId, c.tile);
        const auto sent = SentOf(MultiPlayerSyncManager::kEnterMapCommand);
        ASSERT_EQ(sent.size(), entered + 1);
        EXPECT_EQ(sent.back()["data"]["locationTileId"], c.tile) << "the sync reports the tile the army stands on";
    }
    EXPECT_GE(log->count(eng::LogLevel::Error, "no spawner"), 1);
    // Exactly one warning for each bad location, so a bad record is reported once per show and not
    // repeated.
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "player location 80 names no tile of map 1001"), 1);
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "player location -7 names no tile of map 1001"), 1);
    // The army placed from a bad location walks like any other.
    dialog->Unload();
    // Location 80 puts the army on 11 again; tile 14 is three columns further in the same row.
    Show(State("1001", "", false, "80"));
    ZRTMTile* goal = ZRTileMapEngine::map()->GetTile(14);
    ASSERT_NE(goal, nullptr);
    dialog->LocalPlayerCtrl->OnClickToMove(goal, nullptr);
    // The limit of 300 frames turns a walk that gets stuck into a failed expectation below instead
    // of an endless loop.
    for (int i = 0; i < 300 && ArmyTile() != 14; ++i) step();
    EXPECT_EQ(ArmyTile(), 14);

    // Map "192" keeps the tile last walked to across a reload, even over a target.
    for (const char* map : {"192", "1001"}) {
        SCOPED_TRACE(map);
        dialog->Unload();
        Show(State(map, ""));
        (*dialog->LocalPlayerCtrl->SaveLocationTileId)(57);
        dialog->Unload();
        Show(State(map, ""), "3_5");
        // Both maps had 57 saved before the reload. Map 192 goes back to it although the target
        // names 35; map 1001 ignores the saved tile and follows the target.
        EXPECT_EQ(ArmyTile(), std::string(map) == "192" ? 57 : 35);
    }

    // A map id that is no number builds the map but skips the enter-map sync.
    const size_t entered = SentOf(MultiPlayerSyncManager::kEnterMapCommand).size();
    dialog->Unload();
    Show(State("m4", ""));
    EXPECT_EQ(ArmyTile(), 11);
    EXPECT_EQ(SentOf(MultiPlayerSyncManager::kEnterMapCommand).size(), entered);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "enter-map sync is skipped"), 1);
}

TEST_F(MapDialogShowTest, AUnitOnAnotherUnitsTileLeavesThePathFinderEntryToTheFirst) {
    std::shared_ptr<TileGrid> map = module->Load("192");
    // Added to the shared grid before the show, so the dialog builds a view for it next to the
    // spawner and the old man, which makes three.
    map->AddUnit(TileUnit::Create(45));
    Show(State("192", ""));
    EXPECT_EQ(dialog->units.size(), 3u) << "every unit still has its view";
    const auto& table = ZRTileMapEngine::pathFinder().tiles;
    // Three units but two entries, because the table is keyed by tile and two units share 45.
    // Click is the old man's trigger, so the later unit did not overwrite his entry.
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at(45).trigger, FlowTrigger::Click);
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "units share tile 45"), 1);
}

TEST_F(MapDialogShowTest, TheFogStartsWithTheFoundTilesAndStopsOnAnExploredFogMap) {
    struct Case {
        const char* map;
        bool explored;
        bool texture;     // rendered, not stopped
        bool farVisible;  // a stopped fog shows the whole map
    };
    // The explored flag stops the fog only together with a fog map. On 1001 it removes the texture
    // and shows far tile 79; on 192, which has no fog, the flag changes nothing: the texture is
    // still there and tile 79 stays out of sight.
    for (const Case& c : {Case{"1001", false, true, false}, Case{"1001", true, false, true}, Case{"192", true, true, false}}) {
        SCOPED_TRACE(std::string(c.map) + (c.explored ? " explored" : ""));
        dialog->Unload();
        // Tile 999 lies far beyond the last id 79, so of the three listed ids two reach the fog
        // map.
        Show(State(c.map, "45,44,999", c.explored));
        ASSERT_EQ(dialog->fowMap.size(), 2u) << "the id with no tile is skipped";
        ZRTMFogOfWar& fog = ZRTileMapEngine::fogOfWar();
        ZRTMTileMap* map = ZRTileMapEngine::map();
        EXPECT_EQ(fog.texture() != nullptr, c.texture);
        EXPECT_EQ(fog.IsVisible(map->GetTile(79)->mapPosition()), c.farVisible);
        if (std::string(c.map) == "1001" && !c.explored) {
            EXPECT_TRUE(fog.IsExplored(map->GetTile(44)->mapPosition())) << "a found tile lights its place";
        }
    }
}

TEST_F(MapDialogShowTest, WhatTheArmySawOnAFogMapStaysSeenWhenTheMapIsBuiltAgainFromTheReport) {
    // Fog passes when the test says: the worker the dialog started ends first.
    auto manualFog = [] {
        ZRTMFogOfWar& fog = ZRTileMapEngine::fogOfWar();
        // Manual mode comes first and the render after it, so from here on the fog pixels change
        // only when the test asks for a pass. Otherwise a background pass could land between two
        // reads and make the comparison random.
        fog.set_manual_worker(true);
        fog.RenderImmediately();
        return &fog;
    };
    // Turns the fog texture into one flag per pixel: any alpha other than 0 counts as explored.
    // This allows a comparison pixel by pixel, whatever the shade.
    auto explored = [](const ZRTMFogOfWar& fog) {
        std::vector<bool> out;
        for (const eng::Color32& pixel : fog.texturePixels()) out.push_back(pixel.a != 0);
        return out;
    };
    Show(State("1001", ""));
    ZRTMFogOfWar* fog = manualFog();
    dialog->LocalPlayerCtrl->OnClickToMove(ZRTileMapEngine::map()->GetTile(17), nullptr);
    // Standing on tile 17 is not enough, the movement must have ended too, because the report is
    // checked right after the loop. The fog is rendered in each frame so that what is seen along
    // the way is recorded and not just the view at the end.
    for (int i = 0; i < 300 && (ArmyTile() != 17 || dialog->LocalPlayerCtrl->IsMoving); ++i) {
        step();
        fog->RenderImmediately();
    }
    ASSERT_EQ(ArmyTile(), 17);
    const std::vector<bool> before = explored(*fog);
    const auto reports = SentOf(flow_commands::update_fow_info::kCommand);
    // The walk over several tiles gives a single report, not one per tile.
    ASSERT_EQ(reports.size(), 1u);
    const std::string tiles = reports[0]["data"]["tiles"].get<std::string>();

    // Left and entered again: the server hands back the reported tiles.
    dialog->Unload();
    // Entered again from the reported tiles alone, with the player recorded on 17 where the walk
    // ended.
    Show(State("1001", tiles, false, "17"));
    fog = manualFog();
    const std::vector<bool> after = explored(*fog);
    ASSERT_EQ(after.size(), before.size());
    int seen = 0;
    int lost = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        seen += before[i];
        // Counts pixels that were explored before and are not now. Pixels explored only after the
        // second show are allowed.
        lost += before[i] && !after[i];
    }
    // Guards the next check: with no explored pixel at all, nothing could be lost and it would
    // pass for no reason.
    EXPECT_GT(seen, 0);
    EXPECT_EQ(lost, 0) << "of " << seen << " explored fog pixels";

    // A map without fog reports the walked tiles only.
    dialog->Unload();
    Show(State("192", ""));
    dialog->LocalPlayerCtrl->OnClickToMove(ZRTileMapEngine::map()->GetTile(13), nullptr);
    for (int i = 0; i < 300 && (ArmyTile() != 13 || dialog->LocalPlayerCtrl->IsMoving); ++i) step();
    ASSERT_EQ(SentOf(flow_commands::update_fow_info::kCommand).size(), 2u);
    // The start tile 11 is part of the list. Index 1 is used because the report from map 1001 is
    // still the first one in the record.
    EXPECT_EQ(SentOf(flow_commands::update_fow_info::kCommand)[1]["data"]["tiles"], "11,12,13");
}

TEST_F(MapDialogShowTest, TheCameraTakesTheMapsZoomLimitsAndTheStoredZoom) {
    Show(State("1001", ""));
    auto* camera = dynamic_cast<ZRTMCameraImpl*>(ZRTileMapEngine::camera());
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->currentZoomScale(), 1.0f);
    EXPECT_EQ(camera->mapPosition(), camera->BoundCameraPos({0, 0, 0})) << "jumped to the origin, bounded";
    // Any stored value: the camera starts zoomed out as far as the map allows.
    Cookie::SetPublic("AdvMapCameraZoomScale", std::string("x"));
    dialog->Unload();
    Show(State("1001", ""));
    camera = dynamic_cast<ZRTMCameraImpl*>(ZRTileMapEngine::camera());
    ASSERT_NE(camera, nullptr);
    EXPECT_GT(camera->currentZoomScale(), 1.0f) << "this map's view allows no less";
    // The wanted scale 0.5 is below the row's minimum of 0.8, and bounding it to what the view
    // allows gives a value above 1, so the camera must hold the bounded value and not the wanted
    // one.
    EXPECT_FLOAT_EQ(camera->currentZoomScale(), camera->BoundZoomScale(0.5f));

    // Without its row the limits stay as they are.
    module->Unload();
    // A value different from the row's 0.8, so that a limit left alone can be told from one read
    // again. The maximum keeps the 1.5 set when the map was shown.
    camera->set_minZoomScale(0.6f);
    dialog->SetCameraZoom();
    EXPECT_EQ(log->count(eng::LogLevel::Error, "数据错误!!!"), 1);
    EXPECT_FLOAT_EQ(camera->minZoomScale(), 0.6f);
    EXPECT_FLOAT_EQ(camera->maxZoomScale(), 1.5f);
}

TEST_F(MapDialogShowTest, CanvasPositionsOfUnitsAndThePlayer) {
    Show(State("1001", "45"));
    ZRTMCamera* camera = ZRTileMapEngine::camera();
    auto root = UIRootCtrl::inst();
    ASSERT_TRUE(camera && root);
    const auto oldman = dialog->GetMapItemByItemId("npc_oldman");
    const eng::Vec3 manAt = oldman->sprite()->transform().position();
    const eng::Vec3 selfAt = dialog->LocalPlayerCtrl->transform->position();
    // A player who was never placed would sit at the origin, and the "#self" check below would
    // then prove little.
    ASSERT_NE(selfAt, (eng::Vec3{0, 0, 0}));
    // Five keys, two results: the old man is asked for twice and appears once, "#self" is the
    // player, "nobody" matches no unit, and the spawner has no flow runner.
    const auto dic = dialog->GetMapItemUIPosDic({"npc_oldman", "nobody", "#self", "spawner", "npc_oldman"});
    EXPECT_EQ(dic.size(), 2u) << "no unit, and a unit with no runner, are left out";
    EXPECT_EQ(dic.at("npc_oldman"), camera->TransformToScreenPosition(root->canvasSize, manAt));
    EXPECT_EQ(dic.at("#self"), camera->TransformToScreenPosition(root->canvasSize, selfAt));
}

// Map 1001 shown from its file, the old man tapped through the map camera,
// his flow run one step per frame against the game server, the answer
// applied, the close-down, the fog report and a resumed run.
// The tutorial's map-item step on the old man's tile: a boss is shown by the
// camera first, a tap walks the army there and the step ends on arrival only;
// every other ending ends the module and leaves nothing on screen.
TEST_F(MapDialogShowTest, AMapItemStepShowsABossByTheCameraAndEndsWhenTheArmyArrives) {
    testing_support::guidance_templates::WriteGuidanceTemplates(device_root / "Resources");
    auto& manager = GuidanceSystemManager::Instance();
    // Puts step 5 above step 99, the last element being the top of the stack. When step 5 ends, 99
    // becomes the top, and that is how the test sees the end. The content reads kind;map;tile, so
    // "Boss;1001;45" is the unit on tile 45 of map 1001.
    auto start = [&](const std::string& content) {
        auto step = GuidanceConfigData::Parse(testing_support::MakeRow(guidance_rows::Step(
            5, 1, 5, {{"highlightContentType", "MapItem"}, {"hightlightContent", content}, {"highlightSpotSize", "120,120"}})));
        ASSERT_TRUE(step);
        manager.GuidanceStepStack = {points->Step(99), step};
        manager.ShowTopOfStackGuidance();
    };
    // Gives null both without a controller and before the spot is shown, so the loops below can
    // poll it as the sign that the spot is there.
    auto clickArea = [&]() -> eng::Button* {
        auto& ctrl = manager.CurGuidanceCtrl;
        return ctrl && ctrl->SpotClickArea ? ctrl->SpotClickArea.get() : nullptr;
    };
    // Anywhere below the panel (the transparent mask hangs below the spot).
    std::function<bool(const eng::Transform&, const std::string&)> below = [&](const eng::Transform& at, const std::string& name) {
        // Searches depth first through the children. Objects already destroyed but still attached
        // are skipped, or a released piece would count as present.
        for (int i = 0; i < at.child_count(); ++i) {
            const eng::SceneObject& go = at.child(i).owner();
            if (!go.destroyed() && (go.name() == name || below(go.transform(), name))) return true;
        }
        return false;
    };
    auto onPanel = [&](const std::string& name) { return below(ui.panel->transform(), name); };
    auto expectReleased = [&](const std::string& what) {
        // One frame is run first, so that pieces destroyed during the last action are really gone
        // when they are looked for.
        step();
        for (const char* piece : {"SpotImg", "TransparentMask", GuidanceSystemManager::kMaskContentName})
            EXPECT_FALSE(onPanel(piece)) << what << ": " << piece;
        EXPECT_TRUE(manager.MaskTokens().empty()) << what;
        EXPECT_EQ(manager.CurGuidanceCtrl, nullptr) << what;
    };
    Show(State("1001", ""));
    auto* camera = dynamic_cast<ZRTMCameraImpl*>(ZRTileMapEngine::camera());
    ASSERT_NE(camera, nullptr);
    // The camera cannot go past the map's bounds, so it may stop short of a tile near the edge.
    // Both goals are bounded in the same way before positions are compared with them.
    const eng::Vec3 boss = camera->BoundCameraPos(ZRTileMapEngine::map()->GetTile(45)->mapPosition());
    const eng::Vec3 home = camera->BoundCameraPos(ZRTileMapEngine::map()->GetTile(11)->mapPosition());
    ASSERT_GT((boss - home).magnitude(), 1.f) << "the two camera moves are told apart";

    // The boss: the camera goes to it behind a mask, stays 1 s, comes back,
    // and only then the spot shows.
    start("Boss;1001;45");
    EXPECT_TRUE(onPanel("TransparentMask"));
    EXPECT_EQ(clickArea(), nullptr);
    int atBoss = -1;
    int frames = 0;
    for (; frames < 2000 && !clickArea(); ++frames) {
        // Keeps the first frame in which the camera is within 0.5 of the boss. The frames counted
        // from there also include the way back, so the check below is a lower bound.
        if (atBoss < 0 && (camera->mapPosition() - boss).magnitude() < 0.5f) atBoss = frames;
        step();
    }
    ASSERT_NE(clickArea(), nullptr) << "the spot after the camera came back";
    ASSERT_GE(atBoss, 0) << "the camera showed the boss";
    EXPECT_GE(frames - atBoss, 45) << "a second at the boss at least";
    EXPECT_LT((camera->mapPosition() - home).magnitude(), 0.5f);
    EXPECT_FALSE(onPanel("TransparentMask"));
    EXPECT_TRUE(onPanel("SpotImg"));

    // The tap walks the army; the step ends only on arrival.
    clickArea()->press();
    EXPECT_TRUE(onPanel("TransparentMask"));
    EXPECT_EQ(manager.TopStepId(), 5) << "not before the arrival";
    for (int i = 0; i < 2000 && manager.TopStepId() == 5; ++i) step();
    EXPECT_EQ(manager.TopStepId(), 99);
    // Where exactly the army stops is left open; it is enough that it left the spawner's tile.
    EXPECT_NE(ArmyTile(), 11) << "it walked";
    expectReleased("arrived");

    // Endings that never arrive end the module.
    struct Case {
        const char* what;
        const char* content;
        std::function<void()> then;
        const char* error;
    };
    // Each case gives the step's content, what happens after it starts, and the error expected in
    // the log. Tile 46 is empty, so the first one fails without further action. In the second the
    // map is unloaded while the camera is still on its way.
    const std::vector<Case> cases = {
        {"no item on the tile", "Npc;1001;46", [] {}, "未在1001地图上找到id为：46的地图元素"},
        {"the map goes during the boss's camera move", "Boss;1001;45", [&] { dialog->Unload(); },
         "the map went before the step's target was reached"},
        {"no route for the army", "Npc;1001;45",
         [&] {
             for (int i = 0; i < 5 && !clickArea(); ++i) step();
             ASSERT_NE(clickArea(), nullptr);
             // Moving is banned only around the tap, so the walk is refused at the moment it is
             // asked for. The ban is lifted at once, and the step must still end as failed.
             dialog->LocalPlayerCtrl->BanMove = true;
             clickArea()->press();
             dialog->LocalPlayerCtrl->BanMove = false;
             step(10);
         },
         "the army did not reach the step's map item"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so the error found below was logged by this case and not by an
        // earlier one.
        log->clear();
        dialog->Unload();
        Show(State("1001", ""));
        start(c.content);
        c.then();
        step(3);
        EXPECT_TRUE(log->has(eng::LogLevel::Error, c.error));
        EXPECT_TRUE(manager.GuidanceStackIsEmpty()) << "the module ended";
        expectReleased(c.what);
    }

    // Torn down during the boss's camera move: the arrival finds nothing to do.
    dialog->Unload();
    Show(State("1001", ""));
    start("Boss;1001;45");
    GuidanceSystemManager::Clear();
    // Enough frames for the camera's move to run on after the teardown; a leftover callback that
    // still acted would bring up the spot or the mask.
    step(200);
    EXPECT_FALSE(onPanel("SpotImg"));
    EXPECT_TRUE(manager.MaskTokens().empty());
}

TEST_F(MapDialogShowTest, AcceptanceATapOnTheOldManRunsHisFlowThroughToTheCloseDown) {
    // The old man's talk, with test-only step kinds that add the same batch
    // parts as the variable, reward and switch steps; then a judge, its "yes"
    // branch with a toast, and its "no" marker skipping the other toast.
    std::shared_ptr<Flow> talk = module->Load("1001")->Get(kOldMan)->flows[0];
    auto change = Probe("change");
    change->part = ProbeStep::Part::ChangeValue;
    auto reward = Probe("reward");
    reward->part = ProbeStep::Part::Reward;
    auto no = Probe("no");
    // The popTo of 0 makes this step a marker: when it runs, the deeper steps after it are passed
    // over, so "other toast" on level 1 is not reached.
    no->popTo = 0;
    for (const std::shared_ptr<Node>& step :
         std::vector<std::shared_ptr<Node>>{change, reward, std::make_shared<ToggleProbeStep>(), Probe("judge"),
                                            Probe("yes"), Probe("toast", 1), no, Probe("other toast", 1)}) {
        // The level is kept aside and set again after Append, so the branch structure is the one
        // given here whatever level Append assigns.
        const int level = step->level;
        talk->Append(step);
        step->level = level;
    }
    std::vector<std::string> prestige;
    EventDispatcher::Inst()->AddEventListener(
        EventID::Prestige_Update_Evt,
        EventDispatcher::Callback([&](IParam* p) {
            auto* e = static_cast<EventParam::PrestigeUpdateEvtParam*>(p);
            prestige.push_back(std::to_string(e->currentMapID) + "/" + std::to_string(e->currentPrestige));
        }),
        this);

    // 1. The map, shown from its file.
    Show(State("1001", "45,44"));
    EXPECT_EQ(UnitNames(), (std::vector<std::string>{"11-Empty", "45-老人"}));
    EXPECT_EQ(ArmyTile(), 11);
    EXPECT_EQ(SentOf(MultiPlayerSyncManager::kEnterMapCommand).size(), 1u);
    EXPECT_EQ(events, (std::vector<std::string>{"changed", "shown, guidance 0", "callback, guidance \"DiscoveryDtn\""}));
    auto oldman = dialog->Find(kOldMan);
    FlowBaseItem* runner = oldman->current();
    ASSERT_NE(runner, nullptr);

    // 2. A tap on his picture: the map camera routes it to his sprite and the
    // manager begins the flow in the next frame with the start request.
    peer.reply(cmd::flow_start::kCommand, Rule(Rule::Kind::Now, "", eng::Json{{"records", eng::Json::array()}}));
    peer.reply(cmd::adv_flow_completed::kCommand,
               Rule(Rule::Kind::Now, "",
                    eng::Json{{"changeValue0", {{"value", 3}}},
                              {"reward", {{"gainRes", eng::Json::object()}}},
                              {"Switch", {{"id", kOldMan}, {"value", 1}}},
                              {"complete", {{"prestige", 12}}},
                              {"map", {{"id", "1001"}, {"toggles", {{{"id", kOldMan}, {"value", 1}}}}, {"tiles", "45,44,46"},
                                       {"records", {{{"uid", kOldMan}, {"index", 0}}}}, {"player", eng::Json::object()},
                                       {"awardRecords", "0"}, {"findCatNum", 1}, {"findMuseumNum", 0}}}}));
    eng::ui::PointerDriver driver;
    const eng::Vec3 feet = ZRTileMapEngine::map()->GetTile(45)->mapPosition();
    // The point is 20 units above the tile's position, to hit the picture of the old man and not
    // the ground at his feet.
    driver.click(testing_support::MapScreenPoint(feet + eng::Vec3{0, 20, 0}));
    EXPECT_EQ(FlowManager::current(), runner) << "admitted by the tap";
    // The tap admits the runner at once, but its steps may start only after the server's answer;
    // this frame number is the reference for that.
    const int tapped = Frame();
    ASSERT_TRUE(pump_until_frozen([&] { return static_cast<FlowItem*>(runner)->doing; }));
    const auto started = SentOf(cmd::flow_start::kCommand);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0]["data"], (eng::Json{{"uid", kOldMan}, {"flow", 0}}));

    // 3. One step per frame from the frame after the answer; the "no" marker
    // skips the other toast, and the batch goes with exactly its parts.
    step(7);
    std::vector<std::string> ran;
    std::vector<int> frames;
    for (const auto& line : Trace()) {
        // The trace also holds other lines, such as "apply Switch", which are passed over. A line
        // like "start yes @12" is split into the name "start yes" and the frame 12.
        if (line.rfind("start ", 0) != 0) continue;
        const size_t cut = line.find(" @");
        ran.push_back(line.substr(0, cut));
        frames.push_back(std::stoi(line.substr(cut + 2)));
    }
    EXPECT_EQ(ran, (std::vector<std::string>{"start change", "start reward", "start switch", "start judge", "start yes",
                                             "start toast", "start no"}));
    ASSERT_EQ(frames.size(), 7u);
    EXPECT_GT(frames[0], tapped) << "after the start answer";
    for (size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(frames[i], frames[0] + static_cast<int>(i)) << "one per frame";
    ASSERT_TRUE(pump_until_frozen([&] { return !SentOf(cmd::adv_flow_completed::kCommand).empty(); }));
    const eng::Json batch = SentOf(cmd::adv_flow_completed::kCommand).at(0)["data"];
    EXPECT_EQ(Keys(batch), (std::vector<std::string>{"changeValue0", "reward", "Switch", "complete"}));
    EXPECT_EQ(batch["changeValue0"], (eng::Json{{"index", 0}, {"value", 3}}));
    EXPECT_EQ(batch["Switch"], (eng::Json{{"mapId", "1001"}, {"id", kOldMan}, {"value", 1}}));
    EXPECT_EQ(batch["complete"], (eng::Json{{"uid", kOldMan}, {"flow", 0}, {"id", "npc_oldman"}, {"map", "1001"}}));
    // The part's handler must stay on this side: what goes to the server holds the data but no
    // trace of the callback.
    for (const char* key : {"callBack", "callback"}) EXPECT_FALSE(HoldsKey(batch, key)) << key;

    // 4. The answer applied, then the close-down in a later frame: the old man
    // is done.
    ASSERT_TRUE(pump_until_frozen([&] { return FlowManager::current() == nullptr; }));
    EXPECT_EQ(prestige, std::vector<std::string>{"1001/12"});
    EXPECT_EQ(module->GetToggle(kOldMan)->value, ToggleValue::B);
    // The toggle is now B, so the condition of flows[1] holds and the view has taken its name.
    EXPECT_EQ(oldman->gameObject->name(), "45-done");
    EXPECT_TRUE(FlowManager::canBegin());
    EXPECT_TRUE(FlowManager::idle());

    // 5. The fog report carries every revealed tile.
    dialog->UpdateFOW({ZRTileMapEngine::map()->GetTile(46)});
    const auto fog = SentOf(cmd::update_fow_info::kCommand);
    ASSERT_EQ(fog.size(), 1u);
    EXPECT_EQ(fog[0]["data"], (eng::Json{{"mapId", "1001"}, {"tiles", "45,44,46"}}));

    // 6. Resumption: the server recorded the steps up to the judge, so the run
    // starts at the "yes" marker and the batch holds only the completion.
    module->SetToggle(kOldMan, ToggleValue::A);
    dialog->CheckAllUnits();
    ASSERT_EQ(oldman->gameObject->name(), "45-老人");
    Trace().clear();
    // Counted from 0, the steps are change, reward, switch, judge, yes. A record with index 3 and
    // code 1 means the judge was answered, so the run goes on at index 4.
    peer.reply(cmd::flow_start::kCommand,
               Rule(Rule::Kind::Now, "",
                    eng::Json{{"records", {{{"playerId", "p1"}, {"uid", kOldMan}, {"flow", 0}, {"index", 3}, {"code", 1}}}}}));
    driver.click(testing_support::MapScreenPoint(feet + eng::Vec3{0, 20, 0}));
    // The trace was cleared above, and waiting for it to fill keeps the loop from ending while no
    // flow has started yet.
    ASSERT_TRUE(pump_until_frozen([&] { return FlowManager::current() == nullptr && !Trace().empty(); }));
    ran.clear();
    for (const auto& line : Trace())
        if (line.rfind("start ", 0) == 0) ran.push_back(line.substr(0, line.find(" @")));
    EXPECT_EQ(ran, (std::vector<std::string>{"start yes", "start toast", "start no"}));
    const auto completions = SentOf(cmd::adv_flow_completed::kCommand);
    ASSERT_EQ(completions.size(), 2u);
    // The change, reward and switch steps were not run again, so they added no parts and nothing
    // is claimed twice.
    EXPECT_EQ(Keys(completions[1]["data"]), std::vector<std::string>{"complete"});
}

}  // namespace
}  // namespace flow_testing
