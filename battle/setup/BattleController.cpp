/*
 * Keeps the one shared `current` string, keyed by a local type.
 */
#include "battle/setup/BattleController.h"

#include "engine/runtime.h"

std::string& BattleController::current() {
    struct Tag;
    return eng::reset_static<std::string, Tag>();
}
