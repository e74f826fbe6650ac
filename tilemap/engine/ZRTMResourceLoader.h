#pragma once
// The engine's map builder and its one road for assets. It builds a map scene
// from a ZRTMSettings (map object, world-space canvas, one object per tile,
// the sprite, fog, candela and gesture layers, the background and the camera)
// and loads and unloads assets, by full path or below a common folder, each
// load replaceable by a host hook. It also watches the camera's view against an
// optional resource boundary.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"
#include "tilemap/engine/ZRTMSettings.h"
#include "tilemap/engine/ZRTMTile.h"

class ZRTMTileMapImpl;
class ZRResourceRequest;

class ZRTMResourceLoader : public eng::Behaviour {
public:
    // Gets the loaded asset, or none.
    using OnLoadAssetAsyncComplete = std::function<void(eng::Ref<eng::Object> asset)>;

    bool drawResourceBoundary = true;
    eng::Color resourceBoundaryColor{1, 0.92156863f, 0.015686275f, 1};
    // Host hooks; none is set by the client itself.
    std::function<void(eng::Rect viewRange, eng::Rect resourceRange)> onCameraExceedResourceBoundary;
    std::function<eng::Ref<eng::Object>(const std::string& assetPath)> onLoadAsset;
    std::function<void(const std::string& assetPath, OnLoadAssetAsyncComplete callback)> onLoadAssetAsync;
    std::function<void(const std::string& path, eng::Object* asset)> onUnloadAsset;

    // ---------------------------------------------------------------- building
    // Builds the map, places it at the origin, gives it a camera when it has
    // none, and follows the camera's view range. False when nothing was built.
    bool LoadMap(const ZRTMSettings& settings);
    eng::SceneObject* BuildMap(const ZRTMSettings& settings);
    eng::Canvas& CreateCanvas(eng::SceneObject& mapObj, const ZRTMTileMapImpl& map);
    // One object per tile ("<row>_<col>") under a new "Tiles" container of the
    // canvas object, ids in row order; terrain ids become high mountains; the
    // neighbours are set. The result is indexed by tile id.
    std::vector<ZRTMTile*> CreateTiles(eng::SceneObject& canvasObj, const ZRTMSettings& settings, ZRTMTileMapImpl& map);
    // The background image under the tiles, stretched over the canvas.
    void CreateBG(eng::Canvas& canvas, const std::string& path);
    // Every tile in id order takes its neighbours through one shared buffer.
    static void SetTileNeighbors(ZRTMTileMapImpl& map, std::span<ZRTMTile* const> tiles);
    // Clears the buffer (8 entries) and fills it N, NE, E, SE, S, SW, W, NW with
    // the neighbours inside the map; returns how many.
    static int FillTileNeighbors(const ZRTMTile& tile, std::span<ZRTMTile*> buffer, std::span<ZRTMTile* const> allTiles,
                                 const ZRTMTileMapImpl& map);
    void OnViewRangeChanged(eng::Rect viewRange);

    // ---------------------------------------------------------------- assets
    eng::Ref<eng::Object> LoadAsset(const std::string& path);
    // The callback runs once, from a routine of the loader (never inside the
    // call), unless the loader is gone first.
    void LoadAssetAsync(const std::string& path, OnLoadAssetAsyncComplete callback);
    void UnloadAsset(const std::string& path, eng::Object* asset);

    const std::string& commonResourcePath() const { return _commonResPath; }
    // A value that is not empty always ends with "/".
    void set_commonResourcePath(std::string value);
    std::string CombineCommonResourcePath(const std::string& relativePath) const { return _commonResPath + relativePath; }
    eng::Ref<eng::Object> LoadCommonAsset(const std::string& relativePath);
    void LoadCommonAssetAsync(const std::string& relativePath, OnLoadAssetAsyncComplete callback);
    void UnloadCommonAsset(const std::string& relativePath, eng::Object* asset);

    const std::string& mapPath() const { return _mapPath; }
    std::string CombineMapPath(const std::string& relativePath) const { return _mapDir + relativePath; }
    eng::Ref<eng::Object> LoadMapAsset(const std::string& relativePath) { return LoadAsset(CombineMapPath(relativePath)); }
    void LoadMapAssetAsync(const std::string& relativePath, OnLoadAssetAsyncComplete callback) {
        LoadAssetAsync(CombineMapPath(relativePath), std::move(callback));
    }
    void UnloadMapAsset(const std::string& relativePath, eng::Object* asset) {
        UnloadAsset(CombineMapPath(relativePath), asset);
    }

    // ---------------------------------------------------------------- boundary
    // Width or height 0: no boundary.
    const eng::Rect& resourceBoundary() const { return _resBoundary; }
    // Checked at once against the camera's view when there is a camera.
    void set_resourceBoundary(eng::Rect boundary);
    // Calls the exceed hook when a boundary is set and does not cover the view.
    void CheckExeedResourceBoundary(eng::Rect viewRange);

private:
    eng::Routine WaitLoadRequest(std::shared_ptr<ZRResourceRequest> req, OnLoadAssetAsyncComplete callback);

    eng::Rect _resBoundary{};
    std::string _mapPath;
    std::string _mapDir;
    std::string _commonResPath;
};
