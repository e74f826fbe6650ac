/*
 * Runs the older chat window, from channel choice and paging to sending. A toggle handler switches
 * the chat store's channel, and ShowChatItemList then passes that channel's records to the list,
 * which builds its rows over several frames in a coroutine. Dragging past either end of the list
 * fetches more records, and the list's onFetched callback leads back into ShowChatItemList. The
 * dialog and the list share the store's current channel and its CurBeginTime and CurEndTime, which
 * bound the next fetch. Records are matched by id, so handing the list one that it already shows
 * refreshes its row instead of doubling it.
 */
#include "services/social/chat/ChatDialogCtrl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/tween/shortcuts.h"
#include "framework/CompositeFormat.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicCommon.h"
#include "framework/LogicUtils.h"
#include "net/RpcClient.h"
#include "player/Player.h"
#include "player/PlayerHeadCtrl.h"
#include "services/social/chat/ChatSendRules.h"
#include "services/social/chat/PrivateChatDialogCtrl.h"
#include "services/social/friends/PlayerHeadBoxCtrl.h"
#include "ui/alerts/AlertManager.h"
#include "ui/bindings/generated/Chat.h"
#include "ui/core/UIRoot.h"
#include "ui/effects/EffectUtils.h"
#include "ui/text/OutsideText.h"

namespace {

namespace oc_texts = old_chat_texts;

// Holds the one dialog that Instance() reuses. Readers lock it and test the result, because the
// dialog may have been destroyed since.
Hot<ChatDialogCtrl>& OldChatDialogSlot() { return eng::reset_static<Hot<ChatDialogCtrl>>(); }

// A null object is skipped, so callers can pass bound fields without checking them first.
void OldChatShown(const eng::Ref<eng::SceneObject>& go, bool shown) {
    if (go) go->set_active(shown);
}

// Integer division rounds toward zero, so negative times take their own branch: -1 gives -((1 +
// 86399) / 86400) = -1, while a plain division would give 0 and merge it with the first day of
// 1970.
int64_t OldChatDay(int64_t seconds) {
    // Whole days since 1970, rounding toward the past for times before it.
    return seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
}

}  // namespace

// ---------------------------------------------------------------- the text bubble

void TextMsgCtrl::RegisterMembers(eng::rt::ClassBuilder<TextMsgCtrl>& c) {
    c.field("TextL", &TextMsgCtrl::TextL);
    c.field("TextR", &TextMsgCtrl::TextR);
    c.field("TxtL", &TextMsgCtrl::TxtL);
    c.field("TxtR", &TextMsgCtrl::TxtR);
    c.field("BGL", &TextMsgCtrl::BGL);
    c.field("BGR", &TextMsgCtrl::BGR);
}

// Computes the bubble's geometry from the measured text without touching the scene. Text narrower
// than kWideText gets a bubble 20 wider than itself, moved by half of the unused width toward its
// own side: text 100 short of kWideText gives x = 50 for the player and -50 for others.
TextMsgCtrl::Bubble TextMsgCtrl::Layout(bool self, float w, float preferredHeight) {
    Bubble b;
    if (w >= kWideText) {
        b.x = 0;
        b.width = kWideBubble;
        // For another player's wide text the alignment stays empty, which tells Fill to keep the
        // one the text object already has.
        if (self) b.alignment = eng::Text::Anchor::MiddleLeft;
    } else if (self) {
        b.alignment = eng::Text::Anchor::MiddleRight;
        b.x = (kWideText - w) / 2;
        b.width = w + 20;
    } else {
        b.alignment = eng::Text::Anchor::MiddleLeft;
        b.x = -(kWideText - w) / 2;
        b.width = w + 20;
    }
    // The margin is extra background height that Fill adds on top of the text height.
    b.margin = self ? 30.f : 25.f;
    b.height = std::min(preferredHeight, kTallestText);
    return b;
}

// Shows one side of the bubble and hides the other, then sizes the shown one. A null record is
// stored but leaves the visible state as it was.
void TextMsgCtrl::Fill(const ChatSystem::Record& m, bool self) {
    message = m;
    if (!m) return;
    OldChatShown(TextR, self);
    OldChatShown(TextL, !self);
    eng::Text* txt = self ? TxtR.get() : TxtL.get();
    eng::LayoutRect* bg = self ? BGR.get() : BGL.get();
    if (!txt) return;
    // Another player's text is shown as written.
    OutsideText::SetPlain(txt, m->content);
    // Must come after the text is set, since the preferred size is measured from the current
    // content.
    const Bubble b = Layout(self, txt->preferred_width(), txt->preferred_height());
    if (b.alignment) txt->alignment = *b.alignment;
    // The text box keeps its width and takes just the new height. With b.height at 40, the box
    // becomes 50 high and the background 70 for the player's own message or 65 for another's.
    if (eng::LayoutRect* r = eng::LayoutRect::of(txt->owner())) r->set_size_delta({r->size_delta().x, b.height + 10});
    if (bg) {
        bg->set_size_delta({b.width, b.height + b.margin});
        eng::Transform& t = bg->transform();
        const eng::Vec3 p = t.local_position();
        t.set_local_position({b.x, p.y, p.z});
    }
}

