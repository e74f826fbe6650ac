// The map side end to end: map 1001 shown through the map host dialog from its
// file, the old man tapped through the map camera and the gesture layer, his
// flow of real step kinds run one step per frame against the real game
// server, the batched completion and its answer applied, the close-down, the
// fog report, a resumed run, and the failure variants (a reward taken
// already, a dropped completion, a refused start, a flow that breaks off).
#include <memory>
#include <string>
#include <vector>

#include "sdk/TASDK.h"
#include "tests/support/oldman_flows.h"
#include "data/Cookie.h"
#include "engine/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_driver.h"
#include "framework/CallRecord.h"
#include "framework/EventDispatcher.h"
#include "modes/MultiPlayerSyncManager.h"
#include "tests/flow/flow_steps_fixture.h"
#include "tests/support/map_host_templates.h"
#include "tilemap/TilemapDialog.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMCamera.h"
#include "tilemap/engine/ZRTMFogOfWar.h"
#include "tilemap/engine/ZRTMPathFinder.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "tilemap/engine/ZRTMTileMap.h"
#include "ui/alerts/AlertWidgets.h"
#include "ui/core/UIUtils.h"
#include "tests/support/announced_points.h"
#include "tests/support/domain_tables.h"

namespace flow_testing {
namespace {

using testing_support::oldman_flows::kOldMan;
using testing_support::oldman_flows::kSpawner;

constexpr const char* kTalk = testing_support::oldman_flows::kTalk;
constexpr const char* kDone = testing_support::oldman_flows::kDone;

// The old man carries two flows, the talk first and the done flow second, and his toggle picks
// between them: A shows flows[0] as "45-老人", B shows flows[1] as "45-done". His one discovery
// names flow index 0 and holds the talk's second node, so a single record for him with index 0
// completes the whole discovery progress of the map.
std::string MapFile() {
    const eng::Json talk = eng::json::parse(kTalk);
    eng::Json oldman = {{"uid", kOldMan}, {"pivot", 45},         {"type", "Npc"},
                        {"layer", 1},     {"tag", "npc_oldman"}, {"flows", {talk, eng::json::parse(kDone)}}};
    eng::Json file = {{"map", {{"path", ""}, {"id", "1001"}, {"row", 8}, {"col", 10}, {"mapName", "map1001"},
                               {"mapFolder", "test"}, {"cameraDefaultViewHeight", 6}, {"fow", true}, {"candela", false}}},
                      {"terrains", "23;24;25"},
                      {"units", {eng::json::parse(testing_support::map_host_templates::SpawnerUnit(11, kSpawner)), oldman}},
                      {"discoveries", {{{"type", 3}, {"uuid", kOldMan}, {"index", 0}, {"json", talk["nodes"][1]}}}}};
    return eng::json::dump(file);
}

// Builds the server's view of the map, used both for showing it and inside completion answers.
// Toggles and records are taken by value and moved in. The player's location is "-1", and the
// first test checks that the hero then stands on the spawner's tile 11.
eng::Json MapState(const char* tiles, eng::Json toggles, eng::Json records) {
    return {{"id", "1001"},        {"toggles", std::move(toggles)},
            {"tiles", tiles},      {"explored", false},
            {"records", std::move(records)},
            {"player", {{"playerId", "p1"}, {"locationTileId", "-1"}, {"nickname", "甲"}}},
            {"awardRecords", "0"}, {"findCatNum", 1},
            {"findMuseumNum", 0}};
}

// Fixture that runs the real modules, dialog and flow manager against the scripted peer of
// RpcTest. A case calls ShowMap first, because that fills oldman, then sets the peer's replies,
// taps, and steps frames. Most checks read what the peer received, what the log holds, or the
// values and toggles the client ended with.
class MapAcceptanceTest : public net_testing::RpcTest {
protected:
    void SetUp() override {
        // The camera and timing checks depend on these two settings: the expected camera x is 192
        // * 1920 / 1080 = 341.33, and the timeout case advances in slices of 1/45 second.
        eng::Screen::set_size(1920, 1080);
        eng::App::set_target_frame_rate(45);
        RpcTest::SetUp();
        TASDK::Init();  // the analytics, started as the start screen starts them
        points = std::make_unique<testing_support::AnnouncedPoints>();
        const auto store = device_root / "Resources";
        testing_support::WriteFlowTemplates(store);
        WriteStepTemplates(store);
        testing_support::map_host_templates::WriteTemplates(store);
        // The army's avatar: the role the map state's player record gives.
        const auto [avatarPath, avatarText] = testing_support::map_host_templates::AvatarTemplate("m1");
        tpl::WriteFile(store / avatarPath, avatarText);
        tpl::WriteFile(store / "BuildOut/Materials/FOWMat.mat", R"({"shader": "ZR/FOW"})");
        const std::string config = TilemapModule::ROOT_PATH;
        // This path has to agree with mapPath "test/map1001" in the t_adv_map_info row below,
        // which leaves out the root folder and the extension.
        tpl::WriteFile(store / (config + "test/map1001.json"), MapFile());
        tpl::WriteFile(store / (config + "globalValueConfig.json"), R"({"values":[{"name":"story","value":0}]})");
        tpl::WriteFile(store / (config + "globalToggleConfig.json"), R"({"toggles":[]})");
        tpl::WriteFile(store / (config + "mission.json"), R"({"missions":[]})");
        ui = testing_support::StartUiRoot(store);
        auto alerts = eng::SceneObject::create("AlertCanvas");
        alerts->add<eng::LayoutRect>();
        AlertManager::set_DefaultCanvas(&alerts->add<eng::Canvas>());
        // Several cells are tied to later checks: 0.8 and 1.5 return as the camera's zoom limits,
        // group g1 matches the group in the map records reply, condition c1 is the 等级1 of the
        // judgement, and hero 3 uses model m1, the one the avatar template above was written for.
        testing_support::OpenConfigDb(
            device_root / "config.db",
            testing_support::WithDomainTables({testing_support::ConfigTable{"t_adv_map_info",
                                          {"id", "GroupId", "mapPath", "mapName", "catNum", "museumNum", "cameraMinScale",
                                           "cameraMaxScale", "unlockView"},
                                          {{"1001", "g1", "test/map1001", "试炼", "2", "", "0.8", "1.5", "0"}}},
             testing_support::ConfigTable{"t_language_map", {"id", "desc"}, {{"7", "老人"}}},
             testing_support::ConfigTable{"t_condition", {"id", "rule", "param", "desc"}, {{"c1", "1", "1", "等级1"}}},
             testing_support::ConfigTable{"t_map_item_info", {"id", "sortId", "mapId"}, {}},
             testing_support::ConfigTable{"t_map_pickup_item", {"id"}, {}},
             testing_support::ConfigTable{"t_hero_unlock",
                                          {"id", "sort_id", "name", "score", "describe", "unlockCondition", "model",
                                           "model_role", "head"},
                                          {{"3", "1", "a", "0", "", "0", "m1", "m1", "h1"}}},
             testing_support::ConfigTable{"t_modelScore", {"id", "name", "score", "addtion", "image"}, {}},
             testing_support::ConfigTable{"t_HeadFrame", {"id", "name", "describe", "unlockCondition", "image"}, {}},
             testing_support::ConfigTable{"t_player_level", {"id", "player_level", "next_exp", "upgrade_award"}, {}}}));
        Cookie::InitCookiesPublic();
        module = testing_support::LoadModule<TilemapModule>();
        player = testing_support::LoadModule<PlayerModule>();
        player->OnEnter();
        Modules::Add(ResourceModule::Command, std::make_shared<ResourceModule>());
        testing_support::LoadModule<MuseumModule>();
        testing_support::LoadModule<BattleModule>();
        testing_support::LoadModule<DomainModule>();
        testing_support::LoadModule<BuildingModule>();
        testing_support::LoadModule<MissionModule>();
        conditions = testing_support::LoadModule<ConditionModule>();
        // Gives the player level 5 before the condition module is entered. The talk's judgement on
        // 等级1 relies on it and ends with code 0, the 是 branch.
        player->ProcessDefaultRespond({{"t_player", {{"player_level", 5}, {"today_online_time", 0}}}});
        conditions->OnEnter();
        module->OnEnter();
        Dialogs::Init();
        dialog = Dialogs::TilemapDialog();
        // Notes how many tutorial points had been announced at the moment the event fired.
        // Together with the callback in ShowMap, which notes the last point, this proves the
        // order: event first with 0 points, callback afterwards with "DiscoveryDtn".
        dialog->onTilemapShown.AddListener(eng::Delegate<void()>([this] {
            shown.push_back("shown, guidance " + std::to_string(points->size()));
        }));
        FlowManager::Instance();
        // The manager gets one frame of its own before Startup hands it the values.
        step();
        // Global value 0 starts at 1 and a completion answer sets it to 3, so a later 1 means that
        // nothing was applied and a 3 means that the answer was.
        FlowManager::Instance()->Startup(eng::Json::array({{{"index", 0}, {"value", 1}}}));
        // Fills the two vectors as events arrive: prestige as map and amount, such as "1001/12",
        // and progress as "old->new". The fixture is passed as the listeners' owner, which is why
        // TearDown removes listeners by this.
        testing_support::oldman_flows::RecordPrestigeAndProgress(this, *module, prestige, progressSteps);
        // The single record matches the map file's only discovery by uid and index, so the
        // progress worked out from it is 1 of 1 and the client reports 100 percent.
        peer.reply(cmd::get_player_all_map_records::kCommand,
                   Rule(Rule::Kind::Now, "",
                        eng::Json{{"allGroupRecord", {{{"group", "g1"}, {"uid", kOldMan}, {"index", 0}}}}}));
        peer.reply(cmd::update_player_total_discovery_progress::kCommand,
                   Rule(Rule::Kind::Now, "",
                        eng::Json{{"newPlayerData",
                                   {{"player_id", "p1"},
                                    {"uid", "user1"},
                                    {"role_id", "3"},
                                    {"sex", 1},
                                    {"frame_id", 0},
                                    {"player_nickname", "甲"},
                                    {"petId", ""},
                                    {"total_fighting", 0},
                                    {"total_fighting_update_time", 0},
                                    {"player_level", 5},
                                    {"isRobot", "false"}}}}));
        Connect();
        // Drops whatever the setup logged, so that the error and toast checks see only what the
        // case itself caused.
        log->clear();
    }
    void TearDown() override {
        // Prints the warnings and errors of a failed case while the fixture is still up, before
        // anything is torn down.
        if (HasFailure())
            for (const auto& e : log->entries())
                if (e.level >= eng::LogLevel::Warning) std::fprintf(stderr, "LOG %s\n", e.text.c_str());
        // The recorders write into vectors of this fixture, so their listeners have to go before
        // the fixture does; otherwise a later event would write into a destroyed object.
        EventDispatcher::Inst()->RemoveEventListenerOfObj(this);
        Dialogs::Clear();
        RpcTest::TearDown();
    }

