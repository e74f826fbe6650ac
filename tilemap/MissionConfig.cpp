/*
 * Turns the mission JSON into shared mission objects, held by key in file order, and back again.
 * Load fetches and parses the asset and hands the object to Read, which rebuilds the cache entry
 * by entry while each mission reads its own steps. Export goes the opposite way, from the cache
 * through the nested Write methods into a file. Text fields are read leniently: a missing or
 * mistyped one becomes empty instead of failing the whole file.
 */
#include "tilemap/MissionConfig.h"

#include "data/ZRResources.h"
#include "engine/asset.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "framework/ZRUtilFile.h"
#include "framework/ZRUtilPlatform.h"

namespace {

// The design's reader default: "" for an absent key or one that holds no text.
std::string MissionText(const eng::Json& map, const char* name) {
    if (!map.is_object()) return {};
    auto it = map.find(name);
    return it != map.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// An absent list, or a value that is no list, reads as an empty one.
const eng::Json& MissionList(const eng::Json& map, const char* name) {
    // Static because a reference to it is returned: a local list would be gone before the caller's
    // loop ran.
    static const eng::Json none = eng::Json::array();
    if (!map.is_object()) return none;
    auto it = map.find(name);
    return it != map.end() && it->is_array() ? *it : none;
}

}  // namespace

void MissionContent::Read(const eng::Json& reader) {
    title = MissionText(reader, "title");
    desc = MissionText(reader, "desc");
    target = MissionText(reader, "target");
    map = MissionText(reader, "map");
    npc = MissionText(reader, "npc");
}

eng::Json MissionContent::Write() const {
    return eng::Json{{"title", title}, {"desc", desc}, {"target", target}, {"map", map}, {"npc", npc}};
}

void MissionItem::Read(const eng::Json& reader) {
    key = MissionText(reader, "key");
    rewards = MissionText(reader, "rewards");
    // Without this, reading a second time into the same item would append to the earlier steps.
    contents.clear();
    for (const eng::Json& element : MissionList(reader, "contents")) {
        MissionContent step;
        step.Read(element);
        contents.push_back(std::move(step));
    }
}

eng::Json MissionItem::Write() const {
    eng::Json steps = eng::Json::array();
    for (const MissionContent& step : contents) steps.push_back(step.Write());
    return eng::Json{{"key", key}, {"rewards", rewards}, {"contents", std::move(steps)}};
}

void MissionConfig::Load(const std::string& path) {
    eng::Ref<eng::TextAsset> text = ZRResources::Load<eng::TextAsset>(path, true);
    if (!text) return;
    eng::Json file = eng::json::parse(text->text());
    // Checked before Read, which would take such a value for a file without missions and empty the
    // cache.
    if (!file.is_object()) throw eng::FormatError("mission file that is no JSON object: " + path);
    Read(file);
}

void MissionConfig::Read(const eng::Json& reader) {
    cache.Clear();
    for (const eng::Json& element : MissionList(reader, "missions")) {
        // An entry without a "key" is stored under the empty text, so a second such entry counts
        // as a repeat.
        auto item = std::make_shared<MissionItem>();
        item->Read(element);
        // One repeated key would lose the rest of the file: the first stays.
        if (!cache.TryAdd(item->key, item)) eng::log::error("repeated mission key, the first one kept: " + item->key);
    }
}

eng::Json MissionConfig::Write() const {
    eng::Json list = eng::Json::array();
    for (const auto& [key, item] : cache) list.push_back(item->Write());
    return eng::Json{{"missions", std::move(list)}};
}

std::shared_ptr<MissionItem> MissionConfig::GetMissionConfig(const std::string& key) const {
    // The result shares the cached mission, so a change made through it also shows up in the next
    // export.
    if (const auto* found = cache.Find(key)) return *found;
    eng::log::error("不存在的任务id:" + key);
    return nullptr;
}

bool MissionConfig::Add(const std::string& key, std::shared_ptr<MissionItem> mission) {
    // The cache files the mission under the key given here, but Write stores the mission's own
    // `key`. The two must agree, or a reload puts the mission under another key.
    if (cache.TryAdd(key, std::move(mission))) return true;
    eng::log::error("mission key already present, not added: " + key);
    return false;
}

bool MissionConfig::Export(const std::string& path) const {
    return ZRUtilFile::IOWriteUTF8(ProjectPath(path), eng::json::dump(Write()));
}

std::string MissionConfig::ProjectPath(const std::string& path) {
    // The editor writes where the built-in store of its project reads.
    if (ZRUtilPlatform::IsEditor() && !eng::paths::project().empty())
        return eng::paths::project() + "/Assets/ResourcesHot/" + path;
    return eng::paths::persistent_data() + "/ResourcesHot/" + path;
}