// ---------------------------------------------------------------- a message

void ChatMsgCtrl::RegisterMembers(eng::rt::ClassBuilder<ChatMsgCtrl>& c) {
    c.field("HeadParentL", &ChatMsgCtrl::HeadParentL);
    c.field("HeadParentR", &ChatMsgCtrl::HeadParentR);
    c.field("RankLevelIconL", &ChatMsgCtrl::RankLevelIconL);
    c.field("RankLevelIconR", &ChatMsgCtrl::RankLevelIconR);
    c.field("LeftPlayerInfo", &ChatMsgCtrl::LeftPlayerInfo);
    c.field("RightPlayerInfo", &ChatMsgCtrl::RightPlayerInfo);
    c.field("NameAndTittleL", &ChatMsgCtrl::NameAndTittleL);
    c.field("NameAndTittleR", &ChatMsgCtrl::NameAndTittleR);
    c.field("TittleParentL", &ChatMsgCtrl::TittleParentL);
    c.field("TittleParentR", &ChatMsgCtrl::TittleParentR);
    c.field("TimeL", &ChatMsgCtrl::TimeL);
    c.field("TimeR", &ChatMsgCtrl::TimeR);
}

// Reads the server's clock rather than the device's; without an RPC client the current time counts
// as 0.
std::string ChatMsgCtrl::getChatStyleTime(int32_t createTime) {
    RpcClient* rpc = RpcClient::inst();
    return getChatStyleTime(createTime, rpc ? rpc->ServerTime() : 0);
}

// Gives a clock time for a message of the current day and otherwise a "days ago" text. The time
// now is a parameter, so the result depends on nothing but the arguments and the language text.
std::string ChatMsgCtrl::getChatStyleTime(int32_t createTime, int64_t now) {
    // Days are counted in UTC while the time is shown in UTC+8, as the server's
    // players have always seen it.
    const int64_t d = OldChatDay(now) - OldChatDay(createTime);
    if (d == 0) {
        // The sum is widened to 64 bits so that adding the zone can't overflow a 32-bit time. With
        // an eight-hour shift, createTime 60000 becomes 88800 % 86400 = 2400, shown as 00:40:00.
        int64_t s = (int64_t{createTime} + kShownZone) % 86400;
        // The remainder of a negative number is negative in C++, so it is moved back into 0 to
        // 86399 before it is split into hours, minutes and seconds.
        if (s < 0) s += 86400;
        char out[16];
        std::snprintf(out, sizeof out, "%02d:%02d:%02d", static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60),
                      static_cast<int>(s % 60));
        return out;
    }
    // Differences of 1 and 2 days are shown as they are, and every other non-zero difference is
    // shown as 3; a message from 10 days ago reads as 3.
    const int64_t shown = d == 1 || d == 2 ? d : 3;
    return CompositeFormat::FillPlaceholders(HotBehaviour::LANG(oc_texts::kDaysAgo), {std::to_string(shown)});
}

// Creates a row under the parent and fills it, or returns null when the child can't be made.
// closeAction is kept for the player box that a head click opens.
std::shared_ptr<ChatMsgCtrl> ChatMsgCtrl::Show(eng::Transform* parent, const ChatSystem::Record& message,
                                               std::function<void()> closeAction) {
    auto item = LogicUtils::AddHotChild<ChatMsgCtrl>(parent, kPath, false);
    if (!item) return nullptr;
    item->closeAction = std::move(closeAction);
    item->Fill(message);
    return item;
}

// Finds the bubble through the row's binding component and returns null if any link is absent. The
// pointer owns nothing, so use it at once and don't store it.
TextMsgCtrl* ChatMsgCtrl::MsgText() const {
    if (!gameObject) return nullptr;
    auto binding = HotGameObjectExt::GetHotComponent<UIWrapper::UIWrapper_ChatMsgItem>(*gameObject);
    if (IsNone(binding)) return nullptr;
    auto text = binding->MsgText.lock();
    return IsNone(text) ? nullptr : text.get();
}

