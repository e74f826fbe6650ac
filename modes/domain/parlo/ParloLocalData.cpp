/*
 * Converts the messenger store to and from JSON and merges server records into it. Load takes the
 * cookie text and hands it to Read, which descends from store to conversation to message; Write
 * builds the same tree and Save stores its text. Damage is contained where it is found: a bad
 * field throws, the conversation drops that message, the store drops an unusable conversation, and
 * Load falls back to an empty store. UpdateContentData takes in fresh server data and keeps the
 * player's own marks.
 */
#include "modes/domain/parlo/ParloLocalData.h"

#include <fmt/format.h>

#include <stdexcept>

#include "data/Cookie.h"
#include "engine/log.h"
#include "framework/ZRJson.h"
#include "modes/modules/DomainModule.h"

namespace {

// The stored value of `key` when it is of the kind `ok` accepts; a missing key
// gives `fallback`, any other kind throws naming the key.
template <class T, class Ok>
T ParloStored(const eng::Json& map, const char* key, T fallback, Ok ok) {
    // A `map` that is no object also gives the fallback, so a caller that cares must check for
    // that itself.
    if (!map.is_object() || !map.contains(key)) return fallback;
    const eng::Json& v = map[key];
    if (!ok(v)) throw std::invalid_argument(fmt::format("\"{}\" is {}", key, v.dump()));
    return v.template get<T>();
}

// Reads 64 bits first, so a value such as 2147483648 is refused here and not narrowed by the later
// read as int.
bool ParloIsInt(const eng::Json& v) {
    if (!v.is_number_integer()) return false;
    const auto n = v.get<int64_t>();
    return n >= INT32_MIN && n <= INT32_MAX;
}

}  // namespace

void ParloContentLocalData::BindValue(const ParloContentData& content) {
    id = content.id;
    index = content.index;
    received = content.received;
}

void ParloContentLocalData::Reply(int picked) {
    reply = true;
    option = picked;
}

// The fields are set one after another, so a throw leaves the message half read;
// ParloContactLocalData::Read discards such a message.
void ParloContentLocalData::Read(const eng::Json& reader) {
    auto isBool = [](const eng::Json& v) { return v.is_boolean(); };
    id = ParloStored<std::string>(reader, "id", "", [](const eng::Json& v) { return v.is_string(); });
    index = ParloStored<int>(reader, "index", 0, ParloIsInt);
    reply = ParloStored<bool>(reader, "reply", false, isBool);
    option = ParloStored<int>(reader, "option", 0, ParloIsInt);
    listened = ParloStored<bool>(reader, "listened", false, isBool);
    received = ParloStored<bool>(reader, "received", false, isBool);
}

eng::Json ParloContentLocalData::Write() const {
    eng::Json out = eng::Json::object();
    out["id"] = id;
    out["index"] = index;
    out["reply"] = reply;
    out["option"] = option;
    out["listened"] = listened;
    out["received"] = received;
    return out;
}

void ParloContactLocalData::Read(const eng::Json& reader) {
    id = ParloStored<std::string>(reader, "id", "", [](const eng::Json& v) { return v.is_string(); });
    contents.clear();
    if (!reader.is_object() || !reader.contains("messages")) return;
    for (const auto& item : reader["messages"]) {
        auto message = std::make_shared<ParloContentLocalData>();
        try {
            // Without this check an entry such as 7 would load as a message of defaults, since
            // ParloStored gives fallbacks for a non-object.
            if (!item.is_object()) throw std::invalid_argument("not a map");
            message->Read(item);
        } catch (const std::exception& e) {
            eng::log::warning(fmt::format("parlo: a message of conversation \"{}\" is dropped: {}", id, e.what()));
            continue;
        }
        contents.push_back(std::move(message));
    }
}

eng::Json ParloContactLocalData::Write() const {
    eng::Json messages = eng::Json::array();
    for (const auto& m : contents) messages.push_back(m->Write());
    eng::Json out = eng::Json::object();
    out["id"] = id;
    out["messages"] = std::move(messages);
    return out;
}

