#include "cards/CardArmyAttribute.h"

const std::map<AttributeType, CardAttribute>& CardArmyAttribute::CardAttributeSkillMap() {
    using A = AttributeType;
    using C = CardAttribute;
    static const std::map<AttributeType, CardAttribute> map{
        {A::Strength, C::Strength},
        {A::Intell, C::Intell},
        {A::Hp, C::Hp},
        {A::Command, C::Command},
        {A::Agile, C::Agile},
        {A::MoveSpeed, C::MoveSpeed},
        {A::DefenseCrit, C::DefenseCrit},
        {A::BlockValue, C::BlockValue},
        {A::CritRatio, C::CritRatio},
        {A::CriticalIncDamageRatio, C::CritDmgIncRatio},
        {A::ImmuneRatioForAny, C::ImmuneRatioForAny},
        {A::IncHealedRatio, C::IncHealedRatio},
        {A::AppendDamageHpRatio, C::AppendDamageHpRatio},
        {A::ReboundAtkDamageRatio, C::ReboundAtkDamageRatio},
        {A::ReboundSkillDamageRatio, C::ReboundSkillDamageRatio},
        {A::SkillVampireRatio, C::SkillVampireRatio},
        {A::AtkVampireRatio, C::AtkVampireRatio},
        {A::IgnoreDamageRatio, C::IgnoreDamageRatio},
        {A::ReduceHpToIncRecoverRatio, C::ReduceHpToIncRecoverRatio},
        {A::RecoverByAtkDamageRatio, C::RecoverByAtkDmgRatio},
        {A::PhyDFS, C::PhyDFS},
        {A::MagDFS, C::MagDFS},
        {A::PhyPNT, C::PhyPNT},
        {A::MagPNT, C::MagPNT},
        {A::ActSkillExtraCD, C::ActSkillExtraCD},
    };
    return map;
}
