#pragma once
// The runner of one flow of one map unit: it shows the unit's content while
// its flow is the unit's active flow, asks the flow manager to be admitted
// when the unit is triggered, and, once admitted, runs the flow (the runner
// kinds). Feature subsystems derive their own runners from it.
//
// The completion batch: steps add parts to `reqDic` while the flow runs, and
// the runner sends them all with the completion. Only JSON goes to the
// server; a part's answer handler stays here, in `handlers`, under the same
// part name (a reward step's under its entry's sequence number).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/json.h"
#include "flow/core/FlowTrigger.h"
#include "ui/core/UIBase.h"

class Flow;
class TileUnitItem;

// Takes a part of the completion answer; calls `done` once it has applied it.
using BatchHandler = std::function<void(const eng::Json& part, std::function<void()> done)>;

// The handlers of the batch parts, beside their JSON.
struct BatchHandlers {
    // Part name ("changeValue{i}", "Switch") -> handler.
    std::map<std::string, BatchHandler> parts;
    // The reward entries "0", "1", ... in order.
    std::vector<BatchHandler> rewards;

    // Empty when the part has none.
    BatchHandler Part(const std::string& name) const;
    BatchHandler Reward(size_t sequence) const;
    void clear() {
        parts.clear();
        rewards.clear();
    }
};

class FlowBaseItem : public UIBase {
    ZR_CLASS_NO_MEMBERS(FlowBaseItem, UIBase, "FlowBaseItem")

public:
    // The result of the last admission request; an AutoOnce flow asks once.
    bool triggered = false;
    // The completion batch: part name -> part arguments, in insertion order.
    eng::Json reqDic = eng::Json::object();
    BatchHandlers handlers;
    // Run once at the close-down (the dynasty unlock), then cleared.
    std::function<void()> dynastyUnlock;

    virtual TileUnitItem* unit() const { return nullptr; }
    virtual Flow* flow() const { return nullptr; }
    virtual int index() const { return 0; }
    virtual std::string name() const { return {}; }
    virtual FlowTrigger trigger() const { return FlowTrigger::None; }

    // The manager starts the admitted runner.
    virtual void Begin() {}
    // The frame's work while the runner is its unit's active flow (the unit
    // view calls it; the script's own per-frame hook is the engine's).
    virtual void UpdateFlow(float delta) { (void)delta; }
    // Whether the flow may be the unit's active flow.
    virtual bool CheckCondition() { return false; }
    virtual void SetParams(TileUnitItem* unit, std::shared_ptr<Flow> flow, int index) {
        (void)unit;
        (void)flow;
        (void)index;
    }

    // Builds the content when there is none (or it was destroyed), then shows.
    void Show();
    void Hide();
    // Asks to be admitted; an AutoOnce flow only until it was admitted once.
    void DoFlow();

    // The unit's content widget; none before the first show.
    UIBase* content() const;

    // Adds (or replaces) a part of the batch; `handler` takes its answer.
    void SetPart(const std::string& part, eng::Json args, BatchHandler handler = {});
    // Appends a reward entry ("0", "1", ...) to the "reward" part.
    void AddReward(eng::Json args, BatchHandler handler);

protected:
    void OnCreate() override;
    void OnDispose() override;

    virtual void OnInit() {}
    virtual void OnShown() {}
    virtual void OnHide() {}

    // Empties the batch, leaves the manager, then the tutorial hook.
    void End();
    void set_content(const std::shared_ptr<UIBase>& value) { content_ = value; }

private:
    std::weak_ptr<UIBase> content_;
};
