/*
 * Marks map item annotations as items once the base wake-up has run.
 */
#include "tilemap/TileAnnotations.h"

void MapItemAttribute::awake() {
    SpriteTypeAttribute::awake();
    spriteType = SpriteType::Item;
}
