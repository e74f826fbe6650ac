/*
 * Builds lookup maps from the configuration tables on first use and hands them out as shared
 * pointers, so a map a caller holds outlives a Clear. There are two caches, one for the general
 * tables and one for adventure maps; Init empties both, loads the language data and tables, then
 * builds five maps early. Hero growth comes from the server instead: callers that ask while a
 * request is under way share its reply, and a generation counter keeps replies from before a Clear
 * out of the cache.
 */
#include "data/LogicCache.h"

#include "data/DataHooks.h"
#include "data/ZRClientLanguage.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "framework/ZRUtils.h"

namespace {
using HeroGrow = LogicCache::HeroGrowMap;
// The sections hero growth data must have. The same list checks a reply and decides whether the
// cached copy is complete.
const char* const kHeroGrowKeys[] = {"config", "addGradeConfig", "addRarityConfig"};

struct Waiter {
    LogicCache::CallBackDic onSuccess;
    LogicCache::CallBackError onError;
};

// One hero growth request and everyone waiting for it. The request's callbacks share its
// ownership, so it survives Clear dropping it from the state and can still answer its waiters.
struct Flight {
    std::vector<Waiter> waiters;
    int generation = 0;
};

// A null map pointer means not built yet; the getters fill it and Clear sets it back to null.
struct CacheState {
    std::shared_ptr<const LogicCache::RowMap> skillAffect, skillCorps, country, job, res, territory, pawnQuality;
    std::shared_ptr<LogicCache::CampMap> camp;
    std::shared_ptr<const LogicCache::GroupMap> propValueRatio, mapItem;
    std::shared_ptr<const HeroGrow> heroGrow;
    std::shared_ptr<const LogicCache::LevelMap> pawnBreak, pawnAdvance;
    std::shared_ptr<const LogicCache::TextMap> equipUpstart, equipUpdateRarity, equipRebirthHeroLv;
    // The hero growth request under way; Clear starts a new generation.
    std::shared_ptr<Flight> flight;
    int generation = 0;
    LogicCache::Requester requester;
    std::function<void(const std::string&)> trace;
};
struct LogicCacheStateTag;
CacheState& S() { return zr_detail::ResettingStatic<CacheState, LogicCacheStateTag>(); }

// Both maps are set together, so InitMapInfo needs to test only byId.
struct NoHotState {
    std::shared_ptr<const LogicCache::RowMap> byId;
    std::shared_ptr<const LogicCache::GroupMap> byGroup;
};
struct NoHotStateTag;
NoHotState& N() { return zr_detail::ResettingStatic<NoHotState, NoHotStateTag>(); }

void Trace(const std::string& step) {
    if (S().trace) S().trace(step);
}

ZRSqliteRows Query(const std::string& sql) {
    Trace("SqlQuery " + sql);
    return ZRSqlite::inst().SqlQuery(sql);
}

ZRSqliteTable Cached(const std::string& table) {
    Trace("CacheQuery " + table);
    return ZRSqlite::inst().CacheQuery(table);
}

// The value under `key`, added empty in table order when the key is new.
template <class M>
typename M::mapped_type& Slot(M& map, const typename M::key_type& key) {
    // The reference leads into the map. The callers use it at once, before they add another key.
    if (auto* found = map.Find(key)) return *found;
    map.Add(key, {});
    return *map.Find(key);
}

template <class KeyOf>
std::shared_ptr<const LogicCache::RowMap> ByKey(const std::string& sql, KeyOf keyOf) {
    auto map = std::make_shared<LogicCache::RowMap>();
    for (const auto& row : Query(sql)) map->Set(keyOf(*row), row);  // a later row replaces an earlier one in place
    return map;
}

std::shared_ptr<const LogicCache::RowMap> ById(const std::string& sql, const char* column) {
    return ByKey(sql, [column](const ZRSqliteRow& row) { return row[column]; });
}

std::shared_ptr<const LogicCache::GroupMap> Grouped(const ZRSqliteRows& rows, const char* column) {
    auto map = std::make_shared<LogicCache::GroupMap>();
    // Rows keep their query order within a group.
    for (const auto& row : rows) Slot(*map, (*row)[column]).push_back(row);
    return map;
}

// The list under `key`, sharing the ownership of its map.
LogicCache::RowList GroupOf(std::shared_ptr<const LogicCache::GroupMap> map, const std::string& key) {
    // Moving the pointer below leaves the map itself in place, so rows stays valid. An unknown key
    // gives null, not an empty list.
    const ZRSqliteRows* rows = map->Find(key);
    return rows ? LogicCache::RowList(std::move(map), rows) : nullptr;
}

std::shared_ptr<const LogicCache::TextMap> Texts(const std::string& sql, const std::vector<const char*>& keyColumns,
                                                 const char* valueColumn) {
    auto map = std::make_shared<LogicCache::TextMap>();
    for (const auto& row : Query(sql)) {
        std::string key;
        // Cells are joined by commas in column order: position 2, rarity 3 and starNum 1 give
        // "2,3,1". A single column gives its bare cell. When two rows give the same key, the later
        // value is kept.
        for (size_t i = 0; i < keyColumns.size(); ++i) key += (i ? "," : "") + (*row)[keyColumns[i]];
        map->Set(key, (*row)[valueColumn]);
    }
    return map;
}

template <class Read>
std::shared_ptr<const LogicCache::LevelMap> Levels(const ZRSqliteRows& rows, Read read, const char* outer,
                                                   const char* inner) {
    auto map = std::make_shared<LogicCache::LevelMap>();
    // A row with outer cell "3" and inner cell "2" is stored at [3][2], and a later row with the
    // same pair replaces it. The read argument lets the caller choose what a missing column means.
    for (const auto& row : rows)
        Slot(*map, eng::cs::parse_int32(read(*row, outer))).Set(eng::cs::parse_int32(read(*row, inner)), row);
    return map;
}

void FinishHeroGrow(const std::shared_ptr<Flight>& flight, const eng::Json* reply, const std::string& error) {
    auto& s = S();
    std::vector<Waiter> waiters;
    // Taking the list out first means a callback cannot change it during the loops below, and
    // finishing the same flight twice calls nobody a second time.
    waiters.swap(flight->waiters);
    // After a Clear a newer request may be under way, and an old reply must not remove it. This
    // comes before the callbacks, so one that asks again does not join a finished flight.
    if (s.flight == flight) s.flight = nullptr;
    std::string failure = error;
    HeroGrow fresh;
    if (reply) {
        // One missing section fails the whole reply, so incomplete data does not reach the cache.
        for (const char* key : kHeroGrowKeys) {
            if (!reply->is_object() || !reply->contains(key)) {
                failure = std::string("The given key '") + key + "' was not present in the dictionary.";
                break;
            }
            fresh.Set(key, (*reply)[key]);
        }
    }
    // The text alone decides between failure and success. That is why the error callback replaces
    // an empty message: with no reply and no text, the waiters would get an empty map as a
    // success.
    if (!failure.empty()) {
        eng::log::error(failure);
        for (auto& w : waiters)
            if (w.onError) w.onError(failure);
        return;
    }
    // A reply to a request made before the last Clear answers its callers only.
    if (flight->generation == s.generation) s.heroGrow = std::make_shared<const HeroGrow>(fresh);
    // Each waiter gets its own copy. The cache was filled before this loop, so for a current reply
    // a callback that asks again is answered from it.
    for (auto& w : waiters)
        if (w.onSuccess) w.onSuccess(HeroGrow(fresh));
}
}  // namespace

