/*
 * Returns by reference the one event bus that battle code shares.
 */
#include "battle/core/BGame.h"

#include "engine/runtime.h"

namespace BattleLogic {

BEventSystem& BGame::EventSystem() { return eng::reset_static<BEventSystem>(); }

}  // namespace BattleLogic
