#pragma once
// The collection screens' long-lived dialogs: the museum and the pass book of
// occupied maps (which dialog creation gives a full-screen click area that
// hides it). The collection screens fill them in.
#include "ui/core/UIDialog.h"

class MuseumDialog : public UIDialog {
    ZR_CLASS_NO_MEMBERS(MuseumDialog, UIDialog, "MuseumDialog")
};

class CarnetDialog : public UIDialog {
    ZR_CLASS_NO_MEMBERS(CarnetDialog, UIDialog, "CarnetDialog")
};
