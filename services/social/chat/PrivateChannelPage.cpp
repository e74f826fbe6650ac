/*
 * Shows the private conversations: a list of friends, the messages of the chosen one and the send
 * box. OpenPage reads the list and opens the first row; ShowChatInfo then makes a friend current,
 * and GetMessagesFromServer merges what the server holds into cache, saves it on the device and
 * only then lets the server drop it. friends backs the rows by index and is changed before the
 * grid, while cache holds the histories by friend id. Replies can come after the choice has
 * changed, so callbacks compare their own copy of the id with current.
 */
#include "services/social/chat/PrivateChannelPage.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

#include "engine/log.h"
#include "framework/CompositeFormat.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/ZRJson.h"
#include "net/RpcClient.h"
#include "player/Player.h"
#include "player/PlayerHeadCtrl.h"
#include "services/reddot/RedDotManager.h"
#include "services/reddot/RedDotNodes.h"
#include "services/social/chat/ChatDialog.h"
#include "services/social/chat/ChatMsgGrid.h"
#include "services/social/chat/ChatSendRules.h"
#include "services/social/chat/ChatSystem.h"
#include "services/social/chat/MainSceneMiniChatDialog.h"
#include "services/social/friends/FriendItemCtrl.h"
#include "services/social/friends/PlayerHeadBoxCtrl.h"
#include "ui/alerts/AlertManager.h"
#include "ui/bindings/generated/Chat.h"
#include "ui/core/UIUtils.h"
#include "ui/lists/UIGrid.h"
#include "ui/text/OutsideText.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UILabel.h"

namespace {

namespace pcp_cmd = private_chat_commands;
namespace pcp_texts = private_chat_texts;

constexpr eng::Color kPrivateRowDown{130 / 255.f, 82 / 255.f, 56 / 255.f, 1};
constexpr eng::Color kPrivateRowUp{254 / 255.f, 230 / 255.f, 155 / 255.f, 1};

int PrivateRowLevel(const std::string& text) {
    int n = 0;
    const char* end = text.data() + text.size();
    // The whole text has to be a number that fits an int: "12" gives 12, while "", "12a", " 7" and
    // a value too large give 0.
    if (auto [at, ec] = std::from_chars(text.data(), end, n); ec != std::errc() || at != end) return 0;
    return n;
}

// A conversation entry of a reply; none, with a warning, without a "playerId".
std::optional<FriendChatData> PrivateChatEntry(const eng::Json& item) {
    if (!item.is_object() || !item.contains("playerId") || item["playerId"].is_null()) {
        eng::log::warning("PrivateChannelPage: a conversation entry without \"playerId\" is skipped");
        return std::nullopt;
    }
    FriendChatData entry;
    entry.Read(item);
    return entry;
}

void PrivateChatLog(const std::string& prefix, const std::string& error) { eng::log::error(prefix + error); }

// Takes every message out of the grid and destroys it.
void PrivateChatEmpty(const std::shared_ptr<UIGrid>& grid) {
    // Goes from the end, so no remaining index shifts, and reads Count anew each round.
    if (grid)
        while (grid->Count() > 0) grid->RemoveAt(grid->Count() - 1);
}

}  // namespace

// ---------------------------------------------------------------- the row

void PrivateChatItem::OnCreate() {
    UIButton::OnCreate();
    if (!gameObject) return;
    try {
        // A template that does not fit leaves wrapper empty; the other methods test for that, and
        // RenderRow passes such a row over.
        wrapper = UIWrapper::UIWrapper_PrivateChatItem::BindValue(*gameObject);
    } catch (const eng::Exception& e) {
        eng::log::error("PrivateChatItem: " + e.message());
        wrapper.reset();
        return;
    }
    TieTitleColour();
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    // Reads _playerId at the click, so a reused row deletes the entry it shows then. In the page's
    // list RenderRow removes this listener and puts one leading to CloseItem in its place.
    if (auto close = wrapper->closeBtn.lock())
        close->onClick().add_listener([weak] {
            auto self = std::dynamic_pointer_cast<PrivateChatItem>(weak.lock());
            if (IsNone(self)) return;
            FriendRpc(
                pcp_cmd::kDeleteItem, eng::Json{{"friendId", self->_playerId}}, true,
                [weak](const eng::Json&) {
                    auto row = std::dynamic_pointer_cast<PrivateChatItem>(weak.lock());
                    if (!IsNone(row) && row->onClose) row->onClose();
                },
                [](const std::string& error) { PrivateChatLog("获取信息失败||", error); });
        });
}

