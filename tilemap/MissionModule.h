#pragma once
// Map-mission progress (a game module) and the current missions it builds
// from the progress and the missions file of the map module.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json.h"
#include "framework/ModuleBase.h"
#include "framework/ZRCollections.h"
#include "tilemap/MissionConfig.h"

// One current map mission: its current step's texts (still language keys);
// `npc` is the uid of its unit when that unit is on the step's map, else empty.
struct Mission {
    std::string id;
    std::string title;
    std::string desc;
    std::string target;
    std::string npc;
    std::string map;
};
template <>
struct eng::rt::BoxedName<Mission> {
    static std::string full_name() { return "Mission"; }
};

class MissionModule : public EmptyModule {
    ZR_MODULE(MissionModule)

public:
    void OnExit() override { Clear(); }

    // The enter-game list: the table becomes its keys and progress.
    void Init(const eng::Json& objs);
    // Sets the progress of each {"key", "progress"} of the list, adding new
    // keys last; an element without both, or with a progress that is no
    // number, is logged and skipped.
    void UpdateMissions(const eng::Json& objs);
    // The same for one reply; false when it was logged and skipped.
    bool UpdateMission(const eng::Json& reply);
    void Clear() { missions.Clear(); }

    // The stored progress of `key`, 0 when none.
    int GetProgress(const std::string& key) const;
    // The current step of `key` as it stands in the file (no map, no
    // substitution); none without a definition or once finished.
    std::shared_ptr<Mission> GetMission(const std::string& key) const;
    // The current missions in the table's order, their map and unit names
    // filled in. Never throws: a step whose map does not load keeps its
    // placeholders and names no unit.
    std::vector<Mission> GetAllMissions() const;

    // The shown text of a map language key (t_language_map `desc`); none
    // when the table has no such key, so the caller leaves its text as it is.
    static std::optional<std::string> MapText(const std::string& key);

    // Mission key -> progress, in the order the keys first arrived.
    ZRCollections::OrderedMap<std::string, int> missions;
};
ZR_MODULE_MEMBERS(MissionModule)
