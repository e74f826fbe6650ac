#pragma once
// The small chat bar of the main scenes (main city, adventure map, battle).
// Stand-in (marked): it keeps whether the bar is open and notes the calls,
// until the social issue builds the dialog.
#include "engine/runtime.h"
#include "framework/CallRecord.h"

class MainSceneMiniChatDialog {
public:
    static MainSceneMiniChatDialog& Instance() { return eng::reset_static<MainSceneMiniChatDialog>(); }

    void OpenMiniChat() {
        zr_calls::Note("MainSceneMiniChatDialog.OpenMiniChat");
        isOpen = true;
    }
    void CloseMiniChat() {
        zr_calls::Note("MainSceneMiniChatDialog.CloseMiniChat");
        isOpen = false;
    }

    bool isOpen = false;
};
