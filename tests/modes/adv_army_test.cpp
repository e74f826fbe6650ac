// The local army on the 8×8 map (tile 64, the spawner on 9, one unit per
// trigger kind, blocked land on 63, tile 16 occupied), shown by the real map
// dialog from its file and tapped through the map camera and the gesture
// layer, against the real game server on virtual time (1/60 s frames): where
// a tap's walk is cut, what an arrival does and reports, in which order, the
// movement reports' throttle, the teammate and the pet, and teleports.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/UIDriver.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widgets.h"
#include "flow/core/FlowManager.h"
#include "framework/Modules.h"
#include "modes/MultiPlayerSyncManager.h"
#include "player/PlayerModule.h"
#include "services/SessionManagers.h"
#include "tests/support/team_records.h"
#include "tests/net/rpc_fixture.h"
#include "tests/support/config_db.h"
#include "tests/support/flow_templates.h"
#include "tests/support/map_file_builder.h"
#include "tests/support/map_host_templates.h"
#include "tests/support/server_clock.h"
#include "tests/support/ui_root.h"
#include "tilemap/AdvPlayerItem.h"
#include "tilemap/TileAnimator.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/TilemapDialog.h"
#include "tilemap/TilemapModule.h"
#include "tilemap/engine/TilePathRemderer.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertManager.h"
#include "ui/bindings/generated/Adventure.h"
#include "ui/core/UIEventDef.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"

namespace {

using Rule = testing_support::GameServerPeer::Rule;
using Ints = std::vector<int>;
// Frames(), Arrive() and the tap driver all advance by this length, so frame counts can be added
// up across them.
constexpr float kArmyDt = 1.0f / 60;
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
        // One avatar for each of the two roles in t_hero_unlock below: r1 uses m1 and r2 uses m2.
        // The role change test needs both.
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
        // The tables with an empty row list exist with their columns but hold nothing. Role r9 has
        // no row in t_hero_unlock, and a later test relies on that.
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
        // The starting server time is fixed, so the movement throttle, which runs on server time,
        // sees the same times in every run. A failure here ends SetUp and the test body is
        // skipped.
        ASSERT_TRUE(testing_support::set_server_clock(peer, 1000));
    }
    // Warnings and errors are printed only for a failed test, and before the base teardown. The
    // shared dialog slot is emptied first as well, so it doesn't keep pointing at this test's
    // dialog.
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
        // With the default location of -1 the record names no tile, and the army stands on the
        // spawner, tile 9. An empty petId means no pet.
        state->Read({{"id", id},
                     {"toggles", eng::Json::array()},
                     {"tiles", ""},
                     {"records", eng::Json::array()},
                     {"player",
                      {{"playerId", "p1"}, {"locationTileId", location}, {"nickname", "甲"}, {"RoleId", "r1"}, {"petId", pet}}},
                     {"awardRecords", "0"},
                     {"findCatNum", 0},
                     {"findMuseumNum", 0}});
        // The flag is shared and not a plain local because the callback keeps a copy of it and
        // runs once per unit view, possibly after Show has returned. The first unit places the
        // occupants and the others skip it.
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
        for (int i = 0; i < n; ++i) frame(kArmyDt);
    }
    void Tap(int tile) { testing_support::tap_tile(tile, driver); }
    // Frames until the walk began and ended (at most 5 s).
    bool Arrive() {
        // IsMoving is still false before the walk starts, so without this latch the first frame
        // would already count as an arrival. The function returns within the frame in which the
        // walk ended, and callers rely on that when they look at the flow that has just begun.
        bool began = false;
        for (int i = 0; i < 300; ++i) {
            frame(kArmyDt);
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
        // The marker goes out after everything the test caused, so once it has arrived the earlier
        // requests have arrived too. The count is taken before sending because markers from
        // earlier calls stay in the peer's list.
        const size_t markers = peer.requests_for("test.marker").size();
        rpc->RpcWithoutBack("test.marker", eng::Json::object());
        EXPECT_TRUE(pump_until_frozen([&] { return peer.requests_for("test.marker").size() > markers; }));
        return peer.requests();
    }
    std::vector<eng::Json> SentOf(const std::string& command) {
        // Called only for its waiting; the filtered list is then read from the peer. The list
        // covers the whole test, so counts add up from one call to the next.
        Sent();
        return peer.requests_for(command);
    }
    ZRTMTile* Tile(int id) const { return ZRTileMapEngine::map()->GetTile(id); }

    testing_support::MapFileBuilder map = testing_support::EightByEightMap("195");  // needs no configuration
    testing_support::UiRootScene ui;
    std::shared_ptr<PlayerModule> players;
    std::shared_ptr<TilemapDialog> dialog;
    std::shared_ptr<AdvPlayerItem> army;
    eng::ui::PointerDriver driver{[this] { frame(kArmyDt); }};
};

