#pragma once
// Another player standing on the same adventure map: his avatar with his name
// and team tags, the teammate who walks behind him when he leads a team, and
// his pet. Made by the presence manager when he is first seen; then it follows
// the manager's events on its own: a state change refreshes it, a move walks
// it (never a jump), an exit or a hide that names him disposes it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "player/AdvPlayerData.h"
#include "tilemap/AdvFollowerItems.h"
#include "tilemap/AdvMovableItem.h"

struct TeamData;
namespace UIWrapper {
struct UIWrapper_AdvOtherPlayerItem;
}

class AdvOtherPlayerItem : public AdvMovableItem {
    ZR_CLASS(AdvOtherPlayerItem, AdvMovableItem, "AdvOtherPlayerItem")

public:
    static constexpr const char* kHeadTemplate = "BuildOut/ScenePrefabs/Common/PlayerAdvHead";

    // Creation argument 0: the same record as in the presence table.
    std::shared_ptr<AdvPlayerData> data;
    // Creation argument 1: his PvE team, or none.
    std::shared_ptr<TeamData> teamData;
    // The member who walks behind him when he leads a team of more than one.
    std::shared_ptr<AdvPlayerData> teammateAdvPlayerData;
    std::shared_ptr<AdvTeammateItem> teammateItem;
    std::string oldRoleId;
    std::string oldPetId;
    std::shared_ptr<AdvPetItem> advPetItem;
    std::shared_ptr<UIWrapper::UIWrapper_AdvOtherPlayerItem> wrapper;

    // Name and tags; the teammate made anew; the animation reloaded for a new
    // role; the pet made, refreshed or removed for a new pet id.
    void RefreshUI();
    // The tap on the avatar: his head popup, whose tap opens his info box.
    void OnClickAvatar();

    // Each acts only for this actor's player.
    void OnSyncPlayerDataChanged(std::shared_ptr<AdvPlayerData> newData, std::shared_ptr<TeamData> newTeam);
    void OnSyncPlayerLocationChanged(std::shared_ptr<AdvPlayerData> player, const std::vector<ZRTMTile*>& path);
    void OnSyncPlayerExitMap(std::shared_ptr<AdvPlayerData> player);
    void OnHideOthers(const std::vector<std::string>& needRemovePidList);

protected:
    void OnCreate() override;
    void OnBind() override;
    void OnDispose() override;
    // Plays "IDLE"; the sprite keeps its facing.
    void OnEnable() override;
    void OnMoving() override;
    // The record takes the tile reached.
    void OnMoveEnd() override;

private:
    bool IsMine(const std::shared_ptr<AdvPlayerData>& player) const;
    // The team's other member when this player leads a team of more than one.
    void FindTeammate();
    void MakePet();
    std::vector<std::function<void()>> unsubscribe_;
};
