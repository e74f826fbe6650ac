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

// An upright (by default) capsule: a cylinder of `height` end to end along the
// axis `direction` (0 x, 1 y, 2 z) with half-spheres of `radius`, around
// `center` in the object's space.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(const CapsuleCollider&) = default;
    ENG_CLONEABLE(CapsuleCollider)

    Vec3 center{};
    float radius = 0.5f;
    float height = 2;
    int direction = 1;

    // Centre and half sizes. Not eng::Bounds: the engine has two of that name
    // (mesh.h, ui/rect.h), so including either here would clash with the other.
    struct WorldBox {
        Vec3 center, extents;
    };
    // The world-axis box around the capsule, through its object's placement.
    WorldBox bounds() const;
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
