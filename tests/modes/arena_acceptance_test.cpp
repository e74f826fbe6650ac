// The arena journey against the local services' arena world, from empty
// folders, with the client's own sockets: from the main city a tap on the
// arena building opens the ladder on map 1002 under the cloud, the opponents'
// decks stand in their places, and a tap on the exit walks back to the main
// city. Variants: a tap on an opponent, an arena answer without its map, and
// the leaderboard board.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/UIDriver.h"
#include "app/ZRClient.h"
#include "app/login/AreaCtrl.h"
#include "app/login/LoginView.h"
#include "app/login/LogonManagerCtrl.h"
#include "battle/core/Battle.h"
#include "battle/core/BattleFieldController.h"
#include "battle/units/ArmyManager.h"
#include "battle/BattleDialogs.h"
#include "battle/setup/BattleView.h"
#include "battle/view/BattleSettlementCtrl.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "framework/HotBehaviour.h"
#include "framework/HotGameObjectExt.h"
#include "framework/Modules.h"
#include "modes/arena/ArenaChallengeDialogs.h"
#include "modes/arena/ArenaMapView.h"
#include "modes/arena/ArenaModule.h"
#include "modes/arena/ArenaPlayerFlowItem.h"
#include "modes/arena/ArenaRankAwards.h"
#include "modes/maincity/MainCityTMSceneCtrl.h"
#include "modes/maincity/MainCityView.h"
#include "modes/rank/RankView.h"
#include "net/NetLog.h"
#include "net/RpcClient.h"
#include "tests/support/acceptance.h"
#include "tests/support/acceptance_requests.h"
#include "tests/support/arena_world.h"
#include "tests/support/battle_start.h"
#include "tests/support/object_path.h"
#include "tests/support/client_factory.h"
#include "tests/support/client_pump.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/local_services.h"
#include "tilemap/AdvPlayerItem.h"
#include "ui/bindings/generated/Adventure.h"
#include "ui/widgets/UILabel.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/TilemapDialog.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMCamera.h"
#include "tilemap/engine/ZRTMTile.h"
#include "tilemap/engine/ZRTMTileMap.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertWidgets.h"
#include "ui/alerts/RenderWidgets.h"
#include "ui/core/UIRoot.h"
#include "ui/effects/CloudAnimDialog.h"