// Can run again on the same row when a record is updated, so each step replaces what an earlier
// fill left. Whether the local player sent the message decides which side is used.
void ChatMsgCtrl::Fill(const ChatSystem::Record& m) {
    message = m;
    if (!m) return;
    const bool self = m->pidSender == Player::LocalPlayer().PlayerID();
    OldChatShown(RightPlayerInfo, self);
    OldChatShown(LeftPlayerInfo, !self);
    OldChatShown(RankLevelIconR, self);
    OldChatShown(RankLevelIconL, !self);
    const eng::Ref<eng::SceneObject>& headParent = self ? HeadParentR : HeadParentL;
    std::shared_ptr<PlayerHeadCtrl>& head = self ? headR : headL;
    // The head from an earlier fill is destroyed first; without this, a refill would stack a
    // second head under the same parent.
    if (head && head->gameObject) eng::destroy(*head->gameObject);
    head.reset();
    if (headParent)
        head = PlayerHeadCtrl::Show(&headParent->transform(), "", m->sendPlayerFaceId, m->sendPlayerFaceFrameId, false,
                                    false);
    // The listener is added once per row, as a second one would make a single click open the
    // player box twice. The player's own head gets none.
    if (!self && headParent && !headClickBound) {
        headClickBound = true;
        std::weak_ptr<HotBehaviour> weak = weak_from_this();
        LogicCommon::AddUIEvent(*headParent, eng::EventTriggerType::PointerClick, [weak](eng::PointerEventData&) {
            if (auto me = std::dynamic_pointer_cast<ChatMsgCtrl>(weak.lock()); !IsNone(me)) me->OnHeadClick();
        });
    }
    // Names are other players' text.
    OutsideText::SetPlain((self ? NameAndTittleR : NameAndTittleL).get(), m->sendPlayerNickName + " ");
    if (eng::Text* time = (self ? TimeR : TimeL).get()) time->set_text(getChatStyleTime(m->createTime) + " ");
    // Other message types leave the bubble as it is.
    if (m->chatType == ChatDataType::Normal || m->chatType == ChatDataType::Sys)
        if (TextMsgCtrl* text = MsgText()) text->Fill(m, self);
}

void ChatMsgCtrl::OnHeadClick() {
    // Messages under the administrator nickname open no player box.
    if (!message || message->sendPlayerNickName == "管理员") return;
    if (auto box = PlayerHeadBoxCtrl::GetInstance())
        box->Show(message->pidSender, HeadParentL, [](int) {}, closeAction, false);
}

// ---------------------------------------------------------------- a system message

void ChatSysMsgCtrl::RegisterMembers(eng::rt::ClassBuilder<ChatSysMsgCtrl>& c) {
    c.field("Content", &ChatSysMsgCtrl::Content);
}

// Creates and fills a system row; returns null if the child can't be made.
std::shared_ptr<ChatSysMsgCtrl> ChatSysMsgCtrl::Show(eng::Transform* parent, const ChatSystem::Record& message) {
    auto item = LogicUtils::AddHotChild<ChatSysMsgCtrl>(parent, kPath, false);
    if (item) item->Fill(message);
    return item;
}

void ChatSysMsgCtrl::Fill(const ChatSystem::Record& m) {
    message = m;
    if (!m) return;
    OutsideText::SetPlain(Content.get(), m->content);
    // The row becomes visible after its content is set, so a null record doesn't activate it.
    if (gameObject) gameObject->set_active(true);
}

// ---------------------------------------------------------------- the list

void ChatMsgsLayoutCtrl::RegisterMembers(eng::rt::ClassBuilder<ChatMsgsLayoutCtrl>& c) {
    c.field("RectTr", &ChatMsgsLayoutCtrl::RectTr);
    c.field("ScrollRect", &ChatMsgsLayoutCtrl::ScrollRect);
    c.field("LoadingIcon", &ChatMsgsLayoutCtrl::LoadingIcon);
}

// Hooks the start and end of a drag on the scroll. Without a scroll nothing is hooked, and the
// list can't fetch more by dragging.
void ChatMsgsLayoutCtrl::Awake() {
    if (!ScrollRect) return;
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    // Wraps a member handler as a listener that reads the scroll position when the event fires.
    // The weak pointer lets the listener outlast the list without keeping it alive.
    auto on = [weak](void (ChatMsgsLayoutCtrl::*handler)(float)) {
        return [weak, handler](eng::PointerEventData&) {
            auto self = std::dynamic_pointer_cast<ChatMsgsLayoutCtrl>(weak.lock());
            if (IsNone(self) || !self->ScrollRect) return;
            ((*self).*handler)(self->ScrollRect->vertical_normalized_position());
        };
    };
    LogicCommon::AddUIEvent(ScrollRect->owner(), eng::EventTriggerType::BeginDrag, on(&ChatMsgsLayoutCtrl::OnDragBegin));
    LogicCommon::AddUIEvent(ScrollRect->owner(), eng::EventTriggerType::EndDrag, on(&ChatMsgsLayoutCtrl::OnDragEnd));
}

