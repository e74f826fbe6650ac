#include "cards/screens/CardPropHeroUpdataeAlert.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "data/CardConfigText.h"
#include "engine/csnum.h"
#include "engine/log.h"

namespace heroexp {
namespace {

double AddRatioOf(const eng::Json& growConfig, const char* section, int32_t key) {
    auto sec = growConfig.find(section);
    if (sec == growConfig.end() || !sec->is_object()) return 0;
    auto entry = sec->find(std::to_string(key));
    if (entry == sec->end() || !entry->is_object()) return 0;
    auto ratio = entry->find("add_ratio");
    if (ratio == entry->end() || !ratio->is_number()) return 0;
    return ratio->get<double>();
}

}  // namespace

std::optional<int32_t> GrowTable::Need(int32_t level) const {
    for (const auto& [lv, exp] : need)
        if (lv == level) return exp;
    return std::nullopt;
}

float CalcAddRatio(const eng::Json& growConfig, int32_t grade, int32_t rarity) {
    double bonus = AddRatioOf(growConfig, "addGradeConfig", grade) + AddRatioOf(growConfig, "addRarityConfig", rarity);
    return static_cast<float>(bonus / 100.0 + 1.0);
}

GrowTable BuildGrowTable(const eng::Json& growConfig, float ratio) {
    GrowTable table;
    auto config = growConfig.find("config");
    if (config == growConfig.end() || !config->is_object()) return table;
    for (const auto& [key, row] : config->items()) {
        auto next = row.is_object() ? row.find("next_exp") : row.end();
        if (!row.is_object() || next == row.end() || !next->is_number()) {
            eng::log::warning(fmt::format("hero grow row {} has no number next_exp", key));
            continue;
        }
        auto lv = row.find("hero_level");
        int32_t level = lv != row.end() && lv->is_number() ? cardcfg::ToInt32(lv->get<double>()) : 0;
        float product = ratio * next->get<float>();
        int32_t need = cardcfg::ToInt32(eng::cs::round_even(product));
        auto it = std::find_if(table.need.begin(), table.need.end(), [&](const auto& p) { return p.first == level; });
        if (it != table.need.end())
            it->second = need;
        else
            table.need.emplace_back(level, need);
        table.maxHeroLevel = level;
    }
    return table;
}

UpgradeCap CalcUpgradeCap(const GrowTable& table, int32_t cardLevel, int64_t cardExp, int32_t playerLevel) {
    UpgradeCap cap;
    cap.maxLevelCanUpgrade = playerLevel < table.maxHeroLevel ? playerLevel : table.maxHeroLevel - 1;
    int64_t sum = 0;
    for (const auto& [level, need] : table.need)
        if (level >= cardLevel && level <= cap.maxLevelCanUpgrade) sum += need;
    cap.canAddExpMaxNum = sum - cardExp;
    if (table.maxHeroLevel == cap.maxLevelCanUpgrade + 1) cap.canAddExpMaxNum += 1;
    return cap;
}

int64_t StepForPressTime(float pressTime) {
    if (pressTime <= 1.0f) return 1;
    if (pressTime >= 10.0f) return 100;
    return static_cast<int64_t>(std::ceil(static_cast<double>(pressTime) * pressTime));
}

int64_t UsefulMedicCount(int64_t owned, int64_t canAddExpMaxNum, int64_t a) {
    if (a <= 0 || owned <= 0) return 0;
    int64_t canAdd = std::max<int64_t>(canAddExpMaxNum, 0);
    int64_t useful = canAdd / a + (canAdd % a != 0 ? 1 : 0);
    return std::min(owned, useful);
}

}  // namespace heroexp
