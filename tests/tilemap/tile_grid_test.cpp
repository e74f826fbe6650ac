// The tile grid: ids, centres, position lookups, ranges, circles, relative
// orientations and neighbours, on grids built by the loader; and the engine's
// orientation and overlap utilities.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/engine_fixture.h"
#include "tests/support/tilemap_grid.h"
#include "tilemap/engine/ZRTMDefines.h"

namespace {

using ZRTM::Orientation;
using testing_support::BuildTestTileMap;

// A null pointer becomes -999, a number no tile has, so a list holding a null fails its comparison
// with a readable value instead of crashing the test.
std::vector<int> Ids(const std::vector<ZRTMTile*>& tiles) {
    std::vector<int> out;
    for (auto* t : tiles) out.push_back(t ? t->id() : -999);
    return out;
}

class TileGridTest : public testing_support::EngineTest {};

// Ids run row by row from the lower left: id = row * columns + column, so row 3, column 7 of ten
// columns is 3 * 10 + 7 = 37. A centre lies half a tile of 64 past the tile's corner, which gives
// 1 * 64 + 32 = 96 on both axes for tile 11.
TEST_F(TileGridTest, IdsCentresAndPositionLookupsOnTenByTen) {
    auto grid = BuildTestTileMap(10, 10);
    auto& map = *grid.map;
    EXPECT_EQ(map.tileCount(), 100);
    EXPECT_EQ(map.width(), 640);
    EXPECT_EQ(map.depth(), 640);
    EXPECT_EQ(map.GetTile(0)->mapPosition(), (eng::Vec3{32, 32, 0}));
    ZRTMTile* t11 = map.GetTile(11);
    EXPECT_EQ(t11->row(), 1);
    EXPECT_EQ(t11->column(), 1);
    EXPECT_EQ(t11->mapPosition(), (eng::Vec3{96, 96, 0}));
    EXPECT_EQ(t11->owner().name(), "1_1");
    EXPECT_EQ(map.GetTile(3, 7)->id(), 37);

    // The wrap is easy to make: (-10, 100) has column -1 and row 1, and 1 * 10 - 1 = 9 is a valid
    // id in the row below. The bounds therefore have to be checked on the position, before an id
    // is computed.
    struct Case {
        float x, y;
        int id;
    };
    // Edges belong to the last column or row, inner boundaries to the tile right/above;
    // left of or below the map is off the map (it would wrap into the row below).
    for (const Case& c : std::vector<Case>{{640, 640, 99}, {64, 0, 1}, {641, 10, -1}, {0, 0, 0}, {63.9f, 63.9f, 0},
                                           {64, 64, 11}, {10, 641, -1}, {-10, 100, -1}, {100, -0.5f, -1}}) {
        EXPECT_EQ(map.MapPositionToTileID(c.x, c.y), c.id) << c.x << "," << c.y;
    }
    EXPECT_TRUE(map.IsInsideMap(640, 640));
    EXPECT_FALSE(map.IsInsideMap(-0.1f, 5));
    // The position lookup uses x and y only, so a height of 7 changes nothing. It keeps the same
    // edge rule as the id lookup: 640 still belongs to tile 99, and -0.1 gives a null tile.
    EXPECT_EQ(map.GetTile(eng::Vec3{640, 640, 7})->id(), 99);
    EXPECT_EQ(map.GetTile(eng::Vec3{-0.1f, 5, 0}), nullptr);

    // Row and column are checked one by one against the grid. Row 0, column -1 is refused for the
    // column, and row 10 is the first row past the end. The tile getters turn the same refusals
    // into null.
    EXPECT_EQ(map.RowColumnToTileID(10, 0), -1);
    EXPECT_EQ(map.RowColumnToTileID(0, -1), -1);
    EXPECT_EQ(map.GetTile(10, 0), nullptr);
    EXPECT_EQ(map.GetTile(-1), nullptr);
    EXPECT_EQ(map.GetTile(100), nullptr);
}

// A rectangle is given as x, y, width, height, and the tiles come column by column, each column
// from the bottom row up. That is why the full list begins 0, 10, 20 and not 0, 1, 2. Callers that
// depend on the order depend on this one.
TEST_F(TileGridTest, RectangleAndCircleRanges) {
    auto grid = BuildTestTileMap(10, 10);
    auto& map = *grid.map;
    EXPECT_TRUE(map.GetTilesInRange(eng::Rect{-100, -100, 50, 50}).empty());
    auto all = Ids(map.GetTilesInRange(eng::Rect{0, 0, 640, 640}));
    ASSERT_EQ(all.size(), 100u);
    EXPECT_EQ(std::vector<int>(all.begin(), all.begin() + 10), (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90}));
    // The rectangle spans 60 to 68 on both axes, so it crosses the boundary at 64 and touches four
    // tiles.
    EXPECT_EQ(Ids(map.GetTilesInRange(eng::Rect{60, 60, 8, 8})), (std::vector<int>{0, 10, 1, 11}));
    // Clamped to the map; a rectangle shrunk to a point is nothing.
    EXPECT_EQ(Ids(map.GetTilesInRange(eng::Rect{600, 600, 100, 100})), (std::vector<int>{99}));
    // As a point, (640, 640) belongs to tile 99, but as a rectangle it keeps no size after
    // clamping to the map, so the result is empty.
    EXPECT_TRUE(map.GetTilesInRange(eng::Rect{640, 640, 10, 10}).empty());

