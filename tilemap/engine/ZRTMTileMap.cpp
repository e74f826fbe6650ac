/*
 * Turns positions and row/column pairs into tiles, answers range and attribute queries, and
 * coordinates sprites with their layers and the tiles they cover. Tiles lie row by row in _tiles,
 * so a tile's id, column + row * _horizonCount, is also its index. When a sprite moves to another
 * tile, its layer moves it first, then the old footprint is released and the new one counted. The
 * map reads a sprite's locationTile and layer but does not write them, so callers record the
 * result. On waking, the map registers itself with the engine and builds its layers.
 */
#include "tilemap/engine/ZRTMTileMap.h"

#include <algorithm>
#include <cmath>

#include "engine/error.h"
#include "engine/runtime.h"
#include "engine/ui/widgets.h"
#include "framework/GameObjectHelper.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMDefines.h"
#include "tilemap/engine/ZRTMFOWRender.h"
#include "tilemap/engine/ZRTMGestureTrigger.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "tilemap/engine/ZRTMSpriteLayer.h"

void ZRTMTileMapImpl::awake() {
    ZRTileMapEngineInternal::InternalSetMapObject(&owner());
    ZRTileMapEngineInternal::InternalSetMap(this);
    // Rebuilds the values derived from a tile size that is already set when the map wakes. A size
    // of 0 is skipped, as it would be divided by; Initialize then supplies them.
    if (_tileSize != 0) {
        _oneByTileSize = 1.0f / static_cast<float>(_tileSize);
        _halfTileSize = static_cast<float>(_tileSize) * 0.5f;
    }
    if (!_tiles.empty()) _tileCount = static_cast<int>(_tiles.size());
    CreateSpritesLayer();
    CreateGestureLayer();
}

void ZRTMTileMapImpl::Initialize(int tileSize, int verticalCount, int horizonCount) {
    _tileSize = tileSize;
    _oneByTileSize = 1.0f / static_cast<float>(tileSize);
    _halfTileSize = static_cast<float>(tileSize) * 0.5f;
    _verticalCount = verticalCount;
    _horizonCount = horizonCount;
    // Columns give the width and rows the height: tile size 64 with 5 rows and 10 columns makes a
    // map of 640 by 320 with 50 slots. The slots are null until SetTiles fills them.
    _mapSize = {static_cast<float>(tileSize * horizonCount), static_cast<float>(tileSize * verticalCount)};
    _tileCount = verticalCount * horizonCount;
    _tiles.assign(static_cast<size_t>(std::max(0, _tileCount)), nullptr);
}

void ZRTMTileMapImpl::SetTiles(std::span<ZRTMTile* const> tiles) {
    // The span must match the slot count set by Initialize and be in id order, because later
    // lookups use the id as the index.
    if (tiles.size() != _tiles.size()) throw eng::Exception("Exception", "tile count not equals");
    std::copy(tiles.begin(), tiles.end(), _tiles.begin());
}

eng::SceneObject* ZRTMTileMapImpl::CreateOverlayLayer(std::string_view name) {
    eng::Canvas* canvas = _canvas.get();
    if (!canvas) return nullptr;
    auto obj = eng::SceneObject::create(std::string(name), &canvas->owner().transform());
    obj->set_layer(owner().layer());
    ZRTMUtils::PlaceAtOrigin(*obj).set_size_delta(_mapSize);
    // CreateGestureLayer fetches this image without a null test, so it has to be added here.
    obj->add<eng::RawImage>();
    return obj.get();
}

void ZRTMTileMapImpl::CreateCreateFOWRender() {
    if (eng::SceneObject* obj = CreateOverlayLayer("FOW")) obj->add<ZRTMFOWRender>();
}

void ZRTMTileMapImpl::CreateCandelaRender() {
    if (eng::SceneObject* obj = CreateOverlayLayer("Candela")) obj->add<ZRTMCandelaRender>();
}

ZRTMTile* ZRTMTileMapImpl::GetTile(eng::Vec3 mapPosition) const {
    if (!IsInsideMap(mapPosition.x, mapPosition.y)) return nullptr;
    return GetTile(MapPositionToTileID(mapPosition.x, mapPosition.y));
}

ZRTMTile* ZRTMTileMapImpl::GetTile(int row, int column) const {
    const int id = RowColumnToTileID(row, column);
    return id < 0 ? nullptr : _tiles[static_cast<size_t>(id)];
}

