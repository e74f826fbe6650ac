/*
 * Turns the private chat history into one JSON text per player and back, and keeps that text in
 * the preferences. Load takes the text from the player's key and hands it to Read, which drops
 * what it cannot use; Save builds the text with Write and stores it in one go. The class holds no
 * state of its own, so the cache belongs to the caller, who passes the whole of it to Save.
 * Reading is lenient with single messages and strict with the whole text, while writing reports
 * failure through its result.
 */
#include "services/social/chat/PrivateChatCookie.h"

#include <exception>
#include <string>

#include "engine/error.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "framework/ZRJson.h"
#include "player/Player.h"

std::string PrivateChatCookie::PrivateChatCookieId() { return Player::LocalPlayer().PlayerID() + kSuffix; }

eng::Json PrivateChatCookie::WriteMessage(const ChatBaseData& m) {
    eng::Json out = eng::Json::object();
    out["id"] = m.id;
    out["pidSender"] = m.pidSender;
    out["chatType"] = static_cast<int32_t>(m.chatType);
    // The channel is stored by name, whereas chatType above is stored as its number.
    out["channel"] = GetChatChannelName(m.channel);
    out["content"] = m.content;
    out["createTime"] = m.createTime;
    out["playerTittle"] = m.sendPlayerTittle ? eng::Json(*m.sendPlayerTittle) : eng::Json(nullptr);
    // Written as 0 whatever the message holds; the key stays so that the stored form keeps its
    // shape.
    out["playerRankLevel"] = 0;
    out["sendPlayerFaceId"] = m.sendPlayerFaceId;
    out["sendPlayerFaceFrameId"] = m.sendPlayerFaceFrameId;
    // The spelling of this key is part of the stored form; changing it would make new texts differ
    // from those already on devices.
    out["sendPlyerNickName"] = m.sendPlayerNickName;
    out["playerLv"] = m.playerLv;
    return out;
}

std::string PrivateChatCookie::Write(const Cache& cache) {
    eng::Json root = eng::Json::object();
    for (const auto& [friendId, messages] : cache) {
        eng::Json list = eng::Json::array();
        for (const ChatBaseData& m : messages) list.push_back(WriteMessage(m));
        root[friendId] = std::move(list);
    }
    return ZRJson::Serialize(root);
}

// An empty text is an empty cache and not an unreadable one, so Load moves nothing aside for it.
PrivateChatCookie::Cache PrivateChatCookie::Read(std::string_view text, const std::string& key, bool* unreadable) {
    if (unreadable) *unreadable = false;
    Cache cache;
    if (text.empty()) return cache;
    eng::Json root;
    try {
        root = ZRJson::Deserialize(std::string(text));
    } catch (const eng::Exception&) {
        // A parse failure joins the path of valid JSON that is no object, such as [] or 5, so both
        // are logged and flagged alike.
        root = nullptr;
    }
    if (!root.is_object()) {
        // Private messages: the line names the key and the size, never the text.
        eng::log::error("PrivateChatCookie: the text under \"" + key + "\" (" + std::to_string(text.size()) +
                        " bytes) is no JSON object of conversations");
        if (unreadable) *unreadable = true;
        return cache;
    }
    for (const auto& [friendId, list] : root.items()) {
        // The entry is made before the list check, which is how a conversation with a bad value
        // still appears in the cache, with no messages.
        std::vector<ChatBaseData>& messages = cache[friendId];
        if (!list.is_array()) {
            eng::log::warning("PrivateChatCookie: the conversation of \"" + friendId + "\" is no list; it reads empty");
            continue;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            ChatBaseData m;
            try {
                m.Read(list[i]);
            } catch (const eng::Exception& e) {
                eng::log::warning("PrivateChatCookie: message " + std::to_string(i) + " of \"" + friendId +
                                  "\" is skipped: " + e.message());
                continue;
            }
            messages.push_back(std::move(m));
        }
    }
    return cache;
}

PrivateChatCookie::Cache PrivateChatCookie::Load() { return Load(Player::LocalPlayer().PlayerID()); }

PrivateChatCookie::Cache PrivateChatCookie::Load(const std::string& playerId) {
    const std::string key = playerId + kSuffix;
    const std::string text = eng::Prefs::get_text(key);
    bool unreadable = false;
    Cache cache = Read(text, key, &unreadable);
    if (!unreadable) return cache;
    // Kept aside, so the next save cannot destroy what may still be recovered.
    const std::string side = playerId + kUnreadableSuffix;
    try {
        // The copy is written before the key is deleted. If writing throws, the delete is skipped
        // and the text stays where it was.
        eng::Prefs::set_text(side, text);
        eng::Prefs::delete_key(key);
    } catch (const eng::IOError& e) {
        eng::log::error("PrivateChatCookie: the unreadable text could not be kept under \"" + side + "\": " + e.message());
    }
    return cache;
}

bool PrivateChatCookie::Save(const Cache& cache) { return Save(cache, Player::LocalPlayer().PlayerID()); }

bool PrivateChatCookie::Save(const Cache& cache, const std::string& playerId) {
    // Keyed by no one, the history would land where no player ever reads it.
    if (playerId.empty()) {
        eng::log::error("PrivateChatCookie: no player id to store the history under");
        return false;
    }
    const std::string key = playerId + kSuffix;
    // In memory only, the history would be lost with the run once the server dropped its copy.
    if (eng::Prefs::kept_in_memory()) {
        eng::log::error("PrivateChatCookie: the history could not be written under \"" + key +
                        "\": the preferences are kept in memory for this run");
        return false;
    }
    // An eng::IOError becomes a false result; another kind of exception would pass through to the
    // caller.
    try {
        eng::Prefs::set_text(key, Write(cache));
        return true;
    } catch (const eng::IOError& e) {
        eng::log::error("PrivateChatCookie: the history could not be written under \"" + key + "\": " + e.message());
        return false;
    }
}
