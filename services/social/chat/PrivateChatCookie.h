#pragma once
// The private chat's history on the device: one text under the player's key
// "<pid>_PrivateChat", a JSON object from friend id to that conversation's
// messages, oldest first. The server drops a message once the client has
// taken it, so this text is the only copy: a text that does not read is set
// aside under "<pid>_PrivateChat_unreadable" rather than overwritten, and a
// refused write is reported so the caller keeps the server's copy.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json.h"
#include "services/social/chat/ChatBaseData.h"

class PrivateChatCookie {
public:
    static constexpr const char* kSuffix = "_PrivateChat";
    static constexpr const char* kUnreadableSuffix = "_PrivateChat_unreadable";
    // Friend id -> messages, oldest first.
    using Cache = std::map<std::string, std::vector<ChatBaseData>>;

    // The key of the logged-in player.
    static std::string PrivateChatCookieId();

    // One message in the stored form: its twelve keys in the stored order, an
    // unset title as null.
    static eng::Json WriteMessage(const ChatBaseData& message);
    // The stored text of the whole cache, every conversation included (an
    // empty one as []).
    static std::string Write(const Cache& cache);
    // The cache of a stored text. `unreadable` is set when the text is no JSON
    // object (one error line naming the key and the length, never the text).
    // A value that is no list is an empty conversation and a message that
    // does not read is skipped, each with a warning.
    static Cache Read(std::string_view text, const std::string& key, bool* unreadable = nullptr);

    // The cache stored under the player's key (the logged-in player's by
    // default); an unreadable text moves to the side key first.
    static Cache Load();
    static Cache Load(const std::string& playerId);
    // Writes the cache under the player's key (the logged-in player's by
    // default); false, logged, when the storage refuses it or there is no
    // player id to key it by.
    static bool Save(const Cache& cache);
    static bool Save(const Cache& cache, const std::string& playerId);
};
