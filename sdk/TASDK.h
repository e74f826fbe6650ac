#pragma once
// The analytics service's wrapper: started once per process with the build's
// application id and server address (settings "sdk.analytics_*").
#include <string>

#include "engine/json.h"

class TASDK {
public:
    TASDK() = delete;
    // A later call in the same process logs "TASDK已初始化，忽略" and does nothing.
    static void Init();
    // The player the events belong to, from enter-game to logout.
    static void SetPlayerId(const std::string& id);
    static void ClearPlayerId();
    // One analytics event with its properties.
    static void Event(const std::string& name, const eng::Json& properties);
};
