#pragma once
// Configuration tables kept in memory as ready-made maps: built at
// configuration load (Init) or on first use, shared read-only with every
// caller, dropped by Clear. The hero growth configuration comes from the server.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cards/CampSkill.h"
#include "data/ZRSqlite.h"
#include "engine/json.h"

class LogicCache {
public:
    LogicCache() = delete;

    using RowMap = std::map<std::string, ZRSqliteRowPtr>;
    using GroupMap = std::map<std::string, ZRSqliteRows>;
    using TextMap = std::map<std::string, std::string>;
    using LevelMap = std::map<int, std::map<int, ZRSqliteRowPtr>>;
    using CampMap = std::map<int, std::shared_ptr<const CampSkill>>;
    using PawnGrowMap = std::map<std::string, std::map<std::string, ZRSqliteRowPtr>>;
    using CallBackDic = std::function<void(const std::map<std::string, eng::Json>&)>;
    using CallBackError = std::function<void(const std::string&)>;
    // Sends one request expecting a reply; replaced by tests.
    using Requester = std::function<void(const std::string& cmd, std::function<void(const eng::Json&)> onSuccess,
                                         std::function<void(const std::string&)> onError)>;

    static constexpr const char* kHeroGrowCmd = "main.logic_config_res_manager.on_getHeroGrowConfig";

    static void Init();
    static void Clear();

    static std::shared_ptr<const RowMap> GetSkillAffectConfig();
    static std::shared_ptr<const RowMap> GetSkillCorpsConfig();
    static std::shared_ptr<const CampMap> GetCampSkillDic();
    static std::shared_ptr<const RowMap> GetCountryConfig();
    static std::shared_ptr<const RowMap> GetCardJobConfig();
    static std::shared_ptr<const RowMap> DicResConfig();
    static std::shared_ptr<const RowMap> GetTerritoryConfig();
    static std::shared_ptr<const GroupMap> GetPropValueRatioConfig();
    static std::shared_ptr<const RowMap> GetPawnQualityConfig();
    static std::shared_ptr<const LevelMap> GetPawnBreakConfig();
    static std::shared_ptr<const LevelMap> GetPawnAdvanceConfig();
    // Queried afresh on every call; nothing is kept.
    static PawnGrowMap GetPawnGrowConfig();
    static std::shared_ptr<const TextMap> GetEquipRebirthConfig();
    static std::shared_ptr<const TextMap> GetEquipUpdateRarityConfig();
    static std::shared_ptr<const TextMap> GetEquipRebirthHeroLvConfig();
    static std::shared_ptr<const GroupMap> DicMapItemConfig();
    // None for an unknown id or sortId; the map is built on first use.
    static const ZRSqliteRows* GetMapItemListConfig(const std::string& id);
    static ZRSqliteRowPtr GetMapItemOneConfig(const std::string& id, const std::string& sortId);

    // Each caller gets its own map with the three entries. Callers arriving
    // while a request is under way share it; a failure reaches cbError.
    static void GetHeroGrowConfig(CallBackDic cbSuccess, CallBackError cbError = {});
    static bool IsNeedFromServerGetHeroGrowConfig(const std::map<std::string, eng::Json>& growConfig,
                                                  std::map<std::string, eng::Json>& dicReturnData);

    static void SetRequester(Requester requester);
    // Called with each database step Init and the getters take, for diagnostics.
    static void SetQueryTrace(std::function<void(const std::string&)> trace);
};

class LogicCacheNoHot {
public:
    LogicCacheNoHot() = delete;

    static void Clear();
    static void InitMapInfo();
    static std::shared_ptr<const LogicCache::GroupMap> GetDicMapInfosCfgByGroup();
    static ZRSqliteRowPtr GetDicMapInfosById(const std::string& id);
    static const ZRSqliteRows* GetDicMapInfosByGroup(const std::string& groupId);
};
