/*
 * Runs a player's avatar on the tile map, from building its sprite, overlay, animation and halo to
 * walking it and tearing it down. A click or a refresh enters through OnClickToMove, which finds a
 * route and hands it to MoveToTarget; that trims the route, announces it and waits for Walking to
 * move the sprite frame by frame. The leader of a full team also owns a second avatar of this
 * class, the teammate's shadow, which listens to OnStarMove and trails behind. The route in
 * _pathList and the two coroutine handles are shared by the walking methods, so a new walk must
 * stop the old one first.
 */
#include "modes/adventure/AdvLocalPlayerCtrl.h"

#include <array>
#include <charconv>

#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"
#include "engine/ui/widgets.h"
#include "flow/core/FlowManager.h"
#include "framework/HotGameObjectExt.h"
#include "modes/MultiPlayerSyncManager.h"
#include "net/RpcClient.h"
#include "services/SessionManagers.h"
#include "tilemap/AdvMovableItem.h"
#include "tilemap/AdvPlayerItem.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/TilemapDialog.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/TilePathRemderer.h"
#include "tilemap/engine/ZRTMCamera.h"
#include "tilemap/engine/ZRTMFogOfWar.h"
#include "tilemap/engine/ZRTMGestureTrigger.h"
#include "tilemap/engine/ZRTMPathCalculator.h"
#include "tilemap/engine/ZRTMPathFinder.h"
#include "tilemap/engine/ZRTMTile.h"
#include "tilemap/engine/ZRTMTileMap.h"
#include "ui/Dialogs.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIView.h"

namespace {
// Blend values for the animator: vertical is 1 for north and -1 for south, horizontal 1 for east
// and -1 for west.
struct Direction {
    float vertical;
    float horizontal;
};
// By the engine's orientation: North, NorthWest, West, SouthWest, South,
// SouthEast, East, NorthEast.
constexpr std::array<Direction, 8> kDirections = {
    {{1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}}};

// False as well while no model is open, so callers then take the tile map's branch.
bool OnMainCity() {
    std::shared_ptr<Model> model = UIRoot::model();
    return model && model->cmd == "MainCity";
}

// Null before a map exists, so callers check the result instead of the map.
ZRTMTile* TileOf(int id) {
    ZRTMTileMap* map = ZRTileMapEngine::map();
    return map ? map->GetTile(id) : nullptr;
}

// The last neighbour of `tile` in the map's order that no footprint occupies.
ZRTMTile* FreeNeighbour(int tile) {
    // The loop has no early exit, so a later free neighbour replaces an earlier one. The result is
    // null when the tile is unknown or every neighbour is occupied.
    ZRTMTile* at = TileOf(tile);
    ZRTMTile* free = nullptr;
    if (at)
        for (ZRTMTile* n : at->neighbors())
            if (n && !n->GetAttribute<ZRTMOccupyAttribute>()) free = n;
    return free;
}

void SetImageAlpha(eng::SceneObject& go, float alpha) {
    if (eng::Image* image = go.get<eng::Image>()) {
        eng::Color c = image->color;
        c.a = alpha;
        image->set_color(c);
    }
}
}  // namespace

void AdvLocalPlayerCtrl::RegisterMembers(eng::rt::ClassBuilder<AdvLocalPlayerCtrl>& c) {
    c.method("RefreshName", &AdvLocalPlayerCtrl::RefreshName);
    c.method("ShowPlayerAdvHead", &AdvLocalPlayerCtrl::ShowPlayerAdvHead);
    c.method("ClosePlayerAdvHead", &AdvLocalPlayerCtrl::ClosePlayerAdvHead);
    c.method("DestorySelf", &AdvLocalPlayerCtrl::DestorySelf);
}

AdvLocalPlayerCtrl::AdvLocalPlayerCtrl() = default;
AdvLocalPlayerCtrl::~AdvLocalPlayerCtrl() = default;

// Event handlers capture this weak handle so that a subscription does not keep the avatar alive.
// The avatar must already be owned by a shared_ptr when this is called.
std::weak_ptr<AdvLocalPlayerCtrl> AdvLocalPlayerCtrl::Self() {
    return std::static_pointer_cast<AdvLocalPlayerCtrl>(shared_from_this());
}

