/*
 * Puts the finished check of one fixed building to the server and reduces the outcome to a single
 * bool for the caller. Both an error and a reply without "isFinished" come out as false, so the
 * caller can't tell them from a building still under construction.
 */
#include "modes/BuildingModule.h"

#include "engine/log.h"
#include "framework/LogicUtils.h"
#include "net/RpcClient.h"

namespace {
constexpr const char* kCheckFinished = "main.logic_adv_miracle_building.on_checkMiracleBuildingBuildFinished";
}  // namespace

void BuildingModule::CheckMiracleBuildingFinished(const std::function<void(bool)>& checkFinished) {
    RpcClient::inst()->RpcWait(kCheckFinished, eng::Json{{"buildingId", "1"}},
                               ZRCallBackobject([checkFinished](const eng::Json& rst) {
                                   const bool finished = LogicUtils::TryGetBool(rst, "isFinished", false);
                                   // An empty callback is allowed.
                                   if (checkFinished) checkFinished(finished);
                               }),
                               ZRCallBackString([checkFinished](const std::string& error) {
                                   eng::log::error(error);
                                   if (checkFinished) checkFinished(false);
                               }));
}
