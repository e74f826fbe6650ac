#pragma once
// The event systems of the scenes: the component that makes an object count
// as one while it is active and enabled. Several may exist; the pointer
// dispatch (EventSystem::current(), engine/ui/event_system.h) is one and
// serves the first of the active ones, so no event is delivered twice.
#include <vector>

#include "engine/scene.h"

namespace eng {

class EventSystemComponent : public Behaviour {
public:
    EventSystemComponent() = default;
    EventSystemComponent(const EventSystemComponent& other) : Behaviour(other) {}
    ENG_CLONEABLE(EventSystemComponent)

    // The active and enabled ones, in the order they became so.
    static const std::vector<EventSystemComponent*>& active_list();
    // The first of them, or null.
    static EventSystemComponent* current();

protected:
    void on_enable() override;
    void on_disable() override;
};

}  // namespace eng
