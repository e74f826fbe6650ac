#pragma once
// The miracle building's construction on the adventure map. A game module with
// its own 30 Hz tick; the collection screens fill it in. So far: the
// construction reload and the server's finished check.
#include <functional>

#include "engine/json.h"
#include "framework/CallRecord.h"
#include "framework/ModuleBase.h"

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

    // The construction state in which the data needs no refresh.
    static constexpr int kStateNoRefresh = 4;
    static constexpr const char* kUpdateMiracleData = "main.logic_adv_miracle_building.on_updateMiracleData";
    enum class RefreshResult { Refreshed, NotNeeded, Error };
    // The building's construction state and data, as the last refresh read them.
    int state = 0;
    eng::Json buildingData = eng::Json::object();
    eng::Json miracle;
    // Refreshes the building data, then calls back in every case: Refreshed
    // after the answer ("data" read, "subrewards" and "miracle" applied when
    // present), NotNeeded at once in the no-refresh state, Error (logged) on
    // an error answer, so a caller never waits on a reply that does not come.
    void UpdateBuildingData(const std::function<void(RefreshResult)>& callback);
};
ZR_MODULE_MEMBERS(BuildingModule)
