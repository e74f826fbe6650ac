#pragma once
// The base of the UI kit's behaviours: enabling and disabling come from the
// behaviour, and each kind says when it is active enough to take part
// (a scroll rect needs its content, for instance).
#include "engine/scene.h"

namespace eng {

class UIBehaviour : public Behaviour {
public:
    // Active in the hierarchy and enabled; kinds add their own conditions.
    virtual bool is_active() const { return is_active_and_enabled(); }

protected:
    explicit UIBehaviour(uint32_t hooks = 0) : Behaviour(hooks) {}
    UIBehaviour(const UIBehaviour&) = default;
};

}  // namespace eng
