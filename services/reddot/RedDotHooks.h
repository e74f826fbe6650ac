#pragma once
// What the badge tree asks of the layers above it: the function unlocks
// (services), the player's resource updates, the banner and the happy-days
// activity. Each is set once at start-up (app/hooks/RedDotHooks.cpp).
#include <string>

#include "data/UnlockEnums.h"
#include "framework/Hook.h"
#include "net/NetEvent.h"

struct RedDotHooks {
    // FunctionUnlockManager::CheckFunctionIsUnlock
    Hook<bool(UnlockContentType type, const std::string& value)> functionUnlocked{"RedDotHooks.functionUnlocked"};
    // FunctionUnlockManager::CheckFunctionIsUnlockById
    Hook<bool(const std::string& id)> functionUnlockedById{"RedDotHooks.functionUnlockedById"};
    // ResourceSystem::OnResourceUpdateEvent
    Hook<NetEvent<>*()> resourceUpdateEvent{"RedDotHooks.resourceUpdateEvent"};
    // HeadBannerCtrl::RefreshActivityRP on the banner, when there is one
    Hook<void()> refreshActivityBadge{"RedDotHooks.refreshActivityBadge"};
    // HappyDialogCtrl::isEnd
    Hook<bool()> happyDaysEnded{"RedDotHooks.happyDaysEnded"};

    static RedDotHooks& inst() {
        static RedDotHooks hooks;
        return hooks;
    }
};
