/*
 * Drives a list row and the page that shows the selected mail. A click on a row highlights it
 * through the list, hands its mail to the page, which requests the content, and asks the server to
 * mark the mail as read if it is unread. Reading, taking awards and deleting all go through the
 * row's RefreshMailState, so the page's buttons need the row given to it by RefreshAll. The
 * reply's flags are written into the mail object shared by list, row and page, and only then does
 * the completion redraw what depends on them.
 */
#include <cmath>
#include <utility>

#include "engine/log.h"
#include "engine/text.h"
#include "engine/ui/rect.h"
#include "framework/CompositeFormat.h"
#include "framework/LogicUtils.h"
#include "framework/OutsideLink.h"
#include "framework/TransformHelper.h"
#include "framework/ZRJson.h"
#include "framework/ZRUtilTime.h"
#include "net/RpcClient.h"
#include "player/AwardData.h"
#include "player/AwardReceiveDialog.h"
#include "player/AwardResItemCtrl.h"
#include "services/social/mail/MailBox.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIUtils.h"
#include "ui/scroll/ScrollRectCtrl.h"

namespace {

// A send time in the device's zone.
std::string MailDeviceTime(int64_t seconds) {
    return ZRUtilTime::TimeMan(ZRUtilTime::GetTimeZone(), seconds, ZRUtilTime::kDefaultPattern);
}
std::string MailSpaces(int count) {
    // A count of zero or less gives an empty string, which Compose relies on when a line is too
    // wide to pad.
    std::string out;
    for (int i = 0; i < count; ++i) out += MailContentPageCtrl::kIdeographicSpace;
    return out;
}
// The reply's value of a required key; none (logged, naming the key) without it.
const eng::Json* MailRequired(const eng::Json& reply, const char* cmd, const char* key) {
    if (reply.is_object())
        if (auto it = reply.find(key); it != reply.end()) return &*it;
    eng::log::error(std::string(cmd) + ": the reply has no \"" + key + "\"");
    return nullptr;
}
}  // namespace

// ---------------------------------------------------------------- a row

void MailItemCtrl::RegisterMembers(eng::rt::ClassBuilder<MailItemCtrl>& c) {
    c.field("btnClickMask", &MailItemCtrl::btnClickMask);
    c.field("isGetAward", &MailItemCtrl::isGetAward);
    c.field("ClickedImg", &MailItemCtrl::ClickedImg);
    c.field("SelectedImg", &MailItemCtrl::SelectedImg);
    c.field("MailTitle", &MailItemCtrl::MailTitle);
    c.field("MailReceiveTime", &MailItemCtrl::MailReceiveTime);
}

std::shared_ptr<MailItemCtrl> MailItemCtrl::Show(eng::Transform* parent, const std::shared_ptr<MailBoxSceneCtrl>& list) {
    auto row = LogicUtils::AddHotChild<MailItemCtrl>(parent, kPath, false);
    // A row that could not be made is returned as null, which stops the list's loop from adding
    // more.
    if (row) row->initUIPage(list);
    return row;
}

void MailItemCtrl::initUIPage(const std::shared_ptr<MailBoxSceneCtrl>& list) {
    _parentCtrl = list;
    if (!btnClickMask) return;
    std::weak_ptr<MailItemCtrl> weak = std::static_pointer_cast<MailItemCtrl>(shared_from_this());
    // Cleared first so that a second set-up does not make one tap count twice.
    btnClickMask->on_click.remove_all_listeners();
    // The listener lives in the row's own button; a strong pointer in it could keep the row alive
    // through itself.
    btnClickMask->on_click.add_listener([weak] {
        if (auto self = weak.lock()) self->OnClickMail();
    });
}

std::string MailItemCtrl::RowTitle(const std::string& title) {
    // Length is counted in UTF-16 units, not bytes, so a Chinese character counts as one rather
    // than three. A title of exactly kTitleUnits is left whole; the dots come on top of the cut
    // text.
    if (eng::text::u16_len(title) <= kTitleUnits) return title;
    return eng::text::u16_cut(title, kTitleCut) + "...";
}

void MailItemCtrl::RefreshMailData(std::shared_ptr<MailItemData> mail) {
    // The row shares the list's object instead of copying it, so SetIsOpen can later show flags
    // changed elsewhere.
    _curData = std::move(mail);
    refreshUI();
}

