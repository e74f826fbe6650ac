/*
 * Converts the flow state types to and from JSON: variables, toggles, server records and
 * configuration lists. FlowConfigList does the shared list work: Load parses a text asset and
 * passes it to Read, which builds each entry through the entry type's own Read, and Write goes the
 * other way. Entry and record fields go through the TryGet helpers, while a missing list or a
 * missing toggle value throws.
 */
#include "flow/core/FlowVariables.h"

#include "data/ZRResources.h"
#include "engine/asset.h"
#include "engine/error.h"
#include "framework/LogicUtils.h"

void Variable::Read(const eng::Json& reader) {
    index = LogicUtils::TryGetInt(reader, "index");
    name = LogicUtils::TryGetString(reader, "key");
    value = LogicUtils::TryGetInt(reader, "value");
}

eng::Json Variable::Write() const {
    eng::Json j = eng::Json::object();
    j["index"] = index;
    j["key"] = name;
    j["value"] = value;
    return j;
}

namespace {
// Array elements that are no object read as entries with the defaults.
const eng::Json& MapOrNull(const eng::Json& reader) {
    // Static, so the returned reference stays valid after the call.
    static const eng::Json kNull;
    return reader.is_object() ? reader : kNull;
}
}  // namespace

void GlobalValue::Read(const eng::Json& reader) {
    name = LogicUtils::TryGetString(MapOrNull(reader), "name");
    value = LogicUtils::TryGetInt(MapOrNull(reader), "value");
}

eng::Json GlobalValue::Write() const {
    eng::Json j = eng::Json::object();
    j["name"] = name;
    j["value"] = value;
    return j;
}

void GlobalToggle::Read(const eng::Json& reader) {
    name = LogicUtils::TryGetString(MapOrNull(reader), "name");
    toggle = LogicUtils::TryGetBool(MapOrNull(reader), "toggle");
}

eng::Json GlobalToggle::Write() const {
    eng::Json j = eng::Json::object();
    j["name"] = name;
    j["toggle"] = toggle;
    return j;
}

template <class Entry>
void FlowConfigList<Entry>::Load(const std::string& path) {
    eng::Ref<eng::TextAsset> text = ZRResources::Load<eng::TextAsset>(path, true);
    if (!text) return;
    // Cleared before parsing, so text that fails to parse leaves an empty list rather than the old
    // entries. Read clears again for callers that use it directly.
    entries.clear();
    Read(eng::json::parse(text->text()));
}

template <class Entry>
void FlowConfigList<Entry>::Read(const eng::Json& reader) {
    entries.clear();
    if (!reader.is_object() || !reader.contains(listKey) || !reader[listKey].is_array())
        throw eng::FormatError(std::string("configuration without a \"") + listKey + "\" list");
    // Read apart: an entry that fails leaves the list empty, not half read.
    std::vector<std::shared_ptr<Entry>> read;
    for (const eng::Json& e : reader[listKey]) {
        auto entry = std::make_shared<Entry>();
        entry->Read(e);
        read.push_back(std::move(entry));
    }
    entries = std::move(read);
}

template <class Entry>
eng::Json FlowConfigList<Entry>::Write() const {
    eng::Json list = eng::Json::array();
    // Order matters: an entry's position is the index that At takes and FindIndex returns.
    for (const auto& e : entries) list.push_back(e->Write());
    eng::Json j = eng::Json::object();
    j[listKey] = std::move(list);
    return j;
}

template <class Entry>
void FlowConfigList<Entry>::Count(int count) {
    if (count < 0) throw eng::ArgumentOutOfRangeError("count must not be negative: " + std::to_string(count));
    // Shrinking drops entries from the end. Growing appends new default entries one by one,
    // because resize would add null pointers that Write and FindIndex dereference. With three
    // entries, Count(5) adds two and Count(1) keeps the first.
    if (count < Count()) entries.resize(static_cast<size_t>(count));
    while (Count() < count) entries.push_back(std::make_shared<Entry>());
}

template <class Entry>
std::shared_ptr<Entry> FlowConfigList<Entry>::At(int index) const {
    // Negative indexes must be refused before the cast, which would turn -1 into a huge size_t.
    if (index < 0 || index >= Count()) return nullptr;
    return entries[static_cast<size_t>(index)];
}

// The template's bodies are in this source file, so a list of another entry type needs its own
// instantiation here or its users fail to link.
template class FlowConfigList<GlobalValue>;
template class FlowConfigList<GlobalToggle>;

int GlobalValueConfig::FindIndex(const std::string& name) const {
    // The first match wins when names repeat. The result can be passed straight to GetValue.
    for (int i = 0; i < Count(); ++i)
        if (entries[static_cast<size_t>(i)]->name == name) return i;
    return -1;
}

void FlowToggle::Read(const eng::Json& reader) {
    // Throws before the assignment, so a failed read keeps the previous toggle value.
    if (!reader.is_object() || !reader.contains("value")) throw eng::KeyNotFoundError("toggle without \"value\"");
    value = static_cast<ToggleValue>(LogicUtils::TryGetInt(reader, "value"));
}

void FlowRecordData::Read(const eng::Json& reader) {
    playerId = LogicUtils::TryGetString(reader, "playerId");
    uid = LogicUtils::TryGetString(reader, "uid");
    flow = LogicUtils::TryGetInt(reader, "flow");
    index = LogicUtils::TryGetInt(reader, "index");
    code = LogicUtils::TryGetInt(reader, "code");
}

// Uses the same five keys as Read, so a written record can be read back.
eng::Json FlowRecordData::Write() const {
    eng::Json j = eng::Json::object();
    j["playerId"] = playerId;
    j["uid"] = uid;
    j["flow"] = flow;
    j["index"] = index;
    j["code"] = code;
    return j;
}

void FlowRecord::Read(const eng::Json& reader) {
    uid = LogicUtils::TryGetString(reader, "uid");
    eventId = LogicUtils::TryGetInt(reader, "eventId");
    index = LogicUtils::TryGetInt(reader, "index");
}
