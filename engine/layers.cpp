#include "engine/layers.h"

#include <array>

#include "engine/error.h"
#include "engine/runtime.h"

namespace eng::layers {
namespace {
using Names = std::array<std::string, kCount>;
Names defaults() {
    Names n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    // Every object of a tile map; only the map's camera draws it.
    n[8] = "ZRTileMap";
    // Battle unit bodies, picked by the pointer.
    n[9] = "BattleCardCollider";
    // World-space pieces of the battle HUD (the formation grid).
    n[10] = "3DUI";
    // The battlefield's ground, under the battle camera's screen rays.
    n[11] = "BattleField";
    // Models drawn into UI pictures by their own camera.
    n[20] = "UIAnim2D";
    return n;
}
Names& names() {
    static Names* n = [] {
        auto* p = new Names(defaults());
        Engine::instance().on_reset([p] { *p = defaults(); });
        return p;
    }();
    return *n;
}
}  // namespace

int name_to_layer(std::string_view name) {
    if (name.empty()) return -1;
    auto& n = names();
    for (int i = 0; i < kCount; ++i)
        if (n[i] == name) return i;
    return -1;
}

std::string layer_to_name(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return names()[layer];
}

void set_name(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) throw ArgumentOutOfRangeError("layer");
    names()[layer] = std::move(name);
}

int layer_mask(std::initializer_list<std::string_view> layerNames) {
    int mask = 0;
    for (std::string_view name : layerNames) {
        const int layer = name_to_layer(name);
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

}  // namespace eng::layers
