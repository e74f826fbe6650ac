#pragma once
// The scene lightmaps in use: baked light (colour) and its direction, by
// index; renderers name an index and their part of it (engine/renderer.h).
// Back to none at every engine reset.
#include <vector>

#include "engine/asset.h"

namespace eng {

struct LightmapData {
    Ref<Texture2D> color;
    Ref<Texture2D> direction;
};

void set_lightmaps(std::vector<LightmapData> maps);
const std::vector<LightmapData>& lightmaps();

}  // namespace eng
