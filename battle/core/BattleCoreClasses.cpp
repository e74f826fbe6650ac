#include "battle/core/BattleCoreClasses.h"

#include "battle/core/BEventKinds.h"
#include "battle/core/BGame.h"
#include "battle/core/BattleFieldController.h"
#include "battle/core/BattleNet.h"
#include "battle/view/BCameraComp.h"
#include "battle/view/BF_UI_TotalHpBar.h"
#include "battle/view/BattleHudParts.h"
#include "battle/view/CampItem.h"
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
    eng::rt::register_class<BattleLogic::BattleFieldUIController>();
    eng::rt::register_class<BattleLogic::BattleFieldWorldBossUIController>();
    eng::rt::register_class<BattleLogic::SkillIconCtrl>();
    eng::rt::register_class<BattleLogic::BattleFieldSkillIconCtrl>();
    eng::rt::register_class<BattleLogic::BattleFieldAreaSkillIconCtrl>();
    eng::rt::register_class<BattleLogic::BF_UI_TotalHpBar>();
    eng::rt::register_class<BattleLogic::CampItem>();
    eng::rt::register_class<BattleLogic::CampItemDescPanel>();
}
