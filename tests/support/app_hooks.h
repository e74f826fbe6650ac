#pragma once
// The hooks the start-up sets in the lower layers (app/hooks/), for a test
// that builds those layers without registering every class.
#include "app/hooks/FlowHooks.h"
#include "app/hooks/PlayerMapHooks.h"
#include "app/hooks/TilemapHooks.h"

namespace testing_support {

inline void RegisterAppHooks() {
    RegisterTilemapHooks();
    RegisterPlayerMapHooks();
    RegisterFlowHooks();
}

}  // namespace testing_support
