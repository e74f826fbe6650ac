#pragma once
// The battle HUD as the battle engine reaches it. Stand-in (marked): it records
// the battle speeds it is asked to apply, until the battle presentation issue
// builds the HUD.
#include <vector>

namespace BattleLogic {

class BattleFieldUIController {
public:
    void ExecuteSetBattleSpeed(int speed) { battleSpeeds.push_back(speed); }

    std::vector<int> battleSpeeds;
};

}  // namespace BattleLogic