void PrivateChatItem::TieTitleColour() {
    // Both OnCreate and RenderRow call this; the flag keeps the listener from being added twice.
    if (colourTied) return;
    colourTied = true;
    controller().onValueChanged.AddListener(ENG_METHOD(this, PrivateChatItem::TitleColour));
    // The listener hears later changes only, so the present state is applied by hand.
    TitleColour(controller().selectedValue());
}

void PrivateChatItem::TitleColour(const std::string& state) {
    auto title = wrapper ? wrapper->title.lock() : nullptr;
    if (!title) return;
    if (state == BTN_STATE_DOWN) title->set_color(kPrivateRowDown);
    else if (state == BTN_STATE_UP) title->set_color(kPrivateRowUp);
}

void PrivateChatItem::OnBind() {
    _playerId = LogicUtils::TryGetString(info, "playerId");
    _playerName = LogicUtils::TryGetString(info, "playerNickName");
    _playerLv = LogicUtils::TryGetString(info, "playerLv");
    _faceId = LogicUtils::TryGetString(info, "FaceId");
    _msgNumber = LogicUtils::TryGetInt(info, "msgNumber");
    if (auto head = wrapper ? wrapper->head.lock() : nullptr) {
        // data is in place before Bind, which gets no arguments. The level comes as text and
        // counts as 0 when it is no number.
        head->data = PlayerHeadData{_playerName, PrivateRowLevel(_playerLv), _faceId, _faceFrameId};
        head->Bind(eng::rt::Args{});
    }
}

// ---------------------------------------------------------------- the page

void PrivateChannelPage::RegisterMembers(eng::rt::ClassBuilder<PrivateChannelPage>& c) {
    c.field("current", &PrivateChannelPage::current);
    c.field("lastStamp", &PrivateChannelPage::lastStamp);
    c.method("OpenPage", &PrivateChannelPage::OpenPage);
}

std::shared_ptr<PrivateChannelPage> PrivateChannelPage::Create(eng::Transform* parent,
                                                               const std::shared_ptr<UIDialog>& dialog) {
    eng::Ref<eng::SceneObject> go = UIUtils::CreateGameObject(parent, kPath);
    if (!go) {
        eng::log::error(std::string("chat: no template ") + kPath);
        return nullptr;
    }
    auto page = HotGameObjectExt::RequireHotComponent<PrivateChannelPage>(*go);
    page->dialog = dialog;
    page->Bind(eng::rt::Args{});
    return page;
}

std::weak_ptr<PrivateChannelPage> PrivateChannelPage::Weak() {
    return std::static_pointer_cast<PrivateChannelPage>(shared_from_this());
}

int32_t PrivateChannelPage::ChatPrivateIntervalTime() {
    return ChatSendRules::ConfigInt(ChatSendRules::kPrivateIntervalKey).value_or(0);
}
int32_t PrivateChannelPage::ChatPrivateLVLimit() {
    return ChatSendRules::ConfigInt(ChatSendRules::kPrivateLevelKey).value_or(0);
}
bool PrivateChannelPage::IsChatOnPrivate() { return ChatSendRules::CheckLevel(ChatSendRules::Kind::Private); }

