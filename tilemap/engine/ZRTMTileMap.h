#pragma once
// The square-grid map: tile lookups by id, by map position and by row and
// column, range queries, and the map/world transforms.
//
// Map positions are the canvas's local space, origin at the lower-left corner;
// the tile in row r, column c covers (c×ts, r×ts)..((c+1)×ts, (r+1)×ts), its
// map position is its centre and its id is c + r × columns (row 0 at the
// bottom). Lookups are arithmetic on the tile array; out of the map they give
// null or -1.
#include <memory>
#include <span>
#include <vector>

#include "engine/math.h"
#include "engine/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"
#include "tilemap/engine/ZRTMDefines.h"
#include "tilemap/engine/ZRTMSettings.h"
#include "tilemap/engine/ZRTMTile.h"

class ZRTMSprite;
class ZRTMSpriteImpl;
class ZRTMSpriteLayer;

class ZRTMTileMap : public eng::Behaviour {
public:
    virtual int tileSize() const = 0;
    virtual float width() const = 0;
    virtual float depth() const = 0;
    virtual int tileCount() const = 0;
    virtual int horizonTileCount() const = 0;
    virtual int verticalTileCount() const = 0;
    virtual ZRTMTile* GetTile(int id) const = 0;
    // z is ignored.
    virtual ZRTMTile* GetTile(eng::Vec3 mapPosition) const = 0;
    virtual ZRTMTile* GetTile(int row, int column) const = 0;
    virtual ZRTMTile* GetTileWithTag(std::string_view tag) const = 0;
    virtual std::vector<ZRTMTile*> GetTilesWithTag(std::string_view tag) const = 0;
    virtual std::vector<ZRTMTile*> GetTilesWithAttribute(const ZRTMAttributeType& type) const = 0;
    virtual std::vector<ZRTMTile*> GetTilesInRange(const eng::Rect& rect) const = 0;
    virtual std::vector<ZRTMTile*> GetTilesInRange(eng::Vec2 center, float radius) const = 0;
    virtual eng::Vec3 TransformToMapPosition(eng::Vec3 worldPosition) const = 0;
    virtual eng::Vec3 TransformToWorldPosition(eng::Vec3 mapPosition) const = 0;

    template <class T>
    std::vector<ZRTMTile*> GetTilesWithAttribute() const {
        return GetTilesWithAttribute(ZRTMAttributeType::Of<T>());
    }

protected:
    ZRTMTileMap() = default;
};

class ZRTMTileMapImpl : public ZRTMTileMap {
public:
    int tileSize() const override { return _tileSize; }
    float width() const override { return _mapSize.x; }
    float depth() const override { return _mapSize.y; }
    int tileCount() const override { return _tileCount; }
    int horizonTileCount() const override { return _horizonCount; }
    int verticalTileCount() const override { return _verticalCount; }
    const std::shared_ptr<ZRTMSettings>& settings() const { return _settings; }
    eng::Canvas* canvas() const { return _canvas.get(); }
    const std::vector<ZRTMTile*>& GetTiles() const { return _tiles; }

    ZRTMTile* GetTile(int id) const override {
        return id < 0 || id >= _tileCount ? nullptr : _tiles[static_cast<size_t>(id)];
    }
    ZRTMTile* GetTile(eng::Vec3 mapPosition) const override;
    ZRTMTile* GetTile(int row, int column) const override;
    ZRTMTile* GetTileWithTag(std::string_view tag) const override;
    std::vector<ZRTMTile*> GetTilesWithTag(std::string_view tag) const override;
    std::vector<ZRTMTile*> GetTilesWithAttribute(const ZRTMAttributeType& type) const override;
    using ZRTMTileMap::GetTilesWithAttribute;
    std::vector<ZRTMTile*> GetTilesInRange(const eng::Rect& rect) const override;
    std::vector<ZRTMTile*> GetTilesInRange(eng::Vec2 center, float radius) const override;
    eng::Vec3 TransformToMapPosition(eng::Vec3 worldPosition) const override;
    eng::Vec3 TransformToWorldPosition(eng::Vec3 mapPosition) const override;

    // Edges included.
    bool IsInsideMap(float x, float y) const { return x >= 0 && x <= _mapSize.x && y >= 0 && y <= _mapSize.y; }
    // The right and top edges belong to the last column and row; -1 off the map.
    int MapPositionToTileID(float x, float y) const;
    int RowColumnToTileID(int row, int column) const {
        if (row < 0 || row >= _verticalCount || column < 0 || column >= _horizonCount) return -1;
        return column + row * _horizonCount;
    }
    // The span of tiles a rectangle covers, clamped to the map; false (all -1)
    // when it misses the map or shrinks to a point.
    bool IntersectRect(const eng::Rect& rect, int& startCol, int& endCol, int& startRow, int& endRow) const;
    // Whether the tile's square comes strictly closer than the radius to (x, y).
    bool CircleIntersect(float x, float y, float radiusSq, const ZRTMTile& tile) const;

