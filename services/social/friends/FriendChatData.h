#pragma once
// A conversation entry of the private-chat list: the other player and the
// count of his unread messages.
#include <cstdint>
#include <string>

#include "framework/ZRJsonUtils.h"

class FriendChatData : public IZRJsonReader {
public:
    std::string _playerId, _playerName, _playerLv, _faceId;
    int32_t _msgNumber = 0;

    // Absent keys read empty; a count that is no 32-bit integer reads 0.
    void Read(const eng::Json& reader) override;
};
