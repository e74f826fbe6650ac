#pragma once
// Tile annotations: attributes that the tile objects of a map's assets carry
// to say what a tile stands for and whether a sprite on it is mirrored. They
// register with their tile when they wake, like every tile attribute, and
// the tile's lookup finds them by their kind or a kind they derive from.
#include <cstdint>

#include "tilemap/engine/ZRTMTile.h"

enum class SpriteType : int32_t { None = 0, Item = 1 };

class SpriteTypeAttribute : public ZRTMAttribute {
public:
    int32_t ID = 0;
    // A sprite standing on this tile is mirrored horizontally.
    bool flipX = false;
    SpriteType spriteType = SpriteType::None;
};

class MapItemAttribute : public SpriteTypeAttribute {
protected:
    void awake() override;
};
class NPCAttribute : public SpriteTypeAttribute {};
class PickupAttribute : public SpriteTypeAttribute {};
class BuildingAttribute : public SpriteTypeAttribute {};
class BattleAttribute : public SpriteTypeAttribute {};

class BornPlaceAttribute : public ZRTMAttribute {
public:
    int32_t ID = 0;
};
