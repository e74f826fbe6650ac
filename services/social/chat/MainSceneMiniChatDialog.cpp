/*
 * Runs the small chat box and the rows inside it. Setting the box up binds its buttons and two
 * server pushes, enters the default channel and asks for the unread private count; the answers
 * come back later through weak pointers. MiniDataList keeps the messages and lines the row objects
 * made from it, so trimming or refilling the list rebuilds the rows. The unread count drives the
 * private tip and what a click opens. Fills and scrolling that need a visible box wait, as flags,
 * for OpenMiniChat.
 */
#include "services/social/chat/MainSceneMiniChatDialog.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/rect.h"
#include "framework/CompositeFormat.h"
#include "framework/LogicUtils.h"
#include "framework/ZRJson.h"
#include "net/NetLog.h"
#include "net/RpcClient.h"
#include "player/Player.h"
#include "services/reddot/RedDotManager.h"
#include "services/reddot/RedDotNodes.h"
#include "services/social/chat/ChatDialog.h"
#include "services/social/chat/ChatSystem.h"
#include "ui/Dialogs.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/text/OutsideText.h"

namespace {

Hot<MainSceneMiniChatDialog>& MiniChatSlot() { return eng::reset_static<Hot<MainSceneMiniChatDialog>>(); }

eng::Color MiniChatRgb(int r, int g, int b) { return {r / 255.f, g / 255.f, b / 255.f, 1}; }

// The text "pidSender" of a push; "" when absent.
std::string MiniChatSender(const eng::Json& data) {
    if (!data.is_object()) return {};
    auto it = data.find("pidSender");
    return it == data.end() || it->is_null() ? std::string() : ZRJson::ToText(*it);
}

// The integer of a count reply: a number or its text; none for anything else.
std::optional<int64_t> MiniChatCount(const eng::Json& v) {
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_string()) {
        // A parse that throws ends in the empty result below, so bad text reaches the caller as a
        // missing count and no exception leaves the reply handler.
        try {
            return eng::cs::parse_int32(v.get<std::string>());
        } catch (...) {
        }
    }
    return std::nullopt;
}

}  // namespace

void MainSceneMiniChatDialog::RegisterMembers(eng::rt::ClassBuilder<MainSceneMiniChatDialog>& c) {
    c.field("FoldBtn", &MainSceneMiniChatDialog::FoldBtn);
    c.field("MiniMsgCotent", &MainSceneMiniChatDialog::MiniMsgCotent);
    c.field("TheStuff", &MainSceneMiniChatDialog::TheStuff);
    c.field("ChatRedPoint", &MainSceneMiniChatDialog::ChatRedPoint);
    c.field("PrivateMsgTip", &MainSceneMiniChatDialog::PrivateMsgTip);
    c.field("SettingPannel", &MainSceneMiniChatDialog::SettingPannel);
    c.field("MiniSetting", &MainSceneMiniChatDialog::MiniSetting);
    c.field("OpenChatBtn", &MainSceneMiniChatDialog::OpenChatBtn);
    c.field("MiniChatMask", &MainSceneMiniChatDialog::MiniChatMask);
    c.field("AllBtn", &MainSceneMiniChatDialog::AllBtn);
    c.field("WorldBtn", &MainSceneMiniChatDialog::WorldBtn);
    c.field("SystemBtn", &MainSceneMiniChatDialog::SystemBtn);
    c.field("PrivateBtn", &MainSceneMiniChatDialog::PrivateBtn);
}

// Callbacks hold this instead of a shared pointer, so a pending request or a bound button does not
// keep the box alive. The object must already be owned by a shared_ptr, or shared_from_this
// throws.
std::weak_ptr<MainSceneMiniChatDialog> MainSceneMiniChatDialog::Weak() {
    return std::static_pointer_cast<MainSceneMiniChatDialog>(shared_from_this());
}

std::shared_ptr<MainSceneMiniChatDialog> MainSceneMiniChatDialog::Existing() {
    auto box = MiniChatSlot().lock();
    return IsNone(box) ? nullptr : box;
}

std::shared_ptr<MainSceneMiniChatDialog> MainSceneMiniChatDialog::Instance() {
    if (auto box = Existing()) return box;
    eng::Transform* panel = UIRootCtrl::DefaultPanel();
    if (!panel) {
        eng::log::warning("MainSceneMiniChatDialog: no UI root panel");
        return nullptr;
    }
    auto box = LogicUtils::AddHotChild<MainSceneMiniChatDialog>(panel, kPath, false);
    if (!box) return nullptr;
    box->gameObject->set_name(kName);
    // Stored before SetUp runs, so code reached from SetUp that asks for the box finds this one
    // and does not make a second.
    MiniChatSlot() = Hot<MainSceneMiniChatDialog>(box);
    box->SetUp();
    return box;
}

