/*
 * Turns a map-item tag into the flows a tile unit carries, and supplies the colours and small flow
 * helpers around that. A tag with map-item rows is tried as script, pickup and terrain in that
 * order, and the first source that succeeds replaces the unit's flows and sets its type. Toggle
 * conditions, pick-up steps and the condition dialog come through the shared hooks, so these must
 * be registered before tags are resolved. Flow variables change locally after the server accepts
 * them.
 */
#include "tilemap/TilemapUtils.h"

#include <algorithm>
#include <memory>

#include "data/LogicCache.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "data/ZRSqlite.h"
#include "engine/log.h"
#include "flow/core/Flow.h"
#include "flow/core/FlowManager.h"
#include "flow/core/commands.h"
#include "framework/HotBehaviour.h"
#include "player/AdvPlayerData.h"
#include "net/RpcClient.h"
#include "tilemap/TileGrid.h"
#include "tilemap/terrain_ids.h"

namespace {
// Channels are given as 0 to 255 and stored as 0 to 1, so an alpha of 100 becomes about 0.39.
constexpr eng::Color Rgba(float r, float g, float b, float a) { return {r / 255, g / 255, b / 255, a / 255}; }
// A toggle condition of the flows above, none (logged) before they are registered.
std::shared_ptr<Condition> Toggle(ToggleValue value) { return TilemapUtils::hooks().toggleCondition(value); }
}  // namespace

TilemapUtils::Hooks& TilemapUtils::hooks() {
    // Built on the first call, so registration at start-up does not depend on the initialisation
    // order of other source files.
    static Hooks hooks;
    return hooks;
}

const eng::Color TilemapUtils::GIZMOS_UNIT_NPC_COLOR = Rgba(0, 55, 255, 100);
const eng::Color TilemapUtils::GIZMOS_UNIT_TERRAIN_COLOR = Rgba(200, 30, 60, 80);
const eng::Color TilemapUtils::ResSelectOutlineColor = Rgba(255, 233, 113, 255);
const eng::Color TilemapUtils::BuildingSelectOutlineColor = Rgba(0, 202, 255, 255);
const eng::Color TilemapUtils::BattleSelectOutlineColor = Rgba(255, 0, 0, 255);
const eng::Color TilemapUtils::MissionItemSelectOutlineColor = Rgba(65, 170, 255, 255);

bool TilemapUtils::IsTerrain(int id) {
    return std::find(tilemap_terrain::kIds.begin(), tilemap_terrain::kIds.end(), id) != tilemap_terrain::kIds.end();
}

// The order matters: the terrain attempt comes last because it throws on a tag that is not a
// number, while script and pickup tags may be any text. A tag without map-item rows tries none of
// the three.
bool TilemapUtils::TryAddFlowsByConfig(TileUnit& unit, const std::string& id) {
    LogicCache::RowList rows = LogicCache::GetMapItemListConfig(id);
    if (rows && !rows->empty()) {
        if (TryAddScriptFlow(id, unit) || TryAddPickupFlow(id, unit) || TryAddTerrainFlow(id, unit)) return true;
    }
    // Only an untyped unit is changed; one already marked "Npc" keeps its type and its flows.
    if (unit.type == UNIT_TYPE_NONE) unit.SetType(UNIT_TYPE_TERRAIN);
    return false;
}

bool TilemapUtils::TryAddScriptFlow(const std::string& id, TileUnit& unit) {
    std::vector<std::shared_ptr<Flow>> flows;
    try {
        flows = FlowManager::CreateFlows(id);
    } catch (const std::exception& e) {
        // A broken factory costs its unit the table's flows, not the whole map read.
        eng::log::error("built-in flows of tag \"" + id + "\" failed: " + eng::exception_text(e));
        return false;
    }
    // Checked before the clear, so a tag without script flows leaves the unit as it was for the
    // next attempt.
    if (flows.empty()) return false;
    unit.flows.clear();
    for (auto& flow : flows) unit.AddFlow(flow);
    unit.SetType(UNIT_TYPE_NPC);
    return true;
}

