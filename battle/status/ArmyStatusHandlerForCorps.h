#pragma once
// A corps' status handler: the shared attribute pipeline, and the corps'
// reactions: the attack radius follows the hero's death and the last
// soldier's, and a morale change shows its effect. Events, moves,
// behaviours and buffs have no effect on a corps.
#include "battle/status/ArmyStatusHandlerBase.h"

namespace BattleLogic {

class ArmyStatusHandlerForCorps : public ArmyStatusHandlerBase {
public:
    using ArmyStatusHandlerBase::ArmyStatusHandlerBase;
    StatusModelType Kind() const override { return StatusModelType::Corps; }

    void AfterAttributeChange(const ArmyStatus& status, float oldValue, float newValue, bool isRestoreStatus,
                              float changeValue) override;
};

}  // namespace BattleLogic