void LogicCache::SetRequester(Requester requester) { S().requester = std::move(requester); }
void LogicCache::SetQueryTrace(std::function<void(const std::string&)> trace) { S().trace = std::move(trace); }

namespace {
constexpr const char* kPreCached[] = {"t_language_common",     "t_card_hero_mem_map",    "t_card_pawn_mem_map",
                                      "t_card_equip_mem_map",  "t_model_soldier_mem_map", "t_model_armor_mem_map",
                                      "t_model_mount_mem_map", "t_model_weapon_mem_map", "t_skill_mem_map",
                                      "t_skill_attack_mem_map", "t_skill_corps_mem_map", "t_skill_passive_mem_map",
                                      "t_adv_battle_info",     "t_adv_res_info",         "t_adv_battle_monster"};
}  // namespace

const std::vector<std::string>& LogicCache::LookupTables() {
    static const std::vector<std::string> tables = [] {
        // Copies the pre-cached names, then adds the tables Init queries for its dictionaries.
        // t_skill_corps_mem_map is not added because the first list already has it.
        std::vector<std::string> t(std::begin(kPreCached), std::end(kPreCached));
        // Read by the dictionaries Init builds.
        for (const char* more : {"t_map_item_info", "t_resourece_info", "t_skill_camp_mem_map", "t_skill_affect_mem_map"})
            t.push_back(more);
        return t;
    }();
    return tables;
}

