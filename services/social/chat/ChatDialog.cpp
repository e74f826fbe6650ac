/*
 * Runs the chat window: a dialog with four tabs, the pages of the public channels and the items
 * that each show one message. The tab list gets its pages from CreatePage; opening a tab makes its
 * page enter the channel in ChatSystem and refill its grid. New messages reach an enabled page
 * through ChatSystem::onChatUpdate. Both paths end in AddChatMessage, which builds the item, adds
 * a time stamp after a long gap and inserts at index 0. The dialog listens for red dot and view
 * changes only between being shown and being hidden or disposed.
 */
#include "services/social/chat/ChatDialog.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/log.h"
#include "engine/ui/rect.h"
#include "framework/CompositeFormat.h"
#include "framework/HotGameObjectExt.h"
#include "framework/ZRUtilTime.h"
#include "player/Player.h"
#include "player/PlayerHeadCtrl.h"
#include "services/social/friends/PlayerHeadBoxCtrl.h"
#include "services/reddot/RedDotManager.h"
#include "services/reddot/RedDotNodes.h"
#include "services/social/chat/ChatSendRules.h"
#include "ui/alerts/AlertManager.h"
#include "ui/bindings/generated/Chat.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/lists/UIGrid.h"
#include "ui/scroll/UIScrollRect.h"
#include "ui/text/OutsideText.h"
#include "ui/widgets/ChoiceWidgets.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabel.h"

namespace {

// A new instance of `path` under `parent` with its script T; none (logged) without the template.
template <class T>
std::shared_ptr<T> ChatDialogMake(eng::Transform* parent, const char* path) {
    eng::Ref<eng::SceneObject> go = UIUtils::CreateGameObject(parent, path);
    if (!go) {
        eng::log::error(std::string("chat: no template ") + path);
        return nullptr;
    }
    return HotGameObjectExt::RequireHotComponent<T>(*go);
}

// Takes every item out of the grid and destroys it.
void ChatDialogEmpty(UIGrid& grid) {
    while (grid.Count() > 0) grid.RemoveAt(grid.Count() - 1);
}

// A script's binding over its own object; none (logged) when a child is missing.
template <class W>
std::shared_ptr<W> ChatItemBinding(UIBase& item, const char* name) {
    if (!item.gameObject) return nullptr;
    // A failed bind ends as a null wrapper, which the scripts test before each use, so a broken
    // template gives an inert item instead of an exception in the caller.
    try {
        return W::BindValue(*item.gameObject);
    } catch (const eng::Exception& e) {
        eng::log::error(std::string(name) + ": " + e.message());
        return nullptr;
    }
}

// Called before the grid takes the item, so it enters at y = -500 and not where its template
// placed it.
void ChatDialogPark(UIBase& item) {
    if (eng::LayoutRect* r = item.rectTransform()) r->set_anchored_position({0, -500});
}

}  // namespace

// ---------------------------------------------------------------- the dialog

void ChatDialog::RegisterMembers(eng::rt::ClassBuilder<ChatDialog>& c) {
    // OnShown reads this flag to choose between the private and the world tab.
    UIParamAttribute::Mark(0, &ChatDialog::isPrivateChat, "isPrivateChat");
    c.field("isPrivateChat", &ChatDialog::isPrivateChat);
}

