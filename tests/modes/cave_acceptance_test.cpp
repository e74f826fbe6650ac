// The cave journey against the local services' cave world, from empty
// folders, with the client's own sockets: from the main city a tap on the
// post and its cave entry open the campsite, its entrance leads to the first
// floor, a tap on a tile digs its flood, the ladder brings the army back to
// the campsite, where the award book's first award is claimed, and its
// ladder out of the cave to the post, and the return
// back to the main city. Variant: the floor request fails on the way in.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <string>
#include <vector>

#include "app/UIDriver.h"
#include "app/ZRClient.h"
#include "app/login/AreaCtrl.h"
#include "app/login/LoginView.h"
#include "app/login/LogonManagerCtrl.h"
#include "battle/setup/BattleView.h"
#include "battle/BaseBattleDialog.h"
#include "battle/BattleModule.h"
#include "battle/core/Battle.h"
#include "battle/view/BattleSettlementCtrl.h"
#include "ui/alerts/RenderWidgets.h"
#include "flow/MultiOptionsDialog.h"
#include "ui/bindings/generated/Common.h"
#include "modes/endless_cave/EndlessCaveBattleDialog.h"
#include "net/RpcClient.h"
#include "tests/support/battle_start.h"
#include "tests/support/object_path.h"
#include "ui/lists/UIGrid.h"
#include "flow/core/FlowBaseItem.h"
#include "flow/core/FlowManager.h"
#include "modes/ModeViews.h"
#include "modes/endless_cave/EndlessCaveAwardBookDialog.h"
#include "modes/endless_cave/EndlessCaveModule.h"
#include "player/AwardReceiveDialog.h"
#include "player/HeadBannerCtrl.h"
#include "modes/endless_cave/EndlessCaveSceneCtrl.h"
#include "modes/maincity/MainCityView.h"
#include "modes/maincity/MainCityFooterDialog.h"
#include "presentation/ScreenEffects.h"
#include "ui/bindings/generated/EndlessCave.h"
#include "net/NetLog.h"
#include "tests/support/acceptance.h"
#include "tests/support/acceptance_requests.h"
#include "tests/support/cave_world.h"
#include "tests/support/client_factory.h"
#include "tests/support/client_pump.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/local_services.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/TilemapDialog.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMCamera.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertWidgets.h"
#include "ui/core/UIRoot.h"

