#pragma once
// A mask clips the graphics under it through the stencil. Headless, the
// stencil is the count of refreshes asked for, which tests read.
#include "engine/scene.h"

namespace eng {

class Mask : public Behaviour {
public:
    Mask() = default;
    // A copy starts with no refreshes of its own.
    Mask(const Mask& other) : Behaviour(other), show_mask_graphic(other.show_mask_graphic) {}
    ENG_CLONEABLE(Mask)

    bool show_mask_graphic = true;

    // The graphics under the mask rebuild their stencil state.
    void refresh_stencil() { ++stencil_refreshes_; }
    int stencil_refresh_count() const { return stencil_refreshes_; }

private:
    int stencil_refreshes_ = 0;
};

}  // namespace eng