namespace arena_acceptance {
namespace {

using testing_support::DevWorld;
using testing_support::LocalServices;
using testing_support::PathOf;
using Rule = testing_support::GameServerPeer::Rule;
using testing_support::Commands;
using namespace BattleLogic;
namespace world = testing_support::arena_world;

constexpr std::array<uint8_t, 8> kArenaKey{0x52, 0x16, 0xDA, 0x9E, 0x63, 0x27, 0xEB, 0xAF};
constexpr const char* kArenaLogin = "UIRoot/ScreenSpace/UIPanel/View-Login/LogonQuick";
const std::string kArenaGuest = std::string(kArenaLogin) + "/" + LogonManagerCtrl::kGuestButton;
const std::string kArenaEnter = std::string(kArenaLogin) + "/Panels/AreaAnchor/AreaCtrl/" + AreaCtrl::kConfirmButton;
constexpr const char* kArenaCityScene = "main.logic_main_city.on_getMainCityScene";

class ArenaAcceptanceTest : public testing_support::EngineTest, protected testing_support::AcceptanceDriver {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        NewWorld("");
    }
    // A fresh arena world and client folders (named after `run`): a new
    // guest signs in again.
    void NewWorld(const std::string& run) {
        client.reset();
        steps.reset();
        services.reset();
        services = std::make_unique<LocalServices>(device_root / ("world" + run));
        services->Arena();
        steps = std::make_unique<testing_support::RequestSteps>(services->game);
        client_root = device_root / ("client" + run);
        settings = device_root / ("zrclient" + run + ".json");
        DevWorld::write_client(client_root, {services->version.address()}, kArenaKey, settings);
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
        client = std::make_unique<ZRClient>(ClientSettings::Load(settings), client_root);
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
        // The mini chat's history chain too, so its requests are not taken as the next step's.
        ASSERT_TRUE(pump.Pump([] {
            return UIDriver::CanTapBuilding(world::kBuilding) && OpenMasks().empty() && RpcClient::inst()->PendingCount() == 0;
        }));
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
    // `battleDeck`: the world's answer to the battle entry's deck request.
    void ChallengeOne(const std::optional<eng::Json>& battleDeck = std::nullopt) {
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

        if (battleDeck) services->game.reply_once(world::kDeckCmd, Rule(Rule::Kind::Now, "", *battleDeck));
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

    // 4. The battle of mode Arena on scene row "0" against p3's defence
    // deck, from its creation on fixed frames from a fixed seed (units and
    // corps refresh on every 2nd and 5th frame: the load starts on the same
    // phase), short real pauses letting the packs' loads come in. The HUD's
    // start button once the camera's entrance has marched the armies in,
    // then frames until the battle is decided (a victory, or a defeat
    // against a stronger deck), settled with the server, whose settlement
    // shows the rank change.
    // `trace`, when given, gets the fight's units (bid, Hp, death, position
    // to 1e-3) every 90 frames from the start and the result's frame.
    // With `slowFrame`, the fight runs in frames of that length, as on a slow
    // machine, and may end either way, but within the battle's time limit.
    void Fight(bool won = true, std::string* trace = nullptr, float slowFrame = 0) {
        const float fightFrame = slowFrame > 0 ? slowFrame : kFrame;
        auto battle = Battle::current();
        ASSERT_TRUE(battle);
        const FinishMatchData& match = battle->data;
        EXPECT_EQ(match.battleMode, BattleMode::Arena);
        EXPECT_EQ(match.battleSceneId, world::kBattleSceneRow);
        EXPECT_EQ(match.dicBattleCards.Keys(), (std::vector<std::string>{world::kWeakOpponent, Me()}));
        while (HotBehaviour::frameCount % 10 != 0) eng::run_frame(kFrame);
        eng::Random::set_seed(kFightSeed);
        // The frames the load takes do not matter to the fight (it starts
        // from the same phase and seed again): a loaded machine may need many.
        for (int i = 0; i < kLoadFrames * 6 && !(battle->machine->index() == Battle::FORMATE && OpenMasks().empty()); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            eng::run_frame(kFrame);
        }
        ASSERT_EQ(battle->machine->index(), Battle::FORMATE);
        auto field = BattleFieldController::inst();
        ASSERT_TRUE(field);
        EXPECT_EQ(UIDriver::CurrentView(), BattleView::Command);
        const auto ready = [] { return testing_support::CanStartBattle() && testing_support::ArmiesAtRest(); };
        for (int i = 0; i < kLoadFrames && !ready(); ++i) eng::run_frame(kFrame);
        ASSERT_TRUE(testing_support::CanStartBattle()) << "the HUD's start button never came in";
        ASSERT_TRUE(testing_support::ArmiesAtRest()) << "the armies never stood on their cells";
        // The fight from the same phase and the same seed again: how many
        // frames the load took depends on the packs' real loading.
        while (HotBehaviour::frameCount % 10 != 0) eng::run_frame(kFrame);
        eng::Random::set_seed(kFightSeed);
        steps->Take();
        ASSERT_TRUE(UIDriver::Click(testing_support::kBattleStartButton));
        int frames = 0;
        // The arena's limit and a second to decide at its end.
        const int budget = static_cast<int>(std::ceil((kFightSeconds + 1) / fightFrame));
        while (frames < budget && battle->machine->index() != Battle::SETTLE) {
            if (trace && frames % 90 == 0) *trace += testing_support::UnitsTraceLine(frames);
            eng::run_frame(fightFrame);
            ++frames;
        }
        if (trace) *trace += testing_support::UnitsTraceLine(frames) + "result " + std::to_string(static_cast<int>(battle->BResult)) + "\n";
        ASSERT_EQ(battle->machine->index(), Battle::SETTLE)
            << "undecided after " << frames << " frames of " << fightFrame << " s";
        if (slowFrame > 0) {
            ASSERT_NE(battle->BResult, BattleResult::NONE);
            won = battle->BResult == BattleResult::VICTORY;
        } else {
            EXPECT_EQ(battle->BResult, won ? BattleResult::VICTORY : BattleResult::LOSE);
        }

        auto view = std::dynamic_pointer_cast<BattleView>(UIRoot::current());
        ASSERT_TRUE(view);
        ASSERT_TRUE(pump.Pump([&] {
            return view->BattleSettlementDialog && view->BattleSettlementDialog->shown() &&
                   RpcClient::inst()->PendingCount() == 0;
        }));
        const auto settled = services->game.requests_for(world::kSettlementCmd);
        ASSERT_EQ(settled.size(), 1u);
        EXPECT_EQ(settled[0]["data"]["isVictory"], won);
        EXPECT_EQ(settled[0]["data"]["battleParams"]["enemyID"], world::kWeakOpponent);
        auto settlement = view->BattleSettlementDialog->wrapper1;
        ASSERT_TRUE(settlement && settlement->MyRank && settlement->UpRank && settlement->JianTou);
        EXPECT_EQ(settlement->MyRank->text, won ? "3" : "5");
        EXPECT_EQ(settlement->UpRank->text, won ? "2" : "0");
        EXPECT_EQ(settlement->JianTou->active_self(), won) << "the arrow of a rise";
        const Commands fought = steps->Take();
        EXPECT_TRUE(testing_support::HasCommand(fought, world::kSettlementCmd)) << testing_support::CommandsText(fought);
    }

    // 5. The settlement's mask returns to the ladder under the cloud: the
    // best-rank award, the ladder again with its pictures and the decks; the
    // best-rank dialog, whose mask closes it; the local player on 2, p3 on 3.
    void SeeTheRankChange() {
        auto view = std::dynamic_pointer_cast<BattleView>(UIRoot::current());
        ASSERT_TRUE(view && view->BattleSettlementDialog);
        auto mask = HotGameObjectExt::GetHotComponentInChildren<UIMask>(*view->BattleSettlementDialog->gameObject, false);
        ASSERT_TRUE(mask);
        const size_t decks = DecksAsked();
        ASSERT_TRUE(ClickWhenReady(PathOf(mask->gameObject.get())));
        ASSERT_TRUE(pump.Pump([] { return UIDriver::CurrentView() == ArenaMapView::Command; }));
        ASSERT_TRUE(UIRoot::model());
        bool clouded = false;
        ASSERT_TRUE(pump.Pump([&] {
            clouded = clouded || CloudShown();
            return BestRankDialog() && !CloudShown() && Battle::current() == nullptr &&
                   DecksAsked() >= decks + 5 && AllFiguresFilled();
        }));
        EXPECT_TRUE(clouded) << "the ladder came back under the cloud";
        const Commands back = steps->Take();
        const auto at = [&back](const std::string& cmd) {
            return std::find(back.begin(), back.end(), cmd) - back.begin();
        };
        EXPECT_LT(at(world::kHighestAwardCmd), at(world::kInfoCmd)) << testing_support::CommandsText(back);
        EXPECT_LT(at(world::kInfoCmd), static_cast<long>(back.size())) << testing_support::CommandsText(back);
        const auto infos = services->game.requests_for(world::kInfoCmd);
        EXPECT_EQ(infos.back()["data"], (eng::Json{{"enterPalace", false}}));
        EXPECT_EQ(services->game.requests_for(world::kHighestAwardCmd).back()["data"], eng::Json::object());

        auto best = BestRankDialog();
        ASSERT_TRUE(best && best->Wrapper());
        EXPECT_EQ(best->Wrapper()->Text_CurRankNumText->text, HotBehaviour::LANG(229) + "3");
        EXPECT_EQ(best->Wrapper()->Text_OffsetRankNumText->text, "2");
        auto arena = Modules::Get<ArenaModule>();
        EXPECT_EQ(arena->LocalArenaPlayerData()->CurRankNum(), 3);
        auto bestMask = HotGameObjectExt::GetHotComponentInChildren<UIMask>(*best->gameObject, false);
        ASSERT_TRUE(bestMask);
        // By its name: the one mask on screen.
        ASSERT_EQ(eng::Scenes::find(kMask), bestMask->gameObject.get());
        ASSERT_TRUE(ClickWhenReady(kMask));
        ASSERT_TRUE(pump.Pump([] { return !BestRankDialog() && OpenMasks().empty(); }));
        EXPECT_TRUE(arena->HighestRankUpgradeAward().empty());
        EXPECT_TRUE(arena->HighestRankBreakAward().empty());

        // The ladder moved: the local player on position 2, p3 on 3.
        std::vector<std::string> order;
        for (const auto& p : arena->ArenaPlayerInfoList()) order.push_back(p->PlayerInfo().PlayerID);
        EXPECT_EQ(order, (Commands{"p2", Me(), world::kWeakOpponent, "p8", "p9", "p12"}));
        auto map = Dialogs::TilemapDialog();
        ASSERT_TRUE(map && map->LocalPlayerCtrl);
        const auto own = ArenaPlayerFlowItem::UnitOf(Me());
        ASSERT_TRUE(own);
        EXPECT_EQ(own->ItemId(), "2");
        EXPECT_EQ(map->LocalPlayerCtrl->gameObject->transform().local_scale().x, 1.f);
        ASSERT_TRUE(map->LocalPlayerCtrl->wrapper && map->LocalPlayerCtrl->wrapper->rank.get());
        EXPECT_EQ(map->LocalPlayerCtrl->wrapper->rank->content(), "3") << "the local figure's badge";
    }

    // The defeat's return: the ladder reloads with the opponent kept, the
    // battle effect stands over his place at +(30, 40) for 2 s, and 1.3 s in
    // the local figure walks back under a mask that closes at its end; the
    // rank is unchanged.
    void SeeTheDefeat() {
        auto view = std::dynamic_pointer_cast<BattleView>(UIRoot::current());
        ASSERT_TRUE(view && view->BattleSettlementDialog);
        auto mask = HotGameObjectExt::GetHotComponentInChildren<UIMask>(*view->BattleSettlementDialog->gameObject, false);
        ASSERT_TRUE(mask);
        ASSERT_TRUE(ClickWhenReady(PathOf(mask->gameObject.get())));
        eng::Ref<eng::SceneObject> effect;
        ASSERT_TRUE(pump.Pump([&] {
            effect = BattleEffect();
            return UIDriver::CurrentView() == ArenaMapView::Command && effect;
        }));
        auto arena = Modules::Get<ArenaModule>();
        EXPECT_EQ(arena->BeginBattlePid(), world::kWeakOpponent) << "kept through the reload";
        const auto opponent = ArenaPlayerFlowItem::UnitOf(world::kWeakOpponent);
        ASSERT_TRUE(opponent && opponent->gameObject);
        EXPECT_EQ(opponent->ItemId(), "2");
        eng::LayoutRect* at = eng::LayoutRect::of(*opponent->gameObject);
        eng::LayoutRect* over = eng::LayoutRect::of(*effect);
        ASSERT_TRUE(at && over);
        const eng::Vec2 offset{30, 40};
        EXPECT_EQ(over->anchored_position(), at->anchored_position() + offset);
        const double shown = eng::Time::time_double();
        EXPECT_FALSE(OpenMasks().empty()) << "the result plays under the mask";
        double gone = 0;
        ASSERT_TRUE(pump.Pump([&] {
            if (gone == 0 && !effect) gone = eng::Time::time_double();
            return gone != 0 && OpenMasks().empty() && !UIRoot::loading();
        }));
        EXPECT_GE(gone - shown, ArenaMapView::kBattleEffectSeconds - 0.1) << "the effect stays 2 s";
        EXPECT_EQ(arena->LocalArenaPlayerData()->CurRankNum(), world::kLocalRank) << "the rank is unchanged";
        const auto own = ArenaPlayerFlowItem::UnitOf(Me());
        ASSERT_TRUE(own);
        EXPECT_EQ(own->ItemId(), "3");
        EXPECT_TRUE(services->game.requests_for(world::kHighestAwardCmd).empty()) << "no best-rank award after a defeat";
        EXPECT_FALSE(BestRankDialog());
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
        // A heartbeat may be on its way: every request is answered in time.
        EXPECT_TRUE(pump.Pump([] { return RpcClient::inst()->PendingCount() == 0; })) << "a request left unanswered";
        NetLog::Flush();
        EXPECT_EQ(log->texts(eng::LogLevel::Error), std::vector<std::string>{}) << "the world ships what the journey asks for";
    }

    // ---- helpers

    // Taps the tile of the map unit tagged `tag`, once it can be tapped.
    bool TapUnit(const std::string& tag) {
        auto map = Dialogs::TilemapDialog();
        const auto unit = map ? map->GetMapItemByItemId(tag) : nullptr;
        if (!unit) return false;
        const int tile = unit->location();
        if (!CameraAtRest() || !pump.Pump([&] { return UIDriver::CanTapTile(tile) && OpenMasks().empty(); })) return false;
        return UIDriver::TapTile(tile);
    }
    static bool CloudShown() {
        auto cloud = Dialogs::CloudAnimDialog();
        return cloud && cloud->shown();
    }
    // The battle effect the result animation placed beside the figures.
    static eng::Ref<eng::SceneObject> BattleEffect() {
        const auto own = ArenaPlayerFlowItem::UnitOf(Me());
        eng::Transform* parent = own && own->gameObject ? own->gameObject->transform().parent() : nullptr;
        for (int i = 0; parent && i < parent->child_count(); ++i)
            if (parent->child(i).owner().name().starts_with("ef_ui_leitai_jz"))
                return eng::Ref<eng::SceneObject>(&parent->child(i).owner());
        return {};
    }
    // The best-rank dialog on screen.
    static std::shared_ptr<ArenaHighestRankUpgradeDialogCtrl> BestRankDialog() {
        auto root = UIRoot::Instance();
        auto dialog = root && root->gameObject
                          ? HotGameObjectExt::GetHotComponentInChildren<ArenaHighestRankUpgradeDialogCtrl>(*root->gameObject, true)
                          : nullptr;
        return dialog && dialog->shown() ? dialog : nullptr;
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
    static constexpr const char* kMask = "UIMask";
    static constexpr uint32_t kFightSeed = 5002;
    static constexpr float kFrame = 1.0f / 45;
    static constexpr int kLoadFrames = 45 * 20;
    // The arena's time limit (its PVP battle length).
    static constexpr float kFightSeconds = 90;
    static constexpr const char* kAddArenaNum = "main.logic_happy_dep.on_addArenaNum";
    static constexpr const char* kBattlePlayers = "main.logic_player.on_getBattlePlayer";

    std::unique_ptr<LocalServices> services;
    std::filesystem::path client_root, settings;
    std::unique_ptr<ZRClient> client;
    std::unique_ptr<testing_support::RequestSteps> steps;
};

TEST_F(ArenaAcceptanceTest, FromTheMainCityAWonChallengeRaisesTheLocalPlayerAndTheExitLeadsBack) {
    ToMainCity();
    if (HasFatalFailure()) return;
    OpenTheArena();
    if (HasFatalFailure()) return;
    ChallengeOne();
    if (HasFatalFailure()) return;
    Fight();
    if (HasFatalFailure()) return;
    SeeTheRankChange();
    if (HasFatalFailure()) return;
    BackToTheMainCity();
    if (HasFatalFailure()) return;
    Teardown();
}

// A slow machine runs the fight at 10 frames a second: its outcome may
// differ, but it settles by the battle's own time limit.
TEST_F(ArenaAcceptanceTest, AtTenFramesASecondTheFightSettlesWithinItsTimeLimit) {
    ToMainCity();
    if (HasFatalFailure()) return;
    OpenTheArena();
    if (HasFatalFailure()) return;
    ChallengeOne();
    if (HasFatalFailure()) return;
    Fight(true, nullptr, 0.1f);
}

TEST_F(ArenaAcceptanceTest, ALostChallengeWalksTheLocalFigureBackAndKeepsTheRank) {
    ToMainCity();
    if (HasFatalFailure()) return;
    OpenTheArena();
    if (HasFatalFailure()) return;
    // The battle's entry gets p3 defending with five strong heroes.
    ChallengeOne(world::DefenceDeck(world::kWeakOpponent, 1, 5, 30, 20));
    if (HasFatalFailure()) return;
    Fight(false);
    if (HasFatalFailure()) return;
    SeeTheDefeat();
    if (HasFatalFailure()) return;
    BackToTheMainCity();
    if (HasFatalFailure()) return;
    Teardown();
}

// The fight is deterministic: the same journey in a fresh world and client
// gives the same units, frame by frame, and the same result.
TEST_F(ArenaAcceptanceTest, TheSeededFightGivesTheSameTraceTwice) {
    std::string traces[2];
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run + 1));
        if (run > 0) NewWorld(std::to_string(run));
        ToMainCity();
        if (HasFatalFailure()) return;
        OpenTheArena();
        if (HasFatalFailure()) return;
        ChallengeOne();
        if (HasFatalFailure()) return;
        Fight(true, &traces[run]);
        if (HasFatalFailure()) return;
    }
    EXPECT_NE(traces[0].find("result " + std::to_string(static_cast<int>(BattleResult::VICTORY))), std::string::npos);
    EXPECT_EQ(traces[0].size(), traces[1].size());
    EXPECT_EQ(testing_support::FirstDifferingLine(traces[0], traces[1]), "") << "the traces part there";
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
    // The count goes out after the begin, unanswered: its arrival is waited for too.
    ASSERT_TRUE(pump.Pump([this] {
        return !services->game.requests_for(world::kBeginCmd).empty() && RpcClient::inst()->PendingCount() == 0 &&
               OpenMasks().empty() && !services->game.requests_for(kAddArenaNum).empty();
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
