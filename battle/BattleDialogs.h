#pragma once
// Dialogs of the battle screens that the UI framework knows by class: dialog
// creation gives these a full-screen click area that hides them. The battle
// screens fill them in.
#include <memory>

#include "battle/core/BSettlementData.h"
#include "ui/core/UIDialog.h"

class BossWarningDialog : public UIDialog {
    ZR_CLASS_NO_MEMBERS(BossWarningDialog, UIDialog, "BossWarningDialog")
};

class BattleSummonDialog : public UIDialog {
    ZR_CLASS_NO_MEMBERS(BattleSummonDialog, UIDialog, "BattleSummonDialog")
};

// Least form until the settlement screens land: it keeps the record it was shown with.
class BattleSettlementDialog : public UIDialog {
    ZR_CLASS_NO_MEMBERS(BattleSettlementDialog, UIDialog, "BattleSettlementDialog")

public:
    std::shared_ptr<BattleLogic::BSettlementData> data;
};
