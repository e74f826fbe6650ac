// The cave journey against the local services' cave world, from empty
// folders, with the client's own sockets: from the main city a tap on the
// post and its cave entry open the campsite, its entrance leads to the first
// floor, a tap on a tile digs its flood, the ladder brings the army back to
// the campsite, where the award book's first award is claimed, and its
// ladder out of the cave to the post, and the return
// back to the main city. Variant: the floor request fails on the way in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/UIDriver.h"
#include "app/ZRClient.h"
#include "app/login/AreaCtrl.h"
#include "app/login/LoginView.h"
#include "app/login/LogonManagerCtrl.h"
#include "battle/setup/BattleView.h"
#include "flow/core/FlowBaseItem.h"
#include "flow/core/FlowManager.h"
#include "modes/ModeViews.h"
#include "modes/endless_cave/EndlessCaveAwardBookDialog.h"
#include "modes/endless_cave/EndlessCaveModule.h"
#include "player/AwardReceiveDialog.h"
#include "modes/endless_cave/EndlessCaveSceneCtrl.h"
#include "modes/maincity/MainCityView.h"
#include "net/NetLog.h"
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
using Rule = testing_support::GameServerPeer::Rule;
using testing_support::Commands;
namespace world = testing_support::cave_world;
namespace cave_cmd = endless_cave_commands;

constexpr std::array<uint8_t, 8> kCaveKey{0x43, 0x61, 0x76, 0x65, 0x52, 0x6F, 0x61, 0x64};
constexpr const char* kCaveLogin = "UIRoot/ScreenSpace/UIPanel/View-Login/LogonQuick";
const std::string kCaveGuest = std::string(kCaveLogin) + "/" + LogonManagerCtrl::kGuestButton;
const std::string kCaveEnter = std::string(kCaveLogin) + "/Panels/AreaAnchor/AreaCtrl/" + AreaCtrl::kConfirmButton;
constexpr const char* kCaveCityScene = "main.logic_main_city.on_getMainCityScene";
constexpr const char* kCaveMiracleFinished = "main.logic_adv_miracle_building.on_checkMiracleBuildingBuildFinished";

class CaveAcceptanceTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        services = std::make_unique<LocalServices>(device_root / "world");
        services->Cave();
        steps = std::make_unique<testing_support::RequestSteps>(services->game);
        client_root = device_root / "client";
        DevWorld::write_client(client_root, {services->version.address()}, kCaveKey, device_root / "zrclient.json");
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
        client = std::make_unique<ZRClient>(ClientSettings::Load(device_root / "zrclient.json"), client_root);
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
        ASSERT_TRUE(pump.Pump([] { return UIDriver::CanTapBuilding(world::kPostBuilding) && OpenMasks().empty(); }));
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
        // The world's banner takes no click (its return carries no stored call): the return it would make.
        UIRoot::Return();
        ASSERT_TRUE(WaitForView(MainCityView::Command)) << UIDriver::CurrentView();
        ASSERT_TRUE(pump.Pump(
            [this] { return OpenMasks().empty() && testing_support::HasCommand(steps->Pending(), kCaveCityScene); }));
        EXPECT_FALSE(UIDriver::InViewStack(EndlessCaveSceneCtrl::Command));
        EXPECT_EQ(FlowManager::current(), nullptr);
        EXPECT_TRUE(HotBaseDialog::GetAllDialogs().empty());
        NetLog::Flush();
        EXPECT_TRUE(log->texts(eng::LogLevel::Error).empty()) << testing_support::CommandsText(log->texts(eng::LogLevel::Error));
    }

    // The steps in order; a fatal failure ends the journey there.
    void Journey() {
        using Step = void (CaveAcceptanceTest::*)();
        for (Step step : {&CaveAcceptanceTest::ToMainCity, &CaveAcceptanceTest::ToTheCampsite,
                          &CaveAcceptanceTest::ToTheFirstFloor, &CaveAcceptanceTest::DigTheFlood,
                          &CaveAcceptanceTest::BackToTheCampsite, &CaveAcceptanceTest::ClaimTheFloorAward,
                          &CaveAcceptanceTest::OutToTheMainCity}) {
            (this->*step)();
            if (HasFatalFailure()) return;
        }
    }

    // ---- helpers

    bool WaitForView(const std::string& cmd) {
        return pump.Pump([&] { return UIDriver::CurrentView() == cmd && !UIRoot::loading(); });
    }
    bool ClickWhenReady(const std::string& path) {
        if (!pump.Pump([&] { return UIDriver::CanClick(path); })) return false;
        return UIDriver::Click(path);
    }
    // Taps a tile once the camera rests, no flow runs and the tile takes a tap.
    bool Tap(int tile) {
        if (!CameraAtRest() || !pump.Pump([&] { return Settled() && UIDriver::CanTapTile(tile); })) return false;
        return UIDriver::TapTile(tile);
    }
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
    // No flow runs, no mask is open and the view is not loading.
    static bool Settled() { return FlowManager::current() == nullptr && OpenMasks().empty() && !UIRoot::loading(); }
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
    static std::vector<std::string> OpenMasks() {
        AlertLoading* mask = AlertLoading::Instance();
        return mask ? mask->OpenIds() : std::vector<std::string>{};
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

    std::unique_ptr<LocalServices> services;
    std::filesystem::path client_root;
    std::unique_ptr<ZRClient> client;
    testing_support::ClientPump pump;
    std::unique_ptr<testing_support::RequestSteps> steps;
    int campListeners = 0;
};

TEST_F(CaveAcceptanceTest, FromTheMainCityThroughTheCampsiteToTheFirstFloorAndBack) { Journey(); }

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