void ChatDialog::OnInit() {
    namespace t = chat_dialog_texts;
    // The position is the tab index. RenderTab takes its titles from here, and CreatePage and
    // kPrivateTab must use the same order.
    channels = {LANG(t::kAll), LANG(t::kWorld), LANG(t::kSystem), LANG(t::kPrivate)};
    if (!gameObject) return;
    eng::Ref<eng::SceneObject> go = UIUtils::CreateGameObject(&gameObject->transform(), kPath);
    if (!go) return eng::log::error(std::string("ChatDialog: no template ") + kPath);
    try {
        wrapper = UIWrapper::UIWrapper_ChatDialog::BindValue(*go);
    } catch (const eng::Exception& e) {
        eng::log::error("ChatDialog: " + e.message());
        wrapper.reset();
    }
    if (!wrapper) return;
    set_content(wrapper->gameObject.get());
    // The handler holds a weak pointer, so the button neither keeps the dialog alive nor calls one
    // that is gone.
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    if (auto close = wrapper->closeBtn.lock())
        close->onClick().add_listener([weak] {
            if (auto self = std::dynamic_pointer_cast<ChatDialog>(weak.lock()); !IsNone(self)) self->Hide();
        });
    if (auto tabs = wrapper->channels.lock()) {
        // The renderer and the page factory must be in place before OnShown sets the tab count,
        // which builds the buttons.
        tabs->itemRenderer.AddListener(ENG_METHOD(this, ChatDialog::RenderTab));
        tabs->AddCreatePage(ENG_METHOD(this, ChatDialog::CreatePage));
        tabs->onClick.AddListener(ENG_METHOD(this, ChatDialog::OnTabClick));
    }
}

void ChatDialog::RenderTab(int index, UIBase* item) {
    if (!item || index < 0 || index >= static_cast<int>(channels.size())) return;
    // Rendering switches the dot off on every tab, so OnShown has to call RefreshPrivateDot after
    // setting the count.
    item->set_reddot(false);
    item->set_title(channels[static_cast<size_t>(index)]);
}

std::shared_ptr<UIBase> ChatDialog::CreatePage(int index) {
    if (!wrapper || !wrapper->GO_pages) return nullptr;
    eng::Transform* parent = &wrapper->GO_pages->transform();
    auto self = std::static_pointer_cast<UIDialog>(shared_from_this());
    // Tabs 0 to 2 share one page class and differ only in the channel, so index 1 makes a world
    // page. The private tab has a class of its own, and any other index gets no page.
    static constexpr ChatChannel kChannels[3] = {ChatChannel::CHANNEL_ALL, ChatChannel::CHANNEL_WORLD,
                                                 ChatChannel::CHANNEL_SYS};
    if (index >= 0 && index < 3) return CommonChannelPage::Create(parent, self, kChannels[index]);
    if (index != kPrivateTab) return nullptr;
    return PrivateChannelPage::Create(parent, self);
}

void ChatDialog::OnTabClick(int index, UIBase*) {
    auto tabs = wrapper ? wrapper->channels.lock() : nullptr;
    if (!tabs) return;
    UIBase* page = nullptr;
    try {
        // A tab without a page throws here, and then there is nothing to open.
        page = tabs->GetPage(index);
    } catch (const eng::KeyNotFoundError&) {
        return;
    }
    // A null page fails both casts and is passed over.
    if (auto* common = dynamic_cast<CommonChannelPage*>(page)) common->OpenPage();
    else if (auto* priv = dynamic_cast<PrivateChannelPage*>(page)) priv->OpenPage();
}

void ChatDialog::OpenTab(int index) {
    auto tabs = wrapper ? wrapper->channels.lock() : nullptr;
    if (!tabs) return;
    tabs->SetSelectedIndex(index);
    // Runs the click handler directly, so a tab opened from code enters its channel and fills its
    // page just as a tapped one does.
    OnTabClick(index, tabs->GetItemByIndex(index));
}

void ChatDialog::OnShown() {
    auto tabs = wrapper ? wrapper->channels.lock() : nullptr;
    if (tabs) {
        // New tab buttons, and every page of the last show disposed.
        tabs->set_Count(4);
        OpenTab(isPrivateChat ? kPrivateTab : kWorldTab);
    }
    // Must follow the tab setup above, which creates the buttons with their dots off.
    RefreshPrivateDot();
    // The flag keeps a second show without a hide in between from adding the same listeners twice.
    if (!subscribed) {
        RedDotManager::privateChat().onChanged += ENG_METHOD(this, ChatDialog::RefreshPrivateDot);
        UIRoot::onViewChanged().AddListener(ENG_METHOD(this, ChatDialog::OnViewChanged));
        subscribed = true;
    }
}

