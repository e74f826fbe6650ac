#pragma once
// A route drawn with sprite templates its owner supplies: dots or direction
// lines (8 templates by orientation, or 5 with the east-facing three drawn as
// mirrored west-facing ones) and a normal or red goal. On the main city's map
// (tagged "MainCityTM") every tile but the last gets three direction markers:
// the incoming line at the edge towards the previous tile, and the outgoing
// line at the centre and at the edge towards the next tile.
#include <map>
#include <span>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "tilemap/engine/ZRTMDefines.h"
#include "tilemap/engine/ZRTMPathMarkers.h"

class ZRTMSprite;

class ZRTMPathRenderer : public ZRTMPathMarkers {
public:
    using Orientation = ZRTM::Orientation;
    enum class PathSpriteStyle : int32_t { Dot = 0, Direction = 1 };

    static constexpr const char* kMainCityTag = "MainCityTM";

    eng::Ref<ZRTMSprite> dotSprite;
    std::vector<eng::Ref<ZRTMSprite>> directionLineSprites;
    eng::Ref<ZRTMSprite> normalGoalSprite;
    eng::Ref<ZRTMSprite> redGoalSprite;

    // Checks the route and the templates first; a failed check logs and keeps
    // the drawn route.
    void RenderPath(std::span<ZRTMTile* const> path, PathSpriteStyle pathStyle, bool isRedGoal);
    void ClearPath() override;

    // Marker offsets by orientation, in map units; filled while a route is drawn.
    const std::map<Orientation, eng::Vec3>& littleTileDirection() const { return _littleTileDirection; }

private:
    void DoRenderPath(std::span<ZRTMTile* const> path, PathSpriteStyle pathStyle, bool isRedGoal);
    void RenderLine(const ZRTMTile& from, const ZRTMTile& to, PathSpriteStyle style);
    void RenderLine(const ZRTMTile* lastTile, const ZRTMTile& thisTile, const ZRTMTile& nextTile);
    // The direction template for an orientation and whether it is mirrored.
    ZRTMSprite* DirectionTemplate(Orientation o, bool& flipX) const;
    // A clone of the template, appended to the markers.
    ZRTMSprite& Clone(const ZRTMSprite& sprite, bool flipX);

    std::map<Orientation, eng::Vec3> _littleTileDirection;
};
