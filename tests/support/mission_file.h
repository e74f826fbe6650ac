#pragma once
// A missions file shipped into the built-in store and read by the map
// module's missions, as every game entry reads it.
#include <string>
#include <vector>

#include "engine/assets/store.h"
#include "engine/json.h"
#include "tests/support/award_templates.h"
#include "tilemap/TilemapModule.h"

namespace testing_support {

// One step: {title, desc, target, map, npc}.
inline eng::Json MissionStep(const std::string& title, const std::string& map = "", const std::string& npc = "",
                             const std::string& desc = "", const std::string& target = "") {
    return {{"title", title}, {"desc", desc}, {"target", target}, {"map", map}, {"npc", npc}};
}
inline eng::Json MissionEntry(const std::string& key, eng::Json steps) {
    return {{"key", key}, {"rewards", ""}, {"contents", std::move(steps)}};
}

// Writes {"missions": list} as "mission.json" and loads it into the module's
// missions; the store must be the built-in store.
inline void ShipMissions(TilemapModule& module, const std::vector<eng::Json>& missions) {
    const std::string path = std::string(TilemapModule::ROOT_PATH) + "mission.json";
    eng::Json list = eng::Json::array();
    for (const eng::Json& m : missions) list.push_back(m);
    award_templates::WriteFile(eng::assets::BuiltIn::root() / path, eng::Json{{"missions", list}}.dump());
    module.missions()->Load(path);
}

}  // namespace testing_support