// ---------------------------------------------------------------- set-up

void MainSceneMiniChatDialog::SetUp() {
    // Runs once per box; a second pass would repeat the channel entry and the count request, and
    // the replied count is added to the old one, not set.
    if (setUp) return;
    setUp = true;
    auto weak = Weak();
    const auto bind = [&weak](const eng::Ref<eng::Button>& button, void (*action)(MainSceneMiniChatDialog&)) {
        if (!button) return;
        // Cleared first so that one click runs one action, whatever was bound before. The listener
        // takes its own copy of weak, because bind holds only a reference to a local that is gone
        // when SetUp returns.
        button->on_click.remove_all_listeners();
        button->on_click.add_listener([weak, action] {
            if (auto self = weak.lock(); !IsNone(self)) action(*self);
        });
    };
    bind(OpenChatBtn, [](MainSceneMiniChatDialog& s) { s.OnClickOpenChat(); });
    bind(MiniChatMask, [](MainSceneMiniChatDialog& s) { s.OnClickOpenChat(); });
    bind(AllBtn, [](MainSceneMiniChatDialog& s) { s.OnClickChannel(ChatChannel::CHANNEL_ALL); });
    bind(WorldBtn, [](MainSceneMiniChatDialog& s) { s.OnClickChannel(ChatChannel::CHANNEL_WORLD); });
    bind(SystemBtn, [](MainSceneMiniChatDialog& s) { s.OnClickChannel(ChatChannel::CHANNEL_SYS); });
    bind(PrivateBtn, [](MainSceneMiniChatDialog& s) { s.OnClickChannel(ChatChannel::CHANNEL_PRIVATE); });
    bind(MiniSetting, [](MainSceneMiniChatDialog& s) { s.OnClickSetting(); });
    if (FoldBtn)
        if (auto* b = FoldBtn->get<eng::Button>()) bind(eng::Ref<eng::Button>(*b), [](MainSceneMiniChatDialog& s) { s.OnClickFold(); });
    ShowChecks();
    // Both pushes are bound here, not after the first enter: a failed enter
    // would leave chat deaf for the process. Binding replaces.
    if (RpcClient* rpc = RpcClient::inst()) {
        rpc->On(chat_commands::kPush, [](const eng::Json& data) {
            if (auto chat = ChatSystem::Instance(); !IsNone(chat)) chat->DoBordCastBack(data);
        });
        rpc->On(mini_chat_commands::kPrivatePush, [weak](const eng::Json& data) {
            if (auto self = weak.lock(); !IsNone(self)) self->OnPrivatePush(data);
        });
    }
    EnterDefaultChannel();
    RequestPrivateCount();
}

void MainSceneMiniChatDialog::EnterDefaultChannel() {
    auto chat = ChatSystem::Instance();
    if (IsNone(chat)) return;
    auto weak = Weak();
    chat->EnterChannel(defaultChannel, [weak] {
        if (auto self = weak.lock(); !IsNone(self)) self->AfterEnter();
    });
}

void MainSceneMiniChatDialog::AfterEnter() {
    auto chat = ChatSystem::Instance();
    // A store that already holds messages needs no first history, so a repeated entry does not ask
    // for it twice.
    if (IsNone(chat) || !chat->AllChannelChatDataList.empty()) return;
    chat->GetChatMsgFromNet(ChatChannel::CHANNEL_WORLD, GetChatInfoType::NEW, 0, nullptr);
    chat->GetChatMsgFromNet(ChatChannel::CHANNEL_SYS, GetChatInfoType::NEW, 0, nullptr);
}

void MainSceneMiniChatDialog::RequestPrivateCount() {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return eng::log::error(std::string(mini_chat_commands::kCount) + ": no server connection");
    auto weak = Weak();
    rpc->RpcWait(
        mini_chat_commands::kCount, eng::Json::object(),
        [weak](const eng::Json& reply) {
            if (auto self = weak.lock(); !IsNone(self)) self->OnPrivateCount(reply);
        },
        [](const std::string& error) { eng::log::error("检测是否有私聊消息未读 erro:" + error); });
}

