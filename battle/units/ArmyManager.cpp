#include "battle/units/ArmyManager.h"

#include "engine/runtime.h"

namespace BattleLogic {

namespace {
struct Slot {
    std::shared_ptr<ArmyManager> instance;
};
}  // namespace

ArmyManager& ArmyManager::Inst() {
    auto& slot = eng::reset_static<Slot>();
    if (!slot.instance) slot.instance = std::make_shared<ArmyManager>();
    return *slot.instance;
}

void ArmyManager::Clear() { eng::reset_static<Slot>().instance.reset(); }

}  // namespace BattleLogic