void MailItemCtrl::refreshUI() {
    if (!_curData) return;
    UIUtils::SetText(MailReceiveTime, MailDeviceTime(_curData->MailSendTime));
    UIUtils::SetText(MailTitle, RowTitle(_curData->MailTitle));
    SetIsOpen();
}

// Redraws only the two marks that depend on the mail's state, so it can follow a state change
// without setting the texts again.
void MailItemCtrl::SetIsOpen() {
    if (!_curData) return;
    UIUtils::SetShown(ClickedImg, _curData->IsReaded);
    // Despite the field's name, this mark is shown while awards are still waiting and goes away
    // once they are taken.
    UIUtils::SetShown(isGetAward, _curData->AwardPending());
}

void MailItemCtrl::SetSelectedImg(const std::string& mailId) {
    UIUtils::SetShown(SelectedImg, _curData && _curData->MailID == mailId);
}

// Runs on a tap and also from the list, which calls it for the first row after each refresh.
void MailItemCtrl::OnClickMail() {
    auto list = _parentCtrl.lock();
    if (!list || !_curData) return;
    const auto self = std::static_pointer_cast<MailItemCtrl>(shared_from_this());
    list->RefreshSelectedImg(_curData->MailID);
    list->ShowSelectedMailContent(self, _curData);
    // A mail already read needs no state request; its content has been asked for above in either
    // case.
    if (_curData->IsReaded) return;
    std::weak_ptr<MailItemCtrl> weak = self;
    RefreshMailState(MailOperateState::ReadMail, [weak](std::shared_ptr<MailItemData> mail) {
        // The row can be destroyed by a list refresh before the answer comes, in which case there
        // is nothing to redraw.
        auto row = weak.lock();
        if (!row || IsNone(row)) return;
        if (auto parent = row->_parentCtrl.lock()) parent->UpdateMailBoxAfterRead(mail);
        // Rows are reused, so this one may hold another mail by now; SetIsOpen reads the row's
        // current mail and therefore still draws the right marks.
        row->SetIsOpen();
    });
}

// Changes nothing locally until the server has answered. On an error or an incomplete reply the
// flags stay as they were and the completion is not called, so callers may treat the completion as
// success.
void MailItemCtrl::RefreshMailState(MailOperateState operation, Completion done) {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc || !_curData) return eng::log::error(std::string(mail_commands::kState) + ": no server connection");
    // The mail is captured rather than the row, so the answer reaches the mail it was asked for
    // even if the row has been bound to another or destroyed.
    const std::shared_ptr<MailItemData> mail = _curData;
    rpc->RpcWait(
        mail_commands::kState, {{"mailId", mail->MailID}, {"mailOperateState", static_cast<int>(operation)}},
        ZRCallBackobject([mail, done](const eng::Json& reply) {
            const eng::Json* read = MailRequired(reply, mail_commands::kState, "isReaded");
            // The second key is looked for only when the first is there, so one incomplete reply
            // logs one missing key, and a null here covers both cases.
            const eng::Json* taken = read ? MailRequired(reply, mail_commands::kState, "isGetAwards") : nullptr;
            if (!taken) return;
            // The server's values replace the local ones in both directions: 1 sets a flag,
            // anything else clears it.
            mail->IsReaded = LogicUtils::TryGetInt(reply, "isReaded", 0) == 1;
            mail->IsGetAward = LogicUtils::TryGetInt(reply, "isGetAwards", 0) == 1;
            const auto shown = reply.find("AwardsForShow");
            AwardData::List awards = shown != reply.end() ? AwardData::Parse(*shown, "addResource") : AwardData::List{};
            if (!awards.empty()) AwardReceiveDialog::Show(HotBehaviour::LANG(mail_texts::kAwardTitle), awards, false);
            // Comes after the flags are written, because the completions redraw marks and check
            // the badge from them.
            if (done) done(mail);
        }),
        ZRCallBackString([](const std::string& error) { AlertManager::ShowMini(error); }));
}

// ---------------------------------------------------------------- the content page

