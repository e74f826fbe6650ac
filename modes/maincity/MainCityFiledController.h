#pragma once
// The controller of the earlier main city: a walkable tile map (map 100) with
// the player's army on it. The current city no longer builds that map; its
// teardown asks for the controller and destroys it, so that none outlives a
// city visit. The map operations remain; nothing in the client calls them.
#include <cstdint>
#include <memory>

#include "engine/ui/rect.h"
#include "framework/HotBehaviour.h"

class AdvLocalPlayerCtrl;
class ZRTMTile;

class MainCityFiledController : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(MainCityFiledController, HotBehaviour, "MainCityFiledController")

public:
    static constexpr const char* kObjectName = "MainCityFieldObj";
    static constexpr const char* kArmyCommand = "main.logic_adventure.on_getAdvPlayerInfo";
    static constexpr const char* kSelectedTileKey = "SelectBuildingTile";
    static constexpr int32_t curMapId = 100;
    static constexpr int32_t kArmyTile = 376;

    // The live controller; without one, a new object "MainCityFieldObj",
    // kept across scene loads, gets a new controller.
    static std::shared_ptr<MainCityFiledController> Instance();
    // Forgets the instance and destroys its object.
    void DestroySelf();

    int32_t CurrentMapId() const { return curMapId; }
    const std::shared_ptr<AdvLocalPlayerCtrl>& PlayerArmyCtrl() const { return playerArmyCtrl; }

    int32_t _mapInitbornTileId = 0;
    int32_t _moveTargetTileId = -1;
    std::shared_ptr<AdvLocalPlayerCtrl> playerArmyCtrl;
    int32_t LoadRectDeltaTileCount = 2;

    // Adds the map's camera gestures to this object; with them already there,
    // turns them off and on so they listen to the current map.
    void SetupGesture();
    void SetupPathFinder();
    void SetCameraZoom();
    eng::Rect CalculateLoadRange() const;
    // False when the step's starting tile holds an occupy or a terrain attribute.
    static bool CheckMapTileFindIsCanPassForFindPath(ZRTMTile& tile, ZRTMTile& targetTile);
    void GetAdvPlayerArmyInfo();
    void OnClickTile(ZRTMTile* tile);
};
