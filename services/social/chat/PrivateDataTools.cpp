/*
 * Turns private-chat messages into JSON and back, and keeps each player's conversations in the
 * preferences as one JSON object keyed by friend id. The text is encoded twice: each value in that
 * object is a string which is itself the JSON text of a message array, so reading parses the outer
 * map first and then the one conversation asked for. Storing loads the whole map, replaces one
 * entry and writes everything back. Unreadable data yields defaults or empty results with a log
 * line, while a failed write is reported to the caller as false.
 */
#include "services/social/chat/PrivateDataTools.h"

#include <limits>
#include <string>
#include <utility>

#include "engine/error.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "framework/ZRJson.h"
#include "player/Player.h"

namespace {

// Leaves out untouched on failure, so a caller's default survives a bad value. Fractional numbers
// are refused, even 3.0.
bool PrivateDataInt32(const eng::Json& v, int32_t& out) {
    if (!v.is_number_integer()) return false;
    // Unsigned values are compared before any signed conversion: 18446744073709551615 read as
    // int64_t would become -1 and pass the range check below.
    if (v.is_number_unsigned()) {
        const auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
        out = static_cast<int32_t>(u);
        return true;
    }
    const auto n = v.get<int64_t>();
    if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<int32_t>(n);
    return true;
}

}  // namespace

eng::Json PrivateDataTools::PriDataModelToObj(const PrivateChatEntity& e) {
    eng::Json out = eng::Json::object();
    out["msgType"] = static_cast<int32_t>(e.msgType);
    out["msgTime"] = e.msgTime;
    out["content"] = e.content;
    out["self"] = e.self;
    // An absent pkId is written as null rather than left out, because the reader fills a missing
    // key with a placeholder but turns null back into no value.
    out["pkId"] = e.pkId ? eng::Json(*e.pkId) : eng::Json(nullptr);
    out["isWin"] = e.isWin;
    return out;
}

eng::Json PrivateDataTools::ListPriDataToObje(const std::vector<PrivateChatEntity>& list) {
    eng::Json out = eng::Json::array();
    for (const auto& e : list) out.push_back(PriDataModelToObj(e));
    return out;
}

std::string PrivateDataTools::ListPriDataToStr(const std::vector<PrivateChatEntity>& list) {
    return ZRJson::Serialize(ListPriDataToObje(list));
}

std::optional<eng::Json> PrivateDataTools::StrDataToObj(std::string_view text) {
    if (text.empty()) return std::nullopt;
    try {
        return ZRJson::Deserialize(std::string(text));
    } catch (const eng::Exception&) {
        // Text that does not parse gives the same result as empty text, so callers cannot tell the
        // two apart from the return value.
        return std::nullopt;
    }
}

std::optional<eng::Json> PrivateDataTools::StrDataObjToListObj(const eng::Json& value) {
    if (!value.is_array()) return std::nullopt;
    return value;
}

// Each field is taken only if its key exists with the expected type; otherwise the default set
// below stays. One damaged field therefore does not lose the message.
PrivateChatEntity PrivateDataTools::ObjDataToPriData(const eng::Json& o, const std::string& friendId) {
    // A message written by PriDataModelToObj has six keys, so five or fewer means something is
    // missing. The check only logs, and reading goes on.
    if (o.size() <= 5)
        eng::log::warning("*****PrivateDataTools: a stored message of \"" + friendId + "\" has " +
                          std::to_string(o.size()) + " keys; the missing ones take their defaults");
    PrivateChatEntity e;
    e.msgType = PrivateMsgType::TextMsg;
    e.msgTime = "0";
    e.content = "...";
    e.self = true;
    e.pkId = "pkid";
    e.isWin = 1;
    if (auto it = o.find("msgType"); it != o.end()) {
        int32_t n = 0;
        if (PrivateDataInt32(*it, n)) e.msgType = static_cast<PrivateMsgType>(n);
    }
    if (auto it = o.find("msgTime"); it != o.end() && it->is_string()) e.msgTime = it->get<std::string>();
    if (auto it = o.find("content"); it != o.end() && it->is_string()) e.content = it->get<std::string>();
    if (auto it = o.find("self"); it != o.end() && it->is_boolean()) e.self = it->get<bool>();
    if (auto it = o.find("pkId"); it != o.end()) {
        // Null clears the "pkid" default; a value that is neither null nor a string keeps it.
        if (it->is_null()) e.pkId.reset();
        else if (it->is_string()) e.pkId = it->get<std::string>();
    }
    if (auto it = o.find("isWin"); it != o.end()) PrivateDataInt32(*it, e.isWin);
    return e;
}