// 0 stands for an avatar without a sprite.
int AdvLocalPlayerCtrl::LocationTileId() const { return PlayerSprite() ? PlayerSprite()->locationTile() : 0; }

int AdvLocalPlayerCtrl::curMapId() {
    if (OnMainCity()) return kMainCityMapId;
    const std::string id = TilemapDialog::Current_Map_ID().value_or("");
    int value = 0;
    // The parse result is not checked: an empty or non-numeric id leaves 0, while "12a" would give
    // 12.
    std::from_chars(id.data(), id.data() + id.size(), value);
    return value;
}

// ---------------------------------------------------------------- showing

std::shared_ptr<AdvLocalPlayerCtrl> AdvLocalPlayerCtrl::Show(std::shared_ptr<AdvPlayerData> data, eng::Transform& parent,
                                                             bool isLocal, std::function<void()> loadFinish) {
    eng::Ref<eng::SceneObject> go = UIUtils::CreateGameObject(&parent, AdvPlayerLoadPath);
    SetImageAlpha(*go, 0);
    go->transform().set_local_position(eng::Vec3{});
    go->transform().set_local_scale(eng::Vec3::one());
    auto ctrl = HotGameObjectExt::AddHotComponent<AdvLocalPlayerCtrl>(*go);
    ctrl->Init(std::move(data), isLocal, std::move(loadFinish), nullptr, false);
    return ctrl;
}

// Creates the avatar without a given parent and, unlike the other overload, passes on team data
// and the shadow flag. SetShadow builds the teammate through this one.
std::shared_ptr<AdvLocalPlayerCtrl> AdvLocalPlayerCtrl::Show(std::shared_ptr<AdvPlayerData> data, bool isLocal,
                                                             std::function<void()> loadFinish,
                                                             std::shared_ptr<TeamData> teamData, bool isTeammateShadow) {
    eng::Ref<eng::SceneObject> go = UIUtils::CreateGameObject(nullptr, AdvPlayerLoadPath);
    SetImageAlpha(*go, 0);
    auto ctrl = HotGameObjectExt::AddHotComponent<AdvLocalPlayerCtrl>(*go);
    ctrl->Init(std::move(data), isLocal, std::move(loadFinish), std::move(teamData), isTeammateShadow);
    return ctrl;
}

