/*
 * Converts chat messages between the server's record, the local stored form and ChatBaseData, and
 * keeps the player's channel switches. InitData checks and parses a server record into locals
 * before it assigns anything, while Read and Write share the key names of the stored form.
 * ChatVsData runs the base parse first and then splits "param" into its three numbers. The
 * switches sit in eng::reset_static storage apart from the ChannalNotes object; the static getters
 * read that storage directly, so stored values show only after GetInstance has loaded them.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "data/Cookie.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/LogicUtils.h"
#include "framework/StringHelper.h"
#include "framework/ZRJson.h"
#include "player/Player.h"
#include "services/social/chat/ChannalNotes.h"
#include "services/social/chat/ChatBaseData.h"

namespace {

// Indexed by the numeric value of ChatChannel, so the order must follow the enum. The two lookups
// below use the literal bound 5, which has to grow along with this table.
constexpr const char* kChannelNames[] = {"CHANNEL_EMPTY", "CHANNEL_ALL", "CHANNEL_WORLD", "CHANNEL_PRIVATE",
                                         "CHANNEL_SYS"};

// The text form of a record value; null reads as "".
std::string ChatRecordText(const eng::Json& v) { return v.is_null() ? std::string() : ZRJson::ToText(v); }

// Reads record[key] as a 32-bit integer from its text form; false when it
// does not read (a list, a map, null, no number, out of range).
bool ChatRecordInt(const eng::Json& record, const char* key, int32_t& out) {
    // The output is assigned only after the parse succeeds, so on failure the caller's variable
    // keeps its value. A missing key also ends in the catch.
    try {
        out = eng::cs::parse_int32(ZRJson::ToText(record.at(key)));
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

std::string GetChatChannelName(ChatChannel channel) {
    const auto v = static_cast<int32_t>(channel);
    // Value 3 gives "CHANNEL_PRIVATE"; -1 or 7 would index outside the table and falls back to
    // entry 0.
    return v > 0 && v < 5 ? kChannelNames[v] : kChannelNames[0];
}

ChatChannel GetChannelByNameStr(const std::string& name) {
    // Starts at 1 because entry 0 needs no test: the fallthrough returns the same channel.
    for (int32_t v = 1; v < 5; ++v)
        if (name == kChannelNames[v]) return static_cast<ChatChannel>(v);
    return ChatChannel::CHANNEL_EMPTY;
}

// ---- ChatBaseData

void ChatBaseData::Read(const eng::Json& reader) {
    // All four required keys are checked before the first assignment, so a missing one leaves the
    // object untouched. A reader that is no object is reported as lacking "chatType", the first
    // key tried.
    for (const char* key : {"chatType", "channel", "content", "createTime"})
        if (!reader.is_object() || !reader.contains(key))
            throw eng::FormatError(std::string("ChatBaseData: the stored message has no \"") + key + "\"");
    id = LogicUtils::TryGetString(reader, "id", "");
    pidSender = LogicUtils::TryGetString(reader, "pidSender", "");
    chatType = static_cast<ChatDataType>(LogicUtils::TryGetInt(reader, "chatType"));
    channel = GetChannelByNameStr(LogicUtils::TryGetString(reader, "channel"));
    content = LogicUtils::TryGetString(reader, "content");
    createTime = LogicUtils::TryGetInt(reader, "createTime");
    // The key is spelled this way in Write and InitData too. Changing one place alone would lose
    // the nickname of messages already stored.
    sendPlayerNickName = LogicUtils::TryGetString(reader, "sendPlyerNickName", "");
    sendPlayerFaceId = LogicUtils::TryGetString(reader, "sendPlayerFaceId", "");
    sendPlayerFaceFrameId = LogicUtils::TryGetInt(reader, "sendPlayerFaceFrameId", 0);
    playerLv = LogicUtils::TryGetInt(reader, "playerLv", 0);
    // A missing key still leaves the optional holding "", so a later Write gives "" where a
    // never-set title gives null.
    sendPlayerTittle = LogicUtils::TryGetString(reader, "playerTittle", "");
    // Without the key the rank keeps its value, which in a new object is Undefined (-1) and not
    // None (0).
    if (reader.contains("playerRankLevel"))
        sendPlayerRankLevel = static_cast<PlayerRankLevel>(LogicUtils::TryGetInt(reader, "playerRankLevel"));
}

eng::Json ChatBaseData::Write() const {
    eng::Json out = eng::Json::object();
    out["id"] = id;
    out["pidSender"] = pidSender;
    // Chat type and rank are stored as numbers, so renumbering those enums would change the
    // meaning of stored messages. The channel goes by name and does not depend on its number.
    out["chatType"] = static_cast<int32_t>(chatType);
    out["channel"] = GetChatChannelName(channel);
    out["content"] = content;
    out["createTime"] = createTime;
    out["sendPlyerNickName"] = sendPlayerNickName;
    out["sendPlayerFaceId"] = sendPlayerFaceId;
    out["sendPlayerFaceFrameId"] = sendPlayerFaceFrameId;
    out["playerLv"] = playerLv;
    out["playerTittle"] = sendPlayerTittle ? eng::Json(*sendPlayerTittle) : eng::Json(nullptr);
    out["playerRankLevel"] = static_cast<int32_t>(sendPlayerRankLevel);
    return out;
}

bool ChatBaseData::InitData(const eng::Json& record) {
    if (!record.is_object()) {
        eng::log::error("ChatBaseData: the chat record is no object");
        return false;
    }
    // Takes the sender from the record, because the pidSender field is not assigned until every
    // check has passed.
    const auto sender = [&] {
        auto it = record.find("pidSender");
        return it == record.end() ? std::string() : ChatRecordText(*it);
    };
    const auto refuse = [&](const char* key, const char* why) {
        eng::log::error(std::string("ChatBaseData: chat record ") + why + " \"" + key + "\", sender \"" + sender() +
                        "\"");
        return false;
    };
    // A null counts as missing here; otherwise a null id or content would pass as an empty text.
    for (const char* key : {"id", "chatType", "channel", "content", "createTime"})
        if (!record.contains(key) || record.at(key).is_null()) return refuse(key, "without");
    // The integers land in locals first, so a refused record changes no field. The optional ones
    // default to 0 when absent, but a present and unreadable one refuses the whole record.
    int32_t type = 0, time = 0, frame = 0, level = 0, rank = 0;
    if (!ChatRecordInt(record, "chatType", type)) return refuse("chatType", "with an unreadable");
    if (!ChatRecordInt(record, "createTime", time)) return refuse("createTime", "with an unreadable");
    if (record.contains("sendPlayerFaceFrameId") && !ChatRecordInt(record, "sendPlayerFaceFrameId", frame))
        return refuse("sendPlayerFaceFrameId", "with an unreadable");
    if (record.contains("playerLv") && !ChatRecordInt(record, "playerLv", level))
        return refuse("playerLv", "with an unreadable");
    const bool hasRank = record.contains("playerRankLevel");
    if (hasRank && !ChatRecordInt(record, "playerRankLevel", rank)) return refuse("playerRankLevel", "with an unreadable");

    id = ChatRecordText(record.at("id"));
    chatType = static_cast<ChatDataType>(type);
    // An unknown channel name does not refuse the record; the message gets CHANNEL_EMPTY.
    channel = GetChannelByNameStr(ChatRecordText(record.at("channel")));
    content = ChatRecordText(record.at("content"));
    createTime = time;
    sendPlayerFaceFrameId = frame;
    playerLv = level;
    // An absent rank or optional text keeps the field's earlier value, unlike frame and level,
    // which were just set to 0.
    if (hasRank) sendPlayerRankLevel = static_cast<PlayerRankLevel>(rank);
    const auto optional = [&](const char* key, std::string& field) {
        if (auto it = record.find(key); it != record.end()) field = ChatRecordText(*it);
    };
    optional("pidSender", pidSender);
    if (auto it = record.find("playerTittle"); it != record.end()) sendPlayerTittle = ChatRecordText(*it);
    optional("sendPlayerFaceId", sendPlayerFaceId);
    optional("sendPlyerNickName", sendPlayerNickName);
    return true;
}

bool ChatVsData::InitData(const eng::Json& record) {
    if (!ChatBaseData::InitData(record)) return false;
    const std::string param = record.contains("param") ? ChatRecordText(record.at("param")) : std::string();
    std::vector<int32_t> parts;
    size_t at = 0;
    try {
        // "120,1,5000" gives trophy 120, state InBattle and endTime 5000. "5,1" stops after two
        // parts, since at becomes 4 with a size of 3, and is refused below. The <= lets a trailing
        // comma hand an empty last part to the parser, and whatever follows a third comma is
        // ignored.
        while (parts.size() < 3 && at <= param.size()) {
            const size_t end = std::min(param.find(',', at), param.size());
            parts.push_back(eng::cs::parse_int32(std::string_view(param).substr(at, end - at)));
            at = end + 1;
        }
    } catch (...) {
        // Drops the parts read so far, so that the count check below covers both bad numbers and
        // too few parts.
        parts.clear();
    }
    if (parts.size() != 3) {
        // The base fields are already filled at this point, so the sender can come from the field
        // itself.
        eng::log::error("ChatVsData: the duel record has no readable \"param\", sender \"" + pidSender + "\"");
        return false;
    }
    trophy = parts[0];
    state = static_cast<VsState>(parts[1]);
    endTime = parts[2];
    return true;
}

// ---- ChannalNotes

const std::string& ChannalNotesCookie::ChannalNotesCookieId() {
    struct Tag;
    // The local Tag type gives this string a slot of its own. An empty text means the id has not
    // been worked out yet.
    auto& id = eng::reset_static<std::string, Tag>();
    if (id.empty()) id = Player::LocalPlayer().PlayerID() + "_ChannalNotesCookie";
    return id;
}

ChannalNotes::Switches& ChannalNotes::switches() { return eng::reset_static<Switches>(); }

std::unique_ptr<ChannalNotes>& ChannalNotes::instance() { return eng::reset_static<std::unique_ptr<ChannalNotes>>(); }

ChannalNotes& ChannalNotes::GetInstance() {
    auto& one = instance();
    if (!one) {
        one.reset(new ChannalNotes());
        one->Load();
    }
    return *one;
}

// Drops the object only. The switches keep their values in their own storage until the next
// GetInstance loads over them.
void ChannalNotes::Reset() { instance().reset(); }

void ChannalNotes::Load() {
    const std::string& key = ChannalNotesCookie::ChannalNotesCookieId();
    const std::string stored = Cookie::GetPrivate(key, std::string(ChannalNotesCookie::CookieString))
                                   .value_or(ChannalNotesCookie::CookieString);
    // Only four characters have a meaning; a short text counts its missing
    // switches as on. The stored text is left as it is.
    if (stored.size() != 4)
        eng::log::warning("ChannalNotes: the stored switches \"" + stored + "\" are not four characters");
    // The position decides the switch, and any character but '1' is off. A stored "10" gives All
    // on and World off, with System and Private on because they are missing; characters after the
    // fourth are ignored.
    const auto on = [&](size_t i) { return i >= stored.size() || stored[i] == '1'; };
    Switches& s = switches();
    s.m_All = on(0);
    s.m_World = on(1);
    s.m_System = on(2);
    s.m_Private = on(3);
}

void ChannalNotes::GetChannelStateTOStringForUpdate(bool all, bool world, bool system, bool isPrivate) {
    Switches& s = switches();
    s = Switches{all, world, system, isPrivate};
    std::string text;
    // The order must match the indexes Load uses: All and System on with the others off is stored
    // as "1010".
    for (bool b : {all, world, system, isPrivate}) text += b ? '1' : '0';
    Cookie::SetPrivate(ChannalNotesCookie::ChannalNotesCookieId(), text);
}

bool ChannalNotes::GetChannelByName(const std::string& name) const {
    // These names must stay equal to the entries of kChannelNames. "CHANNEL_EMPTY" ends in the
    // final false.
    if (name == "CHANNEL_ALL") return All();
    if (name == "CHANNEL_WORLD") return World();
    if (name == "CHANNEL_SYS") return System();
    if (name == "CHANNEL_PRIVATE") return Private();
    return false;
}
