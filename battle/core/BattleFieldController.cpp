#include "battle/core/BattleFieldController.h"

#include "engine/runtime.h"

namespace BattleLogic {

namespace {
struct InstSlot {
    std::weak_ptr<BattleFieldController> inst;
};
}  // namespace

std::shared_ptr<BattleFieldController> BattleFieldController::inst() {
    return eng::reset_static<InstSlot>().inst.lock();
}

void BattleFieldController::Awake() {
    _baseBattleFieldCtrl = std::make_shared<BaseBattleFieldCtrl>();
    eng::reset_static<InstSlot>().inst =
        std::static_pointer_cast<BattleFieldController>(shared_from_this());
}

void BattleFieldController::OnDestroy() {
    PathFindManager->OnBattleEndClear();
    HeroPathFindManager->OnBattleEndClear();
    auto& slot = eng::reset_static<InstSlot>();
    if (slot.inst.lock().get() == this) slot.inst.reset();
}

}  // namespace BattleLogic