    // Shows map 1001 as the map screens do, with one callback.
    void ShowMap() {
        auto state = std::make_shared<TilemapData>();
        // Tiles 45 and 44 start out explored, with no toggles and no records. The old man
        // therefore begins on toggle A with his talk, and the fog over his tile is already open.
        state->Read(MapState("45,44", eng::Json::array(), eng::Json::array()));
        auto callback = std::make_shared<ZRCallBackVoid>([this] {
            shown.push_back("callback, guidance " + eng::Json(points->last()).dump());
        });
        const auto& callbackType = eng::rt::type_of<ZRCallBackVoid>();
        // The dialog reads its arguments by position: the map state, an empty second slot, then
        // the list of callbacks. Each value is boxed with its runtime type, and the list is given
        // the type of the whole vector, not that of its element.
        eng::rt::Args args{eng::rt::Any::boxed(state, eng::rt::type_of<TilemapData>()), eng::rt::Any(),
                           eng::rt::Any::list(eng::rt::type_of<std::vector<std::shared_ptr<ZRCallBackVoid>>>(),
                                              {eng::rt::Any::boxed(callback, callbackType)})};
        UIUtils::Show(dialog, &args);
        step();
        // Looked up only after a frame has run. The result may be null if the map failed to show;
        // only the first test asserts on it, and the tap helper below dereferences it.
        oldman = dialog->Find(kOldMan);
    }
    // A tap on the old man's picture, through the map camera.
    void TapOldMan() {
        const eng::Vec3 feet = ZRTileMapEngine::map()->GetTile(45)->mapPosition();
        // Aims 20 map units above the tile's position, so that the point falls on the picture and
        // not at its feet. The point is converted to screen coordinates, which sends the click
        // through the same camera and gesture path as a real touch.
        driver.click(testing_support::MapScreenPoint(feet + eng::Vec3{0, 20, 0}));
    }
    // Taps and waits until the runner has the start answer `records`.
    void StartByTap(const eng::Json& records = eng::Json::array()) {
        // Replaces the reply set earlier for the start command, which is how the refused case
        // turns its "busy" into a success for the second tap. A non-empty `records` makes the flow
        // resume from that record.
        peer.reply(cmd::flow_start::kCommand, Rule(Rule::Kind::Now, "", eng::Json{{"records", records}}));
        TapOldMan();
        // A failing ASSERT leaves only this helper, not the test that called it, so the caller's
        // later checks still run and may report follow-up failures.
        ASSERT_EQ(FlowManager::current(), oldman->current()) << "admitted by the tap";
        ASSERT_TRUE(pump_until_frozen([&] { return static_cast<FlowItem*>(oldman->current())->doing; }));
    }
    // Answers each batch part under the key the batch used, with the reward left to the caller so
    // that a case can make that part alone fail. Value 0 becomes 3, the toggle goes to 1, which is
    // B, prestige is 12, and the map comes back with tile 46 added.
    eng::Json CompletionAnswer(eng::Json reward) const {
        return {{"changeValue0", {{"value", 3}}},
                {"reward", std::move(reward)},
                {"Switch", {{"id", kOldMan}, {"value", 1}}},
                {"complete", {{"prestige", 12}}},
                {"map", MapState("45,44,46", {{{"id", kOldMan}, {"value", 1}}}, {{{"uid", kOldMan}, {"index", 0}}})}};
    }
    // Toasts are recognised by their Info line in the log. A line stays until the log is cleared,
    // so a case that runs the flow twice has to clear it in between.
    bool Toasted(const std::string& text) { return log->has(eng::LogLevel::Info, text); }
    // The loading masks still open; -1 before the first mask was ever made.
    static int OpenMasks() {
        // Cases expect exactly 0 here. That also rules out -1, so the check proves that a mask was
        // opened at some point and that none was left behind.
        AlertLoading* mask = AlertLoading::Instance();
        return mask ? static_cast<int>(mask->OpenIds().size()) : -1;
    }
    // Errors logged other than the lines a case expects.
    std::vector<std::string> UnexpectedErrors(const std::vector<std::string>& expected = {}) const {
        std::vector<std::string> out;
        for (const auto& e : log->entries()) {
            if (e.level != eng::LogLevel::Error) continue;
            bool known = false;
            // Matches by substring, so a short expected text such as "X" accepts every error line
            // that contains that letter. Warnings are not looked at.
            for (const auto& x : expected) known = known || e.text.find(x) != std::string::npos;
            if (!known) out.push_back(e.text);
        }
        return out;
    }

