#pragma once
// One battle definition: a t_adv_battle_info row, parsed, with its monsters
// read from t_adv_battle_monster. BattleModule::GetInfo keeps each one per
// configuration load.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/MonsterInfo.h"
#include "data/ZRSqlite.h"
#include "engine/error.h"
#include "framework/ZRCollections.h"
#include "player/ResRecord.h"

// A definition row that cannot be read: a bad whole number, a monster id
// without a row, fewer formation slots than monsters, or a repeated slot.
struct BattleInfoError : eng::Exception {
    explicit BattleInfoError(std::string message) : eng::Exception("BattleInfoException", std::move(message)) {}
};

struct BattleInfo {
    // A new definition from a row; BattleInfoError, and nothing made, when
    // the row cannot be read. Each monster is one bound query.
    static std::shared_ptr<BattleInfo> Parse(const ZRSqliteRow& config);

    std::string id;
    std::string name;
    // One mode number, or several joined by ";" when the player chooses.
    std::string battleMode;
    // One ";"-list of skill ids per mode of battleMode, joined by "#".
    std::string battle_field_skill;
    int corps_type = 0;
    std::string battleFaceId;
    std::string battleTalkHead;
    // Formation slot to monster, in the row's order.
    ZRCollections::OrderedMap<int, std::shared_ptr<const MonsterInfo>> monsters;
    // None when the text is not whole triples (logged).
    std::optional<std::vector<ResRecord>> certain_award_res;
    std::string uncertain_award_res;
    int award_hero_exp = 0;
    int award_pawn_exp = 0;
    int totalBattleCount = 0;
    int ingotNumForReset = 0;
    int totalResetBattleCount = 0;
    int prestigeNum = 0;
    std::optional<std::vector<ResRecord>> common_product_config;
    std::string event_id;
    std::string RandomRewardBags;
    int battle_limit_time = 0;
};
