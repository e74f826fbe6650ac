#pragma once
// The battle HUD's start button as a player meets it: the camera's entrance
// has ended (the armies marched in while it played) and the button has slid
// in where a click reaches it.
#include <string_view>

#include "app/UIDriver.h"
#include "battle/ai/ZRPathFindMoveCtrl.h"
#include "battle/units/ArmyManager.h"
#include "battle/view/BCameraComp.h"

namespace testing_support {

inline constexpr const char* kBattleStartButton = "UIRoot/ScreenSpace/UIPanel/BattleUI(Clone)/BattleFieldUI/StartBattleBtn";

inline bool CanStartBattle(std::string_view button = kBattleStartButton) {
    BattleLogic::BCameraComp* camera = BattleLogic::BCameraComp::Inst();
    return camera && camera->isReady() && UIDriver::CanClick(button);
}

// Every unit has reached where it was sent (the march in is over), so a
// fight started now begins from the same places whatever frame the
// entrance began on.
inline bool ArmiesAtRest() {
    for (const auto& [bid, unit] : BattleLogic::ArmyManager::Inst().AllArmies())
        if (unit && unit->movement() && !unit->movement()->isReachTarget) return false;
    return true;
}

}  // namespace testing_support
