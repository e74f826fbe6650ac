#pragma once
// Makes a map the map module's current one the way a shown map does: its map
// file written into the built-in store (`store` becomes the store when there
// is none), the module loaded and the map's state taken over. The open
// configuration must hold the map's t_adv_map_info row with "id", "GroupId"
// and "mapPath" (the map's id), and a t_language_map table.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "data/ZRResources.h"
#include "engine/assets/store.h"
#include "engine/json.h"
#include "tests/support/award_templates.h"
#include "tests/support/config_db.h"
#include "tilemap/TilemapModule.h"

namespace testing_support {

// None: the module holds no current map. `file` replaces the empty map file.
inline void HoldCurrentMap(const std::filesystem::path& store, const std::optional<std::string>& id,
                           const std::string& file = "") {
    std::shared_ptr<TilemapModule> module = LoadModule<TilemapModule>();
    module->Unload();
    if (!id) return;
    if (eng::assets::BuiltIn::root().empty()) {
        eng::assets::BuiltIn::set_root(store);
        ZRResources::Init(ZRBundleType::Full);
    }
    award_templates::WriteFile(eng::assets::BuiltIn::root() / (std::string(TilemapModule::ROOT_PATH) + *id + ".json"),
                               file.empty() ? R"({"map":{"id":")" + *id + R"(","row":1,"col":1},"terrains":"","units":[]})"
                                            : file);
    auto state = std::make_shared<TilemapData>();
    state->Read({{"id", *id}, {"toggles", eng::Json::array()}, {"tiles", ""}, {"records", eng::Json::array()},
                 {"player", eng::Json::object()}, {"awardRecords", ""}, {"findCatNum", 0}, {"findMuseumNum", 0}});
    module->LoadMap(state);
}

}  // namespace testing_support
