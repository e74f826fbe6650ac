/*
 * Puts an adventure map on screen and takes it down again: the engine map, one TileUnitItem per
 * unit, the fog and the local player's avatar. OnShown compares the loaded map's id with that of
 * data and either rebuilds everything or just reactivates the hidden map object. A rebuild runs in
 * a fixed order, since the player's start tile is looked up among the units that LoadMap created.
 * Views are held weakly, so lookups skip those that are gone; fowMap holds raw tiles of the engine
 * map and must be emptied before that map is destroyed.
 */
#include "tilemap/TilemapDialog.h"

#include <algorithm>
#include <charconv>

#include "data/Cookie.h"
#include "data/ZRSqlite.h"
#include "engine/error.h"
#include "engine/graphics.h"
#include "engine/log.h"
#include "flow/core/commands.h"
#include "framework/HotBehaviourRef.h"
#include "framework/HotGameObjectExt.h"
#include "framework/Modules.h"
#include "tilemap/MapHooks.h"
#include "tilemap/TileGrid.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/TilemapModule.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMCamera.h"
#include "tilemap/engine/ZRTMCameraGestureController.h"
#include "tilemap/engine/ZRTMFogOfWar.h"
#include "tilemap/engine/ZRTMPathFinder.h"
#include "tilemap/engine/ZRTMResourceLoader.h"
#include "tilemap/engine/ZRTMSettings.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "tilemap/engine/ZRTMTileMap.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIEventDef.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"

namespace {
// The whole text as a decimal integer.
std::optional<int> Decimal(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    // All of the text must be used up: "12" and "-3" are numbers, while "12a", " 12", an empty
    // text and a value too large for an int give none.
    if (error != std::errc() || at != end || text.empty()) return std::nullopt;
    return value;
}

// The record's tile; -1 names none.
int RecordTile(const AdvPlayerData& record) { return record.LocationTileId; }
void SetRecordTile(AdvPlayerData& record, int tile) { record.LocationTileId = tile; }
}  // namespace

void TilemapDialog::RegisterMembers(eng::rt::ClassBuilder<TilemapDialog>&) {
    UIParamAttribute::Mark(0, &TilemapDialog::data, "data");
    UIParamAttribute::Mark(1, &TilemapDialog::onPostProcess, "onPostProcess");
    UIParamAttribute::Mark(2, &TilemapDialog::callBackList, "callBackList");
    UIParamAttribute::Mark(3, &TilemapDialog::teleporterTargetTileId, "teleporterTargetTileId");
}

TilemapDialog::TilemapDialog() = default;

namespace {
// None before the modules are made (start-up, logout).
std::shared_ptr<TilemapModule> MapModule() {
    try {
        return Modules::TilemapModule();
    } catch (const eng::KeyNotFoundError&) {
        return nullptr;
    }
}
}  // namespace

std::optional<std::string> TilemapDialog::Current_Map_ID() {
    std::shared_ptr<TilemapModule> module = MapModule();
    // With no map loaded the result is empty, which compares unequal to any id, so OnShown then
    // takes the loading branch.
    if (!module || !module->current()) return std::nullopt;
    return module->current()->id;
}

std::vector<std::shared_ptr<TileUnitItem>> TilemapDialog::FindAll(const std::function<bool(TileUnitItem&)>& match) const {
    // The result is a separate list of strong pointers, so a caller may refresh the views while
    // walking it, even if that changes units or lets a view go.
    std::vector<std::shared_ptr<TileUnitItem>> out;
    for (const auto& unit : units) {
        std::shared_ptr<TileUnitItem> view = unit.lock();
        if (!IsNone(view) && match(*view)) out.push_back(std::move(view));
    }
    return out;
}

namespace {
std::shared_ptr<TileUnitItem> First(const std::vector<Hot<TileUnitItem>>& units,
                                    const std::function<bool(const TileUnitItem&)>& match) {
    // Units are in the order of the map file, so where several match, the first one wins. For a
    // shared tile that agrees with the path finder table, where the first unit keeps the entry.
    for (const auto& unit : units) {
        std::shared_ptr<TileUnitItem> view = unit.lock();
        if (!IsNone(view) && match(*view)) return view;
    }
    return nullptr;
}
}  // namespace

std::shared_ptr<TileUnitItem> TilemapDialog::Find(const std::string& uid) const {
    return First(units, [&](const TileUnitItem& v) { return v.uid() == uid; });
}

std::shared_ptr<TileUnitItem> TilemapDialog::GetMapItemByItemId(const std::string& itemId) const {
    return First(units, [&](const TileUnitItem& v) { return v.ItemId() == itemId; });
}

