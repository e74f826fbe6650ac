#pragma once
// The collection screens' dialogs: the long-lived museum and pass book of
// occupied maps (which dialog creation gives a full-screen click area that
// hides it), and the museum item's view and activation notice, made for
// each showing. The collection screens fill them in.
#include <memory>

#include "framework/ZRCallBack.h"
#include "modes/collection/museum/MuseumModule.h"
#include "ui/core/UIDialog.h"

class MuseumDialog : public UIDialog {
    ZR_CLASS_NO_MEMBERS(MuseumDialog, UIDialog, "MuseumDialog")
};

class CarnetDialog : public UIDialog {
    ZR_CLASS(CarnetDialog, UIDialog, "CarnetDialog")

public:
    // Shown with (era, map id, passed).
    int era = 0;
    int mapId = 0;
    bool passed = false;
};

// Shown with (open type, item id, 0).
class MuseumItemInfoDialog : public UIDialog {
    ZR_CLASS(MuseumItemInfoDialog, UIDialog, "MuseumItemInfoDialog")

public:
    int openType = 0;
    int itemId = 0;
    int extra = 0;
};

// Shown with (the item's new data, close callback); the callback runs when it hides.
class MuseumItemActivationDialog : public UIDialog {
    ZR_CLASS(MuseumItemActivationDialog, UIDialog, "MuseumItemActivationDialog")

public:
    std::shared_ptr<MuseumItemData> data;
    ZRCallBackVoid closeCallback;

protected:
    void OnHide() override {
        if (closeCallback) closeCallback();
    }
};
