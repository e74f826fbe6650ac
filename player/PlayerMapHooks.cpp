#include "player/PlayerMapHooks.h"

#include "engine/log.h"

PlayerMapHooks& PlayerMapHooks::inst() {
    static PlayerMapHooks hooks;
    return hooks;
}

std::optional<std::string> PlayerMapHooks::CurrentMapId() {
    if (!inst().currentMapId) {
        eng::log::error("player: no map registered, no map id");
        return std::nullopt;
    }
    return inst().currentMapId();
}

const AdvPlayerData* PlayerMapHooks::MapPlayerData() {
    if (!inst().mapPlayerData) {
        eng::log::error("player: no map registered, no army on the map");
        return nullptr;
    }
    return inst().mapPlayerData();
}

void PlayerMapHooks::RenameMapPlayer(const std::string& name) {
    if (!inst().renameMapPlayer) {
        eng::log::error("player: no map registered, the army keeps its name");
        return;
    }
    inst().renameMapPlayer(name);
}
