/*
 * Reads the bus's dispatch flag, which picks shared or fresh records.
 */
#include "battle/core/BEventParam.h"

#include "battle/core/BGame.h"

namespace BattleLogic {

bool BEventParam::BusDispatching() { return BGame::EventSystem().dispatching(); }

}  // namespace BattleLogic
