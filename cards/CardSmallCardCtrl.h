#pragma once
// The small card face widget. Bindings only store it; its drawing comes with
// the card screens.
#include "ui/core/UIBase.h"

class CardSmallCardCtrl : public UIBase {
    ZR_CLASS_NO_MEMBERS(CardSmallCardCtrl, UIBase, "CardSmallCardCtrl")
};
