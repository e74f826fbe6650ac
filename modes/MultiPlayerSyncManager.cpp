#include "modes/MultiPlayerSyncManager.h"

#include "app/Modules.h"
#include "net/RpcClient.h"
#include "player/PlayerModule.h"
#include "services/SessionManagers.h"
#include "tilemap/TilemapDialog.h"
#include "tilemap/engine/ZRTMTile.h"

void MultiPlayerSyncManager::ReqSyncEnterMap(int mapId, const AdvPlayerData& player) {
    eng::Json request = {{"locationTileId", player.LocationTileId},
                         {"nickname", player.Nickname},
                         {"roleId", player.RoleId},
                         {"frameId", player.FrameId},
                         {"sex", player.sexId},
                         {"mapId", mapId},
                         {"level", player.Level},
                         {"isTeamLeader", player.IsTeamLeader},
                         {"isInTeam", player.IsInTeam},
                         {"petId", player.petId}};
    if (RpcClient* rpc = RpcClient::inst()) rpc->RpcWithoutBack(kEnterMapCommand, request);
}

const std::set<int32_t>& MultiPlayerSyncManager::DoNotSyncMapId() {
    static const std::set<int32_t> ids{100, 192, 198, 199, 1002, 1003, 1004, 1005, 1006, 1007};
    return ids;
}

void MultiPlayerSyncManager::ReqSyncMovement(const std::vector<ZRTMTile*>& pathTiles, int32_t curMapId) {
    if (DoNotSyncMapId().count(curMapId)) return;
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    const int64_t now = rpc->ServerTimeMS();
    if (now - state()._lastSendTimeMS < _syncIntervalMS) return;
    state()._lastSendTimeMS = now;
    eng::Json ids = eng::Json::array();
    for (ZRTMTile* tile : pathTiles)
        if (tile) ids.push_back(tile->id());
    rpc->RpcWithoutBack(kMovementCommand, {{"pathTiles", ids.dump()}, {"mapId", std::to_string(curMapId)}});
}

void MultiPlayerSyncManager::SyncLocalPlayerState() {
    AdvPlayerData record = Modules::PlayerModule()->GetAdvPlayerData();
    TeamManager& teams = TeamManager::Instance();
    record.IsInTeam = teams.IsInTeam();
    record.IsTeamLeader = teams.IsInTeam() && teams.LocalIsTeamLeader();
    eng::Json teamId = teams.CurrenTeamCtrl ? eng::Json(teams.CurrenTeamCtrl->TeamId) : eng::Json(nullptr);
    eng::Json request = {{"playerAdvData", record.ToJson()},
                         {"curMapId", TilemapDialog::Current_Map_ID().value_or("")},
                         {"teamId", std::move(teamId)}};
    if (RpcClient* rpc = RpcClient::inst()) rpc->RpcWithoutBack(kStateCommand, request);
}
