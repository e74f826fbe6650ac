/*
 * Keeps a list of tint colours and an enabled flag per tile id and draws them, with the tile grid,
 * as debug shapes. awake() sizes both arrays from the map and builds one square mesh that all
 * tinted tiles share. The tint methods only change the arrays; OnDrawGizmos reads them on each
 * pass and mixes a tile's tints through GetTileColor. The two arrays have the same length, so one
 * id check covers both.
 */
#include "tilemap/engine/ZRTMGizmosDrawer.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "tilemap/engine/ZRTMTile.h"
#include "tilemap/engine/ZRTMTileMap.h"

void ZRTMGizmosDrawer::awake() {
    _tileMap = owner().get<ZRTMTileMapImpl>();
    const ZRTMTileMapImpl* map = _tileMap.get();
    ResetArrays(map ? map->tileCount() : 0);
    // Half a tile, so the square is centred on its origin and can be placed directly at a tile's
    // map position. A tile size of 64 gives corners at -32 and 32.
    const float h = (map ? static_cast<float>(map->tileSize()) : 0) / 2;
    _tileQuad = std::make_shared<eng::DebugMesh>();
    _tileQuad->vertices = {{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}};
    _tileQuad->triangles = {0, 1, 2, 0, 2, 3};
    _tileQuad->recalculate_normals();
}

// Drops all existing tints; a negative count gives empty arrays.
void ZRTMGizmosDrawer::ResetArrays(int tileCount) {
    const size_t n = tileCount > 0 ? static_cast<size_t>(tileCount) : 0;
    _tileColors.assign(n, {});
    _tileColorEnables.assign(n, false);
}

bool ZRTMGizmosDrawer::CheckTileId(int tileId) const {
    if (tileId >= 0 && static_cast<size_t>(tileId) < _tileColorEnables.size()) return true;
    eng::log::error("tile id out of map: " + std::to_string(tileId), this);
    return false;
}

void ZRTMGizmosDrawer::TintTileColor(int tileId, eng::Color color) {
    if (!CheckTileId(tileId)) return;
    // Equal colours are stored again, so tinting twice with one colour multiplies it twice and
    // needs two removals.
    _tileColors[static_cast<size_t>(tileId)].push_back(color);
    _tileColorEnables[static_cast<size_t>(tileId)] = true;
}

void ZRTMGizmosDrawer::UnTintTileColor(int tileId, eng::Color color) {
    if (!CheckTileId(tileId)) return;
    auto& list = _tileColors[static_cast<size_t>(tileId)];
    if (auto it = std::find(list.begin(), list.end(), color); it != list.end()) list.erase(it);
}

void ZRTMGizmosDrawer::ClearTileColor(int tileId) {
    if (!CheckTileId(tileId)) return;
    _tileColorEnables[static_cast<size_t>(tileId)] = false;
    _tileColors[static_cast<size_t>(tileId)].clear();
}

void ZRTMGizmosDrawer::ClearAllTilesColor() { std::fill(_tileColorEnables.begin(), _tileColorEnables.end(), false); }

eng::Color ZRTMGizmosDrawer::GetTileColor(int tileId) const {
    if (tileId < 0 || static_cast<size_t>(tileId) >= _tileColors.size()) return {0, 0, 0, 0};
    const auto& list = _tileColors[static_cast<size_t>(tileId)];
    if (list.empty()) return {0, 0, 0, 0};
    // White with alpha 0 is neutral for both the product and the maximum. Tints (1, 0.5, 0, 0.3)
    // and (0.5, 0.5, 1, 0.8) give (0.5, 0.25, 0, 0.8).
    eng::Color c{1, 1, 1, 0};
    for (const eng::Color& t : list) {
        c.r *= t.r;
        c.g *= t.g;
        c.b *= t.b;
        c.a = std::max(c.a, t.a);
    }
    return c;
}

void ZRTMGizmosDrawer::OnDrawGizmos() {
    const ZRTMTileMapImpl* map = _tileMap.get();
    if (!enabled() || !map) return;
    // A changed tile count makes the stored ids meaningless, so the arrays start over without
    // tints.
    if (static_cast<size_t>(std::max(map->tileCount(), 0)) != _tileColorEnables.size()) ResetArrays(map->tileCount());
    const eng::Color previous = eng::debug_draw::color();
    const float ts = static_cast<float>(map->tileSize());
    if (drawTileGrids) {
        eng::debug_draw::set_color(gridsColor);
        const eng::Vec3 o = transform().position();
        // One line more than there are rows, to close the far edge: 3 rows need 4 lines. The
        // columns below work the same way.
        for (int r = 0; r <= map->verticalTileCount(); ++r) {
            const float y = o.y + static_cast<float>(r) * ts;
            eng::debug_draw::line({o.x, y, o.z}, {o.x + map->width(), y, o.z});
        }
        for (int c = 0; c <= map->horizonTileCount(); ++c) {
            const float x = o.x + static_cast<float>(c) * ts;
            eng::debug_draw::line({x, o.y, o.z}, {x, o.y + map->depth(), o.z});
        }
    }
    if (drawTileQuads) {
        for (size_t id = 0; id < _tileColorEnables.size(); ++id) {
            const ZRTMTile* tile = _tileColorEnables[id] ? map->GetTile(static_cast<int>(id)) : nullptr;
            if (!tile) continue;
            const eng::Vec3 p = tile->mapPosition();
            eng::debug_draw::set_color(GetTileColor(static_cast<int>(id)));
            eng::debug_draw::mesh(_tileQuad, {p.x, p.y, 0}, eng::Quat::identity(), eng::Vec3::one());
        }
    }
    // The draw colour is shared state, so the caller's colour is put back.
    eng::debug_draw::set_color(previous);
}
