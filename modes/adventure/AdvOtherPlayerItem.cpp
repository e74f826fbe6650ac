/*
 * Keeps one remote player's avatar in step with the presence manager. Creation binds the widgets
 * and subscribes to four manager events; the bind places the avatar and builds its followers from
 * the creation arguments. From then on an event is matched by player id before it changes
 * anything. A data change looks up the teammate first and refreshes the looks second, because the
 * refresh builds the follower from the record just found. Disposal destroys the followers and
 * takes the subscriptions back.
 */
#include "modes/adventure/AdvOtherPlayerItem.h"

#include "engine/log.h"
#include "modes/MultiPlayerSyncManager.h"
#include "player/PlayerHeadCtrl.h"
#include "services/social/friends/PlayerHeadBoxCtrl.h"
#include "services/SessionManagers.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "ui/bindings/generated/Adventure.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/widgets/UILabel.h"

void AdvOtherPlayerItem::RegisterMembers(eng::rt::ClassBuilder<AdvOtherPlayerItem>& c) {
    UIParamAttribute::Mark(0, &AdvOtherPlayerItem::data, "data");
    UIParamAttribute::Mark(1, &AdvOtherPlayerItem::teamData, "teamData");
    c.method("RefreshUI", &AdvOtherPlayerItem::RefreshUI);
    c.method("OnClickAvatar", &AdvOtherPlayerItem::OnClickAvatar);
}

// ---------------------------------------------------------------- creation and bind

void AdvOtherPlayerItem::OnCreate() {
    AdvMovableItem::OnCreate();
    if (gameObject) {
        // A template that fails to bind leaves wrapper null. The avatar still works on the map,
        // but RefreshUI then skips the name and tags and OnClickAvatar returns at once.
        try {
            wrapper = UIWrapper::UIWrapper_AdvOtherPlayerItem::BindValue(*gameObject);
        } catch (const eng::Exception& e) {
            eng::log::error(e.full_text());
        }
    }
    // Held weakly: the manager outlives every actor.
    std::weak_ptr<AdvOtherPlayerItem> self = std::static_pointer_cast<AdvOtherPlayerItem>(shared_from_this());
    // The handlers below all go through this check, so an event that comes after the actor is
    // gone, or counts as none, is dropped.
    auto live = [self]() -> std::shared_ptr<AdvOtherPlayerItem> {
        auto actor = self.lock();
        return actor && !IsNone(actor) ? actor : nullptr;
    };
    // A tap on his sprite reaches it through the map's pointer routing.
    if (ZRTMSpriteImpl* own = sprite()) {
        own->onClick += [live](ZRTMSprite*) {
            if (auto actor = live()) actor->OnClickAvatar();
        };
    }
    using Player = std::shared_ptr<AdvPlayerData>;
    using Team = std::shared_ptr<TeamData>;
    // The handlers are named objects because the same ones are needed again for the -= at
    // disposal.
    NetEvent<Player, Team>::Handler changed([live](Player p, Team t) {
        if (auto actor = live()) actor->OnSyncPlayerDataChanged(std::move(p), std::move(t));
    });
    NetEvent<Player, const std::vector<ZRTMTile*>&>::Handler moved([live](Player p, const std::vector<ZRTMTile*>& path) {
        if (auto actor = live()) actor->OnSyncPlayerLocationChanged(std::move(p), path);
    });
    NetEvent<Player>::Handler exited([live](Player p) {
        if (auto actor = live()) actor->OnSyncPlayerExitMap(std::move(p));
    });
    NetEvent<const std::vector<std::string>&>::Handler hidden([live](const std::vector<std::string>& ids) {
        if (auto actor = live()) actor->OnHideOthers(ids);
    });
    std::shared_ptr<MultiPlayerSyncManager> sync = MultiPlayerSyncManager::Instance();
    sync->onSyncPlayerDataChanged += changed;
    sync->onSyncPlayerLocationChanged += moved;
    sync->onSyncPlayerExitMap += exited;
    sync->onHideOthers += hidden;
    std::weak_ptr<MultiPlayerSyncManager> weakSync = sync;
    unsubscribe_.push_back([weakSync, changed, moved, exited, hidden] {
        auto s = weakSync.lock();
        if (!s) return;
        s->onSyncPlayerDataChanged -= changed;
        s->onSyncPlayerLocationChanged -= moved;
        s->onSyncPlayerExitMap -= exited;
        s->onHideOthers -= hidden;
    });
}

