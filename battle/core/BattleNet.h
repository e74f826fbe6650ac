#pragma once
// The battle's command layer. Least form: none is running yet, so the battle
// clock's pause notice reaches nobody; the command layer fills this in.
#include <memory>

namespace BattleLogic {

class BattleNet {
public:
    // The running command layer; none outside a battle.
    static std::shared_ptr<BattleNet> Inst() { return nullptr; }
    // The battle clock paused the battle.
    void OnBattlePause() {}
};

}  // namespace BattleLogic
