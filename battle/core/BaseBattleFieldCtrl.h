#pragma once
// The mode field controller the battle field controller hands its milestones
// to. Placeholder (marked): it only carries the HUD and the formation grid,
// until the mode field issue builds the mode controllers.
#include <memory>

#include "battle/units/FormationComp.h"
#include "battle/view/BattleFieldUIController.h"

namespace BattleLogic {

class BaseBattleFieldCtrl {
public:
    virtual ~BaseBattleFieldCtrl() = default;

    std::shared_ptr<BattleFieldUIController> BattleUIController = std::make_shared<BattleFieldUIController>();
    std::shared_ptr<BattleLogic::FormationComp> FormationComp = std::make_shared<BattleLogic::FormationComp>();
};

}  // namespace BattleLogic
