#pragma once
// The status handler an attribute store's manager applies statuses through,
// picked by the owner's kind (ArmyStatusHandlerForArmy for units,
// ArmyStatusHandlerForCorps for corps). The manager decides when; the
// handler decides what: the pre-processing of a request, the arithmetic of
// an attribute change and its undo, the conflict rules and the battle
// statistics; its subclasses add the owner's reactions through the slots.
#include <memory>
#include <string>
#include <vector>

#include "cards/BattleTypes.h"

namespace BattleLogic {

enum class StatusModelType : int { Army = 1, Corps = 2 };

class ArmyServiceLocator;
class ArmyStatus;
class ArmyStatusBaseModel;
class ArmyStatusManager;
struct ArmyStatusItem;

class ArmyStatusHandlerBase {
public:
    using StatusPtr = std::shared_ptr<ArmyStatus>;
    using StatusList = std::vector<StatusPtr>;

    explicit ArmyStatusHandlerBase(ArmyStatusBaseModel* model) : model(model) {}
    virtual ~ArmyStatusHandlerBase() = default;
    virtual StatusModelType Kind() const = 0;

    // Keeps both; the manager's constructor calls it.
    virtual void Init(ArmyStatusBaseModel* store, ArmyStatusManager* owner) {
        model = store;
        manager = owner;
    }

    // Runs the pre-processing slots over the list, inserting each status'
    // companions right after it (companions are not pre-processed themselves).
    virtual void PreProcessStatus(StatusList& statuses);
    // The parameter a per-second tick applies (slot 2).
    std::string PreProcessAttriStatusForPerSecond(ArmyStatus& status) {
        return PreProcessAttributeStatusForPerSecond(status);
    }

    // The target value of a change, as text: from dynamicParam, and from
    // staticParam for the pre-processing.
    std::string CaculateResultValue(const ArmyStatus& status) const;
    std::string CaculateResultValueForPreProcess(const ArmyStatus& status) const;
    void ProcessAttributeConflict(ArmyStatusItem& item, float oldValue, float newValue);
    // Fills the battle module's statistics tables; `caster` is the dead hero
    // for HeroIsDead.
    void StatisticalData(AttributeType attri, float changeValue, const std::shared_ptr<ArmyServiceLocator>& caster);

    // Apply and undo of the attribute part.
    virtual void OnSyncChangeAttribute(const StatusPtr& status);
    virtual void OnSyncRestoreChangeAttribute(ArmyStatusItem& item);

    // Slots.
    virtual StatusList PreProcessAttributeStatus(ArmyStatus&) { return {}; }
    virtual std::string PreProcessAttributeStatusForPerSecond(ArmyStatus&) { return "0"; }
    virtual void PreProcessEffectMoveStatus(ArmyStatus&) {}
    virtual StatusList PreProcessEventStatus(ArmyStatus&) { return {}; }
    // The value to write; `changeValue` is what the change is shown and
    // reported as.
    virtual float BeforeAttributeChange(const ArmyStatus&, float oldValue, float newValue, bool /*isRestoreStatus*/,
                                        float& changeValue) {
        changeValue = newValue - oldValue;
        return newValue;
    }
    virtual void AfterAttributeChange(const ArmyStatus&, float /*oldValue*/, float /*newValue*/,
                                      bool /*isRestoreStatus*/, float /*changeValue*/) {}
    virtual void OnSyncExecuteBehaviour(const StatusPtr&) {}
    virtual void OnSyncRestoreBehaviour(ArmyStatusItem&, const std::string&) {}
    virtual void OnSyncExecuteBuff(const StatusPtr&) {}
    virtual void OnSyncRestoreBuff(ArmyStatusItem&, const std::string&) {}
    virtual void OnSyncExecuteMove(const StatusPtr&) {}
    virtual void OnSyncRestoreMove(ArmyStatusItem&, const std::string&) {}
    virtual void OnSyncExecuteEvent(const StatusPtr&) {}
    virtual void OnSyncRestoreEvent(ArmyStatusItem&) {}

    ArmyStatusBaseModel* model;
    ArmyStatusManager* manager = nullptr;

protected:
    // The owner as a unit (none for a corps, or a unit not loaded yet).
    std::shared_ptr<ArmyServiceLocator> OwnerUnit() const;
    // The unit of the status' caster (none without one, or for the battle field).
    static std::shared_ptr<ArmyServiceLocator> CasterUnit(const ArmyStatus& status);
    // Whether the last change's write was skipped (a boss' health).
    bool _writeSkipped = false;

private:
    std::string ResultValue(const ArmyStatus& status, const std::string& param) const;
};

}  // namespace BattleLogic
