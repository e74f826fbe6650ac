#pragma once
// What changes the local player's next moves: the dialog that buys more
// challenges for today, and the refresh object on the arena map that asks,
// after a confirmation, for a new list of opponents.
#include <memory>
#include <string>

#include "framework/HotBehaviour.h"
#include "modes/arena/ArenaMapObjects.h"
#include "modes/arena/ArenaRecords.h"
#include "ui/bindings/generated/Arena.h"
#include "ui/core/UIDialog.h"

class ArenaPurchaseChallengeCountDialogCtrl : public UIDialog {
    ZR_CLASS(ArenaPurchaseChallengeCountDialogCtrl, UIDialog, "ArenaPurchaseChallengeCountDialogCtrl")

public:
    static constexpr const char* kCountLimitKey = "challengeCountLimit";
    static constexpr const char* kCostKey = "purchaseChallengeCost";
    static constexpr const char* kDefaultCountKey = "totalChallengeCountDefault";
    // The price is paid in this resource.
    static constexpr int kCostResType = 5;
    static constexpr int kCostResId = 1;

    static std::shared_ptr<ArenaPurchaseChallengeCountDialogCtrl> Show();

    const std::shared_ptr<UIWrapper::UIWrapper_ArenaPurchaseChallengeCountDialog>& Wrapper() const { return wrapper; }
    // Challenges bought today; 0 without a local record.
    int32_t PurchasedToday() const;

    // Refuses a reached limit (241) and a lack of the price resource (242);
    // without a local record it sends nothing (logged).
    void OnClickPurchaseBtn();
    void OnClickClose();

protected:
    void OnInit() override;
    void OnHide() override;

private:
    std::shared_ptr<UIWrapper::UIWrapper_ArenaPurchaseChallengeCountDialog> wrapper;
    std::shared_ptr<ArenaPlayerData> localPlayerData;
    int32_t purchaseChallengeCountLimit = 0;
    int32_t purchaseChallengeCost = 0;
    int32_t totalChallengeCountDefault = 0;
};

class ArenaRefreshFlowItem : public ArenaBoardFlowItem {
    ZR_CLASS(ArenaRefreshFlowItem, ArenaBoardFlowItem, "ArenaRefreshFlowItem")

public:
    // The confirmation; OK asks for new opponents. The flow ends at once,
    // while the box is still up.
    void Begin() override;

protected:
    // A board: hidden without the local player on the list, scale 1 on a map
    // of seven, its label under the picture's top.
    int LabelTextId() const override { return 204; }
    float LabelOffset() const override { return -50; }
};
