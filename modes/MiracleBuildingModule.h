#pragma once
// The miracle buildings. A game module with its own 30 Hz tick; the collection
// screens fill it in.
#include "app/ModuleBase.h"

class MiracleBuildingModule : public EmptyModule {
    ZR_MODULE(MiracleBuildingModule)

public:
    void OnUpdate(float deltaTime) override { (void)deltaTime; }
};
ZR_MODULE_MEMBERS(MiracleBuildingModule)