    EXPECT_EQ(Ids(map.GetTilesInRange(eng::Vec2{32, 32}, 10)), (std::vector<int>{0}));
    // From (60, 60) the tile edges at 64 are 4 away, but the corner shared with tile 11 is sqrt(4
    // * 4 + 4 * 4), about 5.66, away. Radius 6 reaches that corner and radius 5 does not, so the
    // test is against the true circle and not its bounding square.
    EXPECT_EQ(Ids(map.GetTilesInRange(eng::Vec2{60, 60}, 6)), (std::vector<int>{0, 10, 1, 11}));
    EXPECT_EQ(Ids(map.GetTilesInRange(eng::Vec2{60, 60}, 5)), (std::vector<int>{0, 10, 1}));
    EXPECT_TRUE(map.GetTilesInRange(eng::Vec2{-100, -100}, 5).empty());
}

// The answer says where the tile it is asked on lies as seen from the argument, not the other way
// round. Tile (0, 0) is below and left of (1, 1), hence SouthWest. Swapping the two tiles gives
// the opposite direction.
TEST_F(TileGridTest, RelativeOrientationOfAnyTwoTiles) {
    auto grid = BuildTestTileMap(10, 10);
    auto& map = *grid.map;
    ZRTMTile* origin = map.GetTile(0, 0);
    EXPECT_EQ(origin->GetRelativeOrientation(*map.GetTile(1, 1)), Orientation::SouthWest);
    EXPECT_EQ(origin->GetRelativeOrientation(*map.GetTile(0, 3)), Orientation::West);
    EXPECT_EQ(map.GetTile(5, 2)->GetRelativeOrientation(*map.GetTile(1, 2)), Orientation::North);
    // Only the signs of the row and column differences count: four rows up and two columns right
    // is still NorthEast, although the tiles are on no common diagonal line.
    EXPECT_EQ(map.GetTile(5, 4)->GetRelativeOrientation(*map.GetTile(1, 2)), Orientation::NorthEast);
    EXPECT_EQ(map.GetTile(1, 4)->GetRelativeOrientation(*map.GetTile(1, 2)), Orientation::East);
    EXPECT_EQ(map.GetTile(0, 4)->GetRelativeOrientation(*map.GetTile(1, 2)), Orientation::SouthEast);
    EXPECT_TRUE(map.GetTile(2, 2)->IsDiagonalTile(*map.GetTile(1, 1)));
    EXPECT_FALSE(map.GetTile(2, 2)->IsDiagonalTile(*map.GetTile(1, 2)));

    // A tile has no direction to itself. The call logs an error and still returns North, so a
    // caller can't tell this case from a real North by the result alone.
    EXPECT_EQ(origin->GetRelativeOrientation(*origin), Orientation::North);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "can not pass tile itself"));

    // The two sides are the tiles that share an edge with both ends of a diagonal step. The first
    // keeps the row of the starting tile and the second keeps its column.
    ZRTMTile *side1 = nullptr, *side2 = nullptr;
    map.GetTile(2, 2)->GetDiagonalSideNeighbors(*map.GetTile(3, 3), side1, side2);
    EXPECT_EQ(side1, map.GetTile(2, 3));
    EXPECT_EQ(side2, map.GetTile(3, 2));
    // The same two variables still hold tiles from the call before, so the null checks show that a
    // straight step overwrites both outputs and does not leave them as they were.
    map.GetTile(2, 2)->GetDiagonalSideNeighbors(*map.GetTile(3, 2), side1, side2);
    EXPECT_EQ(side1, nullptr);
    EXPECT_EQ(side2, nullptr);
}