void AdvLocalPlayerCtrl::Init(std::shared_ptr<AdvPlayerData> data, bool isLocal, std::function<void()> finish,
                              std::shared_ptr<TeamData> teamData, bool isTeammate) {
    _isLocal = isLocal;
    // A missing record is replaced by an empty one, because the rest of Init reads _curData
    // without checking it.
    _curData = data ? std::move(data) : std::make_shared<AdvPlayerData>();
    isLocalTeammateShadow = isTeammate;
    loadFinish = std::move(finish);
    if (!gameObject) return;
    ZRTMSpriteImpl* sprite = gameObject->get<ZRTMSpriteImpl>();
    if (!sprite) sprite = &gameObject->add<ZRTMSpriteImpl>();
    _player = eng::Ref<ZRTMSpriteImpl>(*sprite);
    // The tile must be set before m_position is read from the sprite, so that the avatar starts at
    // its record's tile.
    sprite->set_locationTile(_curData->LocationTileId);
    sprite->set_orientation(ZRTM::Orientation::SouthWest);
    sprite->set_layer(ZRTM::SpriteLayer::Ground);
    m_position = sprite->mapPosition();
    _extraUICtrl = AdvPlayerExtraUICtrl::Show(*gameObject, *_curData, isTeammate);
    uis.clear();
    curTeamData = std::move(teamData);
    const bool city = OnMainCity();
    // Only the local avatar on a tile map drives the camera, answers tile clicks and lifts the
    // fog; teammates' shadows and main city avatars skip all three.
    if (_isLocal && !city) {
        if (ZRTMCamera* camera = ZRTileMapEngine::camera()) camera->FollowTarget(transform.get(), false);
        if (ZRTMGestureTrigger* gestures = ZRTileMapEngine::gestureTrigger()) {
            std::weak_ptr<AdvLocalPlayerCtrl> self = Self();
            NetEvent<ZRTMTile*>::Handler handler([self](ZRTMTile* tile) {
                if (auto avatar = self.lock(); avatar && !IsNone(avatar)) avatar->OnClickToMove(tile);
            });
            gestures->onClickTile += handler;
            eng::Ref<ZRTMGestureTrigger> ref(*gestures);
            // The undo step keeps the very handler that was added, since removal has to match it,
            // and a reference that is tested in case the gesture trigger went first. DestorySelf
            // runs it.
            unsubscribe_.push_back([ref, handler] {
                if (ref) ref->onClickTile -= handler;
            });
        }
        ZRTMFogOfWar::AddRevealer(sprite);
    }
    // A role without a hero-unlock row gets no animation object.
    if (std::optional<std::string> path = AdvMovableItem::RoleAnimatorPath(_curData->RoleId)) {
        // A model that cannot be created is logged and Init goes on; PlayAni and SetDirection both
        // cope with a missing animator.
        try {
            aniGo = UIUtils::CreateGameObject(&gameObject->transform(), *path);
            aniGo->transform().set_local_scale(eng::Vec3::one());
            if (auto* rect = aniGo->get<eng::LayoutRect>()) rect->set_size_delta({205, 205});
            if (auto* animator = aniGo->get<eng::Animator>()) aniGoAni = eng::Ref<eng::Animator>(*animator);
        } catch (const eng::Exception& e) {
            eng::log::error(e.full_text());
        }
    }
    // Stays null in the main city, which is why the walking code tests it before each use.
    if (!city) _pathRenderer = std::make_unique<TilePathRemderer>();
    if (_isLocal) {
        try {
            halo = UIUtils::CreateGameObject(&sprite->transform(), kHaloTemplate);
            halo->transform().set_local_position({0, -35, 0});
            halo->transform().set_local_scale({2.5f, 2, 0});
        } catch (const eng::Exception& e) {
            eng::log::error(e.full_text());
        }
        // The image and the overlay stay hidden for kHaloSeconds, then HaloThenShow brings both
        // back. The coroutine is started only on an active object.
        if (gameObject->active_in_hierarchy()) {
            SetImageAlpha(*gameObject, 0);
            if (_extraUICtrl && _extraUICtrl->gameObject) _extraUICtrl->gameObject->set_active(false);
            StartCoroutine(HaloThenShow());
        }
        // An avatar made hidden (the main city's) cannot run the halo; it is
        // shown as the halo would leave it.
    }
    // Only the avatar of the leader of a full team gets a shadow. The shadow is itself built
    // through Init but with no team data, so this test fails for it and the creation does not
    // recurse.
    if (curTeamData && curTeamData->TeamLeaderPlayerId == _curData->Pid &&
        curTeamData->MemberList.size() == static_cast<size_t>(TeamData::MaxNumberOfTeamMember))
        if (std::shared_ptr<AdvPlayerData> mate = curTeamData->GetOtherOnePlayerInTeam(_curData->Pid)) {
            // Puts the teammate beside the leader. With no free neighbour the record keeps its own
            // tile.
            if (ZRTMTile* free = FreeNeighbour(LocationTileId())) mate->LocationTileId = free->id();
            SetShadow(mate);
        }
}

eng::Routine AdvLocalPlayerCtrl::HaloThenShow() {
    co_await eng::wait_seconds(kHaloSeconds);
    // The object may have been destroyed during the wait, so it is tested again here.
    if (gameObject) SetImageAlpha(*gameObject, 1);
    if (_extraUICtrl && _extraUICtrl->gameObject) _extraUICtrl->gameObject->set_active(true);
}

// Builds the teammate's avatar as non-local and without a team, then subscribes it to this
// avatar's routes. An existing shadow has to be removed first, as the pointer is simply
// overwritten.
void AdvLocalPlayerCtrl::SetShadow(const std::shared_ptr<AdvPlayerData>& mate) {
    teammatePlayerCtrl = Show(mate, false, nullptr, nullptr, true);
    teammatePlayerCtrl->StartFllowPlayer(*this);
    if (eng::SceneObject* go = teammatePlayerCtrl->gameObject.get()) {
        eng::CanvasGroup* group = go->get<eng::CanvasGroup>();
        if (!group) group = &go->add<eng::CanvasGroup>();
        group->alpha = kShadowAlpha;
    }
}

