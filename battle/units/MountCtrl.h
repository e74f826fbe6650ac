#pragma once
// A ridden mount as its rider's controller reaches it. Stand-in (marked): its
// controller, its animator and a counted per-frame update, until the hero,
// pawn and mount controllers issue builds it.
#include <memory>

#include "battle/units/ArmyBaseController.h"
#include "battle/view/ArmyAnimator.h"

namespace BattleLogic {

class MountCtrl {
public:
    MountCtrl()
        : controller(std::make_shared<ArmyBaseController>()), animator(std::make_shared<ArmyAnimator>()) {}
    void OnUpdate(float) { ++updateCount; }

    std::shared_ptr<ArmyBaseController> controller;
    std::shared_ptr<ArmyAnimator> animator;
    int updateCount = 0;
};

}  // namespace BattleLogic
