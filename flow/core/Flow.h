#pragma once
// A flow: one scripted event of a map unit (trigger, conditions, steps nested
// by level) and the two kind bases, Node (a step) and Condition (a test).
// Stored kinds are made by their "key" through ReflectFactory; the made object
// is checked for the right base before use, so a file naming a condition among
// the steps fails the read instead of being cast blindly.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/reflect.h"
#include "framework/ReflectFactory.h"
#include "flow/core/FlowTrigger.h"
#include "flow/core/StepRun.h"
#include "framework/ZRJsonUtils.h"

class Flow;
struct TileUnit;

// What a step sees of the runner driving it: the index of the running step
// and the skip over a branch (every directly following step deeper than
// `level`). The flow runner implements it.
class IStepRunner {
public:
    virtual ~IStepRunner() = default;
    virtual Flow* flow() const = 0;
    virtual int current() const = 0;
    virtual void PopToNext(int level) = 0;
};

class Node : public eng::rt::Reflected, public IReflectData, public IZRJsonReader, public IZRJsonWriter {
    ZR_CLASS(Node, eng::rt::Reflected, "Node")

public:
    enum class EStatus : int32_t { IDLE = 0, RUNNING = 1, SUCCESS = 2, FAIL = 3 };

    EStatus status = EStatus::IDLE;
    int level = 0;
    int code = -1;

    virtual bool enable() const = 0;
    virtual std::string log() const = 0;
    virtual void UpdateGroup(Flow&) {}
    // The discovery this step gives the map now: 0 none, 1 main mission, 2 other
    // mission, 3 reward or domain.
    virtual int discovery_type() const { return 0; }

    // The runner became its unit's active flow, or stopped being it.
    virtual void Show(IStepRunner* item) { (void)item; }
    virtual void Hide(IStepRunner* item) { (void)item; }

    void Start(IStepRunner* item);
    void Update() { status = OnUpdate(); }
    void End();

protected:
    virtual void OnStart(IStepRunner* item) = 0;
    virtual EStatus OnUpdate() = 0;
    virtual void OnEnd() {}
    // The base fields every kind stores: "key", then "level".
    eng::Json WriteBase() const;
    void ReadBase(const eng::Json& reader);
};

class Condition : public eng::rt::Reflected, public IReflectData, public IZRJsonReader, public IZRJsonWriter {
    ZR_CLASS(Condition, eng::rt::Reflected, "Condition")

public:
    bool enable = false;
    Flow* flow = nullptr;

    virtual std::string log() const = 0;
    virtual bool Check(const TileUnit* unit) = 0;
    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;
    void Init(Flow* owner) {
        enable = true;
        flow = owner;
    }
};

class Flow : public IZRJsonReader, public IZRJsonWriter {
public:
    std::string uuid;
    std::string path;
    std::string group;
    int level = 0;
    std::string name;
    std::string nameKey;
    FlowTrigger trigger = FlowTrigger::None;
    std::string id;
    std::vector<std::shared_ptr<Condition>> conditions;
    bool terrian = false;
    bool light = false;
    std::string image;
    int ui = 0;
    bool reverse = false;
    eng::Json extra;

    Flow();
    // Label markers built here refer to this flow: a flow is never copied.
    Flow(const Flow&) = delete;
    Flow& operator=(const Flow&) = delete;

    const std::vector<std::shared_ptr<Node>>& nodes() const { return nodes_; }

    // Fails (throws) on an unknown kind, a kind of the wrong base, or a map
    // without "nodes" or "conditions" lists.
    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;

    using Callback = std::function<void(bool)>;
    using Action = std::function<void(const Callback&)>;

    Flow& Append(std::shared_ptr<Node> node);
    Flow& AppendCallback(Action action, const std::string& name = "");
    Flow& GroupStart(const std::string& key);
    Flow& GroupEnd();
    void Insert(int index, std::shared_ptr<Node> node);
    // Takes `node` out of the steps; one that is not there changes nothing.
    void Remove(const std::shared_ptr<Node>& node);
    std::shared_ptr<Condition> AddCondition(std::shared_ptr<Condition> condition);
    // The write-only `condition` property: wraps the predicate in a CustomCondition.
    void condition(std::function<bool()> predicate);
    void AddGroup(const std::shared_ptr<Node>& node, int start);
    void RemoveGroup(const std::shared_ptr<Node>& node);

private:
    std::vector<std::shared_ptr<Node>> nodes_;
};

// The branch marker of stored flows: its branch runs when the deciding step
// before it left `check` as its code.
class GroupNode : public Node {
    ZR_CLASS(GroupNode, Node, "GroupNode")

public:
    static std::string Command;
    std::string group;
    int check = 0;

    std::string key() const override { return Command; }
    bool enable() const override { return false; }
    std::string log() const override;
    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;

protected:
    void OnStart(IStepRunner* item) override;
    EStatus OnUpdate() override { return status; }
};

// A step whose work is code; its action cannot be stored.
class CustomNode : public Node {
    ZR_CLASS(CustomNode, Node, "CustomNode")

public:
    static std::string Command;
    std::string name;  // empty for none
    Flow::Action action;
    // What made the step, to read a built flow back: the builder's name and
    // its arguments as text. Never written to a map file.
    struct Info {
        std::string builder;
        std::vector<std::string> args;
    };
    Info info;

    std::string key() const override { return Command; }
    bool enable() const override { return false; }
    std::string log() const override;
    void Read(const eng::Json& reader) override { ReadBase(reader); }
    eng::Json Write() const override { return WriteBase(); }

protected:
    void OnStart(IStepRunner* item) override;
    EStatus OnUpdate() override { return EStatus::RUNNING; }

private:
    // A dialog or reply may answer after the step is gone or runs again.
    StepRun run_;
};

// A test that is code: a predicate set by `Flow::condition`. One read from a
// file has no predicate and never passes.
class CustomCondition : public Condition {
    ZR_CLASS(CustomCondition, Condition, "CustomCondition")

public:
    static std::string Command;
    std::function<bool()> check;

    std::string key() const override { return Command; }
    std::string log() const override { return "自定义逻辑节点"; }
    bool Check(const TileUnit*) override { return check && check(); }
};

// A flow crosses argument lists (a runner's creation parameters) boxed.
template <>
struct eng::rt::BoxedName<Flow> {
    static std::string full_name() { return "Flow"; }
};
