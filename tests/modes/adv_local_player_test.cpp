// The city and arena avatar on map 195 of the adventure view (40 × 40 tiles of
// 64, against the real game server, 1/60 s frames) and on the main city: its
// walk at 384 map units per second, the animator's direction floats, the
// reports, one walk at a time, the team shadow, the focus halo and the
// overlay widgets.
#include <gtest/gtest.h>

#include <set>

#include "engine/ui/canvas.h"
#include "engine/ui/widgets.h"
#include "flow/core/FlowManager.h"
#include "modes/MultiPlayerSyncManager.h"
#include "modes/adventure/AdvLocalPlayerCtrl.h"
#include "modes/maincity/MainCityTMSceneCtrl.h"
#include "player/Player.h"
#include "player/PlayerModel.h"
#include "services/SessionManagers.h"
#include "tests/modes/adventure_fixture.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMTile.h"
#include "tilemap/engine/ZRTMTileMap.h"
#include "tilemap/engine/ZRTMGestureTrigger.h"
#include "tests/support/server_clock.h"

// An overlay widget that counts its calls.
class CountingMapWidget : public MapItemUICtrl {
    // ShowUI is given this type as a template argument, and SetUp registers it with the runtime
    // before a test asks for it.
    ZR_CLASS_NO_MEMBERS(CountingMapWidget, MapItemUICtrl, "Tests.CountingMapWidget")

public:
    int inits = 0;
    int shows = 0;
    int hides = 0;
    void Init() override { ++inits; }
    void Show() override { ++shows; }
    void Hide() override { ++hides; }
};

