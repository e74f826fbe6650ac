/*
 * Draws a route by cloning the owner's sprite templates onto the map. RenderPath checks its input,
 * clears what was drawn and hands over to DoRenderPath, which gives the last tile the goal sprite
 * and sends the others to one of two RenderLine forms, chosen by the map's tag. Both forms place
 * their markers through Clone, which also lists them with the base class, so that trimming and
 * clearing can find them. The three-marker form reads the offset table, so DoRenderPath fills that
 * before it draws.
 */
#include "tilemap/engine/ZRTMPathRenderer.h"

#include "engine/log.h"
#include "engine/scene.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "tilemap/engine/ZRTMTile.h"

using ZRTM::Orientation;

namespace {
bool UsableDirectionCount(size_t n) { return n == 5 || n == 8; }
}  // namespace

void ZRTMPathRenderer::RenderPath(std::span<ZRTMTile* const> path, PathSpriteStyle pathStyle, bool isRedGoal) {
    if (path.empty()) {
        eng::log::info("null path");
        return;
    }
    if (pathStyle == PathSpriteStyle::Direction) {
        if (directionLineSprites.empty()) {
            eng::log::error("none directionLineSprites");
            return;
        }
        if (!UsableDirectionCount(directionLineSprites.size())) {
            eng::log::error("only support 8 directions or 5 directions(+3 mirror) sprites");
            return;
        }
    } else if (pathStyle == PathSpriteStyle::Dot && !dotSprite) {
        eng::log::warning("none dotSprite");
        return;
    }
    if (isRedGoal && !redGoalSprite) {
        eng::log::warning("none redGoalSprite");
        return;
    }
    if (!isRedGoal && !normalGoalSprite) {
        eng::log::warning("none normalGoalSprite");
        return;
    }
    // The route passed in must not be a view of currentPath(), because that list is emptied here
    // before DoRenderPath copies the span.
    if (!_currentPath.empty() || !_renderingSprites.empty()) ClearPath();
    DoRenderPath(path, pathStyle, isRedGoal);
}

void ZRTMPathRenderer::ClearPath() {
    ZRTMPathMarkers::ClearPath();
    _littleTileDirection.clear();
}

// Relies on RenderPath's checks: the goal and dot templates are dereferenced without another test.
// The offsets are set again on each draw because ClearPath empties them.
void ZRTMPathRenderer::DoRenderPath(std::span<ZRTMTile* const> path, PathSpriteStyle pathStyle, bool isRedGoal) {
    // The x offsets are 63, not 64.
    _littleTileDirection = {
        {Orientation::North, {0, 64, 0}},      {Orientation::South, {0, -64, 0}},
        {Orientation::West, {-63, 0, 0}},      {Orientation::East, {63, 0, 0}},
        {Orientation::NorthEast, {63, 64, 0}}, {Orientation::SouthEast, {63, -64, 0}},
        {Orientation::NorthWest, {-63, 64, 0}}, {Orientation::SouthWest, {-63, -64, 0}},
    };
    _currentPath.assign(path.begin(), path.end());
    const eng::SceneObject* mapObject = ZRTileMapEngine::mapObject();
    // Without usable direction templates (a Dot route) the main city draws
    // the plain line too.
    const bool threeTile = mapObject && mapObject->tag() == kMainCityTag &&
                           UsableDirectionCount(directionLineSprites.size());
    const size_t n = path.size();
    for (size_t i = 0; i < n; ++i) {
        // A route of one tile gets just the goal. With all templates present, four tiles give 4
        // markers in the plain form and 2 + 3 + 3 + 1 = 9 in the main city, as the first tile has
        // no incoming line.
        if (i + 1 == n) {
            const ZRTMSprite& goal = *(isRedGoal ? redGoalSprite : normalGoalSprite);
            Clone(goal, false).set_locationTile(path[i]->id());
        } else if (threeTile) {
            RenderLine(i > 0 ? path[i - 1] : nullptr, *path[i], *path[i + 1]);
        } else {
            RenderLine(*path[i], *path[i + 1], pathStyle);
        }
    }
}

ZRTMSprite* ZRTMPathRenderer::DirectionTemplate(Orientation o, bool& flipX) const {
    flipX = false;
    // The orientation's numeric value is the index, so eight templates must be listed in the
    // enum's order.
    size_t index = static_cast<size_t>(o);
    if (directionLineSprites.size() == 5) index = static_cast<size_t>(ZRTMUtils::MapEightDirectionsToFive(o, flipX));
    return index < directionLineSprites.size() ? directionLineSprites[index].get() : nullptr;
}

ZRTMSprite& ZRTMPathRenderer::Clone(const ZRTMSprite& sprite, bool flipX) {
    eng::Ref<eng::SceneObject> obj = eng::instantiate(sprite.owner());
    ZRTMSprite* clone = obj->get<ZRTMSprite>();
    // Only the implementation type can be mirrored; another kind of sprite stays as its template
    // is.
    if (flipX)
        if (auto* impl = dynamic_cast<ZRTMSpriteImpl*>(clone)) impl->SetFlipX(true);
    Append(*clone);
    return *clone;
}

void ZRTMPathRenderer::RenderLine(const ZRTMTile& from, const ZRTMTile& to, PathSpriteStyle style) {
    if (style == PathSpriteStyle::Direction) {
        bool flipX = false;
        ZRTMSprite* t = DirectionTemplate(to.GetRelativeOrientation(from), flipX);
        if (t) Clone(*t, flipX).set_locationTile(from.id());
    } else if (style == PathSpriteStyle::Dot) {
        Clone(*dotSprite, false).set_locationTile(from.id());
    }
}

void ZRTMPathRenderer::RenderLine(const ZRTMTile* lastTile, const ZRTMTile& thisTile, const ZRTMTile& nextTile) {
    const Orientation o = nextTile.GetRelativeOrientation(thisTile);
    const eng::Vec3 centre = thisTile.mapPosition();
    bool flipX = false;
    if (lastTile) {
        ZRTMSprite* incoming = DirectionTemplate(thisTile.GetRelativeOrientation(*lastTile), flipX);
        // The offset points back while the sprite points forward: on a walk east, the incoming
        // east line sits at the centre plus (-63, 0, 0), and the outgoing ones at the centre and
        // at plus (63, 0, 0).
        const eng::Vec3 towardsLast = _littleTileDirection[lastTile->GetRelativeOrientation(thisTile)];
        if (incoming) Clone(*incoming, flipX).set_mapPosition(centre + towardsLast);
    }
    // DirectionTemplate resets flipX, so a mirrored incoming line does not affect the outgoing
    // one.
    ZRTMSprite* outgoing = DirectionTemplate(o, flipX);
    if (!outgoing) return;
    Clone(*outgoing, flipX).set_mapPosition(centre);
    Clone(*outgoing, flipX).set_mapPosition(centre + _littleTileDirection[o]);
}
