#pragma once
// What a finished battle hands to the settlement panel: a plain record that the
// Settle phase fills and sends with EVENT_DEF::ON_OPEN_BATTLE_SETTLE_DIALOG.
#include <memory>
#include <string>
#include <vector>

#include "framework/BattleMode.h"
#include "engine/json.h"

class CardHeroModel;

namespace BattleLogic {

class BSettlementData {
public:
    std::string battleID;
    BattleResult result = BattleResult::NONE;
    BattleMode mode = BattleMode::None;
    // The battle's parameter map with the mode's additions ("KillInfo", "WinInfo", "AwardInfo").
    eng::Json dicParams = eng::Json::object();
    // The heroes of the local player's deck in this battle.
    std::vector<std::shared_ptr<CardHeroModel>> cards;
    int playerLevel = 0;
    bool isMainPlayer = false;
};

}  // namespace BattleLogic
