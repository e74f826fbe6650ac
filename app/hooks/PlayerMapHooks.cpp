/*
 * Lets player code read the current map id and the local player's map data, and rename that
 * player, through the tilemap dialog. Without the dialog the reads come back empty and a rename
 * does nothing.
 */
#include "app/hooks/PlayerMapHooks.h"

#include "player/AdvPlayerData.h"
#include "player/PlayerMapHooks.h"
#include "tilemap/AdvPlayerItem.h"
#include "tilemap/TilemapDialog.h"
#include "ui/Dialogs.h"

void RegisterPlayerMapHooks() {
    PlayerMapHooks& hooks = PlayerMapHooks::inst();
    hooks.currentMapId.Set([]() -> std::optional<std::string> {
        auto dialog = Dialogs::TilemapDialog();
        return dialog ? dialog->Current_Map_ID() : std::nullopt;
    });
    // The data stays owned by the map's player controller, so use the pointer at once and don't
    // keep it.
    hooks.mapPlayerData.Set([]() -> const AdvPlayerData* {
        auto dialog = Dialogs::TilemapDialog();
        if (!dialog || !dialog->LocalPlayerCtrl) return nullptr;
        return dialog->LocalPlayerCtrl->data.get();
    });
    hooks.renameMapPlayer.Set([](const std::string& name) {
        auto map = Dialogs::TilemapDialog();
        if (map && map->LocalPlayerCtrl) map->LocalPlayerCtrl->RefreshName(name);
    });
}
