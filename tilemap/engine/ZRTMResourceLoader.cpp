/*
 * Builds the scene of a map from its settings and serves asset requests for it. LoadMap has
 * BuildMap create the canvas, the linked tiles, the further layers and the background, then finds
 * or creates the camera and listens to its view range. View changes and new boundaries both end in
 * CheckExeedResourceBoundary, which may call the owner's callback. Loading and unloading go to the
 * owner's hooks where these are set, otherwise to ZRResources or the engine. The common-asset
 * calls put a folder in front and use the same route, so set_commonResourcePath has to come before
 * them.
 */
#include "tilemap/engine/ZRTMResourceLoader.h"

#include <algorithm>
#include <array>
#include <string>

#include "data/ZRResources.h"
#include "data/ZRSqlite.h"
#include "engine/asset.h"
#include "engine/assets/unload.h"
#include "engine/log.h"
#include "engine/ui/widgets.h"
#include "framework/ZRHotAppDomain.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMCamera.h"
#include "tilemap/engine/ZRTMDefines.h"
#include "tilemap/engine/ZRTMTileMap.h"

namespace {
std::string RemoveAll(std::string text, std::string_view what) {
    // The search goes on from the cut, where the following text has moved up, so two matches in a
    // row are both removed. The text to remove must not be empty, or the loop would not end.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
    return text;
}

constexpr const char* kNullCommonPath = "null common resource path";
}  // namespace

// ---------------------------------------------------------------- building

bool ZRTMResourceLoader::LoadMap(const ZRTMSettings& settings) {
    eng::SceneObject* mapObj = BuildMap(settings);
    if (!mapObj) return false;
    mapObj->transform().set_position({0, 0, 0});
    // A camera already under the map keeps its own settings; unlockView is looked up only for one
    // created here.
    ZRTMCamera* camera = mapObj->get_in_children<ZRTMCamera>(true);
    if (!camera) {
        auto cameraObj = eng::SceneObject::create("Camera", &mapObj->transform());
        camera = &cameraObj->add<ZRTMCameraImpl>();
        if (std::optional<std::string> mapId = HotInterfaceLogic::Current_Map_ID(); mapId && !mapId->empty()) {
            bool unlock = false;
            // Only the text "1" unlocks the view; a missing row or cell leaves it locked. Without
            // a current map id the camera's default stays.
            if (ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne("t_adv_map_info", "id", *mapId))
                if (const std::string* cell = row->Find("unlockView")) unlock = *cell == "1";
            camera->set_unlockView(unlock);
        }
    }
    // Subscribed after the set-up, so a view change raised before this point does not reach the
    // boundary check.
    camera->onViewRangeChanged += eng::bind_ref(this, &ZRTMResourceLoader::OnViewRangeChanged, "OnViewRangeChanged");
    return true;
}

eng::SceneObject* ZRTMResourceLoader::BuildMap(const ZRTMSettings& settings) {
    const int layer = ZRTMDefines::tileMapLayer();
    auto mapObj = eng::SceneObject::create(settings.mapName);
    mapObj->set_layer(layer);
    auto& map = mapObj->add<ZRTMTileMapImpl>();
    // The map gets a shared copy, so it does not depend on how long the caller's settings live.
    auto kept = std::make_shared<ZRTMSettings>(settings);
    // Has to come first: CreateCanvas reads the map's width and depth, and CreateTiles its row and
    // column counts.
    ZRTMTileMap2DInternal::InternalInitialize(map, settings.tileSize, settings.verticalTileCount,
                                              settings.horizonTileCount);
    ZRTMTileMap2DInternal::InternalSetMapSetting(map, kept);
    eng::Canvas& canvas = CreateCanvas(*mapObj, map);
    ZRTMTileMap2DInternal::InternalSetCanvas(map, &canvas);
    std::vector<ZRTMTile*> tiles = CreateTiles(canvas.owner(), settings, map);
    ZRTMTileMap2DInternal::InternalSetTiles(map, tiles);
    ZRTMTileMap2DInternal::InternalCreateSpritesLayer(map);
    if (settings.fow) ZRTMTileMap2DInternal::InternalCreateFOWRender(map);
    if (settings.candela) ZRTMTileMap2DInternal::InternalCreateCandelaRender(map);
    ZRTMTileMap2DInternal::InternalCreateGestureLayer(map);
    // Comes after CreateTiles because CreateBG looks for the tile layer among the canvas's
    // children to find its own place.
    CreateBG(canvas, settings.bgRawPath);
    return mapObj.get();
}

eng::Canvas& ZRTMResourceLoader::CreateCanvas(eng::SceneObject& mapObj, const ZRTMTileMapImpl& map) {
    auto obj = eng::SceneObject::create("Canvas", &mapObj.transform());
    obj->set_layer(ZRTMDefines::tileMapLayer());
    auto& rect = ZRTMUtils::PlaceAtOrigin(*obj);
    // The canvas is as large as the map, so the background, which stretches over its parent,
    // covers the map too.
    rect.set_size_delta({map.width(), map.depth()});
    auto& canvas = obj->add<eng::Canvas>();
    canvas.render_mode = eng::Canvas::RenderMode::World;
    obj->add<eng::CanvasScaler>();
    obj->add<eng::GraphicRaycaster>();
    return canvas;
}

