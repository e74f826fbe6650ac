#pragma once
// The few city operations other subsystems need without holding the scene:
// the city level, the unlock tip on the live city map and the main
// building's production lines.
#include <cstdint>
#include <functional>

#include "engine/scene.h"

class FunctionUnlockConfigData;

class MainCityHelper {
public:
    MainCityHelper() = delete;
    // The main building's ("1#1") level; 0, with a warning, before any record.
    static int32_t GetMainCityLevel();
    // The live city scene under the current view runs the tip; without one the
    // failure is logged and `animFinished` still runs.
    static void WaitForShowTips(const FunctionUnlockConfigData& curConfigData, std::function<void()> animFinished);
    // One resource line per production figure of the main building; none
    // before any record or when the resource store fails (logged).
    static void ShowResInfo(eng::SceneObject& ResItemContainerGo);
};
