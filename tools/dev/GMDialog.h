#pragma once
// The game-master dialog that the settings view embeds in builds that show the
// game-master entry. A least form: it is created, shown, hidden and disposed,
// and notes each call; its commands come with the GM tools.
#include "ui/core/UIDialog.h"

class GMDialog : public UIDialog {
    ZR_CLASS(GMDialog, UIDialog, "GMDialog")

protected:
    void OnInit() override;
    void OnShown() override;
    void OnHide() override;
    void OnDispose() override;
};
