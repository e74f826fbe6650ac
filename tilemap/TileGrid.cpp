/*
 * Converts a map between its JSON form and the units, terrain tiles and discoveries held in
 * memory. TileGrid::Read checks the size before the terrain, whose range depends on it, then lets
 * each unit read itself and sorts the units. A unit's flows come from its JSON list or, for
 * certain tags, from built-in configuration; `custom` records which, and Write leaves built-in
 * flows out. Discoveries are derived from the flows by UpdateDiscoveryData, and Write saves the
 * list as it last stood, so that method must run after flow changes and before saving.
 */
#include "tilemap/TileGrid.h"

#include <algorithm>

#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "framework/LogicUtils.h"
#include "framework/ZRUtils.h"
#include "tilemap/TilemapUtils.h"

const std::string TileUnit::kNoTag;

// ---------------------------------------------------------------- TileUnit

std::shared_ptr<TileUnit> TileUnit::Create(int pivot) {
    auto unit = std::make_shared<TileUnit>();
    unit->uid = ZRUtils::UUID();
    unit->location = pivot;
    unit->type = TilemapUtils::UNIT_TYPE_NONE;
    return unit;
}

void TileUnit::tag(const std::string& value) {
    // Setting the same tag again leaves the flows and `custom` as they are. An unset tag differs
    // from an empty one, so a first assignment goes on to the lookup whatever its text.
    if (tag_ && *tag_ == value) return;
    tag_ = value;
    custom = TilemapUtils::TryAddFlowsByConfig(*this, value);
}

namespace {
// A present key whose value is not a list reads as an empty list.
const eng::Json& RequiredArray(const eng::Json& reader, const char* key, const std::string& what) {
    static const eng::Json kEmpty = eng::Json::array();
    if (!reader.is_object() || !reader.contains(key)) throw eng::KeyNotFoundError(what + " without \"" + key + "\"");
    const eng::Json& value = reader[key];
    return value.is_array() ? value : kEmpty;
}

std::shared_ptr<Flow> CopyOf(const Flow& flow) {
    auto copy = std::make_shared<Flow>();
    // The copy goes through JSON, so it carries just what Flow writes and reads back, and it is an
    // object separate from the source.
    copy->Read(flow.Write());
    return copy;
}
}  // namespace

void TileUnit::Read(const eng::Json& reader) {
    uid = LogicUtils::TryGetString(reader, "uid");
    location = LogicUtils::TryGetInt(reader, "pivot");
    type = LogicUtils::TryGetString(reader, "type");
    layer = LogicUtils::TryGetInt(reader, "layer");
    // The tag is read before the flows because it settles `custom`. When the tag brings built-in
    // flows, the read ends there and a "flows" list is neither required nor used.
    tag(LogicUtils::TryGetString(reader, "tag"));
    if (custom) return;
    // Fetched before the old flows are cleared, so a missing list throws while they are still in
    // place.
    const eng::Json& list = RequiredArray(reader, "flows", "unit");
    flows.clear();
    for (const eng::Json& e : list) {
        auto flow = std::make_shared<Flow>();
        flow->Read(e);
        flows.push_back(std::move(flow));
    }
}

eng::Json TileUnit::Write() const {
    eng::Json j = eng::Json::object();
    j["uid"] = uid;
    j["pivot"] = location;
    j["type"] = type;
    j["layer"] = layer;
    j["tag"] = tag();
    eng::Json list = eng::Json::array();
    // Built-in flows come back with the tag; they are never stored.
    if (!custom)
        for (const auto& f : flows) list.push_back(f->Write());
    j["flows"] = std::move(list);
    return j;
}

void TileUnit::CopyFrom(const TileUnit& origin) {
    uid = origin.uid;
    location = origin.location;
    type = origin.type;
    layer = origin.layer;
    // Setting the tag may fill in built-in flows. The copies made below replace the whole list
    // afterwards, so those flows are not doubled.
    tag(origin.tag());
    std::vector<std::shared_ptr<Flow>> copies;
    for (const auto& f : origin.flows) copies.push_back(CopyOf(*f));
    flows = std::move(copies);
}

