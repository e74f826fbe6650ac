/*
 * Steers the army over the map: a tapped tile becomes a path, the path is cut at the first unit to
 * handle, and the base class walks what remains. The unit and the arrival action are set at the
 * tap, held during the walk and used in OnMoveEnd, which then saves and reports the tile. OnCreate
 * must run before OnBind, since it builds the sprite and the path renderer that binding and
 * walking use. Events from the team, the player module and map gestures arrive through handlers
 * whose undo steps collect in unsubscribe_ and run in OnDispose.
 */
#include "tilemap/AdvPlayerItem.h"

#include <charconv>
#include <unordered_set>

#include "engine/log.h"
#include "flow/core/FlowManager.h"
#include "framework/HotGameObjectExt.h"
#include "framework/Modules.h"
#include "player/PlayerModule.h"
#include "services/team/TeamManager.h"
#include "tilemap/MapHooks.h"
#include "tilemap/TileAnimator.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/TilemapDialog.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/TilePathRemderer.h"
#include "tilemap/engine/ZRTMCamera.h"
#include "tilemap/engine/ZRTMFogOfWar.h"
#include "tilemap/engine/ZRTMGestureTrigger.h"
#include "tilemap/engine/ZRTMPathFinder.h"
#include "tilemap/engine/ZRTMSettings.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "tilemap/engine/ZRTMTile.h"
#include "tilemap/engine/ZRTMTileMap.h"
#include "ui/Dialogs.h"
#include "ui/bindings/generated/Adventure.h"
#include "ui/core/UIEventDef.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/widgets/UILabel.h"

namespace {
// The two avatars SelectAni picks from.
constexpr const char* kAvatarOfSex4 = "Map_Player_f";
constexpr const char* kAvatarOther = "Map_Player_m";

std::shared_ptr<PlayerModule> Players() {
    try {
        return Modules::PlayerModule();
    } catch (const eng::KeyNotFoundError&) {
        return nullptr;
    }
}

ZRTMTile* PlayerTileOf(int id) {
    ZRTMTileMap* map = ZRTileMapEngine::map();
    return map ? map->GetTile(id) : nullptr;
}
}  // namespace

void AdvPlayerItem::RegisterMembers(eng::rt::ClassBuilder<AdvPlayerItem>& c) {
    UIParamAttribute::Mark(0, &AdvPlayerItem::data, "data");
    UIParamAttribute::Mark(1, &AdvPlayerItem::SaveLocationTileId, "SaveLocationTileId");
    c.method("RefreshName", &AdvPlayerItem::RefreshName);
    c.method("ShowArenaRankNum", &AdvPlayerItem::ShowArenaRankNum);
    c.method("SelectAni", &AdvPlayerItem::SelectAni);
}

// Defined here because the header only forward-declares TilePathRemderer, and destroying the
// unique_ptr to it needs the full type.
AdvPlayerItem::AdvPlayerItem() = default;
AdvPlayerItem::~AdvPlayerItem() = default;

// ---------------------------------------------------------------- creation and bind

