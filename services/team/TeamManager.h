#pragma once
// The local player's PvE team: the one script on the persistent object
// "TeamManager", which holds the local TeamCtrl, follows the eight team
// pushes while enabled and raises the team events. Filled at enter-game,
// destroyed at every client reset (Clear). Kept beside the player, below the
// HUD, the map actors and the battle set-up that read it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/json.h"
#include "framework/HotBehaviour.h"
#include "net/NetEvent.h"
#include "player/AdvPlayerData.h"
#include "services/team/TeamData.h"

class ZRTimer;

namespace team_pushes {
inline constexpr const char* kPlayerJoin = "PLAYER_JOIN_TEAM";
inline constexpr const char* kMemberLeave = "TEAM_MEMBER_LEAVE_TEAM";
inline constexpr const char* kApplicationAccepted = "APPLICATION_OF_JOIN_TEAM_ACCEPTED";
inline constexpr const char* kTeammateStateChanged = "TEAMMATE_STATE_CHANGED";
inline constexpr const char* kCloseTeam = "CLOSE_TEAM";
inline constexpr const char* kTeammateLogout = "TEAMMATE_LOGOUT";
inline constexpr const char* kActivityBossKill = "BROADCAST_ACTIVITY_BOSS_KILL";
inline constexpr const char* kTeamReturnMap = "BROADCAST_TEAM_RETURN_MAP";
}  // namespace team_pushes

// Another player's answer to an invitation to the local team.
enum class InviteeState { IsOffLine = 0, IsInTeam = 1, CanBeInvite = 2, RefuseAll = 3, IsInBattle = 4 };
// Another player's team, as an application to it sees it.
enum class InviterTeamState { InviterIsOffLine = 0, InviterTeamIsFull = 1, JoinedInviterTeam = 2, InviterTeamIsCloase = 3 };

class TeamManager : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(TeamManager, HotBehaviour, "TeamManager")

public:
    using StateCallback = std::function<void(int)>;
    using ErrorCallback = std::function<void(const std::string&)>;
    using MemberEvent = NetEvent<std::shared_ptr<AdvPlayerData>>;

    // Made on first use, and again, fresh, after its object was destroyed.
    static TeamManager& Instance();
    // Drops the team and destroys the manager's object (its pushes go with it).
    static void Clear();

    // The enter-game record: a null value changes nothing; otherwise it
    // becomes the local team, without an event. A record that does not parse
    // throws and leaves the team as it was.
    void InitTeamData(const eng::Json& teamData);
    // The same with the record already read: the one seam through which a
    // test places a team without the server's record (none changes nothing).
    void InitTeamData(std::shared_ptr<TeamData> teamData);

    const std::shared_ptr<TeamCtrl>& CurrenTeamCtrl() const { return myTeamCtrl; }
    bool IsInTeam() const { return myTeamCtrl != nullptr; }
    bool IsInLocalTeam(const std::string& playerId) const;
    // False without a team, else whether `playerId` is the leader's id.
    bool CheckIsTeamLeader(const std::string& playerId) const;
    // Unlike TeamCtrl::LocalPlayerIsTeamLeader a one-member team does not count by itself.
    bool LocalIsTeamLeader() const;
    // True while no team is held, so an invitation needs one made first.
    bool IsCreateMyTeamdCtrl() const { return myTeamCtrl == nullptr; }

    MemberEvent NewMemberJoinMyTeamEvent;
    MemberEvent TeamMemberLeaveTeamEnven;
    NetEvent<> TeamCloseEnven;
    NetEvent<> OnTeamDataChanged;

    // With a team already: toast 172 and neither callback.
    void CreateNewTeam(std::function<void(bool)> cbSuccuss, ErrorCallback cbError);
    // The leave box; OK leaves the team the box was opened for, if still held.
    void PlayerLeaveTeam();
    void AcceptInvitationAndJoinTeam(const std::string& inviterPlayerId, StateCallback cbSuccuss, ErrorCallback cbError);
    void AcceptApplicationAndLetJoin(const std::string& applicantPlayerId, StateCallback cbSuccuss,
                                     ErrorCallback cbError);
    // The reply's "state" as an integer (InviteeState / InviterTeamState); an
    // error reaches `cdError`; a reply without a whole-number state is logged
    // and reaches neither.
    void CheckPlayerTeamState(const std::string& playerId, StateCallback cbSuccess, ErrorCallback cdError);
    void GetMainPlayerState(const std::string& playerId, StateCallback cbSuccess, ErrorCallback cdError);
    // Destroys the manager's object unless the adventure view is shown.
    void DestroySelf();

    void OnEnable();
    void OnDisable();

    // The push handlers.
    void OnPlayerJoinTeam(const eng::Json& data);
    void OnTeamMemberLeaveTeam(const eng::Json& data);
    void OnApplicationAccepted(const eng::Json& data);
    void OnTeammateStateChanged(const eng::Json& data);
    void OnCloseTeam(const eng::Json& data);
    void OnTeammateLogout(const eng::Json& data);
    void OnActivityBossKill(const eng::Json& data);
    void OnTeamReturnMap(const eng::Json& data);

    // The pending teammate-logout check; none.
    const std::shared_ptr<ZRTimer>& CountDownSequence() const { return countDownSequence; }

private:
    void SetLocalTeam(std::shared_ptr<TeamCtrl> team);
    void CheckTeammateOnline(const std::string& logoutPid);

    std::shared_ptr<TeamCtrl> myTeamCtrl;
    std::shared_ptr<ZRTimer> countDownSequence;
};