std::shared_ptr<TileUnit> TileUnit::Clone(int pivot) {
    // The clone gets a fresh uid here, unlike CopyFrom, which takes over the uid of its origin.
    auto unit = Create(pivot);
    if (custom) flows.clear();
    unit->layer = layer;
    unit->type = type;
    unit->tag(tag());
    for (const auto& f : flows) unit->flows.push_back(CopyOf(*f));
    return unit;
}

std::shared_ptr<TileUnit> TileUnit::CloneWithoutImage(int pivot) {
    auto unit = Create(pivot);
    if (custom) flows.clear();
    unit->tag(tag());
    unit->type = type;
    for (const auto& f : flows) {
        auto copy = CopyOf(*f);
        // Blanked on the copy, so the source flow keeps its image.
        copy->image = "";
        unit->flows.push_back(std::move(copy));
    }
    return unit;
}

// ---------------------------------------------------------------- TileGrid

void TileGrid::RemoveUnit(const std::shared_ptr<TileUnit>& unit) {
    // Compares pointers, not uids: another object with the same uid is not removed, and a unit
    // that is not in the list changes nothing.
    auto it = std::find(units.begin(), units.end(), unit);
    if (it != units.end()) units.erase(it);
}

std::shared_ptr<TileUnit> TileGrid::Find(const std::string& tag) const {
    return Find([&](const TileUnit& u) { return u.tag() == tag; });
}

// The first match in list order wins. After a Read that means the lowest layer and, within it, the
// highest location.
std::shared_ptr<TileUnit> TileGrid::Find(const std::function<bool(const TileUnit&)>& predicate) const {
    for (const auto& u : units)
        if (predicate(*u)) return u;
    return nullptr;
}

std::vector<std::shared_ptr<TileUnit>> TileGrid::FindAll(const std::function<bool(const TileUnit&)>& predicate) const {
    std::vector<std::shared_ptr<TileUnit>> out;
    for (const auto& u : units)
        if (predicate(*u)) out.push_back(u);
    return out;
}

std::shared_ptr<TileUnit> TileGrid::Get(const std::string& uid) const {
    return Find([&](const TileUnit& u) { return u.uid == uid; });
}

void TileGrid::AddTerrain(int pivot) {
    // The scan keeps a tile from being listed twice and preserves the order of first arrival; its
    // cost grows with the list.
    if (std::find(terrains.begin(), terrains.end(), pivot) == terrains.end()) terrains.push_back(pivot);
}

void TileGrid::RemoveTerrain(int pivot) {
    auto it = std::find(terrains.begin(), terrains.end(), pivot);
    if (it != terrains.end()) terrains.erase(it);
}

