#pragma once
// What the arena's map runners share: the unit, flow and index the unit hands
// over, a Target trigger, no name, no per-frame work and a condition that
// always holds, so the runner is always its unit's current flow.
#include <memory>
#include <string>

#include "flow/core/FlowBaseItem.h"
#include "framework/HotBehaviour.h"

class Flow;
class TileUnitItem;

class ArenaMapRunner : public FlowBaseItem {
    ZR_CLASS(ArenaMapRunner, FlowBaseItem, "ArenaMapRunner")

public:
    TileUnitItem* unit() const override { return _unit.get(); }
    Flow* flow() const override { return _flow.get(); }
    int index() const override { return _index; }
    std::string name() const override { return {}; }
    FlowTrigger trigger() const override { return FlowTrigger::Target; }
    void UpdateFlow(float delta) override { (void)delta; }
    bool CheckCondition() override { return true; }
    void SetParams(TileUnitItem* unit, std::shared_ptr<Flow> flow, int index) override;

protected:
    Hot<TileUnitItem> _unit;
    std::shared_ptr<Flow> _flow;
    int _index = 0;
};