// The order is North and then clockwise. With four columns the offsets for tile 6 are +4, +5, +1,
// -3, -4, -5, -1 and +3. Neighbours beyond the edge are left out, not listed as null, so the
// position in the span does not tell the direction for edge tiles.
TEST_F(TileGridTest, NeighboursInCompassOrderOnThreeByFour) {
    auto grid = BuildTestTileMap(3, 4);
    auto& map = *grid.map;
    struct Case {
        int id;
        std::vector<int> neighbours;
    };
    // Tile 3 ends the first row. Its id plus one is tile 4, which starts the next row and must not
    // appear among its neighbours.
    for (const Case& c : std::vector<Case>{{6, {10, 11, 7, 3, 2, 1, 5, 9}},
                                           {0, {4, 5, 1}},
                                           {11, {7, 6, 10}},
                                           {3, {7, 2, 6}},
                                           {1, {5, 6, 2, 0, 4}},
                                           {9, {10, 6, 5, 4, 8}}}) {
        auto span = map.GetTile(c.id)->neighbors();
        EXPECT_EQ(Ids(std::vector<ZRTMTile*>(span.begin(), span.end())), c.neighbours) << "tile " << c.id;
    }
    ZRTMTile* t6 = map.GetTile(6);
    EXPECT_EQ(t6->owner().name(), "1_2");
    // Row 1, column 2 has its centre at (2.5 * 64, 1.5 * 64) = (160, 96), while the anchored
    // position below is the tile's lower left corner, (2 * 64, 1 * 64) = (128, 64).
    EXPECT_EQ(t6->mapPosition(), (eng::Vec3{160, 96, 0}));
    EXPECT_EQ(t6->owner().get<eng::LayoutRect>()->anchored_position(), (eng::Vec2{128, 64}));
    EXPECT_EQ(t6->owner().layer(), ZRTMDefines::tileMapLayer());
    EXPECT_EQ(t6->owner().transform().parent()->owner().name(), "Tiles");

    // Tile (0, 0) of a 2 x 2 grid: North, NorthEast, East.
    auto small = BuildTestTileMap(2, 2);
    auto span = small.map->GetTile(0)->neighbors();
    EXPECT_EQ(Ids(std::vector<ZRTMTile*>(span.begin(), span.end())), (std::vector<int>{2, 3, 1}));
}

// The list given to the builder holds the ids that get a high mountain. The other tiles have no
// terrain attribute, so code that asks for one must expect null.
TEST_F(TileGridTest, MountainTerrainsAndRevealerRadius) {
    auto grid = BuildTestTileMap(3, 3, {4, 8});
    for (ZRTMTile* t : grid.tiles) {
        auto* terrain = t->terrianAttribute();
        if (t->id() == 4 || t->id() == 8) {
            ASSERT_NE(terrain, nullptr) << t->id();
            EXPECT_EQ(terrain->landform(), ZRTMTerrainAttribute::Landform::HighMountain);
        } else {
            EXPECT_EQ(terrain, nullptr) << t->id();
        }
    }
    eng::Vec3 position;
    float radius = 0;
    EXPECT_TRUE(static_cast<ZRTMTileImpl*>(grid.tiles[4])->CheckIsValid(position, radius));
    EXPECT_EQ(position, (eng::Vec3{96, 96, 0}));
    // The radius is 192, which is three tiles of 64. The 3 x 3 map is also 192 wide, so this value
    // alone does not show which of the two it is derived from.
    EXPECT_EQ(radius, 192);
    EXPECT_EQ(Ids(grid.map->GetTilesWithAttribute<ZRTMTerrainAttribute>()), (std::vector<int>{4, 8}));
}

