#pragma once
// Colliders as data: the client only switches them on and off here. The 2D
// colliders also report trigger overlaps, checked once a frame.
#include <span>
#include <vector>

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

// Every layer but "Ignore Raycast" (2): the mask of a query that names none.
inline constexpr int kDefaultRaycastLayers = ~(1 << 2);

// The nearest enabled box or capsule collider of an active object in a loaded
// scene, on a layer of `layer_mask`, that the ray enters at any distance
// ahead. Colliders are hit by their world bounds (`bounds()`), faces and rims
// included, so a box of no thickness (a flat marker) is hit too.
bool raycast(const Ray& ray, RaycastHit& hit, int layer_mask);

// Every collider `raycast` would consider that the ray enters within
// `max_distance`, nearest first (equal distances in scene order).
std::vector<RaycastHit> raycast_all(const Ray& ray, float max_distance, int layer_mask);
// The nearest of those hits written into `hits`, as many as it holds; the
// count written. The buffer is the caller's: nothing is allocated per query.
int raycast_into(const Ray& ray, std::span<RaycastHit> hits, float max_distance, int layer_mask);

// A 2D collider: a shape in its object's x-y plane. Pairs of enabled 2D
// colliders on active objects, at least one of them a trigger, are checked
// once a frame (after the late updates); the components of both objects that
// take trigger notices hear when such a pair starts and stops overlapping.
class Collider2D : public Collider {
public:
    Vec2 offset{};
    bool is_trigger = false;

    struct Box {
        Vec2 min, max;
    };
    // The world-axis rectangle around the shape.
    virtual Box world_box() const = 0;

protected:
    Collider2D();
    Collider2D(const Collider2D& other);
};

// A box of `size`, around `offset`; the size may change at any time.
class BoxCollider2D : public Collider2D {
public:
    BoxCollider2D() = default;
    BoxCollider2D(const BoxCollider2D&) = default;
    ENG_CLONEABLE(BoxCollider2D)
    Vec2 size{1, 1};

    // The world-axis box around its four corners placed in the world.
    Box world_box() const override;
};

// A component that takes 2D trigger notices, with the other pair's collider.
// Disabled components hear them too. A pair that ends because one side was
// switched off tells the side still on; one that ends because a side was
// destroyed tells neither.
class TriggerListener2D {
public:
    virtual ~TriggerListener2D() = default;
    virtual void on_trigger_enter_2d(Collider2D& other) { (void)other; }
    virtual void on_trigger_exit_2d(Collider2D& other) { (void)other; }
};

namespace physics2d {
// The frame's check; the engine runs it, tests may call it in between.
void check_triggers();
}  // namespace physics2d

}  // namespace eng
