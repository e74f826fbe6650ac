#pragma once
// The battle HUD's start button as a player meets it: the camera's entrance
// has ended (the armies marched in while it played) and the button has slid
// in where a click reaches it.
#include <cstdio>
#include <string>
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

// One line per unit of the battle at `frame`: bid, Hp, death and position,
// the trace two runs of a seeded fight compare.
inline std::string UnitsTraceLine(int frame) {
    std::string out;
    char buffer[160];
    for (const auto& [bid, unit] : BattleLogic::ArmyManager::Inst().AllArmies()) {
        const eng::Vec3 at = unit->position();
        std::snprintf(buffer, sizeof buffer, "f%d unit %d hp %d dead %d at %.3f %.3f %.3f\n", frame, bid,
                      static_cast<int>(unit->model()->Hp), unit->model()->IsDead ? 1 : 0, at.x, at.y, at.z);
        out += buffer;
    }
    return out;
}

// The first line where two traces part ("" when they agree), to show that
// line rather than both whole traces.
inline std::string FirstDifferingLine(const std::string& a, const std::string& b) {
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    if (at == a.size() && at == b.size()) return "";
    const auto lineAt = [at](const std::string& t) {
        const size_t begin = at == 0 ? std::string::npos : t.rfind('\n', at - 1);
        const size_t from = begin == std::string::npos ? 0 : begin + 1;
        return t.substr(from, t.find('\n', at) - from);
    };
    return lineAt(a) + " | " + lineAt(b);
}

}  // namespace testing_support
