#pragma once
// The runners of two fixed units of the cave's maps: the shop, which forwards
// to the cave shop, and the award book, which opens the book and shows a
// bobbing badge while an award waits to be claimed. Both start when the army
// arrives, are always shown, label themselves and end their flow at once.
#include <memory>
#include <string>

#include "flow/core/FlowBaseItem.h"
#include "framework/HotBehaviour.h"

class EndlessCaveModule;
class Flow;
class TileUnitItem;

// What the two share: the unit, flow and index the unit hands over and the
// name label over the first picture.
class EndlessCaveLabelledFlowItem : public FlowBaseItem {
    ZR_CLASS(EndlessCaveLabelledFlowItem, FlowBaseItem, "EndlessCaveLabelledFlowItem")

public:
    static constexpr const char* kNameUI = "BuildOut/Tilemap/Prefabs/NameUI.prefab";

    TileUnitItem* unit() const override { return _unit.get(); }
    Flow* flow() const override { return _flow.get(); }
    int index() const override { return _index; }
    std::string name() const override { return name_; }
    FlowTrigger trigger() const override { return FlowTrigger::Target; }
    void UpdateFlow(float delta) override { (void)delta; }
    bool CheckCondition() override { return true; }
    void SetParams(TileUnitItem* unit, std::shared_ptr<Flow> flow, int index) override;

    // The name label; none before the first show.
    const std::shared_ptr<UIBase>& Label() const { return label; }

protected:
    virtual int LabelTextId() const { return 0; }
    void OnShown() override;

    Hot<TileUnitItem> _unit;
    std::shared_ptr<Flow> _flow;
    int _index = 0;
    std::string name_;

private:
    std::shared_ptr<UIBase> label;
};

class EndlessCaveShopFlowItem : public EndlessCaveLabelledFlowItem {
    ZR_CLASS(EndlessCaveShopFlowItem, EndlessCaveLabelledFlowItem, "EndlessCaveShopFlowItem")

public:
    // The cave's shop, passed as a text.
    static constexpr const char* kShopId = "5";
    void Begin() override;

protected:
    int LabelTextId() const override { return 134; }
};

class EndlessCaveBookFlowItem : public EndlessCaveLabelledFlowItem {
    ZR_CLASS(EndlessCaveBookFlowItem, EndlessCaveLabelledFlowItem, "EndlessCaveBookFlowItem")

public:
    static constexpr const char* kMissionUI = "BuildOut/Tilemap/Prefabs/MissionUI.prefab";

    void Begin() override;
    // The badge while some entry is unlocked and not received, else none.
    void RefreshShow();

    std::shared_ptr<UIBase> missionUI;

protected:
    int LabelTextId() const override { return 133; }
    void OnInit() override;
    void OnShown() override;
    void OnDispose() override;

private:
    std::weak_ptr<EndlessCaveModule> listened;
    bool listening = false;
};
