#pragma once
// The tile-map engine as the UI reads it: the loaded map (none while no map is
// loaded) and the map's camera. The map layer fills them in.
#include <memory>

#include "engine/object.h"
#include "engine/ui/camera.h"

class ZRTileMap {};

// The map's camera object; `tmCamera` is its engine camera.
struct ZRTileMapCamera {
    eng::Ref<eng::Camera> tmCamera;
};

class ZRTileMapEngine {
public:
    ZRTileMapEngine() = delete;
    static std::shared_ptr<ZRTileMap> map();
    static std::shared_ptr<ZRTileMapCamera> camera();
    // Set by the map layer when a map is loaded or dropped.
    static void SetMap(std::shared_ptr<ZRTileMap> map, std::shared_ptr<ZRTileMapCamera> camera);
};

// The view of one map unit, and one map tile: argument types of UI event channels.
class TileUnitItem {};
class ZRTMTile {};
