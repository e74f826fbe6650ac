// The tests' map file builder against the map layer's own reader, and the tile
// tap through the map camera and the gesture layer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ClassRegistry.h"
#include "framework/ReflectFactory.h"
#include "framework/ZRHotAppDomain.h"
#include "tests/support/config_db.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/map_file_builder.h"
#include "tilemap/engine/ZRTMGestureTrigger.h"

namespace {

// Checks that a map written by the tests' builder is understood by the real map reader, and that a
// simulated tap on a tile arrives at the gesture layer with the right id. The fixture registers
// the classes first and then refills the reflection factory, which the reader needs to turn a
// file's steps into objects.
class MapFileBuilderTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterAllClasses();
        ZRHotAppDomain::Init(std::make_shared<HotInterfaceDelegate>(), std::make_shared<HotInterfaceAdapters>(),
                             std::make_shared<HotInterfaceCLRBinding>(), "");
        // The factory is static, so entries of an earlier test are dropped before it is filled
        // again.
        ReflectFactory::Clear();
        ReflectFactory::Init();
    }
};

TEST_F(MapFileBuilderTest, TheEightByEightMapReadsBackThroughTheMapFileReader) {
    // Built before any configuration is open, as a writer of packs builds it.
    const testing_support::MapFileBuilder map = testing_support::EightByEightMap("195");
    testing_support::OpenConfigDb(device_root / "config.db",
                                  {testing_support::ConfigTable{"t_map_item_info", {"id", "sortId", "mark", "path"}, {}}});
    TileGrid grid;
    grid.Read(eng::json::parse(map.Text()));
    EXPECT_EQ(grid.id, "195");
    EXPECT_EQ(grid.row, 8);
    EXPECT_EQ(grid.col, 8);
    // Tile 63 is the last one of the map: 7 * 8 + 7.
    EXPECT_EQ(grid.terrains, std::vector<int>{63});
    struct Expected {
        const char* tag;
        int tile;
        int trigger;  // -1: no flow
    };
    // Tiles count along the rows, so 35 is row 4, column 3 (4 * 8 + 3).
    const Expected units[] = {{"spawner", 9, -1}, {"none", 30, 0},   {"click", 35, 1},
                              {"target", 41, 2},  {"touch", 12, 3}, {"obstacle", 44, 6}};
    // The size is checked as well because the loop looks units up by tag and would not notice an
    // extra one.
    ASSERT_EQ(grid.units.size(), std::size(units));
    for (const Expected& e : units) {
        SCOPED_TRACE(e.tag);
        std::shared_ptr<TileUnit> unit = grid.Find(e.tag);
        ASSERT_TRUE(unit);
        EXPECT_EQ(unit->location, e.tile);
        EXPECT_EQ(unit->uid, map.Uid(e.tag));
        if (e.trigger < 0) {
            EXPECT_TRUE(unit->flows.empty());
            continue;
        }
        ASSERT_EQ(unit->flows.size(), 1u);
        EXPECT_EQ(static_cast<int>(unit->flows[0]->trigger), e.trigger);
        EXPECT_EQ(unit->flows[0]->path, testing_support::MapFileBuilder::kFlowTemplate);
    }
    EXPECT_EQ(map.occupied(), std::vector<int>{16});
    EXPECT_EQ(testing_support::MapFileBuilder::AssetPath("road/map195"), "BuildOut/Tilemap/Config/road/map195.json");
    // Two separate builds must give equal text, so the uids and the key order can't depend on
    // chance or on earlier builds.
    EXPECT_EQ(map.Text(), testing_support::EightByEightMap("195").Text()) << "the same map, the same file";
}

TEST_F(MapFileBuilderTest, ATileTapReachesTheGestureLayerAsThatTile) {
    eng::Screen::set_size(1920, 1080);
    testing_support::TestTileMap grid = testing_support::BuildTestTileMap(8, 8);
    grid.settings->cameraDefaultViewHeight = 6;
    auto camera = eng::SceneObject::create("Camera", &grid.mapObj->transform());
    testing_support::AddMapCamera(*camera);
    ZRTileMapEngine::camera()->MoveTo({256, 256, 0}, false);
    std::vector<int> tapped;
    // The handler appends to a local vector, so the comparison below checks the order of the taps
    // as well as their ids.
    ZRTileMapEngine::gestureTrigger()->onClickTile += [&](ZRTMTile* t) { tapped.push_back(t->id()); };
    for (int tile : {12, 0, 45}) testing_support::tap_tile(tile);
    // On an 8 by 8 map the ids run from 0 to 63, so 64 is the first one outside.
    testing_support::tap_tile(64);
    EXPECT_EQ(tapped, (std::vector<int>{12, 0, 45})) << "a tile the map lacks is not tapped";
}

}  // namespace
