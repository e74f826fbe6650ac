/*
 * Runs the mail box screen: builds the scene, asks the server for the mails and keeps rows, count
 * label, badge and content page in step with the answer. Entering the view creates the scene;
 * showing it adds the content page, records the scroll position and requests the list. A usable
 * reply becomes a list of shared mail objects, which is sorted, cut to the allowed number and
 * bound to reused rows; the first row is then clicked to fill the page. Rows and page hold the
 * same mail objects, so a changed flag is seen by each of them. Requests hold the screen weakly
 * and may outlive it.
 */
#include <algorithm>
#include <set>

#include "engine/error.h"
#include "engine/log.h"
#include "engine/ui/rect.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/TransformHelper.h"
#include "framework/ZRJson.h"
#include "net/RpcClient.h"
#include "player/AwardData.h"
#include "player/AwardReceiveDialog.h"
#include "player/HeadBannerCtrl.h"
#include "player/HeadManager.h"
#include "services/reddot/RedDotManager.h"
#include "services/social/mail/MailBox.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIUtils.h"
#include "ui/scroll/ScrollRectCtrl.h"

namespace {

void MailToast(const std::string& text) { AlertManager::ShowMini(text); }

// Null when the reference is empty or the object has no scroll control, so callers test the result
// before use.
ScrollRectCtrl* MailScroll(const eng::Ref<eng::SceneObject>& go) { return go ? go->get<ScrollRectCtrl>() : nullptr; }

// The mails' ids as the server takes them.
eng::Json MailIds(const std::vector<std::shared_ptr<MailItemData>>& mails) {
    eng::Json ids = eng::Json::array();
    // MailID is text, so the array holds strings even if the server listed its ids as numbers.
    for (const auto& m : mails) ids.push_back(m->MailID);
    return ids;
}
}  // namespace

// ---------------------------------------------------------------- the view

void MailBoxView::RegisterMembers(eng::rt::ClassBuilder<MailBoxView>& c) {
    c.static_field("Command", &MailBoxView::Command);
}

void MailBoxView::OnEnter(Done callback) {
    // A screen whose template does not load shows nothing; navigation goes on.
    try {
        eng::Ref<eng::SceneObject> scene = UIUtils::CreateGameObject(&gameObject->transform(), MailBoxSceneCtrl::kPath);
        wrapper = scene ? HotGameObjectExt::GetHotComponent<MailBoxSceneCtrl>(*scene) : nullptr;
    } catch (const eng::Exception& e) {
        eng::log::error(std::string("MailBoxView: ") + e.message());
    }
    // The labels are set before the callback below lets navigation continue, so the scene is not
    // shown with the template's texts.
    if (wrapper) wrapper->OnSceneCreated();
    else eng::log::error(std::string("MailBoxView: no scene ") + MailBoxSceneCtrl::kPath);
    if (callback) callback();
}

void MailBoxView::OnExit(Done callback) {
    if (callback) callback();
}

void MailBoxView::OnShown() {
    // Holding a pointer is not enough: IsNone must also deny that the scene is gone before it is
    // used.
    if (wrapper && !IsNone(wrapper)) wrapper->OnSceneForwarded();
}

// ---------------------------------------------------------------- the list

void MailBoxSceneCtrl::RegisterMembers(eng::rt::ClassBuilder<MailBoxSceneCtrl>& c) {
    c.field("MailsContent", &MailBoxSceneCtrl::MailsContent);
    c.field("MailItemContainer", &MailBoxSceneCtrl::MailItemContainer);
    c.field("DisableItemContainer", &MailBoxSceneCtrl::DisableItemContainer);
    c.field("GridLayout", &MailBoxSceneCtrl::GridLayout);
    c.field("GetllBtnLabel", &MailBoxSceneCtrl::GetllBtnLabel);
    c.field("DeleteAllBtnLabel", &MailBoxSceneCtrl::DeleteAllBtnLabel);
    c.field("TipLabel", &MailBoxSceneCtrl::TipLabel);
    c.field("MailCountTipLabel", &MailBoxSceneCtrl::MailCountTipLabel);
    c.field("NoMailTipLabel", &MailBoxSceneCtrl::NoMailTipLabel);
    c.field("MailInfoContent", &MailBoxSceneCtrl::MailInfoContent);
    c.method("OnClickGetAllBtn", &MailBoxSceneCtrl::OnClickGetAllBtn);
    c.method("OnClickDeleteAllBtn", &MailBoxSceneCtrl::OnClickDeleteAllBtn);
}

