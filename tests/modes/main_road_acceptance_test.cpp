// The main road of a new account against the local services, from empty
// folders, with the client's own sockets: the login finds no role, the role is
// created on the book (a taken name first), the game is entered on the
// beginners' map 195, the army walks two tiles, then to the NPC whose battle
// dialog is refused once and entered once: the battle is fought to a victory,
// settled and left back to 195; the main city's buildings are tapped and
// refreshed, the city is left for 195 again, and
// nothing is left behind. Each step is a member of the fixture and asserts the
// game server's requests it caused, in order. Variants: the map request fails
// on the way in; the session expires on the map and is logged on again; the
// army walks while the game server is away.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/HotApp.h"
#include "app/UIDriver.h"
#include "app/ZRClient.h"
#include "app/login/AreaCtrl.h"
#include "app/login/LoginView.h"
#include "app/login/LogonManagerCtrl.h"
#include "battle/BaseBattleDialog.h"
#include "battle/BattleModule.h"
#include "battle/core/Battle.h"
#include "battle/core/BattleFieldController.h"
#include "battle/setup/BattleView.h"
#include "battle/view/BattleSettlementCtrl.h"
#include "cards/CardGroupModel.h"
#include "engine/random.h"
#include "framework/HotBehaviour.h"
#include "framework/HotGameObjectExt.h"
#include "ui/alerts/RenderWidgets.h"
#include "flow/core/FlowManager.h"
#include "engine/scene.h"
#include "modes/ModeViews.h"
#include "modes/MultiPlayerSyncManager.h"
#include "modes/adventure/AdvOtherPlayerItem.h"
#include "tilemap/AdvPlayerItem.h"
#include "modes/adventure/AdventureBattleDialog.h"
#include "modes/adventure/AdventureView.h"
#include "modes/createplayer/CreatePlayerView.h"
#include "modes/createplayer/CreateRoleSteps.h"
#include "modes/maincity/MainCityTMSceneCtrl.h"
#include "modes/maincity/MainCityView.h"
#include "net/NetLog.h"
#include "net/RpcClient.h"
#include "tests/support/acceptance.h"
#include "tests/support/battle_start.h"
#include "tests/support/object_path.h"
#include "tests/support/client_factory.h"
#include "tests/support/client_pump.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/local_services.h"
#include "tests/support/maincity_templates.h"
#include "tests/support/map_file_builder.h"
#include "tests/support/presence.h"
#include "tests/support/server_clock.h"
#include "tests/support/session_traffic.h"
#include "tilemap/TilemapDialog.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMTileMap.h"
#include "ui/alerts/AlertWidgets.h"
#include "ui/Dialogs.h"
#include "ui/core/UIRoot.h"

namespace {

using testing_support::DevWorld;
using testing_support::LocalServices;
using testing_support::PathOf;
using Rule = testing_support::GameServerPeer::Rule;
using testing_support::Commands;
namespace city = testing_support::maincity_templates;

constexpr std::array<uint8_t, 8> kKey{0x52, 0x19, 0xA4, 0x3C, 0x77, 0xE0, 0x0B, 0x96};
constexpr const char* kLogin = "UIRoot/ScreenSpace/UIPanel/View-Login/LogonQuick";
const std::string kGuest = std::string(kLogin) + "/" + LogonManagerCtrl::kGuestButton;
const std::string kArea = std::string(kLogin) + "/Panels/AreaAnchor/AreaCtrl/" + AreaCtrl::kConfirmButton;
constexpr const char* kBook = "book_anchor/BookCanvas/CreatePlayer3DView/Content/GO_SelectPlayer";
const std::string kBookEnter = std::string(kBook) + "/Btn_enter";
// The session's own traffic, which runs beside every step.
constexpr const char* kEnterMap = "main.logic_multiplayerSync.on_updatePlayerEnterMap";
constexpr const char* kExitBattle = "main.logic_multiplayerSync.on_UpdatePlayerExitBattle";
constexpr const char* kCityBadge = "main.logic_adv_miracle_building.On_miracle_building_reddot";
constexpr const char* kCityScene = MainCityTMSceneCtrl::kSceneCmd;
constexpr const char* kMove = MultiPlayerSyncManager::kMovementCommand;
constexpr const char* kFow = "main.logic_adventure.on_updateFOWInfo";
constexpr const char* kLocated = AdvPlayerItem::kLocationCommand;
constexpr const char* kOthers = MultiPlayerSyncManager::kOthersCommand;
constexpr const char* kLogon = "logon.logic_logon.on_logon";
constexpr const char* kDetail = AdventureBattleDialog::kDetailCommand;
constexpr const char* kCheck = AdventureBattleDialog::kCheckCommand;
constexpr const char* kBattlePlayers = LocalServices::kBattlePlayersCmd;
constexpr const char* kBattleStart = "BtnStart";
constexpr const char* kSaveFighting = "main.logic_card_and_group.on_saveCardFighting";
constexpr const char* kBattleClose = "BtnClose";
using Sync = MultiPlayerSyncManager;
using namespace BattleLogic;

class MainRoadAcceptanceTest : public testing_support::EngineTest, protected testing_support::AcceptanceDriver {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        services = std::make_unique<LocalServices>(device_root / "world");
        services->NewPlayer();
        client_root = device_root / "client";
        DevWorld::write_client(client_root, {services->version.address()}, kKey, device_root / "zrclient.json");
    }
    void TearDown() override {
        if (HasFailure()) {
            NetLog::Flush();
            for (const auto& e : log->entries())
                if (e.level >= eng::LogLevel::Warning) std::fprintf(stderr, "LOG %s\n", e.text.c_str());
            for (const std::string& cmd : Since(0)) std::fprintf(stderr, "REQ %s\n", cmd.c_str());
        }
        client.reset();
        services.reset();
        EngineTest::TearDown();
    }

public:
    // ---- the steps (public: the cases list them as member pointers)

