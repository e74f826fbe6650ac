#pragma once
// The runner of scripted map events. So far the enter-game part: the flow
// variables the server keeps are recorded; the flow subsystem runs flows.
#include "engine/json.h"

class FlowManager {
public:
    static FlowManager& Instance();
    // The flow variables ("index" -> "value") at enter-game.
    void Startup(const eng::Json& fobjs);
};