std::vector<ZRTMTile*> ZRTMResourceLoader::CreateTiles(eng::SceneObject& canvasObj, const ZRTMSettings& settings,
                                                       ZRTMTileMapImpl& map) {
    const int layer = ZRTMDefines::tileMapLayer();
    auto container = eng::SceneObject::create(std::string(ZRTMDefines::tilesLayerName), &canvasObj.transform());
    container->set_layer(layer);
    ZRTMUtils::PlaceAtOrigin(*container);

    const int rows = map.verticalTileCount();
    const int columns = map.horizonTileCount();
    const int ts = settings.tileSize;
    // Half a tile, rounded down: 64 for a tile size of 128, 32 for 65.
    const int h = static_cast<int>(static_cast<float>(ts) * 0.5f);
    // Filled by id below; the clamp keeps a negative product from turning into a huge unsigned
    // size.
    std::vector<ZRTMTile*> tiles(static_cast<size_t>(std::max(0, rows * columns)), nullptr);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // Ids run along the rows: with 10 columns, row 2 and column 3 give 23. The tile's slot
            // in the list is its id, which FillTileNeighbors depends on.
            const int id = c + r * columns;
            auto obj = eng::SceneObject::create(std::to_string(r) + "_" + std::to_string(c), &container->transform());
            obj->set_layer(layer);
            auto& rect = ZRTMUtils::PlaceAtOrigin(*obj);
            auto& tile = obj->add<ZRTMTileImpl>();
            // A tile whose id is in the terrain set becomes a high mountain; without a set, no
            // tile gets the attribute.
            if (settings.terrains && settings.terrains->contains(id))
                tile.AddAttribute<ZRTMTerrainAttribute>().set_landform(ZRTMTerrainAttribute::Landform::HighMountain);
            // The map position is the tile's centre, whereas the rect is anchored at its lower
            // corner: for size 128, row 2 and column 3 these are (448, 320) and (384, 256).
            ZRTMTile2DInternal::InternalInitialize(tile, id, r, c,
                                                   {static_cast<float>(c * ts + h), static_cast<float>(r * ts + h), 0});
            rect.set_size_delta({static_cast<float>(ts), static_cast<float>(ts)});
            rect.set_anchored_position({static_cast<float>(c * ts), static_cast<float>(r * ts)});
            tiles[static_cast<size_t>(id)] = &tile;
        }
    // Needs the full list, since a tile's neighbours include tiles of the next row, which do not
    // exist while its own row is being made.
    SetTileNeighbors(map, tiles);
    return tiles;
}

void ZRTMResourceLoader::CreateBG(eng::Canvas& canvas, const std::string& path) {
    eng::Ref<eng::Texture> texture;
    // Loading takes paths relative to the hot folder: "Assets/ResourcesHot/Maps/a.png" becomes
    // "Maps/a.png". An empty path, a failed load or an asset that is no texture still gives a
    // background object, with no texture.
    const std::string assetPath = RemoveAll(path, "Assets/ResourcesHot/");
    if (!assetPath.empty()) texture = eng::Ref<eng::Texture>(dynamic_cast<eng::Texture*>(LoadAsset(assetPath).get()));
    eng::SceneObject& canvasObj = canvas.owner();
    auto bg = eng::SceneObject::create("_BgRawReference", &canvasObj.transform());
    auto& rect = bg->require<eng::LayoutRect>();
    auto& t = bg->transform();
    t.set_local_position({});
    t.set_local_scale(eng::Vec3::one());
    t.set_local_rotation(eng::Quat::identity());
    // The background takes over the tile layer's index and so comes before the tiles in child
    // order. The loop has to stop there, as the order it walks has just changed.
    for (const auto& child : canvasObj.children())
        if (child->name() == ZRTMDefines::tilesLayerName) {
            t.set_sibling_index(child->transform().sibling_index());
            break;
        }
    // Anchors at opposite corners with zero offsets make the image fill the canvas at whatever
    // size that has.
    rect.set_anchor_min({0, 0});
    rect.set_anchor_max({1, 1});
    rect.set_offset_min({0, 0});
    rect.set_offset_max({0, 0});
    bg->add<eng::RawImage>().texture = texture;
}

void ZRTMResourceLoader::SetTileNeighbors(ZRTMTileMapImpl& map, std::span<ZRTMTile* const> tiles) {
    // One buffer serves all tiles in turn, so only its first n entries count for the current tile.
    std::array<ZRTMTile*, 8> buffer{};
    for (ZRTMTile* tile : tiles) {
        auto* impl = dynamic_cast<ZRTMTileImpl*>(tile);
        if (!impl) continue;
        const int n = FillTileNeighbors(*impl, buffer, tiles, map);
        ZRTMTile2DInternal::InternalSetNeighbors(*impl, buffer, n);
    }
}

