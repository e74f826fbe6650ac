#pragma once
// The long-lived dialogs of the missions and the chat; their subsystems fill
// them in.
#include "ui/core/UIDialog.h"

class MissionDialog : public UIDialog {
    ZR_CLASS_NO_MEMBERS(MissionDialog, UIDialog, "MissionDialog")
};

class ChatDialog : public UIDialog {
    ZR_CLASS_NO_MEMBERS(ChatDialog, UIDialog, "ChatDialog")
};
