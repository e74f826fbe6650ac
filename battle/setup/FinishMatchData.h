#pragma once
// The set-up record of one battle, filled by the battle entries (and the
// expedition's dialog) and handed to the battle engine, which keeps it for the
// battle's whole life. Writers set the fields directly.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/core/BattleCardManager.h"
#include "framework/BattleMode.h"
#include "battle/core/BattlePlayer.h"
#include "engine/json.h"

namespace BattleLogic {

class FinishMatchData {
public:
    // `mainPid` is the local player's id at this moment.
    FinishMatchData();

    // The t_adv_battle_info row; "FriendBattle", "Test", or none (arena, drill ground).
    std::optional<std::string> battleId;
    BattleMode battleMode = BattleMode::None;
    // The t_battle_map_config row of the battle scene.
    std::string battleSceneId = "0";
    std::string mainPid;
    // Each side's deck by its owner's id, in the order the entry filled them.
    // The local deck is the deck manager's own object, not a copy.
    BattleCardManager::Groups dicBattleCards;
    std::vector<std::shared_ptr<BattlePlayer>> lstPlayerDatas;
    // The mode's parameters, an object.
    eng::Json battleParamDic = eng::Json::object();
    std::optional<std::string> PVEServiceId;
    int playerGroupIndex = 1;
};

}  // namespace BattleLogic
