#pragma once
// The running map flows. So far the client reset's Clear, the enter-game
// flow variables, which note the calls until the flow subsystem keeps flows
// here, and the runner of the admitted flow that label markers skip through.
#include "engine/json.h"
#include "framework/CallRecord.h"

class IStepRunner;

class FlowManager {
public:
    static FlowManager& Instance() { return eng::reset_static<FlowManager>(); }
    static void Clear() { zr_calls::Note("FlowManager.Clear"); }
    // The flow variables ("index" -> "value") at enter-game.
    void Startup(const eng::Json& fobjs) { zr_calls::Note("FlowManager.Startup", fobjs); }
    // The runner of the admitted flow; none while no flow runs.
    IStepRunner* current = nullptr;
};
