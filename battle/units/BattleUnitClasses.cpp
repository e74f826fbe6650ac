#include "battle/units/BattleUnitClasses.h"

#include "battle/ai/CorpBaseAI.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/units/FormationComp.h"
#include "battle/units/FormationGrid.h"
#include "battle/units/Phalanx.h"
#include "engine/reflect.h"

void RegisterBattleUnitClasses() {
    eng::rt::register_class<BattleLogic::ArmyServiceLocator>();
    eng::rt::register_class<BattleLogic::HeroServiceLocator>();
    eng::rt::register_class<BattleLogic::PawnServiceLocator>();
    eng::rt::register_class<BattleLogic::CorpsServiceLocator>();
    eng::rt::register_class<BattleLogic::Phalanx>();
    eng::rt::register_class<BattleLogic::FormationComp>();
    eng::rt::register_class<BattleLogic::FormationGrid>();
    // The unit AI kinds the controller makes by name.
    eng::rt::register_class<BattleLogic::HeroAI_Archer>();
    eng::rt::register_class<BattleLogic::HeroAI_Infantry>();
    eng::rt::register_class<BattleLogic::PawnAI_Archer>();
    eng::rt::register_class<BattleLogic::PawnAI_Infantry>();
    eng::rt::register_class<BattleLogic::PawnAI_Irregularly>();
    // The corps AI kinds the army factory makes by scheme name.
    eng::rt::register_class<BattleLogic::CorpAI_DeadBattle>();
    eng::rt::register_class<BattleLogic::CorpAI_HoldFast>();
    eng::rt::register_class<BattleLogic::CorpAI_Intercept>();
    eng::rt::register_class<BattleLogic::CorpAI_Entice>();
    eng::rt::register_class<BattleLogic::CorpAI_Outflank>();
    eng::rt::register_class<BattleLogic::CorpAI_BrokenSupport>();
}