void PrivateChannelPage::OnCreate() {
    friends.clear();
    cache.clear();
    if (gameObject) {
        try {
            wrapper = UIWrapper::UIWrapper_PrivateChannelPage::BindValue(*gameObject);
        } catch (const eng::Exception& e) {
            eng::log::error("PrivateChannelPage: " + e.message());
            wrapper.reset();
        }
    }
    if (auto rows = Rows()) {
        rows->itemRenderer.AddListener(ENG_METHOD(this, PrivateChannelPage::RenderRow));
        rows->onClick.AddListener(ENG_METHOD(this, PrivateChannelPage::OnRowClick));
    }
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    if (auto send = wrapper ? wrapper->sendBtn.lock() : nullptr)
        send->onClick().add_listener([weak] {
            if (auto self = std::dynamic_pointer_cast<PrivateChannelPage>(weak.lock()); !IsNone(self))
                self->OnBtnSendClick();
        });
    LoadLocalData();
}

void PrivateChannelPage::LoadLocalData() {
    // Kept beside the cache, so SaveToLocal writes under the id the histories were loaded for,
    // even if the local player has changed since.
    owner = Player::LocalPlayer().PlayerID();
    cache = PrivateChatCookie::Load(owner);
}

std::shared_ptr<UIGrid> PrivateChannelPage::Messages() const {
    auto grid = wrapper ? wrapper->messages.lock() : nullptr;
    return IsNone(grid) ? nullptr : std::shared_ptr<UIGrid>(grid);
}

std::shared_ptr<UIGrid> PrivateChannelPage::Rows() const {
    auto grid = wrapper ? wrapper->friends.lock() : nullptr;
    return IsNone(grid) ? nullptr : grid;
}

void PrivateChannelPage::OnEnable() {
    // Numbers every show and hide, so a late reply can tell that it is stale: shown at 1, hidden
    // at 2 and shown at 3, the reply to the first show finds 3 and binds nothing.
    ++showCount;
    const int32_t show = showCount;
    auto weak = Weak();
    FriendRpc(
        pcp_cmd::kState, eng::Json{{"state", true}}, true,
        [weak, show](const eng::Json&) {
            auto self = weak.lock();
            // A hide since this show already took the listener down.
            if (IsNone(self) || self->showCount != show || !self->gameObject || !self->gameObject->active_in_hierarchy())
                return;
            RpcClient* rpc = RpcClient::inst();
            if (!rpc) return;
            // Bound only when the state request has succeeded; listening is set with it, so
            // OnDisable takes down only a handler this page put up.
            rpc->On(pcp_cmd::kPush, [weak](const eng::Json& data) {
                if (auto page = weak.lock(); !IsNone(page)) page->OnGetPrivateChatMsg(data);
            });
            self->listening = true;
        },
        [](const std::string& error) { PrivateChatLog("PrivateChannelPage open state: ", error); });
}

void PrivateChannelPage::OnDisable() {
    // Comes first, so a reply to the earlier show that arrives from here on fails its test and
    // does not bind the push again.
    ++showCount;
    RpcClient* rpc = RpcClient::inst();
    if (listening && rpc) rpc->RemoveOn(pcp_cmd::kPush);
    listening = false;
    // A tab switch leaves the dialog shown: the mini chat counts private pushes again.
    if (auto chat = ChatSystem::Instance(); !IsNone(chat)) chat->IsPrivateChatOpen(false);
    DeleteServerData();
    SaveToLocal();
    FriendRpc(pcp_cmd::kState, eng::Json{{"state", false}}, true, nullptr,
              [](const std::string& error) { PrivateChatLog("PrivateChannelPage closed state: ", error); });
}

void PrivateChannelPage::DeleteServerData() {
    // What the device could not keep stays on the server.
    if (current.empty() || storeRefused) return;
    // After a failure the server hands the messages out again, and Merge drops those whose id it
    // already has.
    FriendRpc(
        pcp_cmd::kDelete, eng::Json{{"friendId", current}}, true, [](const eng::Json&) { RedDotManager::privateChat().Check(); },
        [](const std::string&) {});
}

