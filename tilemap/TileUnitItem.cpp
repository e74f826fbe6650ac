/*
 * Decides which of a unit's flow runners is shown and passes sprite clicks, frame ticks and flow
 * completions on to it. Binding places the sprite, builds one hidden runner per flow into items_
 * and ends in Refresh, which walks them in order and keeps the winner weakly in current_. The
 * accessors, the triggers and the place where overlays are created all resolve through current_,
 * so they change as soon as it does. The completion listener is added on creation and taken off on
 * disposal, and the mission marker lives apart from the runners in check_.
 */
#include "tilemap/TileUnitItem.h"

#include "engine/log.h"
#include "flow/core/Flow.h"
#include "flow/core/FlowManager.h"
#include "framework/HotBehaviourRef.h"
#include "framework/HotGameObjectExt.h"
#include "sdk/TAListenFunc.h"
#include "data/ZRResources.h"
#include "engine/assets/store.h"
#include "tilemap/TileGrid.h"
#include "tilemap/TilemapDialog.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMPathFinder.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "tilemap/engine/ZRTMTileMap.h"
#include "engine/tween/shortcuts.h"
#include "ui/Dialogs.h"
#include "ui/bindings/generated/Tilemap.h"
#include "ui/core/UIEventDef.h"
#include "ui/core/UIRoot.h"
#include "ui/widgets/UIImage.h"
#include "ui/core/UIUtils.h"

namespace {
constexpr const char* kFlowItemPath = "BuildOut/Tilemap/Prefabs/Flow/FlowItem.prefab";
constexpr float kToggleSeconds = 10;
}

void TileUnitItem::RegisterMembers(eng::rt::ClassBuilder<TileUnitItem>& c) {
    c.method("DoClick", &TileUnitItem::DoClick);
    c.method("Refresh", &TileUnitItem::Refresh);
    c.method("DoHandler", &TileUnitItem::DoHandler);
    UIParamAttribute::Mark(0, &TileUnitItem::_data, "_data");
}

std::string TileUnitItem::uid() const { return _data ? _data->uid : std::string(); }
std::string TileUnitItem::ItemId() const { return _data ? _data->tag() : std::string(); }
int TileUnitItem::location() const { return _data ? _data->location : -1; }

ZRTMSpriteImpl* TileUnitItem::tmSprite() const { return gameObject ? gameObject->get<ZRTMSpriteImpl>() : nullptr; }

// A runner that has expired, or that IsNone reports as gone, counts as no runner. The raw pointer
// owns nothing: it stays good only while items_ or another holder keeps the runner.
FlowBaseItem* TileUnitItem::current() const {
    std::shared_ptr<FlowBaseItem> runner = current_.lock();
    return IsNone(runner) ? nullptr : runner.get();
}

eng::SceneObject* TileUnitItem::sprite() const {
    FlowBaseItem* runner = current();
    return runner ? runner->gameObject.get() : nullptr;
}

eng::SceneObject* TileUnitItem::content() const {
    FlowBaseItem* runner = current();
    UIBase* view = runner ? runner->content() : nullptr;
    return view ? view->gameObject.get() : nullptr;
}

FlowTrigger TileUnitItem::trigger() const {
    FlowBaseItem* runner = current();
    return runner ? runner->trigger() : FlowTrigger::None;
}

void TileUnitItem::OnCreate() {
    // Held weakly: a view freed while a completion is being raised is skipped.
    std::weak_ptr<TileUnitItem> self = std::static_pointer_cast<TileUnitItem>(shared_from_this());
    onCompleted_ = eng::Delegate<void()>([self] {
        if (auto view = self.lock()) view->Refresh();
    });
    // The delegate is kept in a member because OnDispose has to remove this same one.
    FlowManager::onCompleted().AddListener(onCompleted_);
    if (!gameObject) return;
    ZRTMSpriteImpl* sprite = gameObject->get<ZRTMSpriteImpl>();
    if (!sprite) sprite = &gameObject->add<ZRTMSpriteImpl>();
    sprite->onClick += ENG_METHOD(this, TileUnitItem::OnSpriteClick);
}

