/*
 * Connects the signature dialog's confirm button to the request that changes the signature. OnInit
 * binds the template's widgets and the button, and OnClickSure reads the field and sends it. A
 * success ends in a toast, the caller's callback and hiding, while an error leaves the dialog
 * open.
 */
#include "player/setting/SettingChangeSignatureDialog.h"

#include "engine/log.h"
#include "net/RpcClient.h"
#include "ui/alerts/AlertManager.h"
#include "ui/bindings/generated/SettingNew.h"
#include "ui/core/UIUtils.h"
#include "ui/widgets/UIButton.h"

namespace {
constexpr int kSignatureChanged = 1073;
constexpr float kSignatureToastSeconds = 1.7f;
}  // namespace

void SettingChangeSignatureDialog::RegisterMembers(eng::rt::ClassBuilder<SettingChangeSignatureDialog>& c) {
    UIParamAttribute::Mark(0, &SettingChangeSignatureDialog::callback, "callback");
    c.method("OnClickSure", &SettingChangeSignatureDialog::OnClickSure);
}

// Without a wrapper no listener is added, and OnClickSure checks the wrapper again because it is
// also registered by name.
void SettingChangeSignatureDialog::OnInit() {
    wrapper = UIWrapper::UIWrapper_SettingChangeSignatureDialog::CreateWrapper(&content().transform());
    if (!wrapper) return;
    std::weak_ptr<SettingChangeSignatureDialog> weak =
        std::static_pointer_cast<SettingChangeSignatureDialog>(shared_from_this());
    if (auto sure = wrapper->SureBtn.lock(); sure && !IsNone(sure))
        sure->onClick().add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickSure();
        });
}

// The pop-in starts when the base class reports its show as done. The callback is called even if
// the dialog has gone by then, so whoever waits for the show is not left hanging, and it does not
// wait for the pop-in to finish.
void SettingChangeSignatureDialog::DoViewShonAnimation(Done callback) {
    std::weak_ptr<SettingChangeSignatureDialog> weak =
        std::static_pointer_cast<SettingChangeSignatureDialog>(shared_from_this());
    UIDialog::DoViewShonAnimation([weak, callback = std::move(callback)] {
        if (auto self = weak.lock(); self && !IsNone(self)) UIUtils::PopupDialog(self->content(), [] {});
        if (callback) callback();
    });
}

void SettingChangeSignatureDialog::OnClickSure() {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc || !wrapper) return;
    const std::string text = wrapper->InputField_Signature ? wrapper->InputField_Signature->text() : "";
    std::weak_ptr<SettingChangeSignatureDialog> weak =
        std::static_pointer_cast<SettingChangeSignatureDialog>(shared_from_this());
    rpc->RpcWait(
        kChangeCmd, eng::Json{{"signature", text}}, ZRCallBackobject([weak](const eng::Json&) {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            AlertManager::ShowMini(self->LANG(kSignatureChanged), kSignatureToastSeconds);
            // The callback is optional and runs before Hide, while the dialog is still showing.
            if (self->callback) self->callback();
            self->Hide();
        }),
        ZRCallBackString([](const std::string& error) { AlertManager::ShowMini(error, kSignatureToastSeconds); }));
}