void TileGrid::Read(const eng::Json& reader) {
    if (!reader.is_object() || !reader.contains("map")) throw eng::KeyNotFoundError("map file without \"map\"");
    static const eng::Json kNoHeader = eng::Json::object();
    const eng::Json& header = reader["map"].is_object() ? reader["map"] : kNoHeader;
    path = LogicUtils::TryGetString(header, "path");
    id = LogicUtils::TryGetString(header, "id");
    col = LogicUtils::TryGetInt(header, "col");
    row = LogicUtils::TryGetInt(header, "row");
    mapName = LogicUtils::TryGetString(header, "mapName");
    mapFolder = LogicUtils::TryGetString(header, "mapFolder");
    cameraDefaultViewHeight = LogicUtils::TryGetInt(header, "cameraDefaultViewHeight");
    fow = LogicUtils::TryGetBool(header, "fow");
    candela = LogicUtils::TryGetBool(header, "candela");
    // The product is taken in 64 bits because 65536 by 65536 would overflow an int and could slip
    // under the limit. A throw here leaves the new header fields beside the old terrain and units.
    if (row <= 0 || col <= 0 || static_cast<int64_t>(row) * col > kMaxTiles)
        throw eng::FormatError("map " + id + ": size " + std::to_string(row) + "x" + std::to_string(col) +
                               " outside 1.." + std::to_string(kMaxTiles) + " tiles");
    const int64_t tileCount = static_cast<int64_t>(row) * col;

    terrains.clear();
    std::string text = LogicUtils::TryGetString(reader, "terrains");
    size_t start = 0;
    // Empty pieces are skipped, so "3;;7;" gives tiles 3 and 7. The last piece moves `start` past
    // the end of the text, which stops the loop.
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        std::string piece = text.substr(start, end - start);
        start = end + 1;
        if (piece.empty()) continue;
        int tile = eng::cs::parse_int32(piece);
        // On a map of 4 rows and 5 columns the tiles run from 0 to 19, so 20 is dropped while the
        // rest of the list still loads.
        if (tile < 0 || tile >= tileCount) {
            eng::log::warning("map " + id + ": terrain tile " + piece + " outside the map, dropped");
            continue;
        }
        AddTerrain(tile);
    }

    const eng::Json& unitList = RequiredArray(reader, "units", "map file");
    units.clear();
    for (const eng::Json& e : unitList) {
        auto unit = std::make_shared<TileUnit>();
        unit->Read(e);
        units.push_back(std::move(unit));
    }
    // Lower layers come first and, within a layer, higher locations first: layer 0 with locations
    // 5 and 9 gives 9, then 5, then layer 1. The stable sort keeps file order for units equal in
    // both.
    std::stable_sort(units.begin(), units.end(), [](const auto& a, const auto& b) {
        if (a->layer != b->layer) return a->layer < b->layer;
        return a->location > b->location;
    });

    // Without this key the discoveries already held are kept, while a value that is no list
    // empties them.
    if (reader.contains("discoveries")) {
        discoveries.clear();
        const eng::Json& list = reader["discoveries"];
        if (list.is_array())
            for (const eng::Json& e : list) {
                DiscoveryInfo info;
                info.Read(e);
                discoveries.push_back(std::move(info));
            }
    }
}

eng::Json TileGrid::Write() const {
    eng::Json header = eng::Json::object();
    header["path"] = path;
    header["id"] = id;
    header["row"] = row;
    header["col"] = col;
    header["mapName"] = mapName;
    header["mapFolder"] = mapFolder;
    header["cameraDefaultViewHeight"] = cameraDefaultViewHeight;
    header["fow"] = fow;
    header["candela"] = candela;
    eng::Json j = eng::Json::object();
    j["map"] = std::move(header);
    std::string text;
    // The separator goes before each tile but the first, so tiles 3 and 7 become "3;7". No tiles
    // give an empty text, which Read takes as no terrain.
    for (size_t i = 0; i < terrains.size(); ++i) text += (i ? ";" : "") + std::to_string(terrains[i]);
    j["terrains"] = text;
    eng::Json unitList = eng::Json::array();
    for (const auto& u : units) unitList.push_back(u->Write());
    j["units"] = std::move(unitList);
    eng::Json list = eng::Json::array();
    for (const auto& d : discoveries) list.push_back(d.Write());
    j["discoveries"] = std::move(list);
    return j;
}

void TileGrid::UpdateDiscoveryData() {
    discoveries.clear();
    for (const auto& unit : units)
        for (size_t f = 0; f < unit->flows.size(); ++f)
            for (const auto& node : unit->flows[f]->nodes()) {
                int type = node->discovery_type();
                // Type 0 marks a step that is no discovery.
                if (type == 0) continue;
                DiscoveryInfo info;
                info.type = type;
                info.uuid = unit->uid;
                // This is the flow's position within its unit, so two discoveries of one flow
                // share it, and adding or removing an earlier flow makes it outdated.
                info.index = static_cast<int>(f);
                // A snapshot of the step: later edits to the node do not reach the discovery until
                // this method runs again.
                info.json = node->Write();
                discoveries.push_back(std::move(info));
            }
}
