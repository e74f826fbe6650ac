/*
 * Shows one team invitation or application with two answer buttons and carries the player's answer
 * to the team manager and the news manager. Show builds the widget and Init ties it to a shared
 * record; after that a button click or a timer ends it. IsAlert tells its two uses apart:
 * StartIEnumerator makes it an alert that steps aside unanswered, while LifeTimingForSendInviter
 * lets the record itself expire. Both timers live in the one field sequence, so starting either
 * cancels the other. A reply may arrive after the widget has gone, so the callbacks own the record
 * but hold the widget weakly.
 */
#include "services/team/TeamInvitationsCtrl.h"

#include <utility>

#include "data/ZRResourcesHelper.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/ui/rect.h"
#include "framework/LogicUtils.h"
#include "framework/ZRJson.h"
#include "framework/ZRTimer.h"
#include "player/PlayerModel.h"
#include "player/ResUtils.h"
#include "services/team/TeamManager.h"
#include "services/team/TeamNewsManagerCtrl.h"
#include "ui/alerts/AlertManager.h"

namespace {

using NewsState = TeamInvitationData::TeamNewsState;
using WhosNews = TeamInvitationData::WhosNews;
using WeakInvitation = std::weak_ptr<TeamInvitationsCtrl>;

// A successful lock is not enough: an object that IsNone reports as none counts as gone too. The
// raw pointer carries no ownership, so callers use it at once and don't store it.
TeamInvitationsCtrl* InvitationAlive(const WeakInvitation& weak) {
    auto self = weak.lock();
    return self && !IsNone(self) ? self.get() : nullptr;
}

void InvitationSetText(const eng::Ref<eng::Text>& label, const std::string& text) {
    if (label) label->set_text(text);
}

// After an answer (the pop-up may be gone by then: what it needs was captured).
void InvitationFinish(const std::shared_ptr<TeamInvitationData>& record, bool isAlert, const WeakInvitation& popup) {
    TeamNewsManagerCtrl& news = TeamNewsManagerCtrl::GetInstance();
    news.DeleletSameInviterInvitation(record->_CaptainName, record->_InviteTime);
    // An alert's record sits in the main-city queue and is taken off its front; the empty check is
    // needed because popping an empty container is undefined. A row has no entry there and only
    // needs the counts refreshed.
    if (isAlert) {
        if (!news.InvitationDataList_InMainCity.empty()) news.InvitationDataList_InMainCity.pop_front();
        news.SetInviteNewsRedPointsAndDoCallBack(nullptr);
    } else {
        news.RefeshAllPoints();
    }
    // After an accept the click has normally hidden the widget already, and the hidden flag turns
    // this into a no-op.
    if (TeamInvitationsCtrl* self = InvitationAlive(popup)) self->HideOnce();
    news.SetInviteActionCallBack(nullptr);
}

// What the join answer means for the record and for the player who made it:
// only a join reports Agree; a failed one reports the entry overdue.
struct InvitationJoinOutcome {
    int toast = 0;
    NewsState state = NewsState::OverDue;
    // False leaves the local record's state alone; the outcome's state is still sent to the other
    // player.
    bool update = false;
};

// The codes line up with InviterTeamState. Reply 2 gives toast 1093 and Agree, while an unlisted
// reply such as 7 gives no toast and no local update but still reports OverDue.
InvitationJoinOutcome InvitationOfInvite(int state) {
    switch (state) {
    case 0: return {1090, NewsState::OverDue, true};
    case 1: return {1092, NewsState::OverDue, true};
    case 2: return {1093, NewsState::Agree, true};
    case 3: return {1091, NewsState::OverDue, true};
    default: return {0, NewsState::OverDue, false};
    }
}

// Same idea for an application the captain accepts, with its own toasts. Reply 3 has no case here
// and takes the default, unlike in InvitationOfInvite.
InvitationJoinOutcome InvitationOfApplication(int state) {
    switch (state) {
    case 0: return {1089, NewsState::OverDue, true};
    case 1: return {1088, NewsState::OverDue, true};
    case 2: return {0, NewsState::Agree, true};  // the team manager toasts the join
    default: return {0, NewsState::OverDue, false};
    }
}

}  // namespace

void TeamInvitationsCtrl::RegisterMembers(eng::rt::ClassBuilder<TeamInvitationsCtrl>& c) {
    using D = TeamInvitationsCtrl;
    c.field("AcceptBtn", &D::AcceptBtn);
    c.field("RefuseBtn", &D::RefuseBtn);
    c.field("InviterName", &D::InviterName);
    c.field("InviterFightingNumber", &D::InviterFightingNumber);
    c.field("Lable", &D::Lable);
    c.field("PlayeHeadIMG", &D::PlayeHeadIMG);
    c.method("OnClickAcceptBtn", &D::OnClickAcceptBtn);
    c.method("OnClickRefuseBtn", &D::OnClickRefuseBtn);
}

