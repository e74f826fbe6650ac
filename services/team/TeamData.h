#pragma once
// The PvE team record and its controller: the members, the leader and their
// decks as the team replies and pushes carry them, and the requests that
// create, join or leave a team. Below the HUD, the map actors and the battle
// set-up, which all read the local team (TeamManager.h).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/reflect.h"
#include "engine/runtime.h"
#include "player/AdvPlayerData.h"

class CardGroupModel;

namespace team_commands {
inline constexpr const char* kCreate = "main.login_pve_team.on_createPVETeam";
inline constexpr const char* kLeave = "main.login_pve_team.on_teamMemberLeaveTeam";
inline constexpr const char* kAcceptInvitation = "main.login_pve_team.on_acceptInvitationAndJoinTeam";
inline constexpr const char* kAcceptApplication = "main.login_pve_team.on_acceptApplicationAndLetJoin";
inline constexpr const char* kCheckPlayerTeamState = "main.login_pve_team.on_checkPlayerTeamStateByPid";
inline constexpr const char* kMainPlayerState = "main.login_pve_team.GetMainPlayerState";
inline constexpr const char* kCheckTeammateOnline = "main.login_pve_team.on_CheckTeammateOnlineState";
// "inviterTeamState" and "applicantState": the join took place.
inline constexpr int kJoined = 2;
}  // namespace team_commands

// A PvE team as the server sends it.
struct TeamData {
    static constexpr int MaxNumberOfTeamMember = 2;
    std::string TeamId;
    std::string TeamLeaderPlayerId;
    // Server seconds at which a logged-out teammate's grace time ends; below 1: none.
    int32_t TeammateLogoutTime = 0;
    // Server order.
    std::vector<std::shared_ptr<AdvPlayerData>> MemberList;
    // The members' decks for team battles, by player id.
    std::map<std::string, std::shared_ptr<CardGroupModel>> TeammateCardGroupDic;

    // All five keys are required ("_id", "teamLeaderPlayerId",
    // "teammateLogoutTime", "teammateCardgroup", "teamMemberInfoArr"); a
    // record lacking one, or of the wrong form, throws.
    static std::shared_ptr<TeamData> ParseDate(const eng::Json& netData);
    // The last member whose player id is not `expedctedPid`; none.
    std::shared_ptr<AdvPlayerData> GetOtherOnePlayerInTeam(const std::string& expedctedPid) const;
    // Sorts the members by ascending level, in place, and gives the first's:
    // the lowest level in the team (0 without members).
    int MaxLevelInTeam();
};
template <>
struct eng::rt::BoxedName<TeamData> {
    static std::string full_name() { return "TeamData"; }
};

// The local player's team: one record and the requests made for it. Made
// with make_shared: a request keeps its controller until the answer.
class TeamCtrl : public std::enable_shared_from_this<TeamCtrl> {
public:
    using ObjectCallback = std::function<void(const eng::Json&)>;
    using ErrorCallback = std::function<void(const std::string&)>;

    // A controller holding `data` (none until a request filled it).
    explicit TeamCtrl(std::shared_ptr<::TeamData> data = nullptr) : _teamData(std::move(data)) {}

    const std::shared_ptr<::TeamData>& TeamData() const { return _teamData; }
    // The record's members and id; empty without a record.
    const std::vector<std::shared_ptr<AdvPlayerData>>& members() const;
    std::string TeamId() const;
    const std::map<std::string, std::shared_ptr<CardGroupModel>>& TeammateCardGroupDic() const;

    // A one-member team counts as led by the local player; otherwise the
    // leader's id decides.
    bool LocalPlayerIsTeamLeader() const;
    bool IsTeamFull() const;
    std::shared_ptr<AdvPlayerData> GetTeamLeaderPlayerInfo() const;
    std::shared_ptr<AdvPlayerData> GetPlayerInTeamByUid(const std::string& uid) const;
    std::shared_ptr<AdvPlayerData> GetPlayerinTeamByPid(const std::string& pid) const;
    // By user id against the local player's: the last other member; none.
    std::shared_ptr<AdvPlayerData> GetOtherOnePlayerInTeam() const;
    std::vector<std::shared_ptr<AdvPlayerData>> GetOtherPlayersInTeam() const;
    // Replaces the record; a record that does not parse throws and leaves it.
    void UpdateLocalTeamData(const eng::Json& teamNetData);

    // The reply is parsed into this controller before `cbSuccuss` hears it.
    void CreateTeam(ObjectCallback cbSuccuss, ErrorCallback cbError);
    // `cbSuccuss` hears "inviterTeamState" (0 when absent); on a join the
    // record comes from "teamInfo" and the leader from "teamLeaderLocalInfo"
    // when it is not null (AcceptedLeader).
    void AcceptInvitationAndJoinTeam(const std::string& inviterPlayerId, std::function<void(int state)> cbSuccuss,
                                     ErrorCallback cbError);
    // `cbSuccuss` hears the state and, when the join took place, the newcomer.
    void AcceptApplicationAndLetJoin(const std::string& applicantPlayerId,
                                     std::function<void(int state, std::shared_ptr<AdvPlayerData> newPlayer)> cbSuccuss,
                                     ErrorCallback cbError);
    // The leave request, without answer.
    void PlayerLeaveTeam() const;
    // The accepted application's push: the team from "teamInfo", and the
    // leader's record from "teamLeaderLocalInfo" (both required).
    std::shared_ptr<AdvPlayerData> ApplicationWasAcceptedAndJoinTeam(const eng::Json& returnData);
    // The leader record an accepted invitation brought; none.
    const std::shared_ptr<AdvPlayerData>& AcceptedLeader() const { return _acceptedLeader; }

private:
    std::shared_ptr<::TeamData> _teamData;
    std::shared_ptr<AdvPlayerData> _acceptedLeader;
};
