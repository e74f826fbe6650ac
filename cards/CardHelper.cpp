#include "cards/CardHelper.h"

#include <fmt/format.h>

#include "app/Modules.h"
#include "cards/CardInfo.h"
#include "cards/SkillInfo.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "framework/ZRUtils.h"
#include "player/ResourceModule.h"
#include "player/ResourceType.h"

ZRCollections::OrderedMap<std::string, std::string> CardHelper::GetFightConfigs() {
    ZRCollections::OrderedMap<std::string, std::string> configs;
    for (const auto& row : ZRSqlite::inst().SqlQuery("select * from t_basic_power"))
        configs.Set((*row)["key"], (*row)["value"]);
    return configs;
}

uint64_t CardHelper::NewGeneration() {
    // Counts across engine resets, so a card kept over a reset sees a change.
    static uint64_t last = 0;
    return ++last;
}

const CardHelper::EquipFightParams& CardHelper::ReadEquipFightParams() {
    const auto configs = GetFightConfigs();
    auto q = [&configs](const char* key) { return eng::cs::parse_float(configs.Get(key)); };
    EquipFightParams params;
    params.p1 = q("equipmentCombatPowerParameters1");
    params.p2 = q("equipmentCombatPowerParameters2");
    params.p3 = q("equipmentCombatPowerParameters3");
    return Kept().equip.emplace(params);
}

const CardHelper::GrowthNumbers& CardHelper::ReadGrowthNumbers() {
    auto v = [](const char* key) { return SkillHelper::CommonNumber(key); };
    GrowthNumbers n;
    n.K1 = v("baseFightingCapacityK1");
    n.K = v("baseGrowKValue");
    n.K2 = v("baseFightingCapacityK2");
    n.B1 = v("baseGrowB1");
    n.B2 = v("baseGrowB2");
    n.R = v("growRatioAdd");
    return Kept().growth.emplace(n);
}

float CardHelper::ReadCommon(std::optional<float>& slot, const char* key) {
    return slot.emplace(SkillHelper::CommonNumber(key));
}

float CardHelper::ReadIndexed(IndexedNumbers& slots, const char* prefix, int n) {
    const float value = SkillHelper::CommonNumber(fmt::format("{}{}", prefix, n));
    if (n >= 0 && n < kIndexed) slots[static_cast<size_t>(n)] = value;
    return value;
}

const CardInfo& CardHelper::HeroEntry(int card_id) {
    auto& heroes = Kept().heroes;
    if (auto found = heroes.find(card_id); found != heroes.end()) return *found->second;
    auto resources = Modules::ResourceModule();
    if (!resources) throw eng::NullReferenceError("ResourceModule is not loaded");
    auto info = std::dynamic_pointer_cast<const CardInfo>(resources->Get(static_cast<int>(ResourceType::CARD), card_id));
    ZRUtils::Assert(info, fmt::format("no hero card in the catalogue: {}", card_id));
    return *heroes.emplace(card_id, std::move(info)).first->second;
}