// Replaces the whole list: the rows and records are dropped and the new records are queued.
void ChatMsgsLayoutCtrl::InitChatMsgs(const ChatSystem::Records& list, bool needToBottom,
                                      std::function<void()> closeAction) {
    _ToCloseChatDialog = std::move(closeAction);
    // The running coroutine works on its own copy of the queue, so it has to stop before the
    // clearing below, or it would go on adding old rows to the new list.
    StopShow();
    for (auto& [id, go] : _chatItemDic)
        if (go && !go->destroyed()) eng::destroy(*go);
    _chatItemDic.clear();
    _chatDataList.clear();
    _chatItemNeedAddList = list;
    StartShow(needToBottom);
}

void ChatMsgsLayoutCtrl::StopShow() {
    if (InitMsgCoroutne.valid()) StopCoroutine(InitMsgCoroutne);
    InitMsgCoroutne = {};
}

// Restarts the build from the whole queue. Records already shown in an interrupted run come round
// again, and AddOne refreshes them by id instead of adding them twice.
void ChatMsgsLayoutCtrl::StartShow(bool needToBottom) {
    StopShow();
    InitMsgCoroutne = StartCoroutine(ShowRoutine(needToBottom));
}

eng::Routine ChatMsgsLayoutCtrl::ShowRoutine(bool needToBottom) {
    co_await eng::next_frame();
    // The copy keeps the iterators valid while the coroutine is suspended, since callers may
    // change the queue between frames. A record queued meanwhile needs a new StartShow to be
    // picked up.
    const ChatSystem::Records pending = _chatItemNeedAddList;
    // Goes from the back of the queue to the front, so the newest messages appear first when the
    // queue is ordered oldest first. Layout sorts the rows anyway.
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) co_await AddRoutine(*it, needToBottom);
    // The queue is emptied only after the last row. A run stopped halfway leaves it whole for the
    // next StartShow.
    _chatItemNeedAddList.clear();
}

// Waits one frame per message, which spreads the cost of building rows over time. The record is
// taken by value so that the suspended coroutine holds its own reference.
eng::Routine ChatMsgsLayoutCtrl::AddRoutine(ChatSystem::Record message, bool needToBottom) {
    co_await eng::next_frame();
    AddOne(message, needToBottom);
}

// Adds a record or, when its id is already listed, swaps in the new record and refills the
// existing row. Null records are turned away here, which lets Layout read its entries without a
// check.
void ChatMsgsLayoutCtrl::AddOne(const ChatSystem::Record& message, bool needToBottom) {
    if (!message) return;
    auto listed = std::find_if(_chatDataList.begin(), _chatDataList.end(),
                               [&](const ChatSystem::Record& r) { return r && r->id == message->id; });
    if (listed != _chatDataList.end()) {
        *listed = message;
        auto found = _chatItemDic.find(message->id);
        eng::Ref<eng::SceneObject> go = found != _chatItemDic.end() ? found->second : eng::Ref<eng::SceneObject>();
        if (go && !go->destroyed()) {
            if (message->chatType == ChatDataType::Sys) {
                if (auto sys = HotGameObjectExt::GetHotComponent<ChatSysMsgCtrl>(*go); !IsNone(sys)) sys->Fill(message);
            } else if (auto item = HotGameObjectExt::GetHotComponent<ChatMsgCtrl>(*go); !IsNone(item)) {
                item->Fill(message);
            }
        }
    } else {
        // The record is listed even if no row can be made for it; Layout then finds no row under
        // its id and passes over it.
        _chatDataList.push_back(message);
        if (RectTr)
            if (auto item = ChatMsgCtrl::Show(&RectTr->transform(), message, _ToCloseChatDialog))
                _chatItemDic[message->id] = item->gameObject;
    }
    Layout(needToBottom);
}

