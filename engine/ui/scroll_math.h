#pragma once
// The arithmetic scroll rects share: the resistance of a content pulled past
// an edge, and the spring that takes it back (smooth_damp).
#include <cmath>

#include "engine/smooth_damp.h"

namespace eng {

// How far a content pulled `over` units past an edge of a view `view_size`
// long is shown past it: about `over` for small pulls, never the whole view.
inline float rubber_delta(float over, float view_size) {
    if (!(view_size > 0) || over == 0) return 0;
    return (1 - 1 / (std::fabs(over) * 0.55f / view_size + 1)) * view_size * (over > 0 ? 1.0f : -1.0f);
}

}  // namespace eng