    // 1. The guest signs in and enters the area; the server knows no role.
    void LoginToNoRole() {
        client = std::make_unique<ZRClient>(ClientSettings::Load(device_root / "zrclient.json"), client_root);
        // The battle view is not among the client's registered classes yet.
        eng::rt::register_class<BattleView>();
        testing_support::FillFactoryWithClientClasses();
        client->Start();
        ASSERT_TRUE(WaitForView(LoginView::Command)) << UIDriver::CurrentView();
        ASSERT_TRUE(ClickWhenReady(kGuest));
        ASSERT_TRUE(pump.Pump([] {
            std::shared_ptr<AreaCtrl> panel = AreaCtrl::inst();
            return panel && panel->initOver && UIDriver::CanClick(kArea);
        }));
        ASSERT_TRUE(UIDriver::Click(kArea));
        pump.expectSession = true;
        ASSERT_TRUE(WaitForView(CreatePlayerView::Command)) << UIDriver::CurrentView();
        shownAt = eng::Time::time_double();
        EXPECT_EQ(Take(), Commands{LocalServices::kEnterCmd});
        EXPECT_FALSE(HotApp::inst()->isEnterGame);
        // The login left its scene for the book.
        EXPECT_NE(eng::Scenes::find("MapPlayer"), nullptr);
        EXPECT_TRUE(OpenMasks().empty());
    }

    // 2. The book offers its first page after 6.5 s; a taken name is refused,
    // the second press creates the role and enters the game.
    void CreateRoleWithRetry() {
        auto view = std::dynamic_pointer_cast<CreatePlayerView>(UIRoot::current());
        ASSERT_TRUE(view && view->wrapper);
        ASSERT_TRUE(pump.Pump([] { return UIDriver::CanClick(kBookEnter); }));
        EXPECT_GE(eng::Time::time_double() - shownAt, CreatePlayerView::kRevealDelay - 0.05);
        EXPECT_EQ(view->wrapper->Text_title->text, "title1");
        EXPECT_EQ(view->camera_animator->state(), CreatePlayerView::kCameraState);

        services->game.reply_once(LocalServices::kCreateCmd, Rule(Rule::Kind::Now, "", eng::Json{{"state", "Used"}}));
        ASSERT_TRUE(UIDriver::Click(kBookEnter));
        ASSERT_TRUE(pump.Pump([] { return HasToast("该名字已被使用"); }));
        EXPECT_EQ(Take(), Commands{LocalServices::kCreateCmd});
        EXPECT_EQ(UIDriver::CurrentView(), CreatePlayerView::Command);
        EXPECT_TRUE(OpenMasks().empty());

        ASSERT_TRUE(pump.Pump([] { return UIDriver::CanClick(kBookEnter); }));
        ASSERT_TRUE(UIDriver::Click(kBookEnter));
        ASSERT_TRUE(pump.Pump([] { return UIDriver::CurrentView() == AdventureView::Command; }));
        const auto creates = services->game.requests_for(LocalServices::kCreateCmd);
        ASSERT_EQ(creates.size(), 2u);
        for (const auto& create : creates) {
            EXPECT_EQ(create["data"], (eng::Json{{"id", "11"}})) << "the first page's role";
            EXPECT_EQ(create["options"], (eng::Json{{"timeoutMS", CreateRoleSteps::kCreateTimeoutMS}}));
        }
        const Commands entered = Take();
        EXPECT_TRUE(InOrder(entered, {LocalServices::kCreateCmd, LocalServices::kEnterCmd})) << Text(entered);
        EXPECT_EQ(std::count(entered.begin(), entered.end(), LocalServices::kEnterCmd), 1) << Text(entered);
        // The enter answer's two cards report their fighting capacity.
        EXPECT_TRUE(InOrder(entered, {LocalServices::kEnterCmd, kSaveFighting, kSaveFighting})) << Text(entered);
        EXPECT_EQ(std::count(entered.begin(), entered.end(), kSaveFighting), 2) << Text(entered);
        EXPECT_TRUE(HotApp::inst()->isEnterGame);
        ASSERT_TRUE(UIRoot::model()->objParam.holds<eng::Json>());
        EXPECT_EQ(UIRoot::model()->objParam.get<eng::Json>(), (eng::Json{{"isFromBattle", false}, {"mapId", 195}}));
        // The book's scene went with the view.
        ASSERT_TRUE(pump.Pump([] { return eng::Scenes::find("MapPlayer") == nullptr; }, 3));
        pending = entered;
    }

    // 3. The beginners' map: asked for under the cover, loaded, the cover
    // lifted and the view's mask closed; the map's other player stands on it.
    void EnterTheBeginnersMap() {
        auto view = std::dynamic_pointer_cast<AdventureView>(UIRoot::current());
        ASSERT_TRUE(view);
        EXPECT_TRUE(view->goBlackMask) << "a new map comes in under the cover";
        ASSERT_TRUE(pump.Pump([&] {
            const bool reported = Contains(pending, kExitBattle) || Contains(Since(taken), kExitBattle);
            return !UIRoot::loading() && TilemapDialog::Current_Map_ID() == std::optional<std::string>("195") &&
                   !view->goBlackMask && OpenMasks().empty() && reported;
        })) << OpenMasks().size();
        const auto maps = services->game.requests_for(LocalServices::kMapDataCmd);
        ASSERT_EQ(maps.size(), 1u);
        EXPECT_EQ(maps[0]["data"], (eng::Json{{"mapId", "195"}}));
        // From the enter on: the map, the army's entry, the end of any battle.
        Commands since = pending;
        for (const std::string& c : Take()) since.push_back(c);
        pending.clear();
        EXPECT_TRUE(InOrder(since, {LocalServices::kEnterCmd, LocalServices::kMapDataCmd, kEnterMap, kExitBattle}))
            << Text(since);
        EXPECT_EQ(view->currentMapId, 195);
        // The map's other player, from the query after the army's entry.
        ASSERT_TRUE(pump.Pump([] { return testing_support::OtherPlayerItems().size() == 1; }));
        const auto others = services->game.requests_for(kOthers);
        ASSERT_EQ(others.size(), 1u);
        EXPECT_EQ(others[0]["data"], (eng::Json{{"mapId", "195"}}));
        std::shared_ptr<AdvOtherPlayerItem> p2 = testing_support::OtherPlayerItem(LocalServices::kOtherPlayerId);
        ASSERT_TRUE(p2);
        EXPECT_EQ(p2->sprite()->locationTile(), LocalServices::kOtherPlayerTile);
        EXPECT_TRUE(MultiPlayerSyncManager::IsNeedSyncOtherPlayer());
    }

