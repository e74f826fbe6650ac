#pragma once
// The miracle buildings. A game module with its own 30 Hz tick; the collection
// screens fill it in.
#include "engine/json.h"
#include "framework/CallRecord.h"
#include "framework/ModuleBase.h"

class MiracleBuildingModule : public EmptyModule {
    ZR_MODULE(MiracleBuildingModule)

public:
    void OnUpdate(float deltaTime) override { (void)deltaTime; }
    // A guard record at enter-game; recorded until the collection screens read it.
    void Init(const eng::Json& dic) { zr_calls::Note("MiracleBuildingModule.Init", dic); }
};
ZR_MODULE_MEMBERS(MiracleBuildingModule)
