/*
 * Builds card head picture paths and hands language lookups on to HotBehaviour; neither function
 * keeps state.
 */
#include "framework/LogicUtilsNoHot.h"

#include "engine/error.h"
#include "framework/HotBehaviour.h"

std::string LogicUtilsNoHot::CombineCardHeadPath(const std::string& resName) {
    std::string name;
    if (resName.find("cs") != std::string::npos) {
        name = resName;
    } else if (size_t c = resName.find('c'); c != std::string::npos) {
        // Everything up to and including the first 'c' is dropped, so "xc12" gives "cs12".
        name = "cs" + resName.substr(c + 1);
    } else {
        // Checked first, since substr(1) on an empty string would throw std::out_of_range instead.
        if (resName.empty())
            throw eng::ArgumentOutOfRangeError("startIndex cannot be larger than length of string.");
        name = "cs" + resName.substr(1);
    }
    return std::string(CARD_HEAD_DIRE) + name + ".png";
}

std::string LogicUtilsNoHot::LANG(int key) { return HotBehaviour::LANG(key); }
