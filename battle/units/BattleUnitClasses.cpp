#include "battle/units/BattleUnitClasses.h"

#include "battle/ai/CorpAI_Schemes.h"
#include "battle/ai/CorpAI_Standard.h"
#include "battle/ai/HeroBaseAI.h"
#include "battle/ai/PawnBaseAI.h"
#include "battle/skills/AffectMoves.h"
#include "battle/skills/CustomSkillComponent.h"
#include "battle/skills/ChongFengCtrl.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/units/FormationComp.h"
#include "battle/units/FormationGrid.h"
#include "battle/units/Phalanx.h"
#include "battle/view/BattleEffectWithCtrlPool.h"
#include "battle/view/UnitAnimators.h"
#include "engine/reflect.h"

void RegisterBattleUnitClasses() {
    eng::rt::register_class<BattleLogic::ArmyServiceLocator>();
    eng::rt::register_class<BattleLogic::HeroServiceLocator>();
    eng::rt::register_class<BattleLogic::PawnServiceLocator>();
    eng::rt::register_class<BattleLogic::CorpsServiceLocator>();
    eng::rt::register_class<BattleLogic::Phalanx>();
    eng::rt::register_class<BattleLogic::FormationComp>();
    eng::rt::register_class<BattleLogic::FormationGrid>();
    // The unit animators and the hero model's clip-event receiver.
    eng::rt::register_class<BattleLogic::ArmyAnimator>();
    eng::rt::register_class<BattleLogic::SkelAnimator>();
    eng::rt::register_class<BattleLogic::VertAnimator>();
    eng::rt::register_class<BattleLogic::SkelAnimEventReceiver>();
    eng::rt::register_class<BattleLogic::BFxPoolComp>();
    eng::rt::register_class<BattleLogic::FxProxy>();
    // The unit AI kinds the controller makes by name.
    eng::rt::register_class<BattleLogic::HeroAI_Archer>();
    eng::rt::register_class<BattleLogic::HeroAI_Infantry>();
    eng::rt::register_class<BattleLogic::PawnAI_Archer>();
    eng::rt::register_class<BattleLogic::PawnAI_Infantry>();
    eng::rt::register_class<BattleLogic::PawnAI_Irregularly>();
    // The corps AI of each scheme that has a class, made by its name.
    eng::rt::register_class<BattleLogic::CorpBaseAI>();
    eng::rt::register_class<BattleLogic::CorpAI_Standard>();
    eng::rt::register_class<BattleLogic::CorpAI_DeadBattle>();
    eng::rt::register_class<BattleLogic::CorpAI_HoldFast>();
    eng::rt::register_class<BattleLogic::CorpAI_Intercept>();
    eng::rt::register_class<BattleLogic::CorpAI_Entice>();
    eng::rt::register_class<BattleLogic::CorpAI_Outflank>();
    eng::rt::register_class<BattleLogic::CorpAI_BrokenSupport>();
    // The move, behaviour and buff affects the statuses make by name.
    BattleLogic::RegisterAffectKinds();
    // The custom skills the skill issue makes by name.
    BattleLogic::RegisterCustomSkills();
    // The charge's script, required on its delivery object by name.
    eng::rt::register_class<BattleLogic::ChongFengCtrl>();
}
