/*
 * Reacts to finished attribute changes of a corps, either by asking the status manager for a new
 * attack radius or by showing an effect on the corps' view. The radius is not written to the model
 * directly but requested as a set status in the corps' own name. That follow-up changes
 * CorpsAttackAreaRadius, which has no case here, so it sets off no further one.
 */
#include "battle/status/ArmyStatusHandlerForCorps.h"

#include "battle/skills/ArmyStatusManager.h"
#include "battle/units/ArmyManager.h"
#include "battle/units/CorpsModel.h"
#include "battle/units/CorpsServiceLocator.h"
#include "battle/units/CorpsView.h"

namespace BattleLogic {

void ArmyStatusHandlerForCorps::AfterAttributeChange(const ArmyStatus& status, float oldValue, float newValue, bool,
                                                     float changeValue) {
    auto* corps = dynamic_cast<CorpsModel*>(model);
    if (!corps) return;
    auto radius = [this, corps](AttributeType from) {
        if (manager)
            manager->RequestAddStatus(ArmyStatus::CreateSetAttriStatus(
                corps->ToCasterData(), AttributeType::CorpsAttackAreaRadius, corps->GetDynamic(from)));
    };
    switch (status.attriType) {
        case AttributeType::HeroIsDead:
            // Only a corps with at least one living soldier takes over the soldiers' reach.
            if (corps->AlivePawnCount >= 1) radius(AttributeType::PawnAttackAreaRadius);
            return;
        case AttributeType::PawnCount:
            // The last soldier is gone: the corps fights at its hero's reach.
            if (static_cast<int>(oldValue) != 0 && static_cast<int>(newValue) == 0)
                radius(AttributeType::HeroAttackAreaRadius);
            return;
        case AttributeType::Morale: {
            CorpsRef locator = ArmyManager::Inst().GetCorp(corps->Bid);
            if (!locator || !locator->view) return;
            if (changeValue > 0) locator->view->CreateMoralUpFX();
            else locator->view->CreateMoralDownFX();
            return;
        }
        default: return;
    }
}

}  // namespace BattleLogic