    testing_support::UiRootScene ui;
    std::shared_ptr<TilemapModule> module;
    std::shared_ptr<PlayerModule> player;
    std::shared_ptr<ConditionModule> conditions;
    std::shared_ptr<TilemapDialog> dialog;
    // Null until ShowMap has run. It is the old man's view, whose current() gives the runner of
    // the flow his toggle selects.
    std::shared_ptr<TileUnitItem> oldman;
    eng::ui::PointerDriver driver;
    std::vector<std::string> shown;
    // What the screens announce to the tutorial.
    std::unique_ptr<testing_support::AnnouncedPoints> points;
    std::vector<std::string> prestige;
    std::vector<std::string> progressSteps;
};

// One long case on purpose of its state: every stage starts from what the one before left, so the
// toggle, the explored tiles and the counts of sent requests carry over and the stages cannot be
// reordered.
TEST_F(MapAcceptanceTest, TheOldMansFlowFromTheTapToTheCloseDownTheFogReportAndAResumedRun) {
    // 1. The map, shown from its file.
    ShowMap();
    ASSERT_EQ(TilemapDialog::Current_Map_ID(), "1001");
    std::vector<std::string> names;
    for (const auto& view : dialog->FindAll([](TileUnitItem&) { return true; })) names.push_back(view->gameObject->name());
    // A view is named after its tile and the name of its current flow, so this checks placement
    // and flow choice at once. The same name turns into "45-done" after the toggle flips.
    EXPECT_EQ(names, (std::vector<std::string>{"11-Empty", "45-老人"}));
    ASSERT_NE(oldman, nullptr);
    auto spawner = dialog->Find(kSpawner);
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->tmSprite()->locationTile(), 11);
    EXPECT_EQ(spawner->tmSprite()->_drawOrder, 0);
    EXPECT_EQ(oldman->tmSprite()->locationTile(), 45);
    EXPECT_EQ(oldman->tmSprite()->_drawOrder, 1);
    const auto& table = ZRTileMapEngine::pathFinder().tiles;
    // Only tiles that hold a unit have an entry, and the trigger decides whether a tap can start
    // something: the spawner's tile 11 has none, the old man's tile 45 reacts to a click.
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at(11).trigger, FlowTrigger::None);
    EXPECT_EQ(table.at(45).trigger, FlowTrigger::Click);
    ZRTMCamera* camera = ZRTileMapEngine::camera();
    ASSERT_NE(camera, nullptr);
    // The two coordinates keep the screen's ratio, 341.33 to 192 being 16 to 9, so another screen
    // size in SetUp would change the expected x.
    EXPECT_NEAR(camera->mapPosition().x, 341.33334f, 1e-3f);
    EXPECT_NEAR(camera->mapPosition().y, 192.0f, 1e-3f);
    EXPECT_FLOAT_EQ(camera->minZoomScale(), 0.8f);
    EXPECT_FLOAT_EQ(camera->maxZoomScale(), 1.5f);
    ZRTMFogOfWar& fog = ZRTileMapEngine::fogOfWar();
    EXPECT_EQ(fog.textureSize(), (std::pair<int, int>{32, 25}));
    EXPECT_TRUE(fog.IsExplored(ZRTileMapEngine::map()->GetTile(45)->mapPosition()));
    EXPECT_NE(eng::Scenes::find("FOW"), nullptr) << "the fog layer is active";
    FlowItem* runner = static_cast<FlowItem*>(oldman->current());
    ASSERT_NE(runner, nullptr);
    // Compared by pointer: the runner uses the very flow object the module holds for the map, not
    // a copy. The case with the broken flow depends on this when it swaps flows[0] before the map
    // is shown.
    EXPECT_EQ(runner->flow(), module->Load("1001")->Get(kOldMan)->flows[0].get()) << "toggle A: the talk";
    ASSERT_NE(dialog->LocalPlayerCtrl, nullptr);
    EXPECT_EQ(dialog->LocalPlayerCtrl->sprite()->locationTile(), 11) << "the spawner's tile";
    const auto entered = SentOf(MultiPlayerSyncManager::kEnterMapCommand);
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0]["data"]["mapId"], "1001");
    EXPECT_EQ(entered[0]["needBack"], "0") << "sent without an answer";
    EXPECT_EQ(shown, (std::vector<std::string>{"shown, guidance 0", "callback, guidance \"DiscoveryDtn\""}));

    // 2. The tap, routed to his sprite: admitted, begun with the start request.
    peer.reply(cmd::adv_flow_completed::kCommand, Rule(Rule::Kind::Later, "", CompletionAnswer({{"gainRes", eng::Json::object()}})));
    // The start is answered at once while the completion set above it is held back. This leaves a
    // gap in which the batch can be checked before any of its effects exist.
    peer.reply(cmd::flow_start::kCommand, Rule(Rule::Kind::Now, "", eng::Json{{"records", eng::Json::array()}}));
    TapOldMan();
    ASSERT_EQ(FlowManager::current(), runner) << "admitted by the tap";
    ASSERT_TRUE(pump_until_frozen([&] { return runner->doing; }));
    EXPECT_TRUE(FlowManager::Instance()->maskId().empty()) << "the manager's mask closed when it began";
    // Read as the peer has them: a marker request would run frames.
    const auto started = peer.requests_for(cmd::flow_start::kCommand);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0]["data"], (eng::Json{{"uid", kOldMan}, {"flow", 0}}));

    // 3. One step per frame with the real kinds: the batch parts in three
    // consecutive frames (the first may come with the frame of the answer).
    const std::vector<std::string> parts{"changeValue0", "reward", "Switch"};
    // Records the size of the batch after each frame. Both 0,1,2,3 and 1,2,3 are accepted, as the
    // first part may already be there when the answer arrives; a jump such as 1,3 would mean two
    // steps in one frame. The cap of 6 entries ends the loop if the flow gets stuck.
    std::vector<size_t> counts{runner->reqDic.size()};
    while (counts.back() < parts.size() && counts.size() < 6) {
        step();
        counts.push_back(runner->reqDic.size());
    }
    ASSERT_EQ(Keys(runner->reqDic), parts);
    ASSERT_LE(counts.front(), 1u);
    for (size_t i = 1; i < counts.size(); ++i) EXPECT_EQ(counts[i], counts[i - 1] + 1) << "one step per frame";
    // Counting from the first batch part, the parts take frames 1 to 3 and the judgement frame 4.
    // Frame 5 shows nothing yet, the toast follows in frame 6, and frame 7 must not reach the "no"
    // of the other branch.
    step();
    EXPECT_EQ(runner->flow()->nodes()[3]->code, 0) << "level 5 holds 等级1";
    step();
    EXPECT_FALSE(Toasted("老人"));
    step();
    EXPECT_TRUE(Toasted("老人")) << "the toast of the 是 branch in frame 6";
    step();
    EXPECT_FALSE(Toasted("no"));
    ASSERT_TRUE(pump_until_frozen([&] { return peer.requests_for(cmd::adv_flow_completed::kCommand).size() == 1; }));
    const eng::Json batch = SentOf(cmd::adv_flow_completed::kCommand)[0]["data"];
    ExpectOldManCompletionBatch(batch, kOldMan);
    // Callbacks belong to the client alone, so neither spelling of the key may end up in a request
    // that goes to the server.
    for (const auto& r : Sent())
        for (const char* key : {"callBack", "callback"}) EXPECT_FALSE(HoldsKey(r, key)) << r.dump();

    // 4. The answer applied, the discovery report, the close-down next frame.
    peer.release_later(1);
    // The value is the signal that the released answer was applied; the toggle, prestige and
    // progress checks below rely on having waited for it.
    ASSERT_TRUE(pump_until_frozen([&] { return FlowManager::GetValue(0)->value == 3; }));
    EXPECT_EQ(module->GetToggle(kOldMan)->value, ToggleValue::B);
    EXPECT_EQ(prestige, std::vector<std::string>{"1001/12"});
    // The expected text is built with to_string because floats print with six decimals there,
    // giving "0.000000->1.000000".
    EXPECT_EQ(progressSteps, std::vector<std::string>{std::to_string(0.0f) + "->" + std::to_string(1.0f)});
    EXPECT_EQ(FlowManager::current(), runner) << "the close-down comes with the next frame";
    step();
    EXPECT_EQ(FlowManager::current(), nullptr);
    ASSERT_TRUE(pump_until_frozen([&] { return !peer.requests_for(cmd::update_player_total_discovery_progress::kCommand).empty(); }));
    // The progress report is worked out from the server's records, so this request, which carries
    // no data, has to come before the percentage is sent.
    EXPECT_EQ(SentOf(cmd::get_player_all_map_records::kCommand).at(0)["data"], eng::Json::object());
    EXPECT_EQ(SentOf(cmd::update_player_total_discovery_progress::kCommand).at(0)["data"],
              (eng::Json{{"allGroupTotalDiscoverProgressPercent", 100}}));
    step(2);
    EXPECT_EQ(oldman->gameObject->name(), "45-done");
    EXPECT_TRUE(FlowManager::canBegin());
    EXPECT_TRUE(FlowManager::idle());

    // 5. The fog report names every found tile.
    dialog->UpdateFOW({ZRTileMapEngine::map()->GetTile(46)});
    // Tile 46 stands once and at the end, although the completion answer's map had listed it
    // already, so the report neither repeats a tile nor changes the order of the earlier ones.
    const auto fogReports = SentOf(cmd::update_fow_info::kCommand);
    ASSERT_EQ(fogReports.size(), 1u);
    EXPECT_EQ(fogReports[0]["data"], (eng::Json{{"mapId", "1001"}, {"tiles", "45,44,46"}}));

    // The requests in order, up to here.
    EXPECT_EQ(Commands(), (std::vector<std::string>{MultiPlayerSyncManager::kEnterMapCommand,
                                                    MultiPlayerSyncManager::kOthersCommand, cmd::flow_start::kCommand,
                                                    cmd::adv_flow_completed::kCommand,
                                                    cmd::get_player_all_map_records::kCommand,
                                                    cmd::update_player_total_discovery_progress::kCommand,
                                                    cmd::update_fow_info::kCommand}));

    // 6. Resumption: with the toggle back to A, the server's record resumes
    // after the judgement with its code, so "是" skips its branch and "否" runs.
    module->SetToggle(kOldMan, ToggleValue::A);
    // Setting the toggle does not by itself refresh the views here; this makes each unit choose
    // its flow again, and the name check confirms that the talk is back.
    dialog->CheckAllUnits();
    ASSERT_EQ(oldman->gameObject->name(), "45-老人");
    // Without this the "老人" toast of the first run would still be in the log and the check that
    // this run skips it would fail.
    log->clear();
    peer.reply(cmd::adv_flow_completed::kCommand, Rule(Rule::Kind::Now, "", eng::Json{{"complete", {{"prestige", 12}}},
                                                                                  {"map", MapState("45,44,46", eng::Json::array(), eng::Json::array())}}));
    StartByTap({{{"playerId", "p1"}, {"uid", kOldMan}, {"flow", 0}, {"index", 3}, {"code", 1}}});
    step(5);
    EXPECT_TRUE(Toasted("no"));
    EXPECT_FALSE(Toasted("老人"));
    ASSERT_TRUE(pump_until_frozen([&] { return peer.requests_for(cmd::adv_flow_completed::kCommand).size() == 2; }));
    // The three batch parts come from steps ahead of index 3, where the record resumes the flow,
    // so they are not gathered a second time and only the completion itself is sent.
    EXPECT_EQ(Keys(SentOf(cmd::adv_flow_completed::kCommand)[1]["data"]), std::vector<std::string>{"complete"});
    ASSERT_TRUE(pump_until_frozen([&] { return FlowManager::current() == nullptr; }));
    step(2);
    EXPECT_EQ(OpenMasks(), 0);
    EXPECT_TRUE(FlowManager::Instance()->maskId().empty());
    EXPECT_EQ(UnexpectedErrors(), std::vector<std::string>{});
}

