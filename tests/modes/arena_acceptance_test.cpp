// The arena journey against the local services' arena world, from empty
// folders, with the client's own sockets: from the main city a tap on the
// arena building opens the ladder on map 1002 under the cloud, the opponents'
// decks stand in their places, and a tap on the exit walks back to the main
// city. Variants: a tap on an opponent, an arena answer without its map, and
// the leaderboard board.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/UIDriver.h"
#include "app/ZRClient.h"
#include "app/login/AreaCtrl.h"
#include "app/login/LoginView.h"
#include "app/login/LogonManagerCtrl.h"
#include "battle/core/Battle.h"
#include "battle/setup/BattleView.h"
#include "engine/scene.h"
#include "framework/Modules.h"
#include "modes/arena/ArenaChallengeDialogs.h"
#include "modes/arena/ArenaMapView.h"
#include "modes/arena/ArenaModule.h"
#include "modes/arena/ArenaPlayerFlowItem.h"
#include "modes/maincity/MainCityTMSceneCtrl.h"
#include "modes/maincity/MainCityView.h"
#include "modes/rank/RankView.h"
#include "net/NetLog.h"
#include "net/RpcClient.h"
#include "tests/support/acceptance_requests.h"
#include "tests/support/arena_world.h"
#include "tests/support/client_factory.h"
#include "tests/support/client_pump.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/local_services.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/TilemapDialog.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMCamera.h"
#include "tilemap/engine/ZRTMTile.h"
#include "tilemap/engine/ZRTMTileMap.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertWidgets.h"
#include "ui/core/UIRoot.h"
#include "ui/effects/CloudAnimDialog.h"

namespace arena_acceptance {
namespace {

using testing_support::DevWorld;
using testing_support::LocalServices;
using Rule = testing_support::GameServerPeer::Rule;
using testing_support::Commands;
using BattleLogic::Battle;
namespace world = testing_support::arena_world;

constexpr std::array<uint8_t, 8> kArenaKey{0x52, 0x16, 0xDA, 0x9E, 0x63, 0x27, 0xEB, 0xAF};
constexpr const char* kArenaLogin = "UIRoot/ScreenSpace/UIPanel/View-Login/LogonQuick";
const std::string kArenaGuest = std::string(kArenaLogin) + "/" + LogonManagerCtrl::kGuestButton;
const std::string kArenaEnter = std::string(kArenaLogin) + "/Panels/AreaAnchor/AreaCtrl/" + AreaCtrl::kConfirmButton;
constexpr const char* kArenaCityScene = "main.logic_main_city.on_getMainCityScene";

class ArenaAcceptanceTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        services = std::make_unique<LocalServices>(device_root / "world");
        services->Arena();
        steps = std::make_unique<testing_support::RequestSteps>(services->game);
        client_root = device_root / "client";
        DevWorld::write_client(client_root, {services->version.address()}, kArenaKey, device_root / "zrclient.json");
    }
    void TearDown() override {
        if (HasFailure()) {
            NetLog::Flush();
            for (const auto& e : log->entries())
                if (e.level >= eng::LogLevel::Warning) std::fprintf(stderr, "LOG %s\n", e.text.c_str());
            for (const std::string& cmd : testing_support::CommandsSince(services->game, 0))
                std::fprintf(stderr, "REQ %s\n", cmd.c_str());
        }
        client.reset();
        steps.reset();
        services.reset();
        EngineTest::TearDown();
    }

    // ---- the steps