TEST_F(AdvArmyTest, DoneWhenATapThreeTilesFromATouchUnitWalksTwoAndRunsItsFlowAfterTheFowReport) {
    Show();
    ASSERT_EQ(At(), 9) << "on the spawner";
    std::vector<bool> walkable;
    UIRoot::events().GetEvent<UI_EVENT_DEF::TILEMAP_ON_PATH_WALKABLE>().AddListener([&](bool ok) { walkable.push_back(ok); });
    auto touch = Unit("touch");
    ASSERT_TRUE(touch && touch->current());

    Tap(12);
    // The army walks the cut list, while the renderer keeps the full route including tile 12. The
    // two differ whenever a unit stops the walk.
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
        // Only the reveal and location reports are compared for order. The movement report is sent
        // for the walk itself and is checked by count and content.
        if (cmd == kFow || cmd == AdvPlayerItem::kLocationCommand) order.push_back(cmd);
    }
    EXPECT_EQ(order, (std::vector<std::string>{kFow, AdvPlayerItem::kLocationCommand}));
    ASSERT_EQ(movement.size(), 1u);
    EXPECT_EQ(movement[0]["data"], (eng::Json{{"pathTiles", "[9,10,11]"}, {"mapId", "195"}}));
    ASSERT_EQ(fow.size(), 1u);
    EXPECT_EQ(fow[0]["data"], (eng::Json{{"mapId", "195"}, {"tiles", "9,10,11"}}));
    ASSERT_EQ(location.size(), 1u);
    // The map id is a number in this report but text in the movement and reveal reports, so the
    // comparison fails if the type changes.
    EXPECT_EQ(location[0]["data"], (eng::Json{{"mapId", 195}, {"locationTileId", 11}}));
    EXPECT_EQ(location[0]["needBack"], "0");
    EXPECT_EQ(dialog->localPlayerData->LocationTileId, 11) << "the map state's own record";
    EXPECT_EQ(dialog->LocationTileId, 11) << "kept by the map host";
}


// The UI driver's tap (the host's --tap-tile) reaches a tile through the map
// camera only while the map's gesture layer is what a pointer there hits:
// a full-screen cover on top takes it, and a tile the map lacks is no tap.
TEST_F(AdvArmyTest, TheDriversTapReachesATileOnlyWhenNothingCoversTheMap) {
    Show();
    EXPECT_FALSE(UIDriver::CanTapTile(999)) << "no such tile";
    EXPECT_FALSE(UIDriver::TapTile(999));
    auto cover = eng::SceneObject::create("Cover");
    auto& rect = cover->add<eng::LayoutRect>();
    // Anchors at 0 and 1 with no extra size stretch the cover over its whole parent. The sorting
    // order of 1000 puts it on top, and the raycaster together with the image lets it catch the
    // pointer.
    rect.set_anchor_min({0, 0});
    rect.set_anchor_max({1, 1});
    rect.set_size_delta({0, 0});
    auto& canvas = cover->add<eng::Canvas>();
    canvas.override_sorting = true;
    canvas.sorting_order = 1000;
    cover->add<eng::GraphicRaycaster>();
    cover->add<eng::Image>();
    Frames(1);
    EXPECT_FALSE(UIDriver::CanTapTile(11));
    EXPECT_FALSE(UIDriver::TapTile(11)) << "covered: nothing injected";
    // A few more frames would reveal a tap that had been injected in spite of the false result.
    Frames(3);
    EXPECT_FALSE(army->IsMoving);
    EXPECT_EQ(At(), 9);

    eng::destroy_now(*cover);
    Frames(1);
    EXPECT_TRUE(UIDriver::CanTapTile(11));
    ASSERT_TRUE(UIDriver::TapTile(11));
    ASSERT_TRUE(Arrive());
    EXPECT_EQ(At(), 11);
}

