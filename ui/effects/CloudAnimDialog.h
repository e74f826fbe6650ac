#pragma once
// The cloud transition over map changes: clouds close ("Enter"), the caller's
// action swaps the map behind them, and hiding parts them again ("Quit").
// CloudAnimDialog is the long-lived dialog the screens use; CloudAnimDialogCtrl
// is the older form on the older dialog base, made per use.
#include <memory>
#include <string>

#include "engine/anim_events.h"
#include "framework/ZRCallBack.h"
#include "ui/bindings/UIWrapper_EffectDialogs.h"
#include "ui/core/HotBaseDialog.h"
#include "ui/core/UIDialog.h"

class CloudAnimDialog : public UIDialog {
    ZR_CLASS(CloudAnimDialog, UIDialog, "CloudAnimDialog")

public:
    static constexpr float kCoverSeconds = 1;

    eng::Ref<eng::Animator> CloudAnimator;
    std::shared_ptr<UIWrapper::UIWrapper_CloudAnimDialog> wrapper;
    // The loading-mask request held while the clouds close.
    std::string loadingId;

protected:
    void OnInit() override;
    // Input is blocked while the clouds close; the action runs once they have.
    void OnShown() override;
    void DoViewHideAnimation(Done callback) override;

private:
    // The argument of a show; an empty argument list keeps the previous one,
    // which the last hide cleared.
    ZRCallBackVoid showCloseFinished;
};

class CloudAnimDialogCtrl : public HotBaseDialog {
    ZR_CLASS(CloudAnimDialogCtrl, HotBaseDialog, "CloudAnimDialogCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Territory/CloudAnimDialog";

    // From the template's references.
    eng::Ref<eng::Animator> CloudAnimator;

    // A new cloud dialog in front of the screen-space canvas: the clouds close
    // at once and `showCloseFinished` runs 0.9 s later. None without the
    // template or its script.
    static std::shared_ptr<CloudAnimDialogCtrl> Show(ZRCallBackVoid showCloseFinished);
    // The clouds open after 0.2 s; the dialog closes 1 s later.
    void ShowOpenAnim();

private:
    eng::Routine AfterCover(ZRCallBackVoid showCloseFinished);
    eng::Routine Open();
};