// The reward part alone comes back with an error. The flow must still close and apply the rest,
// and the reward is asked for again later through its own command, exactly once, even when that
// request is refused too.
TEST_F(MapAcceptanceTest, ARewardTakenAlreadyIsRetriedOnceAndStops) {
    ShowMap();
    peer.reply(cmd::adv_flow_completed::kCommand, Rule(Rule::Kind::Now, "", CompletionAnswer({{"err", "X"}})));
    peer.reply(cmd::get_flow_award::kCommand, Rule(Rule::Kind::Now, "", eng::Json{{"err", "Receive_Repeat"}}));
    StartByTap();
    // Eight frames cover the whole talk: three batch parts, the judgement, the branch with its
    // toast and the end, seven in all, with one to spare.
    step(8);
    ASSERT_TRUE(pump_until_frozen([&] { return FlowManager::current() == nullptr; }));
    EXPECT_EQ(FlowManager::GetValue(0)->value, 3) << "the other parts are applied";
    const eng::Json batch = SentOf(cmd::adv_flow_completed::kCommand).at(0)["data"];
    // The retry is delayed and not sent together with the close-down. The 95 frames that follow, a
    // little over two seconds at 45 per second, are enough for it to go out.
    EXPECT_TRUE(peer.requests_for(cmd::get_flow_award::kCommand).empty());
    step(95);
    ASSERT_TRUE(pump_until_frozen([&] { return log->has(eng::LogLevel::Error, "重复领取"); }));
    const auto retries = SentOf(cmd::get_flow_award::kCommand);
    ASSERT_EQ(retries.size(), 1u);
    EXPECT_EQ(retries[0]["data"], batch) << "the batch as sent";
    // A long further wait, to show that the refused retry does not schedule another one.
    step(200);
    EXPECT_EQ(SentOf(cmd::get_flow_award::kCommand).size(), 1u);
    EXPECT_EQ(OpenMasks(), 0);
    EXPECT_TRUE(FlowManager::Instance()->maskId().empty());
    EXPECT_EQ(UnexpectedErrors({"重复领取", "X"}), std::vector<std::string>{});
}

