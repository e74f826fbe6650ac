#pragma once
// The collection screens' long-lived dialogs: the museum and the pass book of
// occupied maps (which dialog creation gives a full-screen click area that
// hides it). The collection screens fill them in.
#include "framework/CallRecord.h"
#include "modes/collection/museum/MuseumModule.h"
#include "ui/core/UIDialog.h"

class MuseumDialog : public UIDialog {
    ZR_CLASS_NO_MEMBERS(MuseumDialog, UIDialog, "MuseumDialog")

public:
    // Rebuilds the shown page; for now the call is noted.
    void Refresh() { zr_calls::Note("MuseumDialog.Refresh"); }
};

class CarnetDialog : public UIDialog {
    ZR_CLASS(CarnetDialog, UIDialog, "CarnetDialog")

public:
    // Shown with (era, map id, passed).
    int era = 0;
    int mapId = 0;
    bool passed = false;
};
