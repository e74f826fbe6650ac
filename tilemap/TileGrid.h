#pragma once
// The map file in memory: TileGrid (header, terrain tiles, units, derived
// discoveries) and TileUnit (one unit with its flows). Map files come from
// downloaded packs, so the read checks what becomes a size or a tile id: a
// grid larger than kMaxTiles, or not positive, fails the read.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json.h"
#include "flow/core/Flow.h"
#include "framework/ZRJsonUtils.h"
#include "tilemap/AdvRecords.h"

struct TileUnit : IZRJsonReader, IZRJsonWriter {
    std::string uid;
    int location = 0;  // "pivot"
    std::string type;
    int layer = 0;
    bool custom = false;
    std::vector<std::shared_ptr<Flow>> flows;

    // A new unit on `pivot` with a fresh uid, type "None" and no tag.
    static std::shared_ptr<TileUnit> Create(int pivot);

    const std::string& tag() const { return tag_ ? *tag_ : kNoTag; }
    // A new text looks up the tag's built-in flows (they replace the flows and
    // make the unit custom); the same text changes nothing.
    void tag(const std::string& value);

    void SetType(const std::string& value) { type = value; }
    void AddFlow(std::shared_ptr<Flow> flow) { flows.push_back(std::move(flow)); }

    void Read(const eng::Json& reader) override;
    // A custom unit writes "flows": [] and keeps its flows in memory.
    eng::Json Write() const override;

    void CopyFrom(const TileUnit& origin);
    // Empties this unit's flows when it is custom (the editor relies on it).
    std::shared_ptr<TileUnit> Clone(int pivot);
    std::shared_ptr<TileUnit> CloneWithoutImage(int pivot);

private:
    static const std::string kNoTag;
    std::optional<std::string> tag_;
};

struct TileGrid : IZRJsonReader, IZRJsonWriter {
    // Larger grids are refused: row × col becomes an allocation of the map.
    static constexpr int64_t kMaxTiles = 262144;

    std::string id;
    int row = 0;
    int col = 0;
    std::string path;
    std::string mapName;
    std::string mapFolder;
    int cameraDefaultViewHeight = 0;
    bool fow = false;
    bool candela = false;
    std::vector<int> terrains;  // a set, in insertion order
    std::vector<std::shared_ptr<TileUnit>> units;
    std::vector<DiscoveryInfo> discoveries;

    void AddUnit(std::shared_ptr<TileUnit> unit) { units.push_back(std::move(unit)); }
    void RemoveUnit(const std::shared_ptr<TileUnit>& unit);
    std::shared_ptr<TileUnit> Find(const std::string& tag) const;
    std::shared_ptr<TileUnit> Find(const std::function<bool(const TileUnit&)>& predicate) const;
    std::vector<std::shared_ptr<TileUnit>> FindAll(const std::function<bool(const TileUnit&)>& predicate) const;
    std::shared_ptr<TileUnit> Get(const std::string& uid) const;
    void AddTerrain(int pivot);
    void RemoveTerrain(int pivot);

    // Throws on a hostile or incomplete file; the grid is then not to be used.
    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;
    void UpdateDiscoveryData();
};

// A special tile of an activity map; the adventure fills it.
enum class AdvTileItemType : int32_t {
    None = 0, Battle = 1, Npc = 2, Building = 3, Res = 4, Max = 5, ActivityBattle = 6, ExpeditionBuff = 7, Boss = 8
};
struct TileData {
    int TileId = -1;
    std::string ItemId;
    AdvTileItemType TileHandleType = AdvTileItemType::None;
    std::string LoadPath;
};
