#include "tilemap/MapHooks.h"

#include "engine/log.h"

MapHooks& MapHooks::inst() {
    static MapHooks hooks;
    return hooks;
}

namespace {
bool Registered(const char* what, bool set) {
    if (!set) eng::log::error(std::string("map: no guidance registered for ") + what);
    return set;
}
}  // namespace

namespace MapGuidance {

void Show(const std::string& point) {
    if (Registered("ShowGuidance", bool(MapHooks::inst().showGuidance))) MapHooks::inst().showGuidance(point);
}

std::optional<int> TopStepId() {
    if (!Registered("TopStepId", bool(MapHooks::inst().guidanceTopStep))) return std::nullopt;
    return MapHooks::inst().guidanceTopStep();
}

void Finished(int id) {
    if (Registered("GuidanceFinished", bool(MapHooks::inst().finishGuidance))) MapHooks::inst().finishGuidance(id);
}

bool DropTop() {
    if (!Registered("the step stack", bool(MapHooks::inst().dropGuidanceStep))) return false;
    return MapHooks::inst().dropGuidanceStep();
}

}  // namespace MapGuidance