// The flag picks the second axis: true reads x and y, false reads x and z. With false, {0, 5, -3}
// is South because z is negative and the 5 is ignored. There is no rounding to the nearest
// direction, so a y of 0.001 is enough to make East into NorthEast.
TEST(TileMapUtilities, OrientationsAndOverlaps) {
    using D = ZRTMDefines;
    EXPECT_EQ(D::DirToOrientation({0, 0, 0}, true), Orientation::West);
    EXPECT_EQ(D::DirToOrientation({1, 0.001f, 0}, true), Orientation::NorthEast);
    EXPECT_EQ(D::DirToOrientation({0, 5, -3}, false), Orientation::South);
    EXPECT_EQ(D::DirToOrientation({2, 0, 0}, true), Orientation::East);
    EXPECT_EQ(D::DirToOrientation({0, 1, 0}, true), Orientation::North);
    EXPECT_EQ(D::DirToOrientation({-1, -1, 0}, true), Orientation::SouthWest);

    // The eight values go round the compass, so the opposite is four steps on, modulo eight, and
    // the odd ones are diagonals. Reordering the enum would break this arithmetic.
    for (int o = 0; o < 8; ++o) {
        auto orientation = static_cast<Orientation>(o);
        EXPECT_EQ(static_cast<int>(D::OppositeOrientation(orientation)), (o + 4) % 8);
        EXPECT_EQ(D::OppositeOrientation(D::OppositeOrientation(orientation)), orientation);
        EXPECT_EQ(D::IsDiagonalOrientation(orientation), o % 2 == 1) << o;
        // Five drawn directions serve eight facings: 5, 6 and 7 use 3, 2 and 1 mirrored. The flag
        // starts as true so that the check for 0 to 4 proves the call writes false.
        bool flip = true;
        const int five = static_cast<int>(ZRTMUtils::MapEightDirectionsToFive(orientation, flip));
        EXPECT_EQ(five, o < 5 ? o : 8 - o) << o;
        EXPECT_EQ(flip, o >= 5) << o;
    }
    // A value outside the eight comes back unchanged; the modulo rule would have turned 9 into 5.
    // It is not a diagonal either, although it is odd.
    EXPECT_EQ(static_cast<int>(D::OppositeOrientation(static_cast<Orientation>(9))), 9);
    EXPECT_FALSE(D::IsDiagonalOrientation(static_cast<Orientation>(9)));

    // The codes are 1 when a contains b, 2 when b contains a, 0 when they overlap in part or only
    // touch, and -1 when they are apart. Equal ranges contain each other and report 1, so that
    // check comes before the one for 2.
    struct Linear {
        float aMin, aMax, bMin, bMax;
        int code;
    };
    for (const Linear& c : std::vector<Linear>{{0, 1, 1, 2, 0}, {0, 4, 1, 2, 1}, {1, 2, 0, 4, 2}, {0, 1, 2, 3, -1},
                                               {2, 3, 0, 1, -1}, {0, 2, 0, 2, 1}, {1, 3, 0, 2, 0}})
        EXPECT_EQ(ZRTMUtils::LinearIntersect(c.aMin, c.aMax, c.bMin, c.bMax), c.code)
            << c.aMin << " " << c.aMax << " " << c.bMin << " " << c.bMax;

    const eng::Rect r{0, 0, 10, 10};
    EXPECT_EQ(ZRTMUtils::RectIntersect(r, r), 1);
    // The codes of both axes are combined. In x the second rectangle, -5 to 15, contains the
    // first, but in y, 5 to 15, it only overlaps, so the whole is a partial overlap. In the last
    // check below, y lies inside but x is apart, and apart wins.
    EXPECT_EQ(ZRTMUtils::RectIntersect(r, eng::Rect{-5, 5, 20, 10}), 0);
    EXPECT_EQ(ZRTMUtils::RectIntersect(r, eng::Rect{2, 2, 3, 3}), 1);
    EXPECT_EQ(ZRTMUtils::RectIntersect(eng::Rect{2, 2, 3, 3}, r), 2);
    EXPECT_EQ(ZRTMUtils::RectIntersect(r, eng::Rect{20, 0, 3, 3}), -1);
}

// The source differs from the target in both switches and in the terrain set, so a field that is
// wrongly copied shows up. A new setting has to be placed on one side of this split: map data is
// copied, while fow, candela and terrains stay with the target.
TEST(TileMapSettings, CopyFromKeepsTheLayerSwitchesAndTerrains) {
    ZRTMSettings source;
    source.tileSize = 64;
    source.verticalTileCount = 8;
    source.horizonTileCount = 10;
    source.mapName = "m";
    source.mapFolder = "f";
    source.bgRawPath = "bg";
    source.cameraDefaultViewHeight = 6;
    source.fow = true;
    source.candela = true;
    source.terrains = std::unordered_set<int32_t>{1};
    ZRTMSettings target;
    target.terrains = std::unordered_set<int32_t>{7};
    target.CopyFrom(source);
    EXPECT_EQ(target.tileSize, 64);
    EXPECT_EQ(target.verticalTileCount, 8);
    EXPECT_EQ(target.horizonTileCount, 10);
    EXPECT_EQ(target.mapName, "m");
    EXPECT_EQ(target.mapFolder, "f");
    EXPECT_EQ(target.bgRawPath, "bg");
    EXPECT_EQ(target.cameraDefaultViewHeight, 6);
    EXPECT_FALSE(target.fow);
    EXPECT_FALSE(target.candela);
    EXPECT_EQ(target.terrains, (std::unordered_set<int32_t>{7}));
}

}  // namespace
