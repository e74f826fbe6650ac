#pragma once
// The big map title of the map screens: shown, then faded out after a delay
// and hidden at full alpha again, so the next showing starts opaque.
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"
#include "engine/ui/widgets.h"

inline eng::tween::TweenPtr FadeOutMapTitle(eng::Text& text, float delay, float duration) {
    text.owner().set_active(true);
    eng::Ref<eng::Text> ref(&text);
    auto fade = eng::tween::fade(text, 0, duration);
    fade->set_delay(delay);
    fade->on_complete([ref] {
        if (!ref) return;
        eng::Color c = ref->color;
        c.a = 1;
        ref->set_color(c);
        ref->owner().set_active(false);
    });
    return fade;
}
