/*
 * Builds the rows and the dialog that show the team news, and a separate alert box that counts
 * down. The dialog registers weak callbacks with the manager, then fills one shared content panel
 * from either the waiting list or the news list. Each refresh removes the old rows, walks a copy
 * of the list, reports entries that have expired and gives live ones a timer for their remaining
 * time. It ends with RefeshAllPoints, which comes back to the dialog through the badge callbacks.
 */
#include "services/team/TeamNewsViews.h"

#include <cstdint>
#include <utility>

#include "data/ZRResourcesHelper.h"
#include "engine/log.h"
#include "engine/ui/rect.h"
#include "framework/CompositeFormat.h"
#include "framework/LogicUtils.h"
#include "framework/ZRTimer.h"
#include "net/RpcClient.h"
#include "player/HeadBannerCtrl.h"
#include "services/team/TeamInvitationsCtrl.h"
#include "services/team/TeamNewsManagerCtrl.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"
#include "ui/effects/EffectUtils.h"

namespace {

using NewsState = TeamInvitationData::TeamNewsState;
using WhosNews = TeamInvitationData::WhosNews;

// Guards timer and manager callbacks, which can fire after their view was destroyed. The pointer
// is for use within the callback only.
template <class T>
T* TeamNewsViewAlive(const std::weak_ptr<T>& weak) {
    auto self = weak.lock();
    return self && !IsNone(self) ? self.get() : nullptr;
}

void TeamNewsViewShow(const eng::Ref<eng::SceneObject>& go, bool shown) {
    if (go) go->set_active(shown);
}

void TeamNewsViewText(const eng::Ref<eng::Text>& label, const std::string& text) {
    if (label) label->set_text(text);
}

int64_t TeamNewsServerNow() {
    RpcClient* rpc = RpcClient::inst();
    // Without a client the clock reads 0, so an entry with a positive invite time gets a negative
    // age and is not treated as expired.
    return rpc ? rpc->ServerTime() : 0;
}

void TeamNewsBadge(const eng::Ref<eng::SceneObject>& badge, const eng::Ref<eng::Text>& text, int count) {
    if (!badge) return;
    // A count of zero hides the badge and leaves its old text, which is rewritten before the badge
    // next matters.
    badge->set_active(count != 0);
    if (count != 0) TeamNewsViewText(text, std::to_string(count));
}

}  // namespace

// ---------------------------------------------------------------- news row

std::shared_ptr<TeamInformationCtrl> TeamInformationCtrl::Create(eng::Transform* parent) {
    // Returns null when the row cannot be added, and callers skip that record. A child not found
    // in the row leaves its member empty, which the helpers and Init tolerate.
    auto row = LogicUtils::AddHotChild<TeamInformationCtrl>(parent, kPath);
    if (!row) return nullptr;
    eng::SceneObject& go = *row->gameObject;
    if (auto* rect = eng::LayoutRect::of(go)) rect->set_size_delta({600, 188});
    row->SelfObj = row->gameObject;
    const eng::Transform& t = go.transform();
    if (eng::Transform* name = t.find("PlayerName/InviterName")) row->PlayerName = name->owner().get<eng::Text>();
    if (eng::Transform* fight = t.find("Fighting/InviterFightingNumber"))
        row->PlayerFight = fight->owner().get<eng::Text>();
    if (eng::Transform* state = t.find("NewsStateImg")) row->NewsStateImg = state->owner().get<eng::Image>();
    if (eng::Transform* label = t.find("Label")) row->Lable = &label->owner();
    return row;
}

void TeamInformationCtrl::Init(std::shared_ptr<TeamInvitationData> data) {
    // Also called again on a live row when its timer expires, so it redraws name, power and state
    // from the record each time.
    _PrivateTeamInformationCtrlData = std::move(data);
    if (!_PrivateTeamInformationCtrlData) return;
    const TeamInvitationData& d = *_PrivateTeamInformationCtrlData;
    // The row shows the other side of the entry: for Inviter the team member, for the remaining
    // kinds the captain. A fighting number of 1200 is shown as ":1200".
    switch (d._whosNews) {
    case WhosNews::Inviter:
        TeamNewsViewText(PlayerName, d._TeamMenberName);
        TeamNewsViewText(PlayerFight, ":" + d._TeamMenberFightingNumber);
        break;
    case WhosNews::Invitee:
    case WhosNews::Applyer:
    case WhosNews::BeApple:
        TeamNewsViewText(PlayerName, d._CaptainName);
        TeamNewsViewText(PlayerFight, ":" + d._CaptainFightingNumber);
        break;
    default:
        TeamNewsViewText(PlayerName, "who send news is none ~");
        break;
    }
    // Stays null for a state without a picture, and the image is then left as it is.
    const char* picture = nullptr;
    switch (d._newsState) {
    case NewsState::Agree:
        picture = "TeamNewsState_1";
        TeamNewsViewShow(Lable, true);
        break;
    case NewsState::Refuse: picture = "TeamNewsState_2"; break;
    case NewsState::Wait: picture = "TeamNewsState_3"; break;
    case NewsState::OverDue: picture = "TeamNewsState_4"; break;
    default: break;
    }
    if (picture && NewsStateImg) ZRResourcesHelper::LoadSpriteToImage(NewsStateImg.get(), "TeamNews", picture);
}

