/*
 * Asks the server about the miracle building and passes the outcome to the caller's callback.
 * CheckMiracleBuildingFinished is a plain question that stores nothing. UpdateBuildingData also
 * writes the answer into the module, where the stored state decides whether the next call needs
 * the server at all.
 */
#include "modes/modules/BuildingModule.h"

#include "engine/log.h"
#include "framework/LogicUtils.h"
#include "net/RpcClient.h"
#include "player/ResourceSystem.h"

namespace {
constexpr const char* kCheckFinished = "main.logic_adv_miracle_building.on_checkMiracleBuildingBuildFinished";
}  // namespace

void BuildingModule::CheckMiracleBuildingFinished(const std::function<void(bool)>& checkFinished) {
    RpcClient::inst()->RpcWait(kCheckFinished, eng::Json{{"buildingId", "1"}},
                               ZRCallBackobject([checkFinished](const eng::Json& rst) {
                                   // An answer without the field counts as not finished.
                                   const bool finished = LogicUtils::TryGetBool(rst, "isFinished", false);
                                   if (checkFinished) checkFinished(finished);
                               }),
                               ZRCallBackString([checkFinished](const std::string& error) {
                                   eng::log::error(error);
                                   if (checkFinished) checkFinished(false);
                               }));
}

void BuildingModule::UpdateBuildingData(const std::function<void(RefreshResult)>& callback) {
    auto done = [callback](RefreshResult result) {
        if (callback) callback(result);
    };
    // Once an answer has set state to 4, later calls end here with NotNeeded and send no request.
    if (state == kStateNoRefresh) {
        done(RefreshResult::NotNeeded);
        return;
    }
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) {
        eng::log::error("UpdateBuildingData: no server connection");
        done(RefreshResult::Error);
        return;
    }
    // A weak pointer, so a waiting request does not keep the module alive.
    std::weak_ptr<BuildingModule> weak = std::static_pointer_cast<BuildingModule>(shared_from_this());
    rpc->RpcWait(kUpdateMiracleData, eng::Json{{"buildingId", "1"}},
                 ZRCallBackobject([weak, done](const eng::Json& rst) {
                     if (auto self = weak.lock(); self && rst.is_object()) {
                         if (rst.contains("data")) {
                             self->buildingData = rst["data"];
                             // The old state is the default, so data without a "state" leaves it
                             // unchanged.
                             self->state = LogicUtils::TryGetInt(self->buildingData, "state", self->state);
                         }
                         if (rst.contains("subrewards")) ResourceSystem::DeserializeResourceByNetRst(rst["subrewards"], false);
                         if (rst.contains("miracle")) self->miracle = rst["miracle"];
                     }
                     // Outside the test above: the caller hears Refreshed even when the module is
                     // gone or the reply is no object, in which case nothing was stored.
                     done(RefreshResult::Refreshed);
                 }),
                 ZRCallBackString([done](const std::string& error) {
                     eng::log::error(error);
                     done(RefreshResult::Error);
                 }));
}
