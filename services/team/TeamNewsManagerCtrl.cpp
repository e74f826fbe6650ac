/*
 * Keeps the local player's team invitations and applications in three lists on one persistent
 * object, and talks to the server about them. Requests go out through RpcClient; server pushes,
 * hooked up in OnEnable, change the lists. A push for a new entry goes straight to the waiting
 * list while IsTeamNewOpen is set, and otherwise to the main-city queue, which
 * CopyTempToStaticList later empties into the waiting list. Records are shared pointers, so a
 * state written through one list shows wherever the same record is held. The user interface is
 * reached only through the stored callbacks, toasts and UIRoot.
 */
#include "services/team/TeamNewsManagerCtrl.h"

#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "data/CommonModule.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "framework/CompositeFormat.h"
#include "framework/Modules.h"
#include "framework/ZRJson.h"
#include "framework/ZRPersistentScript.h"
#include "net/RpcClient.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"

namespace {

// A function-local static, so the slot is built on first use and GetInstance and ClearPlayerData
// look at the same one.
ZRPersistentScript<TeamNewsManagerCtrl>& TeamNewsSlot() {
    static ZRPersistentScript<TeamNewsManagerCtrl> slot("TeamNewsSystem");
    return slot;
}

using WeakTeamNews = std::weak_ptr<TeamNewsManagerCtrl>;
// Used by callbacks that may run long after they were registered. The temporary lock ends on
// return, so the raw pointer is for immediate use only and must not be stored.
TeamNewsManagerCtrl* TeamNewsAlive(const WeakTeamNews& weak) {
    auto self = weak.lock();
    return self && !IsNone(self) ? self.get() : nullptr;
}

void TeamNewsToast(const std::string& text) { AlertManager::ShowMini(text, 1.7f); }

std::string TeamNewsLang(int id) { return HotBehaviour::LANG(id); }

std::string TeamNewsLang(int id, const std::string& arg) {
    return CompositeFormat::FillPlaceholders(HotBehaviour::LANG(id), {arg});
}

// A required payload value; its absence fails the handler.
const eng::Json& TeamNewsRequired(const eng::Json& data, const char* key) {
    // Throws rather than returning a default, so a handler that reads its keys first stops before
    // it has changed a list. The result refers into the payload and is good only while that
    // payload lives.
    if (!data.is_object() || !data.contains(key))
        throw eng::KeyNotFoundError(std::string("team news: no \"") + key + "\" in the payload");
    return data[key];
}

std::string TeamNewsText(const eng::Json& value) { return ZRJson::ToText(value); }
// The parser works on text, hence the detour through ToText; a value whose text is no integer
// throws and ends the handler.
int64_t TeamNewsInt64(const eng::Json& value) { return eng::cs::parse_int64(ZRJson::ToText(value)); }
int TeamNewsInt(const eng::Json& value) { return eng::cs::parse_int32(ZRJson::ToText(value)); }

// One pass over a list: each record, from the head, is dropped, put at the
// head of the result or at its tail.
enum class TeamNewsPlace { Drop, Front, Back };
// Records sent to the front end up in reverse order among themselves, while those sent to the back
// keep theirs: for a, B, c, D with B and D to the front, the result is D, B, a, c. The decide
// function must not touch the list being rebuilt, because its earlier records have already been
// moved out and the whole list is replaced at the end. It may change other lists.
template <class Decide>
void TeamNewsRebuild(TeamNewsManagerCtrl::Records& list, Decide decide) {
    TeamNewsManagerCtrl::Records result;
    for (auto& record : list) {
        switch (decide(record)) {
        case TeamNewsPlace::Drop:
            break;
        case TeamNewsPlace::Front:
            result.push_front(std::move(record));
            break;
        case TeamNewsPlace::Back:
            result.push_back(std::move(record));
            break;
        }
    }
    list = std::move(result);
}

}  // namespace

TeamNewsManagerCtrl& TeamNewsManagerCtrl::GetInstance() {
    // Init runs only on the path that makes the object, so later calls neither read the timings
    // again nor reset anything.
    if (auto existing = TeamNewsSlot().Existing()) return *existing;
    auto made = TeamNewsSlot().Get();
    made->Init();
    return *made;
}

