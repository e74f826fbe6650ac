/*
 * Builds the login notices into tabs and shows the text of the chosen one. Show sends the request;
 * OnNoticeReply makes a tab per element, then selects the first. A selection goes from the tab
 * back to the board: the tab hands its own NoticeData to NoticeCtrl::RefreshNoticeContent, which
 * updates the select flags and fills the texts, so the first tab and a clicked one take the same
 * path. Tabs find the board through the static slot, which GetInstance sets before it returns.
 */
#include "services/notice/NoticeCtrl.h"

#include "data/ZRResourcesHelper.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/ui/rect.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/TransformHelper.h"
#include "framework/ZRJson.h"
#include "net/RpcHttpClient.h"
#include "ui/core/UIRoot.h"

void NoticeTitleItemCtrl::RegisterMembers(eng::rt::ClassBuilder<NoticeTitleItemCtrl>& c) {
    c.field("imgFlag", &NoticeTitleItemCtrl::imgFlag);
    c.field("title", &NoticeTitleItemCtrl::title);
    c.field("BgImage", &NoticeTitleItemCtrl::BgImage);
    c.method("OnClickItem", &NoticeTitleItemCtrl::OnClickItem);
}

void NoticeCtrl::RegisterMembers(eng::rt::ClassBuilder<NoticeCtrl>& c) {
    c.field("goMask", &NoticeCtrl::goMask);
    c.field("imgClose", &NoticeCtrl::imgClose);
    c.field("goNoticeListAnchor", &NoticeCtrl::goNoticeListAnchor);
    c.field("txtTitle", &NoticeCtrl::txtTitle);
    c.field("txtContent", &NoticeCtrl::txtContent);
    c.field("txtFooter", &NoticeCtrl::txtFooter);
}

namespace {

std::weak_ptr<NoticeCtrl>& NoticeBoardSlot() {
    struct Tag;
    return eng::reset_static<std::weak_ptr<NoticeCtrl>, Tag>();
}

void SetNoticeText(const eng::Ref<eng::Text>& text, const std::string& value) {
    if (text) text->set_text(value);
}

// A key that is absent reads as its own name, a null one as "".
std::string NoticeField(const eng::Json& element, const char* key) {
    // An element that is no object gives the key name for each field asked of it. {"title": "Hi",
    // "footer": null} gives the title Hi, an empty footer, and the words header and content for
    // the other two.
    if (!element.is_object()) return key;
    auto it = element.find(key);
    if (it == element.end()) return key;
    return it->is_null() ? std::string() : ZRJson::ToText(*it);
}

}  // namespace

// ---------------------------------------------------------------- title tab

std::shared_ptr<NoticeTitleItemCtrl> NoticeTitleItemCtrl::Create(eng::Transform* parent) {
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(parent, PATH);
    if (!go) return nullptr;
    auto item = HotGameObjectExt::GetHotComponent<NoticeTitleItemCtrl>(*go);
    if (!item || IsNone(item)) {
        eng::log::error(std::string(PATH) + " carries no NoticeTitleItemCtrl");
        // The object was already added under the parent, so it is removed again before giving up.
        eng::destroy_now(*go);
        return nullptr;
    }
    eng::Transform& t = go->transform();
    t.set_local_position({0, 0, 0});
    t.set_local_scale({1, 1, 1});
    if (auto* rect = eng::LayoutRect::of(*go)) rect->set_size_delta({100, 146});
    item->Init();
    return item;
}

void NoticeTitleItemCtrl::RefreshUI(const NoticeData& noticeData) {
    // The tab keeps its own copy, because the record OnNoticeReply passes is a local that ends
    // with the loop step.
    _noticeData = noticeData;
    SetNoticeText(title, noticeData.title);
}

void NoticeTitleItemCtrl::RefreshNoticeContent() {
    if (auto board = NoticeCtrl::GetInstance()) board->RefreshNoticeContent(_noticeData);
}

void NoticeTitleItemCtrl::SetSelectFlag(bool select) {
    // The flag is kept even without a background image, since OnClickItem reads it to ignore a
    // click on the tab already shown.
    _select = select;
    if (BgImage) ZRResourcesHelper::LoadSpriteToImage(BgImage.get(), "CommonAtlas", select ? "btn_5" : "btn_6");
}

void NoticeTitleItemCtrl::OnClickItem() {
    if (!_select) RefreshNoticeContent();
}

// ---------------------------------------------------------------- board

