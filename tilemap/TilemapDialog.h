#pragma once
// The one long-lived dialog that hosts any tile map, as the player code reads
// it: the id of the map the tile-map module holds, and the local player's item
// on that map. The map layer fills in the rest.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/scene.h"
#include "modes/AdvPlayerData.h"
#include "tilemap/engine/ZRTMTile.h"
#include "ui/core/UIDialog.h"

// The local player's item on the shown map.
struct AdvPlayerItem {
    AdvPlayerData data;
    // The name the item shows.
    std::string shownName;
    // The item's object on the map; the camera follows it.
    eng::Ref<eng::Transform> transform;
    void RefreshName(const std::string& name) { shownName = name; }
    // The goal of the last walk asked for (-1: none). The walk itself, its
    // stops at units and its end-of-walk reports come with the avatar.
    int walkGoal = -1;
    std::function<void()> onWalkArrived;
    void OnClickToMove(ZRTMTile* tile, std::function<void()> onArrived) {
        walkGoal = tile ? tile->id() : -1;
        onWalkArrived = std::move(onArrived);
    }
};

class TileUnitItem;

class TilemapDialog : public UIDialog {
    ZR_CLASS_NO_MEMBERS(TilemapDialog, UIDialog, "TilemapDialog")

public:
    // None while no map is loaded.
    std::optional<std::string> Current_Map_ID;
    // None before a map is loaded.
    std::shared_ptr<AdvPlayerItem> LocalPlayerCtrl;
    // The unit views of the loaded map, in the map's unit order.
    std::vector<Hot<TileUnitItem>> units;

    // The first unit view whose location is that tile, or null.
    std::shared_ptr<TileUnitItem> GetMapItemByTileId(int tileId) const;
    // A unit's content was built again.
    std::function<void()> onItemChanged;
};
