/*
 * Keeps one banner for pushed messages, created on demand, and registers the runtime classes of
 * the click tip, the rule dialog and the banner. The static holds only a weak pointer, so a banner
 * that was destroyed is replaced at the next request. Closing merely deactivates the object, which
 * keeps it for reuse.
 */
#include "ui/alerts/ConsumeAndPush.h"

#include "data/ZRResources.h"
#include "framework/HotGameObjectExt.h"
#include "framework/ZRUtils.h"
#include "ui/alerts/ClickTips.h"
#include "ui/alerts/TipBoxes.h"
#include "ui/core/UIUtils.h"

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
    // Switching the object on or off drives OnEnable and OnDisable, so a hidden banner does not
    // follow view changes.
    gameObject->set_active(isShow);
    gameObject->transform().set_as_last_sibling();
    if (labelText) labelText->set_text(ZRUtils::Text(*labelText, msg));
}

void AlertPush::OnClickClose() { Show(false, ""); }

void AlertPush::OnEnable() { UIUtils::AddUIListener(ENG_METHOD(this, AlertPush::OnViewChanged)); }

// Removal names the same object and method as the registration in OnEnable; keep the two alike.
void AlertPush::OnDisable() { UIUtils::RemoveUIListener(ENG_METHOD(this, AlertPush::OnViewChanged)); }

void AlertPush::OnViewChanged(const std::shared_ptr<UIView>&, const std::shared_ptr<UIView>&) {
    // A view opened later would otherwise be drawn over the banner if it shares its parent.
    if (gameObject) gameObject->transform().set_as_last_sibling();
}

void RegisterClickTipAndPushClasses() {
    // CommonClickTipManager and CommonTimerCtrl are plain C++ classes without ZR_CLASS, so they
    // are not registered.
    eng::rt::register_class<CommonTip>();
    eng::rt::register_class<CommonClickTipCtrl>();
    eng::rt::register_class<CommonRuleDialog>();
    eng::rt::register_class<AlertPush>();
}
