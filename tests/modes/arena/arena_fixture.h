#pragma once
// What the arena tests share: the ladder's server maps, the three arena
// tables, the language fixture and the local player "me".
#include <string>
#include <vector>

#include "engine/json.h"
#include "framework/HotBehaviour.h"
#include "player/Player.h"
#include "player/ResourceData.h"
#include "tests/support/config_db.h"

namespace arena_testing {

inline eng::Json PlayerMap(const std::string& id, const std::string& role = "1001") {
    return {{"player_id", id},      {"uid", "u"},        {"role_id", role},  {"sex", 1},
            {"frame_id", "0"},      {"player_nickname", "n" + id},           {"petId", ""},
            {"total_fighting", 10}, {"total_fighting_update_time", 0},       {"player_level", 7},
            {"total_discovery_progress", 0},             {"isRobot", "false"}};
}

inline eng::Json ArenaPlayer(const std::string& id, int rank, const std::string& role = "1001") {
    return {{"playerInfo", PlayerMap(id, role)},
            {"rankNum", rank},
            {"defenseCardgroupNum", 2},
            {"attackCardgroupNum", 1},
            {"highestRankNum", rank},
            {"todayChallengeUsedCount", 0},
            {"todayTotalChallengeCount", 5},
            {"defenseCardgroupFighting", 300},
            {"showCardId", 1001}};
}

inline eng::Json MapData(const std::string& id) {
    return {{"id", id},         {"toggles", eng::Json::array()}, {"tiles", ""},      {"records", eng::Json::array()},
            {"player", eng::Json::object()}, {"awardRecords", ""}, {"findCatNum", 0}, {"findMuseumNum", 0}};
}

inline eng::Json AdvPlayer(const std::string& id) {
    return {{"playerId", id}, {"isTeamLeader", "false"}, {"isInTeam", "false"}, {"isInBattle", "false"}};
}

// Bands 1, 2-10 and one whose rank does not read; thresholds 50, 200, 10 and
// one that does not read; maps 1002 and 1003, which can be shown, and 1006,
// 1007 and 1008 alone in their groups.
inline std::vector<testing_support::ConfigTable> ArenaTables() {
    return {{"t_arena_daily_rank_award",
             {"id", "rankNum", "RankBox", "RankImg", "RankBgImg", "RankInfoImg", "award"},
             {{"1", "1", "b1", "i1", "g1", "f1", ""}, {"2", "2-10", "b2", "i2", "g2", "f2", ""},
              {"3", "x-12", "b3", "i3", "g3", "f3", ""}}},
            {"t_arena_highest_rank_award",
             {"id", "rankNum", "award"},
             {{"a", "50", ""}, {"b", "200", ""}, {"c", "10", ""}, {"d", "top", ""}}},
            {"t_arena_map_config", {"id", "mapId"}, {{"1", "1002"}, {"2", "1003"}}},
            {"t_adv_map_info",
             {"id", "GroupId", "mapPath", "catNum", "museumNum", "mapName"},
             {{"1002", "g1", "1002", "", "", "擂台一"}, {"1003", "g1", "1003", "", "", "擂台二"},
              {"1006", "g6", "1006", "", "", "擂台六"}, {"1007", "g7", "1007", "", "", "擂台七"},
              {"1008", "g8", "1008", "", "", "擂台八"}}},
            {"t_language_map", {"id", "desc"}, {}}};
}

// Text n is "T<n>"; the ages carry their number after a colon.
inline void SetUpLanguageAndPlayer() {
    UtilResManagerFrame::CreateInstance();
    HotBehaviour::SetLanguageLookup([](const std::string& key) {
        return "T" + key + (key == "212" || key == "213" || key == "214" ? ":{0}" : "");
    });
    PlayerModel me;
    me.PlayerID = "me";
    me.RoleId = "1001";
    Player::InitLocalPlayer(me);
}

}  // namespace arena_testing
