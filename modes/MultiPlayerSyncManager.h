#pragma once
// Other players on the adventure maps. So far what the HUD bar asks: whether
// the current map shows other players and whether they are hidden, and the
// map host's enter and exit reports. Least form: fetching and showing the
// other players belongs to the adventure subsystem.
#include "engine/runtime.h"
#include "modes/adventure/AdvPlayerData.h"

class MultiPlayerSyncManager {
public:
    static bool IsNeedSyncOtherPlayer() { return state().needSync; }
    static bool HideOthers() { return state().hideOthers; }
    static void HideOthersInMap() { state().hideOthers = true; }
    static void RecoverOthersInMap() { state().hideOthers = false; }
    // Set by the map views as they load a map that takes part in the sync.
    static void SetNeedSyncOtherPlayer(bool need) { state().needSync = need; }

    static constexpr const char* kEnterMapCommand = "main.logic_multiplayerSync.on_updatePlayerEnterMap";
    // Tells the server the local player entered `mapId`, without an answer.
    static void ReqSyncEnterMap(int mapId, const AdvPlayerData& player);
    // Forgets the other players of the map (none are kept yet).
    static void ExitMap() {}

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
