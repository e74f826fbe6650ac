/*
 * Keeps the enabled components in enabling order: enabling appends, disabling erases, and the
 * front of the list is the current one. A component switched off and on again therefore goes to
 * the back.
 */
#include "engine/ui/event_system_component.h"

#include "engine/runtime.h"

namespace eng {
namespace {
std::vector<EventSystemComponent*>& event_system_components() {
    return reset_static<std::vector<EventSystemComponent*>, EventSystemComponent>();
}
}  // namespace

const std::vector<EventSystemComponent*>& EventSystemComponent::active_list() { return event_system_components(); }

EventSystemComponent* EventSystemComponent::current() {
    const auto& list = event_system_components();
    return list.empty() ? nullptr : list.front();
}

void EventSystemComponent::on_enable() { event_system_components().push_back(this); }

void EventSystemComponent::on_disable() { std::erase(event_system_components(), this); }

}  // namespace eng