// _data has to be set first, since BuildRunners returns at once without it. Runners are appended
// to items_, which is not emptied here, so bind a view once.
void TileUnitItem::BindTileUnit(std::shared_ptr<TileUnit> unit) {
    _data = std::move(unit);
    BuildRunners();
}

void TileUnitItem::OnBind() { BuildRunners(); }

void TileUnitItem::BuildRunners() {
    if (!_data) return;
    if (ZRTMSpriteImpl* sprite = tmSprite()) {
        sprite->_drawOrder = _data->layer;
        sprite->set_locationTile(_data->location);
    }
    for (size_t i = 0; i < _data->flows.size(); ++i) {
        const std::shared_ptr<Flow>& flow = _data->flows[i];
        if (!flow) continue;
        eng::Ref<eng::SceneObject> go = UIUtils::CreateGameObject(transform.get(), flow->path);
        std::shared_ptr<FlowBaseItem> runner = go ? HotGameObjectExt::GetHotComponent<FlowBaseItem>(*go) : nullptr;
        if (!runner) {
            eng::log::error("no flow runner in " + flow->path);
            continue;
        }
        // The index is the flow's place in the unit, not in items_: with flows A, null, C, runner
        // C is handed 2 although it is the second runner in items_.
        runner->SetParams(this, flow, static_cast<int>(i));
        // Created runners stay hidden until one becomes current.
        runner->gameObject->set_active(false);
        items_.push_back(std::move(runner));
    }
    Refresh();
}

std::shared_ptr<FlowBaseItem> TileUnitItem::AddFlow(std::shared_ptr<Flow> flow) {
    if (!flow) return nullptr;
    eng::Ref<eng::SceneObject> go = UIUtils::CreateGameObject(transform.get(), kFlowItemPath);
    std::shared_ptr<FlowBaseItem> runner = go ? HotGameObjectExt::GetHotComponent<FlowBaseItem>(*go) : nullptr;
    if (!runner) {
        eng::log::error(std::string("no flow runner in ") + kFlowItemPath);
        return nullptr;
    }
    // Here the index is the number of runners so far, so a view with three runners gives the new
    // one 3. The unit's own list of flows is left as it was.
    runner->SetParams(this, std::move(flow), static_cast<int>(items_.size()));
    runner->gameObject->set_active(false);
    items_.push_back(runner);
    return runner;
}

void TileUnitItem::SetPathFinderTrigger(FlowTrigger trigger) const {
    if (!_data) return;
    // During TilemapDialog::LoadMap the views bind before the table is filled, so their first
    // Refresh finds no entry and this does nothing. The dialog then enters each tile with the
    // trigger the view has by that time.
    if (ZRTMPathFinder::TileItem* entry = ZRTMPathFinder::GetMapItemByTileId(_data->location)) entry->trigger = trigger;
}

bool TileUnitItem::Disposing() const {
    if (disposing_ || !gameObject || !hotRef) return true;
    // A teardown disables every script of the dying tree before it destroys
    // any, while the objects stay active: a disabled script on an active
    // object is going. (A hidden map's views are inactive and still refresh.)
    return !hotRef->is_active_and_enabled() && gameObject->active_in_hierarchy();
}

