/*
 * Mirrors a sprite through its scale, as the annotation of a map tile demands.
 */
#include "tilemap/TMUtils.h"

#include "tilemap/TileAnnotations.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "tilemap/engine/ZRTMTileMap.h"

void TMUtils::UpdateSpriteFlip(ZRTMSprite& sprite, int tileId) {
    ZRTMTileMap* map = ZRTileMapEngine::map();
    ZRTMTile* tile = map ? map->GetTile(tileId) : nullptr;
    const SpriteTypeAttribute* annotation = tile ? tile->GetAttribute<SpriteTypeAttribute>() : nullptr;
    if (!annotation) return;
    // The scale is set outright, not multiplied, so repeated calls do not flip the sprite back;
    // other scaling on it is overwritten.
    sprite.transform().set_local_scale(annotation->flipX ? eng::Vec3{-1, 1, 1} : eng::Vec3{1, 1, 1});
}
