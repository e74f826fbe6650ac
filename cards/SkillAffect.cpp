/*
 * Converts one effect row into typed fields. The type code is sorted into one of five kind fields
 * and the other four keep None, so readers can tell the kind by which field is set. The remaining
 * codes are cast to their enums without a range check.
 */
#include "cards/SkillAffect.h"

#include "engine/csnum.h"

namespace BattleLogic {

SkillAffect::SkillAffect(const ZRSqliteRow& row) {
    using eng::cs::parse_int32;
    auto code = [&](const char* column) { return parse_int32(row[column]); };
    ID = code("id_mem_map");
    Name = row["name"];
    Comments = row["comments"];
    const int v = code("attri_type");
    // The bases are tested from the highest down, because a buff code also exceeds all the lower
    // ones. So 4003 becomes buff 3, 2001 event 1, and 1000 stays an attribute code.
    if (v > Attribute2BuffType) BuffType = static_cast<AffectBuffType>(v - Attribute2BuffType);
    else if (v > Attribute2BehaviourType) BehaviourType = static_cast<AffectBehaviourType>(v - Attribute2BehaviourType);
    else if (v > Attribute2EventType) EventType = static_cast<AffectEventType>(v - Attribute2EventType);
    else if (v > Attribute2MoveType) StatusMoveType = static_cast<AffectMoveType>(v - Attribute2MoveType);
    else AttriType = static_cast<AttributeType>(v);
    AttriChangeType = static_cast<AttributeChangeType>(code("attri_change_type"));
    AttriChangeDependWho = static_cast<AttributeChangeDependWho>(code("attri_change_depend_who"));
    AttriDepentType = static_cast<AttributeType>(code("attri_depend_type"));
    AttriChangeDependType = static_cast<AttributeChangeDependType>(code("attri_change_depend_type"));
    ConflictResolution = static_cast<AttributeConflictResolution>(code("attri_conflict_resolution"));
    DurationType = static_cast<AffectDurationType>(code("affect_duration_type"));
    DamageType = static_cast<BattleLogic::DamageType>(code("damage_type"));
    IsChangeSuffer = code("is_change_suffer") == 1;
    IsNegative = code("is_negative") == 1;
    HitRatio = code("hit_ratio");
    // Folder and extension are added whatever the cell holds, so this path is never empty.
    SufferEffectPath = std::string(kEffectFolder) + row["effect_path"] + kEffectExtension;
    BuffAnchor = static_cast<BattleLogic::BuffAnchor>(code("effect_anchor"));
    SufferSoundPath = row["sound_path"];
}

}  // namespace BattleLogic