void TeamInformationCtrl::StartLifeTiming(int RemainLifeTime) {
    // The field is emptied in the same step as the cancel, so a restart cannot leave two timers
    // running or a stale handle behind.
    ZRTimer::Cancel(std::exchange(lifeTiming, nullptr));
    std::weak_ptr<TeamInformationCtrl> weak = std::static_pointer_cast<TeamInformationCtrl>(shared_from_this());
    lifeTiming = ZRTimer::Delay(
        static_cast<float>(RemainLifeTime),
        [weak] {
            TeamInformationCtrl* self = TeamNewsViewAlive(weak);
            if (!self) return;
            // The timer has just fired, so its handle is dropped before DestroySelf or a restart
            // could cancel it.
            self->lifeTiming = nullptr;
            // A copy of the shared pointer, because Init below replaces the member it came from.
            const auto record = self->_PrivateTeamInformationCtrlData;
            if (!record) return;
            TeamNewsManagerCtrl& news = TeamNewsManagerCtrl::GetInstance();
            news.SendInviteeInviteActionNewsState(record->_CaptainId, record->_TeamMenberId, NewsState::OverDue,
                                                  record->_InviteTime);
            // The state must change before Init, which picks the picture from it.
            record->_newsState = NewsState::OverDue;
            self->Init(record);
            news.RefeshAllPoints();
        },
        false, this);
}

void TeamInformationCtrl::DestroySelf() {
    // Cancelled before the object goes, so the expiry report is not sent for a row that was
    // removed by a refresh.
    ZRTimer::Cancel(std::exchange(lifeTiming, nullptr));
    if (gameObject) eng::destroy(*gameObject.get());
}

// ---------------------------------------------------------------- news dialog

void TeamNewsDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<TeamNewsDialogCtrl>& c) {
    using D = TeamNewsDialogCtrl;
    c.field("RawBg", &D::RawBg);
    c.field("NoItemImg", &D::NoItemImg);
    c.field("InviteActionBeSelected", &D::InviteActionBeSelected);
    c.field("InviteNewsBeSelected", &D::InviteNewsBeSelected);
    c.field("LeftBtnText", &D::LeftBtnText);
    c.field("RightBtnText", &D::RightBtnText);
    c.field("InviteActionRedPoint", &D::InviteActionRedPoint);
    c.field("InviteActionRedPointText", &D::InviteActionRedPointText);
    c.field("InviteNewsRedPoint", &D::InviteNewsRedPoint);
    c.field("InviteNewsRedPointText", &D::InviteNewsRedPointText);
    c.field("RefuseAcceptInvite", &D::RefuseAcceptInvite);
    c.field("RefuseAcceptInviteText", &D::RefuseAcceptInviteText);
    c.field("content", &D::content);
    c.method("RefreshInvitationDataList", &D::RefreshInvitationDataList);
    c.method("RefreshInvitationNewsList", &D::RefreshInvitationNewsList);
    c.method("RefuseAccpetBtn", &D::RefuseAccpetBtn);
    c.method("DestroySelf", &D::DestroySelf);
}

std::shared_ptr<TeamNewsDialogCtrl> TeamNewsDialogCtrl::Create() {
    auto dialog = LogicUtils::AddHotChild<TeamNewsDialogCtrl>(UIRootCtrl::DefaultPanel(), kPath, false);
    // Init runs after the dialog has been added, since it needs its game object and bound members.
    if (dialog) dialog->Init();
    return dialog;
}

