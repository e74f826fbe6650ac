#pragma once
// The form of one flow of a unit: name key, trigger, preview, flags, marker
// bits, the inline condition items and the nested step list. Every change is
// written straight into the flow it is bound with, which belongs to the unit
// dialog's working copy. Steps are edited through a copy and their kind's
// dialog; new steps come from the kind picker `NodeSelectDialog`.
#include <memory>
#include <string>
#include <vector>

#include "engine/delegate.h"
#include "flow/core/Flow.h"
#include "ui/bindings/generated/EditMap.h"
#include "ui/core/UIDialog.h"
#include "tools/editor/EditMapWidgets.h"

// Hands a new, configured step back to the flow page.
using NodeCallBack = eng::Delegate<void(std::shared_ptr<Node>)>;

template <>
struct eng::rt::BoxedName<NodeCallBack> {
    static std::string full_name() { return "NodeCallBack"; }
};

// The edit dialog's class name of a step's kind; "" for the kinds without
// one (branch markers, code steps, the random branch).
std::string NodeDialogName(const Node& node);
// A new step of `node`'s kind filled from its JSON.
std::shared_ptr<Node> CopyNode(const Node& node);
// Makes the edit dialog `dialog` names and shows it modally on `node`;
// `done` runs at each of its callbacks. False (logged) when the editor has
// not made that dialog.
bool ShowNodeDialog(const std::string& dialog, const std::shared_ptr<Node>& node, std::function<void()> done);

// One row of the step list: a step, or the end of a nesting level.
struct EventData {
    int index = 0;  // the step's position; for a marker, where a step inserted there goes
    int level = 0;
    bool exist = false;
    bool enable = true;
    std::string log;
};

class FlowDetailsPage : public UIBase {
    ZR_CLASS(FlowDetailsPage, UIBase, "FlowDetailsPage")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/EditMap/FlowDetailsPage";
    static constexpr const char* kEndMarker = "◆";
    // The trigger options, by `FlowTrigger` value.
    static const std::vector<std::string>& TriggerLabels();
    // The nine marker toggles' bits of `ui`, in the template's order.
    static const std::vector<int>& MarkerBits();

    std::shared_ptr<Flow> flow;
    std::shared_ptr<UIWrapper::UIWrapper_FlowDetailsPage> wrapper;
    std::vector<EventData> events;

    static std::vector<EventData> GetEvents(const Flow& flow);
    void ShowEvents();
    void CreateConditionItem(const std::shared_ptr<Condition>& condition);

    // The row actions (a double-click on a row runs EditRow).
    void EditRow(int row);
    void InsertAt(int row, bool fromMarker);
    void InsertSelected();
    void DeleteSelected();
    void PickImage();

protected:
    void OnCreate() override;
    void OnBind() override;

private:
    void RenderRow(int index, UIBase* item);
    void ShowName();
    void ShowPreview(const std::string& image);
    eng::Toggle* MarkerToggle(size_t i) const;
    int RowCount() const { return static_cast<int>(events.size()); }
    UIGrid* grid() const;
};

// The step kind picker: lists the step kinds, makes a step of the chosen kind
// and shows its edit dialog; that dialog's callbacks reach `callback`.
class NodeSelectDialog : public UIDialog {
    ZR_CLASS(NodeSelectDialog, UIDialog, "NodeSelectDialog")

public:
    static constexpr const char* kTitle = "事件类型";
    NodeCallBack callback;
    std::vector<std::string> keys;
    std::shared_ptr<UIWrapper::UIWrapper_NodeSelectDialog> wrapper;

    // The kinds offered, in the factory's order.
    static std::vector<std::string> Kinds();
    void Choose(int index);

protected:
    void OnInit() override;
    void OnShown() override;
};

// The tab and option buttons of the editor's templates: radio buttons whose
// mark follows the state. The option button finds its mark as the child
// "selected"; the tab button's comes from its template.
class FlowTabButton : public EditMap::RadioButton {
    ZR_CLASS(FlowTabButton, EditMap::RadioButton, "FlowTabButton")

protected:
    // The up/down rule on the current state; other states leave the mark.
    void OnCreate() override;
};

class OptionButton : public EditMap::RadioButton {
    ZR_CLASS(OptionButton, EditMap::RadioButton, "OptionButton")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/EditMap/OptionButton";

protected:
    void OnCreate() override;
};
