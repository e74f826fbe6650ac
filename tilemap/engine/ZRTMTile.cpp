/*
 * Keeps a tile's attribute list in step with the components on its object and works out how two
 * tiles lie to each other. An attribute enters the list from its awake and leaves it from its
 * on_destroy, and whatever changes the list also runs KeepTerrain, so the stored terrain pointer
 * and blocked flag can be read without a search. DestroyAllAttributes and
 * InternalRefreshAttributes replace the contents as a whole instead.
 */
#include "tilemap/engine/ZRTMTile.h"

#include <algorithm>
#include <string>

#include "engine/error.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMTileMap.h"

using ZRTM::Orientation;

// ---------------------------------------------------------------- attributes

ZRTMTile* ZRTMAttribute::tile() const { return _tile.get(); }

void ZRTMAttribute::awake() {
    ZRTMTile* t = owner().get<ZRTMTile>();
    _tile = t;
    // Registering from awake rather than from the base constructor matters: the list stores typeid
    // of the attribute, which names the derived class only once the object is fully built.
    if (t) t->InternalAddAttribute(*this);
}

void ZRTMAttribute::on_destroy() {
    if (ZRTMTile* t = _tile.get()) t->InternalRemoveAttribute(*this);
}

void ZRTMTerrainAttribute::set_landform(Landform landform) {
    _landform = landform;
    // A landform set before the attribute is attached is not lost: the tile reads it when the
    // attribute wakes and registers.
    if (!attached()) return;
    if (ZRTMTile* t = owner().get<ZRTMTile>()) t->KeepTerrain();
}

void ZRTMOccupyAttribute::DecreaseCount() {
    if (_occupyCount <= 0) {
        eng::log::error("occupy count less than zero");
        _occupyCount = 0;
        return;
    }
    --_occupyCount;
}

// ---------------------------------------------------------------- tile

bool ZRTMTile::IsDiagonalTile(const ZRTMTile& neighbor) const {
    return ZRTMDefines::IsDiagonalOrientation(GetRelativeOrientation(neighbor));
}

void ZRTMTile::GetDiagonalSideNeighbors(const ZRTMTile& diagonalNeighbor, ZRTMTile*& tile1, ZRTMTile*& tile2) const {
    tile1 = nullptr;
    tile2 = nullptr;
    if (!IsDiagonalTile(diagonalNeighbor)) return;
    ZRTMTileMap* map = ZRTileMapEngine::map();
    if (!map) throw eng::NullReferenceError("Object reference not set to an instance of an object");
    // From row 2, column 3 towards row 3, column 4 the two tiles are (2, 4) and (3, 3).
    tile1 = map->GetTile(row(), diagonalNeighbor.column());
    tile2 = map->GetTile(diagonalNeighbor.row(), column());
}

void ZRTMTile::KeepTerrain() {
    // Only the terrain found by this lookup counts. With none, or with Plain, the land is not
    // blocked.
    _terrain = GetAttribute<ZRTMTerrainAttribute>();
    _blockedLand = _terrain && _terrain->landform() != ZRTMTerrainAttribute::Landform::Plain;
}

bool ZRTMTile::HasAttribute(const ZRTMAttributeType& type) const {
    if (!_attributes) return false;
    for (const auto& e : *_attributes)
        if (e.type == type.exact) return true;
    return false;
}

ZRTMAttribute* ZRTMTile::GetAttribute(const ZRTMAttributeType& type) const {
    if (!_attributes) return nullptr;
    // One pass in list order, so an earlier derived attribute wins over a later exact one.
    // Comparing the type first spares the cast behind is_instance.
    for (const auto& e : *_attributes)
        if (e.type == type.exact || type.is_instance(*e.attribute)) return e.attribute;
    return nullptr;
}

ZRTMAttribute& ZRTMTile::AddAttribute(const ZRTMAttributeType& type) {
    if (!type.add) throw eng::ArgumentError("an abstract attribute class cannot be added: " + std::string(type.exact.name()));
    // The list is not touched here; the new attribute enters it through its own awake.
    return type.add(owner());
}

