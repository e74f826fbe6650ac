#include "services/guidance/GuidanceSystemManager.h"

#include <algorithm>

#include "engine/crypto.h"
#include "engine/ui/rect.h"
#include "ui/anim/UIUtilities.h"
#include "ui/core/UIRoot.h"

bool GuidanceSystemManager::IsAllForceGuidanceFinished() const {
    for (const auto& [id, steps] : GuidanceRecordDic)
        if (!steps.empty() && steps.front() && !steps.front()->TriggerByFunctionUnlock()) return false;
    return true;
}

std::string GuidanceSystemManager::ShowMask() {
    std::string token = eng::crypto::new_guid();
    _dicWaitUUID.push_back(token);
    if (!maskContent) {
        maskContent = eng::SceneObject::create(kMaskContentName, UIRootCtrl::DefaultPanel());
        maskContent->add<eng::LayoutRect>();
        maskContent->add<Empty4Raycast>();
    }
    eng::SceneObject& go = *maskContent;
    go.set_active(true);
    go.transform().set_as_last_sibling();
    if (auto* rect = go.get<eng::LayoutRect>()) rect->stretch_over_parent();
    go.transform().set_local_scale(eng::Vec3::one());
    return token;
}

void GuidanceSystemManager::HideMask(const std::string& token) {
    if (token.empty()) return;
    auto it = std::find(_dicWaitUUID.begin(), _dicWaitUUID.end(), token);
    if (it != _dicWaitUUID.end()) _dicWaitUUID.erase(it);
    if (_dicWaitUUID.empty()) HideMaskForce();
}

void GuidanceSystemManager::HideMaskForce() {
    _dicWaitUUID.clear();
    if (maskContent) eng::destroy(*maskContent.get());
    maskContent = {};
}
