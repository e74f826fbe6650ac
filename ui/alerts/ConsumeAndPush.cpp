#include "ui/alerts/ConsumeAndPush.h"

#include "data/ZRResources.h"
#include "framework/HotGameObjectExt.h"
#include "framework/Modules.h"
#include "framework/ZRUtils.h"
#include "player/HeadBannerCtrl.h"
#include "player/ResCostItem.h"
#include "player/ResourceModule.h"
#include "ui/alerts/AlertManager.h"
#include "ui/alerts/ClickTips.h"
#include "ui/alerts/TipBoxes.h"
#include "ui/core/UIUtils.h"

// ---------------------------------------------------------------- consume confirmation

void AlertConsumeConfirmDialog::RegisterMembers(eng::rt::ClassBuilder<AlertConsumeConfirmDialog>& c) {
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
    if (auto bar = HeadBannerCtrl::inst()) bar->ShowResAboveAll();
    if (!wrapper) return;
    wrapper->Text_ContentText->set_text(titleContentStr);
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
    auto held = Modules::Get<ResourceModule>()->Find(
        [type, id](const ResourceModel& r) { return r.r_type == type && r.r_id == id; });
    // At least one unit, whatever the cost's count.
    if (!held || held->r_num < 1) {
        AlertManager::ShowMini(LANG(163));
        return;
    }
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

// ---------------------------------------------------------------- push banner

void AlertPush::RegisterMembers(eng::rt::ClassBuilder<AlertPush>& c) {
    c.field("bg1", &AlertPush::bg1);
    c.field("bg2", &AlertPush::bg2);
    c.field("bg3", &AlertPush::bg3);
    c.field("labelText", &AlertPush::labelText);
    c.method("OnClickClose", &AlertPush::OnClickClose);
}

std::shared_ptr<AlertPush> AlertPush::inst() {
    struct Tag;
    std::weak_ptr<AlertPush>& instance = eng::reset_static<std::weak_ptr<AlertPush>, Tag>();
    if (auto live = instance.lock(); live && !IsNone(live)) return live;
    auto ctrl = UIRootCtrl::inst();
    if (!ctrl || !ctrl->defaultPanel) return nullptr;
    // A missing template is logged here, and no banner shows.
    if (!ZRResources::Load<eng::SceneObject>(kTemplate, true)) return nullptr;
    eng::Ref<eng::SceneObject> go = UIUtils::CreateGameObject(&ctrl->defaultPanel->transform(), kTemplate);
    go->transform().set_local_position({});
    go->transform().set_local_scale(eng::Vec3::one());
    auto banner = HotGameObjectExt::GetHotComponent<AlertPush>(*go);
    instance = banner;
    return banner;
}

void AlertPush::Show(bool isShow, const std::string& msg) {
    if (!gameObject) return;
    gameObject->set_active(isShow);
    gameObject->transform().set_as_last_sibling();
    if (labelText) labelText->set_text(ZRUtils::Text(*labelText, msg));
}

void AlertPush::OnClickClose() { Show(false, ""); }

void AlertPush::OnEnable() { UIUtils::AddUIListener(ENG_METHOD(this, AlertPush::OnViewChanged)); }

void AlertPush::OnDisable() { UIUtils::RemoveUIListener(ENG_METHOD(this, AlertPush::OnViewChanged)); }

void AlertPush::OnViewChanged(const std::shared_ptr<UIView>&, const std::shared_ptr<UIView>&) {
    if (gameObject) gameObject->transform().set_as_last_sibling();
}

void RegisterClickTipAndPushClasses() {
    eng::rt::register_class<CommonTip>();
    eng::rt::register_class<CommonClickTipCtrl>();
    eng::rt::register_class<CommonRuleDialog>();
    eng::rt::register_class<AlertConsumeConfirmDialog>();
    eng::rt::register_class<AlertPush>();
}
