#pragma once
// The unlock notices: the dialog base and the three notice dialogs, the row
// that shows one function in them, and the upcoming-unlock icon of the top
// HUD bar. A notice is an older dialog on the default panel, so every open
// one is in the open-dialog registry; the tutorial drives it through the
// base's hooks.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/ZRSqlite.h"
#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "services/unlocks/FunctionUnlockConfigData.h"
#include "ui/core/HotBaseDialog.h"

class FunctionUnlockItemCtrl;

// How a notice ended: false when the player took the go button, true when the
// dialog finished closing.
using FunctionUnlockCompleted = std::function<void(bool)>;

class FunctionUnlockDialogBaseCtrl : public HotBaseDialog {
    ZR_CLASS_NO_MEMBERS(FunctionUnlockDialogBaseCtrl, HotBaseDialog, "FunctionUnlockDialogBaseCtrl")

public:
    // The records the dialog shows, in display order.
    FunctionUnlockConfigList allFunctionUnlockConfigDatas;
    // Their rows, in the same order.
    std::vector<std::shared_ptr<FunctionUnlockItemCtrl>> allFunctionUnlockItemCtrls;

    FunctionUnlockConfigList AllFunctionUnlockConfigDatas() const { return allFunctionUnlockConfigDatas; }
    std::vector<std::shared_ptr<FunctionUnlockItemCtrl>> AllFunctionUnlockItemCtrls() const {
        return allFunctionUnlockItemCtrls;
    }
    // Scrolls the row of `id` into place, then `finishedCb`. Answers whether
    // the row was found (a caller holding a blocker for the callback ends it
    // otherwise); the base only calls `finishedCb` and answers true.
    virtual bool CenterFunctionItemById(const std::string& id, std::function<void()> finishedCb);
    // Some open record of the list has a guidance step on this dialog; every
    // record is tested.
    bool CheckNeedShowGuidance(const FunctionUnlockConfigList& unlockConfigDatas) const;
    // Starts the guidance module of every listed record that has such a step.
    void ShowGuidance(const FunctionUnlockConfigList& unlockConfigDatas);
    // The enabled step of "t_beginner_guidance" that leads into this dialog
    // for the record; none without.
    static ZRSqliteRowPtr GuidanceRowOf(const FunctionUnlockConfigData& record);

    void OnDestroy();

    // How the notice ends for its caller; none when nobody waits.
    FunctionUnlockCompleted onComplete;

protected:
    // Keeps `onComplete` (called with true once the dialog closed), blurs the
    // backdrop, whose tap closes the dialog, and starts the show animation.
    template <class Dialog>
    void Open(Dialog& dialog, FunctionUnlockCompleted done);
    // The records' guidance after the show animation, behind a loading mask
    // until then.
    void GuidanceAfterShow(const FunctionUnlockConfigList& records);
    // Runs `then` once the show animation has finished: at once when it has
    // (a template without one finishes within ShowDialog).
    void AfterShow(std::function<void()> then);
    // A loading mask of this dialog, closed by `CloseMask` or when it dies.
    std::shared_ptr<std::string> OpenMask();
    static void CloseMask(const std::shared_ptr<std::string>& mask);
    // The list dialogs' rows and their centring.
    void FillRows(eng::SceneObject* container, const FunctionUnlockConfigList& records);
    bool CenterRow(eng::SceneObject* container, const std::string& id, std::function<void()> finishedCb);
    // Runs `onComplete` when set.
    void Complete(bool value) const;

private:
    std::vector<std::shared_ptr<std::string>> masks_;
};

class PlayerLevelUnlockFunctionDialogCtrl : public FunctionUnlockDialogBaseCtrl {
    ZR_CLASS(PlayerLevelUnlockFunctionDialogCtrl, FunctionUnlockDialogBaseCtrl, "PlayerLevelUnlockFunctionDialogCtrl")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/FunctionUnlock/PlayerLvUnlockFunctionDialog";

    eng::Ref<eng::Text> FunctionOpenTipsText;
    eng::Ref<eng::SceneObject> FunctionUnlockItemContainerGo;
    eng::Ref<eng::Text> DialogTitleText;
    eng::Ref<eng::Text> ClickTipsText;
    eng::Ref<eng::RawImage> MaskRawImg;
    eng::Ref<eng::Image> DialogBgImg;
    float singleItemHeight = 275;

    // None, after `onComplete(true)`, when the template does not load.
    static std::shared_ptr<PlayerLevelUnlockFunctionDialogCtrl> Show(const FunctionUnlockConfigList& configDataList,
                                                                     FunctionUnlockCompleted onComplete);
    void Init(const FunctionUnlockConfigList& configDataList, FunctionUnlockCompleted onComplete);
    bool CenterFunctionItemById(const std::string& id, std::function<void()> finishedCb) override;
};

