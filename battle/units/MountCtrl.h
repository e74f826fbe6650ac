#pragma once
// A ridden mount as its rider's controller reaches it. Stand-in (marked): a
// mount unit of its own (locator, mount model, controller, animator) with a
// counted per-frame update, until the hero, pawn and mount controllers issue
// builds it.
#include <memory>

#include "battle/ArmyBaseModel.h"
#include "battle/units/ArmyBaseController.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/view/ArmyAnimator.h"

namespace BattleLogic {

class MountCtrl {
public:
    MountCtrl() {
        auto model = std::make_shared<BattleMountModel>();
        model->CardType = ::CardType::Mount;
        locator->SetModel(model);
        locator->set_animator(animator);
        locator->set_controller(controller);
        controller->OnArmyLoadFinish(locator);
    }
    void OnUpdate(float) { ++updateCount; }

    std::shared_ptr<ArmyServiceLocator> locator = std::make_shared<ArmyServiceLocator>();
    std::shared_ptr<ArmyBaseController> controller = std::make_shared<ArmyBaseController>();
    std::shared_ptr<ArmyAnimator> animator = std::make_shared<ArmyAnimator>();
    int updateCount = 0;
};

}  // namespace BattleLogic
