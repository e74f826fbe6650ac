#include "battle/core/BattleCoreClasses.h"

#include "battle/core/BEventKinds.h"
#include "battle/core/BGame.h"
#include "battle/core/BattleFieldController.h"
#include "battle/core/BattleNet.h"
#include "battle/view/BCameraComp.h"
#include "battle/view/BFGestureListener.h"
#include "battle/view/BSoundComp.h"
#include "battle/view/TipsQueue.h"
#include "engine/reflect.h"

void RegisterBattleCoreClasses() {
    eng::rt::register_class<BattleLogic::BGame>();
    eng::rt::register_class<BattleLogic::BattleFieldController>();
    eng::rt::register_class<BattleLogic::BattleNet>();
    eng::rt::register_class<BattleLogic::TipsQueue>();
    BattleLogic::RegisterBEventClasses();
    eng::rt::register_class<BattleLogic::BSoundComp>();
    eng::rt::register_class<BattleLogic::BFGestureListener>();
    eng::rt::register_class<BattleLogic::BCameraComp>();
}
