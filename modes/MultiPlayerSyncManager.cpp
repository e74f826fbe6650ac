#include "modes/MultiPlayerSyncManager.h"

#include "net/RpcClient.h"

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
