#pragma once
// The kind of a battle and its outcome, numbers fixed across subsystems (the
// settlement, the match screens and the server records use the same values).

namespace BattleLogic {

enum class BattleMode : int {
    None = 0,
    Test = 1,
    Adventure = 2,
    DrillGround = 3,
    Friend = 4,
    Activity = 5,
    Arena = 6,
    Expedition = 7,
    PK = 8,
    Cooperate = 9,
    BO5 = 10,
    WorldBoss = 11,
};

enum class BattleResult : int { NONE = 0, VICTORY = 1, LOSE = 2, RETREAT = 3, TIMEOUT = 4 };

}  // namespace BattleLogic
