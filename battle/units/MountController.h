#pragma once
// The controller of a mount card fighting as a unit of its own: it only plays
// the gait of its master's movement once the master has loaded.
#include <memory>

#include "battle/units/ArmyBaseController.h"

namespace BattleLogic {

class MountController : public ArmyBaseController {
public:
    // Locator, model, view and animator only.
    void OnArmyLoadFinish(const std::shared_ptr<ArmyServiceLocator>& army) override;
    void ProcessUpdate(float dt) override;
    void ProcessActionBeforBattleStart(float) override {}

    std::shared_ptr<ZRPathFindMoveCtrl> MasterMovement;
};

}  // namespace BattleLogic
