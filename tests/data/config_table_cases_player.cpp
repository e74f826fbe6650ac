// The configuration test cases of the player, building, territory, dialogue and language tables.
#include "tests/data/config_table_cases.h"

namespace config_table_cases {

// Supplies the second half of AllTables, in the same form as CardTables and with the same
// lifetime. The t_player_prop and t_language_map entries matter beyond the common tests, being the
// only Hash tables in either list whose key is an integer: a row with id "08" is filed under "8".
std::span<const TableCase> PlayerTables() {
    // Two more column marks appear here. "param@params" names the property first and the column it
    // is read from second. ":l" is a list cut at ";": in unlock_level the cell "x" gives one piece
    // and an empty cell gives an empty list, while neither is an error.
    static const TableCase cases[] = {
        TABLE_CASE(config_t_HeadFrame, "t_HeadFrame", kNamed, Hash, "id",
         "id name describe unlockCondition:i image"),
        TABLE_CASE(config_t_hero_unlock, "t_hero_unlock", kNamed, Hash, "id",
         "id sort_id:i name score:i describe unlockCondition:i model model_role head"),
        TABLE_CASE(config_t_modelScore, "t_modelScore", kNamed, Array, "",
         "id:i name score addtion image"),
        TABLE_CASE(config_t_player_level, "t_player_level", kNamed, Hash, "id",
         "id player_level:i next_exp:i upgrade_award"),
        TABLE_CASE(config_t_player_prop, "t_player_prop", kNamed, Hash, "id",
         "id:i desc type:i param@params"),
        TABLE_CASE(config_t_player_prop_type, "t_player_prop_type", kNamed, None, "",
         "id:i tips key"),
        TABLE_CASE(config_t_mira_building_info, "t_mira_building_info", kUnnamed, None, "",
         "id name unlock_level:l buffs:l icon desc maxlevel:i freeCount"),
        TABLE_CASE(config_t_mira_building_upgrade_cost, "t_mira_building_upgrade_cost", kUnnamed, None, "",
         "buildId level:i cost"),
        TABLE_CASE(config_t_territory_info, "t_territory_info", kNamed, Array, "",
         "id:i era:i name templateImg templatePosition netLineImg netLinePosition mainLineArrow "
         "mainArrowTarget openLevel:i needOpenAdjacent:i borderOnTerriotry advMapId:i cloudImg cloudPosition "
         "cloudSize cityImg cityPosition ownerForce citySize mark level_limit:i icon icon_position:i line1:i "
         "line2:i"),
        TABLE_CASE(config_t_parlo_character, "t_parlo_character", kNamed, Hash, "id",
         "id name icon dynasty hobby add_message add_condition signature"),
        TABLE_CASE(config_t_parlo_event, "t_parlo_event", kNamed, Hash, "id",
         "id character unique:i weight:i"),
        TABLE_CASE(config_t_parlo_content, "t_parlo_content", kNamed, Array, "",
         "dialogue_id index:i content option1 option_content1 result1:i option2 option_content2 result2:i "
         "isAudio:i reward"),
        TABLE_CASE(config_t_condition, "t_condition", kNamed, Hash, "id",
         "id rule param desc"),
        TABLE_CASE(config_t_language_map, "t_language_map", kNamed, Hash, "id",
         "id:i desc"),
    };
    // Callers get a view, not a copy; AllTables copies the entries into its own vector before they
    // reach the tests.
    return cases;
}

}  // namespace config_table_cases