    // 4. A tap two tiles off walks the army there: the movement is reported
    // at once, a second tap 100 ms later (server time) is not, and the
    // arrival reports the revealed tiles, then the army's tile. The server's
    // pushes walk the other player, drop a step off the map and take him away.
    void WalkTwoTiles() {
        std::shared_ptr<AdvPlayerItem> army = Dialogs::TilemapDialog()->LocalPlayerCtrl;
        ASSERT_TRUE(army);
        ASSERT_EQ(army->sprite()->locationTile(), 9);
        ASSERT_TRUE(testing_support::set_server_clock(services->game, 1000));
        testing_support::tap_tile(11);
        const double tapped = eng::Time::time_double();
        ASSERT_TRUE(pump.Pump([&] { return eng::Time::time_double() - tapped >= 0.1; }));
        testing_support::tap_tile(11);
        ASSERT_TRUE(pump.Pump([&] { return Contains(Since(taken), kLocated); }));
        EXPECT_EQ(army->sprite()->locationTile(), 11);
        EXPECT_FALSE(army->IsMoving);
        const auto moves = services->game.requests_for(kMove);
        ASSERT_EQ(moves.size(), 1u) << "the second tap came inside the throttle";
        EXPECT_EQ(moves[0]["data"], (eng::Json{{"pathTiles", "[9,10,11]"}, {"mapId", "195"}}));
        const auto fow = services->game.requests_for(kFow);
        ASSERT_FALSE(fow.empty());
        EXPECT_EQ(fow.back()["data"]["mapId"], "195");
        const auto located = services->game.requests_for(kLocated);
        ASSERT_EQ(located.size(), 1u);
        EXPECT_EQ(located[0]["data"], (eng::Json{{"mapId", 195}, {"locationTileId", 11}}));
        const Commands walked = Take();
        EXPECT_TRUE(InOrder(walked, {kMove, kFow, kLocated})) << Text(walked);

        // The other player walks a step, a step onto a tile the map lacks is
        // dropped whole, and he leaves.
        std::shared_ptr<AdvOtherPlayerItem> p2 = testing_support::OtherPlayerItem(LocalServices::kOtherPlayerId);
        ASSERT_TRUE(p2);
        int walks = 0;
        MultiPlayerSyncManager::Instance()->onSyncPlayerLocationChanged +=
            [&walks](MultiPlayerSyncManager::PlayerPtr, const std::vector<ZRTMTile*>&) { ++walks; };
        services->game.send_push(MultiPlayerSyncManager::kPushMove, eng::Json::array({"p2", "[17,18]"}));
        ASSERT_TRUE(pump.Pump([&] { return walks == 1 && p2->complete && p2->sprite()->locationTile() == 18; }));
        EXPECT_EQ(p2->data->LocationTileId, 18);
        services->game.send_push(MultiPlayerSyncManager::kPushMove, eng::Json::array({"p2", "[17,999]"}));
        services->game.send_push(MultiPlayerSyncManager::kPushExit, eng::Json::array({"p2"}));
        ASSERT_TRUE(pump.Pump([] { return testing_support::OtherPlayerItems().empty(); }));
        EXPECT_EQ(walks, 1) << "the step onto tile 999 was dropped";
        EXPECT_TRUE(IsNone(p2));
        EXPECT_TRUE(MultiPlayerSyncManager::Instance()->onlinePlayers().empty());
    }