TEST_F(AdvArmyTest, ATapsWalkIsCutInFrontOfTheFirstUnitToHandle) {
    struct Case {
        const char* name;
        int standOn;  // -1: the spawner
        int target;
        Ints walk;  // empty: no walk
        // Set where the test fixes the complete route, tile by tile. For 30, 35 and 63 only the
        // ends are compared, so a change in how equally good routes are chosen doesn't break those
        // rows.
        bool exact;  // else only its first and last tiles are known
        const char* kept;
        bool walkable;
        const char* handled;  // the unit whose flow runs, at once or on arrival
    };
    // A walk down the column adds 8 for each step. A Target unit on 41 stops the walk on 33 when
    // 41 is the goal, but is passed over on the way to 49. A Touch unit ends the walk one tile
    // before it. Where `walk` is empty the army already stands on the unit, which is then handled
    // without a walk.
    const Case cases[] = {
        {"touch three tiles away", -1, 12, {9, 10, 11}, true, "touch", true, "touch"},
        {"target as the goal", -1, 41, {9, 17, 25, 33}, true, "target", true, "target"},
        {"target mid-route is walked over", -1, 49, {9, 17, 25, 33, 41, 49}, true, nullptr, true, nullptr},
        {"a none unit is walked onto", -1, 30, {9, 30}, false, nullptr, true, nullptr},
        {"a click unit is walked onto", -1, 35, {9, 35}, false, nullptr, true, nullptr},
        // The nearest walkable tile: 55, the first neighbour of 63 in the map's order.
        {"blocked goal", -1, 63, {9, 55}, false, nullptr, false, nullptr},
        {"own touch tile", 12, 12, {}, true, nullptr, true, "touch"},
        {"own target tile", 41, 41, {}, true, nullptr, true, "target"},
        {"own obstacle tile", 44, 44, {}, true, nullptr, true, "obstacle"},
        // Sound form: standing on a Touch unit, the walk would be empty and
        // never end; the unit is handled at once instead.
        {"on a touch unit, tapping away", 12, 14, {}, true, nullptr, true, "touch"},
    };
    std::vector<bool> walkable;
    UIRoot::events().GetEvent<UI_EVENT_DEF::TILEMAP_ON_PATH_WALKABLE>().AddListener([&](bool ok) { walkable.push_back(ok); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a newly placed army and no running flow. A flow left over from the case
        // before would make the next tap be refused.
        dialog->Unload();
        FlowManager::Clear();
        Show();
        if (c.standOn >= 0) army->BlinkToTile(c.standOn);
        // Cleared after the army has been placed and right before the tap, so the list holds only
        // what this tap announces.
        walkable.clear();
        // Called directly, without pointer and camera, so no frame passes between the tap and the
        // look at the path.
        army->OnClickToMove(Tile(c.target), nullptr);
        const Ints walked = Ids(army->_pathList());
        if (c.exact) {
            EXPECT_EQ(walked, c.walk);
        } else {
            ASSERT_GE(walked.size(), 2u);
            EXPECT_EQ(walked.front(), c.walk.front());
            EXPECT_EQ(walked.back(), c.walk.back());
        }
        if (c.kept) {
            EXPECT_EQ(army->unit, Unit(c.kept));
        } else if (!c.walk.empty()) {
            EXPECT_EQ(army->unit, nullptr);
        }
        if (c.walk.empty()) {
            // When the unit is handled at once, the walkable event isn't raised at all, neither
            // true nor false. A blocked goal differs: it raises false and the army still walks to
            // the nearest free tile.
            EXPECT_TRUE(walkable.empty());
            EXPECT_EQ(FlowManager::current(), Unit(c.handled)->current()) << "handled at once";
            EXPECT_FALSE(army->IsMoving);
            // Half a second of frames, to catch a walk that would begin late.
            Frames(30);
            EXPECT_FALSE(army->IsMoving) << "no walk was started";
            continue;
        }
        EXPECT_EQ(walkable, std::vector<bool>{c.walkable});
        ASSERT_TRUE(Arrive());
        EXPECT_EQ(At(), c.walk.back());
        // Checked in the arrival's frame: an empty flow ends when it begins.
        FlowBaseItem* running = FlowManager::current();
        if (c.handled) {
            EXPECT_EQ(running, Unit(c.handled)->current());
        } else {
            EXPECT_EQ(running, nullptr);
        }
    }

    // An obstacle: the route ends in front of it, and its flow runs on arrival.
    dialog->Unload();
    FlowManager::Clear();
    Show();
    army->OnClickToMove(Tile(44), nullptr);
    ASSERT_FALSE(army->_pathList().empty());
    ZRTMTile* last = army->_pathList().back();
    EXPECT_NE(last->id(), 44);
    // The final tile is checked by its neighbours and not by number, because the route may come to
    // the obstacle from more than one side.
    EXPECT_TRUE(std::find(last->neighbors().begin(), last->neighbors().end(), Tile(44)) != last->neighbors().end());
    EXPECT_EQ(army->unit, Unit("obstacle"));
    ASSERT_TRUE(Arrive());
    EXPECT_EQ(FlowManager::current(), Unit("obstacle")->current());
}

TEST_F(AdvArmyTest, ABannedOrBusyTapKeepsOnlyItsArrivalAction) {
    Show();
    int first = 0, second = 0;
    // The ban refuses the walk, its drawing and its movement report, but the action passed with
    // the tap is still stored. The test calls cbArrived itself because no arrival will happen.
    army->BanMove = true;
    army->OnClickToMove(Tile(11), [&] { ++first; });
    EXPECT_TRUE(army->_pathList().empty());
    EXPECT_TRUE(army->_pathRenderer->currentPath().empty());
    Frames(30);
    EXPECT_EQ(At(), 9);
    ASSERT_TRUE(army->cbArrived);
    army->cbArrived();
    EXPECT_EQ(first, 1) << "kept";
    EXPECT_TRUE(SentOf(MultiPlayerSyncManager::kMovementCommand).empty());

    // A flow runs (the manager is not idle): the tap is refused, yet it
    // replaces the arrival action.
    army->BanMove = false;
    // Marks the manager busy without starting a flow. The second tap is refused as the first was,
    // but its action takes the place of the first: the next call raises `second` to 1 and leaves
    // `first` at 1.
    FlowManager::set_idle(false);
    army->OnClickToMove(Tile(11), [&] { ++second; });
    EXPECT_TRUE(army->_pathList().empty());
    army->cbArrived();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 1);
}