void TeamNewsManagerCtrl::ClearPlayerData() {
    // Existing is used instead of GetInstance so that a logout without a manager does not create
    // one. No badge callback runs here; the zero counts are reported at the next RefeshAllPoints
    // or badge setter.
    auto self = TeamNewsSlot().Existing();
    if (!self) return;
    self->InvitationDataList.clear();
    self->InvitationDataList_InMainCity.clear();
    self->InvitationNewsList.clear();
    self->NewNewsCount = 0;
    // The switch is the account's too: the next one starts accepting, as a new account does.
    self->AcceptMsg = true;
}

void TeamNewsManagerCtrl::Init() { InitTimeData(); }

void TeamNewsManagerCtrl::InitTimeData() {
    std::shared_ptr<CommonModule> common;
    // A module that is not registered is handled like a null one: the method returns and the
    // defaults from the class stay in force.
    try {
        common = Modules::Get<CommonModule>();
    } catch (const eng::KeyNotFoundError&) {
    }
    if (!common) return;
    // Pairs each configuration key with the member it fills, so a new timing needs one more row
    // here and the loop stays as it is.
    const std::pair<const char*, int*> timings[] = {
        {"max_invitation_msg", &MsgMax},
        {"invite_action_expiry_time", &InviteActionExpiryTime},
        {"invitation_new_expiry_time", &InviteNewsExpiryTime},
        {"only_one_invitation_display_time", &OnlyOneInvitationDisPlayTime},
        {"have_more_invitation_display_time", &HaveMoreInvitationDisPlayTime},
    };
    for (const auto& [key, field] : timings) {
        // A missing key and an unreadable value end differently: without the key MsgMax stays 50,
        // while a text such as "ten" sets it to 0. Each key is handled alone, so one bad value
        // does not stop the rest.
        const std::optional<std::string> text = common->GetValueByKey(key);
        if (!text) continue;
        try {
            *field = eng::cs::parse_int32(*text);
        } catch (const eng::Exception&) {
            *field = 0;
        }
    }
}

// ---------------------------------------------------------------- requests

void TeamNewsManagerCtrl::SendInvitationNewsToInvitee(const eng::Json& sendDic) {
    SendNewEntry(team_news::kSendInvitation, sendDic, 1107, 1108, 1109);
}

void TeamNewsManagerCtrl::SendBeApplyPalyerApplyMsg(const eng::Json& sendDic) {
    SendNewEntry(team_news::kSendApplication, sendDic, 1110, 1111, 1112);
}

// Shared by invitations and applications, which differ only in the command and the three text ids.
// The command pointer is captured by the answer callback, so it must outlive the request, as the
// constants in team_news do.
void TeamNewsManagerCtrl::SendNewEntry(const char* command, const eng::Json& sendDic, int waitText, int okText,
                                       int errorText) {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    // The request must not keep the manager alive, so the callback holds it weakly and drops the
    // answer if the manager has gone by then.
    WeakTeamNews weak = std::static_pointer_cast<TeamNewsManagerCtrl>(shared_from_this());
    rpc->RpcWait(
        command, sendDic,
        [weak, command, waitText, okText](const eng::Json& answer) {
            TeamNewsManagerCtrl* self = TeamNewsAlive(weak);
            if (!self) return;
            // The answer carries a pair: a kind, then its value. For "wait" the value is filled
            // into the wait text; for "ok" it is the new record. Another kind passes without a
            // toast or a change.
            const eng::Json* list = answer.is_object() && answer.contains("dataList") ? &answer["dataList"] : nullptr;
            if (!list || !list->is_array() || list->size() != 2) {
                eng::log::error(std::string(command) + ": \"dataList\" is no list of two: " + ZRJson::Serialize(answer));
                return;
            }
            const std::string kind = (*list)[0].is_string() ? (*list)[0].get<std::string>() : std::string();
            if (kind == "wait") {
                TeamNewsToast(TeamNewsLang(waitText, TeamNewsText((*list)[1])));
            } else if (kind == "ok") {
                // Parsed before the toast, so a record that fails to parse neither announces
                // success nor raises the count.
                auto record = TeamInvitationData::Parse((*list)[1]);
                TeamNewsToast(TeamNewsLang(okText));
                self->InvitationNewsList.push_front(std::move(record));
                ++self->NewNewsCount;
            }
        },
        [errorText](const std::string&) { TeamNewsToast(TeamNewsLang(errorText)); });
}

