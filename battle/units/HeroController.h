#pragma once
// A hero's controller: what is a hero's own lives in the base, chosen by the
// model's card type.
#include "battle/units/ArmyBaseController.h"

namespace BattleLogic {

class HeroController : public ArmyBaseController {};

}  // namespace BattleLogic