TEST_F(AdvArmyTest, AnArrivalRevealsClearsCallsBackThenHandlesSavesAndReports) {
    Show();
    std::vector<std::string> seen;
    // The action runs in the middle of the arrival, so it can record which steps are already done.
    // Tiles 9, 10 and 11 are revealed and the drawing is gone, while the flow, the saved tile
    // (still -1) and the idle animation come only after it returns.
    army->OnClickToMove(Tile(12), [&] {
        seen.push_back("revealed " + std::to_string(dialog->fowMap.size()));
        seen.push_back(army->_pathRenderer->renderingSprites().empty() ? "cleared" : "drawn");
        seen.push_back(FlowManager::current() ? "handled" : "not handled");
        seen.push_back("saved " + std::to_string(dialog->LocationTileId));
        seen.push_back("state " + army->animator->animator->state());
    });
    // Twelve frames are 0.2 s, during which the army is still on its way and the route is drawn.
    Frames(12);
    EXPECT_FALSE(army->_pathRenderer->renderingSprites().empty()) << "drawn while walking";
    ASSERT_TRUE(Arrive());
    EXPECT_EQ(seen, (std::vector<std::string>{"revealed 3", "cleared", "not handled", "saved -1", "state MOVE"}));
    EXPECT_EQ(army->animator->animator->state(), "IDLE");
    EXPECT_NE(FlowManager::current(), nullptr);
    EXPECT_EQ(dialog->LocationTileId, 11);
    EXPECT_EQ(army->data->LocationTileId, 11);
}

