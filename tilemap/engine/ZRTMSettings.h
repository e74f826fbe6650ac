#pragma once
// The description of one map to build: grid size, names, background and the
// layers to make. The map host fills one from the map file and hands it to the
// loader; the built map keeps it.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>

class ZRTMSettings {
public:
    int32_t tileSize = 0;
    int32_t verticalTileCount = 0;
    int32_t horizonTileCount = 0;
    std::string mapName;
    // Handed on, never read by the engine.
    std::string mapFolder;
    std::string bgRawPath;
    int32_t cameraDefaultViewHeight = 0;
    bool fow = false;
    bool candela = false;
    // Tile ids built as impassable high mountains; none until the host sets it.
    std::optional<std::unordered_set<int32_t>> terrains;

    // The grid, names, background and view height; fow, candela and terrains stay.
    void CopyFrom(const ZRTMSettings& other) {
        tileSize = other.tileSize;
        mapFolder = other.mapFolder;
        verticalTileCount = other.verticalTileCount;
        horizonTileCount = other.horizonTileCount;
        mapName = other.mapName;
        bgRawPath = other.bgRawPath;
        cameraDefaultViewHeight = other.cameraDefaultViewHeight;
    }
};