// The completion is sent but never answered. The client has to give up by itself, free the runner
// and masks, and leave value, toggle and view as they were, so that the old man can be tapped
// again.
TEST_F(MapAcceptanceTest, ADroppedCompletionTimesOutAndReleasesTheFlowWithNothingApplied) {
    ShowMap();
    peer.reply(cmd::adv_flow_completed::kCommand, Rule(Rule::Kind::Never));
    StartByTap();
    step(8);
    ASSERT_TRUE(pump_until_frozen([&] { return peer.requests_for(cmd::adv_flow_completed::kCommand).size() == 1; }));
    // Brackets the timeout: after 8 seconds the flow is still held, after 10 it has been released.
    // Small slices are used so that timers run frame by frame as in play.
    advance(8.0, 1.0f / 45);
    EXPECT_NE(FlowManager::current(), nullptr);
    advance(2.0, 1.0f / 45);
    EXPECT_EQ(FlowManager::current(), nullptr);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "Client Time Out !"));
    EXPECT_EQ(FlowManager::GetValue(0)->value, 1);
    EXPECT_EQ(module->GetToggle(kOldMan)->value, ToggleValue::A);
    EXPECT_EQ(oldman->gameObject->name(), "45-老人");
    EXPECT_TRUE(FlowManager::canBegin());
    EXPECT_EQ(OpenMasks(), 0);
    EXPECT_TRUE(FlowManager::Instance()->maskId().empty());
    EXPECT_EQ(UnexpectedErrors({"Client Time Out !", "【超时删除】"}), std::vector<std::string>{});
}

