#pragma once
// Map content and map progress, from enter-game to logout: the parsed map
// files by map id, the shown map with its group and its server state, the
// discoveries of that group and their progress, the unit toggles, the map
// missions, the global flow values and toggles, and the map language texts.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/ConfigContainers.h"
#include "data/ConfigTables.h"
#include "flow/core/FlowVariables.h"
#include "framework/BindableProperty.h"
#include "framework/ModuleBase.h"
#include "framework/ZRCollections.h"
#include "tilemap/AdvRecords.h"
#include "tilemap/MissionConfig.h"
#include "tilemap/TileGrid.h"
#include "tilemap/TilemapData.h"

class TilemapModule : public ModuleBase {
    ZR_MODULE(TilemapModule)

public:
    static constexpr const char* ROOT_PATH = "BuildOut/Tilemap/Config/";

    TilemapModule();

    void OnLoad() override;
    // Loads the missions and both global configurations and counts the
    // discoveries of every map group, timed as "TilemapOnEnter". Every file is
    // tried; one that fails to read is remembered (Export leaves it alone) and
    // the first failure is raised once all were tried.
    void OnEnter() override;
    void OnExit() override;

    // Makes `state` the shown map: its toggles, its group, the discoveries of
    // every map of the group (added to those already listed) and the progress.
    // A map id without a t_adv_map_info row fails after the state and the
    // toggles were taken over.
    void LoadMap(std::shared_ptr<TilemapData> state);
    void Unload();
    // The grid of a map id, read on first use; a failed read keeps nothing.
    std::shared_ptr<TileGrid> Load(const std::string& map);

    // Never none: a unit without a toggle gets one at A, kept.
    std::shared_ptr<FlowToggle> GetToggle(const std::string& id);
    void SetToggle(const std::string& id, ToggleValue value);
    void LoadToggles(const ZRCollections::OrderedMap<std::string, ToggleValue>& values);

    // Discoveries of the shown group. These need a shown map's state (LoadMap).
    bool CheckDiscovery(const DiscoveryInfo& info) const;
    int GetCompletedCount() const;
    // 0 when the group has no discoveries.
    float GetDiscoveryProgress() const;
    std::vector<DiscoveryInfo> GetDiscoveryInfo(int type) const;
    // "0" when no entry has that type, else "completed/total".
    std::string GetDiscoveryProgressByType(int type) const;
    // Found collection items over the group's configured total; "0" for none.
    std::string GetSecrets() const;
    std::string GetMuseumProgress() const;
    std::string GetCatProgress() const;
    // Records a found discovery, refreshes the progress and reports the
    // all-groups progress; nothing without a shown map's state.
    void UpdateDiscoveryData(const std::string& uid, int index);
    // Asks for the server's records of every group and reports the summed
    // share of every group, in percent (not divided by the number of groups).
    void CountAllMapDiscoveryProgress();
    // Asks for a discovery award of the shown map; without one it logs and
    // sends nothing.
    void GetDiscoveryAward(int index, std::function<void(const eng::Json&)> callback);

    // The editor's save: every cached grid and the three configuration files,
    // into the project copy of the assets; a configuration file that failed to
    // read at entry is skipped with an error, never replaced by an empty list.
    void Export();
    // The missions alone, under the same rule; false when skipped or not written.
    bool ExportMissions();

    const std::shared_ptr<TilemapData>& data() const { return data_; }
    const std::string& group() const { return group_; }
    BindableProperty<float>& progress() { return progress_; }
    const std::shared_ptr<TileGrid>& current() const { return current_; }
    const std::vector<DiscoveryInfo>& discoveries() const { return discoveries_; }
    const ZRCollections::OrderedMap<std::string, std::shared_ptr<TileGrid>>& grids() const { return grids_; }
    const ZRCollections::OrderedMap<std::string, std::shared_ptr<FlowToggle>>& toggles() const { return toggles_; }
    const std::shared_ptr<MissionConfig>& missions() const { return missions_; }
    const std::shared_ptr<GlobalValueConfig>& values_config() const { return values_config_; }
    const std::shared_ptr<GlobalToggleConfig>& toggles_config() const { return toggles_config_; }
    const ZRCollections::OrderedMap<std::string, int>& allGroupTotalDiscoveryProgress() const {
        return allGroupTotalDiscoveryProgress_;
    }
    const ZRCollections::OrderedMap<std::string, std::vector<DiscoverySimple>>& allGroupDiscoverInfoDic() const {
        return allGroupDiscoverInfoDic_;
    }

    const std::shared_ptr<ConfigHashContainer<config_t_language_map>>& cache_t_language_map() const { return languageMap; }
    // The `desc` of the t_language_map row keyed by `text`, or `text` itself
    // when no module is loaded or no row has that key.
    static std::string LanguageText(const std::string& text);

private:
    const TilemapData& ShownState() const;
    bool SaveConfig(const char* file, const std::function<bool(const std::string&)>& write) const;
    std::string CollectionProgress(bool cats, bool museum) const;
    void ReportAllGroupProgress(const eng::Json& reply);

    std::shared_ptr<TilemapData> data_;
    std::string group_;
    BindableProperty<float> progress_;
    std::shared_ptr<TileGrid> current_;
    std::vector<DiscoveryInfo> discoveries_;
    ZRCollections::OrderedMap<std::string, std::shared_ptr<TileGrid>> grids_;
    ZRCollections::OrderedMap<std::string, std::shared_ptr<FlowToggle>> toggles_;
    std::shared_ptr<MissionConfig> missions_;
    std::shared_ptr<GlobalValueConfig> values_config_;
    std::shared_ptr<GlobalToggleConfig> toggles_config_;
    std::vector<std::string> unreadConfigs_;
    ZRCollections::OrderedMap<std::string, int> allGroupTotalDiscoveryProgress_;
    ZRCollections::OrderedMap<std::string, std::vector<DiscoverySimple>> allGroupDiscoverInfoDic_;
    std::shared_ptr<ConfigHashContainer<config_t_language_map>> languageMap;
};
ZR_MODULE_MEMBERS(TilemapModule)