// The argument is ignored and the flag read afresh, so the method serves both as the event's
// handler and as a direct call from OnShown.
void ChatDialog::RefreshPrivateDot(bool) {
    auto tabs = wrapper ? wrapper->channels.lock() : nullptr;
    if (UIBase* item = tabs ? tabs->GetItemByIndex(kPrivateTab) : nullptr)
        item->set_reddot(RedDotManager::privateChat().flag());
}

void ChatDialog::OnViewChanged(const std::shared_ptr<UIView>&, const std::shared_ptr<UIView>&) { Hide(); }

// May be called repeatedly: both hiding and disposing come here, and the flag turns the second
// call into a no-op.
void ChatDialog::Unsubscribe() {
    if (!subscribed) return;
    RedDotManager::privateChat().onChanged -= ENG_METHOD(this, ChatDialog::RefreshPrivateDot);
    UIRoot::onViewChanged().RemoveListener(ENG_METHOD(this, ChatDialog::OnViewChanged));
    subscribed = false;
}

void ChatDialog::OnDispose() {
    // Covers a dialog disposed without being hidden, whose handlers would otherwise stay
    // registered with the red dot and the UI root.
    Unsubscribe();
    UIDialog::OnDispose();
}

void ChatDialog::OnHide() {
    Unsubscribe();
    // Left set, the flag would stop the mini chat's unread count for good;
    // the world channel is where the mini chat listens.
    auto chat = ChatSystem::Instance();
    if (IsNone(chat)) return;
    chat->IsPrivateChatOpen(false);
    chat->EnterChannel(ChatChannel::CHANNEL_WORLD, nullptr);
}

// ---------------------------------------------------------------- a public page

void CommonChannelPage::RegisterMembers(eng::rt::ClassBuilder<CommonChannelPage>& c) {
    c.field("channel", &CommonChannelPage::channel);
    c.field("lastStamp", &CommonChannelPage::lastStamp);
    c.method("OpenPage", &CommonChannelPage::OpenPage);
}

std::shared_ptr<CommonChannelPage> CommonChannelPage::Create(eng::Transform* parent,
                                                             const std::shared_ptr<UIDialog>& dialog,
                                                             ChatChannel channel) {
    auto page = ChatDialogMake<CommonChannelPage>(parent, kPath);
    if (!page) return nullptr;
    // The dialog and channel are set before Bind and before the first OpenPage. The dialog is
    // later handed to AddChatMessage, so that the player box can close it.
    page->dialog = dialog;
    page->channel = static_cast<int32_t>(channel);
    page->Bind(eng::rt::Args{});
    return page;
}

void CommonChannelPage::OnCreate() {
    wrapper = ChatItemBinding<UIWrapper::UIWrapper_CommonChannelPage>(*this, "CommonChannelPage");
    if (!wrapper) return;
    // The scroll's loading action asks for earlier messages; OnLoad receives the callback that
    // reports the loading as finished.
    if (auto scroll = wrapper->scroll.lock()) scroll->loadingAction.AddListener(ENG_METHOD(this, CommonChannelPage::OnLoad));
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    if (auto send = wrapper->sendBtn.lock())
        send->onClick().add_listener([weak] {
            if (auto self = std::dynamic_pointer_cast<CommonChannelPage>(weak.lock()); !IsNone(self)) self->OnSend();
        });
}

// Nothing to do here: Create sets the fields, and OpenPage fills the grid.
void CommonChannelPage::OnBind() {}

// Gives plain null when any link from wrapper to grid is missing, so callers need only one test.
std::shared_ptr<UIGrid> CommonChannelPage::Grid() const {
    auto scroll = wrapper ? wrapper->scroll.lock() : nullptr;
    auto grid = scroll ? scroll->grid.lock() : nullptr;
    return IsNone(grid) ? nullptr : grid;
}

void CommonChannelPage::OnEnable() {
    // Guards against a double subscription, which would show each new message twice.
    if (listening) return;
    ChatSystem::onChatUpdate() += ENG_METHOD(this, CommonChannelPage::OnChatUpdate);
    listening = true;
}

