#pragma once
// Unit type names and colours of the map layer, and the built-in flows a unit
// takes from its tag. A tag that brings built-in flows makes the unit custom:
// those flows are never written to the map file.
#include <functional>
#include <memory>
#include <string>

#include "engine/delegate.h"
#include "engine/math.h"
#include "flow/core/FlowVariables.h"
#include "framework/Hook.h"

struct TileUnit;
class Flow;
class Condition;
struct AdvPlayerData;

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
    // The flow table's flows of the id, shared by every unit of that tag.
    static bool TryAddScriptFlow(const std::string& id, TileUnit& unit);
    // A pickup item: its pick-up flow, and, with a second map-item row, the
    // flow it shows once picked up (toggle B). New flows per unit.
    static bool TryAddPickupFlow(const std::string& id, TileUnit& unit);
    // A terrain id gets one display-only flow from its map-item row of sortId "1".
    static bool TryAddTerrainFlow(const std::string& id, TileUnit& unit);

    // Offered while the unit's toggle is A: the reward (pickup), then toggle B.
    static std::shared_ptr<Flow> CreatePickupFlow(const std::string& rewards);
    static std::shared_ptr<Flow> CreatePlayerFlow(const AdvPlayerData& data);
    // Sets the flow variable `key` on the server, then locally; an error changes nothing.
    static void SetVariable(const std::string& key, int value);
    // The editor's dialog for a condition: the kind picker for none, the level
    // or variable editor for those kinds (with the condition and the
    // callback), nothing for the others. Shown without a mask.
    static void OpenConditionDialog(const std::shared_ptr<Condition>& condition,
                                    eng::Delegate<void(std::shared_ptr<Condition>)> callback);

    // What the built-in flows and the editor take from the layers above the
    // map, set once at start-up: the flows' condition and step kinds, the
    // editor's condition dialogs. One left unset logs and does nothing.
    struct Hooks {
        Hook<std::shared_ptr<Condition>(ToggleValue)> toggleCondition{
            "TilemapUtils.toggleCondition", "TilemapUtils: no toggle condition registered, the flow has no toggle"};
        // Appends a pick-up's steps: take `rewards`, then switch to B.
        Hook<void(Flow& flow, const std::string& rewards)> pickupSteps{
            "TilemapUtils.pickupSteps", "TilemapUtils: no pick-up steps registered, the pick-up flow has none"};
        Hook<void(const std::shared_ptr<Condition>&, eng::Delegate<void(std::shared_ptr<Condition>)>)>
            openConditionDialog{"TilemapUtils.openConditionDialog",
                                "OpenConditionDialog: no editor dialogs registered"};
    };
    static Hooks& hooks();

    static constexpr int kPickupNameText = 952;
    static constexpr const char* kPlayerImage = "BuildOut/Maps/Sprites/Monster/Map_Laoren.png";
};
