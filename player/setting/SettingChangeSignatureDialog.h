#pragma once
// The signature dialog: sends the text as typed (the server judges it); on
// success toasts 1073, runs the view's refresh and hides. Created once per
// visit of the settings view.
#include <memory>

#include "framework/ZRCallBack.h"
#include "ui/core/UIDialog.h"

namespace UIWrapper {
struct UIWrapper_SettingChangeSignatureDialog;
}

class SettingChangeSignatureDialog : public UIDialog {
    ZR_CLASS(SettingChangeSignatureDialog, UIDialog, "SettingChangeSignatureDialog")

public:
    static constexpr const char* kChangeCmd = "main.logic_player_information.on_changeSignature";

    // Argument 0: run after a change.
    ZRCallBackVoid callback;
    std::shared_ptr<UIWrapper::UIWrapper_SettingChangeSignatureDialog> wrapper;

    void OnClickSure();

protected:
    void OnInit() override;
    // The dialog's own show, then the pop-in of its content.
    void DoViewShonAnimation(Done callback) override;
};