void TeamNewsManagerCtrl::RefuseAllInvitation() {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    // The switch is read while the request is built, so a caller has to flip AcceptMsg first.
    // Despite the name, the same call also turns acceptance back on, and both answers are only
    // logged.
    rpc->Rpc(
        team_news::kAcceptInvitations, eng::Json{{"isAccept", AcceptMsg}},
        [](const eng::Json&) { eng::log::warning("收到拒绝所有邀请返回"); },
        [](const std::string& error) { eng::log::error(ZRJson::Serialize(eng::Json(error))); });
}

void TeamNewsManagerCtrl::SendActionMakerToChangeHisNewsState(const std::string& ActionMakerId,
                                                              const std::string& ResponseActionId, NewsState state,
                                                              int64_t InviteTime, const std::string& PlayerName,
                                                              WhosNews whosNews) {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    // Enum values travel as plain integers, the same form in which OnInviteeActionNews reads them
    // back. The callback compares these integers too.
    const int stateValue = static_cast<int>(state);
    const int whosValue = static_cast<int>(whosNews);
    rpc->RpcWait(
        team_news::kChangeMakerState,
        eng::Json{{"ActionMakerId", ActionMakerId},
                  {"ResponseActionId", ResponseActionId},
                  {"NewsState", stateValue},
                  {"InviteTime", InviteTime},
                  {"whosNews", whosValue}},
        [stateValue, whosValue, PlayerName](const eng::Json&) {
            int text = 0;
            const char* line = nullptr;
            // Picks the toast from the kind of entry and the answer given: kind 2 with state 1
            // gives text 1104, kind 4 with state 2 gives 1103. For a pair not listed here, line
            // stays null and the success passes silently.
            if (whosValue == 2 && stateValue == 2) {
                text = 1105;
                line = "发送回复拒绝发出邀请玩家的具体操作响应成功";
            } else if (whosValue == 2 && stateValue == 1) {
                text = 1104;
                line = "发送回复同意发出邀请玩家的具体操作响应成功";
            } else if (whosValue == 4 && stateValue == 2) {
                text = 1103;
                line = "发送回复发出申请玩家的具体操作响应成功";
            } else if (whosValue == 4 && stateValue == 1) {
                text = 1101;
                line = "发送回复发出申请玩家的具体操作响应成功";
            }
            if (!line) return;
            TeamNewsToast(TeamNewsLang(text, PlayerName));
            eng::log::info(line);
        },
        [](const std::string&) { TeamNewsToast(TeamNewsLang(1106)); });
}

void TeamNewsManagerCtrl::SendInviterInviteActionNewsState(const std::string& inviterPlayerId,
                                                           const std::string& inviteePlayerId, NewsState OverDueState,
                                                           int64_t InviteTime) {
    SendOverdue(team_news::kInviterOverdue, inviterPlayerId, inviteePlayerId, OverDueState, InviteTime,
                "发送发出邀请玩家的【 消息 过期 】成功", "发送发出邀请玩家的【 消息 过期 】失败");
}

void TeamNewsManagerCtrl::SendInviteeInviteActionNewsState(const std::string& inviterPlayerId,
                                                           const std::string& inviteePlayerId, NewsState OverDueState,
                                                           int64_t InviteTime) {
    SendOverdue(team_news::kInviteeOverdue, inviterPlayerId, inviteePlayerId, OverDueState, InviteTime,
                "发送被邀请玩家的【 动作 过期 】成功", "发送被邀请玩家的【 动作 过期 】失败");
}