    // 5. A tap on 14, behind the NPC that stands on 13 with a touch flow, stops
    // the army on 12, and the NPC's battle step opens the battle's dialog on
    // tile 13, which asks for the battle's details. The server refuses the
    // first start: toast 119, no mask, the dialog stays. The second start
    // goes to the adventure battle's entry for 5001 on tile 13, which asks
    // for the player's battle record and loads the map's battlefield with
    // the player's deck against the monster's. Started, the battle is fought
    // on fixed frames from a fixed seed to a victory, settled with the
    // server, and the settlement's mask leads back to 195: no cover, the map
    // asked for again, the NPC's battle step ended as won.
    void NpcBattle() {
        std::shared_ptr<AdvPlayerItem> army = Dialogs::TilemapDialog()->LocalPlayerCtrl;
        ASSERT_TRUE(army);
        Take();
        log->clear();
        ASSERT_TRUE(pump.Pump([] { return UIDriver::CanTapTile(14) && FlowManager::idle(); }));
        ASSERT_TRUE(UIDriver::TapTile(14));
        ASSERT_TRUE(pump.Pump([&] {
            auto dialog = std::dynamic_pointer_cast<AdventureBattleDialog>(BaseBattleDialog::Shown());
            return dialog && dialog->enemyDeck && !services->game.requests_for(kDetail).empty() && OpenMasks().empty();
        }));
        EXPECT_EQ(army->sprite()->locationTile(), 12) << "the walk stops in front of the NPC";
        EXPECT_FALSE(FlowManager::idle()) << "the NPC's flow runs its battle step";
        ASSERT_TRUE(BaseBattleDialog::LastShown());
        EXPECT_EQ(BaseBattleDialog::LastShown()->battleId, LocalServices::kNpcBattleId);
        EXPECT_EQ(BaseBattleDialog::LastShown()->tileId, "13");
        auto dialog = std::dynamic_pointer_cast<AdventureBattleDialog>(BaseBattleDialog::Shown());
        EXPECT_EQ(dialog->battleMode, 2) << "the row's mode: an adventure battle";
        EXPECT_EQ(dialog->StartBattleText->text, "出战");
        const auto details = services->game.requests_for(kDetail);
        ASSERT_EQ(details.size(), 1u);
        EXPECT_EQ(details[0]["data"], (eng::Json{{"battleId", "5001"}, {"playerLevel", 1}}));
        const Commands walked = Take();
        EXPECT_TRUE(InOrder(walked, {kMove, kLocated, kDetail})) << Text(walked);

        // Refused: the toast, no mask, the dialog stays.
        ASSERT_TRUE(ClickWhenReady(kBattleStart));
        ASSERT_TRUE(pump.Pump([] { return HasToast("暂时不能挑战") && OpenMasks().empty(); }));
        EXPECT_TRUE(dialog->gameObject && dialog->gameObject->active_in_hierarchy()) << "the dialog stays";
        EXPECT_EQ(Modules::BattleModule()->current, "") << "no battle entered";
        const auto checks = services->game.requests_for(kCheck);
        ASSERT_EQ(checks.size(), 1u);
        EXPECT_EQ(checks[0]["data"], (eng::Json{{"battleId", "5001"}}));
        EXPECT_EQ(Take(), Commands{kCheck});

        // Accepted: the adventure entry of 5001 on 13 asks for the local player's battle record.
        ASSERT_TRUE(ClickWhenReady(kBattleStart));
        ASSERT_TRUE(pump.Pump([] { return Battle::current() != nullptr; }));
        auto battle = Battle::current();
        EXPECT_EQ(Modules::BattleModule()->current, LocalServices::kNpcBattleId);
        const auto players = services->game.requests_for(kBattlePlayers);
        ASSERT_EQ(players.size(), 1u);
        EXPECT_EQ(players[0]["data"], (eng::Json{{"player_ids", LocalServices::EnterGameAnswer()["clientData"]["t_player"]["_id"]}}));
        const FinishMatchData& match = battle->data;
        EXPECT_EQ(match.battleMode, BattleMode::Adventure);
        EXPECT_EQ(match.battleId, std::optional<std::string>(LocalServices::kNpcBattleId));
        EXPECT_EQ(match.battleSceneId, LocalServices::kBattleFieldId) << "the map's battlefield";
        EXPECT_EQ(match.battleParamDic["tileId"], "13");
        EXPECT_EQ(match.battleParamDic["mapId"], "195");
        EXPECT_EQ(match.battleParamDic["IsTest"], "0");
        EXPECT_EQ(match.battleParamDic["isInEndlessCave"], false);
        ASSERT_EQ(match.lstPlayerDatas.size(), 2u);
        EXPECT_EQ(match.lstPlayerDatas[0]->PID(), Me());
        EXPECT_EQ(match.lstPlayerDatas[0]->Team(), BattleTeam::One);
        EXPECT_EQ(match.lstPlayerDatas[1]->PID(), BattlePlayer::MonsterPlayerPID);
        EXPECT_EQ(match.dicBattleCards.Keys(), (std::vector<std::string>{Me(), BattlePlayer::MonsterPlayerPID}));
        ASSERT_TRUE(match.dicBattleCards.Find(Me()) && *match.dicBattleCards.Find(Me()));
        EXPECT_EQ((*match.dicBattleCards.Find(Me()))->Pcids, (std::vector<std::string>{"pc-1", "pc-2"}))
            << "the current preset of the enter answer";

        // From its creation on, the battle runs on fixed frames from a fixed
        // seed (units and corps refresh on every 2nd and 5th frame: the load
        // starts on the same phase), short real pauses letting the packs'
        // loads come in. Loaded: the battlefield's scene, the formation.
        while (HotBehaviour::frameCount % 10 != 0) eng::run_frame(kFrame);
        eng::Random::set_seed(kFightSeed);
        for (int i = 0; i < kLoadFrames && !(battle->machine->index() == Battle::FORMATE && OpenMasks().empty()); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            eng::run_frame(kFrame);
        }
        ASSERT_EQ(battle->machine->index(), Battle::FORMATE);
        ASSERT_TRUE(OpenMasks().empty());
        auto field = BattleFieldController::inst();
        ASSERT_TRUE(field);
        EXPECT_EQ(UIDriver::CurrentView(), BattleView::Command);
        EXPECT_NE(eng::Scenes::find("BattleField"), nullptr);

        // The fight: the HUD's start button, once the camera's entrance has
        // marched the armies in and the reveal has slid the button in, then
        // frames until the battle is decided, from the same phase again.
        for (int i = 0; i < kLoadFrames && !testing_support::CanStartBattle(kHudStart); ++i) eng::run_frame(kFrame);
        ASSERT_TRUE(testing_support::CanStartBattle(kHudStart)) << "the HUD's start button never came in";
        EXPECT_FALSE(field->IsBattleStarted);
        while (HotBehaviour::frameCount % 10 != 0) eng::run_frame(kFrame);
        ASSERT_TRUE(UIDriver::Click(kHudStart));
        int frames = 0;
        while (frames < kFightFrames && battle->machine->index() != Battle::SETTLE) {
            eng::run_frame(kFrame);
            ++frames;
        }
        ASSERT_EQ(battle->machine->index(), Battle::SETTLE) << "undecided after " << frames << " frames";
        EXPECT_EQ(battle->BResult, BattleResult::VICTORY);
        EXPECT_TRUE(field->IsBattleStarted);

        // Settled with the server; the settlement shows the victory.
        auto view = std::dynamic_pointer_cast<BattleView>(UIRoot::current());
        ASSERT_TRUE(view);
        ASSERT_TRUE(pump.Pump([&] {
            return view->BattleSettlementDialog && view->BattleSettlementDialog->shown() &&
                   RpcClient::inst()->PendingCount() == 0 && Modules::BattleModule()->CheckAdvBattlePassed("5001");
        }));
        // The start saved the deck it fought with: the guest's preset, its
        // cells unmoved, as the world answers it.
        const auto decks = services->game.requests_for(LocalServices::kSaveDeckCmd);
        ASSERT_EQ(decks.size(), 1u);
        EXPECT_EQ(decks[0]["data"]["cardgroup_num"], 1);
        EXPECT_EQ(decks[0]["data"]["is_current"], 1);
        eng::Json cells = eng::Json::object();
        for (const auto& [pcid, corp] : decks[0]["data"]["corps_data"].items()) cells[pcid] = corp["formation"];
        EXPECT_EQ(cells, (eng::Json{{"pc-1", 3}, {"pc-2", 8}}));
        const auto settled = services->game.requests_for(LocalServices::kSettlementCmd);
        ASSERT_EQ(settled.size(), 1u);
        EXPECT_EQ(settled[0]["data"]["isVictory"], true);
        EXPECT_EQ(settled[0]["data"]["battleMode"], 2);
        EXPECT_EQ(settled[0]["data"]["pcIdArray"], eng::Json::array({"pc-1", "pc-2"}));
        EXPECT_EQ(settled[0]["data"]["battleParams"]["battleID"], "5001");
        EXPECT_EQ(settled[0]["data"]["battleParams"]["tileId"], "13");
        auto settlement = view->BattleSettlementDialog;
        ASSERT_TRUE(settlement->wrapper1);
        EXPECT_TRUE(settlement->wrapper1->victoryPanel->active_self());

        // Back to 195 through the settlement's mask.
        auto mask = HotGameObjectExt::GetHotComponentInChildren<UIMask>(*settlement->gameObject, false);
        ASSERT_TRUE(mask);
        ASSERT_TRUE(ClickWhenReady(PathOf(mask->gameObject.get())));
        bool covered = false;
        ASSERT_TRUE(pump.Pump([&] {
            auto map = std::dynamic_pointer_cast<AdventureView>(UIRoot::current());
            if (map && map->goBlackMask) covered = true;
            return map && !UIRoot::loading() && OpenMasks().empty() && Battle::current() == nullptr &&
                   Contains(Since(taken), kExitBattle) && FlowManager::idle();
        }));
        EXPECT_FALSE(covered) << "195 was still loaded";
        EXPECT_EQ(TilemapDialog::Current_Map_ID(), std::optional<std::string>("195"));
        ASSERT_TRUE(UIRoot::model()->objParam.holds<eng::Json>());
        EXPECT_EQ(UIRoot::model()->objParam.get<eng::Json>(),
                  (eng::Json{{"isFromBattle", true}, {"isVictory", true}, {"battleId", "5001"}, {"mapId", "195"}}));
        EXPECT_EQ(Modules::BattleModule()->current, "");
        const auto maps = services->game.requests_for(LocalServices::kMapDataCmd);
        ASSERT_EQ(maps.size(), 2u) << "the map asked for again";
        EXPECT_EQ(maps[1]["data"], (eng::Json{{"mapId", "195"}}));
        const Commands fought = Take();
        EXPECT_TRUE(InOrder(fought, {kCheck, kBattlePlayers, LocalServices::kSaveDeckCmd, LocalServices::kSettlementCmd,
                                     LocalServices::kMapDataCmd, kExitBattle}))
            << Text(fought);
        // The world ships every effect, sound, bar and panel the battle asks for: nothing is logged.
        ExpectErrorsLogged({});
        EXPECT_TRUE(pump.Pump([] { return UIDriver::CanTapTile(14); }));
    }
    static constexpr const char* kHudStart = testing_support::kBattleStartButton;
    static constexpr uint32_t kFightSeed = 5001;
    static constexpr float kFrame = 1.0f / 45;
    static constexpr int kLoadFrames = 45 * 20;
    static constexpr int kFightFrames = 45 * 180;
    static std::string Me() { return LocalServices::EnterGameAnswer()["roleData"]["player_id"]; }

