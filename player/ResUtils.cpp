/*
 * Warns and gives an empty path for an empty card name; LogicUtilsNoHot builds the others.
 */
#include "player/ResUtils.h"

#include "engine/log.h"
#include "framework/LogicUtilsNoHot.h"

std::string ResUtils::CombineCardHeadPath(const std::string& name) {
    if (name.empty()) {
        eng::log::warning("card head path of an empty name");
        return "";
    }
    return LogicUtilsNoHot::CombineCardHeadPath(name);
}