std::vector<PrivateChatEntity> PrivateDataTools::StrDataObjeListToStrDataList(const eng::Json& array,
                                                                              const std::string& friendId) {
    std::vector<PrivateChatEntity> out;
    if (!array.is_array()) return out;
    // Elements that are not objects are dropped, so the result can be shorter than the array and
    // positions may shift: of [{..}, 7, {..}] the third element ends up at index 1.
    for (size_t i = 0; i < array.size(); ++i) {
        if (!array[i].is_object()) {
            eng::log::warning("PrivateDataTools: element " + std::to_string(i) + " of \"" + friendId +
                              "\" is no message object and is skipped");
            continue;
        }
        out.push_back(ObjDataToPriData(array[i], friendId));
    }
    return out;
}

std::vector<PrivateChatEntity> PrivateDataTools::StrDataToListData(std::string_view text, const std::string& friendId) {
    // The text stored for an empty list, answered here without parsing. Empty text, by contrast,
    // goes on and is logged as unreadable.
    if (text == "[]") return {};
    const std::optional<eng::Json> parsed = StrDataToObj(text);
    const std::optional<eng::Json> list = parsed ? StrDataObjToListObj(*parsed) : std::nullopt;
    if (!list) {
        eng::log::warning("PrivateDataTools: the stored conversation of \"" + friendId +
                          "\" is no JSON text of an array; it reads empty");
        return {};
    }
    return StrDataObjeListToStrDataList(*list, friendId);
}

// ---------------------------------------------------------------- the stored map

std::string PrivateChatOldStore::Key() { return Player::LocalPlayer().PlayerID() + kSuffix; }

// Empty text counts as no history yet, not as unreadable; only text that fails to parse or is no
// object raises the flag. An empty object comes back in both cases, so the flag alone separates
// them.
eng::Json PrivateChatOldStore::Read(std::string_view text, const std::string& key, bool* unreadable) {
    if (unreadable) *unreadable = false;
    if (text.empty()) return eng::Json::object();
    std::optional<eng::Json> root = PrivateDataTools::StrDataToObj(text);
    if (!root || !root->is_object()) {
        // Private messages: the line names the key and the size, never the text.
        eng::log::error("PrivateChatOldStore: the text under \"" + key + "\" (" + std::to_string(text.size()) +
                        " bytes) is no JSON object of conversations");
        if (unreadable) *unreadable = true;
        return eng::Json::object();
    }
    return std::move(*root);
}

std::vector<PrivateChatEntity> PrivateChatOldStore::Conversation(const eng::Json& map, const std::string& friendId) {
    if (!map.is_object()) return {};
    auto it = map.find(friendId);
    if (it == map.end()) return {};
    if (!it->is_string()) {
        eng::log::warning("PrivateChatOldStore: the stored conversation of \"" + friendId +
                          "\" is no JSON text; it reads empty");
        return {};
    }
    return PrivateDataTools::StrDataToListData(it->get<std::string>(), friendId);
}

// Returns an empty map for unreadable text. The writable flag turns false only when that text
// could not be moved aside, and then the caller must not save over the key.
eng::Json PrivateChatOldStore::Load(bool* writable) {
    if (writable) *writable = true;
    const std::string key = Key();
    const std::string text = eng::Prefs::get_text(key);
    bool unreadable = false;
    eng::Json map = Read(text, key, &unreadable);
    if (!unreadable) return map;
    // Kept aside, so the next store cannot destroy what may still be recovered.
    const std::string side = Player::LocalPlayer().PlayerID() + kUnreadableSuffix;
    try {
        // The copy comes before the delete: if writing it throws, the delete is never reached and
        // the original text stays under its key.
        eng::Prefs::set_text(side, text);
        eng::Prefs::delete_key(key);
    } catch (const eng::IOError& e) {
        if (writable) *writable = false;
        eng::log::error("PrivateChatOldStore: the unreadable text could not be kept under \"" + side +
                        "\": " + e.message());
    }
    return map;
}

bool PrivateChatOldStore::Save(const eng::Json& map) {
    const std::string key = Key();
    // In memory only, the history would be lost with the run once the server dropped its copy.
    if (eng::Prefs::kept_in_memory()) {
        eng::log::error("PrivateChatOldStore: the history could not be written under \"" + key +
                        "\": the preferences are kept in memory for this run");
        return false;
    }
    try {
        eng::Prefs::set_text(key, ZRJson::Serialize(map));
        return true;
    } catch (const eng::IOError& e) {
        eng::log::error("PrivateChatOldStore: the history could not be written under \"" + key + "\": " + e.message());
        return false;
    }
}

// Replaces the friend's whole conversation rather than appending, so the list must hold all
// messages to be kept; other friends' entries are written back as loaded. True means the write
// went through without an error.
bool PrivateChatOldStore::Store(const std::string& friendId, const std::vector<PrivateChatEntity>& list) {
    bool writable = true;
    eng::Json map = Load(&writable);
    // Saving now would overwrite the unreadable text still under the key with a map holding just
    // this conversation.
    if (!writable) return false;
    // The list goes in as text, not as a nested array, since Conversation accepts only a string
    // here. An empty list becomes "[]" and the friend's entry remains.
    map[friendId] = PrivateDataTools::ListPriDataToStr(list);
    return Save(map);
}
