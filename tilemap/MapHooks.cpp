/*
 * Passes the guidance calls of the map and flows on to one shared set of hooks, created on first
 * use.
 */
#include "tilemap/MapHooks.h"

MapHooks& MapHooks::inst() {
    static MapHooks hooks;
    return hooks;
}

namespace MapGuidance {

void Show(const std::string& point) { MapHooks::inst().showGuidance(point); }
std::optional<int> TopStepId() { return MapHooks::inst().guidanceTopStep(); }
void Finished(int id) { MapHooks::inst().finishGuidance(id); }
bool DropTop() { return MapHooks::inst().dropGuidanceStep(); }

}  // namespace MapGuidance