void AdvOtherPlayerItem::OnBind() {
    // A missing record is replaced by an empty one, so the steps below can read it unchecked.
    if (!data) data = std::make_shared<AdvPlayerData>();
    // The ids are copied because the record is shared with the presence table and may already hold
    // new values when RefreshUI compares them. Setting them here also keeps the RefreshUI below
    // from loading the animator or making the pet a second time.
    oldRoleId = data->RoleId;
    oldPetId = data->petId;
    PlaceOn(data->LocationTileId);
    LoadAnimatorFrom(RoleAnimatorPath(data->RoleId));
    // Runs after PlaceOn, as it reads the sprite's tile for the teammate, and before RefreshUI,
    // which creates the teammate's item.
    FindTeammate();
    if (!data->petId.empty()) MakePet();
    RefreshUI();
}

void AdvOtherPlayerItem::OnDispose() {
    if (teammateItem && teammateItem->gameObject) eng::destroy(*teammateItem->gameObject);
    if (advPetItem && advPetItem->gameObject) eng::destroy(*advPetItem->gameObject);
    teammateItem = nullptr;
    advPetItem = nullptr;
    for (auto& undo : unsubscribe_) undo();
    unsubscribe_.clear();
}

// Starts from none, so a dissolved team or a lost leadership also drops the old teammate. A team
// of 1 has nobody to follow. With 2 members and this player as leader, the other member is taken
// and his record is given the leader's present tile, whatever tile it held before.
void AdvOtherPlayerItem::FindTeammate() {
    teammateAdvPlayerData = nullptr;
    if (!teamData || teamData->TeamLeaderPlayerId != data->Pid || teamData->MemberList.size() <= 1) return;
    teammateAdvPlayerData = teamData->GetOtherOnePlayerInTeam(data->Pid);
    if (teammateAdvPlayerData) teammateAdvPlayerData->LocationTileId = sprite() ? sprite()->locationTile() : data->LocationTileId;
}

// Expects a pet id that is not empty; both callers make sure of it.
void AdvOtherPlayerItem::MakePet() {
    advPetItem = AdvPetItem::Create(data->petId, data->LocationTileId);
    AddFollower(advPetItem);
}

// ---------------------------------------------------------------- looks

void AdvOtherPlayerItem::RefreshUI() {
    if (!data) return;
    if (wrapper) {
        if (UILabel* label = wrapper->name.get()) label->set_content(data->Nickname);
        // Without a team both tags are hidden. The leader shows only GO_teamTag, another member
        // only GO_TeammateTag.
        const bool leads = teamData && teamData->TeamLeaderPlayerId == data->Pid;
        UIUtils::SetShown(wrapper->GO_teamTag, teamData && leads);
        UIUtils::SetShown(wrapper->GO_TeammateTag, teamData && !leads);
    }
    // The teammate is rebuilt on each refresh, changed or not. He is taken off the followers
    // before his object is destroyed, so the walk has no destroyed follower to move.
    if (teammateItem) {
        RemoveFollower(teammateItem);
        if (teammateItem->gameObject) eng::destroy(*teammateItem->gameObject);
        teammateItem = nullptr;
    }
    if (teammateAdvPlayerData) {
        teammateItem = AdvTeammateItem::Create(teammateAdvPlayerData);
        AddFollower(teammateItem);
    }
    if (data->RoleId != oldRoleId) {
        oldRoleId = data->RoleId;
        LoadAnimatorFrom(RoleAnimatorPath(data->RoleId));
    }
    if (data->petId != oldPetId) {
        // The ids differ here, so an empty old id means the new one is set. From "" to "7" makes a
        // pet, from "7" to "" removes it, and from "7" to "9" passes the new id to the pet already
        // there.
        if (oldPetId.empty()) {
            MakePet();
        } else if (data->petId.empty()) {
            if (advPetItem) {
                RemoveFollower(advPetItem);
                advPetItem->Dispose();
            }
            advPetItem = nullptr;
        } else if (advPetItem) {
            advPetItem->newPetId = data->petId;
            advPetItem->RefreshPet();
        }
        oldPetId = data->petId;
    }
}