class MainCityLvUnlockFunctionDailogCtrl : public FunctionUnlockDialogBaseCtrl {
    ZR_CLASS(MainCityLvUnlockFunctionDailogCtrl, FunctionUnlockDialogBaseCtrl, "MainCityLvUnlockFunctionDailogCtrl")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/FunctionUnlock/MainCityLvUnlockFunctionDialog";

    eng::Ref<eng::Text> FunctionOpenTipsText;
    eng::Ref<eng::SceneObject> FunctionUnlockItemContainerGo;
    eng::Ref<eng::Text> DialogTitleText;
    eng::Ref<eng::Text> ClickTipsText;
    eng::Ref<eng::RawImage> MaskRawImg;
    eng::Ref<eng::SceneObject> ResItemContainerGo;

    static std::shared_ptr<MainCityLvUnlockFunctionDailogCtrl> Show(const FunctionUnlockConfigList& configDataList,
                                                                    FunctionUnlockCompleted onComplete);
    void Init(const FunctionUnlockConfigList& configDataList, FunctionUnlockCompleted onComplete);
    bool CenterFunctionItemById(const std::string& id, std::function<void()> finishedCb) override;
};

class SingleFunctionUnlockDialogCtrl : public FunctionUnlockDialogBaseCtrl {
    ZR_CLASS(SingleFunctionUnlockDialogCtrl, FunctionUnlockDialogBaseCtrl, "SingleFunctionUnlockDialogCtrl")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/FunctionUnlock/SingleFunctionUnlockDialog";
    // The scene object's name, which the tutorial looks for.
    static constexpr const char* NAME = "SingleFunctionUnlockDialog";
    // The guidance module whose step on this dialog shows after the dialog.
    static constexpr int kLateGuidanceModule = 12;
    static constexpr float kLateGuidanceDelay = 1.1f;

    eng::Ref<eng::Text> DialogTitleText;
    eng::Ref<eng::Text> ClickTipsText;
    eng::Ref<eng::RawImage> MaskRawImg;
    eng::Ref<eng::Image> FunctionIconImg;
    eng::Ref<eng::Image> UnlockTipsBgImg;
    eng::Ref<eng::Text> UnlockTipsText;
    eng::Ref<eng::Text> FunctionTitleText;
    eng::Ref<eng::Text> FunctionDesText;
    eng::Ref<eng::Button> ForwardBtn;
    eng::Ref<eng::Text> ButtonText;
    eng::Ref<eng::Image> titleImage;

    // Despite the name, one record.
    static std::shared_ptr<SingleFunctionUnlockDialogCtrl> Show(const FunctionUnlockConfigDataPtr& configDataList,
                                                                FunctionUnlockCompleted onComplete, bool isPreview);
    void Init(const FunctionUnlockConfigDataPtr& configData, FunctionUnlockCompleted onComplete, bool isPreview);

private:
    void OnClickForward();
};

class FunctionUnlockItemCtrl : public HotBehaviour {
    ZR_CLASS(FunctionUnlockItemCtrl, HotBehaviour, "FunctionUnlockItemCtrl")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/FunctionUnlock/FunctionUnlockItem";

    eng::Ref<eng::Image> FunctionIconImg;
    // The maker's common button (a ZrCommonButton), bound as the kit button.
    eng::Ref<eng::Button> ForwardButton;
    eng::Ref<eng::Text> FunctionNameText;
    eng::Ref<eng::Text> FunctionDesText;

    static std::shared_ptr<FunctionUnlockItemCtrl> Show(eng::Transform& parent,
                                                        FunctionUnlockDialogBaseCtrl* parentDialogCtrl,
                                                        const FunctionUnlockConfigDataPtr& configData,
                                                        std::function<void()> onClickCb);
    void Init(const FunctionUnlockConfigDataPtr& configData, FunctionUnlockDialogBaseCtrl* parentDialogCtrl,
              std::function<void()> onClickCb);
    const FunctionUnlockConfigDataPtr& CurConfigData() const { return curConfigData; }

private:
    FunctionUnlockConfigDataPtr curConfigData;
};

class FunctionUnlockTipsIconCtrl : public HotBehaviour {
    ZR_CLASS(FunctionUnlockTipsIconCtrl, HotBehaviour, "FunctionUnlockTipsIconCtrl")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/FunctionUnlock/FunctionUnlockTipsIcon";

    eng::Ref<eng::Image> FunctionIconImg;
    eng::Ref<eng::Text> FunctionUnlockTipsText;
    eng::Ref<eng::Button> FunctionIconBtn;

    // The icon of `configData` under `parent`, named after its template.
    static std::shared_ptr<FunctionUnlockTipsIconCtrl> Show(eng::Transform& parent,
                                                            const FunctionUnlockConfigDataPtr& configData);
    // A click previews the record in the single dialog.
    void Init(const FunctionUnlockConfigDataPtr& configData);
};