bool PrivateChannelPage::SaveToLocal() {
    storeRefused = !PrivateChatCookie::Save(cache, owner);
    return !storeRefused;
}

void PrivateChannelPage::OpenPage() {
    if (auto chat = ChatSystem::Instance(); !IsNone(chat)) {
        chat->EnterChannel(ChatChannel::CHANNEL_PRIVATE, nullptr);
        // From here OnPrivatePush of the mini chat stops counting; OnDisable lifts this again.
        chat->IsPrivateChatOpen(true);
    }
    auto weak = Weak();
    FriendRpc(
        pcp_cmd::kItems, eng::Json::object(), true,
        [weak](const eng::Json& reply) {
            auto self = weak.lock();
            if (IsNone(self)) return;
            if (!reply.is_object() || LogicUtils::TryGetString(reply, "state") == "no") return self->ShowNone();
            self->friends.clear();
            if (auto it = reply.find("privateChatItems"); it != reply.end() && it->is_array())
                for (const auto& item : *it)
                    if (auto entry = PrivateChatEntry(item)) self->friends.push_back(std::move(*entry));
            auto rows = self->Rows();
            // friends is filled first, because setting the count can call RenderRow, which reads
            // friends by index.
            if (rows) rows->set_Count(static_cast<int>(self->friends.size()));
            if (self->friends.empty()) return self->ShowNone();
            if (rows) rows->SetSelectedIndex(0);
            // Called by hand and not left to the row's click event, so the first conversation
            // opens whether or not selecting raises one.
            self->ShowChatInfo(0);
        },
        [](const std::string& error) { PrivateChatLog("InitPrivateChatItems，erro：", error); });
}

void PrivateChannelPage::SetInput(bool shown) {
    if (!wrapper) return;
    UIUtils::SetShown(wrapper->GO_input, shown);
    UIUtils::SetShown(wrapper->GO_tips, !shown);
    // Emptied whenever a conversation is opened, so a text begun for one friend is not sent to the
    // next.
    if (wrapper->InputField_content) wrapper->InputField_content->set_text("");
}

void PrivateChannelPage::ShowNone() { SetInput(false); }

// A row may be drawn more than once and for another entry, so what it shows and what its clicks do
// are set anew here.
void PrivateChannelPage::RenderRow(int index, UIBase* row) {
    if (index < 0 || index >= static_cast<int>(friends.size()) || !row) return;
    const FriendChatData& e = friends[static_cast<size_t>(index)];
    auto* item = dynamic_cast<PrivateChatItem*>(row);
    if (!item || !item->wrapper) return;
    item->TieTitleColour();
    item->_index = index;
    item->_playerId = e._playerId;
    item->_playerName = e._playerName;
    item->_playerLv = e._playerLv;
    item->_faceId = e._faceId;
    item->_msgNumber = e._msgNumber;
    // Other players' names are shown as written.
    if (auto title = item->wrapper->title.lock()) OutsideText::SetPlain(title.get(), e._playerName);
    item->set_reddot(e._msgNumber != 0);
    // Copied because e points into friends, which may move or lose entries before a click comes.
    const std::string pid = e._playerId;
    std::weak_ptr<UIDialog> owner = dialog;
    eng::Ref<eng::SceneObject> anchor = item->gameObject;
    if (auto head = item->wrapper->head.lock()) {
        head->data = PlayerHeadData{e._playerName, PrivateRowLevel(e._playerLv), e._faceId, 0};
        head->Bind(eng::rt::Args{});
        head->onClick().remove_all_listeners();
        head->onClick().add_listener([pid, owner, anchor] {
            if (auto box = PlayerHeadBoxCtrl::GetInstance())
                box->Show(
                    pid, anchor, nullptr,
                    [owner] {
                        if (auto d = owner.lock(); !IsNone(d)) d->Hide();
                    },
                    true);
        });
    }
    if (auto close = item->wrapper->closeBtn.lock()) {
        // Without this each drawing would add one more listener, and the one from the row's
        // OnCreate would run as well.
        close->onClick().remove_all_listeners();
        auto weak = Weak();
        close->onClick().add_listener([weak, pid] {
            auto self = weak.lock();
            if (IsNone(self)) return;
            // Looked up by id at the click, since rows shift when an entry above is closed; for an
            // entry already gone nothing happens.
            for (const auto& f : self->friends)
                if (f._playerId == pid) return self->CloseItem(f);
        });
    }
}

