#pragma once
// One effect of a skill, from one t_skill_affect_mem_map row. The skill
// instance that makes it fills affectParam and dmgSrcType.
#include <string>

#include "cards/BattleTypes.h"
#include "data/ZRSqlite.h"

namespace BattleLogic {

class SkillAffect {
public:
    // The attri_type code is split into bands: above each base a code names a
    // move, event, behaviour or buff kind (code minus the base); at or below
    // 1000 it is an attribute. The limits are strict: 4000 is behaviour 1000.
    static constexpr int Attribute2MoveType = 1000;
    static constexpr int Attribute2EventType = 2000;
    static constexpr int Attribute2BehaviourType = 3000;
    static constexpr int Attribute2BuffType = 4000;
    static constexpr const char* kEffectFolder = "BuildOut/Art/Effect_q41/";
    static constexpr const char* kEffectExtension = ".prefab";

    // A missing column or an integer column that is not an integer throws.
    explicit SkillAffect(const ZRSqliteRow& row);

    int ID = 0;
    std::string Name;
    std::string Comments;
    AttributeType AttriType = AttributeType::None;
    AffectMoveType StatusMoveType = AffectMoveType::None;
    AffectEventType EventType = AffectEventType::None;
    AffectBehaviourType BehaviourType = AffectBehaviourType::None;
    AffectBuffType BuffType = AffectBuffType::None;
    AttributeChangeType AttriChangeType = AttributeChangeType::None;
    AttributeChangeDependWho AttriChangeDependWho = AttributeChangeDependWho::None;
    AttributeType AttriDepentType = AttributeType::None;
    AttributeChangeDependType AttriChangeDependType = AttributeChangeDependType::None;
    AttributeConflictResolution ConflictResolution = AttributeConflictResolution::Coexist;
    AffectDurationType DurationType = AffectDurationType::Immediately;
    BattleLogic::DamageType DamageType = BattleLogic::DamageType::None;
    bool IsChangeSuffer = false;
    bool IsNegative = false;
    int HitRatio = 0;

    std::string affectParam;
    DamageSrcType dmgSrcType = DamageSrcType::None;
    std::string SufferEffectPath;
    BattleLogic::BuffAnchor BuffAnchor = BattleLogic::BuffAnchor::Foot;
    std::string SufferSoundPath;
};

}  // namespace BattleLogic
