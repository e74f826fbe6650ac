#pragma once
// The mini chat of the main scene as the battle reaches it. Stand-in (marked):
// it keeps whether the chat is open, until the social issue builds the dialog.
#include "engine/runtime.h"

class MainSceneMiniChatDialog {
public:
    static MainSceneMiniChatDialog& Instance() { return eng::reset_static<MainSceneMiniChatDialog>(); }

    void OpenMiniChat() { isOpen = true; }
    void CloseMiniChat() { isOpen = false; }

    bool isOpen = false;
};
