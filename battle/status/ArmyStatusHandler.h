#pragma once
// The status handler an attribute store's manager applies attribute changes
// through, picked by the owner's kind. Shells for now: the status handler
// issue gives them their rules; the store and its callers do not change.
namespace BattleLogic {

enum class StatusModelType : int { Army = 1, Corps = 2 };

class ArmyStatusBaseModel;

class ArmyStatusHandler {
public:
    explicit ArmyStatusHandler(ArmyStatusBaseModel* model) : model(model) {}
    virtual ~ArmyStatusHandler() = default;
    virtual StatusModelType Kind() const = 0;
    ArmyStatusBaseModel* const model;
};

class ArmyStatusHandlerForArmy final : public ArmyStatusHandler {
public:
    using ArmyStatusHandler::ArmyStatusHandler;
    StatusModelType Kind() const override { return StatusModelType::Army; }
};

class ArmyStatusHandlerForCorps final : public ArmyStatusHandler {
public:
    using ArmyStatusHandler::ArmyStatusHandler;
    StatusModelType Kind() const override { return StatusModelType::Corps; }
};

}  // namespace BattleLogic
