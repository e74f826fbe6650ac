#pragma once
// Colliders as data: the client only switches them on and off here.
#include "engine/bounds.h"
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

    // The world-axis box around the capsule, through its object's placement.
    Bounds bounds() const;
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

    // The world-axis box around its eight corners placed in the world.
    Bounds bounds() const;
};

// A ray from `origin` along `direction` (need not be unit length).
struct Ray {
    Vec3 origin{}, direction{0, 0, 1};
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{};
    float distance = 0;
};

// The nearest enabled box collider of an active object in a loaded scene,
// on a layer of `layer_mask`, that the ray enters at any distance ahead.
// Boxes are hit by their world bounds.
bool raycast(const Ray& ray, RaycastHit& hit, int layer_mask);

}  // namespace eng