void TileUnitItem::Refresh() {
    // During the map's teardown a runner leaving the manager raises the
    // completion into views that are already going.
    if (Disposing()) return;
    FlowBaseItem* old = current();
    // A copy: a runner's show may add runners.
    const std::vector<std::shared_ptr<FlowBaseItem>> runners = items_;
    // Order is priority. If the conditions give false, true, true, the first runner sets the path
    // finder entry to None, the second becomes current and sets its own trigger, and the third is
    // not asked.
    for (const auto& runner : runners) {
        if (IsNone(runner)) continue;
        if (!runner->CheckCondition()) {
            SetPathFinderTrigger(FlowTrigger::None);
            continue;
        }
        // A runner that stays current is not hidden and shown again, but the trigger checks below
        // still run for it. On a change the old runner hides first, and current_ is set before
        // Show, so code run by Show already sees the new runner through current().
        if (runner.get() != old) {
            if (old) old->Hide();
            current_ = runner;
            runner->Show();
        }
        if (runner->trigger() == FlowTrigger::AutoOnce) DoHandler();
        if (runner->trigger() == FlowTrigger::Auto) DoHandler();
        if (gameObject) gameObject->set_name(std::to_string(location()) + "-" + runner->name());
        SetPathFinderTrigger(runner->trigger());
        return;
    }
    // No condition held. The path finder entry was already set to None in the loop if there were
    // runners, and resetting current_ makes trigger() None as well, so a click now walks the
    // player to the tile.
    if (gameObject) gameObject->set_name(std::to_string(location()) + "-Empty");
    if (old) old->Hide();
    current_.reset();
}

void TileUnitItem::DoHandler() {
    if (FlowBaseItem* runner = current()) runner->DoFlow();
}

void TileUnitItem::OnSpriteClick(ZRTMSprite*) { DoClick(); }

// The report names the unit by its item id and gives its uid as the item.
void TileUnitItem::DoClick() {
    if (trigger() == FlowTrigger::Click) {
        DoHandler();
    } else {
        // The dialog, the player, the map or the tile may each be absent. The walk is then
        // skipped, but the click is still reported below.
        std::shared_ptr<TilemapDialog> dialog = Dialogs::TilemapDialog();
        std::shared_ptr<AdvPlayerItem> player = dialog ? dialog->LocalPlayerCtrl : nullptr;
        ZRTMTileMap* map = ZRTileMapEngine::map();
        ZRTMTile* tile = map ? map->GetTile(location()) : nullptr;
        if (player && tile) player->OnClickToMove(tile, nullptr);
    }
    TAListenFunc::UploadNPCorBuilding(ItemId(), uid());
}

UIBase* TileUnitItem::check() const {
    std::shared_ptr<UIBase> marker = check_.lock();
    return IsNone(marker) ? nullptr : marker.get();
}

void TileUnitItem::OnEnable() {
    UIRoot::events().GetEvent<UI_EVENT_DEF::TILEMAP_ON_UNIT_SELECTED>().AddListener(
        ENG_METHOD(this, TileUnitItem::Toggle));
}

void TileUnitItem::OnDisable() {
    // Pairs with OnEnable: while the view is disabled, a selected unit makes no marker on it.
    UIRoot::events().GetEvent<UI_EVENT_DEF::TILEMAP_ON_UNIT_SELECTED>().RemoveListener(
        ENG_METHOD(this, TileUnitItem::Toggle));
}

void TileUnitItem::MakeMarker() {
    using Marker = UIWrapper::UIWrapper_MissionTrackUI;
    eng::Ref<eng::SceneObject> go = UIUtils::CreateGameObject(transform.get(), Marker::PATH);
    if (!go) return;
    // Only a weak reference is kept, so once the marker is destroyed check() gives null and the
    // next Select makes a new one.
    check_ = HotGameObjectExt::RequireHotComponent<UIBase>(*go);
    if (auto* rect = go->get<eng::LayoutRect>()) rect->set_anchored_position({0, 200});
    const Marker marker = *Marker::BindValue(*go);
    if (!(marker.icon == nullptr) && marker.icon->transform)
        eng::tween::move_local_y(*marker.icon->transform, 20, 1)->set_loops(-1, eng::tween::LoopType::Restart);
}

void TileUnitItem::Toggle(const std::string* id) {
    if (!id || !_data || *id != _data->uid) return;
    // The earlier marker goes first, so selecting the unit again does not stack markers and the
    // new one gets its full time.
    if (UIBase* old = check()) eng::destroy(*old->gameObject);
    MakeMarker();
    // Asked again rather than assumed, because MakeMarker leaves no marker when its template gives
    // no object.
    if (UIBase* marker = check()) eng::destroy(*marker->gameObject, kToggleSeconds);
}

