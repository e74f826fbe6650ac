#pragma once
// The small chat bar of the main scenes (main city, adventure map, battle).
// Stand-in (marked): it keeps whether the bar is open and notes the calls,
// until the social issue builds the dialog.
#include <memory>

#include "engine/runtime.h"
#include "framework/CallRecord.h"
#include "services/social/chat/ChatBaseData.h"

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

    // A message the chat system accepted from a push.
    void AddNewItem(const std::shared_ptr<ChatBaseData>& message) {
        zr_calls::Note("MainSceneMiniChatDialog.AddNewItem", message ? message->Write() : eng::Json());
    }
    // The first fill from the store, after a history fetch stored messages.
    void initAllItems() { zr_calls::Note("MainSceneMiniChatDialog.initAllItems"); }

    bool isOpen = false;
};
