#pragma once
// The tile-map engine's constants, orientations and small geometry helpers.
// Orientations run counter-clockwise from North (towards higher rows); art drawn
// in five directions shows the east-facing three mirrored.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/math.h"
#include "engine/scene.h"
#include "engine/ui/rect.h"

namespace ZRTM {

enum class SpriteLayer : int32_t { Ground = 0 };
constexpr int kSpriteLayerCount = 1;

enum class Orientation : int32_t {
    North = 0,
    NorthWest = 1,
    West = 2,
    SouthWest = 3,
    South = 4,
    SouthEast = 5,
    East = 6,
    NorthEast = 7,
};

}  // namespace ZRTM

class ZRTMDefines {
public:
    ZRTMDefines() = delete;
    using Orientation = ZRTM::Orientation;

    static constexpr std::string_view bgGridLayerName = "BgGrids";
    static constexpr std::string_view tilesLayerName = "Tiles";
    static constexpr std::string_view gestureLayerName = "Gesture";
    // Indexed by SpriteLayer value.
    static constexpr std::array<std::string_view, ZRTM::kSpriteLayerCount> spriteLayerNames = {"Ground"};
    static constexpr std::string_view databasePath = "BuildOut/Maps/database.asset";
    static constexpr std::string_view splitBackgroundPath = "BuildOut/Maps/Backgrounds";
    static constexpr std::string_view tileMapLayerName = "ZRTileMap";
    // The render layer of every object the engine builds; the map camera draws only it.
    static int tileMapLayer();

    // False for values outside 0..7 too.
    static bool IsDiagonalOrientation(Orientation orientation);
    // Values outside 0..7 come back unchanged.
    static Orientation OppositeOrientation(Orientation origin);
    // Exact sign tests; v is dir.y in 2D, dir.z otherwise. The zero vector is West.
    static Orientation DirToOrientation(eng::Vec3 dir, bool is2D);
};

class ZRTMUtils {
public:
    ZRTMUtils() = delete;
    // -1 apart, 0 overlapping (touching counts), 1 a covers b, 2 b covers a.
    static int LinearIntersect(float aMin, float aMax, float bMin, float bMax);
    // The same codes for two rectangles (1: r1 covers r2).
    static int RectIntersect(const eng::Rect& r1, const eng::Rect& r2);
    // SouthEast, East and NorthEast draw as mirrored SouthWest, West and NorthWest.
    static ZRTM::Orientation MapEightDirectionsToFive(ZRTM::Orientation orientation, bool& flipX);
    // The rectangle (added when missing) with pivot and anchors (0, 0), and the
    // object at its parent's origin, scale one, no rotation: the engine's layers.
    static eng::LayoutRect& PlaceAtOrigin(eng::SceneObject& obj);
};
