#pragma once
// The other players who stand on the same adventure map as the local player.
// It announces the local player's entry, movement and looks to the server,
// asks who else is on the map, and turns the four player pushes (enter, move,
// state, exit) into events the other players' actors follow. Everyone outside
// the local team can be hidden and brought back. Presence applies only in the
// adventure and endless-cave views, and not on the excluded maps.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/json.h"
#include "framework/HotMonoSingleton.h"
#include "player/AdvPlayerData.h"
#include "net/NetEvent.h"

class ZRTMTile;
struct TeamData;

class MultiPlayerSyncManager : public HotMonoSingleton<MultiPlayerSyncManager> {
    ZR_CLASS_NO_MEMBERS(MultiPlayerSyncManager, HotMonoSingleton<MultiPlayerSyncManager>, "MultiPlayerSyncManager")

public:
    using PlayerPtr = std::shared_ptr<AdvPlayerData>;
    using TeamPtr = std::shared_ptr<TeamData>;

    static constexpr const char* kEnterMapCommand = "main.logic_multiplayerSync.on_updatePlayerEnterMap";
    static constexpr const char* kOthersCommand = "main.logic_multiplayerSync.on_getOthersInSameMap";
    static constexpr const char* kMovementCommand = "main.logic_multiplayerSync.on_syncPlayerMovement";
    static constexpr const char* kStateCommand = "main.logic_multiplayerSync.on_syncPlayerState";
    static constexpr const char* kPushEnter = "BROADCAST_PLAYER_ENTER_MAP";
    static constexpr const char* kPushMove = "BROADCAST_PLAYER_MOVE";
    static constexpr const char* kPushState = "BROADCAST_PLAYER_STATE";
    static constexpr const char* kPushExit = "BROADCAST_PLAYER_EXIT_MAP";
    static constexpr const char* kOtherPlayerTemplate = "BuildOut/ScenePrefabs/Adventure/AdvOtherPlayerItem.prefab";

    // Above this many known players an entering one is ignored; a map query's
    // list is taken whole, with a warning above it.
    static constexpr int32_t _maxSyncCount = 15;
    // The least server time between two movement reports.
    static constexpr int64_t _syncIntervalMS = 150;
    // Views in which presence applies.
    static const std::vector<std::string>& NeedSyncOtherPlayerView();
    // Maps without presence.
    static const std::set<int32_t>& DoNotSyncMapId();

    // A known player's record or team changed.
    NetEvent<PlayerPtr, TeamPtr> onSyncPlayerDataChanged;
    // A known player walks a path.
    NetEvent<PlayerPtr, const std::vector<ZRTMTile*>&> onSyncPlayerLocationChanged;
    // A known player left the map.
    NetEvent<PlayerPtr> onSyncPlayerExitMap;
    // These players were hidden (raised once per hide, also with none).
    NetEvent<const std::vector<std::string>&> onHideOthers;

    // The current view is one with presence and the map host has a current
    // map outside the excluded set.
    static bool IsNeedSyncOtherPlayer();
    static bool HideOthers();
    // Forgets everyone outside the local team and raises onHideOthers; every
    // push is then ignored until RecoverOthersInMap.
    static void HideOthersInMap();
    // Shows the others again: the map is asked anew and the pushes heard.
    static void RecoverOthersInMap();

    // Forgets the known players (their actors go: raised as exits), announces
    // the local player on `mapId` without an answer and, unless hidden or
    // excluded, asks for the others.
    static void ReqSyncEnterMap(int mapId, const AdvPlayerData& player);
    // Forgets every known player, with no event: their actors go with the map.
    static void ExitMap();
    // Reports the route's tile ids, without an answer. Nothing on an excluded
    // map; a report sooner than the interval after the last one (server time)
    // is dropped, never sent later.
    static void ReqSyncMovement(const std::vector<ZRTMTile*>& pathTiles, int32_t curMapId);
    // Reports the local player's record with his team flags, the map host's
    // map id and the team's id, without an answer.
    static void SyncLocalPlayerState();
    // Reports the army's latest state (revealed tiles, tile) without an
    // answer. A send that fails (no connection) is kept, the latest per
    // command, and sent once after the next re-logon, behind the announcement.
    static void ReportLatest(const std::string& command, const eng::Json& request);

    // Asks the server for the map's players; each new one gets an actor.
    void SyncPlayersInMap(int mapId);
    // The other players known on the current map, by player id.
    const std::map<std::string, PlayerPtr>& onlinePlayers() const { return _onlinePlayers; }

    void OnSyncPlayerEnterMap(const eng::Json& data);
    void OnSyncPlayerMovement(const eng::Json& data);
    void OnSyncPlayerState(const eng::Json& data);
    void OnSyncPlayerExitMap(const eng::Json& data);

protected:
    void OnEnable();
    void OnDisable();

private:
    void OnReconnect();
    void ListenPushes();
    void RemovePushes();
    // Pushes are heard only with presence on and the others shown.
    static bool Hearing();
    // The local player's own id: never an actor of his own.
    static bool IsLocal(const std::string& pid);
    // The actor of a player, under the UI root until its sprite moves it.
    static void CreateOtherPlayer(const PlayerPtr& record, const TeamPtr& team);

    std::map<std::string, PlayerPtr> _onlinePlayers;
    bool hideOthers = false;
    int64_t _lastSendTimeMS = 0;
    bool reconnectHeard_ = false;
    NetEvent<>::Handler reconnect_;
    // Command -> its last request that could not be sent, in first-failure order.
    std::vector<std::pair<std::string, eng::Json>> unsentReports_;
};