// Only tells the server; the local record is left alone, so callers set its state and move it
// between lists themselves. The two log lines are captured as bare pointers and therefore have to
// be string literals or live as long.
void TeamNewsManagerCtrl::SendOverdue(const char* command, const std::string& inviterPlayerId,
                                      const std::string& inviteePlayerId, NewsState state, int64_t InviteTime,
                                      const char* okLine, const char* errorLine) {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    rpc->RpcWait(command,
                 eng::Json{{"inviterPlayerId", inviterPlayerId},
                           {"inviteePlayerId", inviteePlayerId},
                           {"NewsState", static_cast<int>(state)},
                           {"InviteTime", InviteTime}},
                 [okLine](const eng::Json&) { eng::log::info(okLine); },
                 [errorLine](const std::string&) { eng::log::info(errorLine); });
}

// ---------------------------------------------------------------- lists

void TeamNewsManagerCtrl::UpdateInviteeBeInvitedNews(const Record& InvitationNewsData, NewsState state) {
    if (!InvitationNewsData) return;
    InvitationNewsData->_newsState = state;
    // At most one entry is dropped per call, from the tail, where the oldest additions sit. With
    // MsgMax at 50, a list of 51 goes to 50 and then back to 51.
    if (static_cast<int64_t>(InvitationNewsList.size()) > MsgMax) InvitationNewsList.pop_back();
    InvitationNewsList.push_front(InvitationNewsData);
    ++NewNewsCount;
}

void TeamNewsManagerCtrl::DeleletSameInviterInvitation(const std::string& TheSameInviter, int64_t InviteTime) {
    // Matches on the captain's name, not the id. For waiting times 30, 20 and 10 from one captain
    // and an answer to 20, entry 20 is dropped, 30 and then 10 are pushed to the head of the news,
    // and the new-news count rises by two.
    TeamNewsRebuild(InvitationDataList, [&](const Record& record) {
        if (!record || record->_CaptainName != TheSameInviter) return TeamNewsPlace::Back;
        if (record->_InviteTime == InviteTime) return TeamNewsPlace::Drop;
        record->_newsState = NewsState::OverDue;
        // Pushing here is allowed during the walk because the list being rebuilt is the waiting
        // list, not the news.
        InvitationNewsList.push_front(record);
        ++NewNewsCount;
        return TeamNewsPlace::Drop;
    });
}

void TeamNewsManagerCtrl::DeleteOne(int64_t InviteTime, const std::string& InviterPlayerId) {
    // Time and captain id must both match, since either alone may be shared by several entries. No
    // match leaves the list as it was, and no badge is refreshed here.
    TeamNewsRebuild(InvitationDataList, [&](const Record& record) {
        return record && record->_InviteTime == InviteTime && record->_CaptainId == InviterPlayerId
                   ? TeamNewsPlace::Drop
                   : TeamNewsPlace::Back;
    });
}

void TeamNewsManagerCtrl::CopyTempToStaticList() {
    // A range insert keeps the queue's order: queue a, b and waiting c become a, b, c. Clearing
    // the queue afterwards keeps a record from being added again by the next call.
    InvitationDataList.insert(InvitationDataList.begin(), InvitationDataList_InMainCity.begin(),
                              InvitationDataList_InMainCity.end());
    InvitationDataList_InMainCity.clear();
}

// ---------------------------------------------------------------- badges

void TeamNewsManagerCtrl::RefeshAllPoints() {
    // The main-city badge shows the sum of the other two: with 3 waiting and 2 new, the callbacks
    // hear 3, 5 and 2. Each is tested first because calling an empty std::function throws.
    const int waiting = static_cast<int>(InvitationDataList.size());
    if (CallInviteActionRedPointCount) CallInviteActionRedPointCount(waiting);
    if (CallMainCityInviteBtnRedPoint) CallMainCityInviteBtnRedPoint(waiting + NewNewsCount);
    if (CallInviteNewsRedPointCount) CallInviteNewsRedPointCount(NewNewsCount);
}

void TeamNewsManagerCtrl::SetInviteActionRedPointsAndDoCallBack(std::function<void(int)> callback) {
    // An empty argument keeps the stored callback and simply makes it report again.
    if (callback) CallInviteActionRedPointCount = std::move(callback);
    if (CallInviteActionRedPointCount) CallInviteActionRedPointCount(static_cast<int>(InvitationDataList.size()));
}

