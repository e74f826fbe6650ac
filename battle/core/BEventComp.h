#pragma once
// The scripted-event host of an adventure battle, a handler of the battle.
// Stand-in (marked): it keeps the battle id it was given, until the scripted
// battle events issue builds the host.
#include <string>

#include "battle/core/Actor.h"

namespace BattleLogic {

class BEventComp : public Handler {
public:
    void Init(const std::string& battleId) { this->battleId = battleId; }
    std::string battleId;
};

}  // namespace BattleLogic
