// The chapter of map 105 against the local services' chapter world, from
// empty folders, with the client's own sockets: the guest enters the game,
// the footer's campaign button opens map 105, the closed passage on to 106
// shows its alert, then the ten story items are played in turn (emotion,
// dialogue read by clicks, the battle dialog's start, the fight, the
// settlement, the closing dialogue, the mission step and the completion),
// each opening the next; at the chapter's end the passage takes the army to
// map 106. The world is a Debug build, so the developer switch forceWin
// holds: each fight is won a second after it begins.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/UIDriver.h"
#include "app/ZRClient.h"
#include "app/login/AreaCtrl.h"
#include "app/login/LoginView.h"
#include "app/login/LogonManagerCtrl.h"
#include "battle/BaseBattleDialog.h"
#include "battle/BattleModule.h"
#include "battle/core/Battle.h"
#include "battle/setup/BattleView.h"
#include "battle/view/BattleSettlementCtrl.h"
#include "engine/prefs.h"
#include "flow/core/FlowBaseItem.h"
#include "flow/core/FlowManager.h"
#include "flow/core/commands.h"
#include "flow/table/BuiltinFlowTable.h"
#include "framework/HotBehaviour.h"
#include "framework/HotGameObjectExt.h"
#include "modes/AdvInteractionDialogCtrl.h"
#include "modes/adventure/AdventureView.h"
#include "modes/maincity/MainCityFooterDialog.h"
#include "modes/maincity/MainCityView.h"
#include "net/NetLog.h"
#include "net/RpcClient.h"
#include "tests/support/acceptance.h"
#include "tests/support/acceptance_requests.h"
#include "tests/support/battle_start.h"
#include "tests/support/chapter_world.h"
#include "tests/support/client_factory.h"
#include "tests/support/client_pump.h"
#include "tests/support/dialogue_templates.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/flow_table.h"
#include "tests/support/local_services.h"
#include "tests/support/object_path.h"
#include "tilemap/AdvPlayerItem.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/TilemapDialog.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMCamera.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertWidgets.h"
#include "ui/alerts/RenderWidgets.h"
#include "ui/core/UIRoot.h"