// Checks the count and both lists before changing anything, so a spoiled reply leaves the count,
// the tip and the friend and black sets as they were.
void MainSceneMiniChatDialog::OnPrivateCount(const eng::Json& reply) {
    const char* cmd = mini_chat_commands::kCount;
    std::optional<int64_t> count;
    if (reply.is_object())
        if (auto it = reply.find("count"); it != reply.end()) count = MiniChatCount(*it);
    if (!count) return eng::log::error(std::string(cmd) + ": the reply has no integer \"count\"");
    // An absent list counts as empty; one that is no list spoils the reply.
    const auto list = [&reply](const char* key) -> std::optional<eng::Json> {
        // find needs an object here, and reply is one: anything else left count empty and ended
        // the method above.
        auto it = reply.find(key);
        if (it == reply.end() || it->is_null()) return eng::Json::array();
        if (!it->is_array()) return std::nullopt;
        return *it;
    };
    const auto black = list("blackList");
    const auto friends = list("friendList");
    if (!black || !friends) return eng::log::error(std::string(cmd) + ": \"blackList\" or \"friendList\" is no list");
    // The reply is added to what pushes have counted so far, in 64 bits and clamped before the
    // narrowing: 97 held and 5 replied make 102, stored as 99.
    newPrivateMsgCounts = static_cast<int32_t>(std::clamp<int64_t>(
        int64_t{newPrivateMsgCounts} + *count, std::numeric_limits<int32_t>::min(), maxMsgsCount));
    ShowTip(CompositeFormat::FillPlaceholders(LANG(chat_dialog_texts::kPrivateCount),
                                              {std::to_string(newPrivateMsgCounts)}));
    if (auto chat = ChatSystem::Instance(); !IsNone(chat)) {
        chat->SetNewBlackDic(*black);
        chat->SetNewFriendDic(*friends);
    }
}

// Visibility follows newPrivateMsgCounts and not the text, so callers change the count before they
// call; a count of 0 or less hides the tip even with new text.
void MainSceneMiniChatDialog::ShowTip(const std::string& text) {
    if (!PrivateMsgTip) return;
    if (auto* t = PrivateMsgTip->get_in_children<eng::Text>(true)) t->set_text(text);
    PrivateMsgTip->set_active(IsShowPrivateMsgTip());
}

void MainSceneMiniChatDialog::OnPrivatePush(const eng::Json& data) {
    if (data.is_null()) return eng::log::warning("收到一条消息 rst == null ,");
    // Message text is outside input: the line goes through the network log's redaction.
    const std::string json = ZRJson::Serialize(data);
    NetLog::Warning("私聊返回的消息" + json);
    const std::string sender = MiniChatSender(data);
    auto chat = ChatSystem::Instance();
    if (sender.empty()) {
        NetLog::Warning("收到一条消息 pidSender = '' ," + json);
    } else if (IsNone(chat) || !chat->IsInBlack(sender)) {
        auto message = std::make_shared<ChatBaseData>();
        if (message->InitData(data)) AddNewItem(message);
    }
    RedDotManager::privateChat().Check();
    if (!IsNone(chat) && chat->IsPrivateChatOpen()) return;
    // Stops at maxMsgsCount: at 98 a push gives 99 and a tip ending in "+99", and the next push
    // gives the same text again.
    if (newPrivateMsgCounts < maxMsgsCount) ++newPrivateMsgCounts;
    ShowTip(LANG(chat_dialog_texts::kPrivateCountPlus) + "+" + std::to_string(newPrivateMsgCounts));
}

// ---------------------------------------------------------------- showing

void MainSceneMiniChatDialog::OpenMiniChat() {
    if (!gameObject) return;
    gameObject->set_active(true);
    if (auto* r = eng::LayoutRect::of(*gameObject)) r->set_anchored_position({0, 0});
    eng::Vec3 p = gameObject->transform().local_position();
    gameObject->transform().set_local_position({p.x, p.y, 0});
    // Out of every channel after a failed enter: try once more at each later open.
    auto chat = ChatSystem::Instance();
    // opened is still false on the first open, when the entry begun in SetUp may be waiting for
    // its answer; asking again then would double it.
    if (opened && !IsNone(chat) && chat->CurChannel() == ChatChannel::CHANNEL_EMPTY && !chat->IsPrivateChatOpen())
        EnterDefaultChannel();
    opened = true;
    // Has to follow set_active above, because initAllItems tests active_in_hierarchy. If a parent
    // is still hidden it raises initWhenShown again and waits for another open.
    if (initWhenShown) initAllItems();
    if (std::exchange(topWhenShown, false) && gameObject->active_in_hierarchy()) StartCoroutine(SetContentTop());
}

