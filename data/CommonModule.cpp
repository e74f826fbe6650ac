/*
 * Loads the table of loose constants into a text cache and derives the static floats of the card
 * formulas from it. Lookups read that cache, and the numeric one keeps its parsed results until
 * the next load. Engine reset zeroes the static floats.
 */
#include "data/CommonModule.h"

#include "data/DataHooks.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace {

struct Constant {
    float* field;
    const char* key;
    bool percent;  // stored as a percentage
};

const Constant kConstants[] = {
    {&CommonModule::baseFightingCapacity, "baseFightingCapacity", false},
    {&CommonModule::baseGrowKValue, "baseGrowKValue", true},
    {&CommonModule::baseFightingCapacityK1, "baseFightingCapacityK1", true},
    {&CommonModule::baseFightingCapacityK2, "baseFightingCapacityK2", true},
    {&CommonModule::baseGrowB1, "baseGrowB1", true},
    {&CommonModule::baseGrowB2, "baseGrowB2", true},
    {&CommonModule::commandK1, "commandK1", false},
    {&CommonModule::growRatioAdd, "growRatioAdd", true},
};

void register_reset() {
    // The static local makes registration happen once, however often OnLoad runs, so reset
    // callbacks do not pile up.
    static const bool registered = [] {
        eng::Engine::instance().on_reset([] {
            for (const Constant& c : kConstants) *c.field = 0;
        });
        return true;
    }();
    (void)registered;
}

}  // namespace

void CommonModule::OnLoad() {
    register_reset();
    numbers.clear();
    // The fighting formula keeps parsed constants of this load; a reload drops them.
    DataHooks::inst().clearFightConfigs();
    // Starts from an empty map, so keys of the previous load do not count as duplicates in Add.
    cache.emplace();
    for (const auto& row : ZRSqlite::inst().SqlQuery("select key,value from t_config")) cache->Add((*row)["key"], (*row)["value"]);
    for (const Constant& c : kConstants) {
        const std::optional<std::string> text = GetValueByKey(c.key);
        if (!text) throw eng::ArgumentNullError("Value cannot be null. (Parameter 's')");
        // A percent entry stored as "150" becomes 1.5; the others keep the parsed value.
        const float value = eng::cs::parse_float(*text);
        *c.field = c.percent ? value / 100.0f : value;
    }
}

std::optional<std::string> CommonModule::GetValueByKey(const std::string& key) const {
    if (!cache) {
        eng::log::error("错误：配置表不存在！");
        return std::nullopt;
    }
    if (const std::string* value = cache->Find(key)) return *value;
    eng::log::error("config表中没有此key:" + key);
    return std::nullopt;
}

std::optional<float> CommonModule::GetNumberByKey(const std::string& key) const {
    if (auto found = numbers.find(key); found != numbers.end()) return found->second;
    const std::optional<std::string> text = GetValueByKey(key);
    if (!text) return std::nullopt;
    const float value = eng::cs::parse_float(*text);
    // Reached only after a successful parse, so missing or malformed keys are not remembered and
    // are looked up again on the next call.
    numbers.emplace(key, value);
    return value;
}
