#pragma once
// The team news: invitations and applications waiting for the local player's
// answer, the queue of those that arrived while the news dialog was closed
// (its head is the HUD's pop-up), and the news of answered, expired and sent
// entries. The one script on the persistent object "TeamNewsSystem"; it
// outlives a logout, which empties its lists and counts and turns the accept
// switch back on (they are the player's) and keeps its timings and callbacks.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/json.h"
#include "framework/HotBehaviour.h"
#include "services/team/TeamInvitationData.h"

namespace team_news {
// The news module is spelled "login_pve_Team_news", unlike the team's.
inline constexpr const char* kSendInvitation = "main.login_pve_Team_news.on_sendInviteeInvitationNews";
inline constexpr const char* kSendApplication = "main.login_pve_Team_news.on_sendBeApplyPlayerMsg";
inline constexpr const char* kChangeMakerState = "main.login_pve_Team_news.on_toChangeActionMakerState";
inline constexpr const char* kInviterOverdue = "main.login_pve_Team_news.on_sendInviterOverdueUpdataNews";
inline constexpr const char* kInviteeOverdue = "main.login_pve_Team_news.on_sendInviteeOverdueUpdataNews";
inline constexpr const char* kAcceptInvitations = "main.login_pve_Team_news.on_setWhetherAcceptInvitationState";

inline constexpr const char* kTeamInvitation = "MONITOR_TEAM_INVITATION";
inline constexpr const char* kInviterSendToInvitee = "MONITOR_INVITER_SEND_TO_INVITEE";
inline constexpr const char* kInviteeSendToInviter = "MONITOR_INVITEE_SEND_TO_INVITER";
inline constexpr const char* kInviteeActionNews = "MONITOR_INVITEE_ACTION_NEWS";
}  // namespace team_news

class TeamNewsManagerCtrl : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(TeamNewsManagerCtrl, HotBehaviour, "TeamNewsManagerCtrl")

public:
    using Record = std::shared_ptr<TeamInvitationData>;
    using Records = std::deque<Record>;
    using NewsState = TeamInvitationData::TeamNewsState;
    using WhosNews = TeamInvitationData::WhosNews;

    // Made on first use, and again, fresh, once its object was destroyed;
    // the timings are read then.
    static TeamNewsManagerCtrl& GetInstance();
    // Logout: the waiting list, the HUD's queue, the news and the new-news
    // count of the player go and the accept switch is on again; nothing is made.
    static void ClearPlayerData();

    // Waiting for the local player's answer, newest first.
    Records InvitationDataList;
    // Arrived while the news dialog was closed; the head is the HUD's pop-up.
    Records InvitationDataList_InMainCity;
    // Answered, expired and sent entries, newest first.
    Records InvitationNewsList;
    int NewNewsCount = 0;

    // From t_config when made; these until then (and when a key is missing).
    int MsgMax = 50;
    int InviteActionExpiryTime = 10;
    int InviteNewsExpiryTime = 10;
    int OnlyOneInvitationDisPlayTime = 10;
    int HaveMoreInvitationDisPlayTime = 5;

    bool AcceptMsg = true;
    // Set while the news dialog is open.
    bool IsTeamNewOpen = false;

    std::function<void(int)> CallInviteActionRedPointCount;
    std::function<void(int)> CallInviteNewsRedPointCount;
    std::function<void(int)> CallMainCityInviteBtnRedPoint;
    std::function<void()> CallInviteAction;
    std::function<void()> CallInviteNews;
    // Set by the HUD bar: show a pop-up for a record, forget the pop-ups.
    std::function<void(Record)> CallMainCityIntiteAlert;
    std::function<void()> CallMainCityClearAlertMsg;

    void Init();
    // Each timing key's value as an integer; a text that is no integer reads 0.
    void InitTimeData();

    // ---- requests started by the social screens and the news dialog
    // {"TeamMenberId", "CaptainId"}, behind the wait box.
    void SendInvitationNewsToInvitee(const eng::Json& sendDic);
    // {"BeApplyerid", "Applyerid"}, behind the wait box.
    void SendBeApplyPalyerApplyMsg(const eng::Json& sendDic);
    // Sends the accept-invitations switch as it is now.
    void RefuseAllInvitation();
    // The local player's answer, to the player who made the entry.
    void SendActionMakerToChangeHisNewsState(const std::string& ActionMakerId, const std::string& ResponseActionId,
                                             NewsState state, int64_t InviteTime, const std::string& PlayerName,
                                             WhosNews whosNews);
    // A waiting entry of the local player expired.
    void SendInviterInviteActionNewsState(const std::string& inviterPlayerId, const std::string& inviteePlayerId,
                                          NewsState OverDueState, int64_t InviteTime);
    // A sent entry still waiting expired.
    void SendInviteeInviteActionNewsState(const std::string& inviterPlayerId, const std::string& inviteePlayerId,
                                          NewsState OverDueState, int64_t InviteTime);

    // ---- list operations
    // The record takes `state` and goes to the head of the news (the cap is
    // applied before the addition, so the news keeps at most MsgMax + 1).
    void UpdateInviteeBeInvitedNews(const Record& InvitationNewsData, NewsState state);
    // After an answer: the answered entry leaves the waiting list; the other
    // waiting entries of the same captain nickname become overdue news.
    void DeleletSameInviterInvitation(const std::string& TheSameInviter, int64_t InviteTime);
    // Removes every waiting entry of that time and captain id.
    void DeleteOne(int64_t InviteTime, const std::string& InviterPlayerId);
    // The queue goes, in order, to the front of the waiting list.
    void CopyTempToStaticList();

    // ---- badges and callbacks
    void RefeshAllPoints();
    // A given callback replaces the stored one; the stored one then hears its count.
    void SetInviteActionRedPointsAndDoCallBack(std::function<void(int)> callback);
    void SetInviteNewsRedPointsAndDoCallBack(std::function<void(int)> callback);
    void SetMainTotalCountAndDoCallBack(std::function<void(int)> callback);
    // Stores the callback, none included; a given one is called at once while the dialog is open.
    void SetInviteActionCallBack(std::function<void()> callback);
    void SetInviteNewsCallBack(std::function<void()> callback);
    // Hands the queue's head to the HUD.
    void ShowAlertBeInvitedMsg();
    // After an accepted answer: back to the main city, or to the adventure.
    void BackToLastMap();

    // ---- the pushes; a payload without a required key or of the wrong form throws
    void OnTeamInvitation(const eng::Json& data);
    void OnInviterSendToInvitee(const eng::Json& data);
    void UpdataOneState(const eng::Json& data);
    void OnInviteeActionNews(const eng::Json& data);

    void OnEnable();
    void OnDisable();

private:
    void SendNewEntry(const char* command, const eng::Json& sendDic, int waitText, int okText, int errorText);
    void SendOverdue(const char* command, const std::string& inviterPlayerId, const std::string& inviteePlayerId,
                     NewsState state, int64_t InviteTime, const char* okLine, const char* errorLine);
};
