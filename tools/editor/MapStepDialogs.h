#pragma once
// The step dialogs of the battle, reward and map steps: "战斗", "获得奖励",
// "传送", "地图占领", "占领建筑" and "查看领地" (both on "CommonNodeDialog")
// and "剧情动画", whose plots are walked from the project's plot folder and
// previewed in a render image.
#include <memory>
#include <string>
#include <vector>

#include "data/ZRSqlite.h"
#include "flow/steps/BattleNode.h"
#include "flow/steps/DomainSteps.h"
#include "flow/steps/RewardSteps.h"
#include "flow/steps/StorySteps.h"
#include "flow/steps/TeleportNode.h"
#include "player/ResRecord.h"
#include "tools/editor/NodeDialog.h"
#include "ui/bindings/generated/EditMap.h"

class BattleNodeDialog : public NodeDialog {
    ZR_CLASS(BattleNodeDialog, NodeDialog, "BattleNodeDialog")

public:
    std::shared_ptr<BattleNode> node;
    // The rows of t_adv_battle_info, in table order.
    ZRSqliteRows configs;
    std::shared_ptr<UIWrapper::UIWrapper_BattleNodeDialog> wrapper;
    // The row chosen in the grid (a click, or the stored battle on showing);
    // -1 for none, which keeps the stored id.
    int selection = -1;

protected:
    Node* step() const override { return node.get(); }
    EditMap::Frame* frame() const override { return wrapper ? wrapper->Frame.get() : nullptr; }
    void OnInit() override;
    void Fill() override;
    // Store: the chosen row's id before the callback.
    void BeforeCallback() override;
};

class RewardNodeDialog : public NodeDialog {
    ZR_CLASS(RewardNodeDialog, NodeDialog, "RewardNodeDialog")

public:
    std::shared_ptr<RewardNode> node;
    std::vector<ResRecord> records;
    std::shared_ptr<UIWrapper::UIWrapper_RewardNodeDialog> wrapper;

    // A text that parses becomes the records, the grid and the step's list;
    // one that does not changes nothing.
    void ShowResources(const std::string& rewards);

protected:
    Node* step() const override { return node.get(); }
    EditMap::Frame* frame() const override { return wrapper ? wrapper->Frame.get() : nullptr; }
    void OnInit() override;
    void Fill() override;
};

class TeleportNodeDialog : public NodeDialog {
    ZR_CLASS(TeleportNodeDialog, NodeDialog, "TeleportNodeDialog")

public:
    std::shared_ptr<TeleportNode> node;
    std::shared_ptr<UIWrapper::UIWrapper_TeleportNodeDialog> wrapper;

protected:
    Node* step() const override { return node.get(); }
    EditMap::Frame* frame() const override { return wrapper ? wrapper->Frame.get() : nullptr; }
    void OnInit() override;
    void Fill() override;

private:
    // The map and tile widgets show only while the step goes to a tile.
    void ShowTarget(bool back);
};

class MapOccupyNodeDialog : public NodeDialog {
    ZR_CLASS(MapOccupyNodeDialog, NodeDialog, "MapOccupyNodeDialog")

public:
    std::shared_ptr<MapOccupyNode> node;
    std::shared_ptr<UIWrapper::UIWrapper_MapOccupyNodeDialog> wrapper;

protected:
    Node* step() const override { return node.get(); }
    EditMap::Frame* frame() const override { return wrapper ? wrapper->Frame.get() : nullptr; }
    void OnInit() override;
    void Fill() override;
};

// The two domain dialogs: the building type as a number.
class OccupyDomainNodeDialog : public NodeDialog {
    ZR_CLASS(OccupyDomainNodeDialog, NodeDialog, "OccupyDomainNodeDialog")

public:
    std::shared_ptr<OccupyDomainNode> node;
    std::shared_ptr<UIWrapper::UIWrapper_CommonNodeDialog> wrapper;

protected:
    Node* step() const override { return node.get(); }
    EditMap::Frame* frame() const override { return wrapper ? wrapper->Frame.get() : nullptr; }
    void OnInit() override;
    void Fill() override;
};

class CheckDomainNodeDialog : public NodeDialog {
    ZR_CLASS(CheckDomainNodeDialog, NodeDialog, "CheckDomainNodeDialog")

public:
    std::shared_ptr<CheckDomainNode> node;
    std::shared_ptr<UIWrapper::UIWrapper_CommonNodeDialog> wrapper;

protected:
    Node* step() const override { return node.get(); }
    EditMap::Frame* frame() const override { return wrapper ? wrapper->Frame.get() : nullptr; }
    void OnInit() override;
    void Fill() override;
};

class PlotAnimNodeDialog : public NodeDialog {
    ZR_CLASS(PlotAnimNodeDialog, NodeDialog, "PlotAnimNodeDialog")

public:
    static constexpr const char* kPlots = "BuildOut/Plots";

    std::shared_ptr<PlotAnimNode> node;
    // The plots found, as paths below kPlots without the extension.
    std::vector<std::string> paths;
    std::shared_ptr<UIWrapper::UIWrapper_PlotAnimNodeDialog> wrapper;

    // The step takes plot i, which the preview shows.
    void ShowPlot(int index);

protected:
    Node* step() const override { return node.get(); }
    EditMap::Frame* frame() const override { return wrapper ? wrapper->Frame.get() : nullptr; }
    void OnInit() override;
    void Fill() override;
    void OnDispose() override;
};

void RegisterMapStepDialogClasses();
