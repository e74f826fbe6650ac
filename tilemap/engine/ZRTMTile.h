#pragma once
// One square tile of the map and the attributes attached to it.
//
// A tile is a component on its own scene object under the map; its neighbours
// are the adjacent tiles in the order N, NE, E, SE, S, SW, W, NW (those beyond
// the edge left out). Attributes are components on the tile's object that
// register with the tile when they wake and leave it when destroyed; the tile
// keeps each one's exact type so type tests do not ask the attribute.
// Tiles live and die with the map object; the map and the neighbour lists hold
// them by plain pointer for that reason.
#include <array>
#include <memory>
#include <span>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/math.h"
#include "engine/scene.h"
#include "tilemap/engine/ZRTMDefines.h"
#include "tilemap/engine/ZRTMIRevealer.h"

class ZRTMTile;
class ZRTMAttribute;

// An attribute class as the by-type operations take it.
struct ZRTMAttributeType {
    std::type_index exact;
    bool (*is_instance)(const ZRTMAttribute&);
    ZRTMAttribute& (*add)(eng::SceneObject&);  // none for abstract classes

    template <class T>
    static const ZRTMAttributeType& Of();
};

// Base of everything attached to a tile.
class ZRTMAttribute : public eng::Behaviour {
public:
    // Not consulted by the engine.
    bool isManaged = false;
    ZRTMTile* tile() const;

protected:
    ZRTMAttribute() = default;
    // Overrides call the base first.
    void awake() override;
    void on_destroy() override;

private:
    eng::Ref<ZRTMTile> _tile;
};

class ZRTMTerrainAttribute : public ZRTMAttribute {
public:
    enum class Landform : int32_t {
        Plain = 0,
        Prairie = 1,
        Wood = 2,
        Swamp = 3,
        Hill = 4,
        HighMountain = 5,
        Creek = 6,
        River = 7,
        Sea = 8,
    };
    Landform landform() const { return _landform; }
    // Tells the tile on the same object, which keeps whether it is blocked.
    void set_landform(Landform landform);

private:
    Landform _landform = Landform::Plain;
};

// How many sprite footprints cover the tile.
class ZRTMOccupyAttribute : public ZRTMAttribute {
public:
    // The origin tile of the sprite that last took this tile.
    int32_t belonged = 0;
    bool isOccupied() const { return _occupyCount > 0; }
    int32_t occupyCount() const { return _occupyCount; }
    void IncreaseCount() { ++_occupyCount; }
    // Never below zero: an extra release is logged and ignored.
    void DecreaseCount();

private:
    int32_t _occupyCount = 0;
};

class ZRTMTile : public eng::Behaviour {
public:
    using Orientation = ZRTM::Orientation;

    virtual int id() const = 0;
    virtual int row() const = 0;
    virtual int column() const = 0;
    virtual eng::Vec3 mapPosition() const = 0;
    virtual std::span<ZRTMTile* const> neighbors() const = 0;
    // Where this tile lies as seen from the other one (any two tiles). The tile
    // itself logs "can not pass tile itself" and gives North.
    virtual Orientation GetRelativeOrientation(const ZRTMTile& relativeTile) const = 0;

    bool IsDiagonalTile(const ZRTMTile& neighbor) const;
    // For a diagonal neighbour: the two tiles beside the diagonal step, from the
    // loaded map (this row and the neighbour's column; the neighbour's row and
    // this column); both null otherwise.
    void GetDiagonalSideNeighbors(const ZRTMTile& diagonalNeighbor, ZRTMTile*& tile1, ZRTMTile*& tile2) const;

    struct AttributeEntry {
        ZRTMAttribute* attribute;
        std::type_index type;
    };

    bool hasAttributes() const { return _attributes && !_attributes->empty(); }
    const std::vector<AttributeEntry>* attributes() const { return _attributes.get(); }
    // GetAttribute<ZRTMTerrainAttribute>(), kept as the list changes: every
    // step of a path search reads it.
    ZRTMTerrainAttribute* terrianAttribute() const { return _terrain; }
    // That attribute is there and its landform is not Plain.
    bool isBlockedLand() const { return _blockedLand; }

