#pragma once
// The local player's team on the co-operative maps, as the presence pushes and
// replies carry it, and the invitations to it: filled at enter-game, cleared at
// every client reset. Kept beside the player, below the HUD, the map actors and
// the services that read it (services/SessionManagers.h brings it to them).
// The team subsystem fills it in; until then each request only notes itself.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/reflect.h"
#include "engine/runtime.h"
#include "framework/CallRecord.h"
#include "net/NetEvent.h"
#include "player/AdvPlayerData.h"

class CardGroupModel;

// A PvE team's record as the presence pushes and replies carry it. Least
// form: the members, the leader and the id; the team subsystem reads more.
struct TeamData {
    static constexpr int MaxNumberOfTeamMember = 2;
    std::string TeamId;
    std::string TeamLeaderPlayerId;
    int64_t teammateLogoutTime = 0;
    std::vector<std::shared_ptr<AdvPlayerData>> MemberList;

    // "_id", "teamLeaderPlayerId", "teammateLogoutTime" and the member maps of
    // "teamMemberInfoArr" (each read as a reply record, so a member without
    // its three flags throws).
    static std::shared_ptr<TeamData> ParseDate(const eng::Json& data);
    // The last member whose id is not `expedctedPid`; none.
    std::shared_ptr<AdvPlayerData> GetOtherOnePlayerInTeam(const std::string& expedctedPid) const;
};
template <>
struct eng::rt::BoxedName<TeamData> {
    static std::string full_name() { return "TeamData"; }
};

// The local player's team on the co-operative maps.
class TeamCtrl {
public:
    std::vector<std::shared_ptr<AdvPlayerData>> members;
    // The team record's id.
    std::string TeamId;
    // Each teammate's deck by player id, for the co-operative battles.
    std::map<std::string, std::shared_ptr<CardGroupModel>> TeammateCardGroupDic;
    // The member who is not the local player; none when alone.
    std::shared_ptr<AdvPlayerData> GetOtherOnePlayerInTeam() const;
    // A one-member team counts as led by the local player.
    bool LocalPlayerIsTeamLeader() const;
    bool IsTeamFull() const { return members.size() >= static_cast<size_t>(TeamData::MaxNumberOfTeamMember); }
};

// Another player's answer to an invitation to the local team.
enum class InviteeState { IsOffLine = 0, IsInTeam = 1, CanBeInvite = 2, RefuseAll = 3, IsInBattle = 4 };
// Another player's team, as an application to it sees it.
enum class InviterTeamState { InviterIsOffLine = 0, InviterTeamIsFull = 1, JoinedInviterTeam = 2, InviterTeamIsCloase = 3 };

class TeamManager {
public:
    using StateCallback = std::function<void(int)>;
    using ErrorCallback = std::function<void(const std::string&)>;
    static TeamManager& Instance() { return eng::reset_static<TeamManager>(); }
    static void Clear() { zr_calls::Note("TeamManager.Clear"); }
    // The PvE team record at enter-game.
    void InitTeamData(const eng::Json& teamData) { zr_calls::Note("TeamManager.InitTeamData", teamData); }

    // None without a team.
    std::shared_ptr<TeamCtrl> CurrenTeamCtrl;
    bool IsInTeam() const { return CurrenTeamCtrl != nullptr; }
    // Raised on the main thread by the team pushes; the joining and the
    // leaving member's record.
    NetEvent<std::shared_ptr<AdvPlayerData>> onNewTeammateJoin;
    NetEvent<std::shared_ptr<AdvPlayerData>> onTeammateLeaveTeam;
    NetEvent<> onTeamClose;
    NetEvent<> onTeamDataChanged;
    bool IsInLocalTeam(const std::string& playerId) const;
    bool CheckIsTeamLeader(const std::string& playerId) const;
    // False without a team; else whether the local player leads it.
    bool LocalIsTeamLeader() const;

    // The player's team changed (`team` none: no team); the HUD shows the
    // heads again and a creation still waiting hears whether there is a team.
    void SetTeam(std::shared_ptr<TeamCtrl> team);
    // With a team: confirmation, then the leave request. Without: nothing.
    void PlayerLeaveTeam();
    // With a team already: a toast and neither callback. Otherwise the request
    // goes out (noted) and `onSuccess` hears at the next team change whether
    // the player has a team; a failure reaches `onError` (CreateTeamFailed).
    void CreateNewTeam(std::function<void(bool)> onSuccess, std::function<void(const std::string&)> onError);
    void CreateTeamFailed(const std::string& error);
    // True while the local player holds no team, so an invitation needs one made first.
    bool IsCreateMyTeamdCtrl() const { return CurrenTeamCtrl == nullptr; }
    // The reply's "state" as an integer (InviteeState / InviterTeamState); an
    // error, or a reply without a whole-number state, reaches `onError`.
    void CheckPlayerTeamState(const std::string& playerId, StateCallback onSuccess, ErrorCallback onError);
    void GetMainPlayerState(const std::string& playerId, StateCallback onSuccess, ErrorCallback onError);

private:
    std::function<void(bool)> _createSuccess;
    std::function<void(const std::string&)> _createError;
};

struct TeamInvitationData;  // player/TeamInvitationsCtrl.h, beside the alert the HUD keeps

// Invitations to the local player's team; the main city's alerts hang on its
// two callbacks.
class TeamNewsManagerCtrl {
public:
    static TeamNewsManagerCtrl& GetInstance() { return eng::reset_static<TeamNewsManagerCtrl>(); }
    std::function<void(std::shared_ptr<TeamInvitationData>)> CallMainCityIntiteAlert;
    std::function<void()> CallMainCityClearAlertMsg;

    // Set while the dialog of team news is open.
    bool IsTeamNewOpen = false;
    // Least form until team news is built: the counts the badges add up.
    int invitationCount = 0;
    int newNewsCount = 0;
    // Keeps `callback` (when given) as the main city's count callback and
    // calls it with the invitations plus the new news.
    void SetMainTotalCountAndDoCallBack(std::function<void(int)> callback) {
        if (callback) mainTotalCount = std::move(callback);
        if (mainTotalCount) mainTotalCount(invitationCount + newNewsCount);
    }
    // The badges refreshed: the count callback hears the total again.
    void RefreshBadges() { SetMainTotalCountAndDoCallBack({}); }
    // Moves the invitations collected in the main city into the shared list; noted.
    void CopyTempToStaticList() { zr_calls::Note("TeamNewsManagerCtrl.CopyTempToStaticList"); }
    // An invitation {"TeamMenberId", "CaptainId"} and an application
    // {"BeApplyerid", "Applyerid"}, each behind the wait box.
    void SendInvitationNewsToInvitee(const eng::Json& sendDic);
    void SendBeApplyPalyerApplyMsg(const eng::Json& sendDic);

private:
    std::function<void(int)> mainTotalCount;
};

// The dialog of team news; noted until team news is built.
class TeamNewsDialogCtrl {
public:
    static void Create() { zr_calls::Note("TeamNewsDialogCtrl.Create"); }
};
