/*
 * Asks the player to confirm a spend and reports the choice through callbacks; the spending itself
 * is left to the confirm callback. Show passes the texts, cost and callbacks as an argument list
 * whose positions RegisterMembers ties to the fields. OnInit binds the widgets, OnShown fills them
 * and connects the buttons, and both buttons lead to Hide, after which OnHide gives the HUD its
 * counters back and disposes the dialog.
 */
#include "player/AlertConsumeConfirmDialog.h"

#include "framework/Modules.h"
#include "player/HeadBannerCtrl.h"
#include "player/ResCostItem.h"
#include "player/ResourceModule.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIUtils.h"

void AlertConsumeConfirmDialog::RegisterMembers(eng::rt::ClassBuilder<AlertConsumeConfirmDialog>& c) {
    // The numbers are positions in the list built by Show: 0 the text, 1 the cost, 2 and 3 the
    // callbacks. Reordering one side means reordering the other.
    UIParamAttribute::Mark(0, &AlertConsumeConfirmDialog::titleContentStr, "titleContentStr");
    UIParamAttribute::Mark(1, &AlertConsumeConfirmDialog::consumeAwardData, "consumeAwardData");
    UIParamAttribute::Mark(2, &AlertConsumeConfirmDialog::onClickOkCb, "onClickOkCb");
    UIParamAttribute::Mark(3, &AlertConsumeConfirmDialog::onClickCancelCb, "onClickCancelCb");
    c.method("OnClickOk", &AlertConsumeConfirmDialog::OnClickOk);
    c.method("OnClickCancel", &AlertConsumeConfirmDialog::OnClickCancel);
}

std::shared_ptr<AlertConsumeConfirmDialog> AlertConsumeConfirmDialog::Show(const std::string& titleContentStr,
                                                                         const AwardData& consumeAwardData,
                                                                         ZRCallBackVoid onClickOkCb,
                                                                         ZRCallBackVoid onClickCancelCb) {
    auto dialog = UIDialog::CreateDialog<AlertConsumeConfirmDialog>();
    if (!dialog) return nullptr;
    // Takes its value by copy, so the boxed cost is independent of the caller's object.
    auto box = [](auto value) {
        using T = decltype(value);
        return eng::rt::Any::boxed(std::make_shared<T>(std::move(value)), eng::rt::type_of<T>());
    };
    const eng::rt::Args args{eng::rt::Any(titleContentStr), box(consumeAwardData), box(std::move(onClickOkCb)),
                             box(std::move(onClickCancelCb))};
    UIUtils::ShowBlur(dialog, &args);
    return dialog;
}

void AlertConsumeConfirmDialog::OnInit() {
    // Binding throws for a missing template or child: the dialog is then unusable.
    wrapper = UIWrapper::UIWrapper_AlertConsumeDialog::CreateWrapper(transform.get());
    wrapper->Text_CanleButtonText->set_text(LANG(198));
    wrapper->Text_ConfirmButtonText->set_text(LANG(199));
}

void AlertConsumeConfirmDialog::OnShown() {
    // Paired with RecoverRes in OnHide. It comes before the wrapper test because OnHide has no
    // such test either.
    if (auto bar = HeadBannerCtrl::inst()) bar->ShowResAboveAll();
    if (!wrapper) return;
    wrapper->Text_ContentText->set_text(titleContentStr);
    // A strong pointer in the listeners could keep the dialog alive through its own buttons; with
    // a weak one, a click after its end does nothing.
    std::weak_ptr<AlertConsumeConfirmDialog> weak =
        std::static_pointer_cast<AlertConsumeConfirmDialog>(shared_from_this());
    wrapper->Btn_CofirmBtn->on_click.add_listener([weak] {
        if (auto self = weak.lock()) self->OnClickOk();
    });
    wrapper->Btn_CanleBtn->on_click.add_listener([weak] {
        if (auto self = weak.lock()) self->OnClickCancel();
    });
    ResCostItem::Show(&wrapper->GO_CostContainer->transform(), consumeAwardData, false, true, true, true);
}

void AlertConsumeConfirmDialog::OnClickOk() {
    const int type = static_cast<int>(consumeAwardData.ResType);
    const int id = consumeAwardData.ResId;
    // Looked up at the click, so a holding that changed while the dialog was open is seen.
    auto held = Modules::Get<ResourceModule>()->Find(
        [type, id](const ResourceModel& r) { return r.r_type == type && r.r_id == id; });
    // At least one unit, whatever the cost's count.
    if (!held || held->r_num < 1) {
        AlertManager::ShowMini(LANG(163));
        return;
    }
    // Runs before Hide, because OnHide disposes the dialog that owns the callback.
    if (onClickOkCb) onClickOkCb();
    Hide();
}

void AlertConsumeConfirmDialog::OnClickCancel() {
    if (onClickCancelCb) onClickCancelCb();
    Hide();
}

void AlertConsumeConfirmDialog::OnHide() {
    if (auto bar = HeadBannerCtrl::inst()) bar->RecoverRes();
    Dispose();
}
