#pragma once
// The status handler an attribute store's manager applies statuses through,
// picked by the owner's kind: the attribute change, the hand-off of moves,
// events, behaviours and buffs, and their undoing. The manager decides when;
// the handler decides what.
// Least form of the rules (the status handler issue replaces the bodies;
// the manager and its callers do not change): a unit's attribute change goes
// by the health rules (damage and heals through the unit's pipeline, the
// changes it adds applied with it, AfterArmyDmg (203) and ArmyRecovered (204)
// raised, the death check of a non-boss brought to 0; other attributes set,
// added to or taken from; MoveSpeed also sets the movement's top speed); a
// move, behaviour or buff is handed to the unit's controller and its restore
// hands the end. A corps applies a Set with SetDynamic. Nothing records a
// restore amount and no restore takes anything back yet; events do nothing.
#include <memory>
#include <string>
#include <vector>

namespace BattleLogic {

enum class StatusModelType : int { Army = 1, Corps = 2 };

class ArmyStatus;
class ArmyStatusBaseModel;
class ArmyStatusManager;
struct ArmyStatusItem;

class ArmyStatusHandler {
public:
    using StatusPtr = std::shared_ptr<ArmyStatus>;

    explicit ArmyStatusHandler(ArmyStatusBaseModel* model) : model(model) {}
    virtual ~ArmyStatusHandler() = default;
    virtual StatusModelType Kind() const = 0;

    // Keeps both; the manager's constructor calls it.
    virtual void Init(ArmyStatusBaseModel* store, ArmyStatusManager* owner) {
        model = store;
        manager = owner;
    }
    // May rewrite statuses and insert companions right after their parent.
    virtual void PreProcessStatus(std::vector<StatusPtr>&) {}
    // The parameter a per-second tick applies.
    virtual std::string PreProcessAttriStatusForPerSecond(const ArmyStatus& status);

    virtual void OnSyncChangeAttribute(const StatusPtr&) {}
    virtual void OnSyncExecuteMove(const StatusPtr&) {}
    virtual void OnSyncExecuteEvent(const StatusPtr&) {}
    virtual void OnSyncExecuteBehaviour(const StatusPtr&) {}
    virtual void OnSyncExecuteBuff(const StatusPtr&) {}

    virtual void OnSyncRestoreChangeAttribute(ArmyStatusItem&) {}
    virtual void OnSyncRestoreMove(ArmyStatusItem&, const std::string&) {}
    virtual void OnSyncRestoreEvent(ArmyStatusItem&) {}
    virtual void OnSyncRestoreBuff(ArmyStatusItem&, const std::string&) {}
    virtual void OnSyncRestoreBehaviour(ArmyStatusItem&, const std::string&) {}

    ArmyStatusBaseModel* model;
    ArmyStatusManager* manager = nullptr;
};

class ArmyStatusHandlerForArmy : public ArmyStatusHandler {
public:
    using ArmyStatusHandler::ArmyStatusHandler;
    StatusModelType Kind() const override { return StatusModelType::Army; }

    void OnSyncChangeAttribute(const StatusPtr& status) override;
    void OnSyncExecuteMove(const StatusPtr& status) override;
    void OnSyncExecuteBehaviour(const StatusPtr& status) override;
    void OnSyncExecuteBuff(const StatusPtr& status) override;
    void OnSyncRestoreMove(ArmyStatusItem& item, const std::string& params) override;
    void OnSyncRestoreBuff(ArmyStatusItem& item, const std::string& params) override;
    void OnSyncRestoreBehaviour(ArmyStatusItem& item, const std::string& params) override;
};

class ArmyStatusHandlerForCorps : public ArmyStatusHandler {
public:
    using ArmyStatusHandler::ArmyStatusHandler;
    StatusModelType Kind() const override { return StatusModelType::Corps; }

    void OnSyncChangeAttribute(const StatusPtr& status) override;
};

}  // namespace BattleLogic