    // The guest signs in and the main city shows the arena building.
    void ToMainCity() {
        client = std::make_unique<ZRClient>(ClientSettings::Load(device_root / "zrclient.json"), client_root);
        eng::rt::register_class<BattleView>();
        testing_support::FillFactoryWithClientClasses();
        client->Start();
        ASSERT_TRUE(WaitForView(LoginView::Command)) << UIDriver::CurrentView();
        ASSERT_TRUE(ClickWhenReady(kArenaGuest));
        ASSERT_TRUE(pump.Pump([] {
            std::shared_ptr<AreaCtrl> panel = AreaCtrl::inst();
            return panel && panel->initOver && UIDriver::CanClick(kArenaEnter);
        }));
        ASSERT_TRUE(UIDriver::Click(kArenaEnter));
        pump.expectSession = true;
        ASSERT_TRUE(WaitForView(MainCityView::Command)) << UIDriver::CurrentView();
        ASSERT_TRUE(pump.Pump([] { return UIDriver::CanTapBuilding(world::kBuilding) && OpenMasks().empty(); }));
        steps->Take();
    }

    // 1 and 2. The tap on the building opens the ladder under the cloud; the
    // opponents' decks are asked for without the wait box.
    void OpenTheArena() {
        ASSERT_TRUE(UIDriver::TapBuilding(world::kBuilding));
        ASSERT_TRUE(pump.Pump([] { return UIDriver::CurrentView() == ArenaMapView::Command; }));
        bool clouded = false;
        ASSERT_TRUE(pump.Pump([&] {
            clouded = clouded || CloudShown();
            return TilemapDialog::Current_Map_ID() == std::optional<std::string>(world::kMapId) && !CloudShown() &&
                   !UIRoot::loading() && OpenMasks().empty() && DecksAsked() >= 5 && AllFiguresFilled();
        }));
        EXPECT_TRUE(clouded) << "the map was built under the cloud";
        const auto infos = services->game.requests_for(world::kInfoCmd);
        ASSERT_EQ(infos.size(), 1u);
        EXPECT_EQ(infos[0]["data"], (eng::Json{{"enterPalace", false}}));

        auto arena = Modules::Get<ArenaModule>();
        ASSERT_TRUE(arena);
        std::vector<int> ranks;
        for (const auto& p : arena->ArenaPlayerInfoList()) ranks.push_back(p->CurRankNum());
        EXPECT_EQ(ranks, (std::vector<int>{2, 3, 5, 8, 9, 12}));
        ASSERT_TRUE(arena->LocalArenaPlayerData());
        EXPECT_EQ(arena->LocalArenaPlayerData()->CurRankNum(), 5);
        auto view = std::dynamic_pointer_cast<ArenaMapView>(UIRoot::current());
        ASSERT_TRUE(view && view->wrapper);
        EXPECT_EQ(view->wrapper->Text_MapName->text, world::kMapName);

        std::vector<std::string> asked;
        for (const eng::Json& r : services->game.requests_for(world::kDeckCmd)) {
            asked.push_back(r["data"]["pid"].get<std::string>());
            EXPECT_EQ(r.value("needBack", ""), "1");
        }
        std::sort(asked.begin(), asked.end());
        EXPECT_EQ(asked, (Commands{"p12", "p2", "p3", "p8", "p9"}));
        // The local player stands on his place, position 3.
        auto map = Dialogs::TilemapDialog();
        ASSERT_TRUE(map && map->LocalPlayerCtrl);
        const auto own = map->GetMapItemByItemId("3");
        ASSERT_TRUE(own);
        EXPECT_EQ(map->LocalPlayerCtrl->sprite()->locationTile(), own->location());
        // The objects table: the boards of a listed player are up.
        for (const char* tag : {"ArenaMission", "ArenaRank", "ArenaShop", "ArenaBattleRecord", "ArenaRule", "ArenaExit"}) {
            const auto unit = map->GetMapItemByItemId(tag);
            ASSERT_TRUE(unit) << tag;
            ASSERT_FALSE(unit->items().empty()) << tag;
            EXPECT_TRUE(unit->items()[0]->gameObject->active_self()) << tag;
        }
        const Commands opened = steps->Take();
        EXPECT_EQ(opened.front(), world::kInfoCmd) << testing_support::CommandsText(opened);
    }

