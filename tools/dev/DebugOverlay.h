#pragma once
// What the debug overlays share: each carries its own UI event system and
// turns it on exactly when no other active one exists.
#include <vector>

#include "engine/scene.h"
#include "engine/ui/event_system_component.h"

namespace DebugOverlay {

inline void ChooseEventSystem(eng::SceneObject& own) {
    // A copy: switching its own on or off changes the list.
    const std::vector<eng::EventSystemComponent*> systems = eng::EventSystemComponent::active_list();
    if (systems.empty()) own.set_active(true);
    for (eng::EventSystemComponent* es : systems) {
        if (&es->owner() != &own) {
            own.set_active(false);
            break;
        }
        own.set_active(true);
    }
}

}  // namespace DebugOverlay
