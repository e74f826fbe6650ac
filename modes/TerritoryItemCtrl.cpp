#include "modes/TerritoryItemCtrl.h"

#include "framework/CallRecord.h"
#include "framework/HotBehaviour.h"
#include "modes/adventure/AdvTrainPointLevelSelectDialogCtrl.h"
#include "modes/adventure/AdventureView.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"

namespace {
constexpr float kTerritoryToastSeconds = 1.7f;
constexpr const char* kNanManButton = "NanMan";
}  // namespace

void TerritoryItemCtrl::OnClick() const {
    if (advMapId == kTrainingGroundMapId) {
        auto pending = FunctionUnlockManager::Instance().CheckFunctionUnlockItemUnlock(UnlockContentType::FunctionButton,
                                                                                      kNanManButton);
        if (pending) AlertManager::ShowMini(pending->UnlockTips(), kTerritoryToastSeconds);
        else AdvTrainPointLevelSelectDialogCtrl::Show(kTrainPointId);
        return;
    }
    switch (Flag) {
        case TerritoryFlag::Own:
        case TerritoryFlag::Open:
            UIRoot::Forward(AdventureView::Command, eng::Json{{"isFromBattle", false}, {"mapId", advMapId}});
            break;
        case TerritoryFlag::None: AlertManager::ShowMini(HotBehaviour::LANG(1121), kTerritoryToastSeconds); break;
        default: zr_calls::Note("TerritoryItemCtrl.ShowTerritoryOpenTip", id); break;
    }
}
