#include "battle/core/BattleCoreClasses.h"

#include "battle/core/BEventKinds.h"
#include "battle/core/BGame.h"
#include "battle/core/BattleFieldController.h"
#include "battle/core/BattleNet.h"
#include "battle/view/TipsQueue.h"
#include "engine/reflect.h"

void RegisterBattleCoreClasses() {
    eng::rt::register_class<BattleLogic::BGame>();
    eng::rt::register_class<BattleLogic::BattleFieldController>();
    eng::rt::register_class<BattleLogic::BattleNet>();
    eng::rt::register_class<BattleLogic::TipsQueue>();
    BattleLogic::RegisterBEventClasses();
}
