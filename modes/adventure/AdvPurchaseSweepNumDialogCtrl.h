#pragma once
// The purchase of extra sweeps for the sweep dialog's level: the price of the
// next purchase (rising per purchase up to the last configured step), the
// purchases left, and the request that reports the new counts to the sweep
// and the level list dialogs.
#include <memory>
#include <string>

#include "engine/ui/widgets.h"
#include "player/AwardData.h"
#include "ui/core/HotBaseDialog.h"

class AdvTrainLevelSweepDialogCtrl;
class AdvTrainPointLevelSelectDialogCtrl;

class AdvPurchaseSweepNumDialogCtrl : public HotBaseDialog {
    ZR_CLASS(AdvPurchaseSweepNumDialogCtrl, HotBaseDialog, "AdvPurchaseSweepNumDialogCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Adventure/AdvPurchaseSweepNumDialog";
    static constexpr const char* kPurchaseCmd = "main.logic_adventure.on_purchaseSweepNum";
    static constexpr const char* kColor = "018730ff";

    eng::Ref<eng::RawImage> RawBg;
    eng::Ref<eng::Text> TitleText, PurchaseTipText;
    eng::Ref<eng::Button> PurchaseBtn, CloseBtn;
    eng::Ref<eng::SceneObject> CostResContainerGo;

    static std::shared_ptr<AdvPurchaseSweepNumDialogCtrl> Show(
        std::shared_ptr<AdvTrainPointLevelSelectDialogCtrl> advTrainPointLevelSelectDialogCtrl,
        std::shared_ptr<AdvTrainLevelSweepDialogCtrl> advTrainLevelSweepDialogCtrl);
    void Init(std::shared_ptr<AdvTrainPointLevelSelectDialogCtrl> selectDialog,
              std::shared_ptr<AdvTrainLevelSweepDialogCtrl> sweepDialog);
    void RefreshUI();
    void OnClickPurchase();

    // The price step of the next purchase: used + 1, never above the steps
    // configured; 0 without any step.
    static int32_t PriceStep(int32_t used, size_t steps);
    // Each price award's type, id and count, all joined by ",".
    static std::string CostAwardStr(const AwardData::List& awards);

    const AwardData::List& CurPurchaseCostAwardList() const { return curPurchaseCostAwardList; }
    bool ResIsEnough() const { return resIsEnough; }

private:
    void OnPurchaseReply(const eng::Json& reply);
    std::shared_ptr<AdvPurchaseSweepNumDialogCtrl> Self();

    std::weak_ptr<AdvTrainPointLevelSelectDialogCtrl> advTrainPointLevelSelectDialogCtrl;
    std::weak_ptr<AdvTrainLevelSweepDialogCtrl> advTrainLevelSweepDialogCtrl;
    AwardData::List curPurchaseCostAwardList;
    bool resIsEnough = false;
    // The price was found (a step is configured and purchases remain).
    bool purchasable = false;
};
