#include "battle/skills/ArmyStatus.h"

#include "app/HotApp.h"
#include "battle/ArmyBaseModel.h"

namespace BattleLogic {

SkDurationType ArmyStatus::durationType() const {
    if (duration > 0) return SkDurationType::Normal;
    return static_cast<SkDurationType>(static_cast<int>(duration));
}

std::string ArmyStatus::GenDebugMsg() const {
    auto app = HotApp::inst();
    if (!app || !app->EnableBattleZRLog()) return "DEBUG_MSG_NOT_OPEN";
    auto line = [](const char* name, auto value) { return std::string(name) + ":" + std::to_string(value) + "\n"; };
    return line("globalId", globalId) + line("casterBid", casterData ? casterData->bid : 0) +
           line("IsMeleeAtk", IsMeleeAtk) + line("attriType", static_cast<int>(attriType)) +
           line("damageType", static_cast<int>(damageType)) + line("damageSrcType", static_cast<int>(damageSrcType)) +
           line("moveType", static_cast<int>(moveType)) + line("buffType", static_cast<int>(buffType)) +
           line("eventType", static_cast<int>(eventType)) + line("behaviourType", static_cast<int>(behaviourType)) +
           line("conflictResolution", static_cast<int>(conflictResolution)) +
           line("isEverySecond", static_cast<int>(isEverySecond)) + line("duration", duration);
}

}  // namespace BattleLogic
