#pragma once
// Configuration tables kept in memory as ready-made maps: built at
// configuration load (Init) or on first use, shared read-only with every
// caller, dropped by Clear. The hero growth configuration comes from the server.
//
// Every map enumerates in table order (a key's place is that of its first row;
// a later row with the same key replaces the value in place): screens lay out
// and search in that order, so no map here sorts its keys.
//
// Lifetime: maps and row lists are handed out as shared handles. A handle keeps
// what it points at whole for as long as it is held, also across Clear and a
// reload, which build new maps; a held handle keeps showing the configuration
// it was taken from.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/CampSkill.h"
#include "data/ZRSqlite.h"
#include "engine/json.h"
#include "framework/ZRCollections.h"

class LogicCache {
public:
    LogicCache() = delete;

    template <class K, class V>
    using Map = ZRCollections::OrderedMap<K, V>;
    using RowMap = Map<std::string, ZRSqliteRowPtr>;
    using GroupMap = Map<std::string, ZRSqliteRows>;
    using TextMap = Map<std::string, std::string>;
    using LevelMap = Map<int, Map<int, ZRSqliteRowPtr>>;
    using CampMap = Map<int, std::shared_ptr<const CampSkill>>;
    using PawnGrowMap = Map<std::string, Map<std::string, ZRSqliteRowPtr>>;
    using RowList = std::shared_ptr<const ZRSqliteRows>;
    // "config", "addGradeConfig", "addRarityConfig".
    using HeroGrowMap = Map<std::string, eng::Json>;
    using CallBackDic = std::function<void(const HeroGrowMap&)>;
    using CallBackError = std::function<void(const std::string&)>;
    // Sends one request expecting a reply; replaced by tests.
    using Requester = std::function<void(const std::string& cmd, std::function<void(const eng::Json&)> onSuccess,
                                         std::function<void(const std::string&)> onError)>;

    static constexpr const char* kHeroGrowCmd = "main.logic_config_res_manager.on_getHeroGrowConfig";

    static void Init();
    // The tables Init reads: a database without one of them cannot serve.
    static const std::vector<std::string>& LookupTables();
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
    static RowList GetMapItemListConfig(const std::string& id);
    static ZRSqliteRowPtr GetMapItemOneConfig(const std::string& id, const std::string& sortId);

    // Each caller gets its own map with the three entries. Callers arriving
    // while a request is under way share it; a failure reaches cbError.
    static void GetHeroGrowConfig(CallBackDic cbSuccess, CallBackError cbError = {});
    static bool IsNeedFromServerGetHeroGrowConfig(const HeroGrowMap& growConfig, HeroGrowMap& dicReturnData);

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
    static LogicCache::RowList GetDicMapInfosByGroup(const std::string& groupId);
};