namespace chapter_acceptance {
namespace {

using testing_support::Commands;
using testing_support::DevWorld;
using testing_support::LocalServices;
using testing_support::PathOf;
using BattleLogic::Battle;
namespace world = testing_support::chapter_world;
namespace cmd = flow_commands;

constexpr std::array<uint8_t, 8> kChapterKey{0x43, 0x68, 0x61, 0x70, 0x74, 0x65, 0x72, 0x31};
constexpr const char* kChapterLogin = "UIRoot/ScreenSpace/UIPanel/View-Login/LogonQuick";
const std::string kChapterGuest = std::string(kChapterLogin) + "/" + LogonManagerCtrl::kGuestButton;
const std::string kChapterEnter = std::string(kChapterLogin) + "/Panels/AreaAnchor/AreaCtrl/" + AreaCtrl::kConfirmButton;
constexpr float kChapterFrame = 1.0f / 45;
constexpr int kChapterLoadFrames = 45 * 20;
constexpr int kChapterFightFrames = 45 * 10;

// What a story item's row asks for: the lines before and after its battle,
// the battle, and the position of its closing SetValue among its steps.
struct StoryRow {
    std::string key;
    std::vector<std::string> before, after;
    std::string battle;
    size_t setValueStep = 0;
};

StoryRow ReadStoryRow(const std::string& key) {
    StoryRow out;
    out.key = key;
    for (const FlowRow& row : BuiltinFlowRows()) {
        if (row.key != key) continue;
        testing_support::ForEachReference(row, [&](const testing_support::FlowRowReference& ref) {
            using Kind = testing_support::FlowRowReference::Kind;
            if (ref.kind == Kind::Battle) out.battle = ref.id;
            if (ref.kind == Kind::Dialogue) (out.battle.empty() ? out.before : out.after).push_back(ref.id);
        });
        out.setValueStep = row.steps.size() - 1;
        break;
    }
    return out;
}

class ChapterAcceptanceTest : public testing_support::EngineTest, protected testing_support::AcceptanceDriver {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        services = std::make_unique<LocalServices>(device_root / "world");
        services->Chapter();
        steps = std::make_unique<testing_support::RequestSteps>(services->game);
        client_root = device_root / "client";
        settings = device_root / "zrclient.json";
        DevWorld::write_client(client_root, {services->version.address()}, kChapterKey, settings);
        // The developer's switch of a Debug build, read when the options load.
        eng::Prefs::set_text("forceWin", "True");
    }
    void TearDown() override {
        if (HasFailure()) {
            NetLog::Flush();
            for (const auto& e : log->entries())
                if (e.level >= eng::LogLevel::Warning) std::fprintf(stderr, "LOG %s\n", e.text.c_str());
            for (const std::string& c : testing_support::CommandsSince(services->game, 0))
                std::fprintf(stderr, "REQ %s\n", c.c_str());
        }
        client.reset();
        steps.reset();
        services.reset();
        EngineTest::TearDown();
    }

public:
    // 1. The guest enters the game in the main city; the footer's campaign
    // button asks for the last map, 105, and shows it.
    void EnterTheChapter() {
        client = std::make_unique<ZRClient>(ClientSettings::Load(settings), client_root);
        eng::rt::register_class<BattleView>();
        testing_support::FillFactoryWithClientClasses();
        client->Start();
        ASSERT_TRUE(WaitForView(LoginView::Command)) << UIDriver::CurrentView();
        ASSERT_TRUE(ClickWhenReady(kChapterGuest));
        ASSERT_TRUE(pump.Pump([] {
            std::shared_ptr<AreaCtrl> panel = AreaCtrl::inst();
            return panel && panel->initOver && UIDriver::CanClick(kChapterEnter);
        }));
        ASSERT_TRUE(UIDriver::Click(kChapterEnter));
        pump.expectSession = true;
        ASSERT_TRUE(WaitForView(MainCityView::Command)) << UIDriver::CurrentView();
        // The mini chat's history chain too, so its requests are not taken as the next step's.
        ASSERT_TRUE(pump.Pump([] {
            return Dialogs::MainCityFooterDialog() && OpenMasks().empty() && RpcClient::inst()->PendingCount() == 0;
        }));
        steps->Take();
        log->clear();

        auto footer = Dialogs::MainCityFooterDialog();
        ASSERT_TRUE(footer && footer->wrapper && footer->wrapper->Btn_Adventure);
        ASSERT_TRUE(ClickWhenReady(PathOf(&footer->wrapper->Btn_Adventure->owner())));
        ASSERT_TRUE(pump.Pump([] { return MapShown(world::kMap) && Settled(); }));
        const Commands in = steps->Take();
        EXPECT_TRUE(InOrder(in, {LocalServices::kLastMapCmd, LocalServices::kMapDataCmd})) << Text(in);
        EXPECT_EQ(services->game.requests_for(LocalServices::kMapDataCmd).back()["data"],
                  (eng::Json{{"mapId", std::to_string(world::kMap)}}));
        EXPECT_EQ(LiveFlow(world::StoryKey(1)), 1) << "the chapter starts at its first item";
        for (int n = 2; n <= 10; ++n) EXPECT_EQ(LiveFlow(world::StoryKey(n)), 0) << n;
        EXPECT_EQ(LiveFlow(world::kGateKey), 2) << "the passage shows its alert below 50";
        auto first = Unit(world::StoryKey(1));
        ASSERT_TRUE(first && first->data());
        EXPECT_EQ(first->data()->type, "Npc");
        EXPECT_EQ(Value(), 0);
    }

