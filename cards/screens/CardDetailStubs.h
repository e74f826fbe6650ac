#pragma once
// The least forms of the card detail view's pages and dialogs that are not
// built yet, under their real names: the page of tab 2 records its binds, the
// dialogs their show arguments.
#include <memory>

#include "ui/core/UIBase.h"
#include "ui/core/UIDialog.h"

class CardHeroModel;
class CardGroupModel;

// A tab page: the card and deck of its last bind.
class CardDetailPageStub : public UIBase {
    ZR_CLASS(CardDetailPageStub, UIBase, "CardDetailPageStub")

public:
    std::shared_ptr<CardHeroModel> hero;
    std::shared_ptr<CardGroupModel> group;
    int binds = 0;

protected:
    void OnBind() override { ++binds; }
};

class CardPropBtnEquipmentPageCtrl : public CardDetailPageStub {
    ZR_CLASS_NO_MEMBERS(CardPropBtnEquipmentPageCtrl, CardDetailPageStub, "CardPropBtnEquipmentPageCtrl")
};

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
