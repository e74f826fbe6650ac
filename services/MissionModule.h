#pragma once
// Map-mission progress. A game module; the missions fill it in.
#include "app/ModuleBase.h"

class MissionModule : public EmptyModule {
    ZR_MODULE(MissionModule)
};
ZR_MODULE_MEMBERS(MissionModule)
