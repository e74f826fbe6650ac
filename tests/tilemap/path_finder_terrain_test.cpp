// The blocked-land mark a search reads follows the tile's terrain after the
// map is built: landform changes, terrain added, removed or all destroyed.
#include <gtest/gtest.h>

#include <functional>
#include <unordered_set>

#include "engine/scene.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/tilemap_grid.h"
#include "tilemap/engine/ZRTMPathFinder.h"

namespace {

using Landform = ZRTMTerrainAttribute::Landform;

class PathFinderTerrainTest : public testing_support::EngineTest {};

TEST_F(PathFinderTerrainTest, TheOnlyWayFollowsItsTerrain) {
    struct Case {
        const char* name;
        bool mountain;  // as built
        std::function<void(ZRTMTile&)> change;
        bool blocked;  // after the change
    };
    const Case cases[] = {
        {"mountain made plain", true, [](ZRTMTile& t) { t.terrianAttribute()->set_landform(Landform::Plain); }, false},
        {"mountain made sea", true, [](ZRTMTile& t) { t.terrianAttribute()->set_landform(Landform::Sea); }, true},
        {"plain tile given a swamp", false,
         [](ZRTMTile& t) { t.RequireAttribute<ZRTMTerrainAttribute>().set_landform(Landform::Swamp); }, true},
        {"plain tile given a plain terrain", false, [](ZRTMTile& t) { t.AddAttribute<ZRTMTerrainAttribute>(); }, false},
        {"mountain's terrain destroyed", true, [](ZRTMTile& t) { eng::destroy_now(*t.terrianAttribute()); }, false},
        {"mountain's attributes all destroyed", true, [](ZRTMTile& t) { t.DestroyAllAttributes(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One row of three: the middle tile is the only way from end to end.
        auto grid = testing_support::BuildTestTileMap(1, 3, c.mountain ? std::unordered_set<int>{1} : std::unordered_set<int>{});
        ZRTMTile& middle = *grid.tiles[1];
        EXPECT_EQ(middle.isBlockedLand(), c.mountain);
        c.change(middle);
        EXPECT_EQ(middle.isBlockedLand(), c.blocked);
        EXPECT_EQ(middle.terrianAttribute(), middle.GetAttribute<ZRTMTerrainAttribute>());
        EXPECT_EQ(ZRTMPathFinder::DefaultCheckWalkable(middle), !c.blocked);
        auto path = ZRTileMapEngine::pathFinder().FindPath(*grid.tiles[0], *grid.tiles[2]);
        EXPECT_EQ(path.has_value(), !c.blocked);
        if (path) {
            EXPECT_EQ(*path, (std::vector<ZRTMTile*>{grid.tiles[0], grid.tiles[1], grid.tiles[2]}));
        }
        eng::destroy_now(*grid.mapObj);
    }
}

}  // namespace
