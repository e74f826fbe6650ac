#pragma once
// The client's model of chat: the public channel the server has confirmed, the
// store of world and system messages, history fetches, world and private
// sends, and the local friend and black sets. One script on "_ChatSystem",
// kept for the whole process: logout does not reset it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/json.h"
#include "framework/HotMonoSingleton.h"
#include "framework/ZRCallBack.h"
#include "net/NetEvent.h"
#include "services/social/chat/ChatBaseData.h"

namespace chat_commands {
inline constexpr const char* kExit = "main.logic_chat.on_exit_channel";
inline constexpr const char* kEnter = "main.logic_chat.on_enter_channel";
inline constexpr const char* kExchange = "main.logic_chat.on_exchange_channel";
inline constexpr const char* kHistory = "main.logic_chat.on_getChatInfo";
inline constexpr const char* kSend = "main.logic_chat.on_addChatInfo";
inline constexpr const char* kSendPrivate = "main.logic_chat.on_sendPrivateChatMessage";
inline constexpr const char* kPush = "BROADCAST_CHAT";
}  // namespace chat_commands

class ChatSystem : public HotMonoSingleton<ChatSystem> {
    ZR_CLASS_NO_MEMBERS(ChatSystem, HotBehaviour, "ChatSystem")

public:
    using Record = std::shared_ptr<ChatBaseData>;
    using Records = std::vector<Record>;

    // Raised for every accepted world or system push.
    static NetEvent<const Record&>& onChatUpdate();

    Records AllChannelChatDataList;
    int32_t CurEndTime = 0;
    int32_t CurBeginTime = 0;
    int32_t MaxAllChannelChatDataListLength = 100;
    int32_t deleteCount = 20;
    std::map<std::string, std::string> blackDic;
    std::map<std::string, std::string> friendDic;

    ChatChannel CurChannel() const { return curChannel; }
    bool IsChatDialogOpen() const { return isChatDialogOpen; }
    void IsChatDialogOpen(bool v) { isChatDialogOpen = v; }
    bool IsPrivateChatOpen() const { return isPrivateChatOpen; }
    void IsPrivateChatOpen(bool v) { isPrivateChatOpen = v; }

    // Moves the membership toward `target`: nothing, exit, enter or exchange.
    // Requests are not serialised: a second change sent while one is pending
    // decides on the old channel.
    void EnterChannel(ChatChannel target, ZRCallBackVoid callback);
    // Sends the enter request again for ALL, WORLD or SYS, without callback.
    void ReEnterChanel();

    void GetChatMsgFromNet(ChatChannel channel, GetChatInfoType type, int32_t time, ZRCallBackVoid callback);
    // The handler of the push "BROADCAST_CHAT".
    void DoBordCastBack(const eng::Json& data);
    // Parses one server record and appends it, trimming the oldest past the
    // cap; none, with nothing trimmed, for a record that does not read.
    Record GetChatDataFromRst(const eng::Json& record);
    // A new list in store order: every message for ALL, none for PRIVATE and
    // EMPTY, else the channel's own. The type and `small` change nothing.
    Records GetChatDataListByChannel(ChatChannel channel, GetChatInfoType type, bool small) const;

    // A world send with the local player's sender information; nothing is
    // stored, the message comes back as a push.
    void SendChatMessage(const std::string& content, ChatChannel channel, ChatDataType chatType,
                         const eng::Json& typeParam, ZRCallBackVoid onSuccess, ZRCallBackString onFail);
    void SendMsg(const std::string& content, ChatChannel channel, ChatDataType chatType, const eng::Json& typeParam,
                 const eng::Json& senderInfo, ZRCallBackVoid onSuccess, ZRCallBackString onFail);
    void SendPrivateChatMessage(int32_t msgType, const std::string& msgTime, const std::string& content,
                                const std::string& friendId, ZRCallBackString onSuccess, ZRCallBackString onFail);

    // The friend and black sets: adding a present id or removing an absent one
    // does nothing; SetNew… replaces the set with the text form of each element.
    void SetNewBlackDic(const eng::Json& list) { Replace(blackDic, list); }
    void SetNewFriendDic(const eng::Json& list) { Replace(friendDic, list); }
    void AddOneBlack(const std::string& pid) { blackDic.emplace(pid, "1"); }
    void AddOneFriend(const std::string& pid) { friendDic.emplace(pid, "1"); }
    void RemoveOneBlack(const std::string& pid) { blackDic.erase(pid); }
    void RemoveOneFriend(const std::string& pid) { friendDic.erase(pid); }
    bool IsInBlack(const std::string& pid) const { return blackDic.count(pid) > 0; }
    bool IsInFriend(const std::string& pid) const { return friendDic.count(pid) > 0; }

private:
    ChatChannel curChannel = ChatChannel::CHANNEL_EMPTY;
    bool isChatDialogOpen = false;
    bool isPrivateChatOpen = false;

    void ExitChannel(ChatChannel current, ZRCallBackVoid callback);
    void EnterChannelRequest(ChatChannel target, ZRCallBackVoid callback);
    void ExchangeChannel(ChatChannel from, ChatChannel to, ZRCallBackVoid callback);
    std::weak_ptr<ChatSystem> Weak();
    static void Replace(std::map<std::string, std::string>& set, const eng::Json& list);
};
