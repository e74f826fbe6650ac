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
};