int ZRTMTileMapImpl::MapPositionToTileID(float x, float y) const {
    const float kx = _oneByTileSize * x;
    const float ky = _oneByTileSize * y;
    const float columns = static_cast<float>(_horizonCount);
    const float rows = static_cast<float>(_verticalCount);
    // Left of or below the map would otherwise wrap into the row below.
    if (kx < 0 || ky < 0) return -1;
    if (kx > columns || ky > rows) return -1;
    // The far edge belongs to the last column and row. With tile size 64 and 10 columns by 5 rows,
    // (130, 70) gives column 2, row 1 and id 12, while x = 640 gives column 9 instead of a tenth
    // that does not exist.
    const int column = kx == columns ? _horizonCount - 1 : static_cast<int>(std::floor(kx));
    const int row = ky == rows ? _verticalCount - 1 : static_cast<int>(std::floor(ky));
    return column + row * _horizonCount;
}

bool ZRTMTileMapImpl::IntersectRect(const eng::Rect& rect, int& startCol, int& endCol, int& startRow, int& endRow) const {
    startCol = endCol = startRow = endRow = -1;
    const eng::Vec2 lo = rect.min();
    const eng::Vec2 hi = rect.max();
    if (lo.x > _mapSize.x || lo.y > _mapSize.y) return false;
    if (hi.x < 0 || hi.y < 0) return false;
    // Clipping to the map first keeps both corners convertible to tiles. On a 640 by 320 map with
    // tile size 64, a rectangle from (-20, 10) to (100, 400) becomes (0, 10) to (100, 320), which
    // is columns 0 to 1 and rows 0 to 4, both ends included.
    const eng::Vec2 high{std::min(hi.x, _mapSize.x), std::min(hi.y, _mapSize.y)};
    const eng::Vec2 low{std::max(lo.x, 0.0f), std::max(lo.y, 0.0f)};
    // A clipped area that shrinks to a single point, such as a touch at the map's corner, counts
    // as no overlap.
    if (high == low) return false;
    const ZRTMTile* start = GetTile(MapPositionToTileID(low.x, low.y));
    const ZRTMTile* end = GetTile(MapPositionToTileID(high.x, high.y));
    if (!start || !end) return false;
    startCol = start->column();
    startRow = start->row();
    endCol = end->column();
    endRow = end->row();
    return true;
}

bool ZRTMTileMapImpl::CircleIntersect(float x, float y, float radiusSq, const ZRTMTile& tile) const {
    const eng::Vec3 c = tile.mapPosition();
    const float h = _halfTileSize;
    // Clamping gives the tile's point nearest to the circle's centre. For a tile centred on (32,
    // 32) with half size 32 and a circle at (100, 32), that point is x = 64 and the distance 36:
    // radius 40 hits, but radius 36 merely touches and does not count.
    const float dx = x - std::clamp(x, c.x - h, c.x + h);
    const float dy = y - std::clamp(y, c.y - h, c.y + h);
    return dx * dx + dy * dy < radiusSq;
}

std::vector<ZRTMTile*> ZRTMTileMapImpl::GetTilesInRange(const eng::Rect& rect) const {
    int startCol, endCol, startRow, endRow;
    std::vector<ZRTMTile*> out;
    if (!IntersectRect(rect, startCol, endCol, startRow, endRow)) return out;
    out.reserve(static_cast<size_t>((endCol - startCol + 1) * (endRow - startRow + 1)));
    // Column by column, rows rising within each. Slots are copied as they are, so an unfilled one
    // appears as null, whereas the circle version leaves it out.
    for (int c = startCol; c <= endCol; ++c)
        for (int r = startRow; r <= endRow; ++r) out.push_back(_tiles[static_cast<size_t>(RowColumnToTileID(r, c))]);
    return out;
}

std::vector<ZRTMTile*> ZRTMTileMapImpl::GetTilesInRange(eng::Vec2 center, float radius) const {
    int startCol, endCol, startRow, endRow;
    std::vector<ZRTMTile*> out;
    // The enclosing square narrows the search to a block of tiles; CircleIntersect then drops
    // those in its corners that the circle does not reach.
    const eng::Rect square{center.x - radius, center.y - radius, 2 * radius, 2 * radius};
    if (!IntersectRect(square, startCol, endCol, startRow, endRow)) return out;
    const float radiusSq = radius * radius;
    for (int c = startCol; c <= endCol; ++c)
        for (int r = startRow; r <= endRow; ++r) {
            ZRTMTile* t = _tiles[static_cast<size_t>(RowColumnToTileID(r, c))];
            if (t && CircleIntersect(center.x, center.y, radiusSq, *t)) out.push_back(t);
        }
    return out;
}

std::vector<ZRTMTile*> ZRTMTileMapImpl::GetTilesWithTag(std::string_view tag) const {
    std::vector<ZRTMTile*> out;
    for (eng::SceneObject* o : eng::Scenes::find_all_with_tag(tag))
        if (ZRTMTile* t = o->get<ZRTMTile>()) out.push_back(t);
    return out;
}