void AdvLocalPlayerCtrl::DestroyShadow() {
    if (!teammatePlayerCtrl) return;
    // Following ends before the destruction, so that no delayed walk starts on a shadow that is
    // going away.
    teammatePlayerCtrl->StopFllow(*this);
    teammatePlayerCtrl->DestorySelf();
    teammatePlayerCtrl = nullptr;
}

// ---------------------------------------------------------------- team and overlay

void AdvLocalPlayerCtrl::RefreshTeamInfo(std::shared_ptr<TeamData> teamData) {
    // Null means "keep the current team", not "no team". RefreshShow relies on this: it stores the
    // team itself, possibly null, and then calls with null.
    if (teamData) curTeamData = std::move(teamData);
    if (_extraUICtrl && !IsNone(_extraUICtrl)) _extraUICtrl->RefreshTeamTag(nullptr, isLocalTeammateShadow);
    if (OnMainCity()) return;
    // Drops a shadow whose player has left the member list; without a team nobody matches, so it
    // is dropped too.
    if (teammatePlayerCtrl) {
        bool member = false;
        if (curTeamData)
            for (const auto& m : curTeamData->MemberList)
                member = member || (m && teammatePlayerCtrl->_curData && m->Pid == teammatePlayerCtrl->_curData->Pid);
        if (!member) DestroyShadow();
    }
    if (!curTeamData) {
        DestroyShadow();
        return;
    }
    // A member who is not the leader, or a team that is not full, gets no new shadow. One that
    // passed the member test above is left in place.
    if (curTeamData->TeamLeaderPlayerId != _curData->Pid ||
        curTeamData->MemberList.size() != static_cast<size_t>(TeamData::MaxNumberOfTeamMember))
        return;
    std::shared_ptr<AdvPlayerData> mate = curTeamData->GetOtherOnePlayerInTeam(_curData->Pid);
    if (!mate) return;
    // The current map's id is text, so the number is converted: a CurMapId of 3 matches "3".
    // Without a current map the text is empty and no teammate counts as being on it.
    const bool onMap = std::to_string(mate->CurMapId) == TilemapDialog::Current_Map_ID().value_or("");
    if (!onMap)
        if (ZRTMTile* free = FreeNeighbour(LocationTileId())) mate->LocationTileId = free->id();
    if (teammatePlayerCtrl && teammatePlayerCtrl->_curData && teammatePlayerCtrl->_curData->Pid != mate->Pid) DestroyShadow();
    if (!teammatePlayerCtrl) SetShadow(mate);
    // A teammate on the same map kept its recorded tile above, so it walks over to the leader; one
    // from elsewhere was already placed on a neighbouring tile.
    if (onMap) teammatePlayerCtrl->OnClickToMove(TileOf(LocationTileId()));
}

// A null record keeps the old one, but a null team clears the team, and the refresh then removes
// the shadow.
void AdvLocalPlayerCtrl::RefreshShow(std::shared_ptr<AdvPlayerData> playerData, std::shared_ptr<TeamData> teamData) {
    if (playerData) _curData = std::move(playerData);
    curTeamData = std::move(teamData);
    RefreshTeamInfo(nullptr);
}

void AdvLocalPlayerCtrl::RefreshName(const std::string& name) {
    if (_curData) _curData->Nickname = name;
    if (_extraUICtrl && !IsNone(_extraUICtrl)) {
        // The overlay's record is updated separately, and before its tag is refreshed.
        if (_curData) _extraUICtrl->_curData.Nickname = name;
        _extraUICtrl->RefreshTeamTag(nullptr, isLocalTeammateShadow);
    }
}

void AdvLocalPlayerCtrl::ShowPlayerAdvHead() {
    if (_extraUICtrl && !IsNone(_extraUICtrl)) _extraUICtrl->ShowPlayerAdvHead();
}

void AdvLocalPlayerCtrl::ClosePlayerAdvHead() {
    if (_extraUICtrl && !IsNone(_extraUICtrl)) _extraUICtrl->ClosePlayerAdvHead();
}

// ---------------------------------------------------------------- walking

void AdvLocalPlayerCtrl::StopWalks() {
    if (_moveTargetIEnu.valid()) StopCoroutine(_moveTargetIEnu);
    if (_walkIEnu.valid()) StopCoroutine(_walkIEnu);
    _moveTargetIEnu = {};
    _walkIEnu = {};
    IsMoving = false;
}

