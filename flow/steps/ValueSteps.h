#pragma once
// The steps that change state outside the flow: a flow variable set through
// the completion report or changed by an operator at once, a map mission's
// progress, and a function unlocked while the flow waits on the map.
//
// A server answer or an unlock callback reaches a step only while it is
// alive and in the run that asked (StepRun). An error answer fails the step,
// so one broken step does not hold every flow of the map.
#include <functional>
#include <memory>
#include <string>

#include "engine/json.h"
#include "flow/core/Flow.h"
#include "flow/core/FlowVariables.h"
#include "flow/core/StepRun.h"

class ChangeValueNode : public Node {
    ZR_CLASS(ChangeValueNode, Node, "ChangeValueNode")

public:
    static std::string Command;
    static constexpr const char* dialog = "ChangeValueNodeDialog";
    int index = 0;
    int value = 0;

    std::string key() const override { return Command; }
    bool enable() const override { return true; }
    std::string log() const override;
    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;
    // The batch answer's part for this step: sets the variable to its "value";
    // a part without one leaves the variable as it is (logged). Then `cb`.
    void CallBack(const eng::Json& rst, const std::function<void()>& cb);

protected:
    // Adds "changeValue<current>" to the batch and succeeds at once.
    void OnStart(IStepRunner* item) override;
    EStatus OnUpdate() override { return EStatus::RUNNING; }

private:
    StepRun life_;
};

class ExpandChangeValueNode : public Node {
    ZR_CLASS(ExpandChangeValueNode, Node, "ExpandChangeValueNode")

public:
    static std::string Command;
    static constexpr const char* dialog = "ExpandChangeValueNodeDialog";
    int index = 0;
    int symbol = 0;  // 0 +, 1 -, 2 ~, 3 ^
    int OperationValue = 0;
    std::shared_ptr<Variable> variable;

    std::string key() const override { return Command; }
    bool enable() const override { return true; }
    std::string log() const override;
    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;
    // The value `symbol` makes of `v`, wrapping; an unknown symbol keeps `v`.
    static int32_t Apply(int symbol, int32_t v, int32_t operand);
    // The operator's label; an unknown symbol is named by its number.
    static std::string SymbolLabel(int symbol);

protected:
    void OnStart(IStepRunner* item) override;
    EStatus OnUpdate() override { return EStatus::RUNNING; }

private:
    StepRun run_;
};

class MissionProgressNode : public Node {
    ZR_CLASS(MissionProgressNode, Node, "MissionProgressNode")

public:
    static std::string Command;
    static constexpr const char* dialog = "MissionProgressNodeDialog";
    std::string uuid;
    std::string id;
    int progress = 0;

    MissionProgressNode();
    std::string key() const override { return Command; }
    bool enable() const override { return true; }
    std::string log() const override;
    // A main mission (its id holds "main") or another one.
    int discovery_type() const override;
    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;

protected:
    void OnStart(IStepRunner* item) override;
    EStatus OnUpdate() override { return EStatus::RUNNING; }
    void OnEnd() override {}

private:
    StepRun run_;
};

class UnlockFunctionNode : public Node {
    ZR_CLASS(UnlockFunctionNode, Node, "UnlockFunctionNode")

public:
    static std::string Command;
    static constexpr const char* dialog = "UnlockFunctionNodeDialog";
    // The function that opens the miracle buildings, whose data the building module keeps.
    static constexpr const char* kMiracleBuildings = "49";
    std::string functionId;

    std::string key() const override { return Command; }
    bool enable() const override { return true; }
    std::string log() const override { return "解锁功能:" + functionId; }
    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;
    // The unlock-tips overlay on the runner's unit when the function has a row.
    void Show(IStepRunner* item) override;
    void UnlockEnd(bool flag);

protected:
    void OnStart(IStepRunner* item) override;
    EStatus OnUpdate() override { return EStatus::RUNNING; }
    void OnEnd() override {}

private:
    StepRun run_;
};

void RegisterValueStepClasses();
