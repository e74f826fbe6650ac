#pragma once
// The one long-lived dialog that hosts any tile map, as the player code reads
// it: the id of the map the tile-map module holds, and the local player's item
// on that map. The map layer fills in the rest.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/scene.h"
#include "framework/ZRCallBack.h"
#include "modes/adventure/AdvPlayerData.h"
#include "tilemap/TilemapData.h"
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
    ZR_CLASS(TilemapDialog, UIDialog, "TilemapDialog")

public:
    // None while no map is loaded.
    std::optional<std::string> Current_Map_ID;
    // None before a map is loaded.
    std::shared_ptr<AdvPlayerItem> LocalPlayerCtrl;
    // The unit views of the loaded map, in the map's unit order.
    std::vector<Hot<TileUnitItem>> units;

    // The tiles revealed on the loaded map, in the order they were revealed.
    std::vector<ZRTMTile*> fowMap;

    // Lookups scan `units` in order; the first match wins.
    std::shared_ptr<TileUnitItem> Find(const std::string& uid) const;
    std::shared_ptr<TileUnitItem> GetMapItemByItemId(const std::string& itemId) const;
    // The first unit view whose location is that tile, or null.
    std::shared_ptr<TileUnitItem> GetMapItemByTileId(int tileId) const;
    std::vector<std::shared_ptr<TileUnitItem>> FindAll(const std::function<bool(TileUnitItem&)>& match) const;
    // Every unit view chooses its current runner again, in `units` order.
    void CheckAllUnits();

    // A unit's item id, "<row>_<column>", or a decimal tile id, as a tile id
    // of the shown map; none for an empty target or one that names no tile
    // (warned).
    std::optional<int> ResolveTeleportTarget(const std::string& target) const;

    // Reveals the found tiles (ids with no tile are skipped, warned) and starts
    // the fog: with them as revealers only on a fog map; an explored fog map
    // is cleared at once, any other is rendered.
    void LoadFow(bool explored, const std::vector<int>& founds);
    // Adds the tiles not revealed yet and reports the whole revealed set.
    void UpdateFOW(const std::vector<ZRTMTile*>& tiles);

    // A smooth camera move to the unit's sprite behind a loading mask; the
    // mask closes when the move ends, or when another move starts or the map
    // goes (an interrupted move never ends). Nothing for an unknown uid.
    void CameraMoveToUnit(const std::string& uid);
    // Canvas positions of the units with those item ids ("#self": the local
    // player); missing units, and positions of exactly zero, are left out.
    std::map<std::string, eng::Vec2> GetMapItemUIPosDic(const std::vector<std::string>& itemIds) const;

    // A unit's content was built again.
    std::function<void()> onItemChanged;

protected:
    // The show arguments, bound by index: 0 the map state, 2 the actions run
    // at the end of every show, 3 the arrival target (cleared once used).
    std::shared_ptr<TilemapData> data;
    std::vector<ZRCallBackVoid> callBackList;
    std::string teleporterTargetTileId;
    // So far: takes the state's map id as the loaded one (the map build comes
    // with the show protocol), then runs the actions in order.
    void OnShown() override;

    void OnEnable();
    void OnDisable();

private:
    void OnCameraMoveToUnit(const std::string& uid) { CameraMoveToUnit(uid); }
    void CloseMoveMask();
    std::string moveMask_;
};
