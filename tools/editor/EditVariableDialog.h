#pragma once
// The global variable editor and picker: lists the flow system's global
// values ten a page as "0000 : name", renames them and changes how many there
// are on a working copy, and hands the selected index to its caller on apply
// or confirm. Shown with (current index, callback or none).
#include <memory>

#include "flow/core/FlowVariables.h"
#include "framework/ZRCallBack.h"
#include "ui/bindings/generated/EditMap.h"
#include "ui/core/UIDialog.h"

template <>
struct eng::rt::BoxedName<ZRCallBackInt> {
    static std::string full_name() { return "ZRCallBackInt"; }
};

// The number of variables: shown with (current number, callback); confirm
// passes the number last parsed from the field, background and cancel pass
// nothing. Hiding keeps the instance for its owner's next use.
class ChangeVariableRangeDialog : public UIDialog {
    ZR_CLASS(ChangeVariableRangeDialog, UIDialog, "ChangeVariableRangeDialog")

public:
    int origin = 0;
    ZRCallBackInt callback;
    int currentValue = 0;
    std::shared_ptr<UIWrapper::UIWrapper_ChangeVariableRangeDialog> wrapper;

protected:
    void OnInit() override;
    void OnShown() override;

private:
    void OnValueChanged(const std::string& text);
};

class EditVariableDialog : public UIDialog {
    ZR_CLASS(EditVariableDialog, UIDialog, "EditVariableDialog")

public:
    // A typed count beyond this would make a list no designer means to have.
    static constexpr int kMaxCount = 100000;

    int current = 0;
    ZRCallBackInt callback;
    GlobalValueConfig config;
    std::shared_ptr<ChangeVariableRangeDialog> changeVariableRangeDialog;
    std::shared_ptr<UIWrapper::UIWrapper_EditGlobalCommonDialog> wrapper;

    // Copies the working list into the module and reports the selected index.
    void Save();
    void ShowValueDetails();
    // The count dialog's action: refuses a negative count or one over
    // kMaxCount with a log, else resizes the working list.
    void Resize(int count);

protected:
    void OnInit() override;
    void OnShown() override;
    void OnDispose() override;

private:
    void Rename(const std::string& name);
    void MarkDirty();
};
