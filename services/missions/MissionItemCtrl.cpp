/*
 * Makes a row from a template, labels it and ties its toggle to the parent's toggle group. Create
 * only instantiates the row; Init must follow to supply the type and callback, after which
 * switching the toggle on hands that type back to the caller.
 */
#include "services/missions/MissionItemCtrl.h"

#include "engine/log.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/ZRUtils.h"

void MissionItemCtrl::RegisterMembers(eng::rt::ClassBuilder<MissionItemCtrl>& c) {
    c.field("Title", &MissionItemCtrl::Title);
    c.field("NormalImg", &MissionItemCtrl::NormalImg);
    c.field("PressedImg", &MissionItemCtrl::PressedImg);
    c.field("RedPoint", &MissionItemCtrl::RedPoint);
    c.field("ItemToggle", &MissionItemCtrl::ItemToggle);
}

std::shared_ptr<MissionItemCtrl> MissionItemCtrl::Create(eng::Transform* parentTrans) {
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(parentTrans, kTemplate);
    if (!go) return nullptr;
    return HotGameObjectExt::GetHotComponent<MissionItemCtrl>(*go);
}

// Call once per row: each call that reaches the end adds another listener, so after two calls one
// switch-on would run the callback twice.
void MissionItemCtrl::Init(const std::string& type, const std::string& name, ClickCallBack clickCallBack,
                           const std::string& redPointInfo) {
    (void)redPointInfo;
    _type = type;
    _callBack = std::move(clickCallBack);
    if (Title) Title->set_text(ZRUtils::Text(*Title, name));
    eng::Transform* parent = gameObject ? gameObject->transform().parent() : nullptr;
    eng::ToggleGroup* group = parent ? parent->owner().get<eng::ToggleGroup>() : nullptr;
    if (!group) {
        eng::log::warning(kNoGroup);
        return;
    }
    if (!ItemToggle) return;
    ItemToggle->set_group(group);
    // The toggle keeps this listener, so it holds the row weakly; a change arriving after the row
    // is gone does nothing.
    std::weak_ptr<MissionItemCtrl> weak = std::static_pointer_cast<MissionItemCtrl>(shared_from_this());
    ItemToggle->on_value_changed.add_listener([weak](bool on) {
        if (auto self = weak.lock()) self->OnToggle(on);
    });
}

// Switching off only hides the pressed image; the callback runs for the row switched on.
void MissionItemCtrl::OnToggle(bool on) {
    if (PressedImg) PressedImg->owner().set_active(on);
    if (on && _callBack) _callBack(_type);
}