// Builds and fills the widget but starts no timer. The caller follows with StartIEnumerator or
// LifeTimingForSendInviter; without either it stays until answered.
std::shared_ptr<TeamInvitationsCtrl> TeamInvitationsCtrl::Show(eng::Transform* parent,
                                                               std::shared_ptr<TeamInvitationData> data,
                                                               CloseCallback onClose) {
    auto ctrl = LogicUtils::AddHotChild<TeamInvitationsCtrl>(parent, PATH);
    if (!ctrl) return nullptr;
    if (auto* rect = eng::LayoutRect::of(*ctrl->gameObject)) rect->set_size_delta({600, 188});
    ctrl->Init(std::move(data), std::move(onClose));
    return ctrl;
}

// Meant to run once per widget: listeners are added, not replaced, so after a second call one
// click would run its handler twice.
void TeamInvitationsCtrl::Init(std::shared_ptr<TeamInvitationData> data, CloseCallback onClose) {
    // The listeners belong to buttons the widget itself refers to, so a shared pointer in them
    // would form a cycle and keep the widget alive.
    WeakInvitation weak = std::static_pointer_cast<TeamInvitationsCtrl>(shared_from_this());
    if (AcceptBtn) AcceptBtn->on_click.add_listener([weak] {
            if (TeamInvitationsCtrl* self = InvitationAlive(weak)) self->OnClickAcceptBtn();
        });
    if (RefuseBtn) RefuseBtn->on_click.add_listener([weak] {
            if (TeamInvitationsCtrl* self = InvitationAlive(weak)) self->OnClickRefuseBtn();
        });
    OnCloseThisNews = std::move(onClose);
    curInvitationData = std::move(data);
    // Without a record the template's texts stay, and both click handlers return early.
    if (!curInvitationData) return;
    const TeamInvitationData& d = *curInvitationData;
    std::string face;
    // Application records show the team member's details and invitation records the captain's,
    // whichever side the local player is on.
    switch (d._whosNews) {
    case WhosNews::Applyer:
    case WhosNews::BeApple:
        InvitationSetText(InviterName, " " + d._TeamMenberName);
        InvitationSetText(InviterFightingNumber, ":" + d._TeamMenberFightingNumber);
        InvitationSetText(Lable, LANG(1087));
        face = d._TeamMenberFaceId;
        break;
    case WhosNews::Inviter:
    case WhosNews::Invitee:
        InvitationSetText(InviterName, " " + d._CaptainName);
        InvitationSetText(InviterFightingNumber, ":" + d._CaptainFightingNumber);
        InvitationSetText(Lable, LANG(1086));
        face = d._CaptainFaceId;
        break;
    default:
        return;
    }
    // The face id is a t_hero_unlock id from the server: only a row's head names a picture.
    const std::string head = FaceIdOfRole(face);
    // The texts are set by now, so a face without a head costs only the picture.
    if (head.empty()) {
        eng::log::warning("TeamInvitationsCtrl: no t_hero_unlock head for face \"" + face + "\"");
        return;
    }
    if (PlayeHeadIMG) ZRResourcesHelper::LoadTextureToRawImage(PlayeHeadIMG.get(), ResUtils::CombineCardHeadPath(head));
}

// ---------------------------------------------------------------- timers

void TeamInvitationsCtrl::StartIEnumerator() {
    // Both click handlers pass this on to InvitationFinish, where it selects the main-city queue.
    IsAlert = true;
    StarAutoHideCountDown();
}

void TeamInvitationsCtrl::StarAutoHideCountDown() {
    // The exchange empties the field before Cancel runs, so no stale handle is left behind.
    ZRTimer::Cancel(std::exchange(sequence, nullptr));
    TeamNewsManagerCtrl& news = TeamNewsManagerCtrl::GetInstance();
    // This record is expected to be still in the queue, so a size of 1 means nothing waits behind
    // it. Any other size uses the time for several invitations.
    const int seconds = news.InvitationDataList_InMainCity.size() == 1 ? news.OnlyOneInvitationDisPlayTime
                                                                        : news.HaveMoreInvitationDisPlayTime;
    WeakInvitation weak = std::static_pointer_cast<TeamInvitationsCtrl>(shared_from_this());
    sequence = ZRTimer::Delay(
        static_cast<float>(seconds),
        [weak] {
            TeamInvitationsCtrl* self = InvitationAlive(weak);
            if (!self) return;
            // This timer has just fired; clearing the handle keeps HideOnce from cancelling it.
            self->sequence = nullptr;
            TeamNewsManagerCtrl& news = TeamNewsManagerCtrl::GetInstance();
            // Timing out is not an answer: the record moves from the alert queue to the front of
            // the waiting list, its state unchanged. The move comes before ShowAlertBeInvitedMsg
            // so that call finds the queue without it.
            if (!news.InvitationDataList_InMainCity.empty()) news.InvitationDataList_InMainCity.pop_front();
            if (self->curInvitationData) news.InvitationDataList.push_front(self->curInvitationData);
            news.ShowAlertBeInvitedMsg();
            self->HideOnce();
            if (news.CallMainCityClearAlertMsg) news.CallMainCityClearAlertMsg();
            news.SetMainTotalCountAndDoCallBack(nullptr);
        },
        false, this);
}

