// The local army on the 8×8 map (tile 64, the spawner on 9, one unit per
// trigger kind, blocked land on 63, tile 16 occupied), shown by the real map
// dialog from its file and tapped through the map camera and the gesture
// layer, against the real game server on virtual time (1/60 s frames): where
// a tap's walk is cut, what an arrival does and reports, in which order, the
// movement reports' throttle, the teammate and the pet, and teleports.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Modules.h"
#include "engine/ui/canvas.h"
#include "flow/FlowManager.h"
#include "modes/MultiPlayerSyncManager.h"
#include "modes/adventure/AdvPlayerItem.h"
#include "player/PlayerModule.h"
#include "services/SessionManagers.h"
#include "tests/net/rpc_fixture.h"
#include "tests/support/config_db.h"
#include "tests/support/flow_templates.h"
#include "tests/support/map_file_builder.h"
#include "tests/support/map_host_templates.h"
#include "tests/support/server_clock.h"
#include "tests/support/ui_root.h"
#include "tilemap/TileAnimator.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/TilemapDialog.h"
#include "tilemap/TilemapModule.h"
#include "tilemap/engine/TilePathRemderer.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIEventDef.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"

namespace {

using Rule = testing_support::GameServerPeer::Rule;
using Ints = std::vector<int>;
constexpr float kDt = 1.0f / 60;
constexpr const char* kFow = "main.logic_adventure.on_updateFOWInfo";

class AdvArmyTest : public net_testing::RpcTest {
protected:
    void SetUp() override {
        RpcTest::SetUp();
        eng::Screen::set_size(1920, 1080);
        const auto store = device_root / "Resources";
        testing_support::WriteFlowTemplates(store);
        testing_support::map_host_templates::WriteTemplates(store);
        namespace tpl = testing_support::award_templates;
        for (const char* model : {"m1", "m2"}) {
            const auto [path, text] = testing_support::map_host_templates::AvatarTemplate(model);
            tpl::WriteFile(store / path, text);
        }
        map.Write(store, "test/map195");
        testing_support::EightByEightMap("192").Write(store, "test/map192");
        ui = testing_support::StartUiRoot(store);
        auto alerts = eng::SceneObject::create("AlertCanvas");
        alerts->add<eng::LayoutRect>();
        AlertManager::set_DefaultCanvas(&alerts->add<eng::Canvas>());
        testing_support::OpenConfigDb(
            device_root / "config.db",
            {{"t_adv_map_info", {"id", "GroupId", "mapPath"}, {{"195", "g1", "test/map195"}, {"192", "g2", "test/map192"}}},
             {"t_language_map", {"id", "desc"}, {}},
             {"t_map_item_info", {"id", "sortId", "mapId"}, {}},
             {"t_hero_unlock", {"id", "sort_id", "name", "score", "describe", "unlockCondition", "model", "model_role", "head"},
              {{"r1", "1", "a", "0", "", "0", "m1", "m1", "h1"}, {"r2", "2", "b", "0", "", "0", "m2", "m2", "h2"}}},
             {"t_modelScore", {"id", "name", "score", "addtion", "image"}, {}},
             {"t_HeadFrame", {"id", "name", "describe", "unlockCondition", "image"}, {}},
             {"t_player_level", {"id", "player_level", "next_exp", "upgrade_award"}, {}}});
        testing_support::LoadModule<TilemapModule>();
        players = testing_support::LoadModule<PlayerModule>();
        players->OnEnter();
        FlowManager::Instance();
        step();
        FlowManager::Instance()->Startup(eng::Json::array());
        dialog = UIDialog::CreateDialog<TilemapDialog>();
        Dialogs::SetTilemapDialog(dialog);
        Connect();
        ASSERT_TRUE(testing_support::set_server_clock(peer, 1000));
    }
    void TearDown() override {
        if (HasFailure())
            for (const auto& e : log->entries())
                if (e.level >= eng::LogLevel::Warning) std::fprintf(stderr, "LOG %s\n", e.text.c_str());
        Dialogs::SetTilemapDialog(nullptr);
        RpcTest::TearDown();
    }

