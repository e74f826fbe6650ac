#include "battle/core/BattleCoreClasses.h"

#include "battle/core/BGame.h"
#include "engine/reflect.h"

void RegisterBattleCoreClasses() { eng::rt::register_class<BattleLogic::BGame>(); }
