/*
 * Tracks the public channel the player is in and feeds one message store from both pushes and
 * history answers. Membership changes go out as requests, and curChannel moves only in the success
 * branch of an answer, so it holds the last confirmed state. Records from either source pass
 * through GetChatDataFromRst. A push then goes to the mini dialog and to the listeners of
 * onChatUpdate, while a history answer re-sorts the store and makes the mini dialog rebuild.
 * Sending does not touch the store.
 */
#include "services/social/chat/ChatSystem.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/HotBehaviour.h"
#include "framework/LogicUtils.h"
#include "framework/ZRJson.h"
#include "net/NetLog.h"
#include "net/RpcClient.h"
#include "player/Player.h"
#include "services/social/chat/MainSceneMiniChatDialog.h"
#include "services/social/chat/ChatSendRules.h"
#include "services/social/friends/MakeFriendUtil.h"
#include "ui/alerts/AlertManager.h"

namespace {

// CHANNEL_PRIVATE and CHANNEL_EMPTY fall outside, so EnterChannel treats both as having no
// membership to hold or give up.
bool IsPublicChannel(ChatChannel c) {
    return c == ChatChannel::CHANNEL_ALL || c == ChatChannel::CHANNEL_WORLD || c == ChatChannel::CHANNEL_SYS;
}

// The text "state" of a membership reply; "" when the reply is no object.
std::string ChatReplyState(const eng::Json& reply) {
    // A plain string or null reply yields an empty state, which matches none of the success words
    // compared below, so it takes the refusal branch.
    if (!reply.is_object()) return {};
    auto it = reply.find("state");
    return it == reply.end() || it->is_null() ? std::string() : ZRJson::ToText(*it);
}

}  // namespace

NetEvent<const ChatSystem::Record&>& ChatSystem::onChatUpdate() {
    return eng::reset_static<NetEvent<const Record&>>();
}

// Membership and history replies capture this weak pointer: a pending request does not keep the
// system alive, and an answer arriving after its end is dropped along with the caller's callback.
std::weak_ptr<ChatSystem> ChatSystem::Weak() { return std::static_pointer_cast<ChatSystem>(shared_from_this()); }

// ---- membership

void ChatSystem::EnterChannel(ChatChannel target, ZRCallBackVoid callback) {
    const ChatChannel current = curChannel;
    // The pair of channels picks the request: WORLD to PRIVATE exits, EMPTY to WORLD enters, WORLD
    // to SYS exchanges. With no public channel on either side, or the same one on both, nothing is
    // sent and the callback runs at once.
    if (!IsPublicChannel(target)) {
        if (!IsPublicChannel(current)) {
            eng::log::warning("EnterChannel 目标频道为 :" + GetChatChannelName(target));
            if (callback) callback();
            return;
        }
        return ExitChannel(current, std::move(callback));
    }
    if (target == current) {
        eng::log::warning("EnterChannel 不用切换 ，CurChannel：" + GetChatChannelName(current) +
                          "   ,targetChannel:" + GetChatChannelName(target));
        if (callback) callback();
        return;
    }
    if (!IsPublicChannel(current)) return EnterChannelRequest(target, std::move(callback));
    ExchangeChannel(current, target, std::move(callback));
}

void ChatSystem::ExitChannel(ChatChannel current, ZRCallBackVoid callback) {
    auto self = Weak();
    RpcClient::inst()->RpcWait(
        chat_commands::kExit, eng::Json{{"channel", GetChatChannelName(current)}},
        [self, current, callback](const eng::Json& reply) {
            auto chat = self.lock();
            if (!chat) return;
            // A refused exit leaves curChannel as it was and does not run the callback.
            if (ChatReplyState(reply) != "EXIT_SUCCEED")
                return eng::log::error("退出频道失败：" + GetChatChannelName(current));
            if (callback) callback();
            chat->curChannel = ChatChannel::CHANNEL_EMPTY;
        },
        [callback](const std::string& error) {
            // Leaving counts as done for the caller even when the reply is lost.
            if (callback) callback();
            eng::log::error(error);
        });
}

void ChatSystem::EnterChannelRequest(ChatChannel target, ZRCallBackVoid callback) {
    auto self = Weak();
    const std::string name = GetChatChannelName(target);
    RpcClient::inst()->RpcWait(
        chat_commands::kEnter, eng::Json{{"channel", name}},
        [self, target, name, callback](const eng::Json& reply) {
            auto chat = self.lock();
            if (!chat) return;
            // Neither a refusal nor a failed request runs the callback, so it can take for granted
            // that the channel was entered.
            if (ChatReplyState(reply) != "ENTER_SUCCEED") return eng::log::error("进入聊天频道失败：" + name);
            // Set before the callback, so that code reading CurChannel there already sees the new
            // channel.
            chat->curChannel = target;
            if (callback) callback();
            eng::log::info("进入频道成功：" + name);
        },
        [name](const std::string& error) { eng::log::error("erro:" + error + "进入聊天频道失败：" + name); });
}