std::weak_ptr<MailBoxSceneCtrl> MailBoxSceneCtrl::Weak() {
    // shared_from_this needs the scene to be owned by a shared pointer already, so this cannot be
    // called from a constructor. Server callbacks take the weak form so that a pending request
    // does not keep a closed screen alive.
    return std::static_pointer_cast<MailBoxSceneCtrl>(shared_from_this());
}

void MailBoxSceneCtrl::OnSceneCreated() {
    UIUtils::SetText(TipLabel, HotBehaviour::LANG(mail_texts::kTip));
    UIUtils::SetText(NoMailTipLabel, HotBehaviour::LANG(mail_texts::kNoMail));
    UIUtils::SetText(GetllBtnLabel, HotBehaviour::LANG(mail_texts::kGetAll));
    UIUtils::SetText(DeleteAllBtnLabel, HotBehaviour::LANG(mail_texts::kDeleteAll));
}

void MailBoxSceneCtrl::OnSceneForwarded() {
    // The banner is made at login; a screen shown without it has no banner steps.
    if (auto heads = HeadBannerCtrl::inst() ? HeadManager::Instance() : nullptr) {
        heads->ShowHeadFrameCommon(nullptr);
        heads->ShowSceneTitle(std::string(MailBoxView::Command));
    }
    // The page must exist before the list is requested: the reply clicks the first row, and
    // ShowSelectedMailContent does nothing without a page.
    pageCtrl = MailInfoContent
                   ? LogicUtils::AddHotChild<MailContentPageCtrl>(&MailInfoContent->transform(), MailContentPageCtrl::kPath, false)
                   : nullptr;
    // The link back to the scene is weak because the scene holds the page; two strong links would
    // keep both alive.
    if (pageCtrl) pageCtrl->_parentCtrl = Weak();
    // Hidden until the server has answered, so that a list still loading does not look like an
    // empty one.
    UIUtils::SetShown(NoMailTipLabel, false);
    // Must run before a reply is handled, since refreshMailCount moves the content back to the
    // position recorded here.
    InitMailContent();
    getInitMailsData();
}

void MailBoxSceneCtrl::InitMailContent() {
    ScrollRectCtrl* scroll = MailScroll(MailsContent);
    if (scroll && scroll->content) _scrollRectOriginalPos = scroll->content->owner().transform().local_position();
    auto* area = MailsContent ? MailsContent->get<eng::LayoutRect>() : nullptr;
    // One cell takes the full width of the visible area, giving one row per line on any screen
    // width; the cell height stays as the template sets it.
    if (GridLayout && area) GridLayout->cell_size.x = area->rect().width;
}

// Also called after a deletion to load what is left. The mask goes up only once a connection is
// known, because without a request no callback would take it down again.
void MailBoxSceneCtrl::getInitMailsData() {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return eng::log::error(std::string(mail_commands::kList) + ": no server connection");
    const std::string mask = AlertManager::ShowLoading();
    const auto weak = Weak();
    rpc->RpcWait(
        mail_commands::kList, {{"mailType", static_cast<int>(_curMailTag)}},
        ZRCallBackobject([weak, mask](const eng::Json& reply) {
            // The mask is hidden before the screen is looked up; otherwise a screen closed during
            // the request would leave the loading mask up.
            AlertManager::HideLoading(mask);
            if (auto self = weak.lock(); self && !IsNone(self)) self->initMailListData(reply);
        }),
        ZRCallBackString([mask](const std::string& error) {
            AlertManager::HideLoading(mask);
            MailToast(error);
        }));
}

void MailBoxSceneCtrl::initMailListData(const eng::Json& reply) {
    // A reply without its keys changes nothing: no row is bound to half a list.
    for (const char* key : {"mailMaxCount", "mailDatas"})
        if (!reply.is_object() || !reply.contains(key))
            return eng::log::error(std::string(mail_commands::kList) + ": the reply has no \"" + key + "\"");
    // Taken over before the empty check, so the limit is current even when there are no mails.
    _maxMailCount = LogicUtils::TryGetInt(reply, "mailMaxCount", 0);
    const eng::Json& mails = reply.at("mailDatas");
    if (!mails.is_array() || mails.empty()) {
        noMailClear();
        return;
    }
    UIUtils::SetShown(NoMailTipLabel, false);
    _curMailDataList.clear();
    // The position in the reply is stored in the mail and later breaks ties between mails sent at
    // the same second.
    for (size_t i = 0; i < mails.size(); ++i) _curMailDataList.push_back(MailItemData::Parse(static_cast<int>(i), mails[i]));
    // Order matters: this sets _mailShowCount, which refreshMailCount then prints.
    RefreshAllMailItems();
    refreshMailCount();
}

