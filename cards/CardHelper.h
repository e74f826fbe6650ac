#pragma once
// Card helpers of the deck builders. So far: the fighting-capacity constants.
#include <string>

#include "framework/ZRCollections.h"

class CardHelper {
public:
    CardHelper() = delete;

    // Every row of t_basic_power, key to value, read anew at each call; a
    // later row of a key replaces an earlier one.
    static ZRCollections::OrderedMap<std::string, std::string> GetFightConfigs();

    // The three equipment parameters of t_basic_power as numbers, read once and
    // kept until ClearFightConfigs (each configuration load and Clear of the
    // configuration caches calls it). A missing or malformed one fails each call
    // and nothing is kept.
    struct EquipFightParams {
        float p1 = 0, p2 = 0, p3 = 0;
    };
    static const EquipFightParams& GetEquipFightParams();
    static void ClearFightConfigs();
};