    // The variant of step 3 whose map request fails: the cover goes, the
    // error shows as a toast, no map is loaded and nothing is announced.
    static constexpr const char* kMapError = "MAP_DATA_UNAVAILABLE";
    void MapRequestFails() {
        const std::string error = kMapError;
        auto view = std::dynamic_pointer_cast<AdventureView>(UIRoot::current());
        ASSERT_TRUE(view);
        // The toast first: it goes after 1.7 s.
        ASSERT_TRUE(pump.Pump([&] { return HasToast(error); }));
        ASSERT_TRUE(pump.Pump([&] { return !UIRoot::loading() && !view->goBlackMask && OpenMasks().empty(); }))
            << OpenMasks().size();
        const auto maps = services->game.requests_for(LocalServices::kMapDataCmd);
        ASSERT_EQ(maps.size(), 1u);
        EXPECT_EQ(maps[0]["data"], (eng::Json{{"mapId", "195"}}));
        EXPECT_EQ(TilemapDialog::Current_Map_ID(), std::nullopt);
        EXPECT_TRUE(testing_support::OtherPlayerItems().empty());
        const Commands since = Take();
        EXPECT_FALSE(Contains(since, kEnterMap)) << Text(since);
        EXPECT_FALSE(Contains(since, kOthers)) << Text(since);
        EXPECT_TRUE(log->has(eng::LogLevel::Error, std::string(LocalServices::kMapDataCmd) + " failed: " + error));
        pending.clear();
    }