void MailContentPageCtrl::RegisterMembers(eng::rt::ClassBuilder<MailContentPageCtrl>& c) {
    c.field("AwardParentObj", &MailContentPageCtrl::AwardParentObj);
    c.field("AwardContentPanel", &MailContentPageCtrl::AwardContentPanel);
    c.field("ContentContainer", &MailContentPageCtrl::ContentContainer);
    c.field("AwardContainer", &MailContentPageCtrl::AwardContainer);
    c.field("DeleteBtn", &MailContentPageCtrl::DeleteBtn);
    c.field("ReceiveBtn", &MailContentPageCtrl::ReceiveBtn);
    c.field("AlreadyGetAwardSign", &MailContentPageCtrl::AlreadyGetAwardSign);
    c.field("MailTitle", &MailContentPageCtrl::MailTitle);
    c.field("MailContent", &MailContentPageCtrl::MailContent);
    c.field("TimeTip", &MailContentPageCtrl::TimeTip);
    c.field("DeleteBtnLabel", &MailContentPageCtrl::DeleteBtnLabel);
    c.field("ReceiveBtnLabel", &MailContentPageCtrl::ReceiveBtnLabel);
    c.method("OnClickReceiveBtn", &MailContentPageCtrl::OnClickReceiveBtn);
    c.method("OnClickDeleteBtn", &MailContentPageCtrl::OnClickDeleteBtn);
    c.method("OnClickUrlGoBtn", &MailContentPageCtrl::OnClickUrlGoBtn);
}

std::weak_ptr<MailContentPageCtrl> MailContentPageCtrl::Weak() {
    return std::static_pointer_cast<MailContentPageCtrl>(shared_from_this());
}

void MailContentPageCtrl::RefreshAll(const std::shared_ptr<MailBoxSceneCtrl>& list, const std::shared_ptr<MailItemCtrl>& row,
                                     const std::shared_ptr<MailItemData>& mail) {
    _parentCtrl = list;
    refreshPage(row, mail);
}

void MailContentPageCtrl::refreshPage(const std::shared_ptr<MailItemCtrl>& row, const std::shared_ptr<MailItemData>& mail) {
    // Needed after noMailClear, which hides the container.
    UIUtils::SetShown(ContentContainer, true);
    _mailItemCtrl = row;
    _curMailData = mail;
    // The title is known from the list and shows at once; the text and the awards of the previous
    // mail are removed so they do not stand under the new title while the content loads.
    UIUtils::SetText(MailTitle, mail ? mail->MailTitle : "");
    UIUtils::SetText(MailContent, "");
    if (AwardContainer) TransformHelper::DestroyAllChildren(AwardContainer->transform(), true);
    UIUtils::SetText(DeleteBtnLabel, HotBehaviour::LANG(mail_texts::kDeleteLabel));
    UIUtils::SetText(ReceiveBtnLabel, HotBehaviour::LANG(mail_texts::kReceiveLabel));
    RpcClient* rpc = RpcClient::inst();
    if (!rpc || !mail) return eng::log::error(std::string(mail_commands::kContent) + ": no server connection");
    const auto weak = Weak();
    // Copied to recognise the answer later: after tapping mail A and then B, the reply for A finds
    // B's id on the page and is dropped.
    const std::string id = mail->MailID;
    rpc->RpcWait(
        mail_commands::kContent, {{"mailId", id}}, ZRCallBackobject([weak, id](const eng::Json& reply) {
            auto self = weak.lock();
            // A late answer for a mail no longer shown changes nothing.
            if (!self || IsNone(self) || !self->_curMailData || self->_curMailData->MailID != id) return;
            self->OnContent(reply);
        }),
        ZRCallBackString([](const std::string& error) { AlertManager::ShowMini(error); }));
}

// Needs _curMailData to be set, which the callback in refreshPage has checked. A missing required
// key leaves the page as it is; the awards may be absent and then count as an empty list.
void MailContentPageCtrl::OnContent(const eng::Json& reply) {
    const char* cmd = mail_commands::kContent;
    const eng::Json* head = MailRequired(reply, cmd, "content_head");
    // Each lookup depends on the one before it, so the first missing key is logged and the final
    // pointer is null if any of the four is missing.
    const eng::Json* body = head ? MailRequired(reply, cmd, "content_body") : nullptr;
    const eng::Json* footer = body ? MailRequired(reply, cmd, "content_footer") : nullptr;
    const eng::Json* interval = footer ? MailRequired(reply, cmd, "intervalTime") : nullptr;
    if (!interval) return;
    FormatMailContent(ZRJson::ToText(*head), ZRJson::ToText(*body), ZRJson::ToText(*footer), _curMailData->MailSendTime);
    ShowMailTimeTip(LogicUtils::TryGetLong(reply, "intervalTime", 0));
    const auto awards = reply.find("mailAwards");
    ShowMailAwardInfo(awards != reply.end() ? AwardData::Parse(*awards, "previewResource") : AwardData::List{});
    SetButtons();
}

