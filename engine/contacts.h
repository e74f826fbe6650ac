#pragma once
// Physics contacts, as notices to the components of the two objects that
// touch. There is no dynamics here: contacts begin and end where the caller
// (a test, or later the physics step) says they do.
#include "engine/math.h"
#include "engine/scene.h"

namespace eng {

// One side's view of a contact: the other object and where they touch.
struct Collision {
    Ref<SceneObject> game_object;  // the other object
    Vec3 point;
    Vec3 normal;  // pointing away from the other object
    Vec3 relative_velocity;
};

// A component that takes contact notices. Disabled components get them too
// (so they can switch themselves on in response); inactive objects do not.
class ContactListener {
public:
    virtual ~ContactListener() = default;
    virtual void on_collision_enter(const Collision&) {}
    virtual void on_collision_exit(const Collision&) {}
};

namespace contacts {
// Tells the listeners of `a` and then those of `b` that a contact between
// them began (ended). A listener's exception is logged; the others still run.
void begin(SceneObject& a, SceneObject& b, Vec3 point = {}, Vec3 normal = {}, Vec3 relative_velocity = {});
void end(SceneObject& a, SceneObject& b);
}  // namespace contacts

}  // namespace eng
