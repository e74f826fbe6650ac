/*
 * Builds ready-made table rows as column and value pairs, so that a skill test states only the
 * values it cares about and gets fixed text for the other columns. The rows are plain data, and
 * nothing here writes them to a table.
 */
#pragma once
// Skill and effect rows shared by the skill tests.
#include "tests/support/config_db.h"

namespace skill_rows {

using testing_support::Cells;

// A complete passive row without any optional column.
inline Cells Passive(const std::string& id = "7") {
    // Every value is text, numbers included. Only the id varies, so a test that needs two of these
    // rows must pass an id for at least one, or both carry 7.
    return {{"id_mem_map", id},       {"name", "n"},
            {"desc", "d"},            {"img", "i"},
            {"need_target", "1"},     {"skill_targets", "1"},
            {"target_parameter", "-1"}, {"target_affects_mem_map", "0"},
            {"base_dps_target", "10"}, {"grow_rate_target", "1"},
            {"radius", "1"},          {"min_range", "0"},
            {"max_range", "3"},       {"max_tar", "1"},
            {"duration", "0"},        {"cool", "5"},
            {"attack_mode", "1"},     {"ballistic", "1"},
            {"mode_parameter", ""},   {"ballistic_parameter", ""},
            {"attack_action", "1"},   {"pre_duration", "0.3"},
            {"issue_type", "0"},      {"issue_type_params", ""},
            {"issue_effect", "fx"},   {"rail_effect", "0"},
            {"suffer_effect", "0"},   {"issue_sound", "0"},
            {"rail_sound", "0"},      {"suffer_sound", "0"}};
}

// The id also goes into the name, so id 3 gives "affect3" and rows with different ids can be told
// apart by either column. The attribute and the kind of change are passed through unchecked.
inline Cells Affect(const std::string& id, const std::string& attri, const std::string& change) {
    return {{"id_mem_map", id},
            {"attri_type", attri},
            {"attri_change_type", change},
            {"attri_change_depend_who", "0"},
            {"attri_depend_type", "0"},
            {"attri_change_depend_type", "0"},
            {"name", "affect" + id},
            {"comments", ""},
            {"attri_conflict_resolution", "0"},
            {"affect_duration_type", "0"},
            {"damage_type", "0"},
            {"is_change_suffer", "0"},
            {"is_negative", "0"},
            {"hit_ratio", "100"},
            {"effect_path", ""},
            {"effect_anchor", "0"},
            {"sound_path", ""}};
}

}  // namespace skill_rows