void TeamInvitationsCtrl::LifeTimingForSendInviter(int RemainLifeTime) {
    ZRTimer::Cancel(std::exchange(sequence, nullptr));
    WeakInvitation weak = std::static_pointer_cast<TeamInvitationsCtrl>(shared_from_this());
    sequence = ZRTimer::Delay(
        static_cast<float>(RemainLifeTime),
        [weak] {
            TeamInvitationsCtrl* self = InvitationAlive(weak);
            if (!self || !self->curInvitationData) return;
            self->sequence = nullptr;
            // A local owner keeps the record valid through the list removal and the hide below.
            const auto record = self->curInvitationData;
            TeamNewsManagerCtrl& news = TeamNewsManagerCtrl::GetInstance();
            news.SendInviterInviteActionNewsState(record->_CaptainId, record->_TeamMenberId, NewsState::OverDue,
                                                  record->_InviteTime);
            // Marked before it joins the news list, so it appears there as expired. The new-news
            // count and the removal from the waiting entries come before the refresh, which then
            // works on final numbers.
            record->_newsState = NewsState::OverDue;
            news.InvitationNewsList.push_front(record);
            ++news.NewNewsCount;
            news.DeleteOne(record->_InviteTime, record->_CaptainId);
            news.RefeshAllPoints();
            self->HideOnce();
        },
        false, this);
}

// ---------------------------------------------------------------- answers

void TeamInvitationsCtrl::OnClickAcceptBtn() {
    if (!curInvitationData) return;
    // Copied out of the widget because HideOnce below can destroy it long before the reply
    // arrives.
    const auto record = curInvitationData;
    const bool isAlert = IsAlert;
    WeakInvitation weak = std::static_pointer_cast<TeamInvitationsCtrl>(shared_from_this());
    TeamManager& teams = TeamManager::Instance();
    const auto answered = [record, isAlert, weak](InvitationJoinOutcome outcome, const std::string& maker,
                                                  const std::string& responder) {
        TeamNewsManagerCtrl& news = TeamNewsManagerCtrl::GetInstance();
        if (outcome.toast) AlertManager::ShowMini(LANG(outcome.toast), 1.7f);
        if (outcome.update) news.UpdateInviteeBeInvitedNews(record, outcome.state);
        // The maker is whoever started the exchange: the captain for an invitation, the member for
        // an application. The two calls below therefore pass the ids in opposite order.
        news.SendActionMakerToChangeHisNewsState(maker, responder, outcome.state, record->_InviteTime,
                                                 record->_CaptainName, record->_whosNews);
        InvitationFinish(record, isAlert, weak);
    };
    if (record->_whosNews == WhosNews::Invitee) {
        teams.AcceptInvitationAndJoinTeam(
            record->_CaptainId,
            [record, answered](int state) {
                answered(InvitationOfInvite(state), record->_CaptainId, record->_TeamMenberId);
            },
            [](const std::string& error) { eng::log::error(ZRJson::Serialize(eng::Json(error))); });
    } else if (record->_whosNews == WhosNews::BeApple) {
        teams.AcceptApplicationAndLetJoin(
            record->_TeamMenberId,
            [record, answered](int state) {
                answered(InvitationOfApplication(state), record->_TeamMenberId, record->_CaptainId);
            },
            [](const std::string&) { eng::log::error("同意申请出错"); });
    }
    // Runs on the click itself, without waiting for the reply, and for the other record kinds as
    // well.
    if (OnCloseThisNews) OnCloseThisNews(record->_CaptainId);
    HideOnce();
}

void TeamInvitationsCtrl::OnClickRefuseBtn() {
    if (!curInvitationData) return;
    const auto record = curInvitationData;
    // A refusal needs no team request, so the whole exchange finishes inside this call.
    if (record->_whosNews == WhosNews::Invitee || record->_whosNews == WhosNews::BeApple) {
        const bool invitation = record->_whosNews == WhosNews::Invitee;
        TeamNewsManagerCtrl& news = TeamNewsManagerCtrl::GetInstance();
        news.SendActionMakerToChangeHisNewsState(invitation ? record->_CaptainId : record->_TeamMenberId,
                                                 invitation ? record->_TeamMenberId : record->_CaptainId,
                                                 NewsState::Refuse, record->_InviteTime, record->_CaptainName,
                                                 record->_whosNews);
        news.UpdateInviteeBeInvitedNews(record, NewsState::Refuse);
        InvitationFinish(record, IsAlert, std::static_pointer_cast<TeamInvitationsCtrl>(shared_from_this()));
    }
    if (OnCloseThisNews) OnCloseThisNews(record->_CaptainId);
    // InvitationFinish has already hidden a live widget; this call matters for the kinds that skip
    // the block above.
    HideOnce();
}

void TeamInvitationsCtrl::HideOnce() {
    ZRTimer::Cancel(std::exchange(sequence, nullptr));
    if (hidden) return;
    // Set before HideDialog so that a nested call returns at the check above.
    hidden = true;
    HideDialog();
}

void TeamInvitationsCtrl::DestroySelf() {
    ZRTimer::Cancel(std::exchange(sequence, nullptr));
    if (gameObject) eng::destroy(*gameObject.get());
}