std::shared_ptr<NoticeCtrl> NoticeCtrl::Existing() {
    auto board = NoticeBoardSlot().lock();
    return board && !IsNone(board) ? board : nullptr;
}

std::shared_ptr<NoticeCtrl> NoticeCtrl::GetInstance() {
    if (auto board = Existing()) return board;
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(UIRootCtrl::DefaultPanel(), PATH);
    if (!go) return nullptr;
    auto board = HotGameObjectExt::GetHotComponent<NoticeCtrl>(*go);
    if (!board || IsNone(board)) {
        eng::log::error(std::string(PATH) + " carries no NoticeCtrl");
        eng::destroy_now(*go);
        return nullptr;
    }
    NoticeBoardSlot() = board;
    // Hidden until OnNoticeReply switches it on, so a new board waiting for its reply is not seen.
    go->set_active(false);
    board->Init();
    return board;
}

void NoticeCtrl::Init() {
    std::weak_ptr<NoticeCtrl> weak = std::static_pointer_cast<NoticeCtrl>(shared_from_this());
    auto close = [weak] {
        // The locked pointer keeps the script alive until DestroySelf has returned, though that
        // call destroys the board's object.
        if (auto self = weak.lock(); self && !IsNone(self)) self->DestroySelf();
    };
    if (goMask) LogicUtils::SetClickTrigger(*goMask, true, close);
    if (imgClose) LogicUtils::SetClickTrigger(imgClose->owner(), true, close);
}

void NoticeCtrl::DestroySelf() {
    if (gameObject) eng::destroy_now(*gameObject);
    NoticeBoardSlot().reset();
}

void NoticeCtrl::Show() {
    std::weak_ptr<NoticeCtrl> weak = std::static_pointer_cast<NoticeCtrl>(shared_from_this());
    RpcHttpClient::inst()->RpcHttpWait(
        notice_commands::kLogonNotice, eng::Json(),
        [weak](const eng::Json& reply) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnNoticeReply(reply);
        },
        [](const std::string& error) { eng::log::error(std::string(notice_commands::kLogonNotice) + ": " + error); });
}

void NoticeCtrl::OnNoticeReply(const eng::Json& reply) {
    // Hides without destroying, so a later Show can bring the same board back without making its
    // template again.
    if (reply.is_string() && reply.get<std::string>() == "NO_NOTICE") {
        if (gameObject) gameObject->set_active(false);
        return;
    }
    if (gameObject) gameObject->set_active(true);
    if (goNoticeListAnchor) TransformHelper::DestroyAllChildren(goNoticeListAnchor->transform(), true);
    // Objects and pointers go together: a leftover entry would shift the positions that
    // NoticeData::index is compared with.
    lstNoticeTitleItemCtrl.clear();
    if (!reply.is_array()) {
        eng::log::error(std::string(notice_commands::kLogonNotice) + ": a reply that is no list");
        return;
    }
    int32_t i = 0;
    for (const eng::Json& element : reply) {
        auto tab = NoticeTitleItemCtrl::Create(goNoticeListAnchor ? &goNoticeListAnchor->transform() : nullptr);
        if (!tab) return;
        lstNoticeTitleItemCtrl.push_back(tab);
        NoticeData data;
        // index equals the tab's position in lstNoticeTitleItemCtrl, since each step adds one tab
        // and one number; RefreshNoticeContent selects by that match.
        data.index = i++;
        data.title = NoticeField(element, "title");
        data.header = NoticeField(element, "header");
        data.content = NoticeField(element, "content");
        data.footer = NoticeField(element, "footer");
        tab->RefreshUI(data);
    }
    // Selection waits for the whole list because it sets the flag and background of each tab; tabs
    // added after it would miss their unselected look.
    if (!lstNoticeTitleItemCtrl.empty()) lstNoticeTitleItemCtrl.front()->RefreshNoticeContent();
}

void NoticeCtrl::RefreshNoticeContent(const NoticeData& noticeData) {
    // One pass clears the old selection and sets the new: with three tabs and index 1 the flags
    // become false, true, false.
    for (size_t k = 0; k < lstNoticeTitleItemCtrl.size(); ++k)
        if (lstNoticeTitleItemCtrl[k]) lstNoticeTitleItemCtrl[k]->SetSelectFlag(static_cast<int32_t>(k) == noticeData.index);
    SetNoticeText(txtTitle, noticeData.title);
    SetNoticeText(txtContent, noticeData.header + "\n\n" + noticeData.content + "\n\n");
    SetNoticeText(txtFooter, noticeData.footer);
}
