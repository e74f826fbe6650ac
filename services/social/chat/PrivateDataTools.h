#pragma once
// The older private chat's messages and their stored form: under the
// player's key "<pid>_PrivateChatOld" (never the private page's key, whose
// form differs) a JSON object from friend id to a JSON text, itself an array
// of message objects. Stored text is read as outside input: a value that
// does not read is an empty conversation, an element that is no object is
// skipped, and a whole text that does not read is set aside under
// "<pid>_PrivateChatOld_unreadable" rather than overwritten.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json.h"
#include "services/social/chat/PrivateChannelPage.h"

// One message of the older private chat.
struct PrivateChatEntity {
    PrivateMsgType msgType = PrivateMsgType::TextMsg;
    // Server seconds as decimal text.
    std::string msgTime = "0";
    std::string content;
    // Drawn on the local player's side.
    bool self = false;
    // The duel record id; none when the server sent none.
    std::optional<std::string> pkId;
    int32_t isWin = -1;

    bool operator==(const PrivateChatEntity&) const = default;
};

class PrivateDataTools {
public:
    // One message as its object: "msgType", "msgTime", "content", "self",
    // "pkId" (null when none), "isWin", in that order.
    static eng::Json PriDataModelToObj(const PrivateChatEntity& entity);
    static eng::Json ListPriDataToObje(const std::vector<PrivateChatEntity>& list);
    // The stored text of one conversation.
    static std::string ListPriDataToStr(const std::vector<PrivateChatEntity>& list);
    // The parsed text; none when it is no JSON.
    static std::optional<eng::Json> StrDataToObj(std::string_view text);
    // The value when it is an array; none otherwise.
    static std::optional<eng::Json> StrDataObjToListObj(const eng::Json& value);
    // A message object with the defaults for what it lacks ("msgType" 0,
    // "msgTime" "0", "content" "...", "self" true, "pkId" "pkid", "isWin" 1;
    // a value of the wrong type counts as missing). An object of 5 keys or
    // fewer is logged as a warning with the prefix "*****".
    static PrivateChatEntity ObjDataToPriData(const eng::Json& object, const std::string& friendId);
    // The messages of a parsed array; an element that is no object is skipped
    // with a warning.
    static std::vector<PrivateChatEntity> StrDataObjeListToStrDataList(const eng::Json& array,
                                                                       const std::string& friendId);
    // The messages of one conversation's stored text; "[]" and a text that is
    // no JSON array are empty, the latter with a warning naming the friend id.
    static std::vector<PrivateChatEntity> StrDataToListData(std::string_view text, const std::string& friendId);
};

// The stored map of the older private chat.
class PrivateChatOldStore {
public:
    static constexpr const char* kSuffix = "_PrivateChatOld";
    static constexpr const char* kUnreadableSuffix = "_PrivateChatOld_unreadable";

    // The key of the logged-in player.
    static std::string Key();
    // The map of a stored text: an empty object for an empty text, and for a
    // text that is no JSON object, with `unreadable` set and one error line
    // naming the key and the length, never the text.
    static eng::Json Read(std::string_view text, const std::string& key, bool* unreadable = nullptr);
    // One conversation of the map; empty when it has none or its value is no
    // text of an array (a warning naming the friend id, never the content).
    static std::vector<PrivateChatEntity> Conversation(const eng::Json& map, const std::string& friendId);
    // The stored map; an unreadable text moves to the side key first, and
    // `writable` is cleared when that move failed (the text is still there).
    static eng::Json Load(bool* writable = nullptr);
    // Writes the map; false, logged, when the storage refuses it or the
    // preferences are kept in memory for this run.
    static bool Save(const eng::Json& map);
    // Stores one conversation into the stored map, the others untouched;
    // false, logged, when nothing could be written.
    static bool Store(const std::string& friendId, const std::vector<PrivateChatEntity>& list);
};