void PrivateChannelPage::OnRowClick(int index, UIBase*) { ShowChatInfo(index); }

void PrivateChannelPage::ShowChatInfo(int index) {
    if (index < 0 || index >= static_cast<int>(friends.size())) return;
    current = friends[static_cast<size_t>(index)]._playerId;
    // Keeps a history that is there and makes an empty one otherwise; OnBtnSendClick refuses to
    // send to a friend without an entry in cache.
    cache.try_emplace(current);
    SetInput(true);
    if (auto rows = Rows())
        if (UIBase* row = rows->GetItemByIndex(index)) row->set_reddot(false);
    GetMessagesFromServer();
}

void PrivateChannelPage::GetMessagesFromServer() {
    lastStamp = 0;
    PrivateChatEmpty(Messages());
    if (current.empty()) return;
    // One fetch runs at a time, and any number of calls in between leave a single note. With A on
    // its way, clicks on B and then C end in one more fetch, for C, because current is read anew.
    if (fetching) {
        fetchAgain = true;
        return;
    }
    fetching = true;
    const std::string friendId = current;
    auto weak = Weak();
    // Shared by success and failure, as both have to clear fetching or no later fetch would start.
    // It is cleared before the repeat, which would otherwise only set fetchAgain again.
    const auto answered = [weak] {
        auto self = weak.lock();
        if (IsNone(self)) return;
        self->fetching = false;
        if (std::exchange(self->fetchAgain, false)) self->GetMessagesFromServer();
    };
    // The reply goes into the history of the friend it was asked for. DeleteServerData works on
    // current, so the drop is left out when another friend has been chosen; the messages then come
    // again and Merge skips the known ids.
    FriendRpc(
        pcp_cmd::kMessages, eng::Json{{"friendId", friendId}}, true,
        [weak, friendId, answered](const eng::Json& reply) {
            auto self = weak.lock();
            if (IsNone(self)) return;
            // The server drops what it handed out: only once it is stored here.
            if (self->Merge(friendId, reply) && self->SaveToLocal() && self->current == friendId)
                self->DeleteServerData();
            // Runs even when the reply brought nothing new, since the grid was emptied before the
            // request and the stored history has to come back.
            if (self->current == friendId) self->LayOut();
            answered();
        },
        [answered](const std::string& error) {
            PrivateChatLog("PrivateChannelPage messages: ", error);
            answered();
        });
}

bool PrivateChannelPage::Merge(const std::string& friendId, const eng::Json& reply) {
    std::vector<ChatBaseData>& history = cache[friendId];
    if (!reply.is_object() || reply.empty()) return false;
    const FriendChatData* entry = nullptr;
    for (const auto& f : friends)
        if (f._playerId == friendId) {
            entry = &f;
            break;
        }
    bool fetched = false;
    if (auto it = reply.find("msgData"); it != reply.end() && it->is_array())
        for (const auto& m : *it) {
            // True for duplicates as well, so a batch whose drop failed earlier is saved and
            // dropped once more though nothing is added.
            fetched = true;
            ChatBaseData record;
            record.id = LogicUtils::TryGetString(m, "id");
            // Set ahead of the duplicate test, which compares id and sender together; a message
            // without an id is kept every time.
            record.pidSender = entry ? entry->_playerId : friendId;
            // Handed out again before its drop reached the server: kept once.
            if (!record.id.empty() && std::any_of(history.begin(), history.end(), [&](const ChatBaseData& held) {
                    return held.id == record.id && held.pidSender == record.pidSender;
                }))
                continue;
            record.chatType = ChatDataType::Private;
            record.channel = ChatChannel::CHANNEL_PRIVATE;
            record.content = LogicUtils::TryGetString(m, "content");
            record.createTime = LogicUtils::TryGetInt(m, "msgTime");
            record.sendPlayerTittle = LogicUtils::TryGetString(m, "playerTittle");
            // A friend no longer in the list still gets the message, without a face or nickname.
            if (entry) {
                record.sendPlayerFaceId = entry->_faceId;
                record.sendPlayerNickName = entry->_playerName;
            }
            history.push_back(std::move(record));
        }
    return fetched;
}

