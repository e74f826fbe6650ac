#pragma once
// The step dialogs of the dialogue steps: dialogue ("对话"), choice ("选择"),
// story text ("剧情文字"), alert ("提示框"), emotion ("表情"), the other
// operation ("其他") and the map effect ("添加特效"), each on its template
// "BuildOut/ScenePrefabs/EditMap/<class>", with the dialogue line row
// `DialogDataItem` and the choice's option row `SelectOptionItem`.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "flow/DialogNode.h"
#include "flow/steps/ChoiceNodes.h"
#include "flow/steps/OtherNode.h"
#include "flow/steps/StorySteps.h"
#include "tools/editor/NodeDialog.h"
#include "ui/bindings/generated/EditMap.h"
#include "ui/widgets/UIButton.h"

// One line of a dialogue: talker, text and head picture.
class DialogDataItem : public UIButton {
    ZR_CLASS(DialogDataItem, UIButton, "DialogDataItem")

public:
    std::shared_ptr<UIWrapper::UIWrapper_DialogDataItem> wrapper;

    // The head is hidden for "" and "0"; "#self" is the player's own head.
    void BindValue(const AdvDialogData& data);
    static std::string HeadPath(const std::string& head);

protected:
    void OnCreate() override;

private:
    void Bind();
};

class DialogNodeDialog : public NodeDialog {
    ZR_CLASS(DialogNodeDialog, NodeDialog, "DialogNodeDialog")

public:
    std::shared_ptr<DialogNode> node;
    std::shared_ptr<UIWrapper::UIWrapper_DialogNodeDialog> wrapper;

    // Reads the pool rows of `id` into the lines (an id without rows keeps
    // the lines and the list) and shows one row per line.
    void ShowDialogs();

protected:
    Node* step() const override { return node.get(); }
    EditMap::Frame* frame() const override { return wrapper ? wrapper->Frame.get() : nullptr; }
    void OnInit() override;
    void Fill() override;
};

// One option of a choice: its icon, its key with the key's text and its
// switch; it edits only its own option of the step.
class SelectOptionItem : public UIBase {
    ZR_CLASS(SelectOptionItem, UIBase, "SelectOptionItem")

public:
    std::shared_ptr<UIWrapper::UIWrapper_SelectOptionItem> wrapper;

    void Show(const std::shared_ptr<SelectNode>& node, int index);

protected:
    void OnCreate() override;

private:
    void Bind();
    OptionData* Option() const;
    std::weak_ptr<SelectNode> node_;
    int index_ = -1;
};

class SelectNodeDialog : public NodeDialog {
    ZR_CLASS(SelectNodeDialog, NodeDialog, "SelectNodeDialog")

public:
    std::shared_ptr<SelectNode> node;
    std::shared_ptr<UIWrapper::UIWrapper_SelectNodeDialog> wrapper;
    // The index of the option selected in the list. A delete forgets it, so
    // a second delete removes nothing more.
    std::optional<size_t> current_option;

    void AddOption();
    void DeleteOption();

protected:
    Node* step() const override { return node.get(); }
    EditMap::Frame* frame() const override { return wrapper ? wrapper->Frame.get() : nullptr; }
    void OnInit() override;
    void Fill() override;

private:
    void ShowOptions();
    void Selected(int index, bool on);
};

class PlotTextNodeDialog : public NodeDialog {
    ZR_CLASS(PlotTextNodeDialog, NodeDialog, "PlotTextNodeDialog")

public:
    std::shared_ptr<PlotTextNode> node;
    std::shared_ptr<UIWrapper::UIWrapper_PlotTextNodeDialog> wrapper;

protected:
    Node* step() const override { return node.get(); }
    EditMap::Frame* frame() const override { return wrapper ? wrapper->Frame.get() : nullptr; }
    void OnInit() override;
    void Fill() override;
};

class AlertNodeDialog : public NodeDialog {
    ZR_CLASS(AlertNodeDialog, NodeDialog, "AlertNodeDialog")

public:
    std::shared_ptr<AlertNode> node;
    std::shared_ptr<UIWrapper::UIWrapper_AlertNodeDialog> wrapper;

protected:
    Node* step() const override { return node.get(); }
    EditMap::Frame* frame() const override { return wrapper ? wrapper->frame.get() : nullptr; }
    void OnInit() override;
    void Fill() override;
};

class EmotionNodeDialog : public NodeDialog {
    ZR_CLASS(EmotionNodeDialog, NodeDialog, "EmotionNodeDialog")

public:
    static const std::vector<std::string>& EmotionOptions();

    std::shared_ptr<EmotionNode> node;
    std::shared_ptr<UIWrapper::UIWrapper_EmotionNodeDialog> wrapper;
    // The id of each target option.
    std::vector<std::string> options2id;

    // The shown target of an option: after its first ":" up to the next,
    // without leading blanks ("03:  a:b" gives "a").
    static std::string TagOf(const std::string& option);

protected:
    Node* step() const override { return node.get(); }
    EditMap::Frame* frame() const override { return wrapper ? wrapper->Frame.get() : nullptr; }
    void OnInit() override;
    void Fill() override;
    void OnHide() override;
};

// The other-operation and add-effect dialogs: one list of the step class's
// operators, the chosen text stored in `_operator`.
class EditOtherNodeDialog : public NodeDialog {
    ZR_CLASS(EditOtherNodeDialog, NodeDialog, "EditOtherNodeDialog")

public:
    std::shared_ptr<OtherNode> node;
    std::shared_ptr<UIWrapper::UIWrapper_EditOtherNodeDialog> wrapper;

protected:
    Node* step() const override { return node.get(); }
    EditMap::Frame* frame() const override { return wrapper ? wrapper->Frame.get() : nullptr; }
    void OnInit() override;
    void Fill() override;
};

class AddEffNodeDialog : public NodeDialog {
    ZR_CLASS(AddEffNodeDialog, NodeDialog, "AddEffNodeDialog")

public:
    std::shared_ptr<AddEffNode> node;
    std::shared_ptr<UIWrapper::UIWrapper_AddEffNodeDialog> wrapper;

protected:
    Node* step() const override { return node.get(); }
    EditMap::Frame* frame() const override { return wrapper ? wrapper->Frame.get() : nullptr; }
    void OnInit() override;
    void Fill() override;
};

// Registers the classes above, the condition items, the dialogue option
// row and the other step dialogs.
void RegisterEditorStepDialogClasses();
