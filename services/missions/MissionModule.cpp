/*
 * Reads mission definitions from a JSON asset, looks them up by key and can write them back out,
 * and separately tracks the player's progress per mission. MissionConfig keeps the list as raw
 * JSON and converts an entry only when asked, while MissionModule keeps a map from key to number
 * that server replies update.
 */
#include "services/missions/MissionModule.h"

#include "data/ZRResources.h"
#include "engine/asset.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/csnum.h"
#include "engine/paths.h"
#include "framework/ZRUtilFile.h"

// A missing asset or a malformed file leaves the earlier list in place, since missions_ is
// replaced only after the checks pass.
void MissionConfig::Load(const std::string& path) {
    eng::Ref<eng::TextAsset> text = ZRResources::Load<eng::TextAsset>(path, true);
    if (!text) return;
    eng::Json file = eng::json::parse(text->text());
    if (!file.is_object() || !file.contains("missions") || !file["missions"].is_array())
        throw eng::FormatError("mission file without a \"missions\" list: " + path);
    missions_ = std::move(file["missions"]);
}

// Only the "missions" list survives a load and export; other top-level keys of the source file are
// dropped.
eng::Json MissionConfig::Write() const { return eng::Json{{"missions", missions_}}; }

// Scans in file order and the first match wins. Each call builds a fresh item, so callers share
// nothing with missions_; absent or non-string fields become empty strings.
std::shared_ptr<const MissionItem> MissionConfig::GetMissionConfig(const std::string& key) const {
    auto text = [](const eng::Json& map, const char* name) {
        auto it = map.find(name);
        return it != map.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    for (const eng::Json& m : missions_) {
        if (!m.is_object() || text(m, "key") != key) continue;
        auto item = std::make_shared<MissionItem>();
        item->key = key;
        item->rewards = text(m, "rewards");
        if (auto contents = m.find("contents"); contents != m.end() && contents->is_array())
            for (const eng::Json& c : *contents)
                if (c.is_object())
                    item->contents.push_back({text(c, "title"), text(c, "desc"), text(c, "target"), text(c, "map"), text(c, "npc")});
        return item;
    }
    eng::log::error("不存在的任务id:" + key);
    return nullptr;
}

bool MissionConfig::Export(const std::string& path) const {
    return ZRUtilFile::IOWriteUTF8(ProjectPath(path), eng::json::dump(Write()));
}

std::string MissionConfig::ProjectPath(const std::string& path) {
    return eng::paths::persistent_data() + "/ResourcesHot/" + path;
}

// An unknown key gives 0, the same as a mission stored with progress 0.
int MissionModule::GetProgress(const std::string& key) const {
    const int* found = missions.Find(key);
    return found ? *found : 0;
}

void MissionModule::UpdateMission(const eng::Json& reply) {
    if (!reply.is_object() || !reply.contains("key") || !reply.contains("progress") || !reply["key"].is_string()) {
        eng::log::error("UpdateMission: the reply needs \"key\" and \"progress\": " + eng::json::dump(reply));
        return;
    }
    const eng::Json& value = reply["progress"];
    int progress = 0;
    try {
        // Progress may come as text or as a number: "3" and 3 both store 3. A failed conversion
        // returns before the map is touched.
        progress = value.is_string() ? eng::cs::parse_int32(value.get<std::string>()) : value.get<int>();
    } catch (const std::exception& e) {
        eng::log::error(std::string("UpdateMission: progress is no number: ") + e.what());
        return;
    }
    const std::string key = reply["key"].get<std::string>();
    // The reply carries the new total, not a step: 2 followed by 5 leaves 5.
    if (int* found = missions.Find(key)) *found = progress;
    else missions.Add(key, progress);
}
