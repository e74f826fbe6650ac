/*
 * Lays out a map's grid as tile objects and then links each tile to those around it. CreateTiles
 * builds a flat list indexed by tile id and hands it to SetTileNeighbors, which has
 * FillTileNeighbors collect one tile's neighbours at a time. Linking reads pointers from that
 * list, so it has to wait until the list is full.
 */
#include "tilemap/engine/ZRTMServices.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/ui/rect.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMCamera.h"
#include "tilemap/engine/ZRTMDefines.h"
#include "tilemap/engine/ZRTMTileMap.h"


std::vector<ZRTMTile*> ZRTMResourceLoader::CreateTiles(eng::SceneObject& canvasObj, const ZRTMSettings& settings,
                                                       ZRTMTileMapImpl& map) {
    const int layer = ZRTMDefines::tileMapLayer();
    auto container = eng::SceneObject::create(std::string(ZRTMDefines::tilesLayerName), &canvasObj.transform());
    container->set_layer(layer);
    ZRTMUtils::PlaceAtOrigin(*container);

    const int rows = map.verticalTileCount();
    const int columns = map.horizonTileCount();
    const int ts = settings.tileSize;
    // Half a tile, cut to a whole number: 32 for a tile size of 64, and also 32 for 65.
    const int h = static_cast<int>(static_cast<float>(ts) * 0.5f);
    // Sized up front because tiles are stored by id; a negative product gives an empty list.
    std::vector<ZRTMTile*> tiles(static_cast<size_t>(std::max(0, rows * columns)), nullptr);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const int id = c + r * columns;
            auto obj = eng::SceneObject::create(std::to_string(r) + "_" + std::to_string(c), &container->transform());
            obj->set_layer(layer);
            auto& rect = ZRTMUtils::PlaceAtOrigin(*obj);
            auto& tile = obj->add<ZRTMTileImpl>();
            if (settings.terrains && settings.terrains->contains(id))
                tile.AddAttribute<ZRTMTerrainAttribute>().set_landform(ZRTMTerrainAttribute::Landform::HighMountain);
            // The position given here is the tile's centre, while the rectangle below is placed by
            // its corner. With 10 columns and a tile size of 64, row 1, column 2 has id 12, centre
            // (160, 96) and anchored position (128, 64).
            ZRTMTile2DInternal::InternalInitialize(tile, id, r, c,
                                                   {static_cast<float>(c * ts + h), static_cast<float>(r * ts + h), 0});
            rect.set_size_delta({static_cast<float>(ts), static_cast<float>(ts)});
            rect.set_anchored_position({static_cast<float>(c * ts), static_cast<float>(r * ts)});
            tiles[static_cast<size_t>(id)] = &tile;
        }
    SetTileNeighbors(map, tiles);
    return tiles;
}

void ZRTMResourceLoader::SetTileNeighbors(ZRTMTileMapImpl& map, std::span<ZRTMTile* const> tiles) {
    std::array<ZRTMTile*, 8> buffer{};
    for (ZRTMTile* tile : tiles) {
        auto* impl = dynamic_cast<ZRTMTileImpl*>(tile);
        // Entries that are null or of another tile type are skipped and get no neighbours.
        if (!impl) continue;
        const int n = FillTileNeighbors(*impl, buffer, tiles, map);
        // The buffer is reused for the next tile, so the count n tells which entries belong to
        // this one.
        ZRTMTile2DInternal::InternalSetNeighbors(*impl, buffer, n);
    }
}

int ZRTMResourceLoader::FillTileNeighbors(const ZRTMTile& tile, std::span<ZRTMTile*> buffer,
                                          std::span<ZRTMTile* const> allTiles, const ZRTMTileMapImpl& map) {
    std::fill(buffer.begin(), buffer.end(), nullptr);
    // Steps are (row, column), and a higher row lies further north.
    static constexpr int kSteps[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    const int r = tile.row();
    const int c = tile.column();
    int n = 0;
    for (const auto& step : kSteps) {
        const int id = map.RowColumnToTileID(r + step[0], c + step[1]);
        // Skipped steps leave no gap, so a slot number does not tell the direction. In a grid of
        // at least two by two, tile 0 gets N, NE and E in slots 0 to 2 and the result is 3.
        if (id < 0 || static_cast<size_t>(id) >= allTiles.size() || n >= static_cast<int>(buffer.size())) continue;
        buffer[static_cast<size_t>(n++)] = allTiles[static_cast<size_t>(id)];
    }
    return n;
}
