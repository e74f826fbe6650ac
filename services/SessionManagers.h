#pragma once
// Session state of the team and the roll notices: filled at enter-game,
// cleared at every client reset; and the marquee's view checks the screens
// report (the tutorial's manager lives in services/guidance). Their
// subsystems fill them in; until then each call only notes itself. The team keeps what the HUD and
// the heads read of it, and the activities their count-down tip panel.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/json.h"
#include "engine/log.h"
#include "engine/reflect.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "framework/CallRecord.h"
#include "player/AdvPlayerData.h"
#include "net/NetEvent.h"
#include "services/guidance/GuidanceSystemManager.h"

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

class TeamManager {
public:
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

private:
    std::function<void(bool)> _createSuccess;
    std::function<void(const std::string&)> _createError;
};

struct TeamInvitationData {
    std::string _CaptainId;  // the inviting captain's player id
};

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

private:
    std::function<void(int)> mainTotalCount;
};

// The dialog of team news; noted until team news is built.
class TeamNewsDialogCtrl {
public:
    static void Create() { zr_calls::Note("TeamNewsDialogCtrl.Create"); }
};

class AdvActivityBattleData;
class Flow;

// The running co-operative activity. Least form: what the map's battle
// dialogs and tiles read; the activity subsystem fills it.
struct ActivityData {
    // `ActivityStage`: Closed -1, Preparatory 0, Fighting 1, Resting 2.
    static constexpr int kClosed = -1;
    static constexpr int kFighting = 1;
    ActivityData(std::string id = {}, bool needTeam = false, int stage = kClosed)
        : ActivityId(std::move(id)), NeedTeam(needTeam), curActivityStage(stage) {}
    std::string ActivityId;
    bool NeedTeam = false;
    int curActivityStage = kClosed;
};

// One map's part of the activity. Least form, as ActivityData.
struct ActivityMapData {
    std::vector<std::shared_ptr<AdvActivityBattleData>> ActivityBattleDataList;
    int KillBossExploit = 0;
    int KillSoldierExploit = 0;
    // Seconds.
    int BossChanllengeCd = 0;
    // The map's highest level a challenger may have; 0 without a limit row.
    int ChallengeMaxLevelLimit = 0;
};

// The activities' count-down tip panel, while one is shown, and the current
// activity with its map data (least form: filled by the activity subsystem).
class ActivityManager {
public:
    static ActivityManager& Instance() { return eng::reset_static<ActivityManager>(); }
    std::shared_ptr<ActivityData> CurAcrivityData;
    std::map<std::string, std::shared_ptr<ActivityMapData>> ActivityMapDataDic;
    // None without data for that map.
    std::shared_ptr<ActivityMapData> GetActivityMapData(const std::string& mapId) const {
        auto it = ActivityMapDataDic.find(mapId);
        return it == ActivityMapDataDic.end() ? nullptr : it->second;
    }
    // The current map's; 0 without its activity map data.
    int CurMapActivityChallengeMaxLevelLimit() const;
    // The data of the map the map dialog shows; none without.
    std::shared_ptr<ActivityMapData> CurActivityMapData() const;
    // No common corps of the current map is left unbeaten; false without
    // battles.
    bool IsAllCommonMonsterInCurMapKilled() const;
    // Each battle of the current map's data gets a flow on its tile's unit:
    // when the army arrives there it opens the battle's dialog (least form of
    // the activity's map items: no being-fought overlay yet).
    void ShowActivityItem();
    // That flow: named and drawn from the battle's t_map_item_info row,
    // triggered on arrival, open while the battle held for the tile is
    // unbeaten in the fighting stage (a boss once every common corps is).
    static std::shared_ptr<Flow> MakeActivityBattleFlow(std::shared_ptr<AdvActivityBattleData> record,
                                                        const std::string& name, const std::string& image);
    // A battle another party fights is refused (toast 67, false); any other
    // opens its dialog (true).
    static bool OnClickActivityBattle(const std::shared_ptr<AdvActivityBattleData>& record);
    // Shows or refreshes the activity tip icon; noted until activities are built.
    static void ShowActivityInfo() { zr_calls::Note("ActivityManager.ShowActivityInfo"); }
    eng::Ref<eng::SceneObject> activityTipsIcon;
    void DestoryActivityTipsIcon() {
        if (activityTipsIcon) eng::destroy(*activityTipsIcon.get());
        activityTipsIcon = {};
    }
};

// A team leader's last boss challenge on an activity map. Least form: the
// fields the battle dialog reads.
struct ActivityBossChallengeRecordData {
    std::string ActivityId;
    std::string MapId;
    std::string BossStaticId;
    std::string PlayerId;
    // Server seconds.
    int64_t ChallengeTime = 0;
    bool IsKilledBoss = false;
    // "activity_id", "map_id", "boss_static_id", "player_id",
    // "challenge_time", "is_killed_boss"; a missing key keeps its default.
    static std::shared_ptr<ActivityBossChallengeRecordData> Parse(const eng::Json& data);
};

// The activity rule dialog; noted until the activity screens build it.
class ActivityRuleContentDialogCtrl {
public:
    static void Show() { zr_calls::Note("ActivityRuleContentDialogCtrl.Show"); }
};

class RollNoticeCtrl {
public:
    static void clear() { zr_calls::Note("RollNoticeCtrl.clear"); }
    // Whether the marquee shows over the view of `cmd`.
    static void JudgeShow(const std::string& cmd) { zr_calls::Note("RollNoticeCtrl.JudgeShow", cmd); }
    static RollNoticeCtrl& Instance() { return eng::reset_static<RollNoticeCtrl>(); }
    // Hide and show again the scrolling notice (a story plays over it).
    void CloseByCode() { zr_calls::Note("RollNoticeCtrl.CloseByCode"); }
    void OpenByCode() { zr_calls::Note("RollNoticeCtrl.OpenByCode"); }
};
