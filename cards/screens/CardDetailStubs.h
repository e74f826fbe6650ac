#pragma once
// The least forms of the card detail view's dialogs that are not built yet,
// under their real names: they record their show arguments.
#include <memory>

#include "ui/core/UIBase.h"
#include "ui/core/UIDialog.h"

// A dialog: the arguments of its last show, as given.
class CardDetailDialogStub : public UIDialog {
    ZR_CLASS(CardDetailDialogStub, UIDialog, "CardDetailDialogStub")

public:
    eng::rt::Any arg0, arg1, arg2;
    int shows = 0;

protected:
    void OnShown() override { ++shows; }
};

class UpgradeCardLevelDialog : public CardDetailDialogStub {
    ZR_CLASS_NO_MEMBERS(UpgradeCardLevelDialog, CardDetailDialogStub, "UpgradeCardLevelDialog")
};