ZRTMTile* ZRTMTileMapImpl::GetTileWithTag(std::string_view tag) const {
    auto all = GetTilesWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<ZRTMTile*> ZRTMTileMapImpl::GetTilesWithAttribute(const ZRTMAttributeType& type) const {
    std::vector<ZRTMTile*> out;
    // HasAttribute compares exact types, so tiles that carry only a derived attribute are not
    // listed.
    for (ZRTMTile* t : _tiles)
        if (t && t->HasAttribute(type)) out.push_back(t);
    return out;
}

eng::Vec3 ZRTMTileMapImpl::TransformToMapPosition(eng::Vec3 worldPosition) const {
    // Map positions are the canvas's local coordinates, so both conversions need the canvas to be
    // present.
    return _canvas->transform().inverse_transform_point(worldPosition);
}

eng::Vec3 ZRTMTileMapImpl::TransformToWorldPosition(eng::Vec3 mapPosition) const {
    return _canvas->transform().transform_point(mapPosition);
}

void ZRTMTileMapImpl::UpdateOccupyTiles(const ZRTMSprite& sprite, int originTile, bool increase) {
    // The footprint is read afresh for taking and for releasing, so it must not change while a
    // sprite holds it, or the counts of the two would no longer match.
    const std::span<const eng::Vec2> footprint = sprite.occupiedTiles();
    if (footprint.empty()) return;
    ZRTMTile* origin = GetTile(originTile);
    if (!origin) throw eng::NullReferenceError("Object reference not set to an instance of an object");
    for (const eng::Vec2& offset : footprint) {
        // Offsets count tiles from the origin, x along columns and y along rows: origin row 2,
        // column 3 with offset (1, 0) covers row 2, column 4. Parts beyond the map's edge are
        // skipped.
        const int id = RowColumnToTileID(origin->row() + static_cast<int>(offset.y), origin->column() + static_cast<int>(offset.x));
        if (id == -1) continue;
        ZRTMTile* t = _tiles[static_cast<size_t>(id)];
        if (!t) continue;
        auto& occupy = GameObjectHelper::AcquireComponent<ZRTMOccupyAttribute>(*t);
        if (increase) {
            // Written only when taking, so after a release it still names the last sprite's
            // origin.
            occupy.belonged = originTile;
            occupy.IncreaseCount();
        } else {
            occupy.DecreaseCount();
        }
    }
}

ZRTMSpriteLayer* ZRTMTileMapImpl::GetSpriteLayer(ZRTM::SpriteLayer layer) const {
    const auto i = static_cast<size_t>(layer);
    return i < _spriteLayers.size() ? _spriteLayers[i].get() : nullptr;
}

ZRTMSpriteImpl* ZRTMTileMapImpl::GetSpriteInTile(int tileID, ZRTM::SpriteLayer layer) const {
    if (tileID < 0 || tileID >= _tileCount) return nullptr;
    ZRTMSpriteLayer* l = GetSpriteLayer(layer);
    return l ? l->GetSprite(tileID) : nullptr;
}

ZRTMSpriteImpl* ZRTMTileMapImpl::GetSpriteInTile(int tileID) const {
    // Layers are tried from index 0 upwards and the first one with a sprite on the tile wins.
    for (int i = 0; i < ZRTM::kSpriteLayerCount; ++i)
        if (ZRTMSpriteImpl* s = GetSpriteInTile(tileID, static_cast<ZRTM::SpriteLayer>(i))) return s;
    return nullptr;
}

void ZRTMTileMapImpl::TakeFootprint(ZRTMSpriteImpl& sprite, int tile) {
    UpdateOccupyTiles(sprite, tile, true);
    // Recorded after the counting, so if that throws for a missing origin tile, the sprite is not
    // marked as holding it.
    sprite._heldFootprint = tile;
}

// Only what the sprite holds goes back, so a sprite already released (hidden,
// between layers) never takes a count below another sprite's.
void ZRTMTileMapImpl::ReleaseFootprint(ZRTMSpriteImpl& sprite) {
    const int held = sprite._heldFootprint;
    if (held == -1) return;
    // Cleared first, so a repeated release does nothing. The tile test below matters because
    // UpdateOccupyTiles throws when the origin tile is missing.
    sprite._heldFootprint = -1;
    if (GetTile(held)) UpdateOccupyTiles(sprite, held, false);
}

void ZRTMTileMapImpl::AddSprite(ZRTMSpriteImpl& sprite, ZRTM::SpriteLayer layer) {
    if (ZRTMSpriteLayer* l = GetSpriteLayer(layer)) l->AddSprite(sprite);
}

void ZRTMTileMapImpl::RemoveSprite(ZRTMSpriteImpl& sprite, ZRTM::SpriteLayer layer) {
    const int tile = sprite.locationTile();
    if (ZRTMSpriteLayer* l = GetSpriteLayer(layer)) l->RemoveSprite(sprite);
    if (tile != -1) ReleaseFootprint(sprite);
}

bool ZRTMTileMapImpl::LocateSprite(ZRTMSpriteImpl& sprite, ZRTM::SpriteLayer layer, int newTile, bool forceLocate) {
    const int origin = sprite.locationTile();
    if (newTile == origin && !forceLocate) return true;
    ZRTMTile* tile = GetTile(newTile);
    ZRTMSpriteLayer* l = GetSpriteLayer(layer);
    // A failure returns before any footprint is touched, so the sprite keeps the one it holds.
    if (!tile || !l || !l->LocateSprite(sprite, *tile)) return false;
    // The release must precede the taking: _heldFootprint has room for one origin, and
    // TakeFootprint would overwrite the old one, leaving its tiles counted for good.
    if (origin != -1) ReleaseFootprint(sprite);
    TakeFootprint(sprite, newTile);
    return true;
}

int ZRTMTileMapImpl::SetSpritePosition(ZRTMSpriteImpl& sprite, eng::Vec3 position) {
    const int origin = sprite.locationTile();
    ZRTMSpriteLayer* l = GetSpriteLayer(sprite.layer());
    if (!l) return -1;
    const int id = l->SetSpritePosition(sprite, position);
    // A move within the same tile shifts the sprite but leaves the occupancy counts alone.
    if (id != -1 && id != origin) {
        if (origin != -1) ReleaseFootprint(sprite);
        TakeFootprint(sprite, id);
    }
    return id;
}

bool ZRTMTileMapImpl::ChangeSpriteLayer(ZRTMSpriteImpl& sprite, ZRTM::SpriteLayer layer) {
    const ZRTM::SpriteLayer current = sprite.layer();
    if (current == layer) return true;
    RemoveSprite(sprite, current);
    AddSprite(sprite, layer);
    // RemoveSprite released the footprint but left locationTile, so the sprite can be placed on
    // the same tile again. Force is needed because the tile is unchanged and LocateSprite would
    // otherwise return at once, with the sprite not indexed and its tiles not counted. If placing
    // fails, the steps below put it back on its former layer.
    if (LocateSprite(sprite, layer, sprite.locationTile(), true)) return true;
    RemoveSprite(sprite, layer);
    AddSprite(sprite, current);
    LocateSprite(sprite, current, sprite.locationTile(), true);
    return false;
}

void ZRTMTileMapImpl::CreateSpritesLayer() {
    // Any existing layer entry stops a second build. Below, a name's place in the list becomes its
    // layer value, so the two orders must agree.
    if (!_spriteLayers.empty() || !_canvas) return;
    for (size_t i = 0; i < ZRTMDefines::spriteLayerNames.size(); ++i)
        CreateSpriteLayer(ZRTMDefines::spriteLayerNames[i], static_cast<ZRTM::SpriteLayer>(i));
}

void ZRTMTileMapImpl::CreateSpriteLayer(std::string_view name, ZRTM::SpriteLayer layer) {
    eng::Canvas* canvas = _canvas.get();
    if (!canvas) return;
    if (_spriteLayers.empty()) _spriteLayers.resize(ZRTM::kSpriteLayerCount);
    const auto index = static_cast<size_t>(layer);
    if (index >= _spriteLayers.size()) return;
    eng::SceneObject& canvasObj = canvas->owner();
    for (const auto& child : canvasObj.children()) {
        if (child->destroyed() || child->name() != name) continue;
        // A child of the same name that already has the component is adopted, not duplicated. It
        // is tied to this map and emptied, so the layer starts without leftover sprites.
        if (ZRTMSpriteLayer* existing = child->get<ZRTMSpriteLayer>()) {
            _spriteLayers[index] = existing;
            existing->Initialize(this);
            existing->DestroyAllSprites();
            return;
        }
    }
    auto obj = eng::SceneObject::create(std::string(name), &canvasObj.transform());
    obj->set_layer(owner().layer());
    ZRTMUtils::PlaceAtOrigin(*obj).set_size_delta({0, 0});
    auto& created = obj->add<ZRTMSpriteLayer>();
    _spriteLayers[index] = &created;
    created.Initialize(this);
}

void ZRTMTileMapImpl::CreateGestureLayer() {
    // Outside play no pointer input is wanted from the map, so no trigger is created or handed to
    // the engine.
    if (!eng::App::is_playing()) return;
    eng::SceneObject* obj = CreateOverlayLayer(ZRTMDefines::gestureLayerName);
    if (!obj) return;
    // Fully transparent: it only catches the pointer over the whole map.
    obj->get<eng::RawImage>()->color = {0, 0, 0, 0};
    ZRTileMapEngine::set_gestureTrigger(&obj->add<ZRTMGestureTriggerImpl>());
}