void AdvPlayerItem::OnCreate() {
    if (gameObject) {
        // A template without the overlay's children still walks.
        try {
            wrapper = UIWrapper::UIWrapper_AdvPlayerItem::BindValue(*gameObject);
        } catch (const eng::Exception& e) {
            eng::log::error(e.full_text());
        }
    }
    teammates.clear();
    const std::string mapId = TilemapDialog::Current_Map_ID().value_or("");
    // Set to 0 first because from_chars leaves the number alone when it fails: an id of "12" gives
    // 12, while an empty or non-numeric one stays 0.
    curMapId = 0;
    std::from_chars(mapId.data(), mapId.data() + mapId.size(), curMapId);
    // The base step finds or creates the sprite, so the halo below can be attached only after it.
    AdvMovableItem::OnCreate();
    _pathRenderer = std::make_unique<TilePathRemderer>();
    if (ZRTMSpriteImpl* s = sprite()) {
        try {
            halo = UIUtils::CreateGameObject(&s->transform(), kHaloTemplate);
            halo->transform().set_local_position({0, -35, 0});
            halo->transform().set_local_scale({2.5f, 2, 0});
        } catch (const eng::Exception& e) {
            eng::log::error(e.full_text());
        }
    }
    // Held weakly: a manager outlives every map's army.
    std::weak_ptr<AdvPlayerItem> self = std::static_pointer_cast<AdvPlayerItem>(shared_from_this());
    auto live = [self]() -> std::shared_ptr<AdvPlayerItem> {
        auto army = self.lock();
        return army && !IsNone(army) ? army : nullptr;
    };
    using MemberEvent = NetEvent<std::shared_ptr<AdvPlayerData>>;
    MemberEvent::Handler join([live](std::shared_ptr<AdvPlayerData> m) {
        if (auto army = live()) army->OnNewTeammateJoin(std::move(m));
    });
    MemberEvent::Handler leave([live](std::shared_ptr<AdvPlayerData> m) {
        if (auto army = live()) army->OnTeammateLeaveTeam(std::move(m));
    });
    NetEvent<>::Handler close([live] {
        if (auto army = live()) army->OnTeamClose();
    });
    NetEvent<>::Handler changed([live] {
        if (auto army = live()) army->OnTeamDataChanged();
    });
    TeamManager& teams = TeamManager::Instance();
    teams.NewMemberJoinMyTeamEvent += join;
    teams.TeamMemberLeaveTeamEnven += leave;
    teams.TeamCloseEnven += close;
    teams.OnTeamDataChanged += changed;
    // The undo keeps copies of the same four handlers that were added, since removal has to be
    // given the handler to take out.
    unsubscribe_.push_back([join, leave, close, changed] {
        TeamManager& t = TeamManager::Instance();
        t.NewMemberJoinMyTeamEvent -= join;
        t.TeamMemberLeaveTeamEnven -= leave;
        t.TeamCloseEnven -= close;
        t.OnTeamDataChanged -= changed;
    });
    if (std::shared_ptr<PlayerModule> players = Players()) {
        NetEvent<>::Handler handler([live] {
            if (auto army = live()) army->RefreshRole();
        });
        players->onChanged += handler;
        // Captured weakly, so the stored undo does not keep the module alive and does nothing if
        // the module went first.
        std::weak_ptr<PlayerModule> weak = players;
        unsubscribe_.push_back([weak, handler] {
            if (auto p = weak.lock()) p->onChanged -= handler;
        });
    }
}

void AdvPlayerItem::OnBind() {
    // A null creation argument is replaced here, because the lines below and OnMoveEnd read the
    // record without testing it.
    if (!data) data = std::make_shared<AdvPlayerData>();
    petId = data->petId;
    if (ZRTMSpriteImpl* s = sprite()) {
        s->set_locationTile(data->LocationTileId);
        s->set_orientation(ZRTM::Orientation::SouthWest);
        s->set_layer(ZRTM::SpriteLayer::Ground);
        if (ZRTMGestureTrigger* gestures = ZRTileMapEngine::gestureTrigger()) {
            // Bound to this item directly, not through the weak pointer used in OnCreate, so the
            // subscription has to end with the undo in OnDispose. The undo tests its reference
            // first, as the trigger may be gone by then.
            auto handler = NetEvent<ZRTMTile*>::Handler::bind(this, &AdvPlayerItem::OnTileClicked);
            gestures->onClickTile += handler;
            eng::Ref<ZRTMGestureTrigger> ref(*gestures);
            unsubscribe_.push_back([ref, handler] {
                if (ref) ref->onClickTile -= handler;
            });
        }
        ZRTMFogOfWar::AddRevealer(s);
    }
    if (ZRTMCamera* camera = ZRTileMapEngine::camera()) camera->FollowTarget(transform.get(), false);
    roleId = data->RoleId;
    LoadAnimator();
    RefreshName(data->Nickname);
    if (wrapper) UIUtils::SetShown(wrapper->GO_rank, false);
    ShowTeamTag();
    TeamManager& teams = TeamManager::Instance();
    if (teams.LocalIsTeamLeader() && teams.CurrenTeamCtrl() && teams.CurrenTeamCtrl()->members().size() >= 2) {
        if (std::shared_ptr<AdvPlayerData> mate = teams.CurrenTeamCtrl()->GetOtherOnePlayerInTeam()) {
            // The mate is put beside the army before its item is made from the record. The loop
            // has no break, so the last neighbour without an occupy attribute wins; if there is
            // none, the mate keeps its recorded tile.
            if (ZRTMTile* at = sprite() ? PlayerTileOf(sprite()->locationTile()) : nullptr)
                for (ZRTMTile* n : at->neighbors())
                    if (n && !n->GetAttribute<ZRTMOccupyAttribute>()) mate->LocationTileId = n->id();
            std::shared_ptr<AdvTeammateItem> item = AdvTeammateItem::Create(mate);
            teammates[mate->Pid] = item;
            AddFollower(item);
        }
    }
    if (!petId.empty()) {
        // Added after the teammate, so the pet gets its route second and walks through the
        // teammate's tile.
        advPetItem = AdvPetItem::Create(data->petId, data->LocationTileId);
        AddFollower(advPetItem);
    }
}