TEST_F(AdvArmyTest, MovementIsThrottledOnServerTimeAndAnAbandonedWalkIsNotReported) {
    Show();
    Tap(11);
    // 6 frames (96 ms of server time) later: dropped; 10 frames after the first: sent.
    Frames(4);
    // A tap uses two frames itself: 4 + 2 puts this one six frames after the first, too soon for a
    // report. Two more frames and the next tap make ten, about 160 ms, and that movement is sent.
    Tap(13);
    Frames(2);
    Tap(1);
    ASSERT_TRUE(Arrive());
    EXPECT_EQ(At(), 1);
    const auto moves = SentOf(MultiPlayerSyncManager::kMovementCommand);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0]["data"], (eng::Json{{"pathTiles", "[9,10,11]"}, {"mapId", "195"}}));
    EXPECT_EQ(moves[1]["data"]["pathTiles"].get<std::string>().back(), ']');
    // The start of this path depends on where the army was when it turned, so only the last tile
    // is checked. The comma and bracket keep an 11 from passing as a 1.
    EXPECT_NE(moves[1]["data"]["pathTiles"].get<std::string>().find(",1]"), std::string::npos);
    // Read straight from the peer, because the SentOf call above has already waited for everything
    // sent so far.
    const auto located = peer.requests_for(AdvPlayerItem::kLocationCommand);
    ASSERT_EQ(located.size(), 1u) << "the abandoned walks reported nothing";
    EXPECT_EQ(located[0]["data"]["locationTileId"], 1);

    // An excluded map reports no movement, but still its arrivals.
    dialog->Unload();
    Show("192");
    Tap(11);
    ASSERT_TRUE(Arrive());
    // The total is still the 2 from the first map, so the walk on map 192 added no movement
    // report, while the location reports below grow from 1 to 2.
    EXPECT_EQ(SentOf(MultiPlayerSyncManager::kMovementCommand).size(), 2u);
    const auto located192 = peer.requests_for(AdvPlayerItem::kLocationCommand);
    ASSERT_EQ(located192.size(), 2u);
    EXPECT_EQ(located192[1]["data"], (eng::Json{{"mapId", 192}, {"locationTileId", 11}}));
}

TEST_F(AdvArmyTest, ATeleportArrivesLikeAWalkAndHandlesTheLastUnitAgain) {
    Show();
    int arrived = 0;
    army->OnClickToMove(Tile(12), [&] { ++arrived; });
    ASSERT_TRUE(Arrive());
    FlowBaseItem* touch = Unit("touch")->current();
    ASSERT_EQ(FlowManager::current(), touch);

    // While the flow runs its handler is refused; the action runs again.
    army->BlinkToTile(20);
    EXPECT_EQ(arrived, 2);
    EXPECT_EQ(At(), 20);
    EXPECT_EQ(dialog->LocationTileId, 20);
    EXPECT_EQ(FlowManager::current(), touch);
    FlowManager::Clear();
    // The army still keeps the unit from its last walk. With the manager idle again, arriving on
    // 21 starts that unit's flow once more, although the unit doesn't stand there.
    army->BlinkToTile(21);
    EXPECT_EQ(arrived, 3);
    EXPECT_EQ(FlowManager::current(), touch) << "handled again once idle";
    const auto located = SentOf(AdvPlayerItem::kLocationCommand);
    ASSERT_EQ(located.size(), 3u);
    EXPECT_EQ(located[1]["data"]["locationTileId"], 20);
    EXPECT_EQ(located[2]["data"]["locationTileId"], 21);
}

