/*
 * Sends the territory requests to the server logic and parses its territory records. The two
 * queries hand their outcome to a success or a failure callback, while the two notifications
 * report nothing back. Each request fetches the RpcClient instance itself, and without one the
 * queries fail at once.
 */
#include "modes/TerritoryHelper.h"

#include "engine/log.h"
#include "framework/LogicUtils.h"
#include "net/RpcClient.h"

// The flag number is cast unchecked, so a value outside 0 to 3 passes through, and a switch over
// territoryFlag needs a default branch.
std::shared_ptr<TerritoryDynData> TerritoryDynData::Parse(const eng::Json& dic) {
    auto data = std::make_shared<TerritoryDynData>();
    data->id = LogicUtils::TryGetInt(dic, "territoryId");
    data->territoryFlag = static_cast<TerritoryFlag>(LogicUtils::TryGetInt(dic, "flagState"));
    data->mapId = LogicUtils::TryGetInt(dic, "mapId");
    data->HasConquested = LogicUtils::TryGetInt(dic, "hasConquested") == 1;
    return data;
}

void TerritoryHelper::GetPlayerTerritoryInfo(const std::string& playerId,
                                             std::function<void(const eng::Json&)> cbSuccess,
                                             std::function<void(const std::string&)> cbFail,
                                             const std::string& mapId) {
    auto* rpc = RpcClient::inst();
    if (!rpc) {
        // Runs before this method returns, so the caller must be ready for cbFail during the call
        // itself.
        if (cbFail) cbFail("no connection");
        return;
    }
    rpc->RpcWait(
        kInfoCmd, eng::Json{{"playerId", playerId}, {"mapId", mapId}},
        [cbSuccess](const eng::Json& reply) {
            if (cbSuccess) cbSuccess(reply.is_object() ? reply : eng::Json());
        },
        [cbFail](const std::string& error) {
            if (cbFail) cbFail(error);
            eng::log::error(error);
        });
}

void TerritoryHelper::CheckTerritoryOpenState(int32_t territoryId, std::function<void(const eng::Json&)> cbSuccess,
                                              std::function<void(const std::string&)> cbFail) {
    auto* rpc = RpcClient::inst();
    if (!rpc) {
        if (cbFail) cbFail("no connection");
        return;
    }
    rpc->Rpc(
        kOpenStateCmd, eng::Json{{"territoryId", territoryId}},
        [cbSuccess](const eng::Json& reply) {
            if (cbSuccess) cbSuccess(reply);
        },
        [cbFail](const std::string& error) {
            if (cbFail) cbFail(error);
        });
}

void TerritoryHelper::ChangeDynastyData(const std::string& dynastyId) {
    if (auto* rpc = RpcClient::inst()) rpc->RpcWithoutBack(kChangeDynastyCmd, eng::Json{{"dynastyId", dynastyId}});
}

void TerritoryHelper::OccupyTerritory(int32_t mapId) {
    // Without a client the notification is dropped silently.
    if (auto* rpc = RpcClient::inst()) rpc->RpcWithoutBack(kOccupyCmd, eng::Json{{"mapId", mapId}});
}
