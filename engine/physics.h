#pragma once
// Colliders as data: the client only switches them on and off here.
#include "engine/scene.h"

namespace eng {

class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider&) = default;
    ENG_CLONEABLE(Collider)
    bool enabled = true;
};

}  // namespace eng
