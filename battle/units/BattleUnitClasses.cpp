#include "battle/units/BattleUnitClasses.h"

#include "battle/units/ArmyServiceLocator.h"
#include "engine/reflect.h"

void RegisterBattleUnitClasses() {
    eng::rt::register_class<BattleLogic::ArmyServiceLocator>();
    eng::rt::register_class<BattleLogic::HeroServiceLocator>();
    eng::rt::register_class<BattleLogic::PawnServiceLocator>();
}
