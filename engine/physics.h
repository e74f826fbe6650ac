#pragma once
// Colliders as data: the client only switches them on and off here.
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

}  // namespace eng
