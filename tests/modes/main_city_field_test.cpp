// The older field controller: one object kept across loads while it lives,
// gone after DestroySelf, and its army request; its map operations on a small
// built map: the step check, the path finder's rules, the camera's zoom and
// start, the load range and the gestures that follow a new map.
#include <gtest/gtest.h>

#include <cmath>

#include "data/Cookie.h"
#include "framework/HotGameObjectExt.h"
#include "modes/maincity/MainCityFiledController.h"
#include "tests/net/rpc_fixture.h"
#include "tests/support/tilemap_grid.h"
#include "tests/support/ui_root.h"
#include "tilemap/engine/ZRTMCameraGestureController.h"
#include "tilemap/engine/ZRTMGestureTrigger.h"
#include "tilemap/engine/ZRTMPathFinder.h"
#include "tilemap/engine/ZRTMTile.h"

namespace {

using Rule = testing_support::GameServerPeer::Rule;

// Adds a running UI root to the RPC fixture. The member holds on to the started scene for as long
// as the test runs.
class MainCityFieldTest : public net_testing::RpcTest {
protected:
    void SetUp() override {
        RpcTest::SetUp();
        ui = testing_support::StartUiRoot(device_root / "Resources");
    }
    testing_support::UiRootScene ui;
};

TEST_F(MainCityFieldTest, InstanceMakesOneKeptObjectAndDestroySelfLeavesNone) {
    auto first = MainCityFiledController::Instance();
    ASSERT_TRUE(first && first->gameObject);
    EXPECT_EQ(first->gameObject->name(), MainCityFiledController::kObjectName);
    EXPECT_TRUE(first->gameObject->persistent());
    EXPECT_EQ(MainCityFiledController::Instance(), first);
    EXPECT_EQ(first->CurrentMapId(), 100);
    EXPECT_EQ(first->_moveTargetTileId, -1);
    EXPECT_EQ(first->LoadRectDeltaTileCount, 2);
    first->DestroySelf();
    // The object is gone only after a frame has run, so the step has to come before the lookup.
    step();
    EXPECT_EQ(eng::Scenes::find(MainCityFiledController::kObjectName), nullptr);
    // The shared pointer itself is still set after the object's end, so a plain null check would
    // say it is alive. IsNone asks about the object behind it.
    EXPECT_TRUE(IsNone(first));
    auto second = MainCityFiledController::Instance();
    EXPECT_NE(second, first) << "a new one after the old went";
    // The object is kept across scene loads, so each test that makes one has to destroy it, or the
    // next test would be handed the same controller.
    second->DestroySelf();
    step();
    EXPECT_EQ(eng::Scenes::find(MainCityFiledController::kObjectName), nullptr);
}

TEST_F(MainCityFieldTest, TheArmyRequestNamesMap100ItsBirthTileAndNoWayPoint) {
    Connect();
    auto field = MainCityFiledController::Instance();
    // No map is loaded in this test, so the birth tile is set by hand to show that the request
    // carries it.
    field->_mapInitbornTileId = 42;
    peer.reply(MainCityFiledController::kArmyCommand, Rule(Rule::Kind::Now, "ERROR"));
    field->GetAdvPlayerArmyInfo();
    ASSERT_TRUE(pump_until([&] { return !peer.requests_for(MainCityFiledController::kArmyCommand).empty(); }));
    const auto sent = peer.requests_for(MainCityFiledController::kArmyCommand);
    EXPECT_EQ(sent[0]["data"], (eng::Json{{"mapId", 100}, {"bornTileId", 42}, {"toWayPointTileId", -1}}));
    step();
    EXPECT_FALSE(field->PlayerArmyCtrl()) << "an error is ignored";
    field->DestroySelf();
}

// The controller over a built map of 40 rows × 50 columns of 64-unit tiles
// (wide enough for the camera's default start), with its camera.
class MainCityFieldMapTest : public MainCityFieldTest {
protected:
    void SetUp() override {
        MainCityFieldTest::SetUp();
        eng::Screen::set_size(1920, 1080);
        Build();
        field = MainCityFiledController::Instance();
    }
    // A test may have destroyed the controller already, or the set-up may have stopped before
    // making it, hence both checks. It goes before the base tears down what it runs on.
    void TearDown() override {
        if (field && !IsNone(field)) field->DestroySelf();
        MainCityFieldTest::TearDown();
    }
    // Makes the map and, as its child, the camera, so destroying the map object takes the camera
    // with it. The gesture test calls this again to put a second map in place of the first; grid
    // and camObj then refer to the new one.
    void Build() {
        grid = testing_support::BuildTestTileMap(kRows, kColumns);
        grid.settings->cameraDefaultViewHeight = 6;
        camObj = eng::SceneObject::create("Camera", &grid.mapObj->transform());
        testing_support::AddMapCamera(*camObj);
    }
    // Tile ids run row by row: row 5, column 20 is 5 * 50 + 20 = 270. Rows go up to 39 and columns
    // up to 49.
    ZRTMTile& Tile(int row, int column) const { return *grid.map->GetTile(row * kColumns + column); }
    static void Terrain(ZRTMTile& tile, ZRTMTerrainAttribute::Landform landform) {
        tile.RequireAttribute<ZRTMTerrainAttribute>().set_landform(landform);
    }
    // Adds the attribute even when count is 0. That gives a tile with an occupy attribute but no
    // occupant, a state the step check treats differently from a bare tile.
    static ZRTMOccupyAttribute& Occupy(ZRTMTile& tile, int count, int belonged = 0) {
        ZRTMOccupyAttribute& occupy = tile.RequireAttribute<ZRTMOccupyAttribute>();
        for (int i = 0; i < count; ++i) occupy.IncreaseCount();
        occupy.belonged = belonged;
        return occupy;
    }