std::shared_ptr<TileUnitItem> TilemapDialog::GetMapItemByTileId(int tileId) const {
    return First(units, [&](const TileUnitItem& v) { return v.location() == tileId; });
}

void TilemapDialog::CheckAllUnits() {
    for (const auto& view : FindAll([](TileUnitItem&) { return true; })) view->Refresh();
}

std::optional<int> TilemapDialog::ResolveTeleportTarget(const std::string& target) const {
    if (target.empty()) return std::nullopt;
    // An item id is tried first, so an id such as "cat_2" is found before its underscore could be
    // taken for a separator. Otherwise "3_7" means row 3, column 7, and "37" means the tile with
    // id 37.
    if (auto view = GetMapItemByItemId(target)) return view->location();
    ZRTMTileMap* map = ZRTileMapEngine::map();
    ZRTMTile* tile = nullptr;
    if (const size_t cut = target.find('_'); cut != std::string::npos) {
        const std::optional<int> row = Decimal(std::string_view(target).substr(0, cut));
        const std::optional<int> column = Decimal(std::string_view(target).substr(cut + 1));
        if (map && row && column) tile = map->GetTile(*row, *column);
    } else if (const std::optional<int> id = Decimal(target); id && map) {
        tile = map->GetTile(*id);
    }
    // Covers every way to miss: no map, a part that is no number, or a position the map does not
    // have.
    if (!tile) {
        eng::log::warning("teleport target names no tile: " + target);
        return std::nullopt;
    }
    return tile->id();
}

void TilemapDialog::LoadFow(bool explored, const std::vector<int>& founds) {
    ZRTMTileMap* map = ZRTileMapEngine::map();
    std::vector<ZRTMIRevealer*> revealers;
    for (int id : founds) {
        ZRTMTile* tile = map ? map->GetTile(id) : nullptr;
        if (!tile) {
            eng::log::warning("found tile " + std::to_string(id) + " is not on the map");
            continue;
        }
        if (std::find(fowMap.begin(), fowMap.end(), tile) != fowMap.end()) continue;
        // Collected even when the map has no fog, because UpdateFOW reports the whole list and not
        // just what is new.
        fowMap.push_back(tile);
        if (auto* revealer = dynamic_cast<ZRTMIRevealer*>(tile)) revealers.push_back(revealer);
    }
    ZRTMSettings* settings = ZRTileMapEngine::setting();
    const bool fow = settings && settings->fow;
    ZRTMFogOfWar& fog = ZRTileMapEngine::fogOfWar();
    // The found tiles are handed over as revealers only on a map with fog. An explored fog map is
    // then stopped right after its start; every other case renders, including an explored map
    // without fog.
    if (fow) fog.Startup(revealers);
    else fog.Startup();
    if (explored && fow) fog.Stop();
    else fog.Render();
}

void TilemapDialog::UpdateFOW(const std::vector<ZRTMTile*>& tiles) {
    // Null tiles and tiles already found are passed over, so the list stays a set in the order of
    // discovery.
    for (ZRTMTile* tile : tiles)
        if (tile && std::find(fowMap.begin(), fowMap.end(), tile) == fowMap.end()) fowMap.push_back(tile);
    std::string joined;
    // The complete set is sent each time: with 5 and 9 known and 9 and 12 passed in, the text is
    // "5,9,12". It has the comma-separated form that TilemapData::Read takes from "tiles".
    for (ZRTMTile* tile : fowMap) {
        if (!joined.empty()) joined += ",";
        joined += std::to_string(tile->id());
    }
    namespace fowInfo = flow_commands::update_fow_info;
    eng::Json request = eng::Json::object();
    request[fowInfo::kMapId] = Current_Map_ID().value_or("");
    request[fowInfo::kTiles] = joined;
    MapHooks::inst().reportLatest(fowInfo::kCommand, request);
}

void TilemapDialog::CloseMoveMask() {
    // An empty moveMask_ means no mask is up, so hiding, disabling and unloading can each call
    // this without asking first.
    if (moveMask_.empty()) return;
    AlertManager::HideLoading(moveMask_);
    moveMask_.clear();
}