// Delete and receive exclude each other. Awards waiting show only receive; awards taken show
// delete and the taken sign; a read mail without awards shows only delete, and an unread one shows
// nothing.
void MailContentPageCtrl::SetButtons() {
    const bool finished = _curMailData && _curMailData->Finished();
    const bool pending = _curMailData && _curMailData->AwardPending();
    UIUtils::SetShown(DeleteBtn, finished);
    UIUtils::SetShown(ReceiveBtn, pending);
    UIUtils::SetShown(AlreadyGetAwardSign, _curMailData && _curMailData->IsAward && _curMailData->IsGetAward);
}

// Builds the text with footer and date pushed to the right by leading spaces, because one text
// component holds all parts. With width 400, a space of 20, a footer of 100 and a date of 160, the
// footer gets 300 / 20 - 1 = 14 spaces and the date 240 / 20 = 12.
std::string MailContentPageCtrl::Compose(const std::string& head, const std::string& body, const std::string& footer,
                                         const std::string& date, float width, float space, float footerWidth,
                                         float dateWidth) {
    // A space of no width would divide by zero: then nothing pads.
    const auto fit = [&](float left) { return space > 0 ? static_cast<int>(std::trunc(left / space)) : 0; };
    // A footer wider than the line gives a negative number, and MailSpaces then adds nothing.
    const int footerPad = space > 0 ? fit(width - footerWidth) - 1 : 0;
    return head + "\n\n" + kIdeographicSpace + body + "\n\n" + MailSpaces(footerPad) + footer + "\n" +
           MailSpaces(fit(width - dateWidth)) + date;
}

// Measures the parts with the mail's own text component, so font and size are those of the final
// text.
void MailContentPageCtrl::FormatMailContent(const std::string& head, const std::string& body, const std::string& footer,
                                            int64_t sendTime) {
    if (!MailContent) return;
    const std::string date = MailDeviceTime(sendTime);
    const auto* rect = MailContent->owner().get<eng::LayoutRect>();
    // Without a layout rectangle the width is 0, the paddings come out at zero or below, and
    // footer and date start at the left.
    const float width = rect ? rect->rect().width : 0.0f;
    const auto measure = [this](const std::string& text) {
        // Measuring overwrites the visible text, so the composed text must be set after the last
        // measurement.
        MailContent->set_text(text);
        return MailContent->preferred_width();
    };
    const float space = measure(kIdeographicSpace), footerWidth = measure(footer), dateWidth = measure(date);
    MailContent->set_text(checkUrlToGo(Compose(head, body, footer, date, width, space, footerWidth, dateWidth)));
}

// Returns the text without its link marks, and the link. The marked address stays readable: "see
// ", start mark, "abc", end mark gives "see abc" and "abc". Only the first pair supplies the link,
// though the marks of later pairs are removed too.
std::pair<std::string, std::string> MailContentPageCtrl::SplitLink(std::string_view text) {
    static const std::string start = "<urlStart>", end = "<urlEnd>";
    std::string url;
    const size_t s = text.find(start);
    if (s != std::string_view::npos) {
        const size_t from = s + start.size();
        // The search begins behind the start mark, so an end mark standing earlier in the text is
        // not taken as its partner.
        const size_t e = text.find(end, from);
        // Marks out of order or unmatched give no link.
        if (e != std::string_view::npos) url = std::string(text.substr(from, e - from));
    }
    std::string out(text);
    // Removing one mark can join the text around it into another: repeat until none is left.
    for (bool removed = true; removed;) {
        removed = false;
        // For example, an end mark placed inside a start mark: the first round removes the end
        // mark and so completes the start mark, the second removes that, and the third finds
        // nothing. Each removal shortens the text, so the loop ends.
        for (const std::string* mark : {&start, &end})
            for (size_t at; (at = out.find(*mark)) != std::string::npos; removed = true) out.erase(at, mark->size());
    }
    return {out, url};
}

