/*
 * Builds the deck edit scene from its template under the view's own object and passes the view's
 * life cycle on to it: entering creates it, showing forwards it, and exiting waits for its save.
 * The pointer set on entry is tested before each use, so a view left without a scene still enters
 * and exits, and a tutorial step is then ended through the static fallback.
 */
#include "cards/collection/CardGroupEditView.h"

#include "cards/collection/CardGroupEditScene.h"
#include "engine/error.h"
#include "engine/log.h"
#include "framework/HotGameObjectExt.h"
#include "services/guidance/GuidanceControllers.h"
#include "ui/core/UIUtils.h"

void CardGroupEditView::RegisterMembers(eng::rt::ClassBuilder<CardGroupEditView>& c) {
    c.static_field("Command", &CardGroupEditView::Command);
}

void CardGroupEditView::OnEnter(Done callback) {
    // A view whose template does not load shows nothing; navigation goes on.
    try {
        eng::Ref<eng::SceneObject> scene =
            gameObject ? UIUtils::CreateGameObject(&gameObject->transform(), CardGroupEditScene::kPath) : nullptr;
        if (scene) wrapper = HotGameObjectExt::RequireHotComponent<CardGroupEditScene>(*scene);
    } catch (const eng::Exception& e) {
        eng::log::error(std::string("CardGroupEditView: ") + e.message());
    }
    if (!wrapper) eng::log::error(std::string("CardGroupEditView: no scene ") + CardGroupEditScene::kPath);
    if (callback) callback();
}

void CardGroupEditView::OnExit(Done callback) {
    if (!wrapper || IsNone(wrapper)) {
        if (callback) callback();
        return;
    }
    // The exit completes only with a saved deck.
    wrapper->OnSceneWillLeave([callback](bool allow) {
        // A false answer is dropped without calling back, so the exit stays pending until the
        // scene answers true.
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
