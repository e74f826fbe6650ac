#pragma once
// The miracle buildings: their configuration, their upgrade costs and the
// player's guard record of each owned building. A game module with its own
// 30 Hz tick.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/ConfigTables.h"
#include "engine/json.h"
#include "framework/ModuleBase.h"
#include "framework/ZRCollections.h"
#include "modes/collection/miracle/MirBuildingGuardData.h"
#include "player/ResRecord.h"

class MiracleBuildingModule : public ModuleBase {
    ZR_MODULE(MiracleBuildingModule)

public:
    using InfoPtr = std::shared_ptr<const config_t_mira_building_info>;
    using CostPtr = std::shared_ptr<const config_t_mira_building_upgrade_cost>;

    // Every building row; the first row of an id wins.
    void OnLoad() override;
    void OnEnter() override {}
    // Drops the player's records; the configuration stays.
    void OnExit() override { ownDatas.Clear(); }
    void OnUpdate(float deltaTime) override { (void)deltaTime; }

    // A guard data map replaces the record of its building; null or empty is
    // ignored, a map that does not parse is logged and changes nothing.
    void Init(const eng::Json& dictionary);
    std::shared_ptr<MirBuildingGuardPlayerData> GetData(const std::string& id) const;
    InfoPtr GetInfo(const std::string& id) const;
    const ZRCollections::OrderedMap<std::string, InfoPtr>& GetConfig() const { return cache; }
    // One free prayer used: the stored record's FreeCount falls by 1.
    void RefreshData(const std::string& id);
    // The cost triples of going from the record's level to the next; none
    // for no record or no row of that level.
    std::optional<std::vector<ResRecord>> GetUpgradeCosts(const std::shared_ptr<MirBuildingGuardPlayerData>& record);

private:
    ZRCollections::OrderedMap<std::string, InfoPtr> cache;
    // Per building id, its cost rows by level; read on first use.
    std::map<std::string, std::map<int, CostPtr>> costs;
    ZRCollections::OrderedMap<std::string, std::shared_ptr<MirBuildingGuardPlayerData>> ownDatas;
};
