#pragma once
// The battle's registry of units and corps, one per process, made on first use
// and dropped by Clear. So far only the skill-pause flag that the battle clock
// reads; the unit registry fills in the rest.
#include <memory>

namespace BattleLogic {

class ArmyManager {
public:
    static ArmyManager& Inst();
    // Empties the registry and drops it: the next Inst is a fresh one.
    static void Clear();

    // A skill pause is running; the fight clock stands still meanwhile.
    bool pauseTime = false;
};

}  // namespace BattleLogic