namespace adventure_testing {
namespace {

// At 384 units per second one frame covers 6.4 units, so a straight step across a 64-unit tile
// takes 10 frames.
constexpr float kLocalDt = 1.0f / 60;
constexpr const char* kLocated = "main.logic_adventure.on_updateAdvPlayerArmyLocationTile";
constexpr const char* kWidget = "BuildOut/Tests/CountingWidget.prefab";

// Enters map 195 as player p1 before each test. The tests then drive avatars frame by frame and
// read back what reached the peer.
class AdvLocalPlayerTest : public AdventureViewTest {
protected:
    // Row r1 ties the role used by Record to model m1, whose template SetUp writes. The other
    // three tables have columns but no rows.
    std::vector<testing_support::ConfigTable> ExtraTables() const override {
        return {{"t_hero_unlock",
                 {"id", "sort_id", "name", "score", "describe", "unlockCondition", "model", "model_role", "head"},
                 {{"r1", "1", "a", "0", "", "0", "m1", "m1", "h1"}}},
                {"t_modelScore", {"id", "name", "score", "addtion", "image"}, {}},
                {"t_HeadFrame", {"id", "name", "describe", "unlockCondition", "image"}, {}},
                {"t_player_level", {"id", "player_level", "next_exp", "upgrade_award"}, {}}};
    }
    void SetUp() override {
        AdventureViewTest::SetUp();
        eng::rt::register_class<CountingMapWidget>();
        // The avatar, its overlay and the test widget are written to the device's resource store
        // before the map is entered, so they are in place when an avatar is shown.
        const auto store = device_root / "Resources";
        const auto [path, text] = testing_support::map_host_templates::AvatarTemplate("m1");
        tpl::WriteFile(store / path, text);
        tpl::WriteFile(store / (std::string(AdvPlayerExtraUICtrl::kPath) + ".prefab"),
                       tpl::TemplateText(testing_support::maincity_templates::AdvPlayerExtraUI()));
        tpl::WriteFile(store / kWidget, tpl::TemplateText(tpl::Node("Widget", {tpl::Rect(10, 10)})));
        testing_support::LoadModule<PlayerModule>();
        PlayerModel local;
        local.PlayerID = "p1";
        // The local player's id matches the default pid of Avatar, so an avatar made without
        // arguments stands for this player.
        Player::InitLocalPlayer(local);
        // Taps need the flows to have started, as at enter-game.
        FlowManager::Instance();
        step();
        FlowManager::Instance()->Startup(eng::Json::array());
        AnswerMap(195, 195);
        ASSERT_TRUE(Enter({{"mapId", 195}}));
        // Tests look up tiles through the engine's current map, so setup ends only once loading
        // has finished.
        ASSERT_TRUE(Pump([] { return !UIRoot::loading(); }));
    }
    // Shows an avatar for a fresh record under a parent of its own. With isLocal false it stands
    // for another player, as the arena case does.
    std::shared_ptr<AdvLocalPlayerCtrl> Avatar(int tile, const std::string& pid = "p1", bool isLocal = true) {
        auto record = std::make_shared<AdvPlayerData>(Record(pid, tile));
        auto parent = eng::SceneObject::create("AvatarParent");
        parent->add<eng::LayoutRect>();
        // The fixture holds the parent, which would otherwise have no owner here once this
        // function returns.
        parents.push_back(parent);
        return AdvLocalPlayerCtrl::Show(record, parent->transform(), isLocal, nullptr);
    }
    static AdvPlayerData Record(const std::string& pid, int tile) {
        AdvPlayerData record;
        record.Pid = pid;
        record.LocationTileId = tile;
        record.RoleId = "r1";
        record.Nickname = "n-" + pid;
        return record;
    }
    static ZRTMTile* Tile(int id) { return ZRTileMapEngine::map()->GetTile(id); }
    // Seconds of frames until the avatar stops walking (at most 5 s).
    double WalkSeconds(AdvLocalPlayerCtrl& avatar) {
        double t = 0;
        // Returns 0 if the avatar is already standing. A result near 5 means the walk never ended,
        // so callers that need an arrival check the tile as well.
        while (avatar.IsMoving && t < 5) {
            frame(kLocalDt);
            t += kLocalDt;
        }
        return t;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) frame(kLocalDt);
    }
    // Returns the requests for a command that the peer has seen so far, earlier ones included, so
    // callers compare running totals.
    std::vector<eng::Json> SentOf(const std::string& command) {
        bool answered = false;
        // The marker goes out after whatever the avatar has sent, and its reply shows that the
        // peer has caught up. An error counts as a reply too, since only the round trip matters.
        rpc->Rpc("test.marker", eng::Json::object(), [&](const eng::Json&) { answered = true; }, [&](const std::string&) { answered = true; });
        EXPECT_TRUE(Pump([&] { return answered; }));
        return peer.requests_for(command);
    }
    std::vector<eng::Ref<eng::SceneObject>> parents;
};

TEST_F(AdvLocalPlayerTest, AStepTakesItsLengthOver384AndTheArrivalReportsOnlyANewTile) {
    auto avatar = Avatar(11);
    ASSERT_EQ(avatar->LocationTileId(), 11);
    EXPECT_EQ(AdvLocalPlayerCtrl::curMapId(), 195);
    ASSERT_TRUE(avatar->AniGo()) << "r1's animation";
    ASSERT_TRUE(testing_support::set_server_clock(peer, 5000));
    // The walk's first step adds the current frame's delta, and the waits on
    // the peer may have left a real-time one: the click comes after a still frame.
    frame(0.0f);
    avatar->OnClickToMove(Tile(12));
    EXPECT_TRUE(avatar->IsMoving);
    // 64 / 384 is about 0.167 s, or 10 frames. The tolerance of one and a half frames allows for
    // walks ending on a frame boundary.
    EXPECT_NEAR(WalkSeconds(*avatar), 64.0 / 384, 1.5 * kLocalDt);
    EXPECT_EQ(avatar->LocationTileId(), 12);
    EXPECT_EQ(avatar->CurPlayerData()->LocationTileId, 12);
    const auto moves = SentOf(MultiPlayerSyncManager::kMovementCommand);
    ASSERT_EQ(moves.size(), 1u);
    // The movement message carries the path, starting tile included, and the map id as strings,
    // while the location report below sends plain numbers.
    EXPECT_EQ(moves[0]["data"], (eng::Json{{"pathTiles", "[11,12]"}, {"mapId", "195"}}));
    auto located = SentOf(kLocated);
    ASSERT_EQ(located.size(), 1u);
    EXPECT_EQ(located[0]["data"], (eng::Json{{"mapId", 195}, {"locationTileId", 12}}));

    // A walk that ends on the tile the record already names reports nothing.
    avatar->CurPlayerData()->LocationTileId = 11;
    avatar->OnClickToMove(Tile(11));
    WalkSeconds(*avatar);
    // Two further frames give a late report the chance to go out before the total is checked; it
    // must still be 1.
    Frames(2);
    EXPECT_EQ(avatar->LocationTileId(), 11);
    EXPECT_EQ(SentOf(kLocated).size(), 1u);
    avatar->DestorySelf();
}

TEST_F(AdvLocalPlayerTest, TheAnimatorTakesTheDirectionOfEachOfTheEightOrientationsAndForgetsItWhenDisabled) {
    // (vertical, horizontal) by orientation: N, NW, W, SW, S, SE, E, NE.
    const std::vector<std::pair<float, float>> expected = {{1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    // Tile 205 lies away from the map's edges, so it has a neighbour in all eight directions.
    const int centre = 5 * 40 + 5;
    auto avatar = Avatar(centre);
    ASSERT_TRUE(avatar->aniGoAni1());
    std::set<int> seen;
    for (ZRTMTile* n : Tile(centre)->neighbors()) {
        if (!n) continue;
        avatar->OnClickToMove(n);
        // One frame is enough for the walk to turn the sprite and for the animator to receive the
        // new direction.
        frame(kLocalDt);
        const int o = static_cast<int>(avatar->PlayerSprite()->orientation());
        SCOPED_TRACE(o);
        ASSERT_GE(o, 0);
        ASSERT_LT(o, 8);
        EXPECT_EQ(avatar->lastDirection, o);
        EXPECT_FLOAT_EQ(avatar->aniGoAni1()->get_float("vertical"), expected[o].first);
        EXPECT_FLOAT_EQ(avatar->aniGoAni1()->get_float("horizontal"), expected[o].second);
        seen.insert(o);
        WalkSeconds(*avatar);
        // Each neighbour must be approached from the centre; without the blink back, the next
        // click would start from the previous neighbour and give another direction.
        avatar->BlinkToTile(centre, nullptr);
    }
    // A set is used so that a repeated orientation or a skipped null neighbour leaves fewer than
    // eight entries.
    EXPECT_EQ(seen.size(), 8u);
    avatar->gameObject->set_active(false);
    EXPECT_EQ(avatar->lastDirection, AdvLocalPlayerCtrl::kNoDirection);
    avatar->gameObject->set_active(true);
    avatar->DestorySelf();
}

TEST_F(AdvLocalPlayerTest, ATapStopsTheGivenPathsWalkSoOnlyOneWalkMovesTheSprite) {
    auto avatar = Avatar(11);
    int givenArrived = 0, tapArrived = 0;
    avatar->MoveByPath({Tile(11), Tile(12), Tile(13), Tile(14), Tile(15)}, [&] { ++givenArrived; });
    EXPECT_EQ(avatar->_moveTargetIEnu.valid(), false) << "a given path is not the tap routine";
    // Five frames cover 32 units, half a tile, so the given path is still under way when the tap
    // comes. The tile is read back rather than assumed.
    Frames(5);
    const int at = avatar->LocationTileId();
    avatar->OnClickToMove(Tile(at + 40), [&] { ++tapArrived; });
    WalkSeconds(*avatar);
    // The given path is four steps, 256 units or about 0.67 s. A full extra second would let a
    // walk that had survived reach its end and call its callback.
    Frames(60);
    EXPECT_EQ(givenArrived, 0) << "the given path's walk was stopped";
    EXPECT_EQ(tapArrived, 1);
    EXPECT_EQ(avatar->LocationTileId(), at + 40);
    // A given path from elsewhere first walks to its start, with no report.
    const size_t reports = SentOf(kLocated).size();
    std::vector<int> started;
    avatar->OnStarMove += [&](const std::vector<ZRTMTile*>& path) {
        for (ZRTMTile* t : path) started.push_back(t->id());
    };
    // The path starts two tiles from where the avatar stands, so the started path must hold the
    // approach from at + 40 as well as the two given tiles.
    avatar->MoveByPath({Tile(at + 42), Tile(at + 43)}, nullptr);
    WalkSeconds(*avatar);
    EXPECT_EQ(avatar->LocationTileId(), at + 43);
    ASSERT_GE(started.size(), 3u);
    EXPECT_EQ(started.front(), at + 40);
    EXPECT_EQ(started.back(), at + 43);
    EXPECT_EQ(SentOf(kLocated).size(), reports);
    avatar->DestorySelf();
}

TEST_F(AdvLocalPlayerTest, ATwoMemberTeamsLeaderIsFollowedBySeeThroughShadowAfterEachWalkStart) {
    auto team = std::make_shared<TeamData>();
    team->TeamLeaderPlayerId = "p1";
    // Both members' records name tile 0, far from the leader on 205, so a shadow found beside him
    // was placed by his position and not by its own record.
    team->MemberList = {std::make_shared<AdvPlayerData>(Record("p1", 0)), std::make_shared<AdvPlayerData>(Record("p5", 0))};
    auto record = std::make_shared<AdvPlayerData>(Record("p1", 5 * 40 + 5));
    auto avatar = AdvLocalPlayerCtrl::Show(record, true, nullptr, team, false);
    auto shadow = avatar->teammatePlayerCtrl;
    ASSERT_TRUE(shadow);
    EXPECT_TRUE(shadow->isLocalTeammateShadow);
    EXPECT_EQ(shadow->CurPlayerData()->Pid, "p5");
    ASSERT_TRUE(shadow->gameObject->get<eng::CanvasGroup>());
    EXPECT_FLOAT_EQ(shadow->gameObject->get<eng::CanvasGroup>()->alpha, AdvLocalPlayerCtrl::kShadowAlpha);
    const auto& around = Tile(avatar->LocationTileId())->neighbors();
    EXPECT_NE(std::find(around.begin(), around.end(), Tile(shadow->LocationTileId())), around.end()) << "beside its leader";

    // 0.6 s after the leader's walk start the shadow walks to his second-to-last tile;
    // a new start within that time replaces the pending step.
    const int start = avatar->LocationTileId();
    avatar->OnClickToMove(Tile(start + 3));
    // 18 frames are 0.3 s, half of the delay.
    Frames(18);
    EXPECT_FALSE(shadow->IsMoving);
    avatar->OnClickToMove(Tile(start + 3 + 120));
    // Now 48 frames, 0.8 s, have passed since the first start but only 0.5 s since the second. A
    // follow step left from the first would already be moving the shadow.
    Frames(30);
    EXPECT_FALSE(shadow->IsMoving) << "the first follow step was replaced";
    // 38 frames after the second start are about 0.63 s, just past the delay.
    Frames(8);
    EXPECT_TRUE(shadow->IsMoving);
    WalkSeconds(*shadow);
    WalkSeconds(*avatar);
    // With start at 205 the second walk ends on 328, three rows below 208, and the tile before it
    // is 288.
    EXPECT_EQ(shadow->LocationTileId(), start + 3 + 80) << "the second path's second-to-last tile";

    avatar->BlinkToTile(start, nullptr);
    EXPECT_EQ(shadow->LocationTileId(), start) << "the shadow blinks along";
    // Without a team the shadow goes.
    avatar->RefreshShow(nullptr, nullptr);
    EXPECT_FALSE(avatar->teammatePlayerCtrl);
    avatar->DestorySelf();
}

TEST_F(AdvLocalPlayerTest, TheHaloHidesTheLocalAvatarFor02SecondsAndAnArenaAvatarHasNone) {
    auto avatar = Avatar(11);
    ASSERT_TRUE(avatar->halo);
    EXPECT_EQ(avatar->halo->transform().local_position(), (eng::Vec3{0, -35, 0}));
    eng::Image* image = avatar->gameObject->get<eng::Image>();
    ASSERT_TRUE(image);
    ASSERT_TRUE(avatar->ExtraUiCtrl());
    EXPECT_FLOAT_EQ(image->color.a, 0);
    EXPECT_FALSE(avatar->ExtraUiCtrl()->gameObject->active_self());
    // 10 frames are about 0.17 s, still inside the halo's 0.2 s; the 4 frames after them bring it
    // to about 0.23 s.
    Frames(10);
    EXPECT_FALSE(avatar->ExtraUiCtrl()->gameObject->active_self());
    Frames(4);
    EXPECT_FLOAT_EQ(image->color.a, 1);
    EXPECT_TRUE(avatar->ExtraUiCtrl()->gameObject->active_self());

    // A non-local avatar shows its overlay at once, with no frames run in between.
    auto arena = Avatar(20, "p7", false);
    EXPECT_FALSE(arena->halo);
    EXPECT_TRUE(arena->ExtraUiCtrl()->gameObject->active_self());
    arena->DestorySelf();
    avatar->DestorySelf();
}

TEST_F(AdvLocalPlayerTest, AnOverlayWidgetShownTwiceIsMadeAndInitialisedOnce) {
    auto avatar = Avatar(11);
    auto first = avatar->ShowUI<CountingMapWidget>(kWidget, eng::rt::Args{eng::rt::Any(1)});
    auto second = avatar->ShowUI<CountingMapWidget>(kWidget, eng::rt::Args{eng::rt::Any(2)});
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->inits, 1);
    EXPECT_EQ(first->shows, 2);
    // Each call passes one argument, so a size of 1 shows that arguments do not pile up over
    // repeated calls.
    EXPECT_EQ(first->data.size(), 1u);
    ASSERT_TRUE(avatar->uiGO);
    EXPECT_EQ(avatar->uiGO->name(), "Item_UI");
    EXPECT_EQ(first->gameObject->transform().parent(), &avatar->uiGO->transform());
    avatar->HideUI(kWidget);
    EXPECT_EQ(first->hides, 1);
    // Hiding calls the widget's Hide and deactivates its object but does not destroy it.
    EXPECT_FALSE(first->gameObject->active_self());
    avatar->DestorySelf();
}

TEST_F(AdvLocalPlayerTest, OnTheMainCityTheAvatarStandsWithMap100AndNoTapsOrShadow) {
    UIRoot::Forward("MainCity");
    // The scene controller, its avatar and the end of loading are awaited together; the instance
    // is tested first because the avatar is read through it.
    ASSERT_TRUE(Pump([] { return MainCityTMSceneCtrl::inst() && MainCityTMSceneCtrl::inst()->localPlayerCtrl && !UIRoot::loading(); }));
    EXPECT_EQ(AdvLocalPlayerCtrl::curMapId(), AdvLocalPlayerCtrl::kMainCityMapId);
    auto avatar = MainCityTMSceneCtrl::inst()->localPlayerCtrl;
    EXPECT_FALSE(avatar->_pathRenderer) << "no path drawing";
    auto team = std::make_shared<TeamData>();
    team->TeamLeaderPlayerId = avatar->CurPlayerData()->Pid;
    // The same kind of team, two members led by this avatar, produces a shadow on the adventure
    // map, so the difference here comes from the city.
    team->MemberList = {std::make_shared<AdvPlayerData>(*avatar->CurPlayerData()), std::make_shared<AdvPlayerData>(Record("p5", 0))};
    avatar->RefreshTeamInfo(team);
    EXPECT_FALSE(avatar->teammatePlayerCtrl) << "the city only redraws the tags";
    EXPECT_EQ(avatar->curTeamData, team);
    // A tap on the hidden map does not reach the city's avatar.
    const int at = avatar->LocationTileId();
    if (ZRTMGestureTrigger* gestures = ZRTileMapEngine::gestureTrigger()) gestures->onClickTile.Invoke(Tile(30));
    // 30 frames are 0.5 s, enough to cover three tiles, so a tap that got through would show.
    Frames(30);
    EXPECT_EQ(avatar->LocationTileId(), at);
    EXPECT_FALSE(avatar->IsMoving);
}

}  // namespace
}  // namespace adventure_testing