void TeamNewsManagerCtrl::SetInviteNewsRedPointsAndDoCallBack(std::function<void(int)> callback) {
    if (callback) CallInviteNewsRedPointCount = std::move(callback);
    if (CallInviteNewsRedPointCount) CallInviteNewsRedPointCount(NewNewsCount);
}

void TeamNewsManagerCtrl::SetMainTotalCountAndDoCallBack(std::function<void(int)> callback) {
    if (callback) CallMainCityInviteBtnRedPoint = std::move(callback);
    if (CallMainCityInviteBtnRedPoint)
        CallMainCityInviteBtnRedPoint(static_cast<int>(InvitationDataList.size()) + NewNewsCount);
}

void TeamNewsManagerCtrl::SetInviteActionCallBack(std::function<void()> callback) {
    // Unlike the other setters, an empty argument here clears the stored callback. The immediate
    // call depends on IsTeamNewOpen, so the flag has to be set before this call for it to happen.
    CallInviteAction = std::move(callback);
    if (CallInviteAction && IsTeamNewOpen) CallInviteAction();
}

void TeamNewsManagerCtrl::SetInviteNewsCallBack(std::function<void()> callback) {
    if (callback) CallInviteNews = std::move(callback);
    if (CallInviteNews) CallInviteNews();
}

void TeamNewsManagerCtrl::ShowAlertBeInvitedMsg() {
    // The head is shown but stays in the queue; removing it is left to whoever handles the pop-up.
    if (!InvitationDataList_InMainCity.empty() && CallMainCityIntiteAlert)
        CallMainCityIntiteAlert(InvitationDataList_InMainCity.front());
}

void TeamNewsManagerCtrl::BackToLastMap() {
    auto model = UIRoot::model();
    // In "MainCity" the view is forwarded to itself, in "Adventure" nothing happens, and from
    // elsewhere, including when there is no model, the adventure is opened.
    const std::string view = model ? model->cmd : std::string();
    if (view == "MainCity") UIRoot::Forward("MainCity");
    else if (view != "Adventure") UIRoot::Forward("Adventure");
}

// ---------------------------------------------------------------- pushes

void TeamNewsManagerCtrl::OnTeamInvitation(const eng::Json& data) {
    // Parsing comes first, so a payload that throws leaves both lists untouched.
    Record record = TeamInvitationData::Parse(data);
    if (IsTeamNewOpen) {
        InvitationDataList.push_front(std::move(record));
        if (CallInviteAction) CallInviteAction();
        return;
    }
    // Emptiness is noted before the push, so only the first entry of an empty queue raises a
    // pop-up. Later ones wait behind it without replacing what is on screen.
    const bool wasEmpty = InvitationDataList_InMainCity.empty();
    InvitationDataList_InMainCity.push_back(std::move(record));
    if (wasEmpty) ShowAlertBeInvitedMsg();
}

void TeamNewsManagerCtrl::OnInviterSendToInvitee(const eng::Json& data) {
    // Logged before anything is read, so a payload that then fails is still in the log.
    eng::log::warning(ZRJson::Serialize(data));
    eng::log::warning("Inviter 反馈 invitee 过期信息收到");
    const int64_t time = TeamNewsInt64(TeamNewsRequired(data, "InviteTime"));
    DeleteOne(time, TeamNewsText(TeamNewsRequired(data, "inviterPlayerId")));
}

void TeamNewsManagerCtrl::UpdataOneState(const eng::Json& data) {
    eng::log::warning(ZRJson::Serialize(data));
    eng::log::warning("invitee 反馈 Inviter 过期信息收到");
    const int64_t time = TeamNewsInt64(TeamNewsRequired(data, "InviteTime"));
    const std::string inviter = TeamNewsText(TeamNewsRequired(data, "inviterPlayerId"));
    // All three values are read before the rebuild starts, so a missing key cannot stop it halfway
    // through the list. A matching record moves to the head and counts as new again.
    const auto state = static_cast<NewsState>(TeamNewsInt(TeamNewsRequired(data, "NewsState")));
    TeamNewsRebuild(InvitationNewsList, [&](const Record& record) {
        if (!record || record->_InviteTime != time || record->_CaptainId != inviter) return TeamNewsPlace::Back;
        record->_newsState = state;
        ++NewNewsCount;
        return TeamNewsPlace::Front;
    });
}

