#pragma once
// The engine's service components that live on the "TileMapEngine" object:
// the asset loader and map builder, the fog of war and the asset garbage
// collector. Each is one component made on first use through ZRTileMapEngine.
// Here they hold what the facade and the grid need; each grows with its own work.
#include <span>
#include <vector>

#include "engine/scene.h"
#include "tilemap/engine/ZRTMFogOfWar.h"
#include "tilemap/engine/ZRTMSettings.h"
#include "tilemap/engine/ZRTMTile.h"

class ZRTMTileMapImpl;

class ZRTMResourceLoader : public eng::Behaviour {
public:
    // One object per tile ("<row>_<col>") under a new "Tiles" container of the
    // canvas object, ids in row order; terrain ids become high mountains; the
    // neighbours are set. The result is indexed by tile id.
    std::vector<ZRTMTile*> CreateTiles(eng::SceneObject& canvasObj, const ZRTMSettings& settings, ZRTMTileMapImpl& map);
    // Every tile in id order takes its neighbours through one shared buffer.
    static void SetTileNeighbors(ZRTMTileMapImpl& map, std::span<ZRTMTile* const> tiles);
    // Clears the buffer (8 entries) and fills it N, NE, E, SE, S, SW, W, NW with
    // the neighbours inside the map; returns how many.
    static int FillTileNeighbors(const ZRTMTile& tile, std::span<ZRTMTile*> buffer, std::span<ZRTMTile* const> allTiles,
                                 const ZRTMTileMapImpl& map);
};

class ZRTMGarbageCollector : public eng::Behaviour {
public:
    // Releases every asset the map took, through the loader.
    virtual void UnloadAll() {}
};
