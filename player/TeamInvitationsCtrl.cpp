/*
 * Puts the invitation alert into the scene and takes it out again: Show adds the template and
 * hands its component the invitation and the close callback, DestroySelf destroys the object.
 */
#include "player/TeamInvitationsCtrl.h"

#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"

std::shared_ptr<TeamInvitationsCtrl> TeamInvitationsCtrl::Show(eng::Transform* parent,
                                                               std::shared_ptr<TeamInvitationData> data,
                                                               std::function<void()> onClose) {
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(parent, PATH);
    if (!go) return nullptr;
    auto ctrl = HotGameObjectExt::RequireHotComponent<TeamInvitationsCtrl>(*go);
    ctrl->CurInvitationData = std::move(data);
    ctrl->onClose = std::move(onClose);
    return ctrl;
}

// Does not call onClose itself.
void TeamInvitationsCtrl::DestroySelf() {
    if (gameObject) eng::destroy(*gameObject.get());
}