bool TilemapUtils::TryAddPickupFlow(const std::string& id, TileUnit& unit) {
    ZRSqliteRowPtr pickup;
    try {
        // A failed query leaves the row empty, so it counts as "not a pickup" and the terrain
        // attempt follows.
        pickup = ZRSqlite::inst().CacheQueryOne("t_map_pickup_item", "itemId", id);
    } catch (const std::exception& e) {
        eng::log::warning(std::string("t_map_pickup_item: ") + e.what());
    }
    if (!pickup) return false;
    LogicCache::RowList rows = LogicCache::GetMapItemListConfig(id);
    unit.flows.clear();
    std::shared_ptr<Flow> first = CreatePickupFlow((*pickup)["award"]);
    // The first map-item row overrides the default name and the empty image that CreatePickupFlow
    // set.
    if (rows && !rows->empty()) {
        first->name = (*(*rows)[0])["mark"];
        first->image = (*(*rows)[0])["path"];
    }
    unit.AddFlow(first);
    if (rows && rows->size() > 1) {
        auto taken = std::make_shared<Flow>();
        taken->name = (*(*rows)[1])["mark"];
        taken->image = (*(*rows)[1])["path"];
        taken->trigger = FlowTrigger::None;
        // Opposite condition to the first flow's A, so the two are not offered together once the
        // toggle hook is registered.
        if (auto toggle = Toggle(ToggleValue::B)) taken->AddCondition(toggle);
        unit.AddFlow(taken);
    }
    unit.SetType(UNIT_TYPE_NPC);
    return true;
}

std::shared_ptr<Flow> TilemapUtils::CreatePickupFlow(const std::string& rewards) {
    auto flow = std::make_shared<Flow>();
    flow->name = HotBehaviour::LANG(kPickupNameText);
    flow->image = "";
    flow->trigger = FlowTrigger::Target;
    if (auto toggle = Toggle(ToggleValue::A)) flow->AddCondition(toggle);
    hooks().pickupSteps(*flow, rewards);
    return flow;
}

std::shared_ptr<Flow> TilemapUtils::CreatePlayerFlow(const AdvPlayerData& data) {
    auto flow = std::make_shared<Flow>();
    flow->name = data.Nickname;
    flow->image = kPlayerImage;
    flow->trigger = FlowTrigger::None;
    return flow;
}

void TilemapUtils::SetVariable(const std::string& key, int value) {
    namespace cmd = flow_commands::flow_change_variable_node;
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) {
        eng::log::error("SetVariable: no server connection");
        return;
    }
    // Both callbacks copy the key, since the caller's reference may be gone when the reply
    // arrives.
    rpc->RpcWait(
        cmd::kCommand, eng::Json{{cmd::kKey, key}, {cmd::kValue, value}},
        ZRCallBackobject([key, value](const eng::Json&) {
            if (auto variable = FlowManager::GetValue(key)) variable->Set(value);
        }),
        ZRCallBackString([key](const std::string& error) { eng::log::error("SetVariable " + key + ": " + error); }));
}

void TilemapUtils::OpenConditionDialog(const std::shared_ptr<Condition>& condition,
                                       eng::Delegate<void(std::shared_ptr<Condition>)> callback) {
    hooks().openConditionDialog(condition, std::move(callback));
}

bool TilemapUtils::TryAddTerrainFlow(const std::string& id, TileUnit& unit) {
    ZRSqliteRowPtr row = LogicCache::GetMapItemOneConfig(id, "1");
    // The number is parsed before the terrain test, so a non-numeric tag fails even if it has a
    // map-item row.
    int number = 0;
    try {
        number = eng::cs::parse_int32(id);
    } catch (const eng::Exception&) {
        // Kept failing the map read, but saying which tag.
        throw eng::FormatError("map item tag \"" + id + "\" is not a number");
    }
    if (!IsTerrain(number)) return false;
    // Checked after the terrain test: a missing row is an error for a terrain id and simply false
    // for other ids.
    if (!row) throw eng::NullReferenceError("terrain " + id + " has no map item of sortId 1");
    auto flow = std::make_shared<Flow>();
    flow->name = (*row)["mark"];
    flow->nameKey = flow->name;
    flow->image = (*row)["path"];
    flow->terrian = true;
    flow->reverse = false;
    flow->trigger = FlowTrigger::None;
    // Cleared after every check that can throw, so a failing tag does not strip the unit.
    unit.flows.clear();
    unit.AddFlow(flow);
    unit.SetType(UNIT_TYPE_TERRAIN);
    return true;
}
