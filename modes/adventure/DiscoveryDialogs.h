#pragma once
// The discovery button of the adventure scene and its progress dialog: made,
// bound and disposed by the adventure view; the discovery issue draws them.
#include "framework/CallRecord.h"
#include "ui/core/UIDialog.h"
#include "ui/widgets/UIButton.h"

class DiscoveryButton : public UIButton {
    ZR_CLASS_NO_MEMBERS(DiscoveryButton, UIButton, "DiscoveryButton")

public:
    void OnBind() override { zr_calls::Note("DiscoveryButton.OnBind"); }
};

class DiscoveryDialog : public UIDialog {
    ZR_CLASS_NO_MEMBERS(DiscoveryDialog, UIDialog, "DiscoveryDialog")
};