void MainSceneMiniChatDialog::CloseMiniChat() {
    if (gameObject) gameObject->set_active(false);
}

// Filters messages as they are added and also sets the check marks. selectAll covers only messages
// whose own channel is CHANNEL_ALL; it does not switch the others on.
bool MainSceneMiniChatDialog::IsShowInMini(ChatChannel channel) const {
    switch (channel) {
        case ChatChannel::CHANNEL_ALL: return selectAll;
        case ChatChannel::CHANNEL_WORLD: return selectWorld;
        case ChatChannel::CHANNEL_PRIVATE: return selectPrivate;
        case ChatChannel::CHANNEL_SYS: return selectSystem;
        default: return false;
    }
}

// ---------------------------------------------------------------- lines

float MainSceneMiniChatDialog::ContentHeight() const {
    const eng::LayoutRect* r = MiniMsgCotent ? eng::LayoutRect::of(*MiniMsgCotent) : nullptr;
    return r ? r->rect().height : 0;
}

void MainSceneMiniChatDialog::CreateLine(const std::shared_ptr<ChatBaseData>& message) {
    if (!MiniMsgCotent) return;
    auto line = SmallChatItemCtrl::CreateItem(&MiniMsgCotent->transform());
    if (!line) return;
    // ShowMsg gives the row its height, so it comes before the measuring below. A row of 40 in a
    // content of 300 makes viewHight 340, the value SetContentTop uses a frame later.
    line->ShowMsg(*message);
    lines.push_back(line);
    const eng::LayoutRect* r = line->gameObject ? eng::LayoutRect::of(*line->gameObject) : nullptr;
    viewHight = (r ? r->rect().height : 0) + ContentHeight();
}

// Destroys the old rows at once, so they are gone before CreateLine puts new ones under the same
// parent. Afterwards lines follows the order of MiniDataList.
void MainSceneMiniChatDialog::RebuildLines() {
    for (auto& line : lines)
        if (!IsNone(line) && line->gameObject) eng::destroy_now(*line->gameObject);
    lines.clear();
    for (const auto& m : MiniDataList) CreateLine(m);
}

// Appends one row up to maxItemCount and past it trims in a batch: with the defaults the 21st
// message drops the 10 oldest and the remaining 11 rows are rebuilt, so the next 9 need no
// rebuild.
void MainSceneMiniChatDialog::AddNewItem(const std::shared_ptr<ChatBaseData>& message) {
    if (!message || !IsShowInMini(message->channel)) return;
    MiniDataList.push_back(message);
    if (static_cast<int32_t>(MiniDataList.size()) <= maxItemCount) {
        CreateLine(message);
        // The red point marks a line missed while folded, so the player's own message does not
        // raise it; an unfolded box clears it here.
        UIUtils::SetShown(ChatRedPoint, CurIsFold && message->pidSender != Player::LocalPlayer().PlayerID());
        if (gameObject && gameObject->active_in_hierarchy()) StartCoroutine(SetContentTop());
        else topWhenShown = true;
        return;
    }
    // Kept between 0 and the list size: a negative reduceItemCount drops nothing, and one above
    // the size empties the list instead of running past its end.
    const auto drop = std::min<size_t>(static_cast<size_t>(std::max(reduceItemCount, 0)), MiniDataList.size());
    MiniDataList.erase(MiniDataList.begin(), MiniDataList.begin() + static_cast<std::ptrdiff_t>(drop));
    RebuildLines();
}

// viewHight is read after the wait, so several lines added in one frame all scroll to the last
// value. The content is tested only then, since it may be gone by that time.
eng::Routine MainSceneMiniChatDialog::SetContentTop() {
    co_await eng::next_frame();
    if (!MiniMsgCotent) co_return;
    if (auto* r = eng::LayoutRect::of(*MiniMsgCotent)) r->set_offset_max({0, viewHight});
}

void MainSceneMiniChatDialog::initAllItems() {
    if (isInit) return;
    if (!gameObject || !gameObject->active_in_hierarchy()) {
        initWhenShown = true;
        return;
    }
    initWhenShown = false;
    StartCoroutine(InitAllItemsRoutine());
}