    // The main city is still reached by a plain forward, its scene asked for.
    void MainCityStillOpens() {
        UIRoot::Forward(MainCityView::Command);
        ASSERT_TRUE(WaitForView(MainCityView::Command)) << UIDriver::CurrentView();
        MainCityTMSceneCtrl* scene = CityShown();
        ASSERT_TRUE(scene);
        EXPECT_EQ(scene->dicBuilding->Count(), 5);
        const Commands city = Take();
        EXPECT_TRUE(InOrder(city, {kCityBadge, kCityScene})) << Text(city);
        EXPECT_TRUE(OpenMasks().empty());
        EXPECT_EQ(RpcClient::inst()->PendingCount(), 0);
        ExpectErrorsLogged({std::string(LocalServices::kMapDataCmd) + " failed: " + kMapError});
    }

    // The variant after step 3: the server expires the session; the
    // application logs on again by itself, and the player is announced on 195
    // anew, the map's players asked again, the table cleared first (its actors
    // with it) and no actor doubled. Hiding and bringing back the others
    // before adds no second re-logon subscription.
    void ReLogonOnTheMap() {
        Sync::HideOthersInMap();
        Sync::RecoverOthersInMap();
        ASSERT_TRUE(pump.Pump([&] {
            return services->game.requests_for(kOthers).size() == 2 && testing_support::OtherPlayerItems().size() == 1;
        }));
        std::shared_ptr<AdvOtherPlayerItem> before = testing_support::OtherPlayerItem(LocalServices::kOtherPlayerId);
        ASSERT_TRUE(before);
        const size_t logons = services->login.records_for(kLogon).size();
        const size_t announced = services->game.requests_for(kEnterMap).size();
        int relogons = 0;
        HotApp::inst()->OnReLogonSucceed += [&relogons] { ++relogons; };
        Take();
        log->clear();

        constexpr const char* kExpire = "test.expire";
        services->game.reply_once(kExpire, Rule(Rule::Kind::Now, RpcClient::SESSION_EXPIRED));
        RpcClient::inst()->Rpc(kExpire, eng::Json::object(), [](const eng::Json&) {}, [](const std::string&) {});
        ASSERT_TRUE(pump.Pump([&] { return relogons == 1 && services->game.requests_for(kOthers).size() == 3; }));
        EXPECT_EQ(services->login.records_for(kLogon).size(), logons + 1) << "logged on again through the login service";
        const auto entered = services->game.requests_for(kEnterMap);
        ASSERT_EQ(entered.size(), announced + 1) << "one re-logon subscription";
        EXPECT_EQ(entered.back()["data"]["mapId"], "195");
        EXPECT_EQ(entered.back()["data"]["needInformOthers"], true);
        EXPECT_EQ(entered.back()["data"]["locationTileId"], entered.front()["data"]["locationTileId"]);
        EXPECT_EQ(services->game.requests_for(kOthers).back()["data"], (eng::Json{{"mapId", "195"}}));
        EXPECT_TRUE(log->has(eng::LogLevel::Info, "clear player :1"));
        const Commands again = Take();
        EXPECT_TRUE(InOrder(again, {kExpire, LocalServices::kEnterCmd, kEnterMap, kOthers})) << Text(again);

        ASSERT_TRUE(pump.Pump([] { return Sync::Instance()->onlinePlayers().size() == 1; }));
        for (int i = 0; i < 3; ++i) pump.Pump([] { return true; });
        EXPECT_EQ(testing_support::OtherPlayerItems().size(), 1u);
        EXPECT_TRUE(IsNone(before)) << "the actor of the cleared table went";
        std::shared_ptr<AdvOtherPlayerItem> now = testing_support::OtherPlayerItem(LocalServices::kOtherPlayerId);
        ASSERT_TRUE(now);
        EXPECT_EQ(now->data, Sync::Instance()->onlinePlayers().at(LocalServices::kOtherPlayerId))
            << "the actor shown holds the table's record";
        ExpectErrorsLogged({RpcClient::SESSION_EXPIRED});
    }

