#pragma once
// The game's loose constants: the table t_config (key, value) read whole at each
// configuration load, and eight growth and fighting-capacity constants turned
// into numbers once, for the card formulas.
#include <optional>
#include <string>
#include <unordered_map>

#include "framework/ModuleBase.h"
#include "framework/ZRCollections.h"

class CommonModule : public ModuleBase {
    ZR_MODULE(CommonModule)

public:
    // 0 until the first load; each load sets them in this order.
    static inline float baseFightingCapacity = 0;
    static inline float baseGrowKValue = 0;          // stored / 100
    static inline float baseFightingCapacityK1 = 0;  // stored / 100
    static inline float baseFightingCapacityK2 = 0;  // stored / 100
    static inline float baseGrowB1 = 0;              // stored / 100
    static inline float baseGrowB2 = 0;              // stored / 100
    static inline float commandK1 = 0;
    static inline float growRatioAdd = 0;            // stored / 100

    // Replaces the key cache with a fresh read of t_config, then sets the
    // constants. A duplicate key or a malformed constant fails the load; what
    // was read or set before the failure stays.
    void OnLoad() override;
    void OnEnter() override {}
    void OnExit() override {}

    // The stored text unchanged, or none (logged as an error).
    std::optional<std::string> GetValueByKey(const std::string& key) const;
    // The stored text as a float, parsed once per load; none as GetValueByKey.
    // A malformed text fails each call.
    std::optional<float> GetNumberByKey(const std::string& key) const;

private:
    std::optional<ZRCollections::OrderedMap<std::string, std::string>> cache;
    mutable std::unordered_map<std::string, float> numbers;
};
ZR_MODULE_MEMBERS(CommonModule)
