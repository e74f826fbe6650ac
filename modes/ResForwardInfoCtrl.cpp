/*
 * Builds a resource's jump button, decides whether it is live, and carries out the press. Show
 * finds or adds the component and runs Init, which fills the references, hooks the click and
 * starts CheckCondition. The outcome is held in passCheck, which OnClick reads.
 */
#include "modes/ResForwardInfoCtrl.h"

#include "engine/error.h"
#include "engine/log.h"
#include "flow/ConditionModule.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "ui/anim/UIUtilities.h"
#include "ui/core/UIRoot.h"
#include "ui/widgets/UIButton.h"

void ResForwardInfoCtrl::RegisterMembers(eng::rt::ClassBuilder<ResForwardInfoCtrl>& c) {
    c.field("forwardDesc", &ResForwardInfoCtrl::forwardDesc);
    c.field("btnImage", &ResForwardInfoCtrl::btnImage);
    c.method("OnClick", &ResForwardInfoCtrl::OnClick);
}

std::shared_ptr<ResForwardInfoCtrl> ResForwardInfoCtrl::Show(eng::Transform* parent,
                                                             std::shared_ptr<JumpToFunctionConfig> config,
                                                             std::function<void()> onClick, bool onShowBtn) {
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(parent, PATH, -1, "", false);
    if (!go) return nullptr;
    // A template that already carries the component keeps it, along with its field references;
    // otherwise one is added and Init looks the references up.
    auto button = HotGameObjectExt::GetHotComponent<ResForwardInfoCtrl>(*go);
    if (!button) button = HotGameObjectExt::AddHotComponent<ResForwardInfoCtrl>(*go);
    button->Init(std::move(config), std::move(onClick), onShowBtn);
    return button;
}

std::string ResForwardInfoCtrl::Label(const std::string& title, const std::string& desc) {
    // "1,2,3" under the title "Shop" gives "Shop:1-2", the third part being dropped; "1" gives
    // "Shop:1".
    const auto parts = LogicUtils::Explode(desc, ",");
    if (parts.size() > 1) return title + ":" + parts[0] + "-" + parts[1];
    return title + ":" + desc;
}

void ResForwardInfoCtrl::Init(std::shared_ptr<JumpToFunctionConfig> data, std::function<void()> onClickCb,
                              bool showOnly) {
    config = std::move(data);
    onClick = std::move(onClickCb);
    onShowBtn = showOnly;
    // Stays false until the condition has answered, so an earlier press does nothing.
    passCheck = false;
    eng::SceneObject& go = *gameObject;
    if (!btnImage) btnImage = go.get<eng::Image>();
    // Only direct children are searched, and the first one with a text wins.
    if (!forwardDesc)
        for (const auto& child : go.children())
            if (auto* text = child->get<eng::Text>()) {
                forwardDesc = text;
                break;
            }
    if (auto* kit = go.get<eng::Button>()) {
        std::weak_ptr<ResForwardInfoCtrl> weak = std::static_pointer_cast<ResForwardInfoCtrl>(shared_from_this());
        // Each call adds another listener, so Init should run once per object.
        kit->on_click.add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClick();
        });
    }
    // Without a row the label keeps the template's text and passCheck stays false, so presses are
    // ignored although the button is not grey.
    if (!config) return;
    if (forwardDesc) forwardDesc->set_text(Label(config->ForwardTitle(), config->ForwardDesc()));
    CheckCondition();
}

void ResForwardInfoCtrl::CheckCondition() {
    if (!config) return;
    const auto& condition = config->ConditionConfig();
    if (!condition) {
        // With no condition a normal button is live at once; a display-only one goes grey and
        // leaves passCheck false.
        if (onShowBtn) DrawGrey();
        else passCheck = true;
        return;
    }
    auto conditions = Modules::ConditionModule();
    if (!conditions) {
        eng::log::error("ResForwardInfoCtrl: no condition module for " + std::to_string(config->ID()));
        DrawGrey();
        return;
    }
    // The answer may come after the button is gone, so the callback holds it weakly.
    std::weak_ptr<ResForwardInfoCtrl> weak = std::static_pointer_cast<ResForwardInfoCtrl>(shared_from_this());
    conditions->CheckById(
        [weak](bool ok) {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            if (self->onShowBtn) {
                self->DrawGrey();
                return;
            }
            self->passCheck = ok;
            if (!ok) self->DrawGrey();
        },
        condition->id);
}

void ResForwardInfoCtrl::DrawGrey() {
    _grey = true;
    if (btnImage) {
        eng::guarded("ResForwardInfoCtrl grey", [&] {
            // The member shares ownership of the new material, keeping it alive while the image
            // refers to it.
            _greyMaterial = CommonButton::NewGrayMaterial();
            btnImage->material = eng::Ref<eng::Material>(*_greyMaterial);
        });
    }
    if (forwardDesc) forwardDesc->set_color(ZRUtilColor::GetColorFromHexWithoutAlpha(kGrayTextColor));
}

void ResForwardInfoCtrl::OnClick() {
    if (!passCheck || !config) return;
    // The jump may change the view and destroy this button: keep what it needs.
    auto keep = config;
    auto callback = onClick;
    if (callback) callback();
    UIRoot::JumpToFunction(std::to_string(keep->ID()));
}
