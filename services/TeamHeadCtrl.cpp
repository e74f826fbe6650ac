/*
 * Creates a head object under a parent and attaches the component that holds the team member.
 */
#include "services/TeamHeadCtrl.h"

#include "framework/HotGameObjectExt.h"

std::shared_ptr<TeamHeadCtrl> TeamHeadCtrl::Show(eng::Transform* parent, std::shared_ptr<AdvPlayerData> teamMemberData) {
    eng::Ref<eng::SceneObject> go = eng::SceneObject::create("TeamHead", parent);
    auto head = HotGameObjectExt::AddHotComponent<TeamHeadCtrl>(*go);
    // The caller gets null when no component was attached.
    if (head) head->member = std::move(teamMemberData);
    return head;
}
