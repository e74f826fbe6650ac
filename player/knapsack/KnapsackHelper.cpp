/*
 * Fetches one inventory tab from the server and turns replies into award lists. The reply passes
 * through ParseAwards before `success` runs, so a reply without its section still counts as a
 * success, with an empty list.
 */
#include "player/knapsack/KnapsackHelper.h"

#include <utility>

#include "engine/log.h"
#include "net/RpcClient.h"
#include "ui/alerts/AlertManager.h"

void KnapsackHelper::GetKnapsackGoodsByGoodsType(int goodsType, Success success, Failure failure) {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) {
        eng::log::error(std::string(kListCmd) + ": no server connection");
        // This path calls `failure` before the method returns and shows no toast, unlike an error
        // from the server, which arrives later.
        if (failure) failure("no server connection");
        return;
    }
    rpc->RpcWait(
        kListCmd, {{"goodsType", goodsType}}, ZRCallBackobject([success = std::move(success)](const eng::Json& rst) {
            AwardData::List goods = ParseAwards(&rst, "previewResource");
            if (success) success(std::move(goods));
        }),
        ZRCallBackString([failure = std::move(failure)](const std::string& error) {
            AlertManager::ShowMini(error, kToastSeconds);
            if (failure) failure(error);
        }));
}

AwardData::List KnapsackHelper::ParseAwards(const eng::Json* reply, const std::string& operateKey) {
    // Callers may pass null for a section they did not find.
    if (!reply || reply->is_null()) return {};
    if (!reply->is_object() || !reply->contains(operateKey)) {
        eng::log::warning("knapsack: the reply has no \"" + operateKey + "\"");
        return {};
    }
    return AwardData::Parse(*reply, operateKey);
}
