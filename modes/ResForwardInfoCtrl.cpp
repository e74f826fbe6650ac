#include "modes/ResForwardInfoCtrl.h"

#include "engine/ui/widgets.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "ui/core/UIRoot.h"

void ResForwardInfoCtrl::RegisterMembers(eng::rt::ClassBuilder<ResForwardInfoCtrl>& c) {
    c.method("OnClickForward", &ResForwardInfoCtrl::OnClickForward);
}

std::shared_ptr<ResForwardInfoCtrl> ResForwardInfoCtrl::Show(eng::Transform* parent,
                                                             std::shared_ptr<JumpToFunctionConfig> config,
                                                             std::function<void()> onClick, bool onShowBtn) {
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(parent, PATH, -1, "", false);
    if (!go) return nullptr;
    auto button = HotGameObjectExt::GetHotComponent<ResForwardInfoCtrl>(*go);
    if (!button) button = HotGameObjectExt::AddHotComponent<ResForwardInfoCtrl>(*go);
    button->config = std::move(config);
    button->onClick = std::move(onClick);
    button->onShowBtn = onShowBtn;
    if (auto* kit = go->get<eng::Button>()) {
        std::weak_ptr<ResForwardInfoCtrl> weak = button;
        kit->on_click.add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickForward();
        });
    }
    return button;
}

void ResForwardInfoCtrl::OnClickForward() {
    if (!config) return;
    // The jump may change the view and destroy this button: keep what it needs.
    auto keep = config;
    auto callback = onClick;
    if (callback) callback();
    UIRoot::JumpToFunction(std::to_string(keep->ID()));
}
