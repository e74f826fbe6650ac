#include "cards/CardHelper.h"

#include <optional>

#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "framework/ZRUtils.h"

namespace {
struct FightConfigTag;
std::optional<CardHelper::EquipFightParams>& Kept() {
    return zr_detail::ResettingStatic<std::optional<CardHelper::EquipFightParams>, FightConfigTag>();
}
}  // namespace

ZRCollections::OrderedMap<std::string, std::string> CardHelper::GetFightConfigs() {
    ZRCollections::OrderedMap<std::string, std::string> configs;
    for (const auto& row : ZRSqlite::inst().SqlQuery("select * from t_basic_power"))
        configs.Set((*row)["key"], (*row)["value"]);
    return configs;
}

const CardHelper::EquipFightParams& CardHelper::GetEquipFightParams() {
    auto& kept = Kept();
    if (!kept) {
        const auto configs = GetFightConfigs();
        auto q = [&configs](const char* key) { return eng::cs::parse_float(configs.Get(key)); };
        EquipFightParams params;
        params.p1 = q("equipmentCombatPowerParameters1");
        params.p2 = q("equipmentCombatPowerParameters2");
        params.p3 = q("equipmentCombatPowerParameters3");
        kept = params;
    }
    return *kept;
}

void CardHelper::ClearFightConfigs() { Kept().reset(); }
