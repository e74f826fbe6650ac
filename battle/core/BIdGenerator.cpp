/*
 * Builds corps ids by asking the player manager which kind of player owns the corps.
 */
#include "battle/core/BIdGenerator.h"

#include "battle/core/BPlayerManager.h"
#include "engine/log.h"

namespace BattleLogic {

BIdGenerator& BIdGenerator::Instance() {
    static BIdGenerator instance;  // no state of its own
    return instance;
}

int BIdGenerator::GenCorpBID(const std::string& pid, int posIndex) const {
    auto players = BPlayerManager::Inst();
    // The first match wins. Position 3 of the main player gives 3 * 100 + 10000000 = 10000300.
    if (players->CheckMainPlayer(pid)) return posIndex * 100 + MAIN_BASE_ID;
    if (players->CheckTeammate(pid)) return posIndex * 100 + TEAMMATE_BASE_ID;
    if (players->CheckMonster(pid)) return posIndex * 100 + MONSTER_BASE_ID;
    eng::log::error("生成军团BID失败！PID:" + pid + ":PosIndex:" + std::to_string(posIndex));
    return -1;
}

}  // namespace BattleLogic
