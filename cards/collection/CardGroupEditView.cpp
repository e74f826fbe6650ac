#include "cards/collection/CardGroupEditView.h"

#include "cards/collection/CardGroupEditScene.h"
#include "engine/log.h"
#include "framework/HotGameObjectExt.h"
#include "services/guidance/GuidanceControllers.h"
#include "ui/core/UIUtils.h"

void CardGroupEditView::RegisterMembers(eng::rt::ClassBuilder<CardGroupEditView>& c) {
    c.static_field("Command", &CardGroupEditView::Command);
}

void CardGroupEditView::OnEnter(Done callback) {
    eng::Ref<eng::SceneObject> scene =
        gameObject ? UIUtils::CreateGameObject(&gameObject->transform(), CardGroupEditScene::kPath) : nullptr;
    if (scene)
        wrapper = HotGameObjectExt::RequireHotComponent<CardGroupEditScene>(*scene);
    else
        eng::log::error(std::string("CardGroupEditView: no scene ") + CardGroupEditScene::kPath);
    if (callback) callback();
}

void CardGroupEditView::OnExit(Done callback) {
    if (!wrapper || IsNone(wrapper)) {
        if (callback) callback();
        return;
    }
    // The exit completes only with a saved deck.
    wrapper->OnSceneWillLeave([callback](bool allow) {
        if (allow && callback) callback();
    });
}

void CardGroupEditView::OnShown() {
    if (wrapper && !IsNone(wrapper)) wrapper->OnSceneForwarded();
}

void CardGroupEditView::SceneGuidance(SpecialSceneGuidanceCtrl& ctrl) {
    if (wrapper && !IsNone(wrapper))
        wrapper->SceneGuidance(ctrl);
    else
        SpecialSceneGuidanceCtrl::EndWithoutScene(ctrl, Command);
}
