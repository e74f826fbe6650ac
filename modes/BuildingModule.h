#pragma once
// The miracle building's construction on the adventure map. A game module with
// its own 30 Hz tick; the collection screens fill it in. So far: the
// construction reload and the server's finished check.
#include <functional>

#include "app/ModuleBase.h"
#include "framework/CallRecord.h"

class BuildingModule : public EmptyModule {
    ZR_MODULE(BuildingModule)

public:
    void OnUpdate(float deltaTime) override { (void)deltaTime; }
    // Reloads the construction state, then calls back; noted and called back
    // at once until the collection screens ask the server.
    void InitBuildingData(const std::function<void()>& callback) {
        zr_calls::Note("BuildingModule.InitBuildingData");
        if (callback) callback();
    }
    // Asks the server whether the building is finished and calls back with its
    // "isFinished"; an error answer is logged and calls back false.
    void CheckMiracleBuildingFinished(const std::function<void(bool)>& checkFinished);
};
ZR_MODULE_MEMBERS(BuildingModule)