std::string MailContentPageCtrl::checkUrlToGo(const std::string& text) {
    if (text.find(_urlStartStr) == std::string::npos) {
        // Forgets the link of the mail shown before; otherwise the go button would still open it.
        _urlToGo.clear();
        return text;
    }
    auto [shown, url] = SplitLink(text);
    _urlToGo = std::move(url);
    return shown;
}

void MailContentPageCtrl::OnClickUrlGoBtn() {
    // An empty link means the current text had no complete pair of marks, and the tap does
    // nothing.
    if (!_urlToGo.empty()) OutsideLink::Open(_urlToGo);
}

void MailContentPageCtrl::ShowMailTimeTip(int64_t intervalSeconds) {
    constexpr int64_t day = 86400;
    // Rounds up to whole days: 1 second and 86400 seconds both give 1, 86401 gives 2, and zero or
    // a negative interval gives 0.
    const int64_t days = intervalSeconds > 0 ? (intervalSeconds + day - 1) / day : 0;
    UIUtils::SetText(TimeTip, CompositeFormat::FillPlaceholders(HotBehaviour::LANG(mail_texts::kExpiry), {std::to_string(days)}));
}

void MailContentPageCtrl::ShowMailAwardInfo(const std::vector<std::shared_ptr<AwardData>>& awards) {
    const bool award = _curMailData && _curMailData->IsAward;
    // The mail's own flag decides whether the award area shows, not the number of awards in the
    // reply.
    UIUtils::SetShown(AwardParentObj, award);
    if (!award || !AwardContainer) return;
    for (const auto& a : awards)
        AwardResItemCtrl::Show(&AwardContainer->transform(), a, true, nullptr, false, true, true, nullptr);
    // Done after the items are added, so the scroll control works with the full content.
    if (auto* scroll = AwardContentPanel ? AwardContentPanel->get<ScrollRectCtrl>() : nullptr) scroll->SetConnectSizeDelta();
}

void MailContentPageCtrl::OnClickReceiveBtn() {
    // The state request is made by the row, so nothing can be taken without one; a mail whose
    // awards are already taken is not asked for again.
    if (!_curMailData || !_mailItemCtrl || _curMailData->IsGetAward) return;
    const auto weak = Weak();
    _mailItemCtrl->RefreshMailState(MailOperateState::ReceiveMailAward, [weak](std::shared_ptr<MailItemData> mail) {
        auto self = weak.lock();
        if (!self || IsNone(self)) return;
        self->_curMailData = mail;
        if (auto list = self->_parentCtrl.lock()) list->UpdateMailBoxAfterRead(mail);
        // The same picture SetButtons gives for a mail whose awards are taken.
        UIUtils::SetShown(self->DeleteBtn, true);
        UIUtils::SetShown(self->AlreadyGetAwardSign, true);
        UIUtils::SetShown(self->ReceiveBtn, false);
        // The row's mark for waiting awards goes out, as the flags are already updated at this
        // point.
        if (self->_mailItemCtrl) self->_mailItemCtrl->SetIsOpen();
    });
}

void MailContentPageCtrl::OnClickDeleteBtn() {
    if (!_mailItemCtrl) return;
    const auto weak = Weak();
    _mailItemCtrl->RefreshMailState(MailOperateState::DeleteMail, [weak](std::shared_ptr<MailItemData> mail) {
        auto self = weak.lock();
        if (!self || IsNone(self)) return;
        self->_curMailData = mail;
        // The deleted mail is not removed from the local list; the fresh list replaces it, and if
        // mails remain, its refresh selects the first row and so fills the page again.
        if (auto list = self->_parentCtrl.lock()) list->getInitMailsData();
        self->clear();
    });
}

// Empties texts, awards and buttons but leaves the container's visibility to the caller:
// noMailClear hides it, while after a single deletion it stays for the next mail.
void MailContentPageCtrl::clear() {
    if (AwardContainer) TransformHelper::DestroyAllChildren(AwardContainer->transform());
    UIUtils::SetShown(DeleteBtn, false);
    UIUtils::SetShown(AlreadyGetAwardSign, false);
    UIUtils::SetShown(ReceiveBtn, false);
    UIUtils::SetText(MailContent, "");
    UIUtils::SetText(TimeTip, "");
    UIUtils::SetText(MailTitle, "");
}