ZRTMAttribute& ZRTMTile::RequireAttribute(const ZRTMAttributeType& type) {
    if (ZRTMAttribute* a = GetAttribute(type)) return *a;
    return AddAttribute(type);
}

void ZRTMTile::DestroyAllAttributes() {
    if (!_attributes) return;
    _destroyingAll = true;
    // A copy: destruction at once calls back into this tile.
    const std::vector<AttributeEntry> entries = *_attributes;
    const bool playing = eng::App::is_playing();
    for (const auto& e : entries) {
        if (playing) eng::destroy(*e.attribute);
        else eng::destroy_now(*e.attribute);
    }
    _destroyingAll = false;
    // While the game plays, the attributes die after the flag has been reset. Their removals then
    // find no entry in the emptied list and return, and KeepTerrain has already dropped the
    // pointer to the old terrain.
    _attributes->clear();
    KeepTerrain();
}

void ZRTMTile::InternalAddAttribute(ZRTMAttribute& attribute) {
    if (!_attributes) _attributes = std::make_unique<std::vector<AttributeEntry>>();
    _attributes->push_back({&attribute, std::type_index(typeid(attribute))});
    KeepTerrain();
}

void ZRTMTile::InternalRemoveAttribute(ZRTMAttribute& attribute) {
    if (_destroyingAll || !_attributes) return;
    auto it = std::find_if(_attributes->begin(), _attributes->end(),
                           [&](const AttributeEntry& e) { return e.attribute == &attribute; });
    if (it == _attributes->end()) return;
    // The entry must go before KeepTerrain runs, or the dying terrain would be found and kept
    // again.
    _attributes->erase(it);
    KeepTerrain();
}

void ZRTMTileInternal::InternalRefreshAttributes(ZRTMTile& tile) {
    auto found = tile.owner().get_all<ZRTMAttribute>();
    if (found.empty()) {
        tile._attributes.reset();
        tile.KeepTerrain();
        return;
    }
    auto list = std::make_unique<std::vector<ZRTMTile::AttributeEntry>>();
    list->reserve(found.size());
    for (ZRTMAttribute* a : found) list->push_back({a, std::type_index(typeid(*a))});
    tile._attributes = std::move(list);
    tile.KeepTerrain();
}

// ---------------------------------------------------------------- tile implementation

Orientation ZRTMTileImpl::GetRelativeOrientation(const ZRTMTile& relativeTile) const {
    if (&relativeTile == this) {
        eng::log::error("can not pass tile itself");
        return Orientation::North;
    }
    const int r = relativeTile.row();
    const int c = relativeTile.column();
    // Rows grow to the north and columns to the east, and only the sign of the difference counts,
    // not the distance. Row 1, column 1 against row 2, column 2 gives SouthWest, and so does row
    // 0, column 0 against row 5, column 1.
    if (_row < r) return _column < c ? Orientation::SouthWest : _column > c ? Orientation::SouthEast : Orientation::South;
    if (_row == r) return _column < c ? Orientation::West : Orientation::East;
    return _column < c ? Orientation::NorthWest : _column > c ? Orientation::NorthEast : Orientation::North;
}

void ZRTMTileImpl::Initialize(int id, int row, int column, eng::Vec3 mapPosition) {
    _id = id;
    _row = row;
    _column = column;
    _mapPosition = mapPosition;
}

void ZRTMTileImpl::SetNeighbors(std::span<ZRTMTile* const> neighbors, int count) {
    // The count is held to both the span and the eight slots: 5 with a span of three entries
    // becomes 3. Slots beyond it are cleared, so no neighbour from an earlier call remains.
    count = std::clamp(count, 0, static_cast<int>(std::min<size_t>(neighbors.size(), _neighbors.size())));
    _neighbors.fill(nullptr);
    std::copy_n(neighbors.begin(), count, _neighbors.begin());
    _neighborCount = count;
}

bool ZRTMTileImpl::CheckIsValid(eng::Vec3& position, float& radius) {
    position = _mapPosition;
    radius = kRevealRadius;
    return true;
}
