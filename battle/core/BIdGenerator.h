#pragma once
// Corps ids (bids) of a battle: the formation position times 100 plus the base
// of the corps' owner. A corps' hero is bid + 1, its pawn n is bid + n + 1.
#include <string>

namespace BattleLogic {

class BIdGenerator {
public:
    static constexpr int MAIN_BASE_ID = 10000000;
    static constexpr int TEAMMATE_BASE_ID = 20000000;
    static constexpr int MONSTER_BASE_ID = 30000000;

    static BIdGenerator& Instance();

    // -1, with an error log, for a player who is neither the main player, a
    // teammate nor a monster.
    int GenCorpBID(const std::string& pid, int posIndex) const;
};

}  // namespace BattleLogic
