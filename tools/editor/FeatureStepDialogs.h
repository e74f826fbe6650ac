#pragma once
// The step dialogs of the steps that reach other features: the museum
// ("风物"), the pass book ("通关文牒", on the shared "SwitchNodeDialog"
// template), map mission progress ("任务进度"), function unlocks ("解锁功能")
// and the resource hand-in ("提交").
#include <memory>
#include <string>
#include <vector>

#include "flow/steps/CollectionSteps.h"
#include "flow/steps/RewardSteps.h"
#include "flow/steps/ValueSteps.h"
#include "player/ResourceInfo.h"
#include "tilemap/MissionConfig.h"
#include "tools/editor/NodeDialog.h"
#include "ui/bindings/generated/EditMap.h"

class MuseumNodeDialog : public NodeDialog {
    ZR_CLASS(MuseumNodeDialog, NodeDialog, "MuseumNodeDialog")

public:
    std::shared_ptr<MuseumNode> node;
    std::shared_ptr<UIWrapper::UIWrapper_MuseumNodeDialog> wrapper;

protected:
    Node* step() const override { return node.get(); }
    EditMap::Frame* frame() const override { return wrapper ? wrapper->Frame.get() : nullptr; }
    void OnInit() override;
    void Fill() override;
};

class CarnetNodeDialog : public NodeDialog {
    ZR_CLASS(CarnetNodeDialog, NodeDialog, "CarnetNodeDialog")

public:
    std::shared_ptr<CarnetNode> node;
    // The pass books offered, in catalogue order.
    std::vector<std::shared_ptr<const ResourceInfo>> infos;
    std::shared_ptr<UIWrapper::UIWrapper_SwitchNodeDialog> wrapper;

    // "type,id,1" of a pass book.
    static std::string BookText(const ResourceInfo& info);

protected:
    Node* step() const override { return node.get(); }
    EditMap::Frame* frame() const override { return wrapper ? wrapper->Frame.get() : nullptr; }
    void OnInit() override;
    void Fill() override;
};

class MissionProgressNodeDialog : public NodeDialog {
    ZR_CLASS(MissionProgressNodeDialog, NodeDialog, "MissionProgressNodeDialog")

public:
    std::shared_ptr<MissionProgressNode> node;
    std::vector<std::shared_ptr<MissionItem>> missions;
    // The shown mission's step titles, then the entry past its last step.
    std::vector<std::string> contents;
    std::shared_ptr<UIWrapper::UIWrapper_MissionProgressNodeDialog> wrapper;

    // Shows mission `index`'s steps with entry `progress` chosen; the step
    // takes the mission's key and the progress.
    void ShowProgressInfo(int index, int progress);

protected:
    Node* step() const override { return node.get(); }
    EditMap::Frame* frame() const override { return wrapper ? wrapper->Frame.get() : nullptr; }
    void OnInit() override;
    void Fill() override;
};

class UnlockFunctionNodeDialog : public NodeDialog {
    ZR_CLASS(UnlockFunctionNodeDialog, NodeDialog, "UnlockFunctionNodeDialog")

public:
    std::shared_ptr<UnlockFunctionNode> node;
    std::shared_ptr<UIWrapper::UIWrapper_UnlockFunctionNodeDialog> wrapper;

protected:
    Node* step() const override { return node.get(); }
    EditMap::Frame* frame() const override { return wrapper ? wrapper->Frame.get() : nullptr; }
    void OnInit() override;
    void Fill() override;
};

class SubmitNodeDialog : public NodeDialog {
    ZR_CLASS(SubmitNodeDialog, NodeDialog, "SubmitNodeDialog")

public:
    std::shared_ptr<SubmitNode> node;
    std::shared_ptr<UIWrapper::UIWrapper_SubmitNodeDialog> wrapper;

protected:
    Node* step() const override { return node.get(); }
    EditMap::Frame* frame() const override { return wrapper ? wrapper->Frame.get() : nullptr; }
    void OnInit() override;
    void Fill() override;
};

void RegisterFeatureStepDialogClasses();