// Stacks the rows from oldest to newest going down, then resizes the content and sets the scroll
// position. It runs after every added or refreshed record.
void ChatMsgsLayoutCtrl::Layout(bool needToBottom) {
    if (_chatItemDic.empty() || !RectTr) return;
    float s = kRowStep * static_cast<float>(_chatDataList.size());
    // Sorting has to precede placing, as rows take their position from the record order. Records
    // with equal times are ordered by id, which keeps their order the same between runs.
    std::stable_sort(_chatDataList.begin(), _chatDataList.end(), [](const ChatSystem::Record& a, const ChatSystem::Record& b) {
        if (a->createTime != b->createTime) return a->createTime < b->createTime;
        return a->id < b->id;
    });
    float total = 0;
    for (const auto& m : _chatDataList) {
        auto it = _chatItemDic.find(m->id);
        // Rows that are absent, destroyed or hidden take up no space.
        if (it == _chatItemDic.end() || !it->second || it->second->destroyed() || !it->second->active_self()) continue;
        eng::SceneObject& go = *it->second;
        const eng::LayoutRect* r = eng::LayoutRect::of(go);
        const float h = r ? r->rect().height : 0;
        const eng::Vec3 p = go.transform().local_position();
        // s is the running top edge, and a row sits half its height below it. Starting at s = 400,
        // rows of 100 and 60 land at 350 and 270, each plus kTopOffset.
        go.transform().set_local_position({p.x, s - h / 2 + kTopOffset, p.z});
        s -= h;
        total += h;
    }
    // The old height and scroll position must be read before the resize below, because they
    // describe the view that is to be kept.
    const float oldHeight = RectTr->size_delta().y;
    const float oldPosition = ScrollRect ? ScrollRect->vertical_normalized_position() : 0;
    const float height = std::fabs(total) + kExtraHeight;
    RectTr->set_size_delta({RectTr->size_delta().x, height});
    if (!ScrollRect) return;
    // Position 0 is the bottom and 1 the top. Scaling by the heights keeps the view at about the
    // same distance from the bottom when older rows arrive: 0.5 of 1000 becomes 0.4 of 1250. The
    // cap stops the result from going past the top.
    ScrollRect->set_vertical_normalized_position(needToBottom ? 0.f : std::min(oldHeight * oldPosition / height, 1.f));
}

// A position above 1 means that the content is pulled beyond its top, where older messages are
// fetched, so the loading icon shows just there.
void ChatMsgsLayoutCtrl::OnDragBegin(float verticalPosition) {
    if (verticalPosition <= 1 || !LoadingIcon) return;
    LoadingIcon->set_active(true);
    eng::Ref<eng::SceneObject> icon = LoadingIcon;
    // The tween may finish after the list is gone, so the callback holds the icon itself and
    // checks that it still exists.
    eng::tween::jump_local(LoadingIcon->transform(), kJumpTo, kJumpPower, kJumps, kJumpTime)->on_complete([icon] {
        if (icon && !icon->destroyed()) icon->set_active(false);
    });
}

// Chooses what to fetch from where the drag ended: 1.05 asks for messages before CurBeginTime,
// -0.02 for those after CurEndTime, and 0.4 for nothing. The icon is hidden first, so it goes away
// in all of these cases.
void ChatMsgsLayoutCtrl::OnDragEnd(float verticalPosition) {
    OldChatShown(LoadingIcon, false);
    auto chat = ChatSystem::Instance();
    if (IsNone(chat)) return;
    GetChatInfoType type;
    int32_t time = 0;
    if (verticalPosition > 1) {
        _curChatData = _chatDataList.empty() ? nullptr : _chatDataList.front();
        type = GetChatInfoType::BEFOR;
        time = chat->CurBeginTime;
    } else if (verticalPosition < 0) {
        type = GetChatInfoType::LATER;
        time = chat->CurEndTime;
    } else {
        return;
    }
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    // The reply may come after the list is destroyed, hence the weak pointer. The list doesn't
    // read the new records itself; it tells its owner through onFetched.
    chat->GetChatMsgFromNet(chat->CurChannel(), type, time, [weak, type] {
        auto self = std::dynamic_pointer_cast<ChatMsgsLayoutCtrl>(weak.lock());
        if (!IsNone(self) && self->onFetched) self->onFetched(type);
    });
}

// ---------------------------------------------------------------- the dialog

void ChatDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<ChatDialogCtrl>& c) {
    c.field("inputMsg", &ChatDialogCtrl::inputMsg);
    c.field("AllToggle", &ChatDialogCtrl::AllToggle);
    c.field("WorldToggle", &ChatDialogCtrl::WorldToggle);
    c.field("SystemToggle", &ChatDialogCtrl::SystemToggle);
    c.field("PrivateToggle", &ChatDialogCtrl::PrivateToggle);
    c.field("InputAndSendBtns", &ChatDialogCtrl::InputAndSendBtns);
    c.field("LineDown", &ChatDialogCtrl::LineDown);
    c.field("layoutCtrl", &ChatDialogCtrl::layoutCtrl);
    c.field("MsgPop", &ChatDialogCtrl::MsgPop);
    c.field("TxtMsgPopCount", &ChatDialogCtrl::TxtMsgPopCount);
    c.field("BG", &ChatDialogCtrl::BG);
    c.field("ChatContent", &ChatDialogCtrl::ChatContent);
    c.field("PrivateChatContent", &ChatDialogCtrl::PrivateChatContent);
    c.field("PrivateChatDialogCtrl", &ChatDialogCtrl::PrivateChatDialogCtrl);
    c.field("PrivateChatRedPoint", &ChatDialogCtrl::PrivateChatRedPoint);
    c.method("OnClickCloseChatDialog", &ChatDialogCtrl::OnClickCloseChatDialog);
    c.method("OnClickMsgPop", &ChatDialogCtrl::OnClickMsgPop);
    c.method("OnSend", &ChatDialogCtrl::OnSend);
}

