#pragma once
// The deck edit view ("CardGroupEdit"), a least form the HUD footer forwards
// to; the deck screens build it.
#include "ui/core/UIView.h"

class CardGroupEditView : public UIView {
    ZR_CLASS(CardGroupEditView, UIView, "CardGroupEditView")

public:
    static constexpr const char* Command = "CardGroupEdit";
};
