#pragma once
// Two small alerts that are ordinary framework widgets: the confirmation of
// spending a resource (a text, the cost with the player's own count, Confirm
// and Cancel over a blurred background, the HUD's resource counters in
// front; a new dialog each time, disposed at its hide), and the banner of
// messages the server pushes during play (one object under the default
// panel, kept the last sibling across view changes).
#include <memory>
#include <string>

#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "framework/ZRCallBack.h"
#include "player/AwardData.h"
#include "ui/bindings/UIWrapper_AlertConsumeDialog.h"
#include "ui/core/UIDialog.h"
#include "ui/core/UIRoot.h"

class AlertConsumeConfirmDialog : public UIDialog {
    ZR_CLASS(AlertConsumeConfirmDialog, UIDialog, "AlertConsumeConfirmDialog")

public:
    // The dialog, shown over a blurred mask whose click hides it.
    static std::shared_ptr<AlertConsumeConfirmDialog> Show(const std::string& titleContentStr,
                                                           const AwardData& consumeAwardData,
                                                           ZRCallBackVoid onClickOkCb,
                                                           ZRCallBackVoid onClickCancelCb = {});

    // None until the dialog is initialised.
    const std::shared_ptr<UIWrapper::UIWrapper_AlertConsumeDialog>& Wrapper() const { return wrapper; }
    // Confirm: spends only when the player holds at least 1 of the resource
    // (no holding is 0); else toast 163 and the dialog stays.
    void OnClickOk();
    void OnClickCancel();

protected:
    void OnInit() override;
    void OnShown() override;
    void OnHide() override;

private:
    std::string titleContentStr;
    AwardData consumeAwardData;
    ZRCallBackVoid onClickOkCb;
    ZRCallBackVoid onClickCancelCb;
    std::shared_ptr<UIWrapper::UIWrapper_AlertConsumeDialog> wrapper;
};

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