void LogicCache::Init() {
    eng::log::info("初始化");
    // Both caches go first, since the getters called below would otherwise return the maps they
    // already hold.
    Clear();
    LogicCacheNoHot::Clear();
    Trace("LoadData");
    ZRClientLanguage::LoadData();
    for (const char* table : kPreCached) {
        Trace(std::string("PreCacheTable ") + table);
        ZRSqlite::inst().PreCacheTable(table);
    }
    // These calls are made only to fill the cache; their results are dropped.
    DicMapItemConfig();
    DicResConfig();
    GetCampSkillDic();
    GetSkillAffectConfig();
    GetSkillCorpsConfig();
}

void LogicCache::Clear() {
    auto& s = S();
    // Only the cache's own pointers are dropped. Maps that callers still hold stay alive and
    // unchanged.
    s.skillAffect = s.skillCorps = s.country = s.job = s.res = s.territory = s.pawnQuality = nullptr;
    s.camp = nullptr;
    s.propValueRatio = s.mapItem = nullptr;
    s.heroGrow = nullptr;
    s.pawnBreak = s.pawnAdvance = nullptr;
    s.equipUpstart = s.equipUpdateRarity = s.equipRebirthHeroLv = nullptr;
    // The new generation makes a late reply miss the cache, and dropping the flight lets the next
    // caller start a fresh request instead of joining the old one.
    ++s.generation;
    s.flight = nullptr;
    DataHooks::inst().clearFightConfigs();
}

std::shared_ptr<const LogicCache::RowMap> LogicCache::GetSkillAffectConfig() {
    // The reference lets the assignment below fill the cache. If the query throws, the pointer
    // stays null and a later call tries again; the similar getters below work the same way.
    auto& f = S().skillAffect;
    if (!f) f = ById("select * from t_skill_affect_mem_map", "id_mem_map");
    return f;
}

std::shared_ptr<const LogicCache::RowMap> LogicCache::GetSkillCorpsConfig() {
    auto& f = S().skillCorps;
    if (!f) f = ById("select * from t_skill_corps_mem_map", "id_mem_map");
    return f;
}

std::shared_ptr<const LogicCache::CampMap> LogicCache::GetCampSkillDic() {
    auto& s = S();
    if (s.camp) return s.camp;
    // Stored before it fills, so a call made meanwhile sees the skills so far.
    auto map = std::make_shared<CampMap>();
    s.camp = map;
    for (const auto& row : Query("select * from t_skill_camp_mem_map")) {
        // The map is keyed by the id the parsed skill reports, not by a cell read here.
        auto skill = std::make_shared<const CampSkill>(*row);
        map->Set(skill->ID(), skill);
    }
    return map;
}

std::shared_ptr<const LogicCache::RowMap> LogicCache::GetCountryConfig() {
    auto& f = S().country;
    if (!f) f = ById("select * from t_country", "id");
    return f;
}

std::shared_ptr<const LogicCache::RowMap> LogicCache::GetCardJobConfig() {
    auto& f = S().job;
    if (!f) f = ById("select * from t_card_job", "id");
    return f;
}

std::shared_ptr<const LogicCache::RowMap> LogicCache::DicResConfig() {
    // Keyed by type and id together: r_type "2" with r_id "15" is found under "2_15".
    auto& f = S().res;
    if (!f)
        f = ByKey("select * from t_resourece_info",
                  [](const ZRSqliteRow& row) { return row["r_type"] + "_" + row["r_id"]; });
    return f;
}

