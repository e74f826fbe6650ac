#pragma once
// What the player asks of the map above it (the map dialog and its local
// player's army), set once at start-up by the composition root. One left
// unset logs and answers as if no map were shown.
#include <functional>
#include <optional>
#include <string>

#include "engine/runtime.h"

struct AdvPlayerData;

struct PlayerMapHooks {
    // The shown map's id; none without a map dialog.
    std::function<std::optional<std::string>()> currentMapId;
    // The record of the local player's army on the shown map; none without one.
    std::function<const AdvPlayerData*()> mapPlayerData;
    // The local player's army on the shown map takes its new name.
    std::function<void(const std::string& name)> renameMapPlayer;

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
