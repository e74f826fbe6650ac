#pragma once
// The set-up record of one battle, handed to Battle::CreateBattle and kept as
// the battle's data for its whole life. Least form (marked): the fields with
// their defaults; the battle set-up issue owns the record.
#include <memory>
#include <string>
#include <vector>

#include "battle/core/BattleMode.h"
#include "battle/core/BattlePlayer.h"
#include "cards/CardGroupModel.h"
#include "engine/json.h"
#include "framework/ZRCollections.h"
#include "player/Player.h"

class FinishMatchData {
public:
    std::string battleId;
    BattleLogic::BattleMode battleMode = BattleLogic::BattleMode::None;
    std::string battleSceneId = "0";
    std::string mainPid = Player::LocalPlayer().PlayerID();
    // Each side's deck by the id of the player who owns it.
    ZRCollections::OrderedMap<std::string, std::shared_ptr<CardGroupModel>> dicBattleCards;
    std::vector<std::shared_ptr<BattleLogic::BattlePlayer>> lstPlayerDatas;
    eng::Json battleParamDic = eng::Json::object();
    std::string PVEServiceId;
    int playerGroupIndex = 1;
};
