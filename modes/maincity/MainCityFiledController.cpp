/*
 * Holds the one controller object of the city map and ties the tile map engine to it: gestures,
 * walking rules, the camera's start, the load range and the request for the player's army.
 * Instance creates the object on first use and keeps it across scene loads. The setup methods work
 * on whatever map and camera ZRTileMapEngine has at that moment, so they belong after the map is
 * loaded. The army reply arrives later, and its callback holds the controller weakly.
 */
#include "modes/maincity/MainCityFiledController.h"

#include <charconv>

#include "data/Cookie.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/HotBehaviourRef.h"
#include "framework/HotGameObjectExt.h"
#include "modes/MultiPlayerSyncManager.h"
#include "modes/adventure/AdvLocalPlayerCtrl.h"
#include "net/RpcClient.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMCamera.h"
#include "tilemap/engine/ZRTMCameraGestureController.h"
#include "tilemap/engine/ZRTMPathFinder.h"
#include "tilemap/engine/ZRTMTile.h"
#include "tilemap/engine/ZRTMTileMap.h"

namespace {
struct InstanceTag;
// Unlike the info dialog's slot this pointer is strong, so the controller stays referenced until
// DestroySelf clears it.
std::shared_ptr<MainCityFiledController>& Live() {
    return eng::reset_static<std::shared_ptr<MainCityFiledController>, InstanceTag>();
}

bool HasLandform(ZRTMTile& tile) {
    // A tile without a terrain attribute counts as plain ground, the same as one marked Plain.
    const ZRTMTerrainAttribute* terrain = tile.GetAttribute<ZRTMTerrainAttribute>();
    return terrain && terrain->landform() != ZRTMTerrainAttribute::Landform::Plain;
}
}  // namespace

std::shared_ptr<MainCityFiledController> MainCityFiledController::Instance() {
    std::shared_ptr<MainCityFiledController>& live = Live();
    // A held pointer whose object is gone fails the IsNone test and is replaced by a fresh
    // controller.
    if (live && !IsNone(live)) return live;
    auto go = eng::SceneObject::create(kObjectName);
    eng::keep_across_loads(*go);
    live = HotGameObjectExt::AddHotComponent<MainCityFiledController>(*go);
    return live;
}

void MainCityFiledController::DestroySelf() {
    // The slot is cleared before the object is destroyed, so a later Instance call builds a new
    // one. A controller that is not the current one leaves the slot alone.
    if (Live().get() == this) Live() = nullptr;
    if (gameObject) eng::destroy(*gameObject);
}

void MainCityFiledController::SetupGesture() {
    if (!gameObject) return;
    std::shared_ptr<ZRTMCameraGestureController> gestures =
        HotGameObjectExt::GetHotComponent<ZRTMCameraGestureController>(*gameObject);
    // The first call adds the component; later calls find it and only restart it, so there is
    // never a second one from here.
    if (!gestures) {
        HotGameObjectExt::AddHotComponent<ZRTMCameraGestureController>(*gameObject);
        return;
    }
    // Off and on again through its host: its listeners move to the map loaded since.
    if (HotBehaviourRef* host = gestures->hotRef.get()) {
        host->set_enabled(false);
        host->set_enabled(true);
    }
}

void MainCityFiledController::SetupPathFinder() {
    ZRTMPathFinder& finder = ZRTileMapEngine::pathFinder();
    finder.onCheckWalkable = [](ZRTMTile& tile) { return !HasLandform(tile); };
    // A negative cost refuses the step; otherwise the cost is the distance between the two tiles.
    finder.onCalculateEdgeCost = [](ZRTMTile& from, ZRTMTile& to, ZRTMTile& target) -> float {
        if (HasLandform(to)) return -1;
        // An occupied tile blocks unless it is the target or belongs to it: with target 50, a tile
        // whose belonged is 50 passes this test, while one with 49 is refused.
        if (const ZRTMOccupyAttribute* occupy = to.GetAttribute<ZRTMOccupyAttribute>();
            occupy && occupy->isOccupied() && &to != &target && occupy->belonged != target.id())
            return -1;
        if (!CheckMapTileFindIsCanPassForFindPath(from, to)) return -1;
        ZRTMTileMap* map = ZRTileMapEngine::map();
        const float size = map ? static_cast<float>(map->tileSize()) : 0.f;
        // With a tile size of 64 a straight step costs 64 and a diagonal one about 90.5, so the
        // shorter way wins.
        const bool diagonal = from.row() != to.row() && from.column() != to.column();
        return diagonal ? size * 1.41421f : size;
    };
}

bool MainCityFiledController::CheckMapTileFindIsCanPassForFindPath(ZRTMTile& tile, ZRTMTile&) {
    // Looks only at the tile being left. The mere presence of either attribute refuses the step,
    // even Plain terrain, which makes it stricter than HasLandform.
    return !tile.GetAttribute<ZRTMOccupyAttribute>() && !tile.GetAttribute<ZRTMTerrainAttribute>();
}

void MainCityFiledController::SetCameraZoom() {
    ZRTMCamera* camera = ZRTileMapEngine::camera();
    if (!camera) return;
    // The limits are set before zooming, so the scale of 1 is applied with the new range in force.
    camera->set_minZoomScale(0.1f);
    camera->set_maxZoomScale(3);
    camera->ZoomTo(1, false);
    // The fallback position, kept when no tile is stored, the text has no leading number, or the
    // map lacks that tile.
    eng::Vec3 at{2332, 1679, 0};
    const Cookie::Value stored = Cookie::GetPublic(kSelectedTileKey);
    int tileId = 0;
    if (stored && std::from_chars(stored->data(), stored->data() + stored->size(), tileId).ec == std::errc())
        if (ZRTMTileMap* map = ZRTileMapEngine::map())
            if (ZRTMTile* tile = map->GetTile(tileId)) at = tile->mapPosition();
    camera->MoveTo(at, false);
}

eng::Rect MainCityFiledController::CalculateLoadRange() const {
    ZRTMTileMap* map = ZRTileMapEngine::map();
    eng::SceneObject* object = ZRTileMapEngine::mapObject();
    // Without a map the range is empty; with a map but no map object it starts at the origin.
    if (!map) return {};
    const eng::Vec3 at = object ? object->transform().position() : eng::Vec3{};
    return {at.x, at.y, map->width(), map->depth()};
}

void MainCityFiledController::GetAdvPlayerArmyInfo() {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    std::weak_ptr<MainCityFiledController> self = std::static_pointer_cast<MainCityFiledController>(shared_from_this());
    // A failed call is ignored and leaves playerArmyCtrl as it was.
    rpc->Rpc(
        kArmyCommand, {{"mapId", curMapId}, {"bornTileId", _mapInitbornTileId}, {"toWayPointTileId", -1}},
        [self](const eng::Json& reply) {
            auto controller = self.lock();
            if (!controller || IsNone(controller)) return;
            try {
                auto record = std::make_shared<AdvPlayerData>(reply);
                // Map and tile are filled in before the record goes to the army display and the
                // sync request, which both use it.
                record->CurMapId = curMapId;
                record->LocationTileId = kArmyTile;
                controller->playerArmyCtrl = AdvLocalPlayerCtrl::Show(record, true, nullptr, nullptr, false);
                MultiPlayerSyncManager::ReqSyncEnterMap(curMapId, *record);
            } catch (const std::exception& e) {
                eng::log::error(std::string(kArmyCommand) + ": " + e.what());
            }
        },
        [](const std::string&) {});
}

void MainCityFiledController::OnClickTile(ZRTMTile*) { eng::log::info("点击地格响应事件"); }
