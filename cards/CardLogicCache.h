#pragma once
// Card lookups built once from the configuration and kept until Clear: the
// hero break table indexed by step and by rarity and job, and the equipment
// ids of a hero's equipment lines.
#include <memory>
#include <string>
#include <vector>

#include "data/ZRSqlite.h"
#include "framework/ZRCollections.h"

class CardLogicCache {
public:
    // "rarity,job,starNum" (the star cell as stored) -> breakNum -> row; the
    // first row of a key and break count wins.
    using BreakConfig = ZRCollections::OrderedMap<std::string, ZRCollections::OrderedMap<int, ZRSqliteRowPtr>>;
    // rarity -> job -> rows in table order.
    using BreakConfigByRarityAndJob = ZRCollections::OrderedMap<int, ZRCollections::OrderedMap<int, ZRSqliteRows>>;
    using BonusMap = ZRCollections::OrderedMap<int, float>;

    CardLogicCache() = delete;

    static void InitCardBreakConfig();
    static std::shared_ptr<const BreakConfig> GetCardBreakConfig();
    static std::shared_ptr<const BreakConfigByRarityAndJob> GetCardBreakConfigByRarityAndJob();
    // None when the step has no row.
    static ZRSqliteRowPtr GetCardBreakConfig(int rarity, int job, int star, int breakNum);
    // The summed break bonuses by card attribute of every step reached. A
    // rarity and job without rows give an empty map and one warning.
    static BonusMap UpdateBreakValue(int rarity, int job, int star, int breakNum);
    // The ids of the equipment rows of the given rarity on the given lines,
    // joined by "," in table order.
    static std::string GetEquipIds(const std::string& default_equip_mem_map, int EquipRarity);

    static void Clear();
};
