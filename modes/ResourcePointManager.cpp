#include "modes/ResourcePointManager.h"

#include "framework/ZRUtils.h"

namespace {
struct ResourcePointManagerTag;
}  // namespace

ResourcePointManager& ResourcePointManager::Instance() {
    return zr_detail::ResettingStatic<ResourcePointManager, ResourcePointManagerTag>();
}

float ResourcePointManager::GetOneMapHaloAdditionRate(const std::string& type, const std::string& id,
                                                      const std::string& mapID) const {
    float rate = 1.0f;
    for (const auto& halo : _halos)
        if (halo.type == type && halo.id == id && (halo.mapId == mapID || halo.mapId == "0")) rate += halo.addition;
    return rate;
}
