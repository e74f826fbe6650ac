#pragma once
// Unit type names and colours of the map layer, and the built-in flows a unit
// takes from its tag. A tag that brings built-in flows makes the unit custom:
// those flows are never written to the map file.
#include <string>

#include "engine/math.h"

struct TileUnit;

class TilemapUtils {
public:
    TilemapUtils() = delete;

    static constexpr const char* UNIT_TYPE_NONE = "None";
    static constexpr const char* UNIT_TYPE_NPC = "Npc";
    static constexpr const char* UNIT_TYPE_TERRAIN = "Terrain";

    static const eng::Color GIZMOS_UNIT_NPC_COLOR;
    static const eng::Color GIZMOS_UNIT_TERRAIN_COLOR;
    static const eng::Color ResSelectOutlineColor;
    static const eng::Color BuildingSelectOutlineColor;
    static const eng::Color BattleSelectOutlineColor;
    static const eng::Color MissionItemSelectOutlineColor;

    static bool IsTerrain(int id);

    // True when the unit got built-in flows (its `custom`); otherwise the
    // flows stay and a "None" unit becomes "Terrain".
    static bool TryAddFlowsByConfig(TileUnit& unit, const std::string& id);
    // The scripted and pickup sources answer false until the flow table and
    // the pickup flows are built.
    static bool TryAddScriptFlow(const std::string& id, TileUnit& unit);
    static bool TryAddPickupFlow(const std::string& id, TileUnit& unit);
    // A terrain id gets one display-only flow from its map-item row of sortId "1".
    static bool TryAddTerrainFlow(const std::string& id, TileUnit& unit);
};
