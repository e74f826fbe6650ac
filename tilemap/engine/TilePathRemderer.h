#pragma once
// A walker's route drawn from two UI templates: a point marker on every tile
// but the last, showing the branches towards the previous and the next tile
// around its centre dot, and the goal marker on the last tile, as wide as the
// picture of the unit standing there. Markers sit below every other sprite.
#include <span>

#include "tilemap/engine/ZRTMPathMarkers.h"

class TilePathRemderer : public ZRTMPathMarkers {
public:
    static constexpr const char* kPointTemplate = "BuildOut/Tilemap/Prefabs/PathPoint.prefab";
    static constexpr const char* kGoalTemplate = "BuildOut/Tilemap/Prefabs/PathGoal.prefab";
    // Below every other sprite.
    static constexpr int kDrawOrder = -999;
    // Children 0..7 of a point marker are the branches by orientation.
    static constexpr int kCentreChild = 8;

    // An empty route logs "null path" and keeps the drawn one.
    void RenderPath(std::span<ZRTMTile* const> path);

private:
    void DoRenderPath(std::span<ZRTMTile* const> path);
    void RenderLine(const ZRTMTile& current, const ZRTMTile* from, const ZRTMTile* to);
    void RenderGoal(const ZRTMTile& tile);
};
