#pragma once
// Dialogs of the battle screens that the UI framework knows by class: dialog
// creation gives these a full-screen click area that hides them. The battle
// screens fill them in.
#include "ui/core/UIDialog.h"

class BossWarningDialog : public UIDialog {
    ZR_CLASS_NO_MEMBERS(BossWarningDialog, UIDialog, "BossWarningDialog")
};

class BattleSummonDialog : public UIDialog {
    ZR_CLASS_NO_MEMBERS(BattleSummonDialog, UIDialog, "BattleSummonDialog")
};
