#include "tilemap/TilemapUtils.h"

#include <algorithm>
#include <memory>

#include "data/LogicCache.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "flow/Flow.h"
#include "tilemap/TileGrid.h"
#include "tilemap/terrain_ids.h"

namespace {
constexpr eng::Color Rgba(float r, float g, float b, float a) { return {r / 255, g / 255, b / 255, a / 255}; }
}  // namespace

const eng::Color TilemapUtils::GIZMOS_UNIT_NPC_COLOR = Rgba(0, 55, 255, 100);
const eng::Color TilemapUtils::GIZMOS_UNIT_TERRAIN_COLOR = Rgba(200, 30, 60, 80);
const eng::Color TilemapUtils::ResSelectOutlineColor = Rgba(255, 233, 113, 255);
const eng::Color TilemapUtils::BuildingSelectOutlineColor = Rgba(0, 202, 255, 255);
const eng::Color TilemapUtils::BattleSelectOutlineColor = Rgba(255, 0, 0, 255);
const eng::Color TilemapUtils::MissionItemSelectOutlineColor = Rgba(65, 170, 255, 255);

bool TilemapUtils::IsTerrain(int id) {
    return std::find(tilemap_terrain::kIds.begin(), tilemap_terrain::kIds.end(), id) != tilemap_terrain::kIds.end();
}

bool TilemapUtils::TryAddFlowsByConfig(TileUnit& unit, const std::string& id) {
    LogicCache::RowList rows = LogicCache::GetMapItemListConfig(id);
    if (rows && !rows->empty()) {
        if (TryAddScriptFlow(id, unit) || TryAddPickupFlow(id, unit) || TryAddTerrainFlow(id, unit)) return true;
    }
    if (unit.type == UNIT_TYPE_NONE) unit.SetType(UNIT_TYPE_TERRAIN);
    return false;
}

bool TilemapUtils::TryAddScriptFlow(const std::string&, TileUnit&) { return false; }
bool TilemapUtils::TryAddPickupFlow(const std::string&, TileUnit&) { return false; }

bool TilemapUtils::TryAddTerrainFlow(const std::string& id, TileUnit& unit) {
    ZRSqliteRowPtr row = LogicCache::GetMapItemOneConfig(id, "1");
    if (!IsTerrain(eng::cs::parse_int32(id))) return false;
    if (!row) throw eng::NullReferenceError("terrain " + id + " has no map item of sortId 1");
    auto flow = std::make_shared<Flow>();
    flow->name = (*row)["mark"];
    flow->nameKey = flow->name;
    flow->image = (*row)["path"];
    flow->terrian = true;
    flow->reverse = false;
    flow->trigger = FlowTrigger::None;
    unit.flows.clear();
    unit.AddFlow(flow);
    unit.SetType(UNIT_TYPE_TERRAIN);
    return true;
}