TEST_F(AdvArmyTest, TheTeammateAndThePetFollowAndEachRoleOrPetChangeSendsTheState) {
    auto self = std::make_shared<AdvPlayerData>();
    self->Pid = Player::LocalPlayer().PlayerID();
    self->Uid = "u-self";
    Player::LocalPlayer().UserID("u-self");
    auto mate = std::make_shared<AdvPlayerData>();
    mate->Pid = "p2";
    mate->Uid = "u-p2";
    mate->LocationTileId = 50;
    // The team must be in place before Show, because the army creates its teammates when it is set
    // up. Player "self" leads it, which is why the leader's tag is shown below. The mate's tile 50
    // is replaced by one beside the army.
    testing_support::PlaceTeam(testing_support::TeamOf("t1", self->Pid, {self, mate}));
    Show("195", -1, "pet1");

    // The teammate on the last neighbour not occupied (16 is), before the pet.
    ASSERT_EQ(army->teammates.count("p2"), 1u);
    EXPECT_EQ(mate->LocationTileId, 8);
    ASSERT_EQ(army->followers.size(), 2u);
    EXPECT_EQ(army->followers[0], army->teammates["p2"]);
    EXPECT_EQ(army->followers[1], army->advPetItem);
    EXPECT_EQ(army->teammates["p2"]->sprite()->locationTile(), 8);
    EXPECT_EQ(army->advPetItem->sprite()->locationTile(), 9);
    EXPECT_TRUE(army->wrapper->GO_teamTag->active_self()) << "the leader's tag";
    EXPECT_FALSE(army->wrapper->GO_rank->active_self());
    EXPECT_EQ(army->animator->gameObject->name(), "Avatar");

    // Role and pet changes from the player model: one state each.
    eng::Json player = {{"player_id", "p1"}, {"_id", "p1"}, {"uid", "u1"}, {"role_id", "r2"}, {"sex", 1},
                        {"frame_id", "0"}, {"player_nickname", "甲"}, {"petId", "pet1"}, {"player_level", 3},
                        {"today_online_time", 0}};
    const auto animatorBefore = army->animator;
    // Feeds in a player record as a server answer would, so the change reaches the army through
    // the player model and not by a direct call.
    players->ProcessDefaultRespond({{"t_player", player}});
    EXPECT_EQ(army->roleId, "r2");
    EXPECT_NE(army->animator, animatorBefore) << "reloaded";
    auto states = SentOf(MultiPlayerSyncManager::kStateCommand);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0]["data"]["curMapId"], "195");
    EXPECT_EQ(states[0]["data"]["teamId"], "t1");
    // The player record travels as JSON text inside the JSON message, so it has to be parsed a
    // second time.
    const eng::Json record = eng::json::parse(states[0]["data"]["playerAdvData"].get<std::string>());
    EXPECT_EQ(record["RoleId"], "r2");
    EXPECT_EQ(record["isTeamLeader"], true);

    struct PetCase {
        const char* pet;
        size_t followers;
    };
    // Holds on to the first pet, so that its petId can still be read after the army has dropped
    // it.
    const auto pet = army->advPetItem;
    // Changing pet1 to pet2 reuses the same item, an empty id removes it and leaves only the
    // teammate, and pet3 creates a new item. Each of the three sends one state, which with the
    // role change makes the 4 counted below.
    for (const PetCase& c : {PetCase{"pet2", 2}, PetCase{"", 1}, PetCase{"pet3", 2}}) {
        SCOPED_TRACE(c.pet);
        player["petId"] = c.pet;
        players->ProcessDefaultRespond({{"t_player", player}});
        EXPECT_EQ(army->followers.size(), c.followers);
        EXPECT_EQ(std::string(army->data->petId), c.pet);
    }
    EXPECT_EQ(pet->petId, "pet2") << "the first pet was refreshed, then removed";
    ASSERT_TRUE(army->advPetItem);
    EXPECT_NE(army->advPetItem, pet);
    EXPECT_EQ(army->advPetItem->petId, "pet3");
    EXPECT_EQ(SentOf(MultiPlayerSyncManager::kStateCommand).size(), 4u);

    // A role without its row: logged, the avatar kept.
    player["role_id"] = "r9";
    const auto kept = army->animator;
    players->ProcessDefaultRespond({{"t_player", player}});
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "error:r9"));
    EXPECT_EQ(army->animator, kept);

    // Team events: leaving, joining on the army's tile (no walk), closing.
    TeamManager& teams = TeamManager::Instance();
    // The team events are raised by hand. A member who leaves is taken out of both the teammates
    // and the followers, which leaves only the pet.
    teams.TeamMemberLeaveTeamEnven.Invoke(mate);
    EXPECT_TRUE(army->teammates.empty());
    EXPECT_EQ(army->followers.size(), 1u);
    auto newcomer = std::make_shared<AdvPlayerData>();
    newcomer->Pid = "p3";
    newcomer->LocationTileId = At();
    teams.NewMemberJoinMyTeamEvent.Invoke(newcomer);
    ASSERT_EQ(army->teammates.count("p3"), 1u);
    EXPECT_TRUE(army->teammates["p3"]->_pathList().empty()) << "already on the army's tile";
    auto far = std::make_shared<AdvPlayerData>();
    far->Pid = "p4";
    far->LocationTileId = 11;
    teams.NewMemberJoinMyTeamEvent.Invoke(far);
    EXPECT_EQ(Ids(army->teammates["p4"]->_pathList()), (Ints{11, 10, 9})) << "walks to the army";
    // p3 and p4 are both teammates at this point, so closing the team has to remove every member
    // and not just one.
    teams.TeamCloseEnven.Invoke();
    EXPECT_TRUE(army->teammates.empty());
    EXPECT_EQ(army->followers.size(), 1u) << "only the pet";
    // Takes back the records that PlaceTeam put in place at the start of the test.
    testing_support::DropTeam();
}