// A refused start must leave no trace that blocks the next one: the first tap ends without running
// a step, the second runs the same flow to its end.
TEST_F(MapAcceptanceTest, ARefusedStartReleasesTheRunnerAndTheNextTapWorks) {
    ShowMap();
    peer.reply(cmd::flow_start::kCommand, Rule(Rule::Kind::Now, "busy"));
    TapOldMan();
    ASSERT_TRUE(pump_until_frozen([&] {
        return peer.requests_for(cmd::flow_start::kCommand).size() == 1 && FlowManager::current() == nullptr;
    }));
    EXPECT_TRUE(FlowManager::idle());
    step(3);
    EXPECT_FALSE(Toasted("老人"));
    // Keeps the errors the refusal logged as a baseline. Comparing with it at the end shows that
    // the second, successful run added none, without fixing the wording of the refusal's lines
    // here.
    const std::vector<std::string> startErrors = UnexpectedErrors();
    peer.reply(cmd::adv_flow_completed::kCommand, Rule(Rule::Kind::Now, "", CompletionAnswer({{"gainRes", eng::Json::object()}})));
    StartByTap();
    step(8);
    ASSERT_TRUE(pump_until_frozen([&] { return FlowManager::current() == nullptr; }));
    EXPECT_TRUE(Toasted("老人"));
    EXPECT_EQ(FlowManager::GetValue(0)->value, 3);
    step(2);
    EXPECT_EQ(OpenMasks(), 0);
    EXPECT_TRUE(FlowManager::Instance()->maskId().empty());
    EXPECT_EQ(UnexpectedErrors(), startErrors) << "only the refusal's lines";
}

