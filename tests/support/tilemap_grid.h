#pragma once
// A small built tile map for tests: the map object with its tile map (which
// registers with the engine facade), a world-space canvas with a raycaster,
// one tile object per cell made by the loader's CreateTiles, neighbours set,
// then the sprite layer and the gesture layer, as the builder makes them.
// Also the map camera, for tests that look through it.
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/scene.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"
#include "engine/ui/widgets.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMCamera.h"
#include "tilemap/engine/ZRTMDefines.h"
#include "tilemap/engine/ZRTMServices.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "tilemap/engine/ZRTMTileMap.h"

namespace testing_support {

struct TestTileMap {
    eng::Ref<eng::SceneObject> mapObj;
    ZRTMTileMapImpl* map = nullptr;
    std::vector<ZRTMTile*> tiles;
    std::shared_ptr<ZRTMSettings> settings;
};

inline TestTileMap BuildTestTileMap(int rows, int columns, std::unordered_set<int> mountains = {}, int tileSize = 64) {
    TestTileMap out;
    out.settings = std::make_shared<ZRTMSettings>();
    out.settings->tileSize = tileSize;
    out.settings->verticalTileCount = rows;
    out.settings->horizonTileCount = columns;
    out.settings->mapName = "TestMap";
    out.settings->terrains = std::move(mountains);
    out.mapObj = eng::SceneObject::create(out.settings->mapName);
    out.mapObj->set_layer(ZRTMDefines::tileMapLayer());
    out.map = &out.mapObj->add<ZRTMTileMapImpl>();
    ZRTMTileMap2DInternal::InternalInitialize(*out.map, tileSize, rows, columns);
    ZRTMTileMap2DInternal::InternalSetMapSetting(*out.map, out.settings);
    auto canvasObj = eng::SceneObject::create("Canvas", &out.mapObj->transform());
    auto& rect = canvasObj->add<eng::LayoutRect>();
    rect.set_pivot({0, 0});
    rect.set_anchor_min({0, 0});
    rect.set_anchor_max({0, 0});
    rect.set_size_delta({out.map->width(), out.map->depth()});
    auto& canvas = canvasObj->add<eng::Canvas>();
    canvas.render_mode = eng::Canvas::RenderMode::World;
    canvasObj->add<eng::GraphicRaycaster>();
    ZRTMTileMap2DInternal::InternalSetCanvas(*out.map, &canvas);
    out.tiles = ZRTileMapEngine::resourceLoader().CreateTiles(*canvasObj, *out.settings, *out.map);
    ZRTMTileMap2DInternal::InternalSetTiles(*out.map, out.tiles);
    ZRTMTileMap2DInternal::InternalCreateSpritesLayer(*out.map);
    ZRTMTileMap2DInternal::InternalCreateGestureLayer(*out.map);
    return out;
}

// The map camera on its own object: the engine camera and ZRTMCameraImpl,
// which registers itself as the facade's camera. Build the map first; the
// orthographic size becomes tileSize × 0.5 × cameraDefaultViewHeight.
inline eng::Camera& AddMapCamera(eng::SceneObject& obj) {
    auto& camera = obj.require<eng::Camera>();
    obj.add<ZRTMCameraImpl>();
    return camera;
}

// A 64×64 sprite with an image, anchored at (0.5, 0): placed on a tile it
// stands at the middle of the tile's bottom edge. With a map it joins the
// map's sprite layer at once.
inline ZRTMSpriteImpl& MakeTestSprite(const std::string& name) {
    auto obj = eng::SceneObject::create(name);
    auto& rect = obj->add<eng::LayoutRect>();
    rect.set_anchor_min({0.5f, 0});
    rect.set_anchor_max({0.5f, 0});
    rect.set_pivot({0.5f, 0});
    rect.set_size_delta({64, 64});
    obj->add<eng::Image>();
    return obj->add<ZRTMSpriteImpl>();
}

// The screen pixel (from the bottom left) that shows the map position
// through the facade's map camera: where a tap lands on it.
inline eng::Vec2 MapScreenPoint(eng::Vec3 mapPosition) {
    ZRTMCamera* camera = ZRTileMapEngine::camera();
    if (!camera) return {};
    return camera->TransformToScreenPosition({eng::Screen::width(), eng::Screen::height()}, mapPosition);
}

}  // namespace testing_support