void TeamNewsDialogCtrl::Init() {
    if (RawBg && gameObject) EffectUtils::ShowBlurEffect(gameObject.get(), RawBg.get());
    TeamNewsManagerCtrl& news = TeamNewsManagerCtrl::GetInstance();
    TeamNewsViewShow(RefuseAcceptInvite, !news.AcceptMsg);
    TeamNewsViewText(RefuseAcceptInviteText, LANG(1094));
    // The manager keeps these after the dialog is gone: each holds it weakly.
    std::weak_ptr<TeamNewsDialogCtrl> weak = std::static_pointer_cast<TeamNewsDialogCtrl>(shared_from_this());
    news.SetInviteActionRedPointsAndDoCallBack([weak](int count) {
        if (TeamNewsDialogCtrl* self = TeamNewsViewAlive(weak)) self->InviteActionRedPointCount(count);
    });
    // Calls the refresh at once if the dialog is already flagged open. The explicit call further
    // down covers the case where it is not; repeating it is harmless because each refresh first
    // removes the old rows.
    news.SetInviteActionCallBack([weak] {
        if (TeamNewsDialogCtrl* self = TeamNewsViewAlive(weak)) self->RefreshInvitationDataList();
    });
    news.SetInviteNewsRedPointsAndDoCallBack([weak](int count) {
        if (TeamNewsDialogCtrl* self = TeamNewsViewAlive(weak)) self->InviteNewsRedPointCount(count);
    });
    news.RefeshAllPoints();
    RefreshInvitationDataList();
    // Relies on the order above: the badge has been updated by then, including for entries that
    // the refresh just found expired. One expired entry makes the count 1 and the badge active, so
    // the dialog opens on the news page.
    if (InviteNewsRedPoint && InviteNewsRedPoint->active_self()) RefreshInvitationNewsList();
}

void TeamNewsDialogCtrl::DestroyRows() {
    // Both lists are emptied whichever page comes next, because their rows share one content
    // panel. A row may already have been destroyed on its own, hence the test.
    for (const auto& row : lstInviteAction)
        if (row && !IsNone(row)) row->DestroySelf();
    for (const auto& row : lstInviteNotice)
        if (row && !IsNone(row)) row->DestroySelf();
    lstInviteAction.clear();
    lstInviteNotice.clear();
}

void TeamNewsDialogCtrl::RefreshInvitationDataList() {
    TeamNewsViewShow(InviteActionBeSelected, true);
    TeamNewsViewShow(InviteNewsBeSelected, false);
    // The larger size marks the selected page; RefreshInvitationNewsList swaps the two values.
    if (LeftBtnText) LeftBtnText->font_size = 56;
    if (RightBtnText) RightBtnText->font_size = 47;
    DestroyRows();
    TeamNewsManagerCtrl& news = TeamNewsManagerCtrl::GetInstance();
    const int64_t now = TeamNewsServerNow();
    TeamNewsViewShow(NoItemImg, news.InvitationDataList.empty());
    eng::Transform* parent = content ? &content->transform() : nullptr;
    // A copy: an expired entry leaves the list while the walk goes on over the others.
    const TeamNewsManagerCtrl::Records waiting = news.InvitationDataList;
    for (const auto& record : waiting) {
        if (!record) continue;
        // The limit itself still counts as alive: with an expiry of 10, an age of 10 keeps its row
        // and 11 makes the entry overdue.
        if (now - record->_InviteTime > news.InviteActionExpiryTime) {
            record->_newsState = NewsState::OverDue;
            news.InvitationNewsList.push_back(record);
            ++news.NewNewsCount;
            // Compares pointers, not contents, so only this very record leaves the list.
            std::erase(news.InvitationDataList, record);
            news.SendInviterInviteActionNewsState(record->_CaptainId, record->_TeamMenberId, NewsState::OverDue,
                                                  record->_InviteTime);
            continue;
        }
        // Looks the banner up when called and captures nothing, so it does not depend on the
        // dialog still being there.
        auto row = TeamInvitationsCtrl::Show(parent, record, [](const std::string& captainId) {
            if (auto bar = HeadBannerCtrl::inst()) bar->RemoveCertainTeamNewsAlert(captainId);
        });
        if (!row) continue;
        // The remaining time, not the full one: with an expiry of 10, an invite time of 100 and a
        // clock at 104, the row gets 6.
        row->LifeTimingForSendInviter(
            static_cast<int>(news.InviteActionExpiryTime + record->_InviteTime - now));
        lstInviteAction.push_back(std::move(row));
    }
    // Comes after the walk, which may have moved entries from the waiting count to the news count.
    news.RefeshAllPoints();
}