// Brings the screen to its empty state, for a reply without mails and after a bulk deletion while
// the new list is being fetched. The page's container is hidden here and shown again by the page's
// refreshPage when a mail is selected.
void MailBoxSceneCtrl::noMailClear() {
    if (pageCtrl) {
        pageCtrl->clear();
        UIUtils::SetShown(pageCtrl->ContentContainer, false);
    }
    UIUtils::SetShown(DisableItemContainer, true);
    if (MailItemContainer) TransformHelper::DestroyAllChildren(MailItemContainer->transform(), true);
    // The row objects were destroyed with the container's children above, so the pointers to them
    // must go too, or the next refresh would reuse dead rows.
    _curMailItemList.clear();
    _curMailDataList.clear();
    _mailShowCount = 0;
    UIUtils::SetShown(NoMailTipLabel, true);
    // Runs after the list is cleared: an empty list counts as all finished, so a badge still
    // flagged is checked.
    CheckRedDotState();
}

// Binds the sorted mails to rows by position, reusing the rows that exist. Called for a new list
// and after flags have changed in place, as either can alter the order.
void MailBoxSceneCtrl::RefreshAllMailItems() {
    CheckRedDotState();
    // With a limit of 50, 60 mails show 50 and 12 mails show 12; a negative limit shows none,
    // which keeps the cast to size_t below from becoming huge.
    _mailShowCount = std::max(0, std::min(_maxMailCount, static_cast<int>(_curMailDataList.size())));
    // Sorting the whole list before the cut means the mails left out are the last in order:
    // finished before pending, older before newer.
    std::stable_sort(_curMailDataList.begin(), _curMailDataList.end(),
                     [](const auto& a, const auto& b) { return CompareEmailData(*a, *b) < 0; });
    const size_t shown = static_cast<size_t>(_mailShowCount);
    // Only the surplus is destroyed, from the end: 12 rows for 9 mails lose three, and the other
    // nine are bound anew below.
    while (_curMailItemList.size() > shown) {
        if (auto& row = _curMailItemList.back(); row && row->gameObject) eng::destroy_now(*row->gameObject);
        _curMailItemList.pop_back();
    }
    const auto self = std::static_pointer_cast<MailBoxSceneCtrl>(shared_from_this());
    while (_curMailItemList.size() < shown && MailItemContainer) {
        auto row = MailItemCtrl::Show(&MailItemContainer->transform(), self);
        // A row that cannot be made ends the loop; going on would repeat forever, as the size
        // would never reach the target.
        if (!row) break;
        _curMailItemList.push_back(std::move(row));
    }
    // There are at most as many rows as shown mails, and no more shown than in the list, so the
    // index is valid in both.
    for (size_t i = 0; i < _curMailItemList.size(); ++i) {
        _curMailItemList[i]->RefreshMailData(_curMailDataList[i]);
        if (_curMailItemList[i]->gameObject) _curMailItemList[i]->gameObject->set_name(std::to_string(i));
    }
    // Selects the top mail as a tap would, which also sends a read request if that mail is unread.
    if (!_curMailItemList.empty()) _curMailItemList.front()->OnClickMail();
}

void MailBoxSceneCtrl::refreshMailCount() {
    if (ScrollRectCtrl* scroll = MailScroll(MailsContent)) {
        scroll->SetConnectSizeDelta();
        // Returns the list to its opening position, so a refresh does not leave it scrolled past a
        // shorter content.
        if (scroll->content) scroll->content->owner().transform().set_local_position(_scrollRectOriginalPos);
    }
    UIUtils::SetText(MailCountTipLabel, std::to_string(_mailShowCount) + "/" + std::to_string(_maxMailCount));
}

void MailBoxSceneCtrl::CheckRedDotState() {
    // Looks at the whole list, including mails beyond the shown limit, so a hidden pending mail
    // also keeps the badge from being checked.
    const bool allFinished = std::all_of(_curMailDataList.begin(), _curMailDataList.end(),
                                         [](const auto& m) { return m->Finished(); });
    RedDotNode& badge = RedDotManager::mailBox();
    if (allFinished && badge.flag()) badge.Check();
}

void MailBoxSceneCtrl::RefreshSelectedImg(const std::string& mailId) {
    // Every row compares its own mail with the id, so the earlier selection is switched off in the
    // same pass and need not be remembered.
    for (const auto& row : _curMailItemList) row->SetSelectedImg(mailId);
}

void MailBoxSceneCtrl::ShowSelectedMailContent(const std::shared_ptr<MailItemCtrl>& row,
                                               const std::shared_ptr<MailItemData>& mail) {
    if (pageCtrl) pageCtrl->RefreshAll(std::static_pointer_cast<MailBoxSceneCtrl>(shared_from_this()), row, mail);
}

