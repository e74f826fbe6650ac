/*
 * Turns one effect row into typed fields, parsing each column as an integer and casting it without
 * a range check.
 */
#include "battle/SkillAffect.h"

#include "engine/csnum.h"

namespace BattleLogic {

SkillAffect::SkillAffect(const ZRSqliteRow& row) {
    using eng::cs::parse_int32;
    ID = parse_int32(row["id_mem_map"]);
    const int code = parse_int32(row["attri_type"]);
    // Code 101 becomes Strength; 1001 is over the limit, so AttriType stays None and the code
    // itself is not kept.
    if (code <= Attribute2MoveType) AttriType = static_cast<AttributeType>(code);
    AttriChangeType = static_cast<AttributeChangeType>(parse_int32(row["attri_change_type"]));
    AttriChangeDependWho = static_cast<AttributeChangeDependWho>(parse_int32(row["attri_change_depend_who"]));
    AttriDepentType = static_cast<AttributeType>(parse_int32(row["attri_depend_type"]));
    AttriChangeDependType = static_cast<AttributeChangeDependType>(parse_int32(row["attri_change_depend_type"]));
}

}  // namespace BattleLogic
