#pragma once
// Other players on the adventure maps. So far what the HUD bar asks: whether
// the current map shows other players and whether they are hidden; the sync
// itself belongs to the adventure subsystem.
#include "engine/runtime.h"

class MultiPlayerSyncManager {
public:
    static bool IsNeedSyncOtherPlayer() { return state().needSync; }
    static bool HideOthers() { return state().hideOthers; }
    static void HideOthersInMap() { state().hideOthers = true; }
    static void RecoverOthersInMap() { state().hideOthers = false; }
    // Set by the map views as they load a map that takes part in the sync.
    static void SetNeedSyncOtherPlayer(bool need) { state().needSync = need; }

private:
    struct State {
        bool needSync = false;
        bool hideOthers = false;
    };
    static State& state() {
        struct Tag;
        return eng::reset_static<State, Tag>();
    }
};