void MailBoxSceneCtrl::UpdateMailBoxAfterRead(const std::shared_ptr<MailItemData>& mail) {
    if (!mail) return;
    // The list may have been reloaded while the request ran, so its entry can be another object
    // with the same id; the answered object takes its place and brings the new state. Rows are
    // neither re-sorted nor redrawn here.
    for (auto& m : _curMailDataList)
        if (mail->Equals(m.get())) m = mail;
    CheckRedDotState();
}

// The leading part of the list, which matches the rows because RefreshAllMailItems has sorted it.
// The count is bounded on both sides to keep the end iterator inside the list, and the copied
// pointers stay valid if the list is replaced.
std::vector<std::shared_ptr<MailItemData>> MailBoxSceneCtrl::ShownMails() const {
    const size_t n = std::min(static_cast<size_t>(std::max(_mailShowCount, 0)), _curMailDataList.size());
    return {_curMailDataList.begin(), _curMailDataList.begin() + static_cast<std::ptrdiff_t>(n)};
}

void MailBoxSceneCtrl::OnClickGetAllBtn() {
    std::vector<std::shared_ptr<MailItemData>> pending;
    for (const auto& m : ShownMails())
        if (m->AwardPending()) pending.push_back(m);
    // Leaves before any mask or request when no shown mail has awards waiting.
    if (pending.empty()) return MailToast(HotBehaviour::LANG(mail_texts::kNothingToTake));
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return eng::log::error(std::string(mail_commands::kGetAll) + ": no server connection");
    const std::string mask = AlertManager::ShowLoading();
    const auto weak = Weak();
    rpc->RpcWait(
        mail_commands::kGetAll, {{"mailIdsList", MailIds(pending)}},
        ZRCallBackobject([weak, mask](const eng::Json& reply) {
            AlertManager::HideLoading(mask);
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            if (reply.is_null()) return MailToast(HotBehaviour::LANG(mail_texts::kNothingToTake));
            if (!reply.is_object() || !reply.contains("mailIdsDic"))
                return eng::log::error(std::string(mail_commands::kGetAll) + ": the reply has no \"mailIdsDic\"");
            self->CheckRedDotState();
            const auto gained = reply.find("awardsGainForShow");
            // The awards are optional in the reply; without them the mails are still marked, just
            // with no dialog.
            AwardData::List awards = gained != reply.end() ? AwardData::Parse(*gained, "addResource") : AwardData::List{};
            if (!awards.empty()) AwardReceiveDialog::Show(HotBehaviour::LANG(mail_texts::kAwardTitle), awards, false);
            std::set<std::string> handled;
            // Only the keys are used: they are the ids of the mails the server dealt with, and a
            // pending mail not among them stays pending.
            if (const eng::Json& dic = reply.at("mailIdsDic"); dic.is_object())
                for (auto it = dic.begin(); it != dic.end(); ++it) handled.insert(it.key());
            // Matched by id against the current list rather than the mails sent, so a list
            // reloaded meanwhile is updated as well. Both flags are set, which makes the mail
            // finished.
            for (auto& m : self->_curMailDataList)
                if (handled.count(m->MailID)) m->IsReaded = m->IsGetAward = true;
            // The taken mails now sort behind the pending ones, so the rows are bound again and
            // the first one is selected.
            self->RefreshAllMailItems();
            self->refreshMailCount();
        }),
        ZRCallBackString([mask](const std::string& error) {
            AlertManager::HideLoading(mask);
            MailToast(error);
        }));
}

void MailBoxSceneCtrl::OnClickDeleteAllBtn() {
    std::vector<std::shared_ptr<MailItemData>> finished;
    // Only finished mails are sent, so one with awards still to take is not part of the request.
    for (const auto& m : ShownMails())
        if (m->Finished()) finished.push_back(m);
    if (finished.empty()) return MailToast(HotBehaviour::LANG(mail_texts::kNothingToDelete));
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return eng::log::error(std::string(mail_commands::kDeleteAll) + ": no server connection");
    const std::string mask = AlertManager::ShowLoading();
    const auto weak = Weak();
    rpc->RpcWait(
        mail_commands::kDeleteAll, {{"mailIdsList", MailIds(finished)}},
        ZRCallBackobject([weak, mask](const eng::Json&) {
            AlertManager::HideLoading(mask);
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            // The reply's content is not read. The old list is dropped first, so no row offers a
            // deleted mail while the fresh list is on its way.
            self->noMailClear();
            self->getInitMailsData();
        }),
        ZRCallBackString([mask](const std::string& error) {
            AlertManager::HideLoading(mask);
            MailToast(error);
        }));
}
