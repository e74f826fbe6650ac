#pragma once
// The steps that decide where a flow goes: a choice the player makes, a
// random branch, a configured condition; and the one that switches the unit's
// toggle through the completion report. A deciding step leaves its result in
// `code` for the branch markers after it; the choice and the random branch
// also set the flow's `group` label for flows built in code.
//
// Answers that come later (a dialog, a server-backed condition) reach a step
// only while it is alive and in the run that asked.
#include <memory>
#include <string>
#include <vector>

#include "flow/core/Flow.h"
#include "flow/core/FlowVariables.h"
#include "flow/OptionData.h"
#include "flow/core/StepRun.h"

class SelectNode : public Node {
    ZR_CLASS(SelectNode, Node, "SelectNode")

public:
    static std::string Command;
    static constexpr const char* dialog = "SelectNodeDialog";
    std::string head;
    std::string name;
    std::string desc;
    std::vector<OptionData> options;
    std::vector<std::shared_ptr<GroupNode>> group;

    std::string key() const override { return Command; }
    bool enable() const override { return true; }
    std::string log() const override { return Command; }
    // "options" is required.
    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;
    void UpdateGroup(Flow& flow) override;

protected:
    void OnStart(IStepRunner* item) override;
    EStatus OnUpdate() override { return status; }

private:
    bool collected_ = false;
    StepRun run_;
};

class RandomNode : public Node {
    ZR_CLASS(RandomNode, Node, "RandomNode")

public:
    static std::string Command;
    int count = 0;
    std::vector<std::shared_ptr<GroupNode>> group;

    std::string key() const override { return Command; }
    bool enable() const override { return true; }
    std::string log() const override { return Command; }
    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;
    void UpdateGroup(Flow& flow) override;

protected:
    // A count of 0 or less draws 0.
    void OnStart(IStepRunner* item) override;
    EStatus OnUpdate() override { return EStatus::SUCCESS; }

private:
    bool collected_ = false;
};

class JudgeNode : public Node {
    ZR_CLASS(JudgeNode, Node, "JudgeNode")

public:
    static std::string Command;
    static constexpr const char* dialog = "JudgeNodeDialog";
    std::string id;  // a t_condition id
    std::shared_ptr<GroupNode> group0;  // "是", check 0: the condition holds
    std::shared_ptr<GroupNode> group1;  // "否", check 1

    JudgeNode();
    std::string key() const override { return Command; }
    bool enable() const override { return true; }
    std::string log() const override;
    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;
    void UpdateGroup(Flow& flow) override;

protected:
    void OnStart(IStepRunner* item) override;
    EStatus OnUpdate() override { return status; }

private:
    StepRun run_;
};

class SwitchNode : public Node {
    ZR_CLASS(SwitchNode, Node, "SwitchNode")

public:
    static std::string Command;
    static constexpr const char* dialog = "SwitchNodeDialog";
    ToggleValue toggle = ToggleValue::A;

    std::string key() const override { return Command; }
    bool enable() const override { return true; }
    std::string log() const override;
    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;
    // The handler of the "Switch" answer: sets the unit toggle, then `cb`.
    static void Callback(const eng::Json& obj, const std::function<void()>& cb);

protected:
    // Puts "Switch" into the runner's batch; a second switch of the same run
    // replaces the first one's entry, with a warning.
    void OnStart(IStepRunner* item) override;
    EStatus OnUpdate() override { return EStatus::SUCCESS; }
};

// Registers the deciding steps (these four and the battle step) in their listing order.
void RegisterDecidingStepClasses();
