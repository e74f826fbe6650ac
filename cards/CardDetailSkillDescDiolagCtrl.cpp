/*
 * Builds the popup's object and rectangle first, then attaches the component and gives it the
 * skill; the caller gets null when no component could be attached.
 */
#include "cards/CardDetailSkillDescDiolagCtrl.h"

#include <utility>

#include "engine/ui/rect.h"
#include "framework/HotGameObjectExt.h"
#include "ui/core/UIRoot.h"

std::shared_ptr<CardDetailSkillDescDiolagCtrl> CardDetailSkillDescDiolagCtrl::Show(std::shared_ptr<SkillInfo> skill) {
    eng::Ref<eng::SceneObject> go = eng::SceneObject::create("CardDetailSkillDescDiolag", UIRootCtrl::DefaultPanel());
    go->add<eng::LayoutRect>();
    auto popup = HotGameObjectExt::AddHotComponent<CardDetailSkillDescDiolagCtrl>(*go);
    if (popup) popup->skill = std::move(skill);
    return popup;
}