namespace cave_acceptance {
namespace {

using testing_support::DevWorld;
using testing_support::LocalServices;
using testing_support::PathOf;
using Rule = testing_support::GameServerPeer::Rule;
using testing_support::Commands;
namespace world = testing_support::cave_world;
namespace cave_cmd = endless_cave_commands;
using BattleLogic::Battle;
using BattleLogic::FinishMatchData;

constexpr std::array<uint8_t, 8> kCaveKey{0x43, 0x61, 0x76, 0x65, 0x52, 0x6F, 0x61, 0x64};
constexpr const char* kCaveLogin = "UIRoot/ScreenSpace/UIPanel/View-Login/LogonQuick";
const std::string kCaveGuest = std::string(kCaveLogin) + "/" + LogonManagerCtrl::kGuestButton;
const std::string kCaveEnter = std::string(kCaveLogin) + "/Panels/AreaAnchor/AreaCtrl/" + AreaCtrl::kConfirmButton;
constexpr const char* kCaveCityScene = "main.logic_main_city.on_getMainCityScene";
constexpr const char* kCaveMiracleFinished = "main.logic_adv_miracle_building.on_checkMiracleBuildingBuildFinished";

class CaveAcceptanceTest : public testing_support::EngineTest, protected testing_support::AcceptanceDriver {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        NewWorld("");
    }
    // A fresh world and client folders under names of `run`.
    void NewWorld(const std::string& run) {
        client.reset();
        steps.reset();
        services.reset();
        services = std::make_unique<LocalServices>(device_root / ("world" + run));
        services->Cave();
        steps = std::make_unique<testing_support::RequestSteps>(services->game);
        client_root = device_root / ("client" + run);
        settings = device_root / ("zrclient" + run + ".json");
        DevWorld::write_client(client_root, {services->version.address()}, kCaveKey, settings);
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

    // The guest signs in as the world's player, whose game opens on the main city.
    void ToMainCity() {
        client = std::make_unique<ZRClient>(ClientSettings::Load(settings), client_root);
        eng::rt::register_class<BattleView>();
        testing_support::FillFactoryWithClientClasses();
        client->Start();
        ASSERT_TRUE(WaitForView(LoginView::Command)) << UIDriver::CurrentView();
        ASSERT_TRUE(ClickWhenReady(kCaveGuest));
        ASSERT_TRUE(pump.Pump([] {
            std::shared_ptr<AreaCtrl> panel = AreaCtrl::inst();
            return panel && panel->initOver && UIDriver::CanClick(kCaveEnter);
        }));
        ASSERT_TRUE(UIDriver::Click(kCaveEnter));
        pump.expectSession = true;
        ASSERT_TRUE(WaitForView(MainCityView::Command)) << UIDriver::CurrentView();
        // The mini chat's history chain too, so its requests are not taken as the next step's.
        ASSERT_TRUE(pump.Pump([] {
            return UIDriver::CanTapBuilding(world::kPostBuilding) && OpenMasks().empty() &&
                   RpcClient::inst()->PendingCount() == 0;
        }));
        steps->Take();
    }

    // 1. The post, then its cave entry: the campsite with its ladder, its
    // open entrance and the award book, read before the view completes.
    void ToTheCampsite() {
        ASSERT_TRUE(UIDriver::TapBuilding(world::kPostBuilding));
        ASSERT_TRUE(WaitForView(PostView::Command)) << UIDriver::CurrentView();
        ASSERT_TRUE(ClickWhenReady(world::kPostEntry));
        ASSERT_TRUE(WaitForView(EndlessCaveSceneCtrl::Command)) << UIDriver::CurrentView();
        ASSERT_TRUE(pump.Pump([] { return MapShown(world::kCampsiteMap) && Settled(); }));
        const Commands entry = CaveSteps();
        EXPECT_EQ(entry, (Commands{kCaveMiracleFinished, cave_cmd::kGetPlayerEndlessCaveData,
                                   cave_cmd::kGetAwardReceivedRecord}))
            << testing_support::CommandsText(entry);
        EXPECT_EQ(LastData(cave_cmd::kGetPlayerEndlessCaveData), (eng::Json{{cave_cmd::kBackToCampsite, true}}));
        EXPECT_EQ(LastData(cave_cmd::kGetAwardReceivedRecord), eng::Json::object());
        auto cave = Modules::Get<EndlessCaveModule>();
        ASSERT_TRUE(cave);
        EXPECT_EQ(cave->CurFloorNum(), 0);
        EXPECT_EQ(Shown(world::kCampLadderTile), "ladder");
        EXPECT_EQ(Shown(world::kCampEntranceTile), "entrance");
        EXPECT_EQ(Shown(world::kBookTile), "book");
        auto view = std::dynamic_pointer_cast<EndlessCaveSceneCtrl>(UIRoot::current());
        ASSERT_TRUE(view && view->wrapper);
        EXPECT_EQ(view->wrapper->Text_mapName->text, "无尽洞窟");
        EXPECT_EQ(view->wrapper->Text_CurFloorNumText->text, "营地");
        EXPECT_EQ(view->wrapper->Text_effect->text, "无尽洞窟·");
        auto footer = Dialogs::MainCityFooterDialog();
        ASSERT_TRUE(footer);
        EXPECT_EQ(footer->type, FooterToolType::ENDLESS_CAVE);
        // A living player's map fades out of any gray and keeps none.
        EXPECT_TRUE(pump.Pump([] {
            ZRTMCamera* camera = ZRTileMapEngine::camera();
            return camera && camera->owner().get<GrayFadeEffect>() == nullptr;
        }));
        campListeners = ItemListeners();
    }

    // 2. The entrance, confirmed: the first floor with its nine rocks.
    void ToTheFirstFloor() {
        ASSERT_TRUE(Tap(world::kCampEntranceTile));
        ASSERT_TRUE(pump.Pump([] { return UIDriver::AlertOpen(); }));
        EXPECT_EQ(UIDriver::AlertText(), "进入无尽洞窟？");
        ASSERT_TRUE(UIDriver::PressOk());
        ASSERT_TRUE(pump.Pump([] { return MapShown(world::kFloorMap) && Settled(); }));
        const Commands next = CaveSteps();
        EXPECT_EQ(next, (Commands{EndlessCaveSceneCtrl::kEnterNextFloor})) << testing_support::CommandsText(next);
        EXPECT_EQ(LastData(EndlessCaveSceneCtrl::kEnterNextFloor), eng::Json::object());
        EXPECT_EQ(Modules::Get<EndlessCaveModule>()->CurFloorNum(), 1);
        for (int tile : {16, 17, 18, 11, 12, 13, 6, 7, 8}) EXPECT_EQ(Shown(tile), "rock") << tile;
        auto view = std::dynamic_pointer_cast<EndlessCaveSceneCtrl>(UIRoot::current());
        ASSERT_TRUE(view && view->wrapper);
        EXPECT_EQ(view->wrapper->Text_CurFloorNumText->text, "第1层");
        EXPECT_EQ(BoxTips(), "剩余0/8") << "the mine does not count";
        EXPECT_EQ(Shown(world::kFloorLadderTile), "ladder");
        EXPECT_EQ(Shown(world::kBoxTile), "box");
        EXPECT_EQ(Shown(world::kFloorEntranceTile), "") << "the entrance waits for the box";
        EXPECT_EQ(ItemListeners(), campListeners + 1) << "one box-tips refresher";
    }

    // 3. A tap on 16 digs its flood after the dig's 1.4 s; the choice battle on 8 stays.
    void DigTheFlood() {
        ASSERT_TRUE(Tap(16));
        ASSERT_TRUE(pump.Pump([this] {
            return !services->game.requests_for(cave_cmd::kDigCommonTile).empty() && Settled();
        }));
        const Commands dig = CaveSteps();
        EXPECT_EQ(dig, (Commands{cave_cmd::kDigCommonTile})) << testing_support::CommandsText(dig);
        EXPECT_EQ(LastData(cave_cmd::kDigCommonTile),
                  (eng::Json{{cave_cmd::kTileIdList, eng::Json::array({16, 17, 11, 12, 6, 7, 13, 8})}}));
        for (int tile : {16, 17, 11, 12, 6, 7, 13}) EXPECT_NE(Shown(tile), "rock") << tile;
        EXPECT_EQ(Shown(18), "rock") << "the mine stays covered";
        EXPECT_EQ(BoxTips(), "剩余7/8") << "the battle on 8 still stands";
    }

    // 4. The choice battle left standing on 8: its talk's battle option
    // opens the cave's battle dialog, which asks for the battle at the
    // player's level.
    void ChooseTheBattle() {
        ASSERT_TRUE(Tap(world::kBattleTile));
        auto choice = [] { return Dialogs::MultiOptionsDialog(); };
        ASSERT_TRUE(pump.Pump([&] { return choice() && choice()->shown(); }));
        EXPECT_EQ(choice()->desc, "来战");
        // The mask finishes the talk, then shows its options; the second row,
        // by its ordinal (the rows share their template's name), is the battle.
        ASSERT_TRUE(ClickWhenReady(kChoiceMask));
        ASSERT_TRUE(pump.Pump([&] { return choice()->_isFinished; }));
        ASSERT_TRUE(ClickWhenReady(kChoiceMask));
        UIGrid* rows = choice()->wrapper->options.get();
        ASSERT_TRUE(pump.Pump([&] { return rows && rows->Count() == 2 && rows->GetItem(1); }));
        ASSERT_TRUE(ClickWhenReady(PathOf(rows->gameObject.get()) + "/" + rows->GetItem(1)->gameObject->name() + "[2]"));
        ASSERT_TRUE(pump.Pump([this] {
            return std::dynamic_pointer_cast<EndlessCaveBattleDialog>(BaseBattleDialog::Shown()) &&
                   !services->game.requests_for(LocalServices::kNpcBattleDetailCmd).empty() && OpenMasks().empty();
        }));
        const Commands detail = CaveSteps();
        EXPECT_TRUE(detail.empty()) << testing_support::CommandsText(detail);
        EXPECT_EQ(LastData(LocalServices::kNpcBattleDetailCmd),
                  (eng::Json{{"battleId", world::kBattleId}, {"playerLevel", 1}}));
        auto dialog = std::dynamic_pointer_cast<EndlessCaveBattleDialog>(BaseBattleDialog::Shown());
        EXPECT_EQ(dialog->battleId, world::kBattleId);
        EXPECT_EQ(dialog->tileId, std::to_string(world::kBattleTile));
        EXPECT_EQ(dialog->additionConfig.value("cardLevel", eng::Json()), eng::Json(1)) << dialog->additionConfig.dump();
        NetLog::Flush();
        EXPECT_TRUE(log->has(eng::LogLevel::Warning, "battleId:6001"));
    }

    // 5. The start is refused once (toast 132), then allowed: the cave is
    // marked as left for a battle, which is matched as an adventure battle
    // of the cave's tile.
    void StartTheBattle() {
        ASSERT_TRUE(ClickWhenReady("BtnStart"));
        ASSERT_TRUE(pump.Pump([this] {
            return services->game.requests_for(LocalServices::kNpcBattleCheckCmd).size() == 1 && OpenMasks().empty() &&
                   RpcClient::inst()->PendingCount() == 0;
        }));
        NetLog::Flush();
        EXPECT_EQ(Modules::BattleModule()->current, "") << "no battle entered";
        ASSERT_TRUE(ClickWhenReady("BtnStart"));
        ASSERT_TRUE(pump.Pump([] { return Battle::current() != nullptr; }));
        EXPECT_EQ(LastData(LocalServices::kNpcBattleCheckCmd), (eng::Json{{"battleId", world::kBattleId}}));
        EXPECT_TRUE(Modules::Get<EndlessCaveModule>()->isBackFromBattle);
        const FinishMatchData& match = Battle::current()->data;
        EXPECT_EQ(match.battleMode, BattleLogic::BattleMode::Adventure);
        EXPECT_EQ(match.battleId, std::optional<std::string>(world::kBattleId));
        EXPECT_EQ(match.battleParamDic["isInEndlessCave"], true);
        EXPECT_EQ(match.battleParamDic["tileId"], std::to_string(world::kBattleTile));
        EXPECT_EQ(match.battleParamDic["mapId"], std::to_string(world::kFloorMap));
        EXPECT_EQ(match.battleParamDic["IsTest"], "0");
        EXPECT_EQ(match.battleSceneId, LocalServices::kBattleFieldId) << "the floor map's battlefield";
    }

    // 6. The fight, on fixed frames from a fixed seed, to its victory; the
    // settlement's mask brings the army back to the floor, whose battle is
    // gone and whose box is ready.
    void FightAndReturn() { Fight(nullptr); }
    // `trace`, when given, gets the units every 90 frames and the result.
    void Fight(std::string* trace) {
        auto battle = Battle::current();
        ASSERT_TRUE(battle);
        while (HotBehaviour::frameCount % 10 != 0) eng::run_frame(kCaveFrame);
        eng::Random::set_seed(kCaveFightSeed);
        for (int i = 0; i < kCaveLoadFrames && !(battle->machine->index() == Battle::FORMATE && OpenMasks().empty()); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            eng::run_frame(kCaveFrame);
        }
        ASSERT_EQ(battle->machine->index(), Battle::FORMATE);
        for (int i = 0; i < kCaveLoadFrames && !testing_support::CanStartBattle(); ++i) eng::run_frame(kCaveFrame);
        ASSERT_TRUE(testing_support::CanStartBattle()) << "the HUD's start button never came in";
        while (HotBehaviour::frameCount % 10 != 0) eng::run_frame(kCaveFrame);
        ASSERT_TRUE(UIDriver::Click(testing_support::kBattleStartButton));
        int frames = 0;
        while (frames < kCaveFightFrames && battle->machine->index() != Battle::SETTLE) {
            eng::run_frame(kCaveFrame);
            ++frames;
            if (trace && frames % 90 == 0) *trace += testing_support::UnitsTraceLine(frames);
        }
        ASSERT_EQ(battle->machine->index(), Battle::SETTLE) << "undecided after " << frames << " frames";
        EXPECT_EQ(battle->BResult, BattleLogic::BattleResult::VICTORY);
        if (trace) *trace += testing_support::UnitsTraceLine(frames) + "result " +
                             std::to_string(static_cast<int>(battle->BResult)) + "\n";
        auto view = std::dynamic_pointer_cast<BattleView>(UIRoot::current());
        ASSERT_TRUE(view);
        ASSERT_TRUE(pump.Pump([&] {
            return view->BattleSettlementDialog && view->BattleSettlementDialog->shown() &&
                   RpcClient::inst()->PendingCount() == 0;
        }));
        const auto settled = services->game.requests_for(LocalServices::kSettlementCmd);
        ASSERT_EQ(settled.size(), 1u);
        EXPECT_EQ(settled[0]["data"]["isVictory"], true);
        EXPECT_EQ(settled[0]["data"]["battleParams"]["isInEndlessCave"], true);
        EXPECT_EQ(settled[0]["data"]["battleParams"]["battleID"], world::kBattleId);
        auto mask = HotGameObjectExt::GetHotComponentInChildren<UIMask>(*view->BattleSettlementDialog->gameObject, false);
        ASSERT_TRUE(mask);
        ASSERT_TRUE(ClickWhenReady(PathOf(mask->gameObject.get())));
        battle = nullptr;
        view = nullptr;
        ASSERT_TRUE(pump.Pump([] { return MapShown(world::kFloorMap) && Battle::current() == nullptr && Settled(); }));
        const Commands back = CaveSteps();
        EXPECT_EQ(back, (Commands{cave_cmd::kGetPlayerEndlessCaveData})) << testing_support::CommandsText(back);
        EXPECT_EQ(LastData(cave_cmd::kGetPlayerEndlessCaveData), eng::Json::object()) << "no way back to the campsite";
        EXPECT_FALSE(Modules::Get<EndlessCaveModule>()->isBackFromBattle);
        EXPECT_EQ(Shown(world::kBattleTile), "") << "the won battle is gone";
        EXPECT_EQ(Shown(world::kBoxTile), "box-ready");
        EXPECT_EQ(BoxTips(), "战斗胜利") << "nothing left to clear";
    }

    // 7. The ready box: its award once, titled 167; after the dialog's close
    // toast 168 and the entrance opens.
    void OpenTheBox() {
        ASSERT_TRUE(Tap(world::kBoxTile));
        ASSERT_TRUE(pump.Pump([] { return AwardShown() && Settled(); }));
        const Commands box = CaveSteps();
        EXPECT_EQ(box, (Commands{EndlessCaveSceneCtrl::kGetBoxAward})) << testing_support::CommandsText(box);
        auto award = AwardShown();
        EXPECT_EQ(award->txtTitle->text, "获得宝箱奖励");
        award->OnClickClose();
        award = nullptr;
        ASSERT_TRUE(pump.Pump([] { return !AwardShown() && Settled(); }));
        NetLog::Flush();
        EXPECT_TRUE(log->has(eng::LogLevel::Info, "通往下一层的入口已打开"));
        EXPECT_EQ(Shown(world::kBoxTile), "box-open");
        EXPECT_EQ(Shown(world::kFloorEntranceTile), "entrance");
    }

    // 8. The floor's ladder: back to the campsite with "backToCampsite", the
    // award book read again, and the box-tips refresher gone with the floor.
    void BackToTheCampsite() {
        ASSERT_TRUE(Tap(world::kFloorLadderTile));
        ASSERT_TRUE(pump.Pump([] { return MapShown(world::kCampsiteMap) && Settled(); }));
        const Commands back = CaveSteps();
        EXPECT_EQ(back, (Commands{cave_cmd::kGetPlayerEndlessCaveData, cave_cmd::kGetAwardReceivedRecord}))
            << testing_support::CommandsText(back);
        EXPECT_EQ(LastData(cave_cmd::kGetPlayerEndlessCaveData), (eng::Json{{cave_cmd::kBackToCampsite, true}}));
        auto cave = Modules::Get<EndlessCaveModule>();
        EXPECT_EQ(cave->CurFloorNum(), 0);
        EXPECT_EQ(cave->CurMaxFloor(), 1);
        EXPECT_EQ(ItemListeners(), campListeners) << "no box-tips refresher left";
    }

    // 9. The campsite's book opens the award book, whose first segment's
    // award (floor 1, reached) is claimed: the award dialog, then the strip
    // shows the entry received.
    void ClaimTheFloorAward() {
        ASSERT_TRUE(Tap(world::kBookTile));
        ASSERT_TRUE(pump.Pump([] {
            auto book = Book();
            return book && book->progressCtrls.size() == 1 && Settled();
        }));
        auto book = Book();
        const auto& segment = *book->progressCtrls.front();
        ASSERT_TRUE(segment.awardItem && segment.awardItem->gameObject);
        auto* button = segment.awardItem->gameObject->get<eng::Button>();
        ASSERT_TRUE(button) << "the segment's award takes a click";
        // The segments share one path: the award is pressed directly.
        button->on_click.invoke();
        ASSERT_TRUE(pump.Pump([] { return AwardShown() && Settled(); }));
        const Commands claim = CaveSteps();
        EXPECT_EQ(claim, (Commands{cave_cmd::kReceiveFloorAward})) << testing_support::CommandsText(claim);
        EXPECT_EQ(LastData(cave_cmd::kReceiveFloorAward), (eng::Json{{cave_cmd::kFloorId, 1}}));
        auto award = AwardShown();
        EXPECT_EQ(award->txtTitle->text, "领取成功");
        award->OnClickClose();
        award = nullptr;
        ASSERT_TRUE(pump.Pump([] { return !AwardShown() && Settled(); }));
        book = Book();
        ASSERT_TRUE(book && book->progressCtrls.size() == 1);
        const auto& entry = book->progressCtrls.front()->curFloorConfig;
        EXPECT_TRUE(entry && entry->IsReceived()) << "the strip is rebuilt with the entry received";
        book->Hide();
        ASSERT_TRUE(pump.Pump([] { return !Book() && Settled(); }));
    }

    // 10. The campsite's ladder leaves the cave for the post, the return the
    // post for the main city; nothing of the cave stays.
    void OutToTheMainCity() {
        ASSERT_TRUE(Tap(world::kCampLadderTile));
        ASSERT_TRUE(WaitForView(PostView::Command)) << UIDriver::CurrentView();
        // The post's own request reaches the server on its way: waited for, not assumed.
        ASSERT_TRUE(pump.Pump(
            [this] { return testing_support::HasCommand(steps->Pending(), kCaveMiracleFinished) && Settled(); }));
        const Commands out = CaveSteps();
        EXPECT_EQ(out, (Commands{kCaveMiracleFinished})) << "the campsite's ladder asks nothing; the post asks its own";
        auto banner = HeadBannerCtrl::inst();
        ASSERT_TRUE(banner && banner->goReturn);
        ASSERT_TRUE(ClickWhenReady(PathOf(banner->goReturn.get())));
        ASSERT_TRUE(WaitForView(MainCityView::Command)) << UIDriver::CurrentView();
        ASSERT_TRUE(pump.Pump(
            [this] { return OpenMasks().empty() && testing_support::HasCommand(steps->Pending(), kCaveCityScene); }));
        EXPECT_FALSE(UIDriver::InViewStack(EndlessCaveSceneCtrl::Command));
        EXPECT_EQ(FlowManager::current(), nullptr);
        EXPECT_TRUE(HotBaseDialog::GetAllDialogs().empty());
        NetLog::Flush();
        EXPECT_TRUE(log->texts(eng::LogLevel::Error).empty()) << testing_support::CommandsText(log->texts(eng::LogLevel::Error));
    }

    // The steps up to the floor's battle, entered.
    void ToTheBattle() {
        using Step = void (CaveAcceptanceTest::*)();
        for (Step step : {&CaveAcceptanceTest::ToMainCity, &CaveAcceptanceTest::ToTheCampsite,
                          &CaveAcceptanceTest::ToTheFirstFloor, &CaveAcceptanceTest::DigTheFlood,
                          &CaveAcceptanceTest::ChooseTheBattle, &CaveAcceptanceTest::StartTheBattle}) {
            (this->*step)();
            if (HasFatalFailure()) return;
        }
    }

    // The steps in order; a fatal failure ends the journey there.
    void Journey() {
        using Step = void (CaveAcceptanceTest::*)();
        for (Step step : {&CaveAcceptanceTest::ToMainCity, &CaveAcceptanceTest::ToTheCampsite,
                          &CaveAcceptanceTest::ToTheFirstFloor, &CaveAcceptanceTest::DigTheFlood,
                          &CaveAcceptanceTest::ChooseTheBattle, &CaveAcceptanceTest::StartTheBattle,
                          &CaveAcceptanceTest::FightAndReturn, &CaveAcceptanceTest::OpenTheBox,
                          &CaveAcceptanceTest::BackToTheCampsite, &CaveAcceptanceTest::ClaimTheFloorAward,
                          &CaveAcceptanceTest::OutToTheMainCity}) {
            (this->*step)();
            if (HasFatalFailure()) return;
        }
    }

    // ---- helpers

    static bool MapShown(int mapId) {
        return UIDriver::CurrentView() == EndlessCaveSceneCtrl::Command &&
               TilemapDialog::Current_Map_ID() == std::optional<std::string>(std::to_string(mapId));
    }
    // The shown flow's name on the unit of `tile`; "" with none.
    static std::string Shown(int tile) {
        auto map = Dialogs::TilemapDialog();
        auto unit = map ? map->GetMapItemByTileId(tile) : nullptr;
        FlowBaseItem* runner = unit ? unit->current() : nullptr;
        Flow* flow = runner ? runner->flow() : nullptr;
        return flow ? flow->name : "";
    }
    // The box's tips label.
    static std::string BoxTips() {
        auto map = Dialogs::TilemapDialog();
        auto unit = map ? map->GetMapItemByTileId(world::kBoxTile) : nullptr;
        eng::SceneObject* content = unit ? unit->content() : nullptr;
        eng::Text* text = content ? content->get_in_children<eng::Text>(true) : nullptr;
        return text ? text->text : "(no tips)";
    }
    static std::shared_ptr<EndlessCaveAwardBookDialog> Book() {
        auto root = UIRoot::Instance();
        auto book = root && root->gameObject
                        ? HotGameObjectExt::GetHotComponentInChildren<EndlessCaveAwardBookDialog>(*root->gameObject, false)
                        : nullptr;
        return IsNone(book) ? nullptr : book;
    }
    static std::shared_ptr<AwardReceiveDialog> AwardShown() {
        for (const auto& [id, hot] : HotBaseDialog::GetAllDialogs())
            if (auto d = std::dynamic_pointer_cast<AwardReceiveDialog>(hot.lock())) return d;
        return nullptr;
    }
    // The step's requests of the cave and of the post's miracle-building
    // entry; the walks', flows' and presence reports around them are the map's.
    Commands CaveSteps() {
        Commands out;
        for (const std::string& cmd : steps->Take())
            if (cmd.rfind("main.logic_endless_cave.", 0) == 0 || cmd == kCaveMiracleFinished) out.push_back(cmd);
        return out;
    }
    // The map host's item-change listeners: the campsite's, and one more for
    // the box tips on a dig floor.
    static int ItemListeners() {
        auto map = Dialogs::TilemapDialog();
        return map ? map->onItemChanged.Count() : -1;
    }
    eng::Json LastData(const std::string& cmd) const {
        const auto sent = services->game.requests_for(cmd);
        return sent.empty() ? eng::Json() : sent.back()["data"];
    }

    static constexpr const char* kChoiceMask = "Btn_mask";
    static constexpr uint32_t kCaveFightSeed = 6001;
    static constexpr float kCaveFrame = 1.0f / 45;
    static constexpr int kCaveLoadFrames = 45 * 20;
    static constexpr int kCaveFightFrames = 45 * 180;

    std::unique_ptr<LocalServices> services;
    std::filesystem::path client_root, settings;
    std::unique_ptr<ZRClient> client;
    std::unique_ptr<testing_support::RequestSteps> steps;
    int campListeners = 0;
};

TEST_F(CaveAcceptanceTest, FromTheMainCityThroughTheCampsiteToTheFirstFloorAndBack) { Journey(); }

// The floor's battle, fought twice from the same seed in a fresh world and
// client, gives the same units and result.
TEST_F(CaveAcceptanceTest, TheSeededCaveFightGivesTheSameTraceTwice) {
    std::string traces[2];
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run + 1));
        if (run > 0) NewWorld(std::to_string(run));
        ToTheBattle();
        if (HasFatalFailure()) return;
        Fight(&traces[run]);
        if (HasFatalFailure()) return;
    }
    EXPECT_NE(traces[0].find("result " + std::to_string(static_cast<int>(BattleLogic::BattleResult::VICTORY))),
              std::string::npos);
    EXPECT_EQ(traces[0].size(), traces[1].size());
    EXPECT_EQ(testing_support::FirstDifferingLine(traces[0], traces[1]), "") << "the traces part there";
}

TEST_F(CaveAcceptanceTest, AFloorRequestThatFailsOnTheWayInToastsAndLeavesThePostWithNoMask) {
    services->game.reply_once(cave_cmd::kGetPlayerEndlessCaveData, Rule(Rule::Kind::Now, "cave closed"));
    ToMainCity();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(UIDriver::TapBuilding(world::kPostBuilding));
    ASSERT_TRUE(WaitForView(PostView::Command)) << UIDriver::CurrentView();
    ASSERT_TRUE(ClickWhenReady(world::kPostEntry));
    ASSERT_TRUE(pump.Pump([this] { return !services->game.requests_for(cave_cmd::kGetPlayerEndlessCaveData).empty(); }));
    ASSERT_TRUE(pump.Pump([] { return UIDriver::CurrentView() == PostView::Command && Settled(); }));
    EXPECT_FALSE(UIDriver::InViewStack(EndlessCaveSceneCtrl::Command));
    NetLog::Flush();
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "cave closed")) << "the failure's toast";
    EXPECT_TRUE(OpenMasks().empty());
}

}  // namespace
}  // namespace cave_acceptance
