#pragma once
// The chat message record shared by every chat screen, in the server's form
// and in the local form the private chat's cache stores, with the channels and
// their wire names. Message text is outside input: kept byte for byte and
// never interpreted here.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/json.h"
#include "framework/ZRJsonUtils.h"

enum class ChatChannel : int32_t {
    CHANNEL_EMPTY = 0,
    CHANNEL_ALL = 1,
    CHANNEL_WORLD = 2,
    CHANNEL_PRIVATE = 3,
    CHANNEL_SYS = 4,
};
enum class GetChatInfoType : int32_t { BEFOR = 0, LATER = 1, NEW = 2 };
enum class ChatDataType : int32_t { Undefined = -1, Normal = 0, Private = 1, Sys = 3 };
enum class VsState : int32_t { Waiting = 0, InBattle = 1, Over = 2 };
enum class PlayerRankLevel : int32_t {
    Undefined = -1,
    None = 0,
    Bronze = 1,
    Silver = 2,
    Gold = 3,
    Platinum = 4,
    Diamond = 5,
    Master = 6,
    King = 7,
    Max = 8,
};

// The wire name of a channel; any value outside the table is "CHANNEL_EMPTY".
std::string GetChatChannelName(ChatChannel channel);
// Exact, case-sensitive; any other text is CHANNEL_EMPTY.
ChatChannel GetChannelByNameStr(const std::string& name);

class ChatBaseData : public IZRJsonReader, public IZRJsonWriter {
public:
    std::string id;
    std::string pidSender;
    ChatDataType chatType = ChatDataType::Undefined;
    ChatChannel channel = ChatChannel::CHANNEL_EMPTY;
    std::string content;
    int32_t createTime = 0;
    std::string sendPlayerNickName;
    std::string sendPlayerFaceId;
    int32_t sendPlayerFaceFrameId = 0;
    int32_t playerLv = 0;
    // None: never set (an own message), written as null.
    std::optional<std::string> sendPlayerTittle;
    PlayerRankLevel sendPlayerRankLevel = PlayerRankLevel::Undefined;

    // The local form. A missing required key or an integer that does not read
    // throws FormatError; fields read before it keep their values.
    void Read(const eng::Json& reader) override;
    // All twelve keys in field order, the channel by its wire name.
    eng::Json Write() const override;
    // The server's record. False, with an error log naming the key and the
    // sender (never the text), when a required key is missing or an integer
    // does not read as 32 bits; the record is then not to be used.
    virtual bool InitData(const eng::Json& record);
};

// A duel invitation: the base record and "param" "trophy,state,endTime".
class ChatVsData : public ChatBaseData {
public:
    int32_t trophy = 0;
    VsState state = VsState::Waiting;
    int32_t endTime = 0;

    bool InitData(const eng::Json& record) override;
};
