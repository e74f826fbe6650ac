#pragma once
// The long-lived chat dialog; its subsystem fills it in.
#include "ui/core/UIDialog.h"

class ChatDialog : public UIDialog {
    ZR_CLASS_NO_MEMBERS(ChatDialog, UIDialog, "ChatDialog")
};
