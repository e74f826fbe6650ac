#pragma once
// The unlock notices: the dialog base and the three notice dialogs, and the
// upcoming-unlock icon of the top HUD bar. So far their static Show keeps
// what it was asked to show (the records, onComplete, the preview flag) and
// the icon is an empty child named after its template; the notices'
// templates and rows come with the notice dialogs.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "services/unlocks/FunctionUnlockConfigData.h"
#include "ui/core/HotBaseDialog.h"

// How a notice ended: false when the player took the go button, true when the
// dialog finished closing.
using FunctionUnlockCompleted = std::function<void(bool)>;

class FunctionUnlockDialogBaseCtrl : public HotBaseDialog {
    ZR_CLASS_NO_MEMBERS(FunctionUnlockDialogBaseCtrl, HotBaseDialog, "FunctionUnlockDialogBaseCtrl")

public:
    // The records the dialog shows, in display order.
    FunctionUnlockConfigList allFunctionUnlockConfigDatas;

    // One notice asked for: which dialog, with what.
    struct Shown {
        std::string dialog;  // the dialog's class name
        FunctionUnlockConfigList records;
        FunctionUnlockCompleted onComplete;
        bool isPreview = false;
    };
    // Every notice asked for since the last reset, in order.
    static std::vector<Shown>& ShownNotices();
};

class PlayerLevelUnlockFunctionDialogCtrl : public FunctionUnlockDialogBaseCtrl {
public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/FunctionUnlock/PlayerLvUnlockFunctionDialog";
    static std::shared_ptr<PlayerLevelUnlockFunctionDialogCtrl> Show(const FunctionUnlockConfigList& configDataList,
                                                                     FunctionUnlockCompleted onComplete);
};

class MainCityLvUnlockFunctionDailogCtrl : public FunctionUnlockDialogBaseCtrl {
public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/FunctionUnlock/MainCityLvUnlockFunctionDialog";
    static std::shared_ptr<MainCityLvUnlockFunctionDailogCtrl> Show(const FunctionUnlockConfigList& configDataList,
                                                                    FunctionUnlockCompleted onComplete);
};

class SingleFunctionUnlockDialogCtrl : public FunctionUnlockDialogBaseCtrl {
public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/FunctionUnlock/SingleFunctionUnlockDialog";
    // Despite the name, one record.
    static std::shared_ptr<SingleFunctionUnlockDialogCtrl> Show(const FunctionUnlockConfigDataPtr& configDataList,
                                                                FunctionUnlockCompleted onComplete, bool isPreview);
};

class FunctionUnlockTipsIconCtrl {
public:
    static constexpr const char* NAME = "FunctionUnlockTipsIcon";
    // The icon of `configData` under `parent`; noted with the record's id.
    static eng::Ref<eng::SceneObject> Show(eng::Transform& parent, const FunctionUnlockConfigDataPtr& configData);
};
