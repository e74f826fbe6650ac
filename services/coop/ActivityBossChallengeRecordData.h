#pragma once
// One boss challenge on an activity map: who fought it and when. The kill
// records give the player table of their reply; the battle dialog reads a
// team leader's last challenge without one.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/json.h"

class Player;

struct ActivityBossChallengeRecordData {
    using PlayerTable = std::map<std::string, std::shared_ptr<Player>>;

    std::string ActivityId;
    std::string MapId;
    std::string BossStaticId;
    std::string PlayerId;
    // Server seconds.
    int64_t ChallengeTime = 0;
    bool IsKilledBoss = false;
    // The players of "pid_arr" found in the table, in order; empty without one.
    std::vector<std::shared_ptr<Player>> PlayerInfoList;

    // "activity_id", "map_id", "boss_static_id", "player_id",
    // "challenge_time", "is_killed_boss"; a missing key keeps its default. An
    // id of "pid_arr" the table lacks is logged and left out.
    static std::shared_ptr<ActivityBossChallengeRecordData> Parse(const eng::Json& data,
                                                                  const PlayerTable* players = nullptr);
};
