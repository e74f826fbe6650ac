/*
 * Takes over the army's parts at load, then on each update turns the master's movement into an
 * action with MountCtrl::Gait, the same table ridden horses use.
 */
#include "battle/units/MountController.h"

#include "battle/ArmyBaseModel.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/units/MountCtrl.h"

namespace BattleLogic {

void MountController::OnArmyLoadFinish(const std::shared_ptr<ArmyServiceLocator>& army) {
    gameObject = army->gameObject;
    transform = army->transform;
    _army = army;
    _model = army->modelRef();
    _view = army->viewRef();
    _animator = army->animatorRef();
}

void MountController::ProcessUpdate(float) {
    // Until both conditions hold, the current action is left as it was.
    if (!_model || !_model->IsMasterLoadFinish || !MasterMovement) return;
    const auto [action, index] = MountCtrl::Gait(*MasterMovement);
    SetAction(action, index);
}

}  // namespace BattleLogic
