#pragma once
// Forwards the start and end of physics contacts of its scene object to two
// callbacks.
#include <functional>

#include "engine/contacts.h"
#include "engine/scene.h"

class HotBehaviourCollision final : public eng::Behaviour, public eng::ContactListener {
public:
    using Callback = std::function<void(const eng::Collision&)>;

    HotBehaviourCollision() = default;
    // A copy (instantiate) has no callbacks: they belong to whoever set them.
    HotBehaviourCollision(const HotBehaviourCollision& other) : eng::Behaviour(other) {}
    ENG_CLONEABLE(HotBehaviourCollision)

    // The forwarder of `go` (added when missing) with both callbacks replaced.
    static HotBehaviourCollision& Create(eng::SceneObject& go, Callback onCollisionEnter, Callback onCollisionExit);

    void on_collision_enter(const eng::Collision& c) override;
    void on_collision_exit(const eng::Collision& c) override;

private:
    Callback _onCollisionEnter;
    Callback _onCollisionExit;
};