void AdvPlayerItem::OnDispose() {
    if (advPetItem && advPetItem->gameObject) eng::destroy(*advPetItem->gameObject);
    for (auto& undo : unsubscribe_) undo();
    unsubscribe_.clear();
}

void AdvPlayerItem::ShowTeamTag() {
    if (wrapper) UIUtils::SetShown(wrapper->GO_teamTag, TeamManager::Instance().LocalIsTeamLeader());
}

// ---------------------------------------------------------------- looks

void AdvPlayerItem::LoadAnimator() {
    std::optional<std::string> path = RoleAnimatorPath(roleId);
    // Returning here keeps the present avatar; passing the empty path on would dispose it.
    if (!path) {
        eng::log::error("error:" + roleId);
        return;
    }
    // A missing avatar leaves the army without one; the walk goes on.
    LoadAnimatorFrom(path);
}

void AdvPlayerItem::RefreshName(const std::string& name) {
    if (UILabel* label = wrapper ? wrapper->name.get() : nullptr) label->set_content(name);
}

void AdvPlayerItem::ShowArenaRankNum(int curRankNum) {
    if (!wrapper) return;
    UIUtils::SetShown(wrapper->GO_rank, true);
    if (UILabel* label = wrapper->rank.get()) label->set_content(std::to_string(curRankNum));
}

std::string AdvPlayerItem::SelectAni() const { return data && data->sexId == 4 ? kAvatarOfSex4 : kAvatarOther; }

void AdvPlayerItem::RefreshRole() {
    std::shared_ptr<PlayerModule> players = Players();
    if (!players) return;
    std::shared_ptr<PlayerData> model = players->GetModel();
    if (model->role_id != roleId) {
        roleId = model->role_id;
        LoadAnimator();
        MapHooks::inst().syncLocalPlayerState();
    }
    if (model->petId == data->petId) return;
    // Going from "" to "p1" makes a pet and adds it to the followers, "p1" to "p2" refreshes the
    // same item, and "p2" to "" takes it out of the followers before disposing it. A new pet
    // starts on the recorded tile, which OnMoveEnd updates, so during a walk that is still the old
    // one.
    if (!advPetItem) {
        advPetItem = AdvPetItem::Create(model->petId, data->LocationTileId);
        AddFollower(advPetItem);
    } else if (model->petId.empty()) {
        RemoveFollower(advPetItem);
        advPetItem->Dispose();
        advPetItem = nullptr;
    } else {
        advPetItem->newPetId = model->petId;
        advPetItem->RefreshPet();
    }
    data->petId = model->petId;
    MapHooks::inst().syncLocalPlayerState();
}

// ---------------------------------------------------------------- tap to move

