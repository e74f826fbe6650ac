/*
 * Keeps one progress number per mission key and joins it with the mission file on request to give
 * the current step. Progress lists enter through Init or UpdateMissions, and both store each
 * element through UpdateMission. The progress serves directly as the step index, so 0 is the first
 * step and a number at or past the step count yields no mission. Each query looks up the map
 * module afresh and builds new Mission values; without that module it returns nothing.
 */
#include "tilemap/MissionModule.h"

#include <set>

#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "framework/Modules.h"
#include "tilemap/TilemapModule.h"

namespace {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a name that itself contains the placeholder
    // is not replaced over and over. `from` must not be empty.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

void ReplaceInTexts(Mission& m, const std::string& from, const std::string& to) {
    for (std::string* text : {&m.title, &m.desc, &m.target}) ReplaceAll(*text, from, to);
}

// Turns the exception for a module that is not found into null, so callers can test the result
// instead of catching.
std::shared_ptr<TilemapModule> MissionMapModule() {
    try {
        return Modules::Get<TilemapModule>();
    } catch (const eng::KeyNotFoundError&) {
        return nullptr;
    }
}

// Fills in the step's map name and unit name; a map that does not load leaves
// every placeholder and names no unit.
void ResolveStep(TilemapModule& maps, const MissionContent& step, Mission& m) {
    if (step.map.empty()) return;
    std::shared_ptr<TileGrid> grid;
    try {
        grid = maps.Load(step.map);
        // A map without a row in the table keeps its "#map#" placeholder, but the unit is still
        // looked up below. The query sits inside the try so that its failure, too, costs only this
        // step its names.
        if (ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne("t_adv_map_info", "id", step.map))
            ReplaceInTexts(m, "#map#", (*row)["mapName"]);
    } catch (const std::exception& e) {
        eng::log::error("mission " + m.id + ": map " + step.map + " not loaded: " + e.what());
        return;
    }
    if (step.npc.empty() || !grid) return;
    std::shared_ptr<TileUnit> unit = grid->Find([&](const TileUnit& u) { return u.uid == step.npc; });
    if (!unit) return;
    m.npc = unit->uid;
    // The unit's name is taken from its first flow. A unit without flows still gives its uid to
    // the mission, while "#name#" stays in the texts.
    if (!unit->flows.empty() && unit->flows.front()) ReplaceInTexts(m, "#name#", unit->flows.front()->name);
}

}  // namespace

std::optional<std::string> MissionModule::MapText(const std::string& key) {
    auto maps = MissionMapModule();
    if (!maps || !maps->cache_t_language_map() || key.empty()) return std::nullopt;
    try {
        if (auto row = maps->cache_t_language_map()->Get(key)) return row->desc;
    } catch (const std::exception& e) {
        eng::log::error("t_language_map " + key + ": " + e.what());
    }
    return std::nullopt;
}

void MissionModule::Init(const eng::Json& objs) {
    // Clearing comes first, so a null or malformed list leaves an empty table rather than old
    // progress.
    Clear();
    UpdateMissions(objs);
    // The answer holds each key once; a repeat is told, its later value kept.
    if (!objs.is_array()) return;
    std::set<std::string> seen;
    for (const eng::Json& obj : objs)
        if (obj.is_object() && obj.contains("key") && obj["key"].is_string() && !seen.insert(obj["key"].get<std::string>()).second)
            eng::log::error("repeated mission key, the later progress kept: " + obj["key"].get<std::string>());
}

void MissionModule::UpdateMissions(const eng::Json& objs) {
    if (!objs.is_array()) {
        // Null passes quietly as an answer without missions; any other value that is no list is
        // logged.
        if (!objs.is_null()) eng::log::error("UpdateMissions: no list: " + eng::json::dump(objs));
        return;
    }
    for (const eng::Json& obj : objs) UpdateMission(obj);
}

bool MissionModule::UpdateMission(const eng::Json& reply) {
    if (!reply.is_object() || !reply.contains("key") || !reply.contains("progress") || !reply["key"].is_string()) {
        eng::log::error("UpdateMission: the reply needs \"key\" and \"progress\": " + eng::json::dump(reply));
        return false;
    }
    const eng::Json& value = reply["progress"];
    int progress = 0;
    try {
        // Both "3" and 3 store 3. A conversion that throws returns before Set, so the earlier
        // progress of the key stays.
        progress = value.is_string() ? eng::cs::parse_int32(value.get<std::string>()) : value.get<int>();
    } catch (const std::exception& e) {
        eng::log::error(std::string("UpdateMission: progress is no number: ") + e.what());
        return false;
    }
    missions.Set(reply["key"].get<std::string>(), progress);
    return true;
}

int MissionModule::GetProgress(const std::string& key) const {
    const int* found = missions.Find(key);
    // 0 is also the progress of a mission on its first step, so the result does not tell a known
    // key from an unknown one.
    return found ? *found : 0;
}

std::shared_ptr<Mission> MissionModule::GetMission(const std::string& key) const {
    auto maps = MissionMapModule();
    std::shared_ptr<MissionItem> item = maps && maps->missions() ? maps->missions()->GetMissionConfig(key) : nullptr;
    const int* progress = missions.Find(key);
    if (!item || !progress || *progress < 0) return nullptr;
    // With three steps, progress 2 gives the last one and progress 3 gives none, which is how a
    // finished mission shows.
    const MissionContent* step = item->GetContent(static_cast<size_t>(*progress));
    if (!step) return nullptr;
    return std::make_shared<Mission>(Mission{key, step->title, step->desc, step->target, step->npc, ""});
}

std::vector<Mission> MissionModule::GetAllMissions() const {
    std::vector<Mission> list;
    auto maps = MissionMapModule();
    if (!maps || !maps->missions()) return list;
    for (const auto& [key, progress] : missions) {
        std::shared_ptr<MissionItem> item = maps->missions()->GetMissionConfig(key);
        if (!item || progress < 0) continue;
        const MissionContent* step = item->GetContent(static_cast<size_t>(progress));
        if (!step) continue;  // finished
        // The unit starts empty and is set by ResolveStep only once it is found on the map,
        // whereas GetMission passes on the step's `npc` unchecked.
        Mission m{key, step->title, step->desc, step->target, "", step->map};
        ResolveStep(*maps, *step, m);
        list.push_back(std::move(m));
    }
    return list;
}
