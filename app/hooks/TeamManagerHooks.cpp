/*
 * Lets the team service sync the local player's state, ask which battle is running and force its
 * loss. Both battle hooks work on the current battlefield; without one, the id is empty and the
 * forced loss does nothing.
 */
#include "app/hooks/TeamManagerHooks.h"

#include <memory>
#include <optional>
#include <string>

#include "battle/core/BattleFieldController.h"
#include "modes/MultiPlayerSyncManager.h"
#include "services/team/TeamHooks.h"

void RegisterTeamManagerHooks() {
    auto& hooks = TeamHooks::inst();
    hooks.syncLocalPlayerState.Set([] { MultiPlayerSyncManager::SyncLocalPlayerState(); });
    hooks.runningBattleId.Set([]() -> std::optional<std::string> {
        auto field = BattleLogic::BattleFieldController::inst();
        if (!field) return std::nullopt;
        return field->BattleId();
    });
    hooks.loseRunningBattle.Set([] {
        if (auto field = BattleLogic::BattleFieldController::inst()) field->ExcuteLose();
    });
}