void TeamNewsDialogCtrl::RefreshInvitationNewsList() {
    TeamNewsViewShow(InviteActionBeSelected, false);
    TeamNewsViewShow(InviteNewsBeSelected, true);
    if (LeftBtnText) LeftBtnText->font_size = 47;
    if (RightBtnText) RightBtnText->font_size = 56;
    DestroyRows();
    TeamNewsManagerCtrl& news = TeamNewsManagerCtrl::GetInstance();
    const int64_t now = TeamNewsServerNow();
    TeamNewsViewShow(NoItemImg, news.InvitationNewsList.empty());
    eng::Transform* parent = content ? &content->transform() : nullptr;
    // The copy holds the same shared records, so a state set in the loop reaches the manager's
    // list as well.
    const TeamNewsManagerCtrl::Records shown = news.InvitationNewsList;
    for (const auto& record : shown) {
        if (!record) continue;
        const int64_t age = now - record->_InviteTime;
        // Read before the state can change below. Answered entries are false here, so they neither
        // expire nor get a timer, however old they are.
        const bool waiting = record->_newsState == NewsState::Wait;
        if (waiting && age > news.InviteNewsExpiryTime) {
            eng::log::warning("已经过期");
            record->_newsState = NewsState::OverDue;
            news.SendInviteeInviteActionNewsState(record->_CaptainId, record->_TeamMenberId, NewsState::OverDue,
                                                  record->_InviteTime);
            continue;
        }
        auto row = TeamInformationCtrl::Create(parent);
        if (!row) continue;
        row->Init(record);
        // Starts a timer only while time remains: with a limit of 10, an age of 4 gives a delay of
        // 6.
        if (waiting && age < news.InviteNewsExpiryTime) {
            eng::log::warning("未过期");
            row->StartLifeTiming(static_cast<int>(news.InviteNewsExpiryTime + record->_InviteTime - now));
        }
        lstInviteNotice.push_back(std::move(row));
    }
    // Showing the page marks all news as seen. The reset has to precede the badge refresh, which
    // would otherwise report the old count.
    news.NewNewsCount = 0;
    news.RefeshAllPoints();
}

void TeamNewsDialogCtrl::RefuseAccpetBtn() {
    TeamNewsManagerCtrl& news = TeamNewsManagerCtrl::GetInstance();
    // Flipped first because the mark, the toast and the request all read the new value. From true
    // it becomes false: the mark appears, text 1095 is shown and isAccept goes out as false.
    news.AcceptMsg = !news.AcceptMsg;
    TeamNewsViewShow(RefuseAcceptInvite, !news.AcceptMsg);
    AlertManager::ShowMini(LANG(news.AcceptMsg ? 1096 : 1095), 1.7f);
    news.RefuseAllInvitation();
}

void TeamNewsDialogCtrl::DestroySelf() {
    // From here on new invitations go to the main-city queue instead of the waiting list. The
    // callbacks stay with the manager but do nothing once the dialog is gone.
    TeamNewsManagerCtrl::GetInstance().IsTeamNewOpen = false;
    HideDialog();
}

void TeamNewsDialogCtrl::InviteActionRedPointCount(int count) {
    TeamNewsBadge(InviteActionRedPoint, InviteActionRedPointText, count);
}

void TeamNewsDialogCtrl::InviteNewsRedPointCount(int count) {
    TeamNewsBadge(InviteNewsRedPoint, InviteNewsRedPointText, count);
}

// ---------------------------------------------------------------- count-down alert

void TeamAlertBoxCountDown::RegisterMembers(eng::rt::ClassBuilder<TeamAlertBoxCountDown>& c) {
    c.field("labelText", &TeamAlertBoxCountDown::labelText);
}

std::shared_ptr<TeamAlertBoxCountDown> TeamAlertBoxCountDown::GetInstanceInactive(bool) {
    // No box is remembered here, so each call adds another and the caller holds the result.
    return LogicUtils::AddHotChild<TeamAlertBoxCountDown>(UIRootCtrl::DefaultPanel(), kPath, true);
}

void TeamAlertBoxCountDown::Show(const std::string& msg, int seconds, std::function<void()> timeOut) {
    // Stored before the first Tick, which formats it with the seconds left.
    showTips = msg;
    countTime = seconds;
    // A second Show on the same box replaces the running count instead of adding a second one
    // beside it.
    ZRTimer::Cancel(std::exchange(tick, nullptr));
    Tick(seconds, std::move(timeOut));
}

void TeamAlertBoxCountDown::Tick(int left, std::function<void()> timeOut) {
    // Started with 3, the label shows 3, 2 and 1 a second apart, and the call with 0 runs timeOut
    // and removes the box. A start below 1 does so at once, without showing a number.
    if (left < 1) {
        if (timeOut) timeOut();
        if (gameObject) eng::destroy(*gameObject.get());
        return;
    }
    TeamNewsViewText(labelText, CompositeFormat::FillPlaceholders(showTips, {std::to_string(left)}));
    std::weak_ptr<TeamAlertBoxCountDown> weak = std::static_pointer_cast<TeamAlertBoxCountDown>(shared_from_this());
    tick = ZRTimer::Delay(
        1.0f,
        [weak, left, timeOut = std::move(timeOut)] {
            // Each step hands timeOut on to the next. If the box is destroyed early the chain ends
            // here and timeOut is not called.
            if (TeamAlertBoxCountDown* self = TeamNewsViewAlive(weak)) self->Tick(left - 1, timeOut);
        },
        false, this);
}