void ChatSystem::ExchangeChannel(ChatChannel from, ChatChannel to, ZRCallBackVoid callback) {
    auto self = Weak();
    const eng::Json sendDic{{"channel_from", GetChatChannelName(from)}, {"channel_to", GetChatChannelName(to)}};
    const std::string failed = "  切换频道失败 sendDic:" + ZRJson::Serialize(sendDic);
    RpcClient::inst()->RpcWait(
        chat_commands::kExchange, sendDic,
        [self, to, failed, callback](const eng::Json& reply) {
            auto chat = self.lock();
            if (!chat) return;
            // The server answers a done exchange with the exit word.
            if (ChatReplyState(reply) != "EXIT_SUCCEED") return eng::log::error(failed);
            chat->curChannel = to;
            if (callback) callback();
        },
        [failed](const std::string& error) { eng::log::error(error + failed); });
}

void ChatSystem::ReEnterChanel() {
    eng::log::info("断线后从新进入频道");
    // curChannel still names the channel held before the connection dropped, and it goes straight
    // to the enter request because EnterChannel would see target and current as equal and send
    // nothing.
    if (IsPublicChannel(curChannel)) EnterChannelRequest(curChannel, nullptr);
}

// ---- the store

ChatSystem::Record ChatSystem::GetChatDataFromRst(const eng::Json& record) {
    auto data = std::make_shared<ChatBaseData>();
    // Parsing comes before trimming, so an unreadable record costs no stored message.
    if (!data->InitData(record)) return nullptr;
    // The size is tested before the append, so the store can reach 101 with the default cap of
    // 100. The next record then finds 101, drops the first 20 and leaves 82, which spares an erase
    // on each message.
    if (static_cast<int32_t>(AllChannelChatDataList.size()) > MaxAllChannelChatDataListLength) {
        // Clamped to between 0 and the store's size, since both numbers are public fields and
        // erase must not run past the end.
        const auto drop = std::min<size_t>(static_cast<size_t>(std::max(deleteCount, 0)), AllChannelChatDataList.size());
        AllChannelChatDataList.erase(AllChannelChatDataList.begin(), AllChannelChatDataList.begin() + drop);
    }
    AllChannelChatDataList.push_back(data);
    return data;
}

// The vector is new but its elements are shared pointers, so a change to a message shows in the
// store too.
ChatSystem::Records ChatSystem::GetChatDataListByChannel(ChatChannel channel, GetChatInfoType, bool) const {
    if (channel == ChatChannel::CHANNEL_PRIVATE || channel == ChatChannel::CHANNEL_EMPTY) return {};
    if (channel == ChatChannel::CHANNEL_ALL) return AllChannelChatDataList;
    Records out;
    for (const auto& r : AllChannelChatDataList)
        if (r->channel == channel) out.push_back(r);
    return out;
}

void ChatSystem::GetChatMsgFromNet(ChatChannel channel, GetChatInfoType type, int32_t time, ZRCallBackVoid callback) {
    auto self = Weak();
    RpcClient::inst()->Rpc(
        chat_commands::kHistory,
        eng::Json{{"channel", GetChatChannelName(channel)}, {"type", static_cast<int32_t>(type)}, {"time", time}},
        [self, type, callback](const eng::Json& reply) {
            auto chat = self.lock();
            if (!chat) return;
            const eng::Json* list = nullptr;
            // A missing, empty or non-array dataList leaves list null and is handled as having no
            // messages.
            if (reply.is_object())
                if (auto it = reply.find("dataList"); it != reply.end() && it->is_array() && !it->empty()) list = &*it;
            if (list) {
                // Appends from the last element to the first. The stable sort afterwards keeps
                // that order among messages with equal createTime.
                for (size_t i = list->size(); i-- > 0;) chat->GetChatDataFromRst((*list)[i]);
                std::stable_sort(chat->AllChannelChatDataList.begin(), chat->AllChannelChatDataList.end(),
                                 [](const Record& a, const Record& b) { return a->createTime < b->createTime; });
                // Fetched messages can land anywhere in the sorted store, so the mini dialog is
                // rebuilt whole instead of given single items.
                if (auto mini = MainSceneMiniChatDialog::Existing()) mini->initAllItems();
            } else if (type != GetChatInfoType::NEW) {
                AlertManager::ShowMini(HotBehaviour::LANG(chat_texts::kNoMoreMessages));
            }
            // Runs for an empty answer as well, so callers can finish their loading state; a
            // failed request only logs.
            if (callback) callback();
        },
        [](const std::string& error) { eng::log::error("获取信息失败erro:" + error); });
}

