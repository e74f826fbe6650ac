#pragma once
// The miracle buildings. A game module with its own 30 Hz tick; the collection
// screens fill it in.
#include "app/ModuleBase.h"
#include "app/StandInCalls.h"
#include "engine/json.h"

class MiracleBuildingModule : public EmptyModule {
    ZR_MODULE(MiracleBuildingModule)

public:
    void OnUpdate(float deltaTime) override { (void)deltaTime; }
    // A guard record at enter-game; recorded until the collection screens read it.
    void Init(const eng::Json& dic) { StandInCalls::Record("MiracleBuildingModule.Init", dic); }
};
ZR_MODULE_MEMBERS(MiracleBuildingModule)
