#pragma once
// The confirmation of spending a resource: a text, the cost with the player's
// own count, Confirm and Cancel over a blurred background, the HUD's resource
// counters in front; a new dialog each time, disposed at its hide.
#include <memory>
#include <string>

#include "framework/ZRCallBack.h"
#include "player/AwardData.h"
#include "ui/bindings/UIWrapper_AlertConsumeDialog.h"
#include "ui/core/UIDialog.h"

class AlertConsumeConfirmDialog : public UIDialog {
    ZR_CLASS(AlertConsumeConfirmDialog, UIDialog, "AlertConsumeConfirmDialog")

public:
    // The dialog, shown over a blurred mask whose click hides it.
    static std::shared_ptr<AlertConsumeConfirmDialog> Show(const std::string& titleContentStr,
                                                           const AwardData& consumeAwardData,
                                                           ZRCallBackVoid onClickOkCb,
                                                           ZRCallBackVoid onClickCancelCb = {});

    // None until the dialog is initialised.
    const std::shared_ptr<UIWrapper::UIWrapper_AlertConsumeDialog>& Wrapper() const { return wrapper; }
    // Confirm: spends only when the player holds at least 1 of the resource
    // (no holding is 0); else toast 163 and the dialog stays.
    void OnClickOk();
    void OnClickCancel();

protected:
    void OnInit() override;
    void OnShown() override;
    void OnHide() override;

private:
    std::string titleContentStr;
    AwardData consumeAwardData;
    ZRCallBackVoid onClickOkCb;
    ZRCallBackVoid onClickCancelCb;
    std::shared_ptr<UIWrapper::UIWrapper_AlertConsumeDialog> wrapper;
};
