#pragma once
// The local player's army on an adventure map, the actor the player steers by
// tapping tiles. A tap finds a route, cuts it in front of the first map unit
// that must be handled, draws it, walks it with the teammate and the pet in
// tow and reports it to the presence sync; the arrival reveals the walked
// tiles, runs the arrival action and the kept unit's flow, and saves and
// reports the tile. Taps are ignored while a flow runs.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "net/NetEvent.h"
#include "player/AdvPlayerData.h"
#include "tilemap/AdvFollowerItems.h"
#include "tilemap/AdvMovableItem.h"

class TileAnimator;
class TilePathRemderer;
class TileUnitItem;
namespace UIWrapper {
struct UIWrapper_AdvPlayerItem;
}

// The map host's action that keeps the arrival tile.
using AdvLocationAction = std::function<void(int)>;
template <>
struct eng::rt::BoxedName<AdvLocationAction> {
    static std::string full_name() { return "AdvLocationAction"; }
};

class AdvPlayerItem : public AdvMovableItem {
    ZR_CLASS(AdvPlayerItem, AdvMovableItem, "AdvPlayerItem")

public:
    static constexpr const char* kHaloTemplate = "BuildOut/Art/EffectUI_q41/ef_ui_jujiao";
    static constexpr const char* kLocationCommand = "main.logic_adventure.on_updateAdvPlayerArmyLocationTile";

    AdvPlayerItem();
    ~AdvPlayerItem() override;

    // Creation argument 0: the map state's own player record (never none).
    std::shared_ptr<AdvPlayerData> data = std::make_shared<AdvPlayerData>();
    // Creation argument 1: called with the tile of every arrival.
    std::shared_ptr<AdvLocationAction> SaveLocationTileId;
    // The unit whose flow runs at the arrival; none.
    std::shared_ptr<TileUnitItem> unit;
    std::unique_ptr<TilePathRemderer> _pathRenderer;
    // Raised in every walking frame with the position.
    NetEvent<eng::Vec3> onMove;
    // The arrival action of the last tap; none.
    std::function<void()> cbArrived;
    // Taps find a route but move nothing.
    bool BanMove = false;
    int32_t curMapId = 0;
    std::map<std::string, std::shared_ptr<AdvTeammateItem>> teammates;
    // From the walk's begin to its end.
    bool IsMoving = false;
    std::shared_ptr<UIWrapper::UIWrapper_AdvPlayerItem> wrapper;
    std::string roleId;
    std::string petId;
    std::shared_ptr<AdvPetItem> advPetItem;
    // The focus halo under the sprite.
    eng::Ref<eng::SceneObject> halo;

    // Walks to the tile, cut in front of the first unit to handle, and runs
    // `arrived` at the arrival. The action is kept even when the tap is refused.
    void OnClickToMove(ZRTMTile* targeTile, std::function<void()> arrived);
    void RefreshName(const std::string& name);
    void ShowArenaRankNum(int curRankNum);
    // One of the two avatars by the record's sex.
    std::string SelectAni() const;
    // Follows the player model: a new role reloads the avatar, a new pet is
    // made, refreshed or removed; each change sends the player's state.
    void RefreshRole();

    // The unit on `to` to handle when walking towards `target`: a Touch unit
    // anywhere, a Target or Obstacle unit only as the goal.
    static bool CheckMapTileIsCanPassForHandleWithMoving(ZRTMTile& to, ZRTMTile& target,
                                                         std::shared_ptr<TileUnitItem>& unit);

    void OnNewTeammateJoin(std::shared_ptr<AdvPlayerData> newTeammate);
    void OnTeammateLeaveTeam(std::shared_ptr<AdvPlayerData> leavePlayer);
    void OnTeamClose();
    void OnTeamDataChanged();

protected:
    void OnCreate() override;
    void OnBind() override;
    void OnDispose() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnMoveBegin() override;
    void OnMoving() override;
    void OnMoveEnd() override;

private:
    void OnTileClicked(ZRTMTile* tile);
    void LoadAnimator();
    void ShowTeamTag();
    // Each subscription's undo.
    std::vector<std::function<void()>> unsubscribe_;
    eng::Delegate<void()> onPlayerChanged_;
};