    // 2. A tap behind the closed passage: the walk stops before it and its
    // alert shows. The alert's flow reports its start and its completion, as
    // every flow whose first step is no teleport or forward does, with no
    // value, no mission step and no passage.
    void TheClosedPassage() {
        ASSERT_TRUE(Tap(world::kBehindGateTile));
        ASSERT_TRUE(pump.Pump([] { return HasToast(world::kGateAlert); }));
        ASSERT_TRUE(pump.Pump([this] {
            return Settled() && !services->game.requests_for(cmd::adv_flow_completed::kCommand).empty() &&
                   RpcClient::inst()->PendingCount() == 0;
        }));
        EXPECT_TRUE(Beside(ArmyTile(), world::kGateTile)) << ArmyTile() << ": the walk stops before the passage";
        EXPECT_EQ(TilemapDialog::Current_Map_ID(), std::optional<std::string>(std::to_string(world::kMap)));
        const Commands walked = steps->Take();
        EXPECT_TRUE(InOrder(walked, {cmd::flow_start::kCommand, cmd::adv_flow_completed::kCommand})) << Text(walked);
        EXPECT_FALSE(testing_support::HasCommand(walked, cmd::flow_mission_node::kCommand)) << Text(walked);
        const auto started = services->game.requests_for(cmd::flow_start::kCommand);
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0]["data"]["uid"], Unit(world::kGateKey)->data()->uid);
        EXPECT_EQ(started[0]["data"]["flow"], 1) << "the unit's second flow, counted from 0";
        const auto completed = services->game.requests_for(cmd::adv_flow_completed::kCommand);
        ASSERT_EQ(completed.size(), 1u);
        std::vector<std::string> keys;
        for (const auto& [k, v] : completed[0]["data"].items()) keys.push_back(k);
        EXPECT_EQ(keys, (std::vector<std::string>{"complete"})) << completed[0].dump();
        EXPECT_EQ(Value(), 0);
        EXPECT_EQ(LiveFlow(world::StoryKey(1)), 1);
    }

    // 3. Story item n: the walk to it, its scene, its fight and its reports.
    void StoryItem(int n) {
        SCOPED_TRACE("item " + std::to_string(n));
        const StoryRow row = ReadStoryRow(world::StoryKey(n));
        ASSERT_FALSE(row.battle.empty());
        ASSERT_EQ(LiveFlow(row.key), 1);
        if (n == 10) {
            EXPECT_FALSE(FunctionUnlockManager::Instance().CheckFunctionIsUnlockById(world::kUnlockedFunction));
        }
        const size_t missionsBefore = services->game.requests_for(cmd::flow_mission_node::kCommand).size();
        const size_t completedBefore = services->game.requests_for(cmd::adv_flow_completed::kCommand).size();
        ASSERT_TRUE(Tap(world::StoryTile(n)));

        // The lines before the battle, each read by a click on the box.
        std::vector<std::string> read;
        ASSERT_TRUE(ReadLines(row.before.size(), read));
        std::vector<std::string> expected;
        for (const std::string& id : row.before) expected.push_back(world::Line(id));
        EXPECT_EQ(read, expected);
        EXPECT_TRUE(Beside(ArmyTile(), world::StoryTile(n))) << ArmyTile() << ": the walk stops before the unit";

        // The battle dialog's start, the HUD's start, the fight won by the switch.
        ASSERT_TRUE(pump.Pump([] { return BaseBattleDialog::Shown() && OpenMasks().empty(); }));
        EXPECT_EQ(BaseBattleDialog::Shown()->battleId, row.battle);
        ASSERT_TRUE(ClickWhenReady("BtnStart"));
        ASSERT_TRUE(pump.Pump([] { return Battle::current() != nullptr; }));
        Fight();
        if (HasFatalFailure()) return;

        // The closing lines on the map again, then the reports.
        read.clear();
        ASSERT_TRUE(ReadLines(row.after.size(), read));
        expected.clear();
        for (const std::string& id : row.after) expected.push_back(world::Line(id));
        EXPECT_EQ(read, expected);
        ASSERT_TRUE(pump.Pump([&] {
            return services->game.requests_for(cmd::adv_flow_completed::kCommand).size() == completedBefore + 1 &&
                   Settled() && RpcClient::inst()->PendingCount() == 0;
        }));
        const Commands ran = steps->Take();
        EXPECT_TRUE(InOrder(ran, {LocalServices::kNpcBattleDetailCmd, LocalServices::kNpcBattleCheckCmd,
                                  LocalServices::kSettlementCmd, cmd::flow_mission_node::kCommand,
                                  cmd::adv_flow_completed::kCommand}))
            << Text(ran);
        const auto missions = services->game.requests_for(cmd::flow_mission_node::kCommand);
        ASSERT_EQ(missions.size(), missionsBefore + 1);
        EXPECT_EQ(missions.back()["data"], (eng::Json{{"key", "main"}, {"progress", n}}));
        const eng::Json batch = services->game.requests_for(cmd::adv_flow_completed::kCommand).back()["data"];
        const std::string change = "changeValue" + std::to_string(row.setValueStep);
        std::vector<std::string> keys;
        for (const auto& [k, v] : batch.items()) keys.push_back(k);
        EXPECT_EQ(keys, (std::vector<std::string>{change, "complete"})) << batch.dump();
        EXPECT_EQ(batch[change], (eng::Json{{"index", ValueIndex()}, {"value", 5 * n}}));

        ASSERT_TRUE(pump.Pump([&] { return Value() == 5 * n; }));
        auto unit = Unit(row.key);
        ASSERT_TRUE(unit && unit->gameObject);
        EXPECT_EQ(unit->gameObject->name(), std::to_string(world::StoryTile(n)) + "-Empty");
        EXPECT_EQ(LiveFlow(row.key), 0);
        if (n < 10) {
            EXPECT_EQ(LiveFlow(world::StoryKey(n + 1)), 1) << "the next item shows its flow";
        } else {
            EXPECT_TRUE(testing_support::HasCommand(ran, FunctionUnlockManager::kShowedCmd)) << Text(ran);
            EXPECT_TRUE(FunctionUnlockManager::Instance().CheckFunctionIsUnlockById(world::kUnlockedFunction));
        }
    }
    void StoryItems() {
        for (int n = 1; n <= 10; ++n) {
            StoryItem(n);
            if (HasFatalFailure()) return;
        }
    }

    // 4. At 50 the passage is open: a tap behind it moves the army to map
    // 106, on row 11, column 26, with neither a start nor a completion report.
    void ThroughThePassage() {
        ASSERT_EQ(Value(), 50);
        EXPECT_EQ(LiveFlow(world::kGateKey), 1);
        const size_t completed = services->game.requests_for(cmd::adv_flow_completed::kCommand).size();
        const size_t started = services->game.requests_for(cmd::flow_start::kCommand).size();
        ASSERT_TRUE(Tap(world::kBehindGateTile));
        ASSERT_TRUE(pump.Pump([] {
            return MapShown(world::kNextMap) && Settled() && RpcClient::inst()->PendingCount() == 0;
        }));
        const auto maps = services->game.requests_for(LocalServices::kMapDataCmd);
        EXPECT_EQ(maps.back()["data"], (eng::Json{{"mapId", std::to_string(world::kNextMap)}}));
        EXPECT_EQ(services->game.requests_for(cmd::adv_flow_completed::kCommand).size(), completed);
        EXPECT_EQ(services->game.requests_for(cmd::flow_start::kCommand).size(), started);
        ZRTMTile* target = ZRTileMapEngine::map() ? ZRTileMapEngine::map()->GetTile(11, 26) : nullptr;
        ASSERT_TRUE(target);
        EXPECT_EQ(ArmyTile(), target->id());
    }

    // Nothing is left: no mask, no wait box, no pending flow, no error.
    void NothingLeft() {
        EXPECT_TRUE(OpenMasks().empty());
        EXPECT_EQ(FlowManager::current(), nullptr);
        EXPECT_EQ(RpcClient::inst()->PendingCount(), 0);
        NetLog::Flush();
        EXPECT_TRUE(log->texts(eng::LogLevel::Error).empty())
            << testing_support::CommandsText(log->texts(eng::LogLevel::Error));
    }

    // ---- helpers

    // The battle on fixed frames: loaded, started from the HUD, won by the
    // switch; the settlement's mask back to the map.
    void Fight() {
        auto battle = Battle::current();
        ASSERT_TRUE(battle);
        for (int i = 0; i < kChapterLoadFrames && !(battle->machine->index() == Battle::FORMATE && OpenMasks().empty()); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            eng::run_frame(kChapterFrame);
        }
        ASSERT_EQ(battle->machine->index(), Battle::FORMATE);
        for (int i = 0; i < kChapterLoadFrames && !testing_support::CanStartBattle(); ++i) eng::run_frame(kChapterFrame);
        ASSERT_TRUE(testing_support::CanStartBattle()) << "the HUD's start button never came in";
        ASSERT_TRUE(Deliver([this] { return pump.Pump([] { return testing_support::CanStartBattle(); }); },
                            [] { return UIDriver::Click(testing_support::kBattleStartButton); }));
        // The start goes through the game server: wait for it in real time.
        ASSERT_TRUE(pump.Pump([&] { return battle->machine->index() != Battle::FORMATE; }));
        int frames = 0;
        while (frames < kChapterFightFrames && battle->machine->index() != Battle::SETTLE) {
            eng::run_frame(kChapterFrame);
            ++frames;
        }
        ASSERT_EQ(battle->machine->index(), Battle::SETTLE) << "undecided after " << frames << " frames";
        EXPECT_EQ(battle->BResult, BattleLogic::BattleResult::VICTORY);
        auto view = std::dynamic_pointer_cast<BattleView>(UIRoot::current());
        ASSERT_TRUE(view);
        ASSERT_TRUE(pump.Pump([&] {
            return view->BattleSettlementDialog && view->BattleSettlementDialog->shown() &&
                   RpcClient::inst()->PendingCount() == 0;
        }));
        auto mask = HotGameObjectExt::GetHotComponentInChildren<UIMask>(*view->BattleSettlementDialog->gameObject, false);
        ASSERT_TRUE(mask);
        ASSERT_TRUE(ClickWhenReady(PathOf(mask->gameObject.get())));
        battle = nullptr;
        view = nullptr;
        ASSERT_TRUE(pump.Pump([] {
            return MapShown(world::kMap) && Battle::current() == nullptr && !UIRoot::loading() && OpenMasks().empty();
        }));
    }
    // Reads `count` dialogue lines by clicks on the box: each line's text as
    // shown, then a click to complete it and one to go on.
    bool ReadLines(size_t count, std::vector<std::string>& read) {
        for (size_t i = 0; i < count; ++i) {
            std::shared_ptr<AdvInteractionDialogCtrl> box;
            if (!pump.Pump([&] {
                    const auto boxes = testing_support::LiveDialogueBoxes();
                    box = boxes.empty() ? nullptr : boxes.front();
                    return box && box->gameObject && UIDriver::CanClick(PathOf(box->gameObject.get()));
                }))
                return false;
            const std::string path = PathOf(box->gameObject.get());
            for (int clicks = 0; clicks < 4 && !box->closing(); ++clicks) {
                if (clicks == 0) read.push_back(ShownLine(*box));
                // The happy-days check every 30 s holds its wait box a moment.
                if (!pump.Pump([&] { return box->closing() || UIDriver::CanClick(path); })) return false;
                if (box->closing()) break;
                if (!UIDriver::Click(path)) return false;
                pump.Pump([] { return true; });
            }
            if (!pump.Pump([&] { return box->closing(); })) return false;
        }
        return true;
    }
    static std::string ShownLine(const AdvInteractionDialogCtrl& box) {
        for (const auto& text : {box.ContentC, box.ContentL, box.ContentR, box.BubbleContent})
            if (text && text->owner().active_in_hierarchy() && !text->text.empty()) {
                // The box types a line out; the row's whole text is in the box's lines.
                for (const auto& line : box.lines())
                    if (line.Content.find(text->text) == 0) return line.Content;
                return text->text;
            }
        return box.lines().empty() ? "" : box.lines().front().Content;
    }

    static bool MapShown(int mapId) {
        return UIDriver::CurrentView() == AdventureView::Command &&
               TilemapDialog::Current_Map_ID() == std::optional<std::string>(std::to_string(mapId));
    }
    static std::shared_ptr<TileUnitItem> Unit(const std::string& key) {
        auto map = Dialogs::TilemapDialog();
        if (!map) return nullptr;
        for (int tile : {world::kBackTile, world::kGateTile})
            if (auto unit = map->GetMapItemByTileId(tile); unit && unit->data() && unit->data()->tag() == key) return unit;
        for (int n = 1; n <= 10; ++n)
            if (auto unit = map->GetMapItemByTileId(world::StoryTile(n)); unit && unit->data() && unit->data()->tag() == key)
                return unit;
        return nullptr;
    }
    // The unit's live flow: its index in the key's list from 1, 0 for none.
    static int LiveFlow(const std::string& key) {
        auto unit = Unit(key);
        FlowBaseItem* runner = unit ? unit->current() : nullptr;
        if (!runner) return 0;
        const auto& items = unit->items();
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].get() == runner) return static_cast<int>(i) + 1;
        return 0;
    }
    static int Value() {
        auto v = FlowManager::GetValue("main1_6");
        return v ? v->value : -1;
    }
    static int ValueIndex() {
        auto v = FlowManager::GetValue("main1_6");
        return v ? v->index : -1;
    }
    // Neighbouring tiles of the chapter map, diagonals included.
    static bool Beside(int a, int b) {
        const int dr = a / world::kColumns - b / world::kColumns, dc = a % world::kColumns - b % world::kColumns;
        return a != b && dr >= -1 && dr <= 1 && dc >= -1 && dc <= 1;
    }
    static int ArmyTile() {
        auto map = Dialogs::TilemapDialog();
        return map && map->LocalPlayerCtrl ? map->LocalPlayerCtrl->sprite()->locationTile() : -1;
    }
    static std::string Text(const Commands& list) { return testing_support::CommandsText(list); }

    std::unique_ptr<LocalServices> services;
    std::filesystem::path client_root, settings;
    std::unique_ptr<ZRClient> client;
    std::unique_ptr<testing_support::RequestSteps> steps;
};

TEST_F(ChapterAcceptanceTest, TheChapterOfMap105IsPlayedToItsEndAndItsPassageLeadsTo106) {
    using Step = void (ChapterAcceptanceTest::*)();
    for (Step step : {&ChapterAcceptanceTest::EnterTheChapter, &ChapterAcceptanceTest::TheClosedPassage,
                      &ChapterAcceptanceTest::StoryItems, &ChapterAcceptanceTest::ThroughThePassage,
                      &ChapterAcceptanceTest::NothingLeft}) {
        (this->*step)();
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace chapter_acceptance
