#pragma once
// What the configuration caches ask of the layers above them: the card
// lookups built from the same tables (cards), the RPC client (net) and the
// resource points' halo (modes). Each is set once at start-up
// (app/hooks/DataHooks.cpp).
#include <functional>
#include <string>

#include "engine/json.h"
#include "framework/Hook.h"

struct DataHooks {
    // CardHelper::ClearFightConfigs
    Hook<void()> clearFightConfigs{"DataHooks.clearFightConfigs"};
    // CardLogicCache::Clear
    Hook<void()> clearCardLogicCache{"DataHooks.clearCardLogicCache"};
    // RpcClient::Rpc: one request expecting a reply
    Hook<void(const std::string& cmd, std::function<void(const eng::Json&)> onSuccess,
                   std::function<void(const std::string&)> onError)>
        rpc{"DataHooks.rpc"};
    // ResourcePointManager::GetOneMapHaloAdditionRate
    Hook<float(const std::string& type, const std::string& id, const std::string& mapId)> mapHaloAdditionRate{
        "DataHooks.mapHaloAdditionRate"};

    static DataHooks& inst() {
        static DataHooks hooks;
        return hooks;
    }
};