void PrivateChannelPage::LayOut() {
    lastStamp = 0;
    PrivateChatEmpty(Messages());
    auto it = cache.find(current);
    if (it == cache.end()) return;
    for (const auto& m : it->second) AddMsg(&m);
}

void PrivateChannelPage::AddMsg(const ChatBaseData* message) {
    if (!message) return;
    // The grid gets its own copy, because the cache vector moves its records when it grows.
    if (auto grid = Messages())
        AddChatMessage(*grid, std::make_shared<ChatBaseData>(*message), lastStamp, kStampGap, nullptr);
}

void PrivateChannelPage::OnBtnSendClick() {
    if (!wrapper || !wrapper->InputField_content) return;
    eng::InputField& input = *wrapper->InputField_content;
    const std::optional<std::string> content = ChatSendRules::CheckContent(input.text());
    if (!content) return;
    if (!IsChatOnPrivate()) {
        AlertManager::ShowMini(
            CompositeFormat::FillPlaceholders(LANG(pcp_texts::kLevel), {std::to_string(ChatPrivateLVLimit())}));
        input.set_text("");
        return;
    }
    if (current.empty() || !cache.count(current)) {
        AlertManager::ShowMini(LANG(pcp_texts::kNoConversation));
        input.set_text("");
        return;
    }
    // Unlike the refusals above, this one keeps the text, so the player can send it again after
    // the wait.
    if (!ChatSendRules::CheckInterval(ChatSendRules::Kind::Private, lastSendMsgTime)) {
        AlertManager::ShowMini(LANG(pcp_texts::kTooFast));
        return;
    }
    SendPrivateChatMsg(*content);
    input.set_text("");
}

void PrivateChannelPage::SendPrivateChatMsg(const std::string& content) {
    RpcClient* rpc = RpcClient::inst();
    auto chat = ChatSystem::Instance();
    if (!rpc || IsNone(chat)) return;
    // One time serves as the request's argument and as the record's createTime, so both agree.
    const int64_t now = rpc->ServerTime();
    const std::string friendId = current;
    auto weak = Weak();
    chat->SendPrivateChatMessage(
        static_cast<int32_t>(PrivateMsgType::TextMsg), std::to_string(now), content, friendId,
        [weak, now, friendId](const std::string& sent) {
            const Player& me = Player::LocalPlayer();
            auto record = std::make_shared<ChatBaseData>();
            record->id = me.PlayerID();
            record->pidSender = me.PlayerID();
            record->chatType = ChatDataType::Normal;
            record->channel = ChatChannel::CHANNEL_PRIVATE;
            record->content = sent;
            record->createTime = static_cast<int32_t>(now);
            record->sendPlayerFaceId = me.FaceID();
            record->sendPlayerFaceFrameId = me.FrameID();
            record->sendPlayerNickName = me.PlayerNickname();
            record->playerLv = me.Level();
            // Done before the page is tested, so the line reaches the mini chat even when the page
            // is gone. Existing does not make a box just for this.
            if (auto mini = MainSceneMiniChatDialog::Existing()) mini->AddNewItem(record);
            auto self = weak.lock();
            if (IsNone(self)) return;
            // The conversation may have been closed while the send was out.
            auto it = self->cache.find(friendId);
            if (it == self->cache.end()) return;
            it->second.push_back(*record);
            // Kept in the history either way, but shown only while this friend is still open.
            if (self->current == friendId) self->AddMsg(record.get());
            self->SaveToLocal();
        },
        [](const std::string& error) { PrivateChatLog("PrivateChannelPage send: ", error); });
}