TEST_F(MapAcceptanceTest, AFlowThatBreaksOffReportsTheFailureAndReleasesTheRunner) {
    // The talk with a "跳出" step after the variable step.
    eng::Json text = eng::json::parse(kTalk);
    // Inserted at position 1, so the variable step still runs first and the flow breaks off with a
    // change already gathered. That makes the check on value 0 below meaningful.
    text["nodes"].insert(text["nodes"].begin() + 1, eng::json::parse(R"({"key":"其他","level":0,"_operator":"跳出"})"));
    auto broken = std::make_shared<Flow>();
    broken->Read(text);
    // Has to happen before ShowMap, since the runner takes its flow from the module's map data
    // when the unit is shown.
    module->Load("1001")->Get(kOldMan)->flows[0] = broken;
    ShowMap();
    peer.reply(cmd::flow_fail::kCommand, Rule(Rule::Kind::Now, "", eng::Json::object()));
    StartByTap();
    step(3);
    ASSERT_TRUE(pump_until_frozen([&] { return FlowManager::current() == nullptr; }));
    const auto fails = SentOf(cmd::flow_fail::kCommand);
    ASSERT_EQ(fails.size(), 1u);
    EXPECT_EQ(fails[0]["data"], (eng::Json{{"uid", kOldMan}, {"flow", 0}}));
    EXPECT_TRUE(peer.requests_for(cmd::adv_flow_completed::kCommand).empty()) << "a flow that broke off completes nothing";
    // The variable step did run, but its change only takes effect through a completion answer, so
    // the value stays at the 1 from SetUp.
    EXPECT_EQ(FlowManager::GetValue(0)->value, 1);
    EXPECT_TRUE(FlowManager::canBegin());
    EXPECT_TRUE(FlowManager::idle());
    EXPECT_EQ(OpenMasks(), 0);
    EXPECT_TRUE(FlowManager::Instance()->maskId().empty());
}

}  // namespace
}  // namespace flow_testing
