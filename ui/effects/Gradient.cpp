/*
 * Recolours a mesh by height in two passes: the first finds the lowest and highest vertex, the
 * second blends between the two colours.
 */
#include "ui/effects/Gradient.h"

#include <algorithm>

void Gradient::SetColors(eng::Color32 top, eng::Color32 bottom) {
    topColor = top;
    bottomColor = bottom;
    if (eng::Graphic* g = graphic()) g->set_vertices_dirty();
}

void Gradient::modify_mesh(eng::UiMesh& mesh) {
    if (!is_active_and_enabled() || mesh.vertices.empty()) return;
    float low = mesh.vertices.front().position.y, high = low;
    for (const eng::UiVertex& v : mesh.vertices) {
        low = std::min(low, v.position.y);
        high = std::max(high, v.position.y);
    }
    const float span = high - low;
    // Adding 0.5 rounds to nearest before the cast truncates: halfway from 0 to 255 gives 128.
    auto mix = [](uint8_t a, uint8_t b, float t) {
        return static_cast<uint8_t>(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t + 0.5f);
    };
    for (eng::UiVertex& v : mesh.vertices) {
        // A flat mesh takes the top colour.
        const float t = span > 0 ? (v.position.y - low) / span : 1.f;
        // The blend replaces the vertex's own colour, alpha included.
        v.color = {mix(bottomColor.r, topColor.r, t), mix(bottomColor.g, topColor.g, t),
                   mix(bottomColor.b, topColor.b, t), mix(bottomColor.a, topColor.a, t)};
    }
}
