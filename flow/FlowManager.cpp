/*
 * Hands out the one shared FlowManager and records the data given to Startup.
 */
#include "flow/FlowManager.h"

#include "app/StandInCalls.h"
#include "engine/runtime.h"

FlowManager& FlowManager::Instance() {
    struct Tag;
    return eng::reset_static<FlowManager, Tag>();
}

void FlowManager::Startup(const eng::Json& fobjs) { StandInCalls::Record("FlowManager.Startup", fobjs); }
