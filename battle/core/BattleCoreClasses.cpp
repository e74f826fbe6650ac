/*
 * Registers the battle's controllers, view components, dialogs and list items with the engine's
 * runtime type system in a single function. It keeps no state of its own; the event classes are
 * handed to a separate registration function on the way.
 */
#include "battle/core/BattleCoreClasses.h"

#include "battle/core/BEventKinds.h"
#include "battle/core/BGame.h"
#include "battle/core/BattleFieldController.h"
#include "battle/core/BattleNet.h"
#include "battle/view/BCameraComp.h"
#include "battle/view/BF_UI_TotalHpBar.h"
#include "battle/view/BattleFieldWorldBossBoxCtrl.h"
#include "battle/view/BattleFieldWorldBossUIController.h"
#include "battle/view/BattleHudParts.h"
#include "battle/view/BattleFieldPKHeroHeadCtrl.h"
#include "battle/view/BattleFieldPKUIController.h"
#include "battle/view/BattleFieldPKHeroModelForShowCtrl.h"
#include "battle/view/BattleFieldPKRefereeCtrl.h"
#include "battle/view/CampItem.h"
#include "battle/view/FormChangeCardDialog.h"
#include "battle/view/FormChangeGroupDialog.h"
#include "battle/view/SchemeArrowComp.h"
#include "battle/view/BFGestureListener.h"
#include "battle/view/BSoundComp.h"
#include "battle/view/ActiveWC.h"
#include "battle/view/BFTextTip.h"
#include "battle/view/BFValueTip.h"
#include "battle/view/HeroBloodBar.h"
#include "battle/view/KillHeroTip.h"
#include "battle/view/PassiveWC.h"
#include "battle/view/PawnBloodBar.h"
#include "battle/view/TipsQueue.h"
#include "engine/reflect.h"

// Every class is named one by one, as registering a type does not register related ones such as a
// dialog's items. Each name needs its declaration from an include above. Some have no header of
// their own name there, for example BattleFieldUIController and AIArrow, so check what a header
// declares before dropping it as unused.
void RegisterBattleCoreClasses() {
    eng::rt::register_class<BattleLogic::BGame>();
    eng::rt::register_class<BattleLogic::BattleFieldController>();
    eng::rt::register_class<BattleLogic::BattleNet>();
    eng::rt::register_class<BattleLogic::TipsQueue>();
    // The event classes keep their own list behind this call, so a new kind of event is added
    // there and not here.
    BattleLogic::RegisterBEventClasses();
    eng::rt::register_class<BattleLogic::BSoundComp>();
    eng::rt::register_class<BattleLogic::BFGestureListener>();
    eng::rt::register_class<BattleLogic::BCameraComp>();
    eng::rt::register_class<BattleLogic::BFValueTip>();
    eng::rt::register_class<BattleLogic::BFTextTip>();
    eng::rt::register_class<BattleLogic::KillHeroTip>();
    eng::rt::register_class<BattleLogic::HeroBloodBar>();
    eng::rt::register_class<BattleLogic::PawnBloodBar>();
    eng::rt::register_class<BattleLogic::ActiveWC>();
    eng::rt::register_class<BattleLogic::PassiveWC>();
    // The general field UI controller and those of the separate modes are registered side by side,
    // so a new mode's controller needs its own line.
    eng::rt::register_class<BattleLogic::BattleFieldUIController>();
    eng::rt::register_class<BattleLogic::BattleFieldWorldBossUIController>();
    eng::rt::register_class<BattleLogic::BattleFieldWorldBossBoxCtrl>();
    eng::rt::register_class<BattleLogic::BattleFieldPKUIController>();
    eng::rt::register_class<BattleLogic::BattleFieldBO5UIController>();
    eng::rt::register_class<BattleLogic::SkillIconCtrl>();
    eng::rt::register_class<BattleLogic::BattleFieldSkillIconCtrl>();
    eng::rt::register_class<BattleLogic::BattleFieldAreaSkillIconCtrl>();
    eng::rt::register_class<BattleLogic::BF_UI_TotalHpBar>();
    eng::rt::register_class<BattleLogic::CampItem>();
    eng::rt::register_class<BattleLogic::CampItemDescPanel>();
    eng::rt::register_class<BattleLogic::BattleFieldPKHeroModelForShowCtrl>();
    eng::rt::register_class<BattleLogic::BattleFieldPKRefereeCtrl>();
    eng::rt::register_class<BattleLogic::BattleFieldPKHeroHeadCtrl>();
    // The two formation dialogs are followed by the item, toggle and card classes that go with
    // them; these need their own entries too.
    eng::rt::register_class<BattleLogic::FormChangeCardDialog>();
    eng::rt::register_class<BattleLogic::FormCardItem>();
    eng::rt::register_class<BattleLogic::FormCountryTypeToggle>();
    eng::rt::register_class<BattleLogic::FormChangeGroupDialog>();
    eng::rt::register_class<BattleLogic::FormGroupItem>();
    eng::rt::register_class<BattleLogic::FormGroupCard>();
    eng::rt::register_class<BattleLogic::SchemeArrowComp>();
    eng::rt::register_class<BattleLogic::AIArrow>();
}
