#pragma once
// The one long-lived dialog that hosts any tile map. Each show either builds
// the map it is given (engine map, one unit view per map unit, the local
// player's avatar, the fog) or, for the map already loaded, only activates it
// again and moves the player to a teleport target. It is also the directory
// of the shown map's unit views, and reports revealed tiles to the server.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/scene.h"
#include "framework/ZRCallBack.h"
#include "player/AdvPlayerData.h"
#include "tilemap/AdvPlayerItem.h"
#include "tilemap/TilemapData.h"
#include "tilemap/engine/ZRTMTile.h"
#include "ui/core/UIDialog.h"

class TileUnitItem;

// Called with every unit view right after it was made.
using TileUnitPostProcess = std::function<void(const std::shared_ptr<TileUnitItem>&)>;
template <>
struct eng::rt::BoxedName<TilemapData> {
    static std::string full_name() { return "TilemapData"; }
};
template <>
struct eng::rt::BoxedName<TileUnitPostProcess> {
    static std::string full_name() { return "TileUnitPostProcess"; }
};

class TilemapDialog : public UIDialog {
    ZR_CLASS(TilemapDialog, UIDialog, "TilemapDialog")

public:
    static constexpr const char* kTemplate = "BuildOut/ScenePrefabs/Common/TilemapDialog.prefab";
    static constexpr const char* kUnitTemplate = "BuildOut/Tilemap/Prefabs/TileUnitItem.prefab";
    static constexpr const char* kPlayerTemplate = "BuildOut/ScenePrefabs/Adventure/AdvPlayerItem.prefab";

    TilemapDialog();

    // Show arguments 0 to 3; one not passed keeps its field as it was.
    std::shared_ptr<TilemapData> data;
    std::shared_ptr<TileUnitPostProcess> onPostProcess;
    // Null entries are skipped.
    std::vector<std::shared_ptr<ZRCallBackVoid>> callBackList;
    // Cleared once used.
    std::string teleporterTargetTileId;

    // The id of the grid the map module holds as current; none when no map
    // is loaded.
    static std::optional<std::string> Current_Map_ID();
    // None before the first LoadPlayer.
    std::shared_ptr<AdvPlayerItem> LocalPlayerCtrl;
    // The record last given to LoadPlayer (the shown state's own player).
    std::shared_ptr<AdvPlayerData> localPlayerData;
    // The map id of the previous LoadPlayer.
    std::string lastMapId;
    // The tile the army last arrived at; only map "192" uses it, to keep the
    // player there across reloads.
    int32_t LocationTileId = -1;

    // Raised at the end of every Unload.
    VoidEvent onChanged;
    // Raised at the end of every show, before the callbacks.
    VoidEvent onTilemapShown;
    // Raised instead, with the reason, when the map could not be read or
    // built: the half-built map is torn down and the callbacks do not run.
    BattleLogic::Event<const std::string&> onTilemapLoadFailed;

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
    VoidEvent onItemChanged;

    // Builds the engine map of the module's current grid and one unit view
    // per unit (each handed to `postProcess`), and fills the path finder's
    // table: one entry per tile, the first unit on a tile keeps it (warned).
    // Throws when the engine cannot build the map.
    void LoadMap(const std::shared_ptr<TileUnitPostProcess>& postProcess);
    // The camera at the map's origin (bounded), the map's zoom limits, and
    // the stored zoom; a map without its row logs "数据错误!!!".
    void SetCameraZoom();
    // Places the local player's avatar: the teleport target, else the record's
    // tile, else the "spawner" unit's tile (tile 0 when the map has none,
    // logged); on map "192" the tile last walked to wins on a reload. Nothing
    // for a null record.
    void LoadPlayer(std::shared_ptr<AdvPlayerData> player, const std::string& target);
    // Tears the loaded map down: views, path finder table, revealed tiles,
    // the module's map, the engine, the screen cleared to black; then the
    // sync is told and onChanged is raised.
    void Unload();
    // Does nothing: the dialog keeps no static state.
    static void Clear() {}

protected:
    void OnInit() override;
    void OnShown() override;
    void OnHide() override;
    void OnDispose() override;
    void OnEnable();
    void OnDisable();

private:
    void OnCameraMoveToUnit(const std::string& uid) { CameraMoveToUnit(uid); }
    void CloseMoveMask();
    std::string moveMask_;
    eng::Ref<eng::SceneObject> wrapper_;
};
