/*
 * Polls an animator once per frame until the awaited state has run past its end, then calls the
 * action; a vanished animator or a state without a clip ends the wait as well.
 */
#include "presentation/AnimationPlayedThrough.h"

#include <utility>

#include "engine/log.h"

bool AnimationPlayedThrough::HasNoClip(const eng::Animator& animator, const std::string& state) {
    const eng::AnimGraphOverride* graph = animator.controller();
    const eng::AnimGraphOverride::State* s = graph ? graph->find_state(state) : nullptr;
    return !s || !graph->slot(s->slot);
}

eng::Routine AnimationPlayedThrough::Wait(eng::Ref<eng::Animator> animator, std::string state,
                                          std::function<void()> action) {
    while (true) {
        co_await eng::next_frame();
        // The animator is looked up again after each wait, since it may have been destroyed
        // meanwhile.
        eng::Animator* a = animator.get();
        if (!a || HasNoClip(*a, state)) {
            eng::log::warning("animation state \"" + state + "\" has no clip to play; taken as played through");
            break;
        }
        if (a->state() == state && a->state_normalized_time() > 1) break;
    }
    if (action) action();
}