bool AdvPlayerItem::CheckMapTileIsCanPassForHandleWithMoving(ZRTMTile& to, ZRTMTile& target,
                                                             std::shared_ptr<TileUnitItem>& found) {
    // True means the route stops in front of this tile, in spite of the name. The output is
    // cleared first, so a false result leaves it null.
    found = nullptr;
    std::shared_ptr<TilemapDialog> dialog = Dialogs::TilemapDialog();
    std::shared_ptr<TileUnitItem> item = dialog ? dialog->GetMapItemByTileId(to.id()) : nullptr;
    if (!item) return false;
    switch (item->trigger()) {
        case FlowTrigger::Touch:
            found = item;
            return true;
        case FlowTrigger::Target:
        case FlowTrigger::Obstacle:
            // Identity of the tile object decides: a Target or Obstacle unit in mid-route does not
            // stop the walk, the same unit on the last tile does.
            if (&to != &target) return false;
            found = item;
            return true;
        default:
            return false;
    }
}

// The null action replaces that of an earlier call, so a plain tap arrives without one.
void AdvPlayerItem::OnTileClicked(ZRTMTile* tile) { OnClickToMove(tile, nullptr); }

void AdvPlayerItem::OnClickToMove(ZRTMTile* targeTile, std::function<void()> arrived) {
    cbArrived = std::move(arrived);
    if (!FlowManager::idle()) return;
    ZRTMTile* start = sprite() ? PlayerTileOf(sprite()->locationTile()) : nullptr;
    if (!start || !targeTile) return;
    if (start == targeTile) {
        std::shared_ptr<TileUnitItem> here;
        if (CheckMapTileIsCanPassForHandleWithMoving(*start, *start, here)) here->DoHandler();
        return;
    }
    std::optional<std::vector<ZRTMTile*>> path = ZRTileMapEngine::pathFinder().FindPath(*start, *targeTile);
    if (!path || path->empty() || BanMove) return;
    std::vector<ZRTMTile*> walk;
    // The end of the found route, which may differ from the tapped tile; units are judged against
    // this end.
    ZRTMTile& last = *path->back();
    // For a route S A U B with a Touch unit on U, walk becomes S A and unit keeps the one on U.
    // With no unit to handle the whole route is walked and unit ends as null, which drops the one
    // left by an earlier tap.
    for (ZRTMTile* tile : *path) {
        std::shared_ptr<TileUnitItem> stop;
        if (CheckMapTileIsCanPassForHandleWithMoving(*tile, last, stop)) {
            unit = std::move(stop);
            break;
        }
        unit = nullptr;
        walk.push_back(tile);
    }
    // Standing on the unit to handle (a teleport put the army there): an
    // empty walk would never end, so the unit is handled at once.
    if (walk.empty()) {
        if (unit) unit->DoHandler();
        return;
    }
    UIRoot::events().GetEvent<UI_EVENT_DEF::TILEMAP_ON_PATH_WALKABLE>().Call(&last == targeTile);
    // The whole route is drawn, past the cut too, while the walk and the sync get only the cut
    // part.
    _pathRenderer->RenderPath(*path);
    MoveByPath(walk);
    MapHooks::inst().syncMovement(walk, curMapId);
}

// ---------------------------------------------------------------- walking and arrival

void AdvPlayerItem::OnMoveBegin() {
    if (ZRTMCamera* camera = ZRTileMapEngine::camera()) camera->FollowTarget(transform.get(), true);
    IsMoving = true;
}

void AdvPlayerItem::OnMoving() {
    PlayAnimator("MOVE");
    onMove.Invoke(m_position());
    if (ZRTMSpriteImpl* s = sprite()) _pathRenderer->UpdateElapsedPath(s->mapPosition());
}

namespace {
// On a fog map the walk lit the sprite's circle around every tile it passed,
// wider than a tile's own: the report names every tile whose centre is inside
// it, or the map built again from the report shows less than the player saw.
std::vector<ZRTMTile*> SeenTiles(const std::vector<ZRTMTile*>& path) {
    std::vector<ZRTMTile*> seen = path;
    ZRTMTileMap* map = ZRTileMapEngine::map();
    ZRTMSettings* settings = ZRTileMapEngine::setting();
    if (!map || !settings || !settings->fow) return seen;
    // Circles around neighbouring steps can overlap, so ids already reported are kept here and
    // each extra tile is added once.
    std::unordered_set<int> listed;
    for (ZRTMTile* tile : path)
        if (tile) listed.insert(tile->id());
    constexpr float radius = ZRTMSpriteImpl::kRevealRadius;
    for (ZRTMTile* step : path) {
        if (!step) continue;
        const eng::Vec3 at = step->mapPosition();
        for (ZRTMTile* tile : map->GetTilesInRange(eng::Vec2{at.x, at.y}, radius)) {
            const eng::Vec3 centre = tile->mapPosition();
            const float dx = centre.x - at.x;
            const float dy = centre.y - at.y;
            // Tiles in range are tested again by their centre. Squares spare the root: with a
            // radius of 100, say, offsets of 60 and 80 give 3600 + 6400 = 10000, which still
            // counts.
            if (dx * dx + dy * dy <= radius * radius && listed.insert(tile->id()).second) seen.push_back(tile);
        }
    }
    return seen;
}
}  // namespace

