#pragma once
// What the team asks of the battle and the map presence above it. Each is set
// once at start-up (app/hooks/TeamHooks.cpp).
#include <optional>
#include <string>

#include "framework/Hook.h"

struct TeamHooks {
    // MultiPlayerSyncManager::SyncLocalPlayerState
    Hook<void()> syncLocalPlayerState{"TeamHooks.syncLocalPlayerState"};
    // BattleFieldController::inst()->BattleId; none without a battle field
    Hook<std::optional<std::string>()> runningBattleId{"TeamHooks.runningBattleId"};
    // BattleFieldController::inst()->ExcuteLose
    Hook<void()> loseRunningBattle{"TeamHooks.loseRunningBattle"};

    static TeamHooks& inst() {
        static TeamHooks hooks;
        return hooks;
    }
};