    // Counts (or releases) the sprite's footprint from originTile on: every
    // covered tile gets an occupy attribute if it has none.
    void UpdateOccupyTiles(const ZRTMSprite& sprite, int originTile, bool increase);

    // Sprites, placed through the layer their `layer` names. Null off the tiles.
    ZRTMSpriteImpl* GetSpriteInTile(int tileID, ZRTM::SpriteLayer layer) const;
    // The first sprite found on the tile, layers in order.
    ZRTMSpriteImpl* GetSpriteInTile(int tileID) const;
    ZRTMSpriteLayer* GetSpriteLayer(ZRTM::SpriteLayer layer) const;
    void AddSprite(ZRTMSpriteImpl& sprite, ZRTM::SpriteLayer layer);
    // Leaves the layer and gives back the footprint it held.
    void RemoveSprite(ZRTMSpriteImpl& sprite, ZRTM::SpriteLayer layer);
    // An unchanged tile succeeds at once unless forced; the tile must exist.
    // The footprint moves to the new tile (a forced locate of a sprite that
    // holds none only takes it).
    bool LocateSprite(ZRTMSpriteImpl& sprite, ZRTM::SpriteLayer layer, int newTile, bool forceLocate);
    // The tile id under the position, or -1 off the map (nothing changes).
    int SetSpritePosition(ZRTMSpriteImpl& sprite, eng::Vec3 position);
    // A change the map cannot place is undone: false, the old layer stays.
    bool ChangeSpriteLayer(ZRTMSpriteImpl& sprite, ZRTM::SpriteLayer layer);

    // Build-time setters (the builder reaches them through ZRTMTileMap2DInternal).
    void Initialize(int tileSize, int verticalCount, int horizonCount);
    void SetMapSetting(std::shared_ptr<ZRTMSettings> setting) { _settings = std::move(setting); }
    void SetCanvas(eng::Canvas* canvas) { _canvas = canvas; }
    // Same length only: otherwise "tile count not equals" and the old tiles stay.
    void SetTiles(std::span<ZRTMTile* const> tiles);
    // The layers over the tiles, children of the canvas in this order (each
    // only with a canvas): one layer per sprite layer name, once; the fog and
    // candela overlays; the transparent "Gesture" child, while playing, which
    // becomes the engine's gesture trigger. The overlays cover the whole map
    // on the map's layer.
    void CreateSpritesLayer();
    // An existing child of that name is reused and emptied of its sprites.
    void CreateSpriteLayer(std::string_view name, ZRTM::SpriteLayer layer);
    void CreateCreateFOWRender();
    void CreateCandelaRender();
    void CreateGestureLayer();

protected:
    // Registers the map with the engine facade.
    void awake() override;

private:
    void TakeFootprint(ZRTMSpriteImpl& sprite, int tile);
    void ReleaseFootprint(ZRTMSpriteImpl& sprite);
    // A child of the canvas covering the map with a raw image; null without a canvas.
    eng::SceneObject* CreateOverlayLayer(std::string_view name);

    int _tileSize = 0;
    float _oneByTileSize = 0;
    float _halfTileSize = 0;
    int _verticalCount = 0;
    int _horizonCount = 0;
    eng::Vec2 _mapSize{};
    std::vector<ZRTMTile*> _tiles;
    int _tileCount = 0;
    eng::Ref<eng::Canvas> _canvas;
    std::shared_ptr<ZRTMSettings> _settings;
    // Indexed by SpriteLayer value; empty until the layers are made.
    std::vector<eng::Ref<ZRTMSpriteLayer>> _spriteLayers;
};

class ZRTMTileMap2DInternal {
public:
    ZRTMTileMap2DInternal() = delete;
    static void InternalInitialize(ZRTMTileMapImpl& map, int tileSize, int verticalCount, int horizonCount) {
        map.Initialize(tileSize, verticalCount, horizonCount);
    }
    static void InternalSetMapSetting(ZRTMTileMapImpl& map, std::shared_ptr<ZRTMSettings> setting) {
        map.SetMapSetting(std::move(setting));
    }
    static void InternalSetCanvas(ZRTMTileMapImpl& map, eng::Canvas* canvas) { map.SetCanvas(canvas); }
    static void InternalSetTiles(ZRTMTileMapImpl& map, std::span<ZRTMTile* const> tiles) { map.SetTiles(tiles); }
    static void InternalCreateSpritesLayer(ZRTMTileMapImpl& map) { map.CreateSpritesLayer(); }
    static void InternalCreateFOWRender(ZRTMTileMapImpl& map) { map.CreateCreateFOWRender(); }
    static void InternalCreateCandelaRender(ZRTMTileMapImpl& map) { map.CreateCandelaRender(); }
    static void InternalCreateGestureLayer(ZRTMTileMapImpl& map) { map.CreateGestureLayer(); }
};