void TeamNewsManagerCtrl::OnInviteeActionNews(const eng::Json& data) {
    const std::string responder = TeamNewsText(TeamNewsRequired(data, "ResponseActionId"));
    const int state = TeamNewsInt(TeamNewsRequired(data, "NewsState"));
    const int64_t time = TeamNewsInt64(TeamNewsRequired(data, "InviteTime"));
    const int whos = TeamNewsInt(TeamNewsRequired(data, "whosNews"));
    // Only its presence is required; the value is not used further on.
    TeamNewsRequired(data, "ActionMakerId");
    const eng::Json& others = TeamNewsRequired(data, "OtherOverDueTime");
    std::vector<int64_t> overdue;
    // A value that is not an array counts as no overdue times, but a missing key still throws.
    if (others.is_array())
        for (const eng::Json& t : others) overdue.push_back(TeamNewsInt64(t));

    TeamNewsRebuild(InvitationNewsList, [&](const Record& record) {
        if (!record || record->_CaptainId != responder || record->_InviteTime != time) return TeamNewsPlace::Back;
        int text = 0;
        bool back = false;
        // An answer with state 1 also sets back, which leads to BackToLastMap; state 2 only gives
        // a toast. For other pairs text stays 0 and no toast appears, yet the record still takes
        // the new state.
        if (whos == 2 && state == 2) text = 1100;
        else if (whos == 2 && state == 1) text = 1099, back = true;
        else if (whos == 4 && state == 2) text = 1098;
        else if (whos == 4 && state == 1) text = 1097, back = true;
        if (text) TeamNewsToast(record->_TeamMenberName + TeamNewsLang(text));
        if (back) BackToLastMap();
        record->_newsState = static_cast<NewsState>(state);
        ++NewNewsCount;
        return TeamNewsPlace::Front;
    });
    // One pass per time, so with times 5 and 7 the record of 7 ends up ahead of that of 5, and
    // both stand ahead of the record moved by the answer itself.
    for (const int64_t t : overdue)
        TeamNewsRebuild(InvitationNewsList, [&](const Record& record) {
            if (!record || record->_TeamMenberId != responder || record->_InviteTime != t) return TeamNewsPlace::Back;
            record->_newsState = NewsState::OverDue;
            ++NewNewsCount;
            return TeamNewsPlace::Front;
        });
}

// All four handlers go with the manager: each holds it weakly, and disabling removes them all.
void TeamNewsManagerCtrl::OnEnable() {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    WeakTeamNews weak = std::static_pointer_cast<TeamNewsManagerCtrl>(shared_from_this());
    using Handler = void (TeamNewsManagerCtrl::*)(const eng::Json&);
    // One signature for all handlers lets a table drive the registration. A push added here must
    // also be named in OnDisable, or it would stay registered after disabling.
    const std::pair<const char*, Handler> pushes[] = {
        {team_news::kTeamInvitation, &TeamNewsManagerCtrl::OnTeamInvitation},
        {team_news::kInviterSendToInvitee, &TeamNewsManagerCtrl::OnInviterSendToInvitee},
        {team_news::kInviteeSendToInviter, &TeamNewsManagerCtrl::UpdataOneState},
        {team_news::kInviteeActionNews, &TeamNewsManagerCtrl::OnInviteeActionNews},
    };
    for (const auto& [push, handler] : pushes)
        rpc->On(push, [weak, handler = handler](const eng::Json& data) {
            if (TeamNewsManagerCtrl* self = TeamNewsAlive(weak)) (self->*handler)(data);
        });
}

void TeamNewsManagerCtrl::OnDisable() {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    for (const char* push : {team_news::kTeamInvitation, team_news::kInviterSendToInvitee,
                             team_news::kInviteeSendToInviter, team_news::kInviteeActionNews})
        rpc->RemoveOn(push);
}
