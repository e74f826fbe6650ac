/*
 * Indexes the hero break table in one pass into two maps, one for finding a single step and one
 * for summing the bonuses of the steps reached. The getters build the maps on first use, so
 * callers need no set-up call, and later calls share them until Clear. The equipment lookup stands
 * apart and scans its own cached table on each call.
 */
#include "cards/CardLogicCache.h"

#include <algorithm>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "data/CardConfigText.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace {

struct State {
    std::shared_ptr<const CardLogicCache::BreakConfig> breakConfig;
    std::shared_ptr<const CardLogicCache::BreakConfigByRarityAndJob> byRarityAndJob;
    std::set<std::pair<int, int>> warnedPairs;
};

State& S() { return eng::reset_static<State>(); }

}  // namespace

void CardLogicCache::InitCardBreakConfig() {
    auto& s = S();
    // This one pointer vouches for both maps, which are stored together only after the whole table
    // has parsed; a failure midway leaves neither, and the next call starts over.
    if (s.breakConfig) return;
    auto config = std::make_shared<BreakConfig>();
    auto byPair = std::make_shared<BreakConfigByRarityAndJob>();
    for (const auto& row : ZRSqlite::inst().SqlQuery("select * from t_hero_break")) {
        const int rarity = eng::cs::parse_int32((*row)["rarity"]);
        const int job = eng::cs::parse_int32((*row)["job"]);
        const int breakNum = eng::cs::parse_int32((*row)["breakNum"]);
        const std::string key = fmt::format("{},{},{}", rarity, job, (*row)["starNum"]);
        if (!config->ContainsKey(key)) config->Add(key, {});
        if (!byPair->ContainsKey(rarity)) byPair->Add(rarity, {});
        auto& jobs = *byPair->Find(rarity);
        if (!jobs.ContainsKey(job)) jobs.Add(job, {});
        jobs.Find(job)->push_back(row);
        // A repeated break count is dropped here but stays in the row list above, so it still
        // counts in the bonus sums.
        config->Find(key)->TryAdd(breakNum, row);
    }
    s.breakConfig = std::move(config);
    s.byRarityAndJob = std::move(byPair);
}

std::shared_ptr<const CardLogicCache::BreakConfig> CardLogicCache::GetCardBreakConfig() {
    InitCardBreakConfig();
    return S().breakConfig;
}

std::shared_ptr<const CardLogicCache::BreakConfigByRarityAndJob> CardLogicCache::GetCardBreakConfigByRarityAndJob() {
    InitCardBreakConfig();
    return S().byRarityAndJob;
}

ZRSqliteRowPtr CardLogicCache::GetCardBreakConfig(int rarity, int job, int star, int breakNum) {
    // The star is formatted as a plain decimal and must equal the stored cell's text: rarity 4,
    // job 2, star 3 looks up "4,2,3".
    const auto* steps = GetCardBreakConfig()->Find(fmt::format("{},{},{}", rarity, job, star));
    if (!steps) return nullptr;
    const auto* row = steps->Find(breakNum);
    return row ? *row : nullptr;
}

CardLogicCache::BonusMap CardLogicCache::UpdateBreakValue(int rarity, int job, int star, int breakNum) {
    BonusMap bonus;
    const auto* jobs = GetCardBreakConfigByRarityAndJob()->Find(rarity);
    const ZRSqliteRows* rows = jobs ? jobs->Find(job) : nullptr;
    if (!rows) {
        // A hero whose pair has no break rows keeps no break bonus rather than
        // failing its whole build.
        if (S().warnedPairs.insert({rarity, job}).second)
            eng::log::warning(fmt::format("no hero break rows for rarity {} and job {}", rarity, job));
        return bonus;
    }
    for (const auto& row : *rows) {
        const int rowStar = eng::cs::parse_int32((*row)["starNum"]);
        // Steps are ordered by star, then by break count. At star 2 with 3 breaks, all rows of
        // stars 0 and 1 count, and those of star 2 up to break 3.
        const bool reached =
            rowStar < star || (rowStar == star && eng::cs::parse_int32((*row)["breakNum"]) <= breakNum);
        if (!reached) continue;
        const std::string& attribute = (*row)["attribute"];
        if (attribute.empty()) continue;
        auto items = cardcfg::Split(attribute, ',');
        const int id = eng::cs::parse_int32(items[0]);
        const float value = eng::cs::parse_float(cardcfg::At(items, 1));
        // Bonuses on the same attribute add up: reached cells "3,1.5" and "3,2" give 3.5 for
        // attribute 3.
        if (float* held = bonus.Find(id)) *held = *held + value;
        else bonus.Add(id, value);
    }
    return bonus;
}

std::string CardLogicCache::GetEquipIds(const std::string& default_equip_mem_map, int EquipRarity) {
    const auto lines = cardcfg::Split(default_equip_mem_map, ',');
    const std::string rarity = fmt::format("{}", EquipRarity);
    std::string ids;
    auto table = ZRSqlite::inst().CacheQuery("t_card_equip_mem_map");
    if (!table) return ids;
    for (const auto& row : *table) {
        if ((*row)["rarity"] != rarity) continue;
        // Line ids are compared as whole text, so line "1" does not match "11".
        if (std::find(lines.begin(), lines.end(), (*row)["lineId"]) == lines.end()) continue;
        if (!ids.empty()) ids += ",";
        ids += (*row)["id_mem_map"];
    }
    return ids;
}

// Also forgets which pairs were warned about, so they can warn again. Maps already handed out stay
// valid through their shared pointers.
void CardLogicCache::Clear() { S() = State{}; }