void CommonChannelPage::OnDisable() {
    if (listening) {
        ChatSystem::onChatUpdate() -= ENG_METHOD(this, CommonChannelPage::OnChatUpdate);
        listening = false;
    }
    // The grid is emptied here and filled again by OpenPage. A disable can also come while the
    // scene is torn down, so the grid's object is checked before its items are removed.
    if (auto grid = Grid(); grid && grid->gameObject && !grid->gameObject->destroyed()) ChatDialogEmpty(*grid);
}

void CommonChannelPage::OnChatUpdate(const ChatSystem::Record& message) {
    if (!message) return;
    // The "all" page takes a message of any channel; another page takes only its own, so the world
    // page skips a CHANNEL_SYS message.
    if (Channel() == ChatChannel::CHANNEL_ALL || Channel() == message->channel) AddMessage(message);
}

void CommonChannelPage::OpenPage() {
    auto chat = ChatSystem::Instance();
    if (IsNone(chat)) return;
    chat->EnterChannel(Channel(), nullptr);
    if (wrapper) {
        if (wrapper->InputField_content) wrapper->InputField_content->set_text("");
        // The system channel is read-only for the player, so its page hides the input box.
        UIUtils::SetShown(wrapper->GO_input, Channel() != ChatChannel::CHANNEL_SYS);
    }
    Fill();
}

void CommonChannelPage::Fill() {
    auto grid = Grid();
    if (!grid) return;
    ChatDialogEmpty(*grid);
    auto chat = ChatSystem::Instance();
    if (IsNone(chat)) return;
    ChatSystem::Records list = chat->GetChatDataListByChannel(Channel(), GetChatInfoType::NEW, false);
    if (!list.empty()) {
        // Both times come from the list as ChatSystem delivered it, before the sort below. OnLoad
        // uses CurBeginTime as the point before which it asks for more. An empty list leaves both
        // as they were.
        chat->CurBeginTime = list.front()->createTime;
        chat->CurEndTime = list.back()->createTime;
    }
    // Oldest first, because each insertion at index 0 pushes the earlier ones back and so leaves
    // the newest in front. Equal times are ordered by id as text, where "10" comes before "9".
    std::stable_sort(list.begin(), list.end(), [](const ChatSystem::Record& a, const ChatSystem::Record& b) {
        return a->createTime != b->createTime ? a->createTime < b->createTime : a->id < b->id;
    });
    for (const auto& m : list) AddMessage(m);
}

void CommonChannelPage::AddMessage(const ChatSystem::Record& message) {
    // lastStamp goes by reference, so the time of one message carries over to the next call,
    // whether that comes from Fill or from a live update.
    if (auto grid = Grid()) AddChatMessage(*grid, message, lastStamp, kStampGap, &dialog);
}