    // The variant after step 3: the game server goes away and two walks end
    // while the client cannot reach it. Once it is back and logged on again,
    // the army is announced anew, then the revealed tiles and the army's tile
    // are reported, the latest of each, once.
    void WalkDuringAnOutage() {
        std::shared_ptr<AdvPlayerItem> army = Dialogs::TilemapDialog()->LocalPlayerCtrl;
        ASSERT_TRUE(army);
        ASSERT_EQ(army->sprite()->locationTile(), 9);
        int relogons = 0;
        HotApp::inst()->OnReLogonSucceed += [&relogons] { ++relogons; };
        ASSERT_TRUE(pump.Pump([] { return OpenMasks().empty(); }));
        Take();
        services->game.stop_listening();
        services->game.drop();
        ASSERT_TRUE(pump.Pump([] { return !RpcClient::inst()->isConnected(); }));
        for (const int tile : {11, 10}) {
            army->OnClickToMove(ZRTileMapEngine::map()->GetTile(tile), nullptr);
            ASSERT_TRUE(pump.Pump([&] { return army->sprite()->locationTile() == tile && !army->IsMoving; })) << tile;
        }
        const Commands during = Take();
        EXPECT_FALSE(Contains(during, kFow)) << Text(during);
        EXPECT_FALSE(Contains(during, kLocated)) << Text(during);

        services->game.listen_again();
        // Generous: on a loaded machine a reconnect attempt can time out and wait for its retry.
        ASSERT_TRUE(pump.Pump([&] { return relogons == 1 && Contains(Since(taken), kLocated); }, 60));
        for (int i = 0; i < 5; ++i) pump.Pump([] { return true; });
        const Commands again = Take();
        EXPECT_TRUE(InOrder(again, {LocalServices::kEnterCmd, kEnterMap, kFow, kLocated})) << Text(again);
        EXPECT_EQ(std::count(again.begin(), again.end(), kFow), 1) << Text(again);
        EXPECT_EQ(std::count(again.begin(), again.end(), kLocated), 1) << Text(again);
        EXPECT_EQ(services->game.requests_for(kLocated).back()["data"], (eng::Json{{"mapId", 195}, {"locationTileId", 10}}));
        const eng::Json fow = services->game.requests_for(kFow).back()["data"];
        EXPECT_EQ(fow["mapId"], "195");
        const std::string tiles = "," + fow["tiles"].get<std::string>() + ",";
        for (const char* walked : {",9,", ",10,", ",11,"}) EXPECT_NE(tiles.find(walked), std::string::npos) << tiles;
        EXPECT_EQ(services->game.requests_for(kEnterMap).back()["data"]["locationTileId"], 10);
    }

    // 7. To the main city and back to 195, which is still loaded: no cover.
    // Both ways go through the footer's switch button: to the city on a map,
    // to the campaign's last map in the city.
    void MainCityAndBack() {
        constexpr const char* kFooterMainCity = "Btn_MainCity";
        constexpr const char* kFooterAdventure = "Btn_Adventure";
        const size_t scenes = services->game.requests_for(kCityScene).size();
        ASSERT_TRUE(ClickWhenReady(kFooterMainCity));
        ASSERT_TRUE(WaitForView(MainCityView::Command)) << UIDriver::CurrentView();
        // The scene's request goes out once its controller starts, which a loaded machine can put off.
        ASSERT_TRUE(pump.Pump([this, scenes] {
            return MainCityTMSceneCtrl::inst() && OpenMasks().empty() &&
                   services->game.requests_for(kCityScene).size() > scenes;
        }));
        const Commands city = Take();
        EXPECT_TRUE(InOrder(city, {kCityBadge, kCityScene})) << Text(city);
        EXPECT_FALSE(Contains(city, LocalServices::kMapDataCmd));
        CityTapsAndRefresh();
        if (HasFatalFailure()) return;
        Take();

        ASSERT_TRUE(ClickWhenReady(kFooterAdventure));
        bool covered = false;
        ASSERT_TRUE(pump.Pump([&] {
            auto view = std::dynamic_pointer_cast<AdventureView>(UIRoot::current());
            if (view && view->goBlackMask) covered = true;
            // The map shown again ends with the battle-exit report.
            return view && !UIRoot::loading() && OpenMasks().empty() && Contains(Since(taken), kExitBattle);
        }));
        EXPECT_FALSE(covered) << "195 was still loaded";
        EXPECT_EQ(TilemapDialog::Current_Map_ID(), std::optional<std::string>("195"));
        const auto lastMap = services->game.requests_for(LocalServices::kLastMapCmd);
        ASSERT_EQ(lastMap.size(), 1u);
        EXPECT_EQ(lastMap[0]["data"], eng::Json::object());
        ASSERT_TRUE(UIRoot::model()->objParam.holds<eng::Json>());
        EXPECT_EQ(UIRoot::model()->objParam.get<eng::Json>(), (eng::Json{{"isFromBattle", false}, {"mapId", 195}}));
        const Commands back = Take();
        EXPECT_EQ(back, (Commands{LocalServices::kLastMapCmd, LocalServices::kMapDataCmd, kExitBattle}));
    }

    // 6. The city's five buildings: a tap on the card draw opens the card-draw
    // screen, which asks for its packs and shows both with pack "1" chosen; a
    // tap where the post house overlaps the gold pool opens the post, and a
    // refresh with a second card draw plays its effect once.
    void CityTapsAndRefresh() {
        MainCityTMSceneCtrl* scene = CityShown();
        ASSERT_TRUE(scene);
        ASSERT_EQ(scene->dicBuilding->Count(), 5);
        EXPECT_TRUE(city::PlayedUpgradeEffects(*scene).empty());
        EXPECT_EQ(MainCityTMSceneCtrl::GetTotalBuildingResSpeedPerHour(), (std::map<int32_t, int32_t>{{2, 600}}));

        const std::function<void()> frame = [this] { pump.Pump([] { return true; }); };
        city::TapOnMap(*scene, city::kCardDraw, frame);
        ASSERT_TRUE(WaitForView(DivinationView::Command)) << UIDriver::CurrentView();
        auto divination = std::dynamic_pointer_cast<DivinationView>(UIRoot::current());
        ASSERT_TRUE(divination);
        ASSERT_TRUE(pump.Pump([&] { return divination->BtnGroups().size() == 2 && OpenMasks().empty(); }));
        const Commands opened = Take();
        EXPECT_EQ(std::count(opened.begin(), opened.end(), DivinationView::kPackListCmd), 1) << Text(opened);
        ASSERT_TRUE(divination->SelectedPack());
        EXPECT_EQ(divination->SelectedPack()->BagId(), "1");
        EXPECT_EQ(divination->Wrapper()->GO_BtnContainer->transform().child_count(), 2u);

        UIRoot::Return();
        scene = CityShown();
        ASSERT_TRUE(scene);
        city::TapOnMap(*scene, city::kOverlap, frame);
        ASSERT_TRUE(WaitForView(PostView::Command)) << UIDriver::CurrentView();
        auto post = std::dynamic_pointer_cast<PostView>(UIRoot::current());
        ASSERT_TRUE(post && post->enteredWith.holds<eng::Json>());
        EXPECT_EQ(post->enteredWith.get<eng::Json>()["buildData"]["buildingId"], "13#1");

        UIRoot::Return();
        scene = CityShown();
        ASSERT_TRUE(scene);
        scene->RefreshBuildingUI(city::CityWithSecondCardDraw());
        EXPECT_EQ(city::PlayedUpgradeEffects(*scene), (std::vector<std::string>{"9#2"}));
        scene->RefreshBuildingUI(city::CityWithSecondCardDraw());
        EXPECT_EQ(city::PlayedUpgradeEffects(*scene), (std::vector<std::string>{"9#2"})) << "only a new building plays it";
    }
    // The city current, its scene answered and its items sized by their pictures.
    MainCityTMSceneCtrl* CityShown() {
        if (!pump.Pump([] {
                return UIDriver::CurrentView() == MainCityView::Command && !UIRoot::loading() &&
                       MainCityTMSceneCtrl::inst() && MainCityTMSceneCtrl::inst()->dicBuilding && OpenMasks().empty();
            }))
            return nullptr;
        for (int i = 0; i < 2; ++i) pump.Pump([] { return true; });
        return MainCityTMSceneCtrl::inst();
    }

