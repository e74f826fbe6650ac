#pragma once
// The least form of a view: it only keeps the parameter it was entered with.
#include "engine/reflect.h"
#include "ui/core/UIView.h"

class ModeViewBase : public UIView {
    ZR_CLASS_NO_MEMBERS(ModeViewBase, UIView, "ModeViewBase")

public:
    // The navigation parameter of the last entry.
    eng::rt::Any enteredWith;

protected:
    void OnEnter(Done callback) override;
    // Each view names its own command (the base has none).
    virtual const char* command() const = 0;
};
