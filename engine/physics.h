#pragma once
// Colliders as data: the client only switches them on and off here.
#include <algorithm>

#include "engine/scene.h"

namespace eng {

class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider&) = default;
    ENG_CLONEABLE(Collider)
    bool enabled = true;
};

// A box in its object's space; its world bounds are the axis-aligned box
// around its eight corners placed in the world.
class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider&) = default;
    ENG_CLONEABLE(BoxCollider)
    Vec3 center{};
    Vec3 size = Vec3::one();

    struct Bounds {
        Vec3 center{};
        Vec3 extents{};
        // Edges included.
        bool contains(Vec3 p) const {
            return p.x >= center.x - extents.x && p.x <= center.x + extents.x && p.y >= center.y - extents.y &&
                   p.y <= center.y + extents.y && p.z >= center.z - extents.z && p.z <= center.z + extents.z;
        }
    };
    Bounds world_bounds() const {
        Vec3 lo{}, hi{};
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner{center.x + size.x * ((i & 1) ? 0.5f : -0.5f), center.y + size.y * ((i & 2) ? 0.5f : -0.5f),
                              center.z + size.z * ((i & 4) ? 0.5f : -0.5f)};
            const Vec3 w = attached() ? transform().transform_point(corner) : corner;
            if (i == 0) lo = hi = w;
            lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
            hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
        }
        return {{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2}, {(hi.x - lo.x) / 2, (hi.y - lo.y) / 2, (hi.z - lo.z) / 2}};
    }
};

}  // namespace eng