// Every refusal (flow not idle, unknown or same tile, no route, BanMove) comes before StopWalks,
// so a rejected click leaves a walk in progress untouched.
void AdvLocalPlayerCtrl::OnClickToMove(ZRTMTile* targeTile, std::function<void()> cbArrived) {
    if (!FlowManager::idle()) return;
    ZRTMTile* start = TileOf(LocationTileId());
    if (!start || !targeTile || start == targeTile) return;
    std::optional<std::vector<ZRTMTile*>> path = ZRTileMapEngine::pathFinder().FindPath(*start, *targeTile);
    if (!path || path->empty() || BanMove) return;
    StopWalks();
    _pathList = *path;
    _moveTargetIEnu = StartCoroutine(MoveToTarget(std::move(cbArrived)));
}

eng::Routine AdvLocalPlayerCtrl::MoveToTarget(std::function<void()> cbArrived) {
    // Works on a copy, because _pathList is emptied and refilled with just the tiles that will be
    // walked.
    std::vector<ZRTMTile*> path = _pathList;
    _moveTime = 0;
    _pathList.clear();
    std::shared_ptr<TileUnitItem> unit;
    ZRTMTile* last = path.empty() ? nullptr : path.back();
    for (ZRTMTile* tile : path) {
        std::shared_ptr<TileUnitItem> stop;
        // The first tile for which the check returns true ends the route before it, and its unit
        // is handled on arrival. With the path A, B, C, D and a stop at C, the avatar walks A, B
        // and then runs the handler of C's unit.
        if (last && AdvPlayerItem::CheckMapTileIsCanPassForHandleWithMoving(*tile, *last, stop)) {
            unit = std::move(stop);
            break;
        }
        _pathList.push_back(tile);
    }
    // Followers and the server receive the trimmed route, before the first step is taken.
    OnStarMove.Invoke(_pathList);
    MultiPlayerSyncManager::ReqSyncMovement(_pathList, curMapId());
    if (ZRTMCamera* camera = ZRTileMapEngine::camera(); camera && _isLocal && !OnMainCity())
        camera->FollowTarget(transform.get(), true);
    StartWalk(std::move(cbArrived));
    if (_walkIEnu.valid()) co_await _walkIEnu;
    // Must run before the record takes the tile below: ReportLocation sends only while the two
    // differ.
    ReportLocation();
    if (unit) unit->DoHandler();
    // The record is tested again because DestorySelf clears it.
    if (_curData) _curData->LocationTileId = LocationTileId();
    _moveTargetIEnu = {};
}

void AdvLocalPlayerCtrl::StartWalk(std::function<void()> cbArrived) {
    if (_walkIEnu.valid()) StopCoroutine(_walkIEnu);
    _walkIEnu = StartCoroutine(Walking(std::move(cbArrived)));
}

// Each frame's place is calculated from the total time walked, not by adding steps, so _moveTime
// must be 0 when a walk starts. Both callers of StartWalk reset it.
eng::Routine AdvLocalPlayerCtrl::Walking(std::function<void()> cbArrived) {
    ZRTMSpriteImpl* sprite = PlayerSprite();
    // An empty route or a missing sprite ends here, without running cbArrived or touching the
    // animation.
    if (_pathList.empty() || !sprite) co_return;
    ZRTMPathCalculator calculator;
    calculator.Initialize(_pathList, *sprite);
    PlayAni("MOVE");
    IsMoving = true;
    while (true) {
        _moveTime += eng::Time::delta_time();
        const float scale = transform ? transform->local_scale().x : 1.f;
        bool done = false;
        // The speed follows the avatar's own x scale: at scale 0.5 it walks at half of _moveSpeed.
        std::optional<ZRTMPathCalculator::FrameData> frame = calculator.CalculateFrame(_moveTime, _moveSpeed * scale, *sprite, done);
        if (frame) {
            sprite->set_mapPosition(frame->position);
            m_position = frame->position;
            onMove.Invoke(m_position);
            sprite->set_orientation(frame->orientation);
            SetDirection(static_cast<int>(frame->orientation));
            if (_pathRenderer) _pathRenderer->UpdateElapsedPath(sprite->mapPosition());
        }
        // Tested after the frame is applied, so the last position is still shown.
        if (done) break;
        co_await eng::next_frame();
    }
    // The fog is updated from the whole route at the end of the walk, so this has to come before
    // _pathList is cleared.
    if (_isLocal)
        if (std::shared_ptr<TilemapDialog> host = Dialogs::TilemapDialog()) host->UpdateFOW(_pathList);
    if (_pathRenderer) _pathRenderer->ClearPath();
    _pathList.clear();
    // The callback runs with the route already empty but IsMoving still true; the idle animation
    // starts after it.
    if (cbArrived) cbArrived();
    PlayAni("IDLE");
    IsMoving = false;
    _walkIEnu = {};
}

