#pragma once
// The banner of messages the server pushes during play (one object under the
// default panel, kept the last sibling across view changes). The confirmation
// of spending a resource is player/AlertConsumeConfirmDialog.h.
#include <memory>
#include <string>

#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "ui/core/UIRoot.h"

class AlertPush : public HotBehaviour {
    ZR_CLASS(AlertPush, HotBehaviour, "AlertPush")

public:
    static constexpr const char* kTemplate = "BuildOut/ScenePrefabs/Alerts/AlertPush.prefab";

    // Set on the template.
    eng::Ref<eng::SceneObject> bg1, bg2, bg3;
    eng::Ref<eng::Text> labelText;

    // The banner, made on first use and again after it was destroyed; none
    // when the template, its script or the UI root is missing.
    static std::shared_ptr<AlertPush> inst();
    // Shows (or hides) the banner with `msg`, as the last sibling.
    void Show(bool isShow, const std::string& msg = "");
    void OnClickClose();

private:
    void OnEnable();
    void OnDisable();
    void OnViewChanged(const std::shared_ptr<UIView>& from, const std::shared_ptr<UIView>& to);
};
