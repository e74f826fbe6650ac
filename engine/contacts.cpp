/*
 * Delivers the start or end of a contact to the listeners on both objects. begin and end pick the
 * hook, both builds one view of the contact per side, and notify calls each listener under its own
 * guard.
 */
#include "engine/contacts.h"

#include <vector>

#include "engine/error.h"

namespace eng::contacts {
namespace {

void notify(SceneObject& self, const Collision& c, void (ContactListener::*hook)(const Collision&)) {
    if (self.destroyed() || !self.active_in_hierarchy()) return;
    // The listeners are gathered before any hook runs, so a hook may change the component list; a
    // listener destroyed meanwhile gives null and is skipped.
    std::vector<Ref<Component>> listeners;
    for (auto& comp : self.components())
        if (!comp->destroyed() && dynamic_cast<ContactListener*>(comp.get())) listeners.emplace_back(comp.get());
    for (auto& r : listeners)
        if (Component* comp = r.get())
            guarded("", [&] { (dynamic_cast<ContactListener*>(comp)->*hook)(c); }, comp);
}

void both(SceneObject& a, SceneObject& b, Vec3 point, Vec3 normal, Vec3 velocity,
          void (ContactListener::*hook)(const Collision&)) {
    Ref<SceneObject> ra(&a), rb(&b);
    notify(a, Collision{rb, point, normal, velocity}, hook);
    // The first side's listeners may have destroyed the second.
    if (SceneObject* pb = rb.get()) notify(*pb, Collision{ra, point, normal * -1.f, velocity * -1.f}, hook);
}

}  // namespace

void begin(SceneObject& a, SceneObject& b, Vec3 point, Vec3 normal, Vec3 relative_velocity) {
    both(a, b, point, normal, relative_velocity, &ContactListener::on_collision_enter);
}

void end(SceneObject& a, SceneObject& b) { both(a, b, {}, {}, {}, &ContactListener::on_collision_exit); }

}  // namespace eng::contacts
