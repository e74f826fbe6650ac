#pragma once
// Makes its object, and everything below it, transparent to the pointer:
// events reach what lies beneath.
#include "engine/scene.h"
#include "engine/ui/event_system.h"

class IgnoreRaycast : public eng::Behaviour, public eng::RaycastFilter {
public:
    IgnoreRaycast() = default;
    IgnoreRaycast(const IgnoreRaycast&) = default;
    ENG_CLONEABLE(IgnoreRaycast)

    bool is_raycast_location_valid(eng::Vec2, const eng::Camera*) const override { return false; }
};
