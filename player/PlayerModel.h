#pragma once
// The account record of a player as the server's player map describes it, the
// local player's flatter "t_player" row, and the battle-zone states. Texts the
// record leaves unset read "".
#include <cstdint>
#include <string>

#include "engine/json.h"

enum class PlayerBattleZoneState : int { NONE = 0, InPlacement = 1, InRiseRank = 2, Normal = 3, NeedGetAward = 4 };

class PlayerModel {
public:
    PlayerModel() = default;
    // Defaults, then RefreshPlayerModel(netData).
    explicit PlayerModel(const eng::Json& netData);

    std::string Username;
    std::string PlayerID;
    std::string UserID;
    int Sex = 0;
    std::string PlayerNickName;
    std::string UserNickName;
    std::string PlayerTitles;
    int IsFinishBeginerGuidance = 0;
    int TotalFighting = 0;
    int TotalFightingUpdateTime = 0;
    int Level = 0;
    int GoldCoin = 0, Diamond = 0, AwakeStone = 0, Experience = 0;
    int NextNeedExp = 0;
    std::string RoleId;
    float TotalDiscoveryProgress = 0;
    std::string petId;
    int FrameId = 0;
    int PlaceMentNeedCount = 0, PlaceMentWinCount = 0, PlacementBattleCount = 0, RiseRankNeedCount = 0,
        PlayertrophyCount = 0, ChangeNameTime = 0;
    PlayerBattleZoneState PlayerRankState = PlayerBattleZoneState::NONE;
    std::string PlayerStationStage = "1";
    std::string PlayerStationTime, StationStageName;
    std::string StationMissionState;
    std::string PlayerSpecialGideId;
    bool IsRobot = false;
    std::string CardAwakeLevel = "-1";
    int64_t RoleCreateTime = 0;
    int64_t RoleLevelChangeTime = 0;

    // The head image of the role: the `head` of its t_hero_unlock row in the
    // player module's cache; "" when the role has no row (or the cache is not loaded).
    std::string FaceId() const;

    // Overwrites the server fields from the map, key by key in a fixed order.
    // A required key that is missing, or a value that does not parse, stops
    // the refresh there (the fields before it stay overwritten) and fails.
    void RefreshPlayerModel(const eng::Json& netData);
};

// The local player's "t_player" row.
class PlayerData {
public:
    virtual ~PlayerData() = default;

    std::string _id;
    std::string uid;
    std::string role_id;
    int frame_id = 0;
    std::string player_nickname;
    int player_level = 0;
    int total_fighting = 0;
    int total_fighting_update_time = 0;
    int create_time = 0;
    int level_update_time = 0;
    int player_VIP_level = 0;
    int finish_beginer_guidance = 0;
    std::string player_titles;
    int last_heart_time = 0;
    int total_online_time = 0;
    int today_online_time = 0;
    int sex = 0;
    bool isRobot = false;
    int areaId = 0;
    std::string platform;
    std::string product_id;
    std::string product_id_latest;
    int locationMapId = 0;
    std::string petId;
    std::string signature;

    // Like PlayerModel::FaceId, from role_id.
    std::string face_id() const;

    // Every field from the key of its name, its default where the map lacks
    // it; "today_online_time" is required. A value that is not a map reads as
    // an empty one.
    virtual void Read(const eng::Json& map);
};

// The face id of a role id, through the player module's role cache.
std::string FaceIdOfRole(const std::string& roleId);
