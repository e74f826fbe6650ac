#pragma once
// The condition kinds of flows besides the code predicate (CustomCondition,
// flow/Flow.h): a flow variable, the player's level, the unit's switch, the
// unit's domain state and a configured rule. Each reads and writes its own
// fields after the base's "enable".
#include <string>

#include "flow/core/Flow.h"
#include "flow/core/FlowVariables.h"
#include "modes/modules/DomainModule.h"

// The comparison of the variable and level conditions: 0 "<=", 1 "==",
// 2 ">="; any other operation never passes and has no word in the log.
namespace flow_compare {
bool Passes(int operation, int current, int value);
std::string Word(int operation);
// "A" to "D"; another value as its number.
std::string ToggleName(ToggleValue toggle);
}  // namespace flow_compare

class GlobalVarsCondition : public Condition {
    ZR_CLASS(GlobalVarsCondition, Condition, "GlobalVarsCondition")

public:
    static std::string Command;
    int index = 0;
    std::string name;  // for the log only
    int value = 0;
    int operation = 2;

    std::string key() const override { return Command; }
    std::string log() const override;
    bool Check(const TileUnit* unit) override;
    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;
};

class LevelCondition : public Condition {
    ZR_CLASS(LevelCondition, Condition, "LevelCondition")

public:
    static std::string Command;
    int operation = 2;
    int value = 0;

    std::string key() const override { return Command; }
    std::string log() const override;
    bool Check(const TileUnit* unit) override;
    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;
};

class ToggleCondition : public Condition {
    ZR_CLASS(ToggleCondition, Condition, "ToggleCondition")

public:
    static std::string Command;
    ToggleValue toggle = ToggleValue::A;

    std::string key() const override { return Command; }
    std::string log() const override;
    // A unit whose switch was never set is at A.
    bool Check(const TileUnit* unit) override;
    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;
};

// Made in code (the built-in table sets `state`); one read from a file tests for Ruins.
class DomainCondition : public Condition {
    ZR_CLASS(DomainCondition, Condition, "DomainCondition")

public:
    static std::string Command;
    DomainState state = DomainState::Ruins;

    std::string key() const override { return Command; }
    std::string log() const override { return "建筑物条件节点"; }
    // Not a domain: Ruins; a domain without heroes: Idle; with heroes: Work.
    bool Check(const TileUnit* unit) override;
};

// A row of the condition table. Only an answer given during the check counts,
// so a rule that asks the server (the miracle building) always fails here.
class OtherCondition : public Condition {
    ZR_CLASS(OtherCondition, Condition, "OtherCondition")

public:
    static std::string Command;
    std::string id;

    std::string key() const override { return Command; }
    // The row's description; empty without a row.
    std::string log() const override;
    bool Check(const TileUnit* unit) override;
    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;
};

// Registers the condition kinds, the code predicate first, in the order the
// editor lists them: CustomCondition, DomainCondition, 全局变量, 玩家等级,
// OtherCondition, 独立开关.
void RegisterFlowConditionClasses();
