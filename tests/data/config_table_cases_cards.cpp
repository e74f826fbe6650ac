// The configuration test cases of the card, hero and skill tables.
#include "tests/data/config_table_cases.h"

namespace config_table_cases {

// Returns a view of the card, hero and skill cases. AllTables joins it with PlayerTables into one
// vector, these entries first, and each entry becomes one instance of every ConfigTablesTest case.
// The class name is used as the instance's test name and table_case looks entries up by it, so it
// must be unique across both lists and hold only letters, digits and underscores. A row class with
// no entry in either list is not exercised by those tests.
std::span<const TableCase> CardTables() {
    // An entry gives the class, its table, whether the class declares that table name, its
    // container, the key column (filled in only beside Hash) and the columns. A bare column is
    // text, ":i" an integer, ":f" a float. For t_card_star a cell "x" in domain_addition builds as
    // the text "x", while in star it fails as a bad number. The column list is compared whole, so
    // names, kinds and order must match the class. Adjacent literals join without a separator, so
    // each line but the last ends in a space; otherwise personality_sfx and death_sfx would merge
    // into one name.
    static const TableCase cases[] = {
        TABLE_CASE(config_t_card_hero_mem_map, "t_card_hero_mem_map", kUnnamed, None, "",
         "id_mem_map img face_id name dynasty:i country:i handbookShowState:i head_model personality_sfx "
         "death_sfx isMonster:i isBOSS:i flag_model:i flag_mat:i rarity:i grade:i sex:i fighting:i "
         "base_force:f base_intell:f base_hp:f base_command:f base_atk_sp:f base_move_sp:f base_grow_rate:f "
         "one_star_rate:f two_star_rate:f three_star_rate:f four_star_rate:f five_star_rate:f "
         "soldier_id_mem_map ai_id_mem_map:i activeSkill passiveSkill0 passiveSkill1 passiveSkill2 "
         "universal_passive_skill job:i scale:f outPlace:i default_equip_mem_map default_pawn_mem_map:i "
         "base_phy_dfs:f base_mag_dfs:f base_phy_pnt:f base_mag_pnt:f purpose_of_hero_design"),
        TABLE_CASE(config_t_card_pawn_mem_map, "t_card_pawn_mem_map", kNamed, Hash, "id_mem_map",
         "id_mem_map pawn_name army_type:i pawn_type:i pawn_type_img flag_model:i flag_mat:i push_move_sfx "
         "personality_sfx death_sfx face_id img sex:i base_force:f base_intell:f base_hp:f base_atk_sp:f "
         "base_move_sp:f soldier_id_mem_map:f weapon_id_mem_map:f armor_id_mem_map mount_id_mem_map "
         "corps_skill_unlock_config corps_skill_mem_map ai_id_mem_map command_use:i base_morale:f scale:f "
         "hero_equip_line_id isMonster base_phy_dfs:f base_mag_dfs:f base_phy_pnt:f base_mag_pnt:f "
         "passive_unlock_config awake_passive_config class_graw_ratio available_scheme_id pawn_des"),
        TABLE_CASE(config_t_card_job, "t_card_job", kNamed, Hash, "id",
         "id name simpleName img desc"),
        TABLE_CASE(config_t_card_rarity, "t_card_rarity", kNamed, None, "",
         "id:i name img split_award_res domain_addition max_star"),
        TABLE_CASE(config_t_card_star, "t_card_star", kNamed, None, "",
         "star:i domain_addition level_limit:i"),
        TABLE_CASE(config_t_card_attribute, "t_card_attribute", kNamed, Hash, "id",
         "id name icon desc format"),
        TABLE_CASE(config_t_hero_break, "t_hero_break", kNamed, Array, "",
         "id rarity:i job:i total:i starNum:i breakNum:i heroLevelNeed:i cost_res cost_cardebris:i "
         "cost_otherdebris attribute desc title"),
        TABLE_CASE(config_t_hero_grow, "t_hero_grow", kUnnamed, None, "",
         "id hero_level:i next_exp:i cost"),
        TABLE_CASE(config_t_pawn_break, "t_pawn_break", kNamed, Array, "",
         "id pawnType:i starNum:i levelUpLimit:i costRes attributes"),
        TABLE_CASE(config_t_pawn_grow, "t_pawn_grow", kNamed, Array, "",
         "id pawnId level:i next_exp:i cost"),
        TABLE_CASE(config_t_card_equip_mem_map, "t_card_equip_mem_map", kNamed, Array, "",
         "lineId id_mem_map rarity:i equip_type:i name img mount_id_mem_map anchor_type:i anchor model_role "
         "mat_role extra_model extra_mat add_force:f add_force_grow:f add_intell:f add_intell_grow:f add_hp:f "
         "add_hp_grow:f add_command:f add_command_grow:f add_atk_sp:f add_atk_sp_grow:f add_move_sp:f "
         "add_move_sp_grow:f atk_skill_mem_map:f passive_skill_mem_map:f weight:f block_value:f "
         "block_value_hp_add:f defense_crit:f crit_damage:f add_phy_dfs:f add_phy_dfs_grow:f add_mag_dfs:f "
         "add_mag_dfs_grow:f add_phy_pnt:f add_phy_pnt_grow:f add_mag_pnt:f add_mag_pnt_grow:f"),
        TABLE_CASE(config_t_card_equip_upstart, "t_card_equip_upstart", kNamed, Array, "",
         "id position:i rarity:i starNum:i costResource costResourceType costResourceId"),
        TABLE_CASE(config_t_up_start_VS_herolevel, "t_up_start_VS_herolevel", kNamed, Array, "",
         "position:i rarity:i star:i HeroLockLevel:i"),
        TABLE_CASE(config_t_skill_mem_map, "t_skill_mem_map", kNamed, Hash, "id_mem_map",
         "id_mem_map rarity:i name desc level_desc img showForUI:i need_action:i attack_action:i need_target:i "
         "skill_targets target_parameter issue_type:i issue_type_params target_affects_mem_map base_dps_target "
         "grow_rate_target radius min_range max_range max_tar duration cool:f issue_effect issue_sound "
         "rail_effect rail_sound suffer_effect suffer_sound wait_for_suffer pre_duration attack_mode "
         "mode_parameter ballistic ballistic_parameter"),
        TABLE_CASE(config_t_skill_passive_mem_map, "t_skill_passive_mem_map", kNamed, Hash, "id_mem_map",
         "id_mem_map name desc level_desc img showWarcry:i rarity:i showForUI:i need_action:i attack_action:i "
         "skill_trigger:i trigger_parameter need_target:i skill_targets target_parameter issue_type:i "
         "issue_type_params target_affects_mem_map base_dps_target grow_rate_target radius min_range max_range "
         "max_tar duration cool issue_effect issue_sound rail_effect rail_sound suffer_effect suffer_sound "
         "icon wait_for_suffer pre_duration attack_mode mode_parameter ballistic ballistic_parameter "
         "combine_skill_ids"),
    };
    // The span takes its length from the array type, so a new entry needs no count changed
    // elsewhere. It does not own the entries: it stays valid after the return only because the
    // array is static, built on the first call and kept until the program exits. With a plain
    // local array the caller would read dead storage.
    return cases;
}

}  // namespace config_table_cases