    // 3. A tap on p3's tile walks there and opens his challenge after his
    // deck; the challenge button asks to begin and counts the challenge in
    // the same frame, and after the challenge walk the battle's entry asks
    // for both profiles and p3's defence deck.
    void ChallengeOne() {
        const size_t decks = DecksAsked();
        ASSERT_TRUE(TapUnit("2"));
        ASSERT_TRUE(pump.Pump([&] {
            auto dialog = ArenaChallengeDialogCtrl::dialogCtrl();
            return dialog && dialog->Wrapper() && DecksAsked() > decks && OpenMasks().empty() &&
                   dialog->Wrapper()->Text_Fighting->text != "";
        }));
        const auto asked = services->game.requests_for(world::kDeckCmd);
        ASSERT_EQ(asked.size(), decks + 1);
        EXPECT_EQ(asked.back()["data"], (eng::Json{{"pid", world::kWeakOpponent}, {"groupNum", 1}}));
        auto dialog = ArenaChallengeDialogCtrl::dialogCtrl();
        ASSERT_TRUE(dialog->ArenaPlayer());
        EXPECT_EQ(dialog->ArenaPlayer()->PlayerInfo().PlayerID, world::kWeakOpponent);
        EXPECT_EQ(dialog->Wrapper()->Text_Fighting->text, std::to_string(world::kWeakPower)) << "the deck's own power";
        EXPECT_FALSE(dialog->Wrapper()->Btn_SweepBtn->gameObject->active_self()) << "5 is not better than 3";
        EXPECT_TRUE(services->game.requests_for(world::kBeginCmd).empty()) << "nothing challenged yet";
        steps->Take();

        // The name alone: every dialog sits in a holder named "UIDialog".
        ASSERT_TRUE(ClickWhenReady(kChallenge));
        bool masked = false;
        ASSERT_TRUE(pump.Pump([&] {
            masked = masked || !OpenMasks().empty();
            return Battle::current() != nullptr;
        }));
        EXPECT_TRUE(masked) << "the challenge walk runs under the mask";
        const auto begun = services->game.requests_for(world::kBeginCmd);
        ASSERT_EQ(begun.size(), 1u);
        EXPECT_EQ(begun[0]["data"], (eng::Json{{"opponentPid", world::kWeakOpponent}, {"opponentRankNum", 3}}));
        const auto counted = services->game.requests_for(kAddArenaNum);
        ASSERT_EQ(counted.size(), 1u);
        EXPECT_EQ(counted[0].value("needBack", ""), "0");
        EXPECT_EQ(Modules::Get<ArenaModule>()->BeginBattlePid(), world::kWeakOpponent);
        const auto players = services->game.requests_for(kBattlePlayers);
        ASSERT_EQ(players.size(), 1u);
        EXPECT_EQ(players[0]["data"], (eng::Json{{"player_ids", std::string(world::kWeakOpponent) + "," + Me()}}));
        const auto enemyDeck = services->game.requests_for(world::kDeckCmd);
        EXPECT_EQ(enemyDeck.back()["data"], (eng::Json{{"pid", world::kWeakOpponent}, {"groupNum", 1}}));
        // Then the battle's own requests (the enter-battle sync).
        const Commands challenged = steps->Take();
        ASSERT_GE(challenged.size(), 4u) << testing_support::CommandsText(challenged);
        EXPECT_EQ(Commands(challenged.begin(), challenged.begin() + 4),
                  (Commands{world::kBeginCmd, kAddArenaNum, kBattlePlayers, world::kDeckCmd}))
            << testing_support::CommandsText(challenged);
    }

