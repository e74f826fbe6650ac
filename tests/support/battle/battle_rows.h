/*
 * Supplies complete default rows, so a test names only the cells it cares about. Both functions
 * hand a fixed list of columns and the caller's `changes` to WithCells, and the resulting Cells
 * can go into a configuration table. Nothing here ties the two kinds of row together: a test that
 * uses both has to choose matching ids itself.
 */
#pragma once
// Battle definition rows for tests: whole t_adv_battle_info and
// t_adv_battle_monster rows whose cells a test changes where it matters.
#include <string>
#include <vector>

#include "tests/support/config_db.h"

namespace testing_support {

// A t_adv_battle_info row of every column the definition reads.
inline Cells BattleInfoRow(const std::string& id, const std::string& monsterIds, const std::string& formation,
                           const Cells& changes = {}) {
    // Numbers are written as text, and a cell may pack several values with commas, as in
    // "5,1,100". The id, monster_ids and formation have no default, so the caller decides them for
    // each row.
    return WithCells({{"id", id},
                      {"name", "Bandits"},
                      {"battleMode", "2"},
                      {"battle_field_skill", "0"},
                      {"corps_type", "1"},
                      {"battleFaceId", "m01"},
                      {"battleTalkHead", "talk01"},
                      {"monster_ids", monsterIds},
                      {"formation", formation},
                      {"certain_award_res", "5,1,100"},
                      {"uncertain_award_res", "bag1"},
                      {"award_hero_exp", "30"},
                      {"award_pawn_exp", "20"},
                      {"totalBattleCount", "3"},
                      {"ingotNumForReset", "50"},
                      {"totalResetBattleCount", "2"},
                      {"prestigeNum", "7"},
                      {"common_product_config", ""},
                      {"event_id", "ev1"},
                      {"RandomRewardBags", "rb1"},
                      {"battle_limit_time", "90"},
                      {"itemId", ""},
                      {"mapId", ""}},
                     changes);
}

// A t_adv_battle_monster row.
inline Cells BattleMonsterRow(const std::string& id, const Cells& changes = {}) {
    // Only the id is required. Rows made without changes are otherwise equal, with card "1001" at
    // level "3", so monsters that must differ need their own cells in `changes`, such as {"boss",
    // "1"}.
    return WithCells({{"id", id},
                      {"card_id", "1001"},
                      {"name_remark", ""},
                      {"card_level", "3"},
                      {"card_star", "1"},
                      {"breakNum", "0"},
                      {"skill_id", "51"},
                      {"skill_level", "1"},
                      {"equipment_rarity", "1"},
                      {"equipment_star", "0"},
                      {"pawn_record", "1,7"},
                      {"pawn_level", "1"},
                      {"pawn_star", "0"},
                      {"pawn_class", "0"},
                      {"fighting", "100"},
                      {"passiveskill_record", ""},
                      {"boss", "0"},
                      {"skill_name", "sn"},
                      {"skill_desc", "sd"},
                      {"boss_icon", "bi"},
                      {"boss_icon_pos", "1,2"},
                      {"boss_icon_scale", "1.5,1.5"}},
                     changes);
}

}  // namespace testing_support
