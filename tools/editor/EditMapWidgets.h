#pragma once
// The editor's own small widgets: a plain button tinted by its state, and the
// dialog frame with close, confirm, cancel and apply buttons, whose apply
// button lights up when something changed.
#include <memory>

#include "engine/math.h"
#include "ui/core/UIBase.h"
#include "ui/widgets/UIButton.h"

class UIImage;
class UILabel;

namespace EditMap {

// A plain button (never selected in a grid); "up" tints its image ENABLE,
// "disabled" DISABLE, other states keep the tint.
class Button : public UIButton {
    ZR_CLASS(Button, UIButton, "EditMap.Button")

public:
    static const eng::Color ENABLE;
    static const eng::Color DISABLE;

    // The first of each among the button's children (its own object included).
    Hot<UIImage> image;
    Hot<UILabel> label;

protected:
    void OnCreate() override;

private:
    void Tint(const std::string& state);
};

// Its buttons are found once: the close button is the first UIButton among
// the children, the other three the editor buttons named "confirmBtn",
// "cancelBtn" and "applyBtn". Apply and confirm run Apply before any handler a
// dialog adds, and the apply button starts disabled.
class Frame : public UIBase {
    ZR_CLASS(Frame, UIBase, "EditMap.Frame")

public:
    UIButton* closeBtn() const { return _closeBtn.get(); }
    Button* confirmBtn() const { return _confirmBtn.get(); }
    Button* cancelBtn() const { return _cancelBtn.get(); }
    Button* applyBtn() const { return _applyBtn.get(); }

    // Something changed: the apply button is enabled.
    void SetDirty();
    void Apply();

protected:
    void OnCreate() override;

private:
    void Find();

    bool _found = false;
    Hot<UIButton> _closeBtn;
    Hot<Button> _confirmBtn;
    Hot<Button> _cancelBtn;
    Hot<Button> _applyBtn;
};

}  // namespace EditMap
