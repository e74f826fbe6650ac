/*
 * Gives access to the one guidance manager and passes the guidance record on to StandInCalls,
 * without keeping any of it in the manager.
 */
#include "services/GuidanceSystemManager.h"

#include "app/StandInCalls.h"
#include "engine/runtime.h"

GuidanceSystemManager& GuidanceSystemManager::Instance() {
    struct Tag;
    return eng::reset_static<GuidanceSystemManager, Tag>();
}

void GuidanceSystemManager::InitGuidanceRecord(const eng::Json& netData) {
    StandInCalls::Record("GuidanceSystemManager.InitGuidanceRecord", netData);
}
