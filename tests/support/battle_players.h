#pragma once
// The two sides of a battle test: the local player p1 (team One) against p2
// (team Two, a monster when asked), and whose client leads.
#include <memory>
#include <string>

#include "battle/core/BPlayerManager.h"
#include "battle/core/BattlePlayer.h"
#include "player/Player.h"

namespace testing_support {

inline void StartBattlePlayers(const std::string& mainPlayer = "p1", bool opponentIsMonster = false) {
    PlayerModel me;
    me.PlayerID = "p1";
    Player::InitLocalPlayer(me);
    using BattleLogic::BattlePlayer;
    using BattleLogic::BattleTeam;
    BattleLogic::BPlayerManager::Inst()->Startup(
        mainPlayer, {std::make_shared<BattlePlayer>("p1", "a", 1, "f", BattleTeam::One, false),
                     std::make_shared<BattlePlayer>("p2", "b", 1, "f", BattleTeam::Two, opponentIsMonster)});
}

}  // namespace testing_support