void AdvLocalPlayerCtrl::SetDirection(int orientation) {
    // Writes to the animator only when the orientation changes, and ignores values outside the
    // table. SouthWest, index 3, sets both vertical and horizontal to -1.
    if (orientation == lastDirection || orientation < 0 || orientation >= static_cast<int>(kDirections.size())) return;
    if (eng::Animator* animator = aniGoAni1()) {
        animator->set_float("vertical", kDirections[orientation].vertical);
        animator->set_float("horizontal", kDirections[orientation].horizontal);
    }
    lastDirection = orientation;
}

void AdvLocalPlayerCtrl::PlayAni(const char* state) {
    if (eng::Animator* animator = aniGoAni1()) animator->play(state);
}

// Sends the tile only when it differs from the record, so repeated calls on one tile send a single
// message. The record is updated before the client is looked up, so it changes even without one.
void AdvLocalPlayerCtrl::ReportLocation() {
    if (!_curData) return;
    const int tile = LocationTileId();
    if (_curData->LocationTileId == tile) return;
    _curData->LocationTileId = tile;
    if (RpcClient* rpc = RpcClient::inst())
        rpc->RpcWithoutBack(AdvPlayerItem::kLocationCommand, {{"mapId", curMapId()}, {"locationTileId", tile}});
}

// Walks a given route without the checks of OnClickToMove: neither the flow nor BanMove is asked,
// and the route is neither synced nor its end reported from here.
void AdvLocalPlayerCtrl::MoveByPath(std::vector<ZRTMTile*> startToEndPathTiles, std::function<void()> cbArrived) {
    if (startToEndPathTiles.empty()) return;
    std::vector<ZRTMTile*> walk;
    ZRTMTile* start = TileOf(LocationTileId());
    // When the avatar stands elsewhere, a lead to the route's first tile is put in front. Its last
    // tile is dropped because the route begins with it: lead A, B, C and route C, D give A, B, C,
    // D.
    if (start && start != startToEndPathTiles.front())
        if (std::optional<std::vector<ZRTMTile*>> lead = ZRTileMapEngine::pathFinder().FindPath(*start, *startToEndPathTiles.front()))
            walk.assign(lead->begin(), lead->end() - 1);
    walk.insert(walk.end(), startToEndPathTiles.begin(), startToEndPathTiles.end());
    // Raised before the activity test, so followers hear of the route even when this avatar is
    // inactive and does not walk it itself.
    OnStarMove.Invoke(walk);
    if (!gameObject || !gameObject->active_in_hierarchy()) return;
    StopWalks();
    _moveTime = 0;
    _pathList = walk;
    StartWalk(std::move(cbArrived));
}

// Moves without a route, so OnStarMove is not raised and the shadow would not follow; it is
// therefore moved to the same tile directly. The callback runs even when there is no sprite.
void AdvLocalPlayerCtrl::BlinkToTile(int tileId, std::function<void()> cbArrived) {
    if (ZRTMSpriteImpl* sprite = PlayerSprite()) {
        sprite->set_locationTile(tileId);
        m_position = sprite->mapPosition();
        onMove.Invoke(m_position);
    }
    ReportLocation();
    if (cbArrived) cbArrived();
    if (teammatePlayerCtrl) teammatePlayerCtrl->BlinkToTile(tileId, nullptr);
}

void AdvLocalPlayerCtrl::StopMove() { _pathList.clear(); }

// ---------------------------------------------------------------- following

