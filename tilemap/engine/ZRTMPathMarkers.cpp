/*
 * Trims a drawn route behind the walker and tears it down again, working on the marker list that
 * the drawers fill through Append; each reference is tested first, as a destroyed marker reads as
 * null.
 */
#include "tilemap/engine/ZRTMPathMarkers.h"

#include <fmt/format.h>

#include "engine/log.h"
#include "engine/scene.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "tilemap/engine/ZRTMTile.h"
#include "tilemap/engine/ZRTMTileMap.h"

void ZRTMPathMarkers::UpdateElapsedPath(eng::Vec3 currentMapPosition) {
    ZRTMTileMap* map = ZRTileMapEngine::map();
    ZRTMTile* t = map ? map->GetTile(currentMapPosition) : nullptr;
    if (!t) {
        eng::log::warning(fmt::format("UpdateElapsedPath: position out of map, position:({}, {}, {})",
                                      currentMapPosition.x, currentMapPosition.y, currentMapPosition.z));
        return;
    }
    // Goes in route order and stops at the first marker on the walker's tile; when no marker
    // stands there, the whole route ends up hidden.
    for (auto& ref : _renderingSprites) {
        ZRTMSprite* marker = ref.get();
        if (!marker) continue;
        if (marker->locationTile() != t->id()) {
            marker->Hide();
            continue;
        }
        // With a tile size of 100, the marker goes once the walker is closer than 20 units to the
        // tile's centre.
        if ((t->mapPosition() - currentMapPosition).magnitude() < static_cast<float>(map->tileSize()) * 0.2f)
            marker->Hide();
        break;
    }
}

void ZRTMPathMarkers::ClearPath() {
    _currentPath.clear();
    for (auto& ref : _renderingSprites)
        if (ZRTMSprite* marker = ref.get()) eng::destroy(marker->owner());
    _renderingSprites.clear();
}

std::vector<ZRTMSprite*> ZRTMPathMarkers::renderingSprites() const {
    std::vector<ZRTMSprite*> out;
    out.reserve(_renderingSprites.size());
    for (const auto& ref : _renderingSprites) out.push_back(ref.get());
    return out;
}