// Looks up the dialog without creating it, for callers that must not open one as a side effect.
std::shared_ptr<ChatDialogCtrl> ChatDialogCtrl::Existing() {
    auto dialog = OldChatDialogSlot().lock();
    return IsNone(dialog) ? nullptr : dialog;
}

// Returns the living dialog or creates it under the default panel. The result is null when there
// is no panel or the child can't be made, so callers have to check.
std::shared_ptr<ChatDialogCtrl> ChatDialogCtrl::Instance() {
    if (auto dialog = Existing()) return dialog;
    eng::Transform* panel = UIRootCtrl::DefaultPanel();
    if (!panel) {
        eng::log::warning("ChatDialogCtrl: no UI root panel");
        return nullptr;
    }
    auto dialog = LogicUtils::AddHotChild<ChatDialogCtrl>(panel, kPath, false);
    if (!dialog) return nullptr;
    if (eng::LayoutRect* r = dialog->gameObject ? eng::LayoutRect::of(*dialog->gameObject) : nullptr)
        r->stretch_over_parent();
    OldChatDialogSlot() = Hot<ChatDialogCtrl>(dialog);
    return dialog;
}

void ChatDialogCtrl::Awake() {
    HotBaseDialog::Awake();
    if (!gameObject) return;
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    eng::Transform* channels = gameObject->transform().find(kTogglesPath);
    // A toggle that can't be found is logged and skipped, and the others are still wired.
    const auto wire = [&](const char* name, void (ChatDialogCtrl::*handler)(bool)) {
        eng::Transform* t = channels ? channels->find(name) : nullptr;
        eng::Toggle* toggle = t ? t->owner().get<eng::Toggle>() : nullptr;
        if (!toggle) return eng::log::warning(std::string("ChatDialogCtrl: no toggle ") + name);
        toggle->on_value_changed.add_listener([weak, handler](bool on) {
            if (auto self = std::dynamic_pointer_cast<ChatDialogCtrl>(weak.lock()); !IsNone(self)) ((*self).*handler)(on);
        });
    };
    wire("All", &ChatDialogCtrl::OnAllToggle);
    // The child is looked up by this exact spelling, so the string has to match the object's name
    // in the scene.
    wire("Word", &ChatDialogCtrl::OnWorldToggle);
    wire("System", &ChatDialogCtrl::OnSystemToggle);
    wire("Private", &ChatDialogCtrl::OnPrivateToggle);
    if (auto layout = layoutCtrl.lock(); !IsNone(layout))
        layout->onFetched = [weak](GetChatInfoType type) {
            if (auto self = std::dynamic_pointer_cast<ChatDialogCtrl>(weak.lock()); !IsNone(self))
                self->ShowChatItemList(type, ChatChannel::CHANNEL_EMPTY);
        };
}

void ChatDialogCtrl::OnDestroy() {
    // Clears the slot only if it still names this dialog, so destroying an old one can't make
    // Instance() forget its successor.
    if (OldChatDialogSlot().lock().get() == this) OldChatDialogSlot() = Hot<ChatDialogCtrl>();
    HotBaseDialog::OnDestroy();
}

// The rows and the private page keep this callback, so it holds the dialog weakly and does nothing
// once the dialog is gone.
std::function<void()> ChatDialogCtrl::CloseAction() {
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    return [weak] {
        if (auto self = std::dynamic_pointer_cast<ChatDialogCtrl>(weak.lock()); !IsNone(self))
            self->OnClickCloseChatDialog();
    };
}

void ChatDialogCtrl::OnShow(bool isPrivateChat) {
    if (auto chat = ChatSystem::Instance(); !IsNone(chat)) chat->IsChatDialogOpen(true);
    if (BG && gameObject) {
        const eng::Vec3 p = gameObject->transform().local_position();
        // Cancels the dialog's own offset so that the background stays put when the dialog is
        // moved: a dialog at (0, -40) puts it at (0, 40).
        BG->owner().transform().set_local_position({-p.x, -p.y, -p.z});
        EffectUtils::ShowBlurEffect(gameObject.get(), BG.get());
    }
    if (isPrivateChat) {
        // The switch to the private page is left to the toggle's listener, OnPrivateToggle, so the
        // tab and the page change together.
        if (PrivateToggle) PrivateToggle->set_is_on(true);
    } else {
        ShowChatItemList(GetChatInfoType::NEW, ChatChannel::CHANNEL_EMPTY);
    }
    if (gameObject) gameObject->set_active(true);
}

