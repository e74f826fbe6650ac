#pragma once
// What the miracle building's map runners share: the unit, flow and index the
// unit hands over, started when the army arrives.
#include <memory>

#include "flow/core/FlowBaseItem.h"
#include "framework/HotBehaviour.h"

class Flow;
class TileUnitItem;

class MiracleFlowRunner : public FlowBaseItem {
    ZR_CLASS(MiracleFlowRunner, FlowBaseItem, "MiracleFlowRunner")

public:
    TileUnitItem* unit() const override { return _unit.get(); }
    Flow* flow() const override { return _flow.get(); }
    int index() const override { return _index; }
    FlowTrigger trigger() const override { return FlowTrigger::Target; }
    void SetParams(TileUnitItem* unit, std::shared_ptr<Flow> flow, int index) override;

protected:
    Hot<TileUnitItem> _unit;
    std::shared_ptr<Flow> _flow;
    int _index = 0;
};
