#pragma once
// Asset paths of resource images.
#include <string>

class ResUtils {
public:
    static constexpr const char* CARD_HEAD_DIRE = "CardHead/";

    // "CardHead/cs<...>.png" from a card's face name, by LogicUtilsNoHot's
    // rule. A player without a face id has an empty name: that gives an empty
    // path (nothing is loaded) and a warning.
    static std::string CombineCardHeadPath(const std::string& name);
};