void AdvPlayerItem::OnMoveEnd() {
    // Runs before the callbacks, since one that starts another walk replaces the route list at
    // once.
    if (std::shared_ptr<TilemapDialog> dialog = Dialogs::TilemapDialog()) dialog->UpdateFOW(SeenTiles(_pathList()));
    _pathRenderer->ClearPath();
    if (cbArrived) cbArrived();
    PlayAnimator("IDLE");
    if (unit) unit->DoHandler();
    // Read from the sprite after the callbacks, so a jump to another tile made by one of them is
    // what gets saved and reported. Without a sprite the recorded tile stays.
    const int tile = sprite() ? sprite()->locationTile() : data->LocationTileId;
    data->LocationTileId = tile;
    if (SaveLocationTileId && *SaveLocationTileId) (*SaveLocationTileId)(tile);
    MapHooks::inst().reportLatest(kLocationCommand, {{"mapId", curMapId}, {"locationTileId", tile}});
    // Cleared last, so the arrival action, the unit's handler and the save still see the army as
    // moving.
    IsMoving = false;
}

void AdvPlayerItem::OnEnable() { PlayAnimator("IDLE"); }

void AdvPlayerItem::OnDisable() {
    AdvMovableItem::OnDisable();
    if (_pathRenderer) _pathRenderer->ClearPath();
    // The stopped walk gets no end: without this the army would read as
    // moving until some later walk ends.
    IsMoving = false;
}

// ---------------------------------------------------------------- team

void AdvPlayerItem::OnNewTeammateJoin(std::shared_ptr<AdvPlayerData> newTeammate) {
    if (!newTeammate) return;
    std::shared_ptr<AdvTeammateItem> item = AdvTeammateItem::Create(newTeammate);
    teammates[newTeammate->Pid] = item;
    AddFollower(item);
    ZRTMSpriteImpl* own = sprite();
    // The newcomer starts from its own recorded tile and walks over to the army; on the same tile
    // there is nothing to walk.
    if (!own || newTeammate->LocationTileId == own->locationTile()) return;
    ZRTMTile* from = PlayerTileOf(newTeammate->LocationTileId);
    ZRTMTile* to = PlayerTileOf(own->locationTile());
    if (!from || !to) return;
    if (std::optional<std::vector<ZRTMTile*>> path = ZRTileMapEngine::pathFinder().FindPath(*from, *to))
        item->MoveByPath(*path);
}

void AdvPlayerItem::OnTeammateLeaveTeam(std::shared_ptr<AdvPlayerData> leavePlayer) {
    if (!leavePlayer) return;
    auto it = teammates.find(leavePlayer->Pid);
    if (it == teammates.end()) return;
    // Copied before the erase, which would otherwise drop the pointer still needed for the
    // follower list and the scene object.
    std::shared_ptr<AdvTeammateItem> item = it->second;
    teammates.erase(it);
    RemoveFollower(item);
    if (item && item->gameObject) eng::destroy(*item->gameObject);
}

void AdvPlayerItem::OnTeamClose() {
    for (auto& [pid, item] : teammates) {
        // Changes only the follower list, so the loop over teammates stays valid; the map is
        // emptied after it.
        RemoveFollower(item);
        if (item) item->Dispose();
    }
    teammates.clear();
}

void AdvPlayerItem::OnTeamDataChanged() { ShowTeamTag(); }