std::shared_ptr<const LogicCache::RowMap> LogicCache::GetTerritoryConfig() {
    auto& f = S().territory;
    // The left join keeps territories whose ownerForce matches no force; their forceColor is then
    // null in the query result.
    if (!f)
        f = ById("select t.*, f.color as forceColor from t_territory_info t left join t_force_info f on "
                 "t.ownerForce = f.id; ",
                 "id");
    return f;
}

std::shared_ptr<const LogicCache::GroupMap> LogicCache::GetPropValueRatioConfig() {
    // A propType can have several rows, so this keeps a list for each type instead of only the
    // last row.
    auto& f = S().propValueRatio;
    if (!f) f = Grouped(Query("select * from t_prop_value_ratio"), "propType");
    return f;
}

std::shared_ptr<const LogicCache::RowMap> LogicCache::GetPawnQualityConfig() {
    auto& f = S().pawnQuality;
    if (!f) f = ById("select * from t_pawn_quality", "id");
    return f;
}

std::shared_ptr<const LogicCache::LevelMap> LogicCache::GetPawnBreakConfig() {
    auto& f = S().pawnBreak;
    // The table pointer is a temporary, but it lives until the end of this statement, which covers
    // the whole Levels call. The rows come from the table cache, not from a new query.
    if (!f)
        f = Levels(*Cached("t_pawn_break"), [](const ZRSqliteRow& r, const char* c) { return r[c]; }, "pawnType",
                   "starNum");
    return f;
}

std::shared_ptr<const LogicCache::LevelMap> LogicCache::GetPawnAdvanceConfig() {
    auto& f = S().pawnAdvance;
    if (!f) {
        // A column the table lacks reads "0"; an empty cell still fails to parse.
        auto read = [](const ZRSqliteRow& r, const char* c) {
            const std::string* cell = r.Find(c);
            return cell ? *cell : std::string("0");
        };
        // If the table had no classNum column, the rows of pawnType 3 would all go to [3][0] and
        // the last one would stay.
        f = Levels(Query("select * from t_pawn_advance"), read, "pawnType", "classNum");
    }
    return f;
}

// Not cached: every call runs the query and returns a new map, so callers that need it often
// should keep the result. Both keys are the cell texts, not numbers.
LogicCache::PawnGrowMap LogicCache::GetPawnGrowConfig() {
    PawnGrowMap map;
    for (const auto& row : Query("select * from t_pawn_grow")) Slot(map, (*row)["pawnId"]).Set((*row)["level"], row);
    return map;
}

std::shared_ptr<const LogicCache::TextMap> LogicCache::GetEquipRebirthConfig() {
    // The key is "position,rarity,starNum" and the value is the costResource cell, unparsed.
    auto& f = S().equipUpstart;
    if (!f) f = Texts("select * from t_card_equip_upstart", {"position", "rarity", "starNum"}, "costResource");
    return f;
}

std::shared_ptr<const LogicCache::TextMap> LogicCache::GetEquipUpdateRarityConfig() {
    auto& f = S().equipUpdateRarity;
    if (!f) f = Texts("select * from t_card_equip_update_rarity", {"rarity"}, "costResource");
    return f;
}

std::shared_ptr<const LogicCache::TextMap> LogicCache::GetEquipRebirthHeroLvConfig() {
    // Same key order as GetEquipRebirthConfig, though the third column is named "star" in this
    // table.
    auto& f = S().equipRebirthHeroLv;
    if (!f) f = Texts("select * from t_up_start_VS_herolevel", {"position", "rarity", "star"}, "HeroLockLevel");
    return f;
}

std::shared_ptr<const LogicCache::GroupMap> LogicCache::DicMapItemConfig() {
    auto& f = S().mapItem;
    if (!f) f = Grouped(Query("select * from t_map_item_info"), "id");
    return f;
}

// Null when no row has this id. A list that is returned keeps its whole map alive, even after a
// Clear.
LogicCache::RowList LogicCache::GetMapItemListConfig(const std::string& id) {
    // Built on demand rather than failing on a map Init has not made yet.
    return GroupOf(DicMapItemConfig(), id);
}

