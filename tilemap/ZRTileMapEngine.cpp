#include "tilemap/ZRTileMapEngine.h"

#include "engine/runtime.h"

namespace {
struct Loaded {
    std::shared_ptr<ZRTileMap> map;
    std::shared_ptr<ZRTileMapCamera> camera;
};
}  // namespace

std::shared_ptr<ZRTileMap> ZRTileMapEngine::map() { return eng::reset_static<Loaded>().map; }
std::shared_ptr<ZRTileMapCamera> ZRTileMapEngine::camera() { return eng::reset_static<Loaded>().camera; }
void ZRTileMapEngine::SetMap(std::shared_ptr<ZRTileMap> map, std::shared_ptr<ZRTileMapCamera> camera) {
    eng::reset_static<Loaded>() = Loaded{std::move(map), std::move(camera)};
}