void TilemapDialog::CameraMoveToUnit(const std::string& uid) {
    std::shared_ptr<TileUnitItem> view = Find(uid);
    ZRTMSpriteImpl* sprite = view ? view->tmSprite() : nullptr;
    ZRTMCamera* camera = ZRTileMapEngine::camera();
    if (!sprite || !camera) return;
    // A move this one takes over calls back with its mask already gone.
    CloseMoveMask();
    const std::string mask = AlertManager::ShowLoading();
    // The member names the mask of the latest move and the callback keeps its own copy. If a move
    // with mask "a" is replaced by one with mask "b", the first callback sees "b", returns, and
    // neither closes the new mask nor shows the guidance.
    moveMask_ = mask;
    std::weak_ptr<TilemapDialog> self = std::static_pointer_cast<TilemapDialog>(shared_from_this());
    camera->MoveTo(sprite->mapPosition(), true, [self, mask] {
        auto dialog = self.lock();
        if (!dialog || dialog->moveMask_ != mask) return;
        dialog->CloseMoveMask();
        MapGuidance::Show("JumpToMapItem");
    });
}

std::map<std::string, eng::Vec2> TilemapDialog::GetMapItemUIPosDic(const std::vector<std::string>& itemIds) const {
    std::map<std::string, eng::Vec2> out;
    ZRTMCamera* camera = ZRTileMapEngine::camera();
    auto root = UIRootCtrl::inst();
    if (!camera || !root) return out;
    for (const std::string& id : itemIds) {
        eng::Vec3 position{0, 0, 0};
        // "#self" asks for the player's avatar; any other id is looked up as an item id and
        // measured at its current runner's object.
        if (id == "#self") {
            if (LocalPlayerCtrl && LocalPlayerCtrl->transform) position = LocalPlayerCtrl->transform->position();
        } else if (auto view = GetMapItemByItemId(id)) {
            if (eng::SceneObject* at = view->sprite()) position = at->transform().position();
        }
        // The origin doubles as the mark for no position: an id without a view, a current runner
        // or an avatar gets no entry in the result.
        if (position == eng::Vec3{0, 0, 0}) continue;
        out[id] = camera->TransformToScreenPosition(root->canvasSize, position);
    }
    return out;
}

void TilemapDialog::OnEnable() {
    UIRoot::events().GetEvent<UI_EVENT_DEF::TILEMAP_ON_CAMERA_MOVE_TO_UNIT>().AddListener(
        ENG_METHOD(this, TilemapDialog::OnCameraMoveToUnit));
}

void TilemapDialog::OnDisable() {
    UIRoot::events().GetEvent<UI_EVENT_DEF::TILEMAP_ON_CAMERA_MOVE_TO_UNIT>().RemoveListener(
        ENG_METHOD(this, TilemapDialog::OnCameraMoveToUnit));
    // A camera move still under way then finds moveMask_ empty when it calls back, and skips its
    // guidance.
    CloseMoveMask();
}

// ---------------------------------------------------------------- show protocol

void TilemapDialog::OnInit() { wrapper_ = UIUtils::CreateGameObject(transform.get(), kTemplate); }

void TilemapDialog::OnShown() {
    if (!data) {
        eng::log::error("TilemapDialog shown without a map state");
        return;
    }
    if (Current_Map_ID() != data->id) {
        // Takes down the previous map first, so its views, path finder entries and found tiles do
        // not mix with the new ones.
        Unload();
        try {
            Modules::TilemapModule()->LoadMap(data);
            LoadMap(onPostProcess);
            // The pointer refers to the player inside data but shares ownership of the whole
            // TilemapData, so the state stays alive as long as the avatar's data is held. Comes
            // after LoadMap, because the target and the spawner are looked up among its units.
            LoadPlayer(std::shared_ptr<AdvPlayerData>(data, &data->player), teleporterTargetTileId);
            // The target is used up, so showing the dialog again does not teleport the player a
            // second time.
            teleporterTargetTileId.clear();
            LoadFow(data->explored, data->founds);
        } catch (const std::exception& e) {
            // A map file is outside input: its host must not wait for a map that never comes.
            const std::string reason = eng::exception_text(e);
            eng::log::error("map " + data->id + " could not be shown: " + reason);
            // Clears whatever was built before the failure, and only then tells the host. The
            // return skips onTilemapShown and the callbacks, which therefore run only for a map
            // that is really there.
            Unload();
            onTilemapLoadFailed.Call(reason);
            return;
        }
    } else {
        // The same map was merely hidden by OnHide, so nothing is rebuilt and the player stays in
        // place unless a target is given.
        if (eng::SceneObject* map = ZRTileMapEngine::mapObject()) map->set_active(true);
        if (!teleporterTargetTileId.empty()) {
            if (std::optional<int> tile = ResolveTeleportTarget(teleporterTargetTileId)) {
                if (LocalPlayerCtrl) LocalPlayerCtrl->BlinkToTile(*tile);
                // Cleared only once it has been resolved: a target that names no tile stays set
                // for the next show.
                teleporterTargetTileId.clear();
            }
        }
    }
    onTilemapShown.Call();
    MapGuidance::Show("DiscoveryDtn");
    // A copy: a callback may show the dialog again.
    const std::vector<std::shared_ptr<ZRCallBackVoid>> callbacks = callBackList;
    for (const auto& callback : callbacks)
        if (callback && *callback) (*callback)();
}

