#pragma once
// A unit's status handler: the unit's pre-processing of attribute statuses
// (the damage and recovery pipeline, critical hits against block, DefenseCrit
// and ImmuneCrit, the companions of MaxHp and block changes), the multi-hit
// and undo rules of a change, the unit's reactions (tips, damage and heal
// events, death, immunity to death, speeds, shields, silence and stun), the
// scripted events and the hand-off of forced moves, behaviours and buffs to
// the unit's controller.
#include <memory>
#include <string>

#include "battle/status/ArmyStatusHandlerBase.h"

namespace BattleLogic {

class ArmyBaseController;
class ArmyBaseModel;
class ArmyBaseView;
class ZRPathFindMoveCtrl;

class ArmyStatusHandlerForArmy : public ArmyStatusHandlerBase {
public:
    using ArmyStatusHandlerBase::ArmyStatusHandlerBase;
    StatusModelType Kind() const override { return StatusModelType::Army; }

    StatusList PreProcessAttributeStatus(ArmyStatus& status) override;
    std::string PreProcessAttributeStatusForPerSecond(ArmyStatus& status) override;
    StatusList PreProcessEventStatus(ArmyStatus& status) override;
    float BeforeAttributeChange(const ArmyStatus& status, float oldValue, float newValue, bool isRestoreStatus,
                                float& changeValue) override;
    void AfterAttributeChange(const ArmyStatus& status, float oldValue, float newValue, bool isRestoreStatus,
                              float changeValue) override;

    void OnSyncExecuteBehaviour(const StatusPtr& status) override;
    void OnSyncRestoreBehaviour(ArmyStatusItem& item, const std::string& params) override;
    void OnSyncExecuteBuff(const StatusPtr& status) override;
    void OnSyncRestoreBuff(ArmyStatusItem& item, const std::string& params) override;
    void OnSyncExecuteMove(const StatusPtr& status) override;
    void OnSyncRestoreMove(ArmyStatusItem& item, const std::string& params) override;
    void OnSyncExecuteEvent(const StatusPtr& status) override;
    void OnSyncRestoreEvent(ArmyStatusItem& item) override;

    // The whole change of the current multi-hit normal attack, from its first hit.
    int firstAttackValue = 0;

private:
    ArmyBaseModel* Unit() const;
    ArmyBaseController* Controller() const;
    // The power of a critical hit: the caster's Strength or Intell, by the
    // status' depend attribute.
    float CritPower(const ArmyStatus& status) const;
    void HpAfterChange(const ArmyStatus& status, float oldValue, float newValue, bool isRestoreStatus,
                       float changeValue);
    void ExecuteMark(const ArmyStatus& status);
};

}  // namespace BattleLogic