eng::Routine MainSceneMiniChatDialog::InitAllItemsRoutine() {
    if (isInit) co_return;
    isInit = true;
    // The fill replaces the list: a line pushed before it is in the store
    // already. Private lines, which the store never holds, stay after it.
    std::vector<std::shared_ptr<ChatBaseData>> earlier = std::move(MiniDataList);
    MiniDataList.clear();
    const auto append = [this](const std::shared_ptr<ChatBaseData>& m) {
        if (static_cast<int32_t>(MiniDataList.size()) > maxItemCount) MiniDataList.erase(MiniDataList.begin());
        MiniDataList.push_back(m);
    };
    auto chat = ChatSystem::Instance();
    if (!IsNone(chat))
        for (const auto& m : chat->AllChannelChatDataList)
            if (m && IsShowInMini(m->channel)) append(m);
    // Compares pointers, not contents: an earlier line counts as stored only when the store holds
    // the very same object. Without a chat system all of them go back in.
    for (const auto& m : earlier)
        if (IsNone(chat) || std::find(chat->AllChannelChatDataList.begin(), chat->AllChannelChatDataList.end(), m) ==
                                chat->AllChannelChatDataList.end())
            append(m);
    RebuildLines();
    co_await eng::next_frame();
    if (!MiniMsgCotent) co_return;
    if (auto* r = eng::LayoutRect::of(*MiniMsgCotent)) r->set_offset_max({0, r->rect().height});
}

// ---------------------------------------------------------------- clicks

void MainSceneMiniChatDialog::OnClickOpenChat() {
    UIUtils::SetShown(ChatRedPoint, false);
    const bool privateTab = newPrivateMsgCounts > 0;
    if (privateTab) {
        newPrivateMsgCounts = 0;
        UIUtils::SetShown(PrivateMsgTip, false);
    }
    auto dialog = Dialogs::ChatDialog();
    if (IsNone(dialog)) return eng::log::error("MainSceneMiniChatDialog: no chat dialog");
    const eng::rt::Args args{privateTab};
    UIUtils::ShowBlur(dialog, &args);
}

eng::SceneObject* MainSceneMiniChatDialog::CheckMark(ChatChannel channel) const {
    if (!gameObject) return nullptr;
    // The paths have to match the template's object names letter by letter, "BackGroud" included.
    // A channel not named here gets the mark of All.
    const char* path = channel == ChatChannel::CHANNEL_PRIVATE ? "SettingMiniChannel/Content/Private/BackGroudPrivate/Check"
                       : channel == ChatChannel::CHANNEL_SYS   ? "SettingMiniChannel/Content/System/BackGroudSystem/Check"
                       : channel == ChatChannel::CHANNEL_WORLD ? "SettingMiniChannel/Content/World/BackGroudWorld/Check"
                                                               : "SettingMiniChannel/Content/All/BackGroudAll/Check";
    eng::Transform* t = gameObject->transform().find(path);
    return t ? &t->owner() : nullptr;
}

void MainSceneMiniChatDialog::ShowChecks() {
    for (ChatChannel c : {ChatChannel::CHANNEL_ALL, ChatChannel::CHANNEL_WORLD, ChatChannel::CHANNEL_SYS,
                          ChatChannel::CHANNEL_PRIVATE})
        if (eng::SceneObject* mark = CheckMark(c)) mark->set_active(IsShowInMini(c));
}

void MainSceneMiniChatDialog::OnClickSetting() {
    IsSettingOpen = !IsSettingOpen;
    UIUtils::SetShown(SettingPannel, IsSettingOpen);
}

void MainSceneMiniChatDialog::OnClickChannel(ChatChannel channel) {
    bool* flag = channel == ChatChannel::CHANNEL_ALL       ? &selectAll
                 : channel == ChatChannel::CHANNEL_WORLD   ? &selectWorld
                 : channel == ChatChannel::CHANNEL_SYS     ? &selectSystem
                 : channel == ChatChannel::CHANNEL_PRIVATE ? &selectPrivate
                                                           : nullptr;
    // Has to come before CheckMark, which would answer an unknown channel with the mark of All.
    // The new setting applies to messages added from now on; rows already shown stay.
    if (!flag) return;
    *flag = !*flag;
    if (eng::SceneObject* mark = CheckMark(channel)) mark->set_active(*flag);
}

// ---------------------------------------------------------------- folding