int ZRTMResourceLoader::FillTileNeighbors(const ZRTMTile& tile, std::span<ZRTMTile*> buffer,
                                          std::span<ZRTMTile* const> allTiles, const ZRTMTileMapImpl& map) {
    std::fill(buffer.begin(), buffer.end(), nullptr);
    // Steps are {row, column}, going once round the tile. Off-map ones are left out and the rest
    // packed together, so a neighbour's position in the buffer does not tell its direction.
    static constexpr int kSteps[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    const int r = tile.row();
    const int c = tile.column();
    int n = 0;
    for (const auto& step : kSteps) {
        // Relies on the map giving an id outside the list for an off-map column: plain arithmetic
        // with 10 columns would turn row 0, column 10 into 10, a tile of row 1.
        const int id = map.RowColumnToTileID(r + step[0], c + step[1]);
        if (id < 0 || static_cast<size_t>(id) >= allTiles.size() || n >= static_cast<int>(buffer.size())) continue;
        buffer[static_cast<size_t>(n++)] = allTiles[static_cast<size_t>(id)];
    }
    return n;
}

void ZRTMResourceLoader::OnViewRangeChanged(eng::Rect viewRange) { CheckExeedResourceBoundary(viewRange); }

// ---------------------------------------------------------------- assets

eng::Ref<eng::Object> ZRTMResourceLoader::LoadAsset(const std::string& path) {
    // A hook replaces ZRResources altogether; when it gives nothing, no second attempt is made.
    if (onLoadAsset) return onLoadAsset(path);
    return ZRResources::Load(path, true);
}

void ZRTMResourceLoader::LoadAssetAsync(const std::string& path, OnLoadAssetAsyncComplete callback) {
    if (onLoadAssetAsync) {
        onLoadAssetAsync(path, std::move(callback));
        return;
    }
    std::shared_ptr<ZRResourceRequest> request = ZRResources::LoadAsync(path, true);
    // Here the callback runs before this call returns, while a started request answers later from
    // the routine, so callers must cope with both.
    if (!request) {
        if (callback) callback({});
        return;
    }
    start_routine(WaitLoadRequest(std::move(request), std::move(callback)));
}

// Request and callback are taken by value so that the coroutine owns them while it is suspended;
// references could outlive what they refer to.
eng::Routine ZRTMResourceLoader::WaitLoadRequest(std::shared_ptr<ZRResourceRequest> req,
                                                 OnLoadAssetAsyncComplete callback) {
    auto done = [req] { return req->isDone(); };
    co_await eng::wait_until(done);
    if (callback) callback(req->asset());
}

void ZRTMResourceLoader::UnloadAsset(const std::string& path, eng::Object* asset) {
    if (onUnloadAsset) {
        onUnloadAsset(path, asset);
        return;
    }
    // Null, or an object that is no asset, is left alone.
    if (auto* a = dynamic_cast<eng::Asset*>(asset)) eng::unload_asset(*a);
}

void ZRTMResourceLoader::set_commonResourcePath(std::string value) {
    // "UI/Common" is stored as "UI/Common/". An empty value stays empty, which the common-asset
    // calls treat as not set.
    if (!value.empty() && value.back() != '/') value += '/';
    _commonResPath = std::move(value);
}

eng::Ref<eng::Object> ZRTMResourceLoader::LoadCommonAsset(const std::string& relativePath) {
    if (_commonResPath.empty()) {
        eng::log::error(kNullCommonPath, this);
        return {};
    }
    return LoadAsset(CombineCommonResourcePath(relativePath));
}

void ZRTMResourceLoader::LoadCommonAssetAsync(const std::string& relativePath, OnLoadAssetAsyncComplete callback) {
    if (_commonResPath.empty()) {
        eng::log::error(kNullCommonPath, this);
        // The callback still runs, with an empty reference, so a caller waiting for it is not left
        // hanging.
        if (callback) callback({});
        return;
    }
    LoadAssetAsync(CombineCommonResourcePath(relativePath), std::move(callback));
}

void ZRTMResourceLoader::UnloadCommonAsset(const std::string& relativePath, eng::Object* asset) {
    if (_commonResPath.empty()) {
        eng::log::error(kNullCommonPath, this);
        return;
    }
    // Combined in the same way as for loading, so an unload hook sees the path that the load hook
    // saw.
    UnloadAsset(CombineCommonResourcePath(relativePath), asset);
}

// ---------------------------------------------------------------- boundary

void ZRTMResourceLoader::set_resourceBoundary(eng::Rect boundary) {
    _resBoundary = boundary;
    // The camera reports only changes, so a new boundary is compared with the current view at
    // once; without a camera this waits for the next report.
    if (ZRTMCamera* camera = ZRTileMapEngine::camera()) CheckExeedResourceBoundary(camera->currentViewRange());
}

void ZRTMResourceLoader::CheckExeedResourceBoundary(eng::Rect viewRange) {
    // A boundary without width or height turns the check off.
    if (_resBoundary.width == 0 || _resBoundary.height == 0) return;
    // Exactly 1 ends the check silently; any other result calls the callback, again for each view
    // change while that lasts.
    if (ZRTMUtils::RectIntersect(_resBoundary, viewRange) == 1) return;
    if (onCameraExceedResourceBoundary) onCameraExceedResourceBoundary(viewRange, _resBoundary);
}
