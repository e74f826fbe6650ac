#pragma once
// Other players on the adventure maps. So far what the HUD bar asks: whether
// the current map shows other players and whether they are hidden, the map
// host's enter and exit reports, and the local player's movement and state
// reports. Least form: fetching and showing the other players belongs to the
// adventure subsystem.
#include <cstdint>
#include <set>
#include <vector>

#include "engine/runtime.h"
#include "modes/adventure/AdvPlayerData.h"

class ZRTMTile;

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

    static constexpr const char* kMovementCommand = "main.logic_multiplayerSync.on_syncPlayerMovement";
    static constexpr const char* kStateCommand = "main.logic_multiplayerSync.on_syncPlayerState";
    // Maps without presence.
    static const std::set<int32_t>& DoNotSyncMapId();
    // The least server time between two movement reports.
    static constexpr int64_t _syncIntervalMS = 150;
    // Reports the route's tile ids, without an answer. Nothing on an excluded
    // map; a report sooner than the interval after the last one (server time)
    // is dropped, never sent later.
    static void ReqSyncMovement(const std::vector<ZRTMTile*>& pathTiles, int32_t curMapId);
    // Reports the local player's record with his team flags, the map host's
    // map id and the team's id, without an answer.
    static void SyncLocalPlayerState();

private:
    struct State {
        bool needSync = false;
        bool hideOthers = false;
        int64_t _lastSendTimeMS = 0;
    };
    static State& state() {
        struct Tag;
        return eng::reset_static<State, Tag>();
    }
};