// Builds the item for one message and inserts it, with a stamp if the gap calls for one. A null
// boxOwner leaves the heads without a click action. If the item's template is missing, nothing is
// added and lastStamp stays as it was.
void AddChatMessage(UIGrid& grid, const ChatSystem::Record& message, int32_t& lastStamp, int32_t gap,
                    const std::shared_ptr<UIDialog>* boxOwner) {
    if (!message || !grid.transform) return;
    eng::Transform* parent = grid.transform.get();
    std::shared_ptr<UIBase> item;
    if (message->pidSender == Player::LocalPlayer().PlayerID()) {
        auto self = ChatDialogMake<SelfMessageItem>(parent, SelfMessageItem::kPath);
        if (!self) return;
        // The data must be set before Bind, because OnBind lays the item out from it and Layout
        // does nothing without it.
        self->data = message;
        self->Bind(eng::rt::Args{});
        item = self;
    } else {
        auto other = ChatDialogMake<MessageItem>(parent, MessageItem::kPath);
        if (!other) return;
        other->data = message;
        // Messages under this nickname get no click action, so no player box opens for them.
        if (boxOwner && message->sendPlayerNickName != "管理员") {
            const std::string sender = message->pidSender;
            // Held weakly, so an item or an open player box does not keep the dialog alive. If the
            // dialog still exists when the box calls back, it is hidden.
            std::weak_ptr<UIDialog> owner = *boxOwner;
            eng::Ref<eng::SceneObject> anchor = other->gameObject;
            other->onHeadClick = [sender, owner, anchor] {
                if (auto box = PlayerHeadBoxCtrl::GetInstance())
                    box->Show(
                        sender, anchor, nullptr,
                        [owner] {
                            if (auto d = owner.lock(); !IsNone(d)) d->Hide();
                        },
                        false);
            };
        }
        other->Bind(eng::rt::Args{});
        item = other;
    }
    ChatDialogPark(*item);
    // The widening to 64 bits keeps the difference of two 32-bit times from overflowing. The test
    // is strict: with a gap of 300 and lastStamp 1000, a message at 1300 gets no stamp and one at
    // 1301 does.
    if (static_cast<int64_t>(message->createTime) - lastStamp > gap) {
        if (eng::Ref<eng::SceneObject> go = UIUtils::CreateGameObject(parent, CommonChannelPage::kStampPath)) {
            try {
                auto stamp = UIWrapper::UIWrapper_ChatTimeStampItem::BindValue(*go);
                if (auto title = stamp->title.lock())
                    title->set_content(ZRUtilTime::TimeMan(ZRUtilTime::GetTimeZone(), message->createTime,
                                                           CommonChannelPage::kStampPattern));
            } catch (const eng::Exception& e) {
                // Only the text is lost here; the stamp object still goes into the grid.
                eng::log::error(std::string("chat stamp: ") + e.message());
            }
            std::shared_ptr<UIBase> stampItem = HotGameObjectExt::GetHotComponent<UIBase>(*go);
            // The grid holds UIBase items, so a template without a script of its own gets a plain
            // one.
            if (IsNone(stampItem)) stampItem = HotGameObjectExt::AddHotComponent<UIBase>(*go);
            ChatDialogPark(*stampItem);
            // Goes in before the message, which then takes index 0 and moves the stamp to index 1,
            // between it and the older messages.
            grid.Insert(0, stampItem);
        } else {
            eng::log::error(std::string("chat: no template ") + CommonChannelPage::kStampPath);
        }
    }
    // Updated for each message added, stamped or not, so the gap runs from the previous message
    // and not from the last stamp. With a gap of 300, messages at 1000, 1200 and 1400 get no stamp
    // between them.
    lastStamp = message->createTime;
    grid.Insert(0, item);
}

void CommonChannelPage::OnLoad(ZRCallBackVoid done) {
    auto chat = ChatSystem::Instance();
    if (IsNone(chat)) return;
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    chat->GetChatMsgFromNet(Channel(), GetChatInfoType::BEFOR, chat->CurBeginTime, [weak, done] {
        // Called before the page is looked up, so the loading ends even if the page has gone
        // meanwhile. Fill then rebuilds the whole grid instead of adding only the new messages.
        if (done) done();
        if (auto self = std::dynamic_pointer_cast<CommonChannelPage>(weak.lock()); !IsNone(self)) self->Fill();
    });
}

void CommonChannelPage::OnSend() {
    if (!wrapper || !wrapper->InputField_content) return;
    eng::InputField& input = *wrapper->InputField_content;
    // What is sent is the text CheckContent returns, not the raw input; without a result nothing
    // is sent and the input stays.
    const std::optional<std::string> content = ChatSendRules::CheckContent(input.text());
    if (!content) return;
    // A level refusal clears the input, while the interval refusal below keeps the text so that
    // the player can send it again later. If the configured limit cannot be read, the alert shows
    // an empty text in its place.
    if (!ChatSendRules::CheckLevel(ChatSendRules::Kind::Public)) {
        const auto limit = ChatSendRules::ConfigInt(ChatSendRules::kWorldLevelKey);
        AlertManager::ShowMini(CompositeFormat::FillPlaceholders(LANG(chat_dialog_texts::kLevelLimit),
                                                                 {limit ? std::to_string(*limit) : std::string()}));
        input.set_text("");
        return;
    }
    if (!ChatSendRules::CheckInterval(ChatSendRules::Kind::Public, lastSendMsgTime)) {
        AlertManager::ShowMini(LANG(chat_dialog_texts::kWaitMore));
        return;
    }
    auto chat = ChatSystem::Instance();
    if (IsNone(chat)) return;
    // The message goes to the world channel from whichever public page it is sent, so the "all"
    // page posts there too.
    chat->SendChatMessage(*content, ChatChannel::CHANNEL_WORLD, ChatDataType::Normal, eng::Json(""), nullptr,
                          [](const std::string& error) { AlertManager::Show(error); });
    // Cleared at once without waiting for the reply; an error arrives later as an alert.
    input.set_text("");
}

