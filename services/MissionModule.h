#pragma once
// Map-mission progress. A game module; the missions fill it in.
#include "app/ModuleBase.h"
#include "app/StandInCalls.h"
#include "engine/json.h"

class MissionModule : public EmptyModule {
    ZR_MODULE(MissionModule)

public:
    // The map-mission progress at enter-game; recorded until the missions read it.
    void Init(const eng::Json& objs) { StandInCalls::Record("MissionModule.Init", objs); }
};
ZR_MODULE_MEMBERS(MissionModule)