void TileUnitItem::Select() {
    // A marker hidden by Deselect still counts here, so it is shown again instead of being made a
    // second time.
    if (!check()) MakeMarker();
    if (UIBase* marker = check()) marker->gameObject->set_active(true);
}

void TileUnitItem::Deselect() {
    if (UIBase* marker = check()) marker->gameObject->set_active(false);
}

std::shared_ptr<MapItemUICtrl> TileUnitItem::FindUI(const eng::rt::TypeInfo& kind) const {
    if (!gameObject) return nullptr;
    auto found = HotGameObjectExt::FindInChildren(*gameObject, kind, false, true);
    return found.empty() ? nullptr : std::dynamic_pointer_cast<MapItemUICtrl>(found.front());
}

std::shared_ptr<MapItemUICtrl> TileUnitItem::PlaceUI(const eng::rt::TypeInfo& kind, const std::string& path,
                                                     eng::rt::Args data, bool behind) {
    eng::SceneObject* at = sprite();
    if (!at) return nullptr;
    std::shared_ptr<MapItemUICtrl> ui = FindUI(kind);
    if (!ui) {
        // A path without an extension is taken as a prefab: "Maps/Sign" becomes
        // "Maps/Sign.prefab", while a path that has an extension is used unchanged.
        const std::string file = eng::assets::extension_of(path).empty() ? path + ".prefab" : path;
        if (!ZRResources::Load<eng::SceneObject>(file, true)) return nullptr;
        eng::Ref<eng::SceneObject> go = UIUtils::CreateGameObject(&at->transform(), file);
        if (!go) return nullptr;
        if (auto* rect = go->get<eng::LayoutRect>()) rect->set_size_delta({0, 0});
        go->transform().set_local_position({0, 0, 0});
        go->transform().set_local_scale({1, 1, 1});
        ui = std::dynamic_pointer_cast<MapItemUICtrl>(HotGameObjectExt::GetHotComponent(*go, kind));
        // A template that lacks the component gets one added, so a plain prefab can serve as an
        // overlay too.
        if (!ui) ui = std::dynamic_pointer_cast<MapItemUICtrl>(HotGameObjectExt::AddHotComponent(*go, kind));
        if (!ui) return nullptr;
    }
    ui->gameObject->set_active(true);
    // The owner and the data are set before Init, so Init can use both. Init runs once per overlay
    // object, while SetData and Show run on each call, also for an overlay that was found active.
    ui->ctrl = this;
    ui->SetData(std::move(data));
    if (!ui->inited) {
        ui->Init();
        ui->inited = true;
    }
    eng::Transform& place = ui->gameObject->transform();
    // Sibling order decides the layering: first places the overlay behind the runner's content,
    // last places it in front.
    if (behind) place.set_as_first_sibling();
    place.set_position(at->transform().position());
    place.set_rotation(at->transform().rotation());
    if (!behind) place.set_as_last_sibling();
    ui->Show();
    return ui;
}

void TileUnitItem::HideUI(const eng::rt::TypeInfo& kind) {
    if (!current()) return;
    std::shared_ptr<MapItemUICtrl> ui = FindUI(kind);
    if (!ui) return;
    // Hide runs while the object is still active; deactivating it afterwards is what keeps FindUI
    // from finding it again.
    ui->Hide();
    ui->gameObject->set_active(false);
}

void TileUnitItem::OnUpdate(float deltaTime) {
    if (FlowBaseItem* runner = current()) runner->UpdateFlow(deltaTime);
}

void TileUnitItem::OnDispose() {
    // Set before anything else: hiding the runner below may raise a completion, and Refresh must
    // then return instead of showing another runner.
    disposing_ = true;
    FlowManager::onCompleted().RemoveListener(onCompleted_);
    if (FlowBaseItem* runner = current()) runner->Hide();
}
