/*
 * Loads the city scene prefab under the view's own object and drives the scene's controller
 * through the view's life. OnEnter finds the controller and gives it its data, OnShown forwards
 * the display to it, and OnHide tells it that the scene is going. The shared wrapper pointer links
 * these steps and stays null when the prefab does not load, so the later steps test it first.
 */
#include "modes/maincity/MainCityView.h"

#include "app/state/LoginHooks.h"
#include "app/state/ProcessState.h"
#include "engine/log.h"
#include "engine/ui/rect.h"
#include "framework/HotGameObjectExt.h"
#include "framework/ZRTimeStatistic.h"
#include "modes/ModeDialogs.h"
#include "modes/maincity/MainCityTMSceneCtrl.h"
#include "services/guidance/GuidanceControllers.h"
#include "services/social/chat/MainSceneMiniChatDialog.h"
#include "services/reddot/RedDotManager.h"
#include "ui/Dialogs.h"
#include "ui/core/UIUtils.h"

void MainCityView::RegisterMembers(eng::rt::ClassBuilder<MainCityView>& c) {
    c.static_field("Command", &MainCityView::Command);
}

void MainCityView::OnEnter(Done callback) {
    eng::Ref<eng::SceneObject> scene = UIUtils::CreateGameObject(&gameObject->transform(), kScenePath);
    if (scene) {
        if (auto* rect = scene->get<eng::LayoutRect>()) rect->set_size_delta({0, 0});
        wrapper = HotGameObjectExt::RequireHotComponent<MainCityTMSceneCtrl>(*scene);
        // Set before OnSceneCreated, so the controller can already read its data and view there.
        // Without a model the view's own command and an empty parameter are used.
        wrapper->sceneData = SceneData{model ? model->cmd : std::string(Command), false,
                                       model ? model->objParam : eng::rt::Any()};
        // The controller stores this as a weak pointer, so view and controller do not keep each
        // other alive.
        wrapper->view = std::static_pointer_cast<UIView>(shared_from_this());
        wrapper->OnSceneCreated();
    } else {
        eng::log::error(std::string("MainCityView: no scene ") + kScenePath);
    }
    RedDotManager::huangLing().UpdateValue(false, 1);
    // Runs after a failed load too, so navigation is not left waiting.
    if (callback) callback();
}

void MainCityView::OnShown() {
    ZRTimeStatistic timeObj("主城 OnSceneForwarded");
    if (wrapper) wrapper->OnSceneForwarded(timeObj);
    if (auto mini = MainSceneMiniChatDialog::Instance()) mini->OpenMiniChat();
    timeObj.Record("OpenMiniChat");
    timeObj.Record("other2");
    // A purchase the game server never confirmed is sent again on each visit.
    if (ProcessState::isOversea()) LoginHooks::inst().restoreGooglePay();
    timeObj.Record("CheckRestoreGooglePay");
    timeObj.Print(false);
}

void MainCityView::OnHide() {
    if (auto footer = Dialogs::MainCityFooterDialog(); footer && !IsNone(footer)) footer->Hide();
    if (auto mini = MainSceneMiniChatDialog::Instance()) mini->CloseMiniChat();
    if (wrapper) wrapper->OnSceneWillDestroy();
}

void MainCityView::SceneGuidance(SpecialSceneGuidanceCtrl& ctrl) { SpecialSceneGuidanceCtrl::EndWithoutScene(ctrl, "MainCity"); }
