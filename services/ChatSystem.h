#pragma once
// What the map screens ask of the social features before those are built: the
// friend test and the small chat bar of the main scenes. The friend set is
// the social issue's to fill; the chat bar only notes its calls.
#include <set>
#include <string>

#include "engine/runtime.h"
#include "framework/CallRecord.h"

class ChatSystem {
public:
    // The local player's friends by player id.
    static std::set<std::string>& friends() {
        struct Tag;
        return eng::reset_static<std::set<std::string>, Tag>();
    }
    static bool IsInFriend(const std::string& pid) { return friends().count(pid) > 0; }
};

class MainSceneMiniChatDialog {
public:
    static MainSceneMiniChatDialog& Instance() { return eng::reset_static<MainSceneMiniChatDialog>(); }
    void OpenMiniChat() { zr_calls::Note("MainSceneMiniChatDialog.OpenMiniChat"); }
    void CloseMiniChat() { zr_calls::Note("MainSceneMiniChatDialog.CloseMiniChat"); }
};
