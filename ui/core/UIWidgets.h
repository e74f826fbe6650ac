#pragma once
// The text, button and image widgets that bindings hand to screens. Bindings
// only store them; their behaviour comes with the widget layer.
#include "ui/core/UIBase.h"

// The text widget (over a text).
class UILabel : public UIBase {
    ZR_CLASS_NO_MEMBERS(UILabel, UIBase, "UILabel")
};

// The button widget.
class UIButton : public UIBase {
    ZR_CLASS_NO_MEMBERS(UIButton, UIBase, "UIButton")
};

// The image widget.
class UIImage : public UIBase {
    ZR_CLASS_NO_MEMBERS(UIImage, UIBase, "UIImage")
};
