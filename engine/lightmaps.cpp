/*
 * Holds one list that each set replaces whole, so references to its elements do not outlast the
 * next set.
 */
#include "engine/lightmaps.h"

#include "engine/runtime.h"

namespace eng {

namespace {
std::vector<LightmapData>& in_use() { return reset_static<std::vector<LightmapData>>(); }
}  // namespace

void set_lightmaps(std::vector<LightmapData> maps) { in_use() = std::move(maps); }
const std::vector<LightmapData>& lightmaps() { return in_use(); }

}  // namespace eng
