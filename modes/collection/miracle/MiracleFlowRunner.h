#pragma once
// What the miracle building's map runners share: the unit, flow and index the
// unit hands over, started when the army arrives, and the subscription to the
// construction module's record changes.
#include <memory>

#include "flow/core/FlowBaseItem.h"
#include "framework/HotBehaviour.h"
#include "net/NetEvent.h"

class BuildingData;
class BuildingModule;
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

    // A new construction record; the runners that listen redraw from it.
    virtual void OnValueChanged(const BuildingData& record) { (void)record; }

protected:
    // Follows the construction module's `onValueChanged` (on) or stops (off);
    // a second `on` moves the one subscription to the current module.
    void Listen(bool on);

    Hot<TileUnitItem> _unit;
    std::shared_ptr<Flow> _flow;
    int _index = 0;

private:
    std::weak_ptr<BuildingModule> listened;
    NetEvent<const BuildingData&>::Handler handler;
};