    // Shows the map with the player's record; the occupied tiles are taken
    // as the unit views are made, before the army stands.
    void Show(const std::string& id = "195", int location = -1, const std::string& pet = "") {
        auto state = std::make_shared<TilemapData>();
        state->Read({{"id", id},
                     {"toggles", eng::Json::array()},
                     {"tiles", ""},
                     {"records", eng::Json::array()},
                     {"player",
                      {{"playerId", "p1"}, {"locationTileId", location}, {"nickname", "甲"}, {"RoleId", "r1"}, {"petId", pet}}},
                     {"awardRecords", "0"},
                     {"findCatNum", 0},
                     {"findMuseumNum", 0}});
        auto placed = std::make_shared<bool>(false);
        auto post = std::make_shared<TileUnitPostProcess>([this, placed](const std::shared_ptr<TileUnitItem>&) {
            if (!*placed) testing_support::PlaceOccupants(map);
            *placed = true;
        });
        eng::rt::Args args{eng::rt::Any::boxed(state, eng::rt::type_of<TilemapData>()),
                           eng::rt::Any::boxed(post, eng::rt::type_of<TileUnitPostProcess>())};
        UIUtils::Show(dialog, &args);
        Frames(2);
        army = dialog->LocalPlayerCtrl;
        ASSERT_TRUE(army);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) frame(kDt);
    }
    void Tap(int tile) { testing_support::tap_tile(tile, driver); }
    // Frames until the walk began and ended (at most 5 s).
    bool Arrive() {
        bool began = false;
        for (int i = 0; i < 300; ++i) {
            frame(kDt);
            began = began || army->IsMoving;
            if (began && !army->IsMoving) return true;
        }
        return false;
    }
    int At() const { return army->sprite()->locationTile(); }
    static Ints Ids(const std::vector<ZRTMTile*>& tiles) {
        Ints out;
        for (ZRTMTile* t : tiles) out.push_back(t->id());
        return out;
    }
    std::shared_ptr<TileUnitItem> Unit(const std::string& name) const { return dialog->GetMapItemByItemId(name); }
    // Every request the server has seen, after one marker sent last.
    std::vector<eng::Json> Sent() {
        const size_t markers = peer.requests_for("test.marker").size();
        rpc->RpcWithoutBack("test.marker", eng::Json::object());
        EXPECT_TRUE(pump_until_frozen([&] { return peer.requests_for("test.marker").size() > markers; }));
        return peer.requests();
    }
    std::vector<eng::Json> SentOf(const std::string& command) {
        Sent();
        return peer.requests_for(command);
    }
    ZRTMTile* Tile(int id) const { return ZRTileMapEngine::map()->GetTile(id); }

    testing_support::MapFileBuilder map = testing_support::EightByEightMap("195");  // needs no configuration
    testing_support::UiRootScene ui;
    std::shared_ptr<PlayerModule> players;
    std::shared_ptr<TilemapDialog> dialog;
    std::shared_ptr<AdvPlayerItem> army;
    eng::ui::PointerDriver driver{[this] { frame(kDt); }};
};

TEST_F(AdvArmyTest, DoneWhenATapThreeTilesFromATouchUnitWalksTwoAndRunsItsFlowAfterTheFowReport) {
    Show();
    ASSERT_EQ(At(), 9) << "on the spawner";
    std::vector<bool> walkable;
    UIRoot::events().GetEvent<UI_EVENT_DEF::TILEMAP_ON_PATH_WALKABLE>().AddListener([&](bool ok) { walkable.push_back(ok); });
    auto touch = Unit("touch");
    ASSERT_TRUE(touch && touch->current());

    Tap(12);
    EXPECT_EQ(Ids(army->_pathList()), (Ints{9, 10, 11})) << "cut in front of the Touch unit";
    EXPECT_EQ(army->unit, touch);
    EXPECT_EQ(walkable, std::vector<bool>{true});
    EXPECT_EQ(Ids(army->_pathRenderer->currentPath()), (Ints{9, 10, 11, 12})) << "the whole route is drawn";
    ASSERT_TRUE(Arrive());
    EXPECT_EQ(At(), 11);
    EXPECT_EQ(FlowManager::current(), touch->current()) << "its flow runs on arrival";
    EXPECT_TRUE(army->_pathRenderer->renderingSprites().empty());

    // The server saw the movement, the revealed tiles, then the location.
    std::vector<std::string> order;
    std::vector<eng::Json> fow, location, movement;
    for (const eng::Json& r : Sent()) {
        const std::string cmd = r.value("rpcCmd", "");
        if (cmd == kFow) fow.push_back(r);
        if (cmd == AdvPlayerItem::kLocationCommand) location.push_back(r);
        if (cmd == MultiPlayerSyncManager::kMovementCommand) movement.push_back(r);
        if (cmd == kFow || cmd == AdvPlayerItem::kLocationCommand) order.push_back(cmd);
    }
    EXPECT_EQ(order, (std::vector<std::string>{kFow, AdvPlayerItem::kLocationCommand}));
    ASSERT_EQ(movement.size(), 1u);
    EXPECT_EQ(movement[0]["data"], (eng::Json{{"pathTiles", "[9,10,11]"}, {"mapId", "195"}}));
    ASSERT_EQ(fow.size(), 1u);
    EXPECT_EQ(fow[0]["data"], (eng::Json{{"mapId", "195"}, {"tiles", "9,10,11"}}));
    ASSERT_EQ(location.size(), 1u);
    EXPECT_EQ(location[0]["data"], (eng::Json{{"mapId", 195}, {"locationTileId", 11}}));
    EXPECT_EQ(location[0]["needBack"], "0");
    EXPECT_EQ(dialog->localPlayerData->LocationTileId, 11) << "the map state's own record";
    EXPECT_EQ(dialog->LocationTileId, 11) << "kept by the map host";
}

}  // namespace
