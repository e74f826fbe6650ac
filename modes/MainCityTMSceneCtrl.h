#pragma once
// The main-city scene controller. So far the building refresh that function
// unlocks ask for, noted until the main city builds its scene; while the main
// city is a least form its controller is always there.
#include "engine/json.h"
#include "engine/runtime.h"
#include "framework/CallRecord.h"

class MainCityTMSceneCtrl {
public:
    static MainCityTMSceneCtrl* inst() { return &eng::reset_static<MainCityTMSceneCtrl>(); }
    // Re-reads the server's building data and adds the new buildings.
    void RefreshBuildingUI(const eng::Json& buildingDataDic) {
        zr_calls::Note("MainCityTMSceneCtrl.RefreshBuildingUI", buildingDataDic);
    }
};