void ParloLocalData::Read(const eng::Json& reader) {
    contacts.clear();
    onPage = 0;
    if (!reader.is_object() || !reader.contains("contacts") || !reader["contacts"].is_array()) {
        eng::log::warning("parlo: the store has no \"contacts\" list; it starts empty");
        return;
    }
    for (const auto& item : reader["contacts"]) {
        // The id is looked up before the checks so that the warning can name the conversation, or
        // print the whole entry when it has none.
        const bool hasId = item.is_object() && item.contains("id") && item["id"].is_string();
        const std::string id = hasId ? item["id"].get<std::string>() : std::string();
        if (!hasId || !item.contains("messages") || !item["messages"].is_array()) {
            eng::log::warning(fmt::format("parlo: conversation \"{}\" has no text \"id\" or no \"messages\" list; it is dropped",
                                          hasId ? id : item.dump()));
            continue;
        }
        auto contact = std::make_shared<ParloContactLocalData>();
        contact->Read(item);
        // The cut comes after reading, so dropped messages do not count toward the limit: of seven
        // stored messages with one unreadable, six are read and the oldest goes, leaving five.
        if (contact->contents.size() > kKeptMessages)
            contact->contents.erase(contact->contents.begin(),
                                    contact->contents.end() - static_cast<std::ptrdiff_t>(kKeptMessages));
        contacts.push_back(std::move(contact));
    }
}

// With no conversations the list is still written as [], which Read accepts without its warning.
eng::Json ParloLocalData::Write() const {
    eng::Json list = eng::Json::array();
    for (const auto& c : contacts) list.push_back(c->Write());
    return eng::Json{{"contacts", std::move(list)}};
}

std::string ParloLocalData::ToText() const { return ZRJson::Serialize(Write()); }

// Each path returns a store, never null, so the caller needs no null check.
std::shared_ptr<ParloLocalData> ParloLocalData::Load(const std::string& key) {
    auto store = std::make_shared<ParloLocalData>();
    const Cookie::Value text = Cookie::GetPrivate(key, std::nullopt);
    if (!text || text->empty()) return store;
    eng::Json json;
    try {
        json = ZRJson::Deserialize(text);
    } catch (const std::exception& e) {
        eng::log::error(fmt::format("parlo: the stored \"{}\" does not parse ({}); the store starts empty", key, e.what()));
        return store;
    }
    if (!json.is_object()) {
        eng::log::error(fmt::format("parlo: the stored \"{}\" is no JSON object; the store starts empty", key));
        return store;
    }
    store->Read(json);
    return store;
}

void ParloLocalData::Save(const std::string& key) const { Cookie::SetPrivate(key, ToText()); }

// The record's event id leads to the character, and the character to the conversation. Say it
// holds (a, 0) answered with option 1: a record (a, 0) with received set updates that message and
// keeps the answer, while (a, 1) is appended. Nothing is trimmed here, so a conversation can
// exceed kKeptMessages until the next load. Moving a conversation to the top is left to
// ParloChatsPage.
std::shared_ptr<ParloContactLocalData> ParloLocalData::UpdateContentData(const ParloContentData& content,
                                                                         const DomainModule& module) {
    auto event = module.FindParloEvent(content.id);
    if (!event) return nullptr;
    std::shared_ptr<ParloContactLocalData> contact;
    for (const auto& c : contacts)
        if (c->id == event->character) {
            contact = c;
            break;
        }
    if (!contact) {
        contact = std::make_shared<ParloContactLocalData>();
        contact->BindValue(event->character);
        contacts.push_back(contact);
    }
    // The init list holds every event the player has, finished ones too: a
    // position the conversation holds anywhere is refreshed, never copied.
    for (const auto& held : contact->contents)
        if (held->id == content.id && held->index == content.index) {
            held->BindValue(content);
            return contact;
        }
    auto message = std::make_shared<ParloContentLocalData>();
    message->BindValue(content);
    contact->contents.push_back(std::move(message));
    return contact;
}
