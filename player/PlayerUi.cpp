/*
 * Logs a toast and passes it to an installed display callback, and answers the battle-scene
 * question through an installed test. Both callbacks live in one shared Hooks object, so a setter
 * replaces the earlier callback for all callers, and an empty one is skipped.
 */
#include "player/PlayerUi.h"

#include "engine/log.h"
#include "engine/runtime.h"

namespace {
struct Hooks {
    std::function<void(const std::string&, float)> display;
    std::function<bool()> battleScene;
};
Hooks& hooks() {
    struct Tag;
    return eng::reset_static<Hooks, Tag>();
}
}  // namespace

void PlayerUi::ShowMini(const std::string& text, float seconds) {
    eng::log::info(text);
    if (hooks().display) hooks().display(text, seconds);
}

bool PlayerUi::IsBattleScene() { return hooks().battleScene && hooks().battleScene(); }

void PlayerUi::SetMiniDisplay(std::function<void(const std::string&, float)> display) {
    hooks().display = std::move(display);
}
void PlayerUi::SetBattleSceneTest(std::function<bool()> test) { hooks().battleScene = std::move(test); }
