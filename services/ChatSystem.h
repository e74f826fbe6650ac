#pragma once
// What the map screens ask of the social features before those are built: the
// friend test. The friend set is the social issue's to fill. The small chat
// bar of the main scenes is services/MainSceneMiniChatDialog.h.
#include <set>
#include <string>

#include "engine/runtime.h"

class ChatSystem {
public:
    // The local player's friends by player id.
    static std::set<std::string>& friends() {
        struct Tag;
        return eng::reset_static<std::set<std::string>, Tag>();
    }
    static bool IsInFriend(const std::string& pid) { return friends().count(pid) > 0; }
};
