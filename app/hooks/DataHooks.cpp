/*
 * Lets the configuration caches clear card data, call the server and read map halo rates through
 * DataHooks. The clear hooks are plain function pointers; the others find their client or manager
 * when called.
 */
#include "app/hooks/DataHooks.h"

#include "cards/CardHelper.h"
#include "cards/CardLogicCache.h"
#include "data/DataHooks.h"
#include "modes/ResourcePointManager.h"
#include "net/RpcClient.h"

void RegisterDataHooks() {
    auto& hooks = DataHooks::inst();
    hooks.clearFightConfigs.Set(&CardHelper::ClearFightConfigs);
    hooks.clearCardLogicCache.Set(&CardLogicCache::Clear);
    hooks.rpc.Set([](const std::string& cmd, std::function<void(const eng::Json&)> onSuccess,
                     std::function<void(const std::string&)> onError) {
        // The command goes out with an empty JSON object as its parameters; both callbacks are
        // wrapped in the client's own callback types.
        RpcClient::inst()->Rpc(cmd, eng::Json::object(), ZRCallBackobject(std::move(onSuccess)),
                               ZRCallBackString(std::move(onError)));
    });
    hooks.mapHaloAdditionRate.Set([](const std::string& type, const std::string& id, const std::string& mapId) {
        return ResourcePointManager::Instance().GetOneMapHaloAdditionRate(type, id, mapId);
    });
}
