#pragma once
// The dialog that binds a guest account to a sign-in, opened from the settings
// view while the account is unbound. Its buttons follow the operating system;
// their work is GuestTriggerFunc's.
#include <memory>

#include "framework/ZRCallBack.h"
#include "ui/core/UIDialog.h"

namespace UIWrapper {
struct UIWrapper_GuestBindDialog;
}

class GuestBindDialog : public UIDialog {
    ZR_CLASS(GuestBindDialog, UIDialog, "GuestBindDialog")

public:
    // Argument 0: run after a successful binding.
    ZRCallBackVoid callBack1;
    // Hides the dialog; set when it is created.
    ZRCallBackVoid callback2;
    std::shared_ptr<UIWrapper::UIWrapper_GuestBindDialog> wrapper;

protected:
    void OnInit() override;
    void OnShown() override;
};