    // 8. Nothing of the city stays, no mask is held and every request that
    // wanted an answer got one.
    void NothingLeftBehind() {
        EXPECT_EQ(eng::Scenes::find("MainCityFieldObj"), nullptr);
        EXPECT_EQ(MainCityTMSceneCtrl::inst(), nullptr);
        EXPECT_TRUE(OpenMasks().empty());
        EXPECT_EQ(RpcClient::inst()->PendingCount(), 0);
        // The whole road, in order.
        const Commands road = Since(0);
        EXPECT_TRUE(InOrder(road, {LocalServices::kEnterCmd, LocalServices::kCreateCmd, LocalServices::kCreateCmd,
                                   LocalServices::kEnterCmd, LocalServices::kMapDataCmd, kEnterMap, kExitBattle,
                                   kMove, kFow, kLocated, kDetail, kCheck, kCheck, kBattlePlayers, LocalServices::kSaveDeckCmd,
                                   LocalServices::kSettlementCmd, LocalServices::kMapDataCmd, kExitBattle, kCityBadge,
                                   kCityScene, DivinationView::kPackListCmd, LocalServices::kMapDataCmd, kExitBattle}))
            << Text(road);
        EXPECT_EQ(std::count(road.begin(), road.end(), LocalServices::kEnterCmd), 2);
        EXPECT_EQ(std::count(road.begin(), road.end(), LocalServices::kCreateCmd), 2);
    }

    using Step = void (MainRoadAcceptanceTest::*)();
    // Runs the steps in order; a fatal failure ends the road there.
    void Road(std::initializer_list<Step> steps) {
        for (Step step : steps) {
            (this->*step)();
            if (HasFatalFailure()) return;
        }
    }

protected:
    // ---- helpers

    // The errors logged so far are exactly `expected`, in order.
    void ExpectErrorsLogged(const std::vector<std::string>& expected) {
        NetLog::Flush();
        EXPECT_EQ(log->texts(eng::LogLevel::Error), expected);
    }

    static std::string Text(const Commands& list) { return testing_support::CommandsText(list); }
    static bool Contains(const Commands& list, const std::string& cmd) { return testing_support::HasCommand(list, cmd); }
    // The game server's requests from `from` on, the session's own traffic left out.
    Commands Since(size_t from) const { return testing_support::CommandsSince(services->game, from); }
    // The requests since the last call.
    Commands Take() {
        const size_t now = services->game.requests().size();
        Commands out = Since(taken);
        taken = now;
        return out;
    }

    std::unique_ptr<LocalServices> services;
    std::filesystem::path client_root;
    std::unique_ptr<ZRClient> client;
    double shownAt = 0;
    size_t taken = 0;
    Commands pending;
};

using MainRoad = MainRoadAcceptanceTest;

TEST_F(MainRoadAcceptanceTest, ANewAccountCreatesItsRoleAndWalksTheMainRoad) {
    Road({&MainRoad::LoginToNoRole, &MainRoad::CreateRoleWithRetry, &MainRoad::EnterTheBeginnersMap,
          &MainRoad::WalkTwoTiles, &MainRoad::NpcBattle, &MainRoad::MainCityAndBack, &MainRoad::NothingLeftBehind});
}

TEST_F(MainRoadAcceptanceTest, AFailedMapRequestLiftsTheCoverShowsTheErrorAndTheMainCityStillOpens) {
    services->game.reply_once(LocalServices::kMapDataCmd, Rule(Rule::Kind::Now, kMapError));
    Road({&MainRoad::LoginToNoRole, &MainRoad::CreateRoleWithRetry, &MainRoad::MapRequestFails,
          &MainRoad::MainCityStillOpens});
}

TEST_F(MainRoadAcceptanceTest, WalksEndedInAnOutageAreReportedOnceTheClientIsLoggedOnAgain) {
    Road({&MainRoad::LoginToNoRole, &MainRoad::CreateRoleWithRetry, &MainRoad::EnterTheBeginnersMap,
          &MainRoad::WalkDuringAnOutage});
}

TEST_F(MainRoadAcceptanceTest, AnExpiredSessionOnTheBeginnersMapLogsOnAgainAndAnnouncesThePlayerAnew) {
    Road({&MainRoad::LoginToNoRole, &MainRoad::CreateRoleWithRetry, &MainRoad::EnterTheBeginnersMap,
          &MainRoad::ReLogonOnTheMap});
}

}  // namespace