void PrivateChannelPage::OnGetPrivateChatMsg(const eng::Json& data) {
    if (!data.is_object() || !data.contains("friendId") || !data["friendId"].is_string())
        return eng::log::warning("PrivateChannelPage: a new-message push without a \"friendId\" text");
    const std::string f = data["friendId"].get<std::string>();
    // A listed friend whose conversation was never opened here has no history yet, but has its row.
    if (!Listed(f) && !cache.count(f)) {
        // Entered before asking, so a second push from the same friend during the request finds
        // the key and sends no second one.
        cache.try_emplace(f);
        auto weak = Weak();
        FriendRpc(
            pcp_cmd::kOneItem, eng::Json{{"friendId", f}}, true,
            [weak](const eng::Json& reply) {
                auto self = weak.lock();
                if (IsNone(self)) return;
                auto entry = PrivateChatEntry(LogicUtils::TryGetObject(reply, "privateChatItem"));
                if (!entry) return;
                self->AddRow(*entry);
            },
            [](const std::string& error) { PrivateChatLog("OnGetPrivateChatMsg 获取信息失败:", error); });
        return;
    }
    // A push for another known friend fetches nothing: the messages are read when that row is
    // opened and ShowChatInfo runs.
    if (f == current) GetMessagesFromServer();
}

bool PrivateChannelPage::Listed(const std::string& friendId) const {
    return std::any_of(friends.begin(), friends.end(),
                       [&](const FriendChatData& f) { return f._playerId == friendId; });
}

void PrivateChannelPage::AddRow(const FriendChatData& entry) {
    // The list may have been read again while the entry was asked for.
    if (Listed(entry._playerId)) return;
    // The entry goes in before the row, because drawing the new row reads friends by index.
    friends.push_back(entry);
    auto rows = Rows();
    if (rows) rows->Add();
    // The first entry ends the empty state set by ShowNone, so it is opened at once; later ones
    // leave the open conversation alone.
    if (friends.size() != 1) return;
    if (rows) rows->SetSelectedIndex(0);
    ShowChatInfo(0);
}

void PrivateChannelPage::CloseItem(const FriendChatData& entry) {
    // Copied first: entry may refer into friends, and the reply handler erases from that list.
    const std::string pid = entry._playerId;
    auto weak = Weak();
    FriendRpc(
        pcp_cmd::kDeleteItem, eng::Json{{"friendId", pid}}, true,
        [weak, pid](const eng::Json&) {
            auto self = weak.lock();
            if (IsNone(self)) return;
            // Searched when the reply comes, as the list may have been read again or shortened
            // since the click. With the second of 3 friends closed, index 1 goes from friends and
            // then from the grid, which keeps rows and entries aligned.
            int index = -1;
            for (size_t i = 0; i < self->friends.size(); ++i)
                if (self->friends[i]._playerId == pid) {
                    index = static_cast<int>(i);
                    break;
                }
            if (index < 0) return;
            self->friends.erase(self->friends.begin() + index);
            auto rows = self->Rows();
            if (rows && index < rows->Count()) rows->RemoveAt(index);
            PrivateChatEmpty(self->Messages());
            self->cache.erase(pid);
            // Saved so the closed history does not come back from the device at the next load.
            self->SaveToLocal();
            if (self->current != pid) return;
            // Left pointing at the closed friend, a later send would go nowhere.
            self->current.clear();
            if (self->friends.empty()) return self->ShowNone();
            if (rows) rows->SetSelectedIndex(0);
            self->ShowChatInfo(0);
        },
        [](const std::string& error) { PrivateChatLog("获取信息失败||", error); });
}
