/*
 * Keeps one hook table, built on first use, and passes each static call straight to its matching
 * hook.
 */
#include "player/PlayerMapHooks.h"

PlayerMapHooks& PlayerMapHooks::inst() {
    static PlayerMapHooks hooks;
    return hooks;
}

std::optional<std::string> PlayerMapHooks::CurrentMapId() { return inst().currentMapId(); }
const AdvPlayerData* PlayerMapHooks::MapPlayerData() { return inst().mapPlayerData(); }
void PlayerMapHooks::RenameMapPlayer(const std::string& name) { inst().renameMapPlayer(name); }