TEST_F(AdvArmyTest, TheArmyWearsItsHaloNameAndRankAndStandsFacingSouthWest) {
    Show();
    ASSERT_TRUE(army->halo);
    EXPECT_EQ(army->halo->transform().parent(), &army->sprite()->transform());
    EXPECT_EQ(army->halo->transform().local_position(), (eng::Vec3{0, -35, 0}));
    EXPECT_EQ(army->halo->transform().local_scale(), (eng::Vec3{2.5f, 2, 0}));
    EXPECT_EQ(army->sprite()->orientation(), ZRTM::Orientation::SouthWest);
    EXPECT_EQ(army->curMapId, 195);
    EXPECT_EQ(army->wrapper->name->content(), "甲");
    EXPECT_FALSE(army->wrapper->GO_teamTag->active_self()) << "no team";
    army->RefreshName("乙");
    EXPECT_EQ(army->wrapper->name->content(), "乙");
    army->ShowArenaRankNum(17);
    EXPECT_TRUE(army->wrapper->GO_rank->active_self());
    EXPECT_EQ(army->wrapper->rank->content(), "17");
    // The animation depends on sexId. Only the difference between 1 and 4 is checked, not the
    // names chosen.
    army->data->sexId = 1;
    const std::string other = army->SelectAni();
    army->data->sexId = 4;
    EXPECT_NE(army->SelectAni(), other);

    // The walking frames tell the listeners where the army is.
    std::vector<eng::Vec3> moves;
    army->onMove += [&](eng::Vec3 at) { moves.push_back(at); };
    army->OnClickToMove(Tile(10), nullptr);
    ASSERT_TRUE(Arrive());
    ASSERT_GE(moves.size(), 2u);
    EXPECT_GT(moves.back().x, moves.front().x) << "eastwards, frame by frame";
    // onMove isn't raised in the frame of arrival, so a listener's last position lies just short
    // of the tile. Code that needs the final place must read it after the walk.
    EXPECT_LT(moves.back().x, army->m_position().x) << "the arrival's frame is no walking frame";

    // Switched off mid-walk: it stops with its drawing gone; back on, it stands idle.
    army->OnClickToMove(Tile(13), nullptr);
    // A quarter of a second into the walk, so the switch-off meets the army between its start and
    // its goal.
    Frames(15);
    ASSERT_TRUE(army->IsMoving);
    EXPECT_EQ(army->animator->animator->state(), "MOVE");
    army->gameObject->set_active(false);
    EXPECT_TRUE(army->_pathRenderer->renderingSprites().empty());
    // Sound form: a walk stopped this way never ends, so it is no longer moving.
    EXPECT_FALSE(army->IsMoving);
    army->gameObject->set_active(true);
    EXPECT_EQ(army->animator->animator->state(), "IDLE");
    // Read after the army is switched on again. A second of frames follows, to show that the old
    // walk isn't taken up from this tile.
    const int stoppedOn = At();
    Frames(60);
    EXPECT_EQ(At(), stoppedOn);
    // The one report belongs to the finished walk to tile 10. The walk towards 13 was stopped and
    // reports no location.
    EXPECT_EQ(SentOf(AdvPlayerItem::kLocationCommand).size(), 1u) << "no arrival for the stopped walk";
}

}  // namespace
