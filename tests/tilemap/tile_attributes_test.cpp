// Tile attributes (exact-type tests, derived lookups, the deferred destroy-all)
// and occupation counting over sprite footprints.
#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/tilemap_grid.h"
#include "tilemap/engine/ZRTMSprite.h"

namespace {

using testing_support::BuildTestTileMap;

// An annotation of the game's own, derived from the terrain attribute.
class MarkedTerrain : public ZRTMTerrainAttribute {};

class TileAttributesTest : public testing_support::EngineTest {
protected:
    // Only its footprint matters here.
    ZRTMSpriteImpl& Sprite(std::vector<eng::Vec2> footprint) {
        auto obj = eng::SceneObject::create("Sprite");
        auto& s = obj->add<ZRTMSpriteImpl>();
        for (eng::Vec2 offset : footprint) ZRTMSprite2DInternal::InternalAddOrRemoveOccupyTile(s, offset);
        return s;
    }
    // Tells a tile without the attribute, -1, from one whose count has fallen back to 0.
    static int Count(ZRTMTile* t) {
        auto* a = t->GetAttribute<ZRTMOccupyAttribute>();
        return a ? a->occupyCount() : -1;
    }
};

TEST_F(TileAttributesTest, ExactTypeTestsAndDerivedLookups) {
    auto grid = BuildTestTileMap(2, 2);
    ZRTMTile* tile = grid.tiles[0];
    EXPECT_FALSE(tile->hasAttributes());
    auto& terrain = tile->AddAttribute<ZRTMTerrainAttribute>();
    EXPECT_TRUE(tile->hasAttributes());
    EXPECT_EQ(terrain.tile(), tile);
    // HasAttribute compares the exact type, so a terrain attribute does not answer for its base.
    // GetAttribute below accepts derived types and finds it by the same base.
    EXPECT_FALSE(tile->HasAttribute<ZRTMAttribute>());
    EXPECT_TRUE(tile->HasAttribute<ZRTMTerrainAttribute>());
    EXPECT_EQ(tile->GetAttribute<ZRTMAttribute>(), &terrain);
    EXPECT_EQ(tile->GetAttribute(ZRTMAttributeType::Of<ZRTMAttribute>()), &terrain);
    EXPECT_EQ(tile->GetAttribute<ZRTMOccupyAttribute>(), nullptr);
    // The base type serves for lookups but cannot itself be put on a tile.
    EXPECT_THROW(tile->AddAttribute(ZRTMAttributeType::Of<ZRTMAttribute>()), eng::ArgumentError);

    // Require finds a derived one; the exact test does not count it.
    ZRTMTile* other = grid.tiles[1];
    auto& marked = other->AddAttribute<MarkedTerrain>();
    // The derived attribute satisfies the request, so no plain terrain attribute is added beside
    // it; the size of 1 below confirms that.
    EXPECT_EQ(&other->RequireAttribute<ZRTMTerrainAttribute>(), &marked);
    EXPECT_FALSE(other->HasAttribute<ZRTMTerrainAttribute>());
    EXPECT_EQ(other->attributes()->size(), 1u);
    // No occupation attribute exists yet, so this call adds one, and it goes through the overload
    // that takes the type as a value.
    ZRTMAttribute& required = other->RequireAttribute(ZRTMAttributeType::Of<ZRTMOccupyAttribute>());
    EXPECT_EQ(&required, other->GetAttribute<ZRTMOccupyAttribute>());
    EXPECT_EQ(other->attributes()->size(), 2u);

    // A destroyed attribute leaves its tile's list.
    eng::destroy_now(marked);
    EXPECT_EQ(other->GetAttribute<ZRTMTerrainAttribute>(), nullptr);
    EXPECT_EQ(other->attributes()->size(), 1u);

    // An attribute on an object without a tile registers nowhere.
    auto loose = eng::SceneObject::create("Loose");
    EXPECT_EQ(loose->add<ZRTMTerrainAttribute>().tile(), nullptr);

    // The list rebuilt from the components on the object.
    ZRTMTileInternal::InternalRefreshAttributes(*tile);
    ASSERT_NE(tile->attributes(), nullptr);
    // The terrain attribute is still on the object and is listed once, not added to its old entry.
    EXPECT_EQ(tile->attributes()->size(), 1u);
    ZRTMTileInternal::InternalRefreshAttributes(*grid.tiles[3]);
    // Without any attribute the list stays null and does not become an empty one, so callers must
    // check the pointer before using it.
    EXPECT_EQ(grid.tiles[3]->attributes(), nullptr);
}

TEST_F(TileAttributesTest, DestroyAllAttributesDefersWhilePlayingAndIgnoresRemovals) {
    auto grid = BuildTestTileMap(1, 2);
    for (bool playing : {true, false}) {
        SCOPED_TRACE(playing ? "playing" : "not playing");
        eng::App::set_playing(playing);
        ZRTMTile* tile = grid.tiles[playing ? 0 : 1];
        auto& a = tile->AddAttribute<ZRTMTerrainAttribute>();
        auto& b = tile->AddAttribute<ZRTMOccupyAttribute>();
        tile->DestroyAllAttributes();
        // The tile forgets its attributes at once in both modes; what differs is when the
        // components themselves are destroyed.
        EXPECT_FALSE(tile->hasAttributes());
        EXPECT_EQ(tile->GetAttribute<ZRTMAttribute>(), nullptr);
        eng::Ref<ZRTMTerrainAttribute> aRef(a);
        eng::Ref<ZRTMOccupyAttribute> bRef(b);
        EXPECT_EQ(aRef.is_none(), !playing) << "destroyed at the end of the frame only while playing";
        EXPECT_EQ(bRef.is_none(), !playing);
        // A later attribute is kept after the deferred destructions ran.
        auto& later = tile->AddAttribute<ZRTMOccupyAttribute>();
        // Ends the frame, which runs the destructions deferred while playing. By then the tile has
        // a new attribute, and the late removals of the old two must not take it off the list.
        step();
        EXPECT_TRUE(aRef.is_none());
        EXPECT_TRUE(bRef.is_none());
        ASSERT_TRUE(tile->hasAttributes());
        EXPECT_EQ(tile->attributes()->size(), 1u);
        EXPECT_EQ(tile->attributes()->front().attribute, &later);
    }
    // The playing flag belongs to the application, not to this test, so it is put back after the
    // second round cleared it.
    eng::App::set_playing(true);
}

TEST_F(TileAttributesTest, OccupyCountNeverGoesBelowZero) {
    auto obj = eng::SceneObject::create("Free");
    auto& occupy = obj->add<ZRTMOccupyAttribute>();
    occupy.DecreaseCount();
    EXPECT_EQ(occupy.occupyCount(), 0);
    EXPECT_FALSE(occupy.isOccupied());
    EXPECT_EQ(log->count(eng::LogLevel::Error, "occupy count less than zero"), 1);
    occupy.IncreaseCount();
    // One increase is enough after the refused decrease: the count was held at 0, whereas -1 would
    // now have risen to just 0.
    EXPECT_TRUE(occupy.isOccupied());
}

TEST_F(TileAttributesTest, FootprintsTakeAndReleaseTiles) {
    auto grid = BuildTestTileMap(10, 10);
    auto& map = *grid.map;
    // Covers its own tile and the one to the right. On a map of 10 columns, id 5 therefore takes
    // tiles 5 and 6.
    auto& wide = Sprite({{0, 0}, {1, 0}});
    map.UpdateOccupyTiles(wide, 5, true);
    EXPECT_EQ(Count(grid.tiles[5]), 1);
    EXPECT_EQ(Count(grid.tiles[6]), 1);
    // Holds the id the sprite was placed at, on the other tiles of the footprint too.
    EXPECT_EQ(grid.tiles[6]->GetAttribute<ZRTMOccupyAttribute>()->belonged, 5);
    EXPECT_EQ(Count(grid.tiles[4]), -1);

    // On the right edge only the tile itself is inside the map.
    map.UpdateOccupyTiles(wide, 9, true);
    EXPECT_EQ(Count(grid.tiles[9]), 1);
    EXPECT_EQ(Count(grid.tiles[10]), -1) << "no wrap into the next row";

    // Offsets are cut towards zero; rows go up.
    auto& tall = Sprite({{0.9f, 1.7f}, {-0.5f, 0}});
    map.UpdateOccupyTiles(tall, 5, true);
    // (0.9, 1.7) is cut to (0, 1), one row up from tile 5, which is 5 + 10 = 15. Rounding to the
    // nearest would give (1, 2) and tile 26.
    EXPECT_EQ(Count(grid.tiles[15]), 1);
    // -0.5 is cut to 0 and lands on tile 5, already held by the wide sprite; rounding down would
    // have taken tile 4.
    EXPECT_EQ(Count(grid.tiles[5]), 2);

    // Two footprints on one tile: releasing one keeps the other's count.
    map.UpdateOccupyTiles(wide, 5, false);
    EXPECT_EQ(Count(grid.tiles[5]), 1);
    // The attribute stays on a released tile with a count of 0, so the result is not -1.
    EXPECT_EQ(Count(grid.tiles[6]), 0);
    map.UpdateOccupyTiles(wide, 5, true);
    EXPECT_EQ(Count(grid.tiles[5]), 2);
    EXPECT_FALSE(log->has(eng::LogLevel::Error, "occupy count"));

    // An empty footprint takes nothing.
    map.UpdateOccupyTiles(Sprite({}), 50, true);
    EXPECT_EQ(Count(grid.tiles[50]), -1);
}

TEST_F(TileAttributesTest, SetTilesNeedsTheMapsTileCount) {
    auto grid = BuildTestTileMap(10, 10);
    // One tile short: 99 for a map of 10 * 10.
    std::vector<ZRTMTile*> fewer(grid.tiles.begin(), grid.tiles.end() - 1);
    try {
        ZRTMTileMap2DInternal::InternalSetTiles(*grid.map, fewer);
        FAIL() << "no error";
    } catch (const eng::Exception& e) {
        // The catch lets the test compare the exact message, which a plain check for a throw would
        // not do.
        EXPECT_STREQ(e.what(), "tile count not equals");
    }
    // The count has to be checked before anything is replaced, so a refused call leaves the map
    // usable.
    EXPECT_EQ(grid.map->GetTile(99), grid.tiles[99]) << "the old tiles stay";
}

}  // namespace
