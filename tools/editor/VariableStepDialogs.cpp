/*
 * Binds each variable step's fields to its dialog's widgets. Every OnInit makes the wrapper first,
 * then adds the handlers that write into `node`, then wires the frame; Fill later shows the node's
 * values through those same widgets. The two dialogs that edit a variable's index share one
 * template function for picking it, while the other two need only a text field or a fixed list.
 */
#include "tools/editor/VariableStepDialogs.h"

namespace {

// Btn_id and Btn_conds of the two variable dialogs open the picker; a pick
// stores the index, shows its label and enables Apply.
template <class D>
void InitVariablePick(D& dialog) {
    std::weak_ptr<HotBehaviour> self = dialog.weak_from_this();
    auto pick = [self] {
        auto d = std::dynamic_pointer_cast<D>(self.lock());
        if (!d || IsNone(d) || !d->node) return;
        NodeDialog::PickVariable(d->node->index, [self](int index) {
            // Checked a second time because the picker calls back later, when this dialog may be
            // gone or without its step.
            auto picked = std::dynamic_pointer_cast<D>(self.lock());
            if (!picked || IsNone(picked) || !picked->node) return;
            picked->node->index = index;
            // Setting the label stores nothing by itself; the index was written to the node just
            // above.
            if (picked->wrapper->Text_id) picked->wrapper->Text_id->set_text(NodeDialog::VariableLabel(index));
            picked->SetDirty();
        });
    };
    if (dialog.wrapper->Btn_id) dialog.wrapper->Btn_id->on_click.add_listener(pick);
    if (dialog.wrapper->Btn_conds) dialog.wrapper->Btn_conds->on_click.add_listener(pick);
}

}  // namespace

void ChangeValueNodeDialog::RegisterMembers(eng::rt::ClassBuilder<ChangeValueNodeDialog>&) {
    UIParamAttribute::Mark(0, &ChangeValueNodeDialog::node, "node");
}

void ChangeValueNodeDialog::OnInit() {
    wrapper = MakeEditorDialogWrapper<UIWrapper::UIWrapper_ChangeValueNodeDialog>(*this);
    if (!wrapper) return;
    InitVariablePick(*this);
    // Text that is no whole number, such as "-" while typing "-5", leaves node->value at its last
    // good number.
    NumberField<ChangeValueNodeDialog>(wrapper->InputField_value.get(),
                                       [](ChangeValueNodeDialog& d, int v) { d.node->value = v; });
    InitFrame();
}

void ChangeValueNodeDialog::Fill() {
    if (wrapper->Text_id) wrapper->Text_id->set_text(VariableLabel(node->index));
    ShowNumber(wrapper->InputField_value.get(), node->value);
}

void ExpandChangeValueNodeDialog::RegisterMembers(eng::rt::ClassBuilder<ExpandChangeValueNodeDialog>&) {
    UIParamAttribute::Mark(0, &ExpandChangeValueNodeDialog::node, "node");
}

void ExpandChangeValueNodeDialog::OnInit() {
    wrapper = MakeEditorDialogWrapper<UIWrapper::UIWrapper_ExpandChangeValueNodeDialog>(*this);
    if (!wrapper) return;
    // The position is what node->symbol stores: 0 adds, 1 subtracts, 2 inverts, 3 is exclusive or.
    // Reordering the list would change the meaning of existing steps.
    algorithm = {"加(+)", "减(-)", "取反(~)", "异或(^)"};
    InitVariablePick(*this);
    // Choosing an operator alone does not enable Apply.
    FixedList<ExpandChangeValueNodeDialog>(
        wrapper->Dropdown_options.get(), algorithm, [](ExpandChangeValueNodeDialog& d, int symbol) { d.node->symbol = symbol; },
        false);
    NumberField<ExpandChangeValueNodeDialog>(wrapper->InputField_value.get(),
                                             [](ExpandChangeValueNodeDialog& d, int v) { d.node->OperationValue = v; });
    InitFrame();
}

void ExpandChangeValueNodeDialog::Fill() {
    // Both values are read before any widget is touched, because showing the list can run the
    // handler that writes node->symbol: a symbol of 9 is shown as option 3 and stored back as 3.
    const int symbol = node->symbol, operand = node->OperationValue;
    if (wrapper->Text_id) wrapper->Text_id->set_text(VariableLabel(node->index));
    ShowIndex(wrapper->Dropdown_options.get(), symbol);
    ShowNumber(wrapper->InputField_value.get(), operand);
}

void JudgeNodeDialog::RegisterMembers(eng::rt::ClassBuilder<JudgeNodeDialog>&) {
    UIParamAttribute::Mark(0, &JudgeNodeDialog::node, "node");
}

void JudgeNodeDialog::OnInit() {
    wrapper = MakeEditorDialogWrapper<UIWrapper::UIWrapper_CommonNodeDialog>(*this);
    if (!wrapper) return;
    // Each edit is stored as typed, the empty text included; whether such a condition exists is
    // not checked here.
    TextField<JudgeNodeDialog>(wrapper->InputField_id.get(), [](JudgeNodeDialog& d, const std::string& text) { d.node->id = text; });
    InitFrame();
}

void JudgeNodeDialog::Fill() { ShowText(wrapper->InputField_id.get(), node->id); }

void SwitchNodeDialog::RegisterMembers(eng::rt::ClassBuilder<SwitchNodeDialog>&) {
    UIParamAttribute::Mark(0, &SwitchNodeDialog::node, "node");
}

void SwitchNodeDialog::OnInit() {
    wrapper = MakeEditorDialogWrapper<UIWrapper::UIWrapper_SwitchNodeDialog>(*this);
    if (!wrapper) return;
    // The list index is cast straight to ToggleValue, so the four letters must stay in the order
    // of the enum's values 0 to 3.
    FixedList<SwitchNodeDialog>(wrapper->Dropdown_toggleValue.get(), {"A", "B", "C", "D"},
                                [](SwitchNodeDialog& d, int index) { d.node->toggle = static_cast<ToggleValue>(index); });
    InitFrame();
}

// A toggle outside 0 to 3 is shown as the nearest end of the list, and the node takes that value.
void SwitchNodeDialog::Fill() { ShowIndex(wrapper->Dropdown_toggleValue.get(), static_cast<int>(node->toggle)); }

void RegisterVariableStepDialogClasses() {
    eng::rt::register_class<ChangeValueNodeDialog>();
    eng::rt::register_class<ExpandChangeValueNodeDialog>();
    eng::rt::register_class<JudgeNodeDialog>();
    eng::rt::register_class<SwitchNodeDialog>();
}
