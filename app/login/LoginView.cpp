/*
 * Builds the login screen on entry and drops the map behind it on hiding. OnEnter places the
 * template, keeps a weak pointer to its controller and hands it the navigation parameter; OnHide
 * later asks that controller whether the map has to go.
 */
#include "app/login/LoginView.h"

#include "app/login/LogonQuickCtrl.h"
#include "data/ZRResources.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_async.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "ui/Dialogs.h"

void LoginView::RegisterMembers(eng::rt::ClassBuilder<LoginView>& c) { c.static_field("Command", &LoginView::Command); }

void LoginView::OnEnter(Done callback) {
    eng::Ref<eng::SceneObject> go =
        LogicUtils::AddGameObjectChild(gameObject ? &gameObject->transform() : nullptr, LogonManagerCtrl::kTemplate);
    std::shared_ptr<LogonManagerCtrl> ctrl = go ? HotGameObjectExt::GetHotComponent<LogonManagerCtrl>(*go) : nullptr;
    // A template without its controller fails the entry here, before the map is loaded and before
    // the callback runs.
    if (!ctrl) throw eng::InvalidOperationError(std::string("no LogonManagerCtrl on ") + LogonManagerCtrl::kTemplate);
    _wrapper = ctrl;
    if (model) ctrl->ObjParam = model->objParam;
    ZRResources::LoadSceneAB(kMapScenePath);
    eng::Scenes::load(kMapScene, eng::LoadMode::Additive);
    Dialogs::Init();
    if (callback) callback();
}

void LoginView::OnHide() {
    std::shared_ptr<LogonManagerCtrl> ctrl = wrapper();
    std::shared_ptr<LogonQuickCtrl> quick = ctrl && !IsNone(ctrl) ? ctrl->logonQuickCtrl() : nullptr;
    // With the controller or its quick login part gone, the map scene stays loaded.
    if (!quick || !quick->unload()) return;
    for (eng::Scene* scene : eng::Scenes::loaded())
        if (scene->name() == kMapScene) {
            eng::unload_scene_async(*scene);
            return;
        }
}
