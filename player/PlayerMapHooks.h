#pragma once
// What the player asks of the map above it (the map dialog and its local
// player's army), set once at start-up by the composition root. One left
// unset logs and answers as if no map were shown.
#include <optional>
#include <string>

#include "engine/runtime.h"
#include "framework/Hook.h"

struct AdvPlayerData;

struct PlayerMapHooks {
    // The shown map's id; none without a map dialog.
    Hook<std::optional<std::string>()> currentMapId{"PlayerMapHooks.currentMapId",
                                                    "player: no map registered, no map id"};
    // The record of the local player's army on the shown map; none without one.
    Hook<const AdvPlayerData*()> mapPlayerData{"PlayerMapHooks.mapPlayerData",
                                               "player: no map registered, no army on the map"};
    // The local player's army on the shown map takes its new name.
    Hook<void(const std::string& name)> renameMapPlayer{"PlayerMapHooks.renameMapPlayer",
                                                        "player: no map registered, the army keeps its name"};

    static PlayerMapHooks& inst();

    // The calls: each logs when its hook is unset.
    static std::optional<std::string> CurrentMapId();
    static const AdvPlayerData* MapPlayerData();
    static void RenameMapPlayer(const std::string& name);
};

// Whether the dialogue lines of the map's flows wait: a dialog in front (the
// level-up awards) holds them while it shows. The flows' dialogue step reads
// it as `DialogNode::wait()`.
inline bool& DialogueWait() {
    struct Tag;
    return eng::reset_static<bool, Tag>();
}
