#pragma once
// Map-mission progress. A game module; the missions fill it in.
#include "app/ModuleBase.h"
#include "framework/CallRecord.h"
#include "engine/json.h"

class MissionModule : public EmptyModule {
    ZR_MODULE(MissionModule)

public:
    // The map-mission progress at enter-game; recorded until the missions read it.
    void Init(const eng::Json& objs) { zr_calls::Note("MissionModule.Init", objs); }
};
ZR_MODULE_MEMBERS(MissionModule)
