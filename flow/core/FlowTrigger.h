#pragma once
// How a map unit's flow starts. One enumeration for the flows and the path
// finder (which only tests for Obstacle); the values are stored in map files.
#include <cstdint>

enum class FlowTrigger : int32_t {
    None = 0,
    Click = 1,
    Target = 2,
    Touch = 3,
    Auto = 4,
    AutoOnce = 5,
    Obstacle = 6,
};
