/*
 * Turns JSON from the friends service into plain values and short notices. FriendInfoText is the
 * tolerant reader the rest builds on: Read fills a conversation entry through it, and the friends
 * rows read their info and replies the same way.
 */
#include <charconv>
#include <string>
#include <string_view>

#include "engine/json.h"
#include "framework/ZRJson.h"
#include "services/social/friends/FriendChatData.h"
#include "services/social/friends/FriendItemCtrl.h"
#include "services/social/friends/MakeFriendUtil.h"
#include "ui/alerts/AlertManager.h"

std::string FriendInfoText(const eng::Json& info, const char* key) {
    if (!info.is_object() || !info.contains(key)) return "";
    const eng::Json& v = info[key];
    if (v.is_null() || v.is_object() || v.is_array()) return "";
    return ZRJson::ToText(v);
}

void FriendChatData::Read(const eng::Json& reader) {
    _playerId = FriendInfoText(reader, "playerId");
    _playerName = FriendInfoText(reader, "playerNickName");
    _playerLv = FriendInfoText(reader, "playerLv");
    _faceId = FriendInfoText(reader, "FaceId");
    const std::string count = FriendInfoText(reader, "msgNumber");
    const char* end = count.data() + count.size();
    int32_t n = 0;
    // The whole text has to be the number: "12" gives 12, while "12a" stops at the letter with 12
    // already in n, so the end test resets it to 0.
    if (auto [at, ec] = std::from_chars(count.data(), end, n); ec != std::errc() || at != end) n = 0;
    _msgNumber = n;
}

void MakeFriendUtil::MakeFriendResponse(const std::string& code) {
    static constexpr std::string_view kKnown[] = {"self",       "exist",         "had apply", "ok",          "self enough",
                                                  "friend enough", "your black", "his black", "isnot friend"};
    // A code outside this list, an empty one included, shows nothing.
    for (std::string_view known : kKnown)
        if (code == known) return AlertManager::ShowMini(code);
}
