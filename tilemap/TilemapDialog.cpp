#include "tilemap/TilemapDialog.h"

#include <algorithm>
#include <charconv>

#include "engine/log.h"
#include "flow/steps/commands.h"
#include "net/RpcClient.h"
#include "services/SessionManagers.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMCamera.h"
#include "tilemap/engine/ZRTMFogOfWar.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "tilemap/engine/ZRTMTileMap.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIEventDef.h"
#include "ui/core/UIRoot.h"

namespace {
// The whole text as a decimal integer.
std::optional<int> Decimal(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end || text.empty()) return std::nullopt;
    return value;
}
}  // namespace

std::vector<std::shared_ptr<TileUnitItem>> TilemapDialog::FindAll(const std::function<bool(TileUnitItem&)>& match) const {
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
        fowMap.push_back(tile);
        if (auto* revealer = dynamic_cast<ZRTMIRevealer*>(tile)) revealers.push_back(revealer);
    }
    ZRTMSettings* settings = ZRTileMapEngine::setting();
    const bool fow = settings && settings->fow;
    ZRTMFogOfWar& fog = ZRTileMapEngine::fogOfWar();
    if (fow) fog.Startup(revealers);
    else fog.Startup();
    if (explored && fow) fog.Stop();
    else fog.Render();
}

void TilemapDialog::UpdateFOW(const std::vector<ZRTMTile*>& tiles) {
    for (ZRTMTile* tile : tiles)
        if (tile && std::find(fowMap.begin(), fowMap.end(), tile) == fowMap.end()) fowMap.push_back(tile);
    std::string joined;
    for (ZRTMTile* tile : fowMap) {
        if (!joined.empty()) joined += ",";
        joined += std::to_string(tile->id());
    }
    namespace fowInfo = flow_commands::update_fow_info;
    eng::Json request = eng::Json::object();
    request[fowInfo::kMapId] = Current_Map_ID.value_or("");
    request[fowInfo::kTiles] = joined;
    if (auto rpc = RpcClient::inst()) rpc->RpcWithoutBack(fowInfo::kCommand, request);
}

void TilemapDialog::CloseMoveMask() {
    if (moveMask_.empty()) return;
    AlertManager::HideLoading(moveMask_);
    moveMask_.clear();
}

void TilemapDialog::CameraMoveToUnit(const std::string& uid) {
    std::shared_ptr<TileUnitItem> view = Find(uid);
    ZRTMSpriteImpl* sprite = view ? view->tmSprite() : nullptr;
    ZRTMCamera* camera = ZRTileMapEngine::camera();
    if (!sprite || !camera) return;
    // A move this one interrupts never calls back: its mask goes now.
    CloseMoveMask();
    const std::string mask = AlertManager::ShowLoading();
    moveMask_ = mask;
    std::weak_ptr<TilemapDialog> self = std::static_pointer_cast<TilemapDialog>(shared_from_this());
    camera->MoveTo(sprite->mapPosition(), true, [self, mask] {
        auto dialog = self.lock();
        if (!dialog || dialog->moveMask_ != mask) return;
        dialog->CloseMoveMask();
        GuidanceSystemManager::Instance().ShowGuidance("JumpToMapItem");
    });
}

std::map<std::string, eng::Vec2> TilemapDialog::GetMapItemUIPosDic(const std::vector<std::string>& itemIds) const {
    std::map<std::string, eng::Vec2> out;
    ZRTMCamera* camera = ZRTileMapEngine::camera();
    auto root = UIRootCtrl::inst();
    if (!camera || !root) return out;
    for (const std::string& id : itemIds) {
        eng::Vec3 position{0, 0, 0};
        if (id == "#self") {
            if (LocalPlayerCtrl && LocalPlayerCtrl->transform) position = LocalPlayerCtrl->transform->position();
        } else if (auto view = GetMapItemByItemId(id)) {
            if (eng::SceneObject* at = view->sprite()) position = at->transform().position();
        }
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
    CloseMoveMask();
}

void TilemapDialog::RegisterMembers(eng::rt::ClassBuilder<TilemapDialog>&) {
    UIParamAttribute::Mark(0, &TilemapDialog::data, "data");
    UIParamAttribute::Mark(2, &TilemapDialog::callBackList, "callBackList");
    UIParamAttribute::Mark(3, &TilemapDialog::teleporterTargetTileId, "teleporterTargetTileId");
}

void TilemapDialog::OnShown() {
    if (data && Current_Map_ID != data->id) Current_Map_ID = data->id;
    teleporterTargetTileId.clear();
    const auto actions = callBackList;
    for (const auto& action : actions)
        if (action) action();
}
