/*
 * Builds table rows as lists of column and text pairs, one function per table, with values that
 * parse and differ enough to tell columns apart. Names and model or material names are derived
 * from the row id, so a test can tell from a loaded object which row it came from. Numbers are
 * kept as text, as the cells of a row are. The functions hold no state and return a fresh list per
 * call, so changing one row does not touch another.
 */
#pragma once
// Complete rows of the unit part, equipment and mount tables; tests change
// the cells they are about with WithCells.
#include <string>

#include "cards/UnitParts.h"
#include "tests/support/config_db.h"

namespace card_rows {

using testing_support::Cells;

// For id "7" the body model is body7 and the material mat7. The group scale is a list of three
// parts joined by semicolons, unlike the comma lists in Pawn.
inline Cells Soldier(const std::string& id) {
    Cells cells{{"id_mem_map", id},        {"collider_center", "0.5"}, {"collider_radius", "0.3"},
                {"collider_height", "2"},  {"model_role", "body" + id}, {"hero_2d", "0"},
                {"scale_card_group", "1;1;1"}, {"scale_card_detail", "1.5"}, {"pos_card_group", "-0.5"},
                {"pos_card_detail", "0.25"}, {"mat_role", "mat" + id},  {"power", "3"},
                {"weight", "2"}};
    // Takes the clip columns from the model's own table instead of repeating them, so a clip added
    // there turns up in this row too. The value is "clip_" followed by the column name, which
    // makes a swapped pair of clips visible in a test.
    for (const auto& clip : SoldierBaseModel::kClips) cells.emplace_back(clip.column, std::string("clip_") + clip.column);
    cells.emplace_back("head_model", "head");
    return cells;
}

// Both skill columns default to empty text and are present in the row either way. For id "7" the
// name is w7, the model wm7 and the material wt7.
inline Cells Weapon(const std::string& id, const std::string& atk = "", const std::string& passive = "") {
    return {{"id_mem_map", id},  {"weapon_name", "w" + id}, {"add_force", "0.1"},   {"add_intell", "0"},
            {"add_hp", "0.2"},   {"add_command", "0"},      {"add_atk_sp", "0"},    {"add_move_sp", "0"},
            {"crit_damage", "5"}, {"atk_skill_mem_map", atk}, {"passive_skill_mem_map", passive},
            {"weight", "1"},     {"model_role", "wm" + id}, {"mat_role", "wt" + id}, {"anchor", "R"}};
}

// The prefixes differ from the weapon's: id "7" gives a7, am7 and at7, so a weapon and an armor of
// the same id cannot be mistaken for each other. Both skill columns are empty.
inline Cells Armor(const std::string& id) {
    return {{"id_mem_map", id},          {"armor_name", "a" + id},   {"anchor_type", "1"},
            {"add_force", "0"},          {"add_intell", "0"},        {"add_hp", "0.3"},
            {"add_command", "0"},        {"add_atk_sp", "0"},        {"add_move_sp", "0"},
            {"block_value_hp_add", "0"}, {"defense_crit", "3"},      {"block_value", "1.5"},
            {"atk_skill_mem_map", ""},   {"passive_skill_mem_map", ""}, {"weight", "4"},
            {"model_role", "am" + id},   {"mat_role", "at" + id},    {"anchor", "L"}};
}

// The three links go into the cells exactly as given and have no defaults, so a caller must decide
// on soldier, armors and passives each time, if only with an empty text.
inline Cells Mount(const std::string& id, const std::string& soldier, const std::string& armors,
                   const std::string& passives) {
    return {{"id_mem_map", id},       {"mount_name", "horse" + id}, {"base_hp_ratio", "0.5"},
            {"base_hp_abs", "100"},   {"base_move_sp", "6.5"},      {"base_grow_rate", "1"},
            {"soldier_id_mem_map", soldier}, {"armor_id_mem_map", armors}, {"passive_skill_mem_map", passives}};
}

// Equipment of a type on a line; every bonus and growth 0 unless changed.
inline Cells Equip(const std::string& id, int type = 1, const std::string& mount = "0", const std::string& rarity = "2",
                   const std::string& line = "101") {
    // The row is put together in three steps: the identity cells, the block of zeros, then the
    // remaining cells. The integer type is turned into text here because a cell holds text.
    Cells cells{{"id_mem_map", id}, {"name", "e" + id}, {"img", "icon"}, {"rarity", rarity},
                {"equip_type", std::to_string(type)}, {"anchor_type", "3"}, {"mount_id_mem_map", mount}};
    // A test that wants one bonus replaces its "0" afterwards; since the column is already in the
    // row, appending a second pair would give the column twice.
    for (const char* c : {"add_force_grow", "add_intell_grow", "add_hp_grow", "add_command_grow", "add_atk_sp_grow",
                          "add_move_sp_grow", "add_force", "add_intell", "add_hp", "add_command", "add_atk_sp",
                          "add_move_sp", "add_phy_dfs", "add_mag_dfs", "add_phy_pnt", "add_mag_pnt", "add_phy_dfs_grow",
                          "add_mag_dfs_grow", "add_phy_pnt_grow", "add_mag_pnt_grow", "block_value",
                          "block_value_hp_add", "defense_crit", "crit_damage"})
        cells.emplace_back(c, "0");
    // The line defaults to "101", the same value Pawn has in hero_equip_line_id, so default
    // equipment and a default pawn name the same line.
    Cells rest{{"atk_skill_mem_map", ""}, {"passive_skill_mem_map", ""}, {"weight", "1"}, {"model_role", "em" + id},
               {"mat_role", "et" + id}, {"anchor", "H"}, {"extra_model", "0"}, {"extra_mat", "0"}, {"lineId", line}};
    cells.insert(cells.end(), rest.begin(), rest.end());
    return cells;
}

// A troop of army type 2 with one corps skill (62) unlocked at star 9.
inline Cells Pawn(const std::string& id) {
    // Only the id and the pawn name follow the argument. The soldier 4, the AI 3 and the skill 62
    // are fixed, so two pawns made here share them. The four defence and penetration values run
    // from 10 to 13, so reading a neighbouring column by mistake gives a different number.
    return {{"id_mem_map", id},           {"pawn_name", "pawn" + id},      {"army_type", "2"},
            {"pawn_type", "1"},           {"pawn_type_img", "ti"},         {"flag_model", "fm"},
            {"flag_mat", "ft"},           {"face_id", "f"},                {"img", "i"},
            {"sex", "1"},                 {"base_force", "100"},           {"base_intell", "50"},
            {"base_hp", "100"},           {"base_atk_sp", "1.5"},          {"base_move_sp", "3"},
            {"soldier_id_mem_map", "4"},  {"weapon_id_mem_map", ""},       {"armor_id_mem_map", ""},
            {"mount_id_mem_map", "0"},    {"corps_skill_mem_map", "62"},   {"corps_skill_unlock_config", "9"},
            {"ai_id_mem_map", "3"},       {"command_use", "2"},            {"base_morale", "100"},
            {"scale", "1.25"},            {"hero_equip_line_id", "101"},   {"isMonster", "0"},
            {"base_phy_dfs", "10"},       {"base_mag_dfs", "11"},          {"base_phy_pnt", "12"},
            {"base_mag_pnt", "13"},       {"passive_unlock_config", ""},   {"awake_passive_config", ""},
            {"class_graw_ratio", "0,0,0,0,0"}, {"available_scheme_id", "1,2"}, {"death_sfx", "die"},
            {"personality_sfx", ""},      {"push_move_sfx", "push"}};
}

}  // namespace card_rows