    // 6. The exit's tile walks the avatar there; the exit returns to the city.
    void BackToTheMainCity() {
        auto map = Dialogs::TilemapDialog();
        ASSERT_TRUE(map);
        const auto exit = map->GetMapItemByItemId("ArenaExit");
        ASSERT_TRUE(exit);
        const int tile = exit->location();
        ASSERT_TRUE(CameraAtRest());
        ASSERT_TRUE(pump.Pump([&] { return UIDriver::CanTapTile(tile); }));
        ASSERT_TRUE(UIDriver::TapTile(tile));
        ASSERT_TRUE(WaitForView(MainCityView::Command)) << UIDriver::CurrentView();
        ASSERT_TRUE(pump.Pump(
            [this] { return OpenMasks().empty() && testing_support::HasCommand(steps->Pending(), kArenaCityScene); }));
        EXPECT_FALSE(UIDriver::InViewStack(ArenaMapView::Command));
        steps->Take();
    }

    // 7. Nothing stays open.
    void Teardown() {
        ASSERT_TRUE(pump.Pump([] { return OpenMasks().empty() && !CloudShown(); }));
        auto arena = Modules::Get<ArenaModule>();
        ASSERT_TRUE(arena);
        EXPECT_EQ(arena->CaptureCount(), 0u) << "no capture object after the view";
    }

    // ---- helpers

    bool WaitForView(const std::string& cmd) {
        return pump.Pump([&] { return UIDriver::CurrentView() == cmd && !UIRoot::loading(); });
    }
    bool ClickWhenReady(const std::string& path) {
        if (!pump.Pump([&] { return UIDriver::CanClick(path); })) return false;
        return UIDriver::Click(path);
    }
    // Taps the tile of the map unit tagged `tag`, once it can be tapped.
    bool TapUnit(const std::string& tag) {
        auto map = Dialogs::TilemapDialog();
        const auto unit = map ? map->GetMapItemByItemId(tag) : nullptr;
        if (!unit) return false;
        const int tile = unit->location();
        if (!CameraAtRest() || !pump.Pump([&] { return UIDriver::CanTapTile(tile) && OpenMasks().empty(); })) return false;
        return UIDriver::TapTile(tile);
    }
    // The map camera has stopped following the avatar: a tap picks the tile
    // it was aimed at.
    bool CameraAtRest() {
        eng::Vec3 last{1e9f, 0, 0};
        int still = 0;
        return pump.Pump([&] {
            ZRTMCamera* camera = ZRTileMapEngine::camera();
            if (!camera) return false;
            const eng::Vec3 now = camera->mapPosition();
            still = now.x == last.x && now.y == last.y ? still + 1 : 0;
            last = now;
            return still >= 10;
        });
    }
    static std::vector<std::string> OpenMasks() {
        AlertLoading* mask = AlertLoading::Instance();
        return mask ? mask->OpenIds() : std::vector<std::string>{};
    }
    static bool CloudShown() {
        auto cloud = Dialogs::CloudAnimDialog();
        return cloud && cloud->shown();
    }
    size_t DecksAsked() const { return services->game.requests_for(world::kDeckCmd).size(); }
    // Every opponent's figure shows its heroes.
    static bool AllFiguresFilled() {
        auto map = Dialogs::TilemapDialog();
        if (!map) return false;
        for (int i = 1; i <= 6; ++i) {
            auto figure = ArenaPlayerFlowItem::On(map->GetMapItemByItemId(std::to_string(i)));
            if (!figure || !figure->ArenaPlayer()) return false;
        }
        return true;
    }
    static std::string Me() { return LocalServices::EnterGameAnswer()["roleData"]["player_id"]; }
    static constexpr const char* kChallenge = "Btn_ChallengeBtn";
    static constexpr const char* kAddArenaNum = "main.logic_happy_dep.on_addArenaNum";
    static constexpr const char* kBattlePlayers = "main.logic_player.on_getBattlePlayer";

    std::unique_ptr<LocalServices> services;
    std::filesystem::path client_root;
    std::unique_ptr<ZRClient> client;
    testing_support::ClientPump pump;
    std::unique_ptr<testing_support::RequestSteps> steps;
};

