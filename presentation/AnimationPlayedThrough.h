#pragma once
// Waiting for an animation to play through: from the next frame on, once per
// frame, the animator's current state (layer 0) must have the awaited name and
// a state time past 1. A state that has no clip to play (no controller, or
// none for the state) and an animator that is gone count as played through at
// once, with a warning naming the state: a screen waiting on them would
// otherwise stay as it is for ever.
#include <functional>
#include <string>

#include "engine/anim_events.h"
#include "engine/object.h"
#include "engine/routine.h"

class AnimationPlayedThrough {
public:
    // The routine body; start it on the behaviour that owns the wait, so it
    // ends with it and `action` never runs on a destroyed owner.
    static eng::Routine Wait(eng::Ref<eng::Animator> animator, std::string state, std::function<void()> action);
    // True when `state` of `animator` has no clip to play.
    static bool HasNoClip(const eng::Animator& animator, const std::string& state);
};