void AdvOtherPlayerItem::OnClickAvatar() {
    if (!data || !wrapper || !wrapper->GO_head) return;
    std::shared_ptr<PlayerAdvHeadCtrl> head;
    try {
        head = UIUtils::CreateUIElement<PlayerAdvHeadCtrl>(&wrapper->GO_head->transform(), std::string(kHeadTemplate) + ".prefab");
    } catch (const eng::Exception& e) {
        eng::log::error(e.full_text());
        return;
    }
    // The popup gets a copy of the record, set before its bind, so later changes to the player do
    // not reach it.
    head->_curData = *data;
    head->Bind(eng::rt::Args{});
    // The listener needs nothing from this actor, which may be disposed while the popup is open:
    // it holds the id by value. The popup is held weakly, so its own click event does not keep it
    // alive.
    const std::string pid = data->Pid;
    std::weak_ptr<PlayerAdvHeadCtrl> weak = head;
    head->onClick().add_listener([weak, pid] {
        auto h = weak.lock();
        if (!h || IsNone(h)) return;
        if (auto box = PlayerHeadBoxCtrl::GetInstance()) box->Show(pid, h->gameObject, nullptr, nullptr, false);
        UIRoot::HidePopup();
    });
    UIRoot::ShowPopup(head);
}

// ---------------------------------------------------------------- events

bool AdvOtherPlayerItem::IsMine(const std::shared_ptr<AdvPlayerData>& player) const {
    return player && data && player->Pid == data->Pid;
}

void AdvOtherPlayerItem::OnSyncPlayerDataChanged(std::shared_ptr<AdvPlayerData> newData, std::shared_ptr<TeamData> newTeam) {
    if (!IsMine(newData)) return;
    // Both records are replaced first because the two calls below read them. A null team is valid:
    // it hides the tags and removes the teammate.
    data = std::move(newData);
    teamData = std::move(newTeam);
    FindTeammate();
    RefreshUI();
}

void AdvOtherPlayerItem::OnSyncPlayerLocationChanged(std::shared_ptr<AdvPlayerData> player, const std::vector<ZRTMTile*>& path) {
    if (!IsMine(player)) return;
    MoveByPath(path);
}

void AdvOtherPlayerItem::OnSyncPlayerExitMap(std::shared_ptr<AdvPlayerData> player) {
    if (IsMine(player)) Dispose();
}

void AdvOtherPlayerItem::OnHideOthers(const std::vector<std::string>& needRemovePidList) {
    if (!data) return;
    for (const std::string& pid : needRemovePidList)
        if (pid == data->Pid) {
            // One match is enough; returning here keeps a repeated id from disposing the actor
            // twice.
            Dispose();
            return;
        }
}

// ---------------------------------------------------------------- walking

void AdvOtherPlayerItem::OnEnable() { PlayAnimator("IDLE"); }

void AdvOtherPlayerItem::OnMoving() { PlayAnimator("MOVE"); }

void AdvOtherPlayerItem::OnMoveEnd() {
    PlayAnimator("IDLE");
    // The tile reached goes back into the record, so a pet made later starts where the avatar now
    // stands and not where it was first placed.
    if (data && sprite()) data->LocationTileId = sprite()->locationTile();
}
