#pragma once
// A mask clips the graphics under it through the stencil. Headless, the
// stencil is the count of refreshes asked for, which tests read. A soft mask
// cuts by the alpha of a shape sprite; the graphics below it say by their
// `soft_mask_interaction` whether they show inside or outside it.
#include "engine/asset.h"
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

class SoftMask : public Behaviour {
public:
    SoftMask() = default;
    SoftMask(const SoftMask&) = default;
    ENG_CLONEABLE(SoftMask)

    // The shape; none cuts nothing.
    Ref<Sprite> sprite;
};

}  // namespace eng