void AdvLocalPlayerCtrl::StartFllowPlayer(AdvLocalPlayerCtrl& leader) {
    std::weak_ptr<AdvLocalPlayerCtrl> self = Self();
    // Each new route cancels the follow still waiting, so only the latest counts. The target is
    // the last tile but one, which keeps the shadow a tile behind: for A, B, C, D it heads for C.
    // A route of fewer than two tiles only cancels.
    NetEvent<const std::vector<ZRTMTile*>&>::Handler handler([self](const std::vector<ZRTMTile*>& path) {
        auto shadow = self.lock();
        if (!shadow || IsNone(shadow)) return;
        if (shadow->fllowSequence.valid()) shadow->StopCoroutine(shadow->fllowSequence);
        shadow->fllowSequence = {};
        if (path.size() < 2) return;
        shadow->fllowSequence = shadow->StartCoroutine(shadow->FollowAfter(path[path.size() - 2]));
    });
    leader.OnStarMove += handler;
    std::weak_ptr<AdvLocalPlayerCtrl> weakLeader = leader.Self();
    // The leader is held weakly, so the undo step does nothing once the leader is gone.
    followUnsubscribe_.push_back([weakLeader, handler] {
        if (auto l = weakLeader.lock()) l->OnStarMove -= handler;
    });
}

eng::Routine AdvLocalPlayerCtrl::FollowAfter(ZRTMTile* tile) {
    co_await eng::wait_seconds(kFollowDelay);
    // The handle is cleared before the walk starts, as the wait it stood for is over. The usual
    // refusals of OnClickToMove apply from here.
    fllowSequence = {};
    OnClickToMove(tile);
}

// Cancels a follow still waiting and the subscription to the leader, whom the undo steps already
// know. A walk that has begun is not stopped.
void AdvLocalPlayerCtrl::StopFllow(AdvLocalPlayerCtrl&) {
    if (fllowSequence.valid()) StopCoroutine(fllowSequence);
    fllowSequence = {};
    for (auto& undo : followUnsubscribe_) undo();
    followUnsubscribe_.clear();
}

// ---------------------------------------------------------------- overlay widgets

void AdvLocalPlayerCtrl::EnsureUiRoot() {
    // Created on the first call only and then kept. It takes the avatar's place and rotation and
    // goes last among its siblings. The avatar's object must exist.
    if (uiGO) return;
    uiGO = eng::SceneObject::create("Item_UI", &gameObject->transform());
    uiGO->transform().set_position(gameObject->transform().position());
    uiGO->transform().set_rotation(gameObject->transform().rotation());
    uiGO->transform().set_as_last_sibling();
    uiGO->set_active(true);
}

// The widget stays in uis after hiding, so the same path still finds it. Unknown paths are
// ignored.
void AdvLocalPlayerCtrl::HideUI(const std::string& path) {
    if (!gameObject) return;
    auto it = uis.find(path);
    if (it == uis.end() || !it->second || IsNone(it->second)) return;
    it->second->Hide();
    if (it->second->gameObject) it->second->gameObject->set_active(false);
}

// ---------------------------------------------------------------- end

void AdvLocalPlayerCtrl::OnDisable() {
    if (aniGo) aniGo->transform().set_local_scale(eng::Vec3::one());
    if (_pathRenderer) _pathRenderer->ClearPath();
    // Forgets the last direction, so the next SetDirection writes to the animator even if the
    // orientation is the same as before.
    lastDirection = kNoDirection;
}

void AdvLocalPlayerCtrl::OnDestroy() { DestorySelf(); }

void AdvLocalPlayerCtrl::DestorySelf() {
    // The flag makes a second call harmless: destroying the object below can lead back here
    // through OnDestroy.
    if (destroyed_) return;
    destroyed_ = true;
    // The name must be logged before the record is dropped.
    if (_curData) eng::log::info("destoty " + _curData->Nickname);
    StopWalks();
    _curData = nullptr;
    _pathList.clear();
    // The handlers are removed from the gesture trigger and the leader before the object is
    // destroyed.
    for (auto& undo : unsubscribe_) undo();
    unsubscribe_.clear();
    for (auto& undo : followUnsubscribe_) undo();
    followUnsubscribe_.clear();
    if (_extraUICtrl && !IsNone(_extraUICtrl)) _extraUICtrl->DestorySelf();
    _extraUICtrl = nullptr;
    if (gameObject) eng::destroy(*gameObject);
    // The shadow was not created under this avatar, so it has to be destroyed explicitly.
    if (teammatePlayerCtrl) teammatePlayerCtrl->DestorySelf();
    teammatePlayerCtrl = nullptr;
}
