#pragma once
// The miracle building's construction on the adventure map. A game module with
// its own 30 Hz tick; the collection screens fill it in.
#include "app/ModuleBase.h"

class BuildingModule : public EmptyModule {
    ZR_MODULE(BuildingModule)

public:
    void OnUpdate(float deltaTime) override { (void)deltaTime; }
};
ZR_MODULE_MEMBERS(BuildingModule)
