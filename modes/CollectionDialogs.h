#pragma once
// The collection screens' long-lived pass book of occupied maps (which dialog
// creation gives a full-screen click area that hides it); the museum dialog
// is with the museum's screens.
#include "framework/CallRecord.h"
#include "modes/collection/museum/MuseumModule.h"
#include "ui/core/UIDialog.h"

class CarnetDialog : public UIDialog {
    ZR_CLASS(CarnetDialog, UIDialog, "CarnetDialog")

public:
    // Shown with (era, map id, passed).
    int era = 0;
    int mapId = 0;
    bool passed = false;
};