void ChatDialogCtrl::Update() {
    if (eng::input::key_down(eng::input::Key::Return) || eng::input::key_down(eng::input::Key::KeypadEnter)) OnSend();
}

// Sends the input to the private partner or to the world channel, depending on the store's
// IsPrivateChatOpen flag. A failed level or partner check clears the input, while a failed
// interval check keeps it so that the player can send the same text again. Both kinds of send
// share lastSendMsgTime.
void ChatDialogCtrl::OnSend() {
    if (!inputMsg) return;
    const std::optional<std::string> content = ChatSendRules::CheckContent(inputMsg->text());
    if (!content) return;
    auto chat = ChatSystem::Instance();
    if (IsNone(chat)) return;
    if (chat->IsPrivateChatOpen()) {
        if (!ChatSendRules::CheckLevel(ChatSendRules::Kind::Private)) {
            // If the limit isn't configured, the placeholder is filled with empty text.
            const auto limit = ChatSendRules::ConfigInt(ChatSendRules::kPrivateLevelKey);
            AlertManager::ShowMini(CompositeFormat::FillPlaceholders(
                LANG(oc_texts::kPrivateLevel), {limit ? std::to_string(*limit) : std::string()}));
            inputMsg->set_text("");
            return;
        }
        auto priv = PrivateChatDialogCtrl.lock();
        if (IsNone(priv) || priv->IsNullChatObj()) {
            AlertManager::ShowMini(LANG(oc_texts::kNoPartner));
            inputMsg->set_text("");
            return;
        }
        if (!ChatSendRules::CheckInterval(ChatSendRules::Kind::Private, lastSendMsgTime)) {
            AlertManager::ShowMini(LANG(oc_texts::kTooFast));
            return;
        }
        priv->SendPrivateChatMsg(*content);
        inputMsg->set_text("");
        return;
    }
    if (!ChatSendRules::CheckLevel(ChatSendRules::Kind::Public)) {
        const auto limit = ChatSendRules::ConfigInt(ChatSendRules::kWorldLevelKey);
        AlertManager::ShowMini(CompositeFormat::FillPlaceholders(LANG(oc_texts::kPublicLevel),
                                                                 {limit ? std::to_string(*limit) : std::string()}));
        inputMsg->set_text("");
        return;
    }
    if (!ChatSendRules::CheckInterval(ChatSendRules::Kind::Public, lastSendMsgTime)) {
        AlertManager::ShowMini(LANG(oc_texts::kTooFast));
        return;
    }
    // Public sends go to the world channel from the All tab too. The error callback captures
    // nothing, so it can run after the dialog is gone, and the input is cleared without waiting
    // for the reply.
    chat->SendChatMessage(*content, ChatChannel::CHANNEL_WORLD, ChatDataType::Normal, eng::Json(""), nullptr,
                          [](const std::string& error) { AlertManager::Show(error); });
    inputMsg->set_text("");
}

void ChatDialogCtrl::SetInputRow(bool shown) {
    OldChatShown(InputAndSendBtns, shown);
    OldChatShown(LineDown, shown);
}

// The shared path of the three public tabs. It enters the channel so that later fetches, which
// read the current channel, match the tab, and it clears the private flag so that OnSend takes the
// public branch.
void ChatDialogCtrl::OpenPublic(ChatChannel channel, const char* logLine, bool input) {
    eng::log::info(logLine);
    OldChatShown(ChatContent, true);
    OldChatShown(PrivateChatContent, false);
    auto chat = ChatSystem::Instance();
    if (!IsNone(chat)) {
        chat->EnterChannel(channel, nullptr);
        chat->IsPrivateChatOpen(false);
    }
    ShowChatItemList(GetChatInfoType::NEW, channel);
    SetInputRow(input);
    if (input && inputMsg) inputMsg->set_text("");
}

// A toggle also reports being switched off; the public handlers ignore that and leave the work to
// the tab being switched on.
void ChatDialogCtrl::OnAllToggle(bool on) {
    if (on) OpenPublic(ChatChannel::CHANNEL_ALL, "切换到全部频道", true);
}
void ChatDialogCtrl::OnWorldToggle(bool on) {
    if (on) OpenPublic(ChatChannel::CHANNEL_WORLD, "切换到世界频道", true);
}
void ChatDialogCtrl::OnSystemToggle(bool on) {
    if (on) OpenPublic(ChatChannel::CHANNEL_SYS, "切换到系统频道", false);
}

