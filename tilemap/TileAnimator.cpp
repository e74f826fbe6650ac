/*
 * Hands a sprite's facing to an animation controller as two numbers, then plays the requested
 * state; disabling restores the scale recorded at creation.
 */
#include "tilemap/TileAnimator.h"

#include "tilemap/engine/ZRTMSprite.h"

void TileAnimator::RegisterMembers(eng::rt::ClassBuilder<TileAnimator>& c) {
    UIParamAttribute::Mark(0, &TileAnimator::sprite, "sprite");
    c.method("Play", &TileAnimator::Play);
}

void TileAnimator::OnCreate() {
    animator = gameObject->get<eng::Animator>();
    origin = transform->local_scale();
}

void TileAnimator::OnDisable() {
    if (transform) transform->set_local_scale(origin);
}

void TileAnimator::Play(const std::string& state) {
    eng::Animator* controller = animator.get();
    if (!controller) return;
    const int o = static_cast<int>(sprite->orientation());
    // Orientation 3 gives (-1, -1). A value outside 0 to 7 gives (0, 0) instead of indexing past
    // the table.
    const Direction d = o >= 0 && o < 8 ? directions[static_cast<size_t>(o)] : Direction{};
    controller->set_float("horizontal", static_cast<float>(d.x));
    controller->set_float("vertical", static_cast<float>(d.y));
    controller->play(state);
}