void ChatSystem::DoBordCastBack(const eng::Json& data) {
    // Message text is outside input; the line goes through the network log's
    // redaction like every network line.
    if (NetLog::Enabled(eng::LogLevel::Info)) NetLog::Info("世界返回的消息" + ZRJson::Serialize(data));
    if (data.is_null()) return eng::log::error("收到一条消息 rst == null ,");
    std::string sender;
    if (data.is_object())
        if (auto it = data.find("pidSender"); it != data.end() && !it->is_null()) sender = ZRJson::ToText(*it);
    if (sender.empty()) return NetLog::Error("收到一条消息 pidSender = '' ," + ZRJson::Serialize(data));
    // Checked before the record is stored, so a blocked sender's push reaches neither the store,
    // the mini dialog nor the listeners.
    if (IsInBlack(sender)) return;
    Record record = GetChatDataFromRst(data);
    if (!record) return;
    if (auto mini = MainSceneMiniChatDialog::Existing()) mini->AddNewItem(record);
    onChatUpdate().Invoke(record);
}

// ---- sends

void ChatSystem::SendChatMessage(const std::string& content, ChatChannel channel, ChatDataType chatType,
                                 const eng::Json& typeParam, ZRCallBackVoid onSuccess, ZRCallBackString onFail) {
    const Player& me = Player::LocalPlayer();
    // During placement the trophy count is sent as 0 in place of the player's real one.
    const bool placing = me.PlayerRankState() == PlayerBattleZoneState::InPlacement;
    const eng::Json senderInfo{{"nickName", me.PlayerNickname()},
                               {"trophy", placing ? 0 : me.UserTrophy()},
                               {"portrait", me.FaceID()},
                               {"faceFrame", 0},
                               {"playerAchieveTitle", ""},
                               {"nationalFlagId", 0}};
    SendMsg(content, channel, chatType, typeParam, senderInfo, std::move(onSuccess), std::move(onFail));
}

void ChatSystem::SendMsg(const std::string& content, ChatChannel channel, ChatDataType chatType,
                         const eng::Json& typeParam, const eng::Json& senderInfo, ZRCallBackVoid onSuccess,
                         ZRCallBackString onFail) {
    RpcClient::inst()->Rpc(
        chat_commands::kSend,
        eng::Json{{"content", content},
                  {"channel", GetChatChannelName(channel)},
                  {"chatType", static_cast<int32_t>(chatType)},
                  {"typeParam", typeParam},
                  {"senderInfo", senderInfo}},
        [onSuccess](const eng::Json&) {
            if (onSuccess) onSuccess();
        },
        [onFail](const std::string& error) {
            eng::log::error("世界发送消息失败，返回错误");
            if (onFail) onFail(error);
        });
}

void ChatSystem::SendPrivateChatMessage(int32_t msgType, const std::string& msgTime, const std::string& content,
                                        const std::string& friendId, ZRCallBackString onSuccess,
                                        ZRCallBackString onFail) {
    // Refused before any request, and neither callback runs.
    if (content.empty()) return AlertManager::ShowMini(HotBehaviour::LANG(chat_texts::kEmptyPrivate));
    RpcClient::inst()->Rpc(
        chat_commands::kSendPrivate,
        eng::Json{{"msgType", msgType}, {"msgTime", msgTime}, {"content", content}, {"friendId", friendId}},
        [content, onSuccess](const eng::Json& reply) {
            // The content is handed back on success so the caller can show the message it sent.
            // With any other answer neither callback runs; the result code goes to
            // MakeFriendResponse instead.
            if (ChatReplyState(reply) == "ok") {
                if (onSuccess) onSuccess(content);
                return;
            }
            // Any other answer is a result code sent as plain text.
            MakeFriendUtil::MakeFriendResponse(reply.is_string() ? reply.get<std::string>() : ZRJson::Serialize(reply));
        },
        [onFail](const std::string& error) {
            if (onFail) onFail(error);
        });
}

// ---- friend and black sets

void ChatSystem::Replace(std::map<std::string, std::string>& set, const eng::Json& list) {
    set.clear();
    // The set is already cleared here, so null or any other non-array value empties it.
    if (!list.is_array()) return;
    // Elements are stored as text, so the number 42 is found by looking up "42". A repeated id is
    // ignored by emplace.
    for (const auto& pid : list) set.emplace(ZRJson::ToText(pid), "1");
}
