#pragma once
// Anything that lights the fog of war: a map position and a radius in map
// units, asked each time the fog is redrawn. Invalid revealers light nothing.
#include "engine/math.h"

class ZRTMIRevealer {
public:
    virtual ~ZRTMIRevealer() = default;
    virtual bool CheckIsValid(eng::Vec3& position, float& radius) = 0;
};
