#pragma once
// The pre-battle formation grid as the command layer reaches it. Stand-in
// (marked): it records the swaps it executes, until the formation grid issue
// builds it.
#include <utility>
#include <vector>

namespace BattleLogic {

class FormationComp {
public:
    void ExecuteSwapCorpsFormation(int targetFormIndex, int currentFormIndex) {
        swaps.emplace_back(targetFormIndex, currentFormIndex);
    }

    std::vector<std::pair<int, int>> swaps;
};

}  // namespace BattleLogic