void TilemapDialog::OnHide() {
    CloseMoveMask();
    // The map is deactivated and not unloaded, which is what lets OnShown return to it without
    // building it again.
    if (eng::SceneObject* map = ZRTileMapEngine::mapObject()) map->set_active(false);
}

void TilemapDialog::OnDispose() {
    Unload();
}

void TilemapDialog::LoadMap(const std::shared_ptr<TileUnitPostProcess>& postProcess) {
    std::shared_ptr<TilemapModule> module = MapModule();
    std::shared_ptr<TileGrid> grid = module ? module->current() : nullptr;
    if (!grid) {
        eng::log::error("LoadMap without a current map grid");
        return;
    }
    ZRTMSettings settings;
    settings.bgRawPath = grid->path;
    settings.verticalTileCount = grid->row;
    settings.horizonTileCount = grid->col;
    settings.mapName = grid->mapName;
    settings.mapFolder = grid->mapFolder;
    settings.cameraDefaultViewHeight = grid->cameraDefaultViewHeight;
    settings.fow = grid->fow;
    settings.candela = grid->candela;
    settings.tileSize = 64;
    // The engine keeps its own copy: the grid's set is not shared.
    settings.terrains = std::unordered_set<int32_t>(grid->terrains.begin(), grid->terrains.end());
    ZRTMResourceLoader& loader = ZRTileMapEngine::resourceLoader();
    // The throw is caught in OnShown, which unloads the remains and reports the failure.
    if (!loader.LoadMap(settings)) throw eng::InvalidOperationError("map " + grid->id + " could not be built");
    loader.set_commonResourcePath("BuildOut/Maps");
    SetCameraZoom();
    if (gameObject) {
        if (auto controller = HotGameObjectExt::GetHotComponent<ZRTMCameraGestureController>(*gameObject)) {
            // Starts afresh on the new map.
            controller->hotRef->set_enabled(false);
            controller->hotRef->set_enabled(true);
        } else {
            HotGameObjectExt::AddHotComponent<ZRTMCameraGestureController>(*gameObject);
        }
    }
    if (eng::SceneObject* mapObject = ZRTileMapEngine::mapObject()) eng::keep_across_loads(*mapObject);
    for (const std::shared_ptr<TileUnit>& unit : grid->units) {
        eng::Ref<eng::SceneObject> go = UIUtils::CreateGameObject(transform.get(), kUnitTemplate);
        if (!go) continue;
        auto view = HotGameObjectExt::RequireHotComponent<TileUnitItem>(*go);
        // Bound before the hook below runs, so onPostProcess receives a view that has its unit and
        // has already chosen its current runner.
        view->BindTileUnit(unit);
        go->transform().set_local_scale(eng::Vec3::one());
        units.push_back(Hot<TileUnitItem>(view));
        if (postProcess && *postProcess) (*postProcess)(view);
    }
    // Filled after all the views are bound, when their triggers are known. emplace leaves an
    // existing entry alone: if two units stand on tile 12, the second only causes the warning.
    auto& table = ZRTileMapEngine::pathFinder().tiles;
    for (const auto& view : FindAll([](TileUnitItem&) { return true; })) {
        const int tile = view->location();
        if (!table.emplace(tile, ZRTMPathFinder::TileItem(tile, view->trigger())).second)
            eng::log::warning("units share tile " + std::to_string(tile) + ": the first keeps it");
    }
}

