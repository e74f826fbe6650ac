/*
 * Starts a battle record by copying the local player's id.
 */
#include "battle/setup/FinishMatchData.h"

#include "player/Player.h"

namespace BattleLogic {

FinishMatchData::FinishMatchData() : mainPid(Player::LocalPlayer().PlayerID()) {}

}  // namespace BattleLogic