    static constexpr int kRows = 40;
    static constexpr int kColumns = 50;
    testing_support::TestTileMap grid;
    eng::Ref<eng::SceneObject> camObj;
    std::shared_ptr<MainCityFiledController> field;
};

TEST_F(MainCityFieldMapTest, AStepIsRefusedFromATileWithAnOccupyOrATerrainAttributeWhateverTheTarget) {
    using Landform = ZRTMTerrainAttribute::Landform;
    struct Case {
        const char* name;
        std::function<void(ZRTMTile& from, ZRTMTile& to)> dress;
        bool pass;
    };
    const Case cases[] = {
        {"bare", [](ZRTMTile&, ZRTMTile&) {}, true},
        {"an empty occupy attribute", [](ZRTMTile& from, ZRTMTile&) { Occupy(from, 0); }, false},
        {"an occupied tile", [](ZRTMTile& from, ZRTMTile&) { Occupy(from, 1); }, false},
        {"a plain terrain", [](ZRTMTile& from, ZRTMTile&) { Terrain(from, Landform::Plain); }, false},
        {"a hill", [](ZRTMTile& from, ZRTMTile&) { Terrain(from, Landform::Hill); }, false},
        {"only the target dressed",
         [](ZRTMTile&, ZRTMTile& to) {
             Occupy(to, 1);
             Terrain(to, Landform::Sea);
         },
         true},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZRTMTile& from = Tile(row, 0);
        ZRTMTile& to = Tile(row, 1);
        // Each case gets a row of its own with a free one between, because attributes set by an
        // earlier case stay on the map.
        row += 2;
        c.dress(from, to);
        EXPECT_EQ(MainCityFiledController::CheckMapTileFindIsCanPassForFindPath(from, to), c.pass);
    }
}

TEST_F(MainCityFieldMapTest, ThePathFinderWalksAroundLandformsAndOthersFootprintsAtTheTileSizePerStep) {
    using Landform = ZRTMTerrainAttribute::Landform;
    // Puts the two callbacks on the engine's shared path finder. One decides whether a tile can be
    // entered at all, the other prices a single step and can still refuse it with -1.
    field->SetupPathFinder();
    ZRTMPathFinder& finder = ZRTileMapEngine::pathFinder();
    ASSERT_TRUE(finder.onCheckWalkable && finder.onCalculateEdgeCost);

    // Walkable: anything but a terrain with a landform.
    Terrain(Tile(0, 1), Landform::Plain);
    Terrain(Tile(0, 2), Landform::Wood);
    Occupy(Tile(0, 3), 1);
    EXPECT_TRUE(finder.onCheckWalkable(Tile(0, 0)));
    EXPECT_TRUE(finder.onCheckWalkable(Tile(0, 1)));
    EXPECT_FALSE(finder.onCheckWalkable(Tile(0, 2)));
    EXPECT_TRUE(finder.onCheckWalkable(Tile(0, 3))) << "a footprint does not make a tile unwalkable";

    // Edge costs from (10, 10) toward a target.
    const float diagonal = 64 * 1.41421f;
    // This tile must stay without attributes, since any attribute on it would block each step
    // below whatever its target.
    ZRTMTile& from = Tile(10, 10);
    ZRTMTile& far = Tile(30, 30);
    Terrain(Tile(10, 11), Landform::Hill);
    // The footprint belongs to the tile with the given id. It blocks a step unless its owner is
    // the target or the tile stepped on is itself the target. As this depends on where the path
    // leads, it is decided in the edge cost and not in the walkable check.
    Occupy(Tile(11, 10), 1, far.id());
    Occupy(Tile(9, 10), 1, 7);
    Occupy(Tile(11, 11), 1, 7);
    struct Case {
        const char* name;
        ZRTMTile& to;
        ZRTMTile& target;
        float cost;
    };
    // A straight step costs the tile size of 64 and a diagonal one 64 * 1.41421, about 90.51. The
    // last case passes although the tile belongs to 7, because otherwise an occupied tile could
    // not be reached as a goal.
    const Case cases[] = {
        {"orthogonal", Tile(10, 9), far, 64},
        {"diagonal", Tile(9, 9), far, diagonal},
        {"onto a hill", Tile(10, 11), far, -1},
        {"onto the target's own footprint", Tile(11, 10), far, 64},
        {"onto another's footprint", Tile(9, 10), far, -1},
        {"onto an occupied target", Tile(11, 11), Tile(11, 11), diagonal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(finder.onCalculateEdgeCost(from, c.to, c.target), c.cost, 1e-3f);
    }
    // A step out of a tile with an attribute is blocked, wherever it goes.
    ZRTMTile& dressed = Tile(20, 20);
    Terrain(dressed, Landform::Plain);
    EXPECT_EQ(finder.onCalculateEdgeCost(dressed, Tile(20, 21), far), -1);

    // A search goes round the hill (10, 11) to (10, 12).
    const auto path = finder.FindPath(from, Tile(10, 12));
    ASSERT_TRUE(path && !path->empty());
    EXPECT_EQ(path->back(), &Tile(10, 12));
    for (ZRTMTile* step : *path) EXPECT_NE(step, &Tile(10, 11));
}

TEST_F(MainCityFieldMapTest, TheCameraZoomsToOneAndStartsOnTheSelectedBuildingsTileOrTheDefaultPoint) {
    auto* camera = ZRTileMapEngine::camera();
    ASSERT_TRUE(camera);
    const eng::Vec3 tile = grid.map->GetTile(5 * kColumns + 20)->mapPosition();
    struct Case {
        const char* stored;
        eng::Vec3 at;
    };
    // The stored text is a tile id, and 270 is the tile whose position was read above. Without a
    // value, with text that is no number, or with an id beyond the map's 2000 tiles, the camera
    // takes the default point, which lies inside this map of 3200 by 2560 units.
    const Case cases[] = {{nullptr, {2332, 1679, 0}},
                          {"270", tile},
                          {"a tile", {2332, 1679, 0}},
                          {"99999", {2332, 1679, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "none");
        // The camera is moved away first, so the values below can only come from SetCameraZoom and
        // not from the case before.
        camera->ZoomTo(2.5f, false);
        camera->MoveTo({100, 100, 0}, false);
        Cookie::SetPublic(MainCityFiledController::kSelectedTileKey,
                          c.stored ? Cookie::Value(c.stored) : Cookie::Value(std::nullopt));
        field->SetCameraZoom();
        EXPECT_FLOAT_EQ(camera->minZoomScale(), 0.1f);
        EXPECT_FLOAT_EQ(camera->maxZoomScale(), 3);
        EXPECT_FLOAT_EQ(camera->currentZoomScale(), 1) << "at once";
        EXPECT_NEAR(camera->mapPosition().x, c.at.x, 1e-3f);
        EXPECT_NEAR(camera->mapPosition().y, c.at.y, 1e-3f);
    }
    // The last case leaves "99999" stored, so the key is emptied for whatever runs next.
    Cookie::SetPublic(MainCityFiledController::kSelectedTileKey, std::nullopt);
}

TEST_F(MainCityFieldMapTest, TheLoadRangeIsTheMapsRectangleWhereverTheMapStands) {
    // The second position shows that the rectangle starts at the map's own position, at (100,
    // -50), while its size stays 50 * 64 = 3200 by 40 * 64 = 2560.
    for (const eng::Vec3 at : {eng::Vec3{0, 0, 0}, eng::Vec3{100, -50, 0}}) {
        SCOPED_TRACE(at.x);
        grid.mapObj->transform().set_position(at);
        const eng::Rect range = field->CalculateLoadRange();
        EXPECT_FLOAT_EQ(range.x, at.x);
        EXPECT_FLOAT_EQ(range.y, at.y);
        EXPECT_FLOAT_EQ(range.width, kColumns * 64);
        EXPECT_FLOAT_EQ(range.height, kRows * 64);
    }
}

TEST_F(MainCityFieldMapTest, TheGesturesAreAddedOnceAndASecondSetupMovesThemToTheMapLoadedSince) {
    ZRTMGestureTrigger* first = ZRTileMapEngine::gestureTrigger();
    ASSERT_TRUE(first);
    field->SetupGesture();
    auto gestures = HotGameObjectExt::GetHotComponent<ZRTMCameraGestureController>(*field->gameObject);
    ASSERT_TRUE(gestures);
    EXPECT_EQ(first->onScrollWheel.size(), 1u);

    // Another map replaces the first one: its gesture layer has no listener yet.
    eng::destroy_now(*grid.mapObj);
    Build();
    ZRTMGestureTrigger* second = ZRTileMapEngine::gestureTrigger();
    ASSERT_TRUE(second && second != first);
    EXPECT_TRUE(second->onScrollWheel.empty());
    field->SetupGesture();
    EXPECT_EQ(HotGameObjectExt::GetHotComponent<ZRTMCameraGestureController>(*field->gameObject), gestures)
        << "the same controller, not a second one";
    // Exactly one listener for each gesture: none would leave the new map deaf, and two would
    // apply each wheel turn or drag twice.
    EXPECT_EQ(second->onScrollWheel.size(), 1u);
    EXPECT_EQ(second->onDragMap.size(), 1u);
    EXPECT_EQ(second->onPinchMap.size(), 1u);
    // And the wheel on the new map zooms its camera.
    ZRTMCamera* camera = ZRTileMapEngine::camera();
    ASSERT_TRUE(camera);
    camera->ZoomTo(1, false);
    second->onScrollWheel.Invoke(1);
    // The wheel's zoom is spread over frames, so the test lets it run and then asks only for a
    // clear rise above 1, not for an exact scale.
    for (int i = 0; i < 60; ++i) step();
    EXPECT_GT(camera->currentZoomScale(), 1.05f);
}

}  // namespace