// ---------------------------------------------------------------- the message items

eng::Vec2 ChatMessageItemBase::ItemSize(float w, float h, float titleWidth, float extraWidth) {
    // The text width is capped at the title's width: w 300, titleWidth 200 and extraWidth 50 give
    // 250, and h 40 gives a height of 152. The inner max keeps the upper bound from falling below
    // 0, for which std::clamp is undefined.
    return {std::clamp(w, 0.f, std::max(titleWidth, 0.f)) + extraWidth, h + 112};
}

void ChatMessageItemBase::Layout(const Parts& p, float extraWidth) {
    if (!data) return;
    float w = 0, h = 0, titleWidth = 0;
    if (p.title) {
        // The text must be set before it is measured, since the preferred sizes below depend on
        // it.
        OutsideText::SetPlain(p.title, data->content);
        if (eng::Text* t = p.title->text()) {
            w = t->preferred_width();
            h = t->preferred_height();
        }
        if (eng::LayoutRect* r = p.title->rectTransform()) titleWidth = r->rect().width;
    }
    // Exactly one background is shown: bg0 for text taller than oheight, bg1 for text of that
    // height or less.
    UIUtils::SetShown(p.bg0, h > oheight);
    UIUtils::SetShown(p.bg1, h <= oheight);
    const eng::Vec2 size = ItemSize(w, h, titleWidth, extraWidth);
    if (eng::LayoutRect* r = rectTransform()) {
        r->set_size_with_current_anchors(eng::LayoutRect::Axis::Horizontal, size.x);
        r->set_size_with_current_anchors(eng::LayoutRect::Axis::Vertical, size.y);
    }
    if (p.name) OutsideText::SetPlain(p.name, data->sendPlayerNickName + " ");
    if (p.head) {
        // As with the message items, the head's data has to be in place before its Bind.
        p.head->data = PlayerHeadData{data->sendPlayerNickName, data->playerLv, data->sendPlayerFaceId,
                                      data->sendPlayerFaceFrameId};
        p.head->Bind(eng::rt::Args{});
    }
}

namespace {

// Serves both item wrappers, which use the same member names. The result holds borrowed pointers,
// meant for the Layout call it is passed to and not for keeping.
template <class W>
ChatMessageItemBase::Parts ChatItemParts(const W& w) {
    return {w.GO_BG0, w.GO_BG1, w.title.lock().get(), w.head.lock().get(), w.name.lock().get()};
}

}  // namespace

void MessageItem::OnCreate() {
    wrapper = ChatItemBinding<UIWrapper::UIWrapper_MessageItem>(*this, "MessageItem");
    if (!wrapper) return;
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    if (auto head = wrapper->head.lock())
        head->onClick().add_listener([weak] {
            auto self = std::dynamic_pointer_cast<MessageItem>(weak.lock());
            // onHeadClick is read at the time of the click, so it can be set after OnCreate has
            // run. Where AddChatMessage left it empty, a click does nothing.
            if (!IsNone(self) && self->onHeadClick) self->onHeadClick();
        });
}

void MessageItem::OnBind() {
    // Runs on each Bind and sizes the item afresh from its current data; an item whose binding
    // failed is skipped.
    if (wrapper) Layout(ChatItemParts(*wrapper), kExtraWidth);
}

void SelfMessageItem::OnCreate() {
    // No click listener is added here, so the head on the player's own messages opens nothing.
    wrapper = ChatItemBinding<UIWrapper::UIWrapper_SelfMessageItem>(*this, "SelfMessageItem");
}

void SelfMessageItem::OnBind() {
    if (wrapper) Layout(ChatItemParts(*wrapper), kExtraWidth);
}
