#pragma once
// One enemy of a configured battle: a t_adv_battle_monster row describing a
// hero card with its troop, plus the texts and icon of a boss.
#include <map>
#include <string>

#include "data/ZRSqlite.h"

class MonsterInfo {
public:
    // Texts are copied, int cells parsed as decimals (a bad cell throws);
    // `boss` is true exactly for the cell "1".
    static MonsterInfo Parse(const ZRSqliteRow& config);

    // Raises the monster to an endless-cave floor: both levels become
    // floor x level bonus, both stars the card star, the equipment rarity the
    // floor's, the equipment star 5. The common columns are read first, also
    // for a boss.
    void AddEndlessCaveAddition(int curFloorNum, const std::map<std::string, std::string>& curFloorDifficultyConfig,
                                bool isBoss);

    std::string id;
    std::string card_id;
    std::string name_remark;
    int card_level = 0;
    int card_star = 0;
    int breakNum = 0;
    std::string skill_id;
    int skill_level = 0;
    int equipment_rarity = 0;
    int equipment_star = 0;
    std::string pawn_record;
    int pawn_level = 0;
    int pawn_star = 0;
    int pawn_class = 0;
    int fighting = 0;
    std::string passiveskill_record;
    bool boss = false;
    std::string skill_name;
    std::string skill_desc;
    std::string boss_icon;
    std::string boss_icon_pos;
    std::string boss_icon_scale;
};
