/*
 * Passes contact starts and contact ends on to two stored callbacks, either of which may be empty.
 */
#include "framework/HotBehaviourCollision.h"

#include "framework/ZRUtils.h"

HotBehaviourCollision& HotBehaviourCollision::Create(eng::SceneObject& go, Callback onCollisionEnter,
                                                     Callback onCollisionExit) {
    auto& c = ZRUtils::RequireComponent<HotBehaviourCollision>(go);
    // Create on an object that already has the forwarder drops the earlier callbacks; an empty one
    // turns its side off.
    c._onCollisionEnter = std::move(onCollisionEnter);
    c._onCollisionExit = std::move(onCollisionExit);
    return c;
}

void HotBehaviourCollision::on_collision_enter(const eng::Collision& c) {
    if (_onCollisionEnter) _onCollisionEnter(c);
}

void HotBehaviourCollision::on_collision_exit(const eng::Collision& c) {
    if (_onCollisionExit) _onCollisionExit(c);
}