    // Exactly that type; derived types do not count.
    bool HasAttribute(const ZRTMAttributeType& type) const;
    // The first of that type or derived from it.
    ZRTMAttribute* GetAttribute(const ZRTMAttributeType& type) const;
    ZRTMAttribute& AddAttribute(const ZRTMAttributeType& type);
    ZRTMAttribute& RequireAttribute(const ZRTMAttributeType& type);

    template <class T>
    bool HasAttribute() const {
        return HasAttribute(ZRTMAttributeType::Of<T>());
    }
    template <class T>
    T* GetAttribute() const {
        if (!_attributes) return nullptr;
        // Most tiles carry one attribute of the exact class asked for.
        for (const auto& e : *_attributes)
            if (e.type == typeid(T)) return static_cast<T*>(e.attribute);
        for (const auto& e : *_attributes)
            if (auto* a = dynamic_cast<T*>(e.attribute)) return a;
        return nullptr;
    }
    template <class T>
    T& AddAttribute() {
        return owner().add<T>();
    }
    template <class T>
    T& RequireAttribute() {
        if (T* a = GetAttribute<T>()) return *a;
        return AddAttribute<T>();
    }

    // Destroys every attribute (at the end of the frame while the game plays,
    // at once otherwise) and empties the list; removals meanwhile are ignored.
    void DestroyAllAttributes();

    void InternalAddAttribute(ZRTMAttribute& attribute);
    void InternalRemoveAttribute(ZRTMAttribute& attribute);

protected:
    ZRTMTile() = default;

private:
    friend class ZRTMTileInternal;
    // After any change to the list.
    friend class ZRTMTerrainAttribute;
    // After any change to the list or to a terrain's landform.
    void KeepTerrain();
    std::unique_ptr<std::vector<AttributeEntry>> _attributes;
    ZRTMTerrainAttribute* _terrain = nullptr;
    bool _blockedLand = false;
    bool _destroyingAll = false;
};

class ZRTMTileImpl final : public ZRTMTile, public ZRTMIRevealer {
public:
    static constexpr float kRevealRadius = 192;

    int id() const override { return _id; }
    int row() const override { return _row; }
    int column() const override { return _column; }
    eng::Vec3 mapPosition() const override { return _mapPosition; }
    std::span<ZRTMTile* const> neighbors() const override { return {_neighbors.data(), static_cast<size_t>(_neighborCount)}; }
    Orientation GetRelativeOrientation(const ZRTMTile& relativeTile) const override;

    void Initialize(int id, int row, int column, eng::Vec3 mapPosition);
    // Keeps the first `count` entries; the caller may reuse its buffer.
    void SetNeighbors(std::span<ZRTMTile* const> neighbors, int count);

    // An explored tile lights three tiles around its centre.
    bool CheckIsValid(eng::Vec3& position, float& radius) override;

private:
    int _id = 0;
    int _row = 0;
    int _column = 0;
    eng::Vec3 _mapPosition{};
    int _neighborCount = 0;
    std::array<ZRTMTile*, 8> _neighbors{};
};

// Build-time forwarders of the map builder.
class ZRTMTile2DInternal {
public:
    ZRTMTile2DInternal() = delete;
    static void InternalInitialize(ZRTMTileImpl& tile, int id, int row, int column, eng::Vec3 mapPosition) {
        tile.Initialize(id, row, column, mapPosition);
    }
    static void InternalSetNeighbors(ZRTMTileImpl& tile, std::span<ZRTMTile* const> neighbors, int count) {
        tile.SetNeighbors(neighbors, count);
    }
};

class ZRTMTileInternal {
public:
    ZRTMTileInternal() = delete;
    // Rebuilds the list from the attribute components now on the tile's object.
    static void InternalRefreshAttributes(ZRTMTile& tile);
};

template <class T>
const ZRTMAttributeType& ZRTMAttributeType::Of() {
    static_assert(std::is_base_of_v<ZRTMAttribute, T>);
    ZRTMAttribute& (*add)(eng::SceneObject&) = nullptr;
    if constexpr (std::is_default_constructible_v<T>) add = [](eng::SceneObject& o) -> ZRTMAttribute& { return o.add<T>(); };
    static const ZRTMAttributeType type{
        std::type_index(typeid(T)),
        [](const ZRTMAttribute& a) {
            if constexpr (std::is_same_v<T, ZRTMAttribute>) return true;
            else return dynamic_cast<const T*>(&a) != nullptr;
        },
        add,
    };
    return type;
}
