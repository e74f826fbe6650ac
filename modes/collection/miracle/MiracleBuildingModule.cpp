/*
 * Loads the building rows from the configuration database and keeps the player's record of each
 * building by id. OnLoad empties the three containers and refills the configuration, Init stores a
 * record parsed from a data map, and GetUpgradeCosts looks up the price for a record's current
 * level. Cost rows are read per building on first request and stay until the next OnLoad.
 */
#include "modes/collection/miracle/MiracleBuildingModule.h"

#include "data/ZRSqlite.h"
#include "engine/log.h"

void MiracleBuildingModule::RegisterMembers(eng::rt::ClassBuilder<MiracleBuildingModule>& c) {
    c.static_field("Command", &MiracleBuildingModule::Command);
}

namespace {
constexpr const char* kInfoTable = "t_mira_building_info";
}  // namespace

void MiracleBuildingModule::OnLoad() {
    cache.Clear();
    costs.clear();
    ownDatas.Clear();
    // A configuration without the table (a partial one) configures no building.
    if (!ZRSqlite::inst().SqlQueryOne("select name from sqlite_master where type = 'table' and name = ?",
                                      {kInfoTable})) {
        eng::log::warning(std::string("no table ") + kInfoTable + ": no miracle building is configured");
        return;
    }
    for (const auto& row : ZRSqlite::inst().SqlQuery("select * from t_mira_building_info")) {
        auto info = std::make_shared<const config_t_mira_building_info>(*row);
        cache.TryAdd(info->id, info);
    }
}

void MiracleBuildingModule::Init(const eng::Json& dictionary) {
    if (dictionary.is_null() || (dictionary.is_object() && dictionary.empty())) return;
    auto data = MirBuildingGuardPlayerData::Parse(dictionary);
    if (!data) return;
    // A new object: whoever holds the old record keeps it as it was.
    ownDatas.Set(data->BuildId, data);
}

std::shared_ptr<MirBuildingGuardPlayerData> MiracleBuildingModule::GetData(const std::string& id) const {
    const auto* hit = ownDatas.Find(id);
    return hit ? *hit : nullptr;
}

MiracleBuildingModule::InfoPtr MiracleBuildingModule::GetInfo(const std::string& id) const {
    const auto* hit = cache.Find(id);
    return hit ? *hit : nullptr;
}

void MiracleBuildingModule::RefreshData(const std::string& id) {
    // Changes the stored object in place, so whoever already holds this record sees the lower
    // count too, unlike Init, which swaps the object. An unknown id changes nothing.
    if (auto data = GetData(id)) data->FreeCount -= 1;
}

std::optional<std::vector<ResRecord>> MiracleBuildingModule::GetUpgradeCosts(
    const std::shared_ptr<MirBuildingGuardPlayerData>& record) {
    if (!record) return std::nullopt;
    auto it = costs.find(record->BuildId);
    if (it == costs.end()) {
        std::map<int, CostPtr> levels;
        for (const auto& row :
             ZRSqlite::inst().CacheQuery("t_mira_building_upgrade_cost", "buildId", record->BuildId)) {
            auto cost = std::make_shared<const config_t_mira_building_upgrade_cost>(*row);
            // If two rows share a level, the first one read is kept.
            levels.try_emplace(cost->level, cost);
        }
        // Stored even when no row was found, so a building without costs is queried once and then
        // answered from the empty map.
        it = costs.emplace(record->BuildId, std::move(levels)).first;
    }
    const auto level = it->second.find(record->Level);
    if (level == it->second.end()) return std::nullopt;
    return ResRecord::GetRecordsByStr(level->second->cost);
}