TEST_F(ArenaAcceptanceTest, FromTheMainCityTheArenaOpensOnItsLadderAndTheExitLeadsBack) {
    ToMainCity();
    if (HasFatalFailure()) return;
    OpenTheArena();
    if (HasFatalFailure()) return;
    BackToTheMainCity();
    if (HasFatalFailure()) return;
    Teardown();
}

TEST_F(ArenaAcceptanceTest, ATapOnAnOpponentOpensTheChallengeAfterHisDeckAndItsButtonEntersTheBattle) {
    ToMainCity();
    if (HasFatalFailure()) return;
    OpenTheArena();
    if (HasFatalFailure()) return;
    ChallengeOne();
}

TEST_F(ArenaAcceptanceTest, ARefusedChallengeToastsAndEntersNoBattle) {
    services->game.reply_once(world::kBeginCmd, Rule(Rule::Kind::Now, "", eng::Json{{"challengeCountLack", 1}}));
    ToMainCity();
    if (HasFatalFailure()) return;
    OpenTheArena();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(TapUnit("2"));
    ASSERT_TRUE(pump.Pump([] {
        auto dialog = ArenaChallengeDialogCtrl::dialogCtrl();
        return dialog && dialog->Wrapper() && OpenMasks().empty() && UIDriver::CanClick(kChallenge);
    }));
    log->clear();
    ASSERT_TRUE(UIDriver::Click(kChallenge));
    ASSERT_TRUE(pump.Pump([this] {
        return !services->game.requests_for(world::kBeginCmd).empty() && RpcClient::inst()->PendingCount() == 0 &&
               OpenMasks().empty();
    }));
    NetLog::Flush();
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "943")) << "the refusal's toast";
    EXPECT_EQ(Modules::Get<ArenaModule>()->BeginBattlePid(), "");
    EXPECT_EQ(Battle::current(), nullptr);
    EXPECT_TRUE(services->game.requests_for(kBattlePlayers).empty()) << "no battle entered";
    EXPECT_EQ(services->game.requests_for(kAddArenaNum).size(), 1u) << "the challenge is counted whatever its answer";
    EXPECT_EQ(UIDriver::CurrentView(), ArenaMapView::Command);
}

TEST_F(ArenaAcceptanceTest, AnArenaAnswerWithoutItsMapToastsAndLiftsTheCloud) {
    const eng::Json answer = world::Ladder("p-10001").Info(eng::Json::object()).data.value();
    eng::Json noMap = answer;
    noMap.erase("mapData");
    services->game.reply_once(world::kInfoCmd, Rule(Rule::Kind::Now, "", noMap));
    ToMainCity();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(UIDriver::TapBuilding(world::kBuilding));
    ASSERT_TRUE(pump.Pump([this] { return !services->game.requests_for(world::kInfoCmd).empty(); }));
    ASSERT_TRUE(pump.Pump([] { return !CloudShown() && OpenMasks().empty() && !UIRoot::loading(); }));
    NetLog::Flush();
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "232")) << "the failure's toast";
    EXPECT_NE(TilemapDialog::Current_Map_ID(), std::optional<std::string>(world::kMapId));
}

TEST_F(ArenaAcceptanceTest, TheRankBoardOpensTheLeaderboardOnItsArenaTab) {
    ToMainCity();
    if (HasFatalFailure()) return;
    OpenTheArena();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(TapUnit("ArenaRank"));
    ASSERT_TRUE(WaitForView(RankView::Command)) << UIDriver::CurrentView();
    ASSERT_TRUE(pump.Pump([this] { return !services->game.requests_for(world::kRankCmd).empty() && OpenMasks().empty(); }));
    ASSERT_TRUE(UIRoot::model()->objParam.holds<eng::Json>());
    EXPECT_EQ(UIRoot::model()->objParam.get<eng::Json>(), (eng::Json{{"rankType", 2}}));
    EXPECT_EQ(services->game.requests_for(world::kRankCmd)[0]["data"], (eng::Json{{"page_index", 0}, {"get_count", 10}}));
}

}  // namespace
}  // namespace arena_acceptance
