#pragma once
// A player account: the local player (one per process, reached through
// LocalPlayer by nearly every subsystem) or another player whose record the
// server sent. The record is replaced or refreshed in place; the Player
// object, its events and their subscribers stay from login to login.
#include <functional>
#include <memory>
#include <string>

#include "engine/json.h"
#include "net/NetEvent.h"
#include "player/PlayerModel.h"

class Player {
public:
    explicit Player(PlayerModel model) : _model(std::move(model)) {}
    explicit Player(const std::string& pid) { _model.PlayerID = pid; }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Raised with the update reply when it reports a level change; the reply
    // names the level-up award dialog when one opened
    // (PlayerUpgradeAwardDialogCtrl::FromReply).
    NetEvent<const eng::Json&> OnPlayerLevelUp;
    // Raised after each refresh or replacement of the record by the updates below.
    NetEvent<> OnPlayerDataUpdate;

    // The local player; made with a default record on first use, never none.
    // An engine reset forgets it.
    static Player& LocalPlayer() { return ForceGetLocalPlayer(); }
    static Player& ForceGetLocalPlayer();
    // Replaces the local player's record, keeping the object, its events and
    // their subscribers; makes the player when there is none. Raises nothing.
    static void InitLocalPlayer(PlayerModel model);

    // Empties the two ids (logout); the rest of the record stays.
    void Clear();
    // Asks the server for the current record ("curPlayerLv" = Level), with the
    // wait box up; refreshes it in place, and on a level change raises
    // OnPlayerLevelUp and grants the level's function unlocks. Either callback
    // may be empty. A callback that comes after the player is gone does nothing.
    void UpdatePlayerData(std::function<void()> success, std::function<void(const std::string&)> failure);
    // Replaces the record by one read from `netData`, then raises OnPlayerDataUpdate.
    void UpdatePlayerData(const eng::Json& netData);
    void StorePlayerData() {}

    PlayerModel& playerModel() { return _model; }
    PlayerModel& model() { return _model; }
    const PlayerModel& model() const { return _model; }

    const std::string& Username() const { return _model.Username; }
    const std::string& PlayerID() const { return _model.PlayerID; }
    int FrameID() const { return _model.FrameId; }
    std::string FaceID() const { return _model.FaceId(); }
    const std::string& RoleID() const { return _model.RoleId; }
    int Sex() const { return _model.Sex; }
    int Level() const { return _model.Level; }
    const std::string& PlayerNickname() const { return _model.PlayerNickName; }
    int Experience() const { return _model.Experience; }
    int NextNeedExp() const { return _model.NextNeedExp; }
    const std::string& UserID() const { return _model.UserID; }
    void UserID(std::string v) { _model.UserID = std::move(v); }
    const std::string& UserNickName() const { return _model.UserNickName; }
    void UserNickName(std::string v) { _model.UserNickName = std::move(v); }
    int UserGoldCoin() const { return _model.GoldCoin; }
    int UserDiamond() const { return _model.Diamond; }
    int UserAwakeStone() const { return _model.AwakeStone; }
    int UserTrophy() const { return _model.PlayertrophyCount; }
    int ChangeNameTime() const { return _model.ChangeNameTime; }
    int SelectedCorpsId() const { return _selectedCorpsId; }
    void SelectedCorpsId(int v) { _selectedCorpsId = v; }
    int PlacementNeedCount() const { return _model.PlaceMentNeedCount; }
    int PlacementWinCount() const { return _model.PlaceMentWinCount; }
    int PlacementBattleCount() const { return _model.PlacementBattleCount; }
    PlayerBattleZoneState PlayerRankState() const { return _model.PlayerRankState; }
    int RiseRankNeedCount() const { return _model.RiseRankNeedCount; }
    const std::string& CardAwakeLevel() const { return _model.CardAwakeLevel; }
    const std::string& PlayerStationStageId() const { return _model.PlayerStationStage; }
    const std::string& PlayerStationStageTime() const { return _model.PlayerStationTime; }
    const std::string& PlayerStationStageName() const { return _model.StationStageName; }
    const std::string& PlayerStationMissionState() const { return _model.StationMissionState; }
    void PlayerStationMissionState(std::string v) { _model.StationMissionState = std::move(v); }
    const std::string& PlayerSpecialGuideId() const { return _model.PlayerSpecialGideId; }
    void PlayerSpecialGuideId(std::string v) { _model.PlayerSpecialGideId = std::move(v); }
    const std::string& petId() const { return _model.petId; }

private:
    void OnUpdateReply(eng::Json rst, const std::function<void()>& success);
    // Grants the function unlocks of the level conditions up to Level that
    // were not met at enter-game, in ascending id order.
    void UnlockLevelFunctions() const;

    PlayerModel _model;
    int _selectedCorpsId = 0;
    // Reply callbacks hold this weakly: one that arrives after the player is
    // gone does nothing.
    std::shared_ptr<Player*> _self = std::make_shared<Player*>(this);
};