ZRSqliteRowPtr LogicCache::GetMapItemOneConfig(const std::string& id, const std::string& sortId) {
    RowList rows = GetMapItemListConfig(id);
    if (!rows) return nullptr;
    // The first match in query order wins. sortId is compared as text, so "01" does not match "1".
    for (const auto& row : *rows)
        if ((*row)["sortId"] == sortId) return row;
    return nullptr;
}

// Copies the sections that are there even when it returns true, so after a true result
// dicReturnData may be partly filled.
bool LogicCache::IsNeedFromServerGetHeroGrowConfig(const HeroGrowMap& growConfig, HeroGrowMap& dicReturnData) {
    bool need = false;
    for (const char* key : kHeroGrowKeys) {
        const eng::Json* found = growConfig.Find(key);
        if (!found) need = true;
        else dicReturnData.Set(key, *found);
    }
    return need;
}

void LogicCache::GetHeroGrowConfig(CallBackDic cbSuccess, CallBackError cbError) {
    auto& s = S();
    HeroGrow result;
    // With complete data in the cache the callback runs before this function returns, so callers
    // must be ready for both an immediate and a later answer.
    if (s.heroGrow && !IsNeedFromServerGetHeroGrowConfig(*s.heroGrow, result)) {
        if (cbSuccess) cbSuccess(result);
        return;
    }
    // Joins the request under way; these callbacks run when it finishes, after those of earlier
    // callers.
    if (s.flight) {
        s.flight->waiters.push_back({std::move(cbSuccess), std::move(cbError)});
        return;
    }
    auto flight = std::make_shared<Flight>();
    flight->generation = s.generation;
    flight->waiters.push_back({std::move(cbSuccess), std::move(cbError)});
    // Stored before the request is sent, because the answer may come during the call. Stored
    // afterwards, a finished flight would stay here and later callers would wait on it without an
    // answer.
    s.flight = flight;
    auto onSuccess = [flight](const eng::Json& data) { FinishHeroGrow(flight, &data, ""); };
    auto onError = [flight](const std::string& error) {
        FinishHeroGrow(flight, nullptr, error.empty() ? std::string("hero grow request failed") : error);
    };
    // A requester that has been set takes the place of the network hook, with the same command and
    // callbacks.
    if (s.requester) {
        s.requester(kHeroGrowCmd, onSuccess, onError);
        return;
    }
    DataHooks::inst().rpc(kHeroGrowCmd, onSuccess, onError);
}

// ---------------------------------------------------------------- LogicCacheNoHot

void LogicCacheNoHot::Clear() {
    // Drops both map indexes at once; the next lookup rebuilds them through InitMapInfo.
    N() = NoHotState{};
    // The card lookups are built from the same tables, so they go with them.
    DataHooks::inst().clearCardLogicCache();
    DataHooks::inst().clearFightConfigs();
}

void LogicCacheNoHot::InitMapInfo() {
    auto& n = N();
    if (n.byId) return;
    auto rows = Cached("t_adv_map_info");
    auto byId = std::make_shared<LogicCache::RowMap>();
    auto byGroup = std::make_shared<LogicCache::GroupMap>();
    for (const auto& row : *rows) {
        // Both maps share the same row objects. For a repeated id this map keeps the last row,
        // while the group list keeps them all.
        byId->Set((*row)["id"], row);
        Slot(*byGroup, (*row)["GroupId"]).push_back(row);
    }
    // Published only after both maps are filled, so a failure in the loop leaves the cache empty
    // and the next call starts again.
    n.byId = byId;
    n.byGroup = byGroup;
}

std::shared_ptr<const LogicCache::GroupMap> LogicCacheNoHot::GetDicMapInfosCfgByGroup() {
    InitMapInfo();
    return N().byGroup;
}

ZRSqliteRowPtr LogicCacheNoHot::GetDicMapInfosById(const std::string& id) {
    InitMapInfo();
    const ZRSqliteRowPtr* row = N().byId->Find(id);
    // An unknown id gives null.
    return row ? *row : nullptr;
}

LogicCache::RowList LogicCacheNoHot::GetDicMapInfosByGroup(const std::string& groupId) {
    InitMapInfo();
    // The list shares ownership of the group map, so it stays usable after Clear; an unknown group
    // gives null.
    return GroupOf(N().byGroup, groupId);
}
