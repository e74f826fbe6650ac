#pragma once
// The step dialogs of the variable steps: set a global variable ("变量操作"),
// compute one from its value ("变量操作(扩展)"), branch on a configured
// condition ("逻辑判断", on the shared "CommonNodeDialog" template) and set the
// unit's own switch ("修改独立开关"). A variable shows as "0012 : main1_2" and
// is picked through the editor's variable picker.
#include <memory>
#include <string>
#include <vector>

#include "flow/steps/ChoiceNodes.h"
#include "flow/steps/ValueSteps.h"
#include "tools/editor/NodeDialog.h"
#include "ui/bindings/generated/EditMap.h"

class ChangeValueNodeDialog : public NodeDialog {
    ZR_CLASS(ChangeValueNodeDialog, NodeDialog, "ChangeValueNodeDialog")

public:
    std::shared_ptr<ChangeValueNode> node;
    std::shared_ptr<UIWrapper::UIWrapper_ChangeValueNodeDialog> wrapper;

protected:
    Node* step() const override { return node.get(); }
    EditMap::Frame* frame() const override { return wrapper ? wrapper->Frame.get() : nullptr; }
    void OnInit() override;
    void Fill() override;
};

class ExpandChangeValueNodeDialog : public NodeDialog {
    ZR_CLASS(ExpandChangeValueNodeDialog, NodeDialog, "ExpandChangeValueNodeDialog")

public:
    std::shared_ptr<ExpandChangeValueNode> node;
    std::shared_ptr<UIWrapper::UIWrapper_ExpandChangeValueNodeDialog> wrapper;
    // The operators by `symbol`: 加(+), 减(-), 取反(~), 异或(^).
    std::vector<std::string> algorithm;

protected:
    Node* step() const override { return node.get(); }
    EditMap::Frame* frame() const override { return wrapper ? wrapper->Frame.get() : nullptr; }
    void OnInit() override;
    void Fill() override;
};

class JudgeNodeDialog : public NodeDialog {
    ZR_CLASS(JudgeNodeDialog, NodeDialog, "JudgeNodeDialog")

public:
    std::shared_ptr<JudgeNode> node;
    std::shared_ptr<UIWrapper::UIWrapper_CommonNodeDialog> wrapper;

protected:
    Node* step() const override { return node.get(); }
    EditMap::Frame* frame() const override { return wrapper ? wrapper->Frame.get() : nullptr; }
    void OnInit() override;
    void Fill() override;
};

class SwitchNodeDialog : public NodeDialog {
    ZR_CLASS(SwitchNodeDialog, NodeDialog, "SwitchNodeDialog")

public:
    std::shared_ptr<SwitchNode> node;
    std::shared_ptr<UIWrapper::UIWrapper_SwitchNodeDialog> wrapper;

protected:
    Node* step() const override { return node.get(); }
    EditMap::Frame* frame() const override { return wrapper ? wrapper->Frame.get() : nullptr; }
    void OnInit() override;
    void Fill() override;
};

void RegisterVariableStepDialogClasses();