void TilemapDialog::SetCameraZoom() {
    ZRTMCamera* camera = ZRTileMapEngine::camera();
    if (!camera) return;
    camera->MoveTo({0, 0, 0}, false);
    const std::optional<std::string> mapId = Current_Map_ID();
    // Without a row for this map the camera keeps the zoom limits it has, and the zoom below is
    // skipped as well.
    ZRSqliteRowPtr row = mapId ? ZRSqlite::inst().CacheQueryOne("t_adv_map_info", "id", *mapId) : nullptr;
    if (!row) {
        eng::log::error("数据错误!!!");
        return;
    }
    // A missing or empty cell gives none and leaves that limit untouched. std::stof reads the
    // leading number, so "1.5" gives 1.5, while "abc" throws and is logged instead of failing the
    // load.
    auto scale = [&](const char* column) -> std::optional<float> {
        const std::string* cell = row->Find(column);
        if (!cell || cell->empty()) return std::nullopt;
        try {
            return std::stof(*cell);
        } catch (const std::exception&) {
            eng::log::error(std::string(column) + " of map " + *mapId + " is no number: " + *cell);
            return std::nullopt;
        }
    };
    if (std::optional<float> min = scale("cameraMinScale")) camera->set_minZoomScale(*min);
    if (std::optional<float> max = scale("cameraMaxScale")) camera->set_maxZoomScale(*max);
    // Only the existence of the cookie counts, not its value. The zoom comes last, after the
    // limits of this map are set.
    if (Cookie::ExistPublic("AdvMapCameraZoomScale")) camera->ZoomTo(0.5f, false);
}

void TilemapDialog::LoadPlayer(std::shared_ptr<AdvPlayerData> player, const std::string& target) {
    if (!player) return;
    localPlayerData = player;
    // The start tile is settled in steps that each write the record: a target that resolves
    // replaces the server's tile, a tile the map lacks becomes -1, and -1 becomes the spawner's
    // tile. So a record with tile 40 and a target at tile 12 starts on 12.
    if (std::optional<int> tile = ResolveTeleportTarget(target)) SetRecordTile(*player, *tile);
    int spawner = 0;
    if (auto view = GetMapItemByItemId("spawner")) spawner = view->location();
    else eng::log::error("map " + Current_Map_ID().value_or("") + " has no spawner unit: the player starts on tile 0");
    if (const int tile = RecordTile(*player); tile != -1) {
        // The army would refuse the tile and never move again.
        ZRTMTileMap* map = ZRTileMapEngine::map();
        if (!map || !map->GetTile(tile)) {
            eng::log::warning("player location " + std::to_string(tile) + " names no tile of map " +
                              Current_Map_ID().value_or("") + ": the spawner's tile is taken");
            SetRecordTile(*player, -1);
        }
    }
    if (RecordTile(*player) == -1) SetRecordTile(*player, spawner);
    const std::string mapId = data ? data->id : std::string();
    // On map "192", entered twice in a row, the tile last saved through the action below wins over
    // all the choices above, a teleport target included. lastMapId must still hold the previous
    // map here, so it is updated only afterwards.
    if (Current_Map_ID() == "192" && lastMapId == mapId && LocationTileId != -1) SetRecordTile(*player, LocationTileId);
    lastMapId = mapId;
    std::weak_ptr<TilemapDialog> self = std::static_pointer_cast<TilemapDialog>(shared_from_this());
    // Holds the dialog weakly, so the avatar's callback does not keep a closed dialog alive.
    // Unload resets neither LocationTileId nor lastMapId, so the saved tile is still there at the
    // next entry.
    auto save = std::make_shared<AdvLocationAction>([self](int tile) {
        if (auto dialog = self.lock()) dialog->LocationTileId = tile;
    });
    eng::rt::Args args{eng::rt::Any::boxed(player, eng::rt::type_of<AdvPlayerData>()),
                       eng::rt::Any::boxed(save, eng::rt::type_of<AdvLocationAction>())};
    LocalPlayerCtrl = UIUtils::CreateUIElementWithParams<AdvPlayerItem>(transform.get(), kPlayerTemplate, args);
    LocalPlayerCtrl->gameObject->transform().set_local_scale(eng::Vec3::one());
    // The sync takes the id as a number, so "192" becomes 192. With any other id just the sync is
    // skipped; the avatar already exists.
    const std::optional<int> mapNumber = Decimal(Current_Map_ID().value_or(""));
    if (!mapNumber) {
        eng::log::error("map id is no number, the enter-map sync is skipped: " + Current_Map_ID().value_or(""));
        return;
    }
    MapHooks::inst().enterMapSync(*mapNumber, *player);
}

void TilemapDialog::Unload() {
    CloseMoveMask();
    units.clear();
    ZRTileMapEngine::pathFinder().tiles.clear();
    // These are raw pointers into the engine map, so they are dropped before Destroy below.
    fowMap.clear();
    if (std::shared_ptr<TilemapModule> module = MapModule()) module->Unload();
    ZRTileMapEngine::Destroy();
    eng::graphics::clear_frame({0, 0, 0, 1}, false);
    MapHooks::inst().exitMapSync();
    // Raised last, so listeners find the units and found tiles already cleared. In a rebuild this
    // comes before the new map is loaded.
    onChanged.Call();
}