void MainSceneMiniChatDialog::OnClickFold() {
    namespace tw = eng::tween;
    UIUtils::SetShown(ChatRedPoint, false);
    eng::LayoutRect* button = FoldBtn ? eng::LayoutRect::of(*FoldBtn) : nullptr;
    eng::LayoutRect* stuff = TheStuff ? eng::LayoutRect::of(*TheStuff) : nullptr;
    // Folding an open box puts the button at (88, 0) at once, slides TheStuff to (0, -135) and
    // turns the button to 0 degrees; the next click returns to (288, -41), (0, 0) and 180.
    const bool fold = !CurIsFold;
    if (button) button->set_anchored_position(fold ? eng::Vec2{88, 0} : eng::Vec2{288, -41});
    if (stuff) tw::anchored(*stuff, fold ? eng::Vec2{0, -135} : eng::Vec2{0, 0}, 0.4f)->set_ease(tw::Ease::InBack);
    if (FoldBtn) tw::rotate_local(FoldBtn->transform(), {0, 0, fold ? 0.f : 180.f}, 0.3f);
    // Set without waiting for the tweens, so AddNewItem judges the red point by the new state
    // while the box still moves.
    CurIsFold = fold;
}

void MainSceneMiniChatDialog::Fold(bool isFold) {
    // Asking for the present state starts no tween. Unlike OnClickFold this moves the pivot of
    // TheStuff, not its position, and leaves the button's place and the red point alone.
    if (isFold == CurIsFold) return;
    namespace tw = eng::tween;
    if (eng::LayoutRect* stuff = TheStuff ? eng::LayoutRect::of(*TheStuff) : nullptr)
        tw::pivot_y(*stuff, isFold ? 1.f : 0.f, 0.5f);
    if (FoldBtn) tw::rotate_local(FoldBtn->transform(), {0, 0, isFold ? 0.f : 180.f}, 0.3f);
    CurIsFold = isFold;
}

// ---------------------------------------------------------------- a line

void SmallChatItemCtrl::RegisterMembers(eng::rt::ClassBuilder<SmallChatItemCtrl>& c) {
    c.field("ChannleNameBG", &SmallChatItemCtrl::ChannleNameBG);
    c.field("ChannelName", &SmallChatItemCtrl::ChannelName);
    c.field("Content", &SmallChatItemCtrl::Content);
}

std::shared_ptr<SmallChatItemCtrl> SmallChatItemCtrl::CreateItem(eng::Transform* parent) {
    return LogicUtils::AddHotChild<SmallChatItemCtrl>(parent, kPath, false);
}

void SmallChatItemCtrl::ShowMsg(const ChatBaseData& message) {
    namespace t = chat_dialog_texts;
    struct Look {
        int text;
        eng::Color color;
    };
    // Stays empty for a channel not listed below; label and background then keep what they had,
    // and the sender's name is dropped too.
    std::optional<Look> look;
    std::string name = "[" + message.sendPlayerNickName + "]:";
    switch (message.channel) {
        case ChatChannel::CHANNEL_ALL: look = Look{t::kAll, MiniChatRgb(71, 45, 6)}; break;
        case ChatChannel::CHANNEL_WORLD: look = Look{t::kWorld, MiniChatRgb(31, 70, 82)}; break;
        case ChatChannel::CHANNEL_PRIVATE: look = Look{t::kPrivate, MiniChatRgb(77, 29, 20)}; break;
        case ChatChannel::CHANNEL_SYS:
            look = Look{t::kSystem, MiniChatRgb(55, 82, 31)};
            name = "[" + LANG(t::kSystemName) + "]:";
            break;
        default: name.clear(); break;
    }
    if (look) {
        // Our own markup around a language text: it stays markup.
        if (ChannelName) ChannelName->set_text(std::string("<color=") + kLabelColor + ">" + LANG(look->text) + "</color>");
        if (ChannleNameBG) ChannleNameBG->color = look->color;
    }
    if (Content) {
        // For nickname Ann and content hi this is "-----,[Ann]:hi". Both can come from players, so
        // the whole goes through SetPlain and not through set_text as the label does.
        OutsideText::SetPlain(Content.get(), "-----," + name + message.content);
        // Measured after the text is set. A preferred height of 30 makes both the text box and the
        // row 40 high, and CreateLine reads the row's height back from there.
        const float h = Content->preferred_height() + 10;
        if (auto* r = eng::LayoutRect::of(Content->owner()))
            r->set_size_with_current_anchors(eng::LayoutRect::Axis::Vertical, h);
        if (gameObject)
            if (auto* own = eng::LayoutRect::of(*gameObject)) {
                own->set_size_with_current_anchors(eng::LayoutRect::Axis::Horizontal, kWidth);
                own->set_size_with_current_anchors(eng::LayoutRect::Axis::Vertical, h);
            }
    }
    if (gameObject) gameObject->set_active(true);
}
