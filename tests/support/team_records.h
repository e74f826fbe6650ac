#pragma once
// The PvE team for tests: records as the server sends them, and the local
// team placed as the enter-game hand-out places it.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/json.h"
#include "player/AdvPlayerData.h"
#include "services/team/TeamManager.h"

namespace testing_support {

// A member map of "teamMemberInfoArr".
inline eng::Json TeamMemberRecord(const std::string& pid, const std::string& uid, int level = 1,
                                  const std::string& nickname = "") {
    return {{"playerId", pid}, {"uid", uid},           {"level", level},     {"nickname", nickname},
            {"isTeamLeader", "false"}, {"isInTeam", "true"}, {"isInBattle", "false"}};
}

// A team record with all five keys.
inline eng::Json TeamRecord(const std::string& id, const std::string& leader, std::vector<eng::Json> members,
                            int logoutTime = 0, eng::Json decks = nullptr) {
    eng::Json list = eng::Json::array();
    for (auto& m : members) list.push_back(std::move(m));
    return {{"_id", id},
            {"teamLeaderPlayerId", leader},
            {"teammateLogoutTime", logoutTime},
            {"teammateCardgroup", std::move(decks)},
            {"teamMemberInfoArr", std::move(list)}};
}

// A record already read, for tests that give the members their own fields.
inline std::shared_ptr<TeamData> TeamOf(const std::string& id, const std::string& leader,
                                        std::vector<std::shared_ptr<AdvPlayerData>> members) {
    auto team = std::make_shared<TeamData>();
    team->TeamId = id;
    team->TeamLeaderPlayerId = leader;
    team->MemberList = std::move(members);
    return team;
}

inline void PlaceTeam(const eng::Json& record) { TeamManager::Instance().InitTeamData(record); }
inline void PlaceTeam(std::shared_ptr<TeamData> team) { TeamManager::Instance().InitTeamData(std::move(team)); }
// No team: the manager goes as at a logout.
inline void DropTeam() { TeamManager::Clear(); }

}  // namespace testing_support