void ChatDialogCtrl::OnPrivateToggle(bool on) {
    // The dot is cleared when the tab is left as well as when it is opened, so a notice that came
    // in while the page was showing doesn't linger.
    OldChatShown(PrivateChatRedPoint, false);
    if (!on) return;
    eng::log::info("切换到私聊频道");
    // The page being active marks the private tab as already open; stopping here avoids entering
    // the channel and building the page again.
    if (PrivateChatContent && PrivateChatContent->active_self()) {
        AlertManager::ShowMini(LANG(oc_texts::kPrivateAlreadyOpen));
        return;
    }
    OldChatShown(ChatContent, false);
    OldChatShown(PrivateChatContent, true);
    if (auto chat = ChatSystem::Instance(); !IsNone(chat)) {
        chat->EnterChannel(ChatChannel::CHANNEL_PRIVATE, nullptr);
        chat->IsPrivateChatOpen(true);
    }
    if (auto priv = PrivateChatDialogCtrl.lock(); !IsNone(priv)) {
        std::weak_ptr<HotBehaviour> weak = weak_from_this();
        // The page reports how many items it shows, and the input row is hidden at zero because
        // there is nobody to write to.
        priv->InitPrivateChatItems(CloseAction(), [weak](int shown) {
            auto self = std::dynamic_pointer_cast<ChatDialogCtrl>(weak.lock());
            if (!IsNone(self)) OldChatShown(self->InputAndSendBtns, shown != 0);
        });
    }
    OldChatShown(LineDown, true);
    if (inputMsg) inputMsg->set_text("");
}

// Hides the dialog but keeps it for the next Instance(). Going back to the world channel gives the
// next OnShow a public channel to list, as the private one has no list here.
void ChatDialogCtrl::OnClickCloseChatDialog() {
    if (auto chat = ChatSystem::Instance(); !IsNone(chat)) {
        if (chat->CurChannel() != ChatChannel::CHANNEL_WORLD) chat->EnterChannel(ChatChannel::CHANNEL_WORLD, nullptr);
        chat->IsChatDialogOpen(false);
        chat->IsPrivateChatOpen(false);
    }
    if (gameObject) gameObject->set_active(false);
}

// Loads a channel's records from the store into the list. NEW rebuilds the list and scrolls to the
// bottom, while the other types merge into what is shown and keep the scroll position.
void ChatDialogCtrl::ShowChatItemList(GetChatInfoType type, ChatChannel channel) {
    auto chat = ChatSystem::Instance();
    if (IsNone(chat)) return;
    if (channel == ChatChannel::CHANNEL_EMPTY) channel = chat->CurChannel();
    // The private channel has its own page, so it is turned away here along with the case where no
    // channel is set.
    if (channel == ChatChannel::CHANNEL_PRIVATE || channel == ChatChannel::CHANNEL_EMPTY)
        return eng::log::info("ShowChatItemList，channel默认为empty,且当前所在频道也是 empty");
    ChatSystem::Records list = chat->GetChatDataListByChannel(channel, type, false);
    if (!list.empty()) {
        // The first and last records become the bounds for the next fetch, which relies on the
        // list being ordered oldest first. An empty result keeps the earlier bounds.
        chat->CurBeginTime = list.front()->createTime;
        chat->CurEndTime = list.back()->createTime;
    }
    auto layout = layoutCtrl.lock();
    if (IsNone(layout)) return;
    if (type == GetChatInfoType::NEW) return layout->InitChatMsgs(list, true, CloseAction());
    // The build is stopped before its queue is replaced; records that are already listed are then
    // refreshed by AddOne.
    layout->StopShow();
    layout->_chatItemNeedAddList.clear();
    for (const auto& m : list) layout->_chatItemNeedAddList.push_back(m);
    layout->StartShow(false);
}

// Queues one more record and restarts the build. The channel isn't compared, so the caller has to
// pass records that belong to the open one.
void ChatDialogCtrl::ShowChatItem(const ChatSystem::Record& message, bool needToBotton) {
    auto layout = layoutCtrl.lock();
    if (IsNone(layout) || !message) return;
    layout->_chatItemNeedAddList.push_back(message);
    layout->StartShow(needToBotton);
}

// The dot stays until the private toggle next changes.
void ChatDialogCtrl::ShowPriChatRedPoint() { OldChatShown(PrivateChatRedPoint, true); }

// Hides the notice and resets its count together, so that the next notice counts from zero, then
// requests the current channel's newest messages.
void ChatDialogCtrl::OnClickMsgPop() {
    OldChatShown(MsgPop, false);
    msgPopCount = 0;
    auto chat = ChatSystem::Instance();
    if (!IsNone(chat)) chat->GetChatMsgFromNet(chat->CurChannel(), GetChatInfoType::NEW, 0, nullptr);
}
