#pragma once
// The battle input made from one card: who the unit is and the numbers its
// army starts a battle with, filled by one converter per card kind. Ratio
// fields hold percentage points. Also the fixed map from battle attribute
// types to the card attributes that self-attribute skill sums change.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/BattleTypes.h"
#include "cards/CardBaseModel.h"
#include "cards/CardEnums.h"
#include "cards/CardFaction.h"
#include "cards/CardPawnModel.h"
#include "data/CardTypes.h"

class CardHeroModel;

class CardArmyAttribute {
public:
    using SkillList = std::vector<std::shared_ptr<SkillInfo>>;
    using CardAttributeMap = CardBaseModel::AttributeMap;

    virtual ~CardArmyAttribute() = default;

    // 25 entries; Power and Weight have none, so skills never change them.
    static const std::map<AttributeType, CardAttribute>& CardAttributeSkillMap();
    // The parameter of a mapped self-attribute affect as a number; a text that
    // is no number is logged and gives none, so the affect changes nothing
    // and the card still builds.
    static std::optional<float> SelfAttributeParam(const SkillInfo& skill, const BattleLogic::SkillAffect& affect);

    // A new record by the card's type: hero, troop or mount; none for any
    // other type, and for a hero without a catalogue entry (logged). The
    // record points at the card and the deck: read it while both live.
    static std::shared_ptr<CardArmyAttribute> CreateByCard(const CardBaseModel& cardModel,
                                                           const CardGroupModel* inGroup, CardFaction faction);

    // The fighting capacity of a hero record in its deck; 0 (warned) for
    // every other kind of card.
    int CalculateFight() const;
    // CalculateFight of the record CreateByCard(hero, inGroup, Undefined)
    // makes, none where it makes none; without a deck no record is built.
    static std::optional<int> CalculateFightOfCard(const CardHeroModel& hero, const CardGroupModel* inGroup);
    // The largest first MaxRange of the skills, 0 for none.
    static float CalcAttackRange(const CardBaseModel::SkillMap& skLst);
    // The self-attribute skill sum by card attribute 1 to 27; a dependent
    // affect takes its base from `baseValDic` at its dependency type.
    static CardAttributeMap CalcPassiveSkillValues(const std::map<AttributeType, float>& baseValDic,
                                                   const SkillList& skillLst);
    // No converter gives these base values.
    virtual std::optional<std::map<AttributeType, float>> GetCardBaseValueFromSkillAffectAttributeType(
        const CardBaseModel&, int) const {
        return std::nullopt;
    }

    const CardBaseModel* cardBase = nullptr;
    const CardGroupModel* inGroup = nullptr;
    std::string PrId;
    int CardId = 0;
    std::string Name;
    CardSex Sex = CardSex::None;
    ::Country Country = ::Country::All;
    ArmyAIType AI = ArmyAIType::Irregularly;
    ::ArmyType ArmyType = ::ArmyType::None;
    std::string FaceId;
    float Scale = 0;
    bool IsBoss = false;
    std::string PersonalitySfx;
    std::string DeathSfx;
    std::string PushMoveSfx;

    float Force = 0, Intell = 0, Hp = 0, Command = 0, AtkSp = 0, MoveSpeedSelf = 0, MoveSpeedWithMount = 0;
    float Weight = 0, DefenseCrit = 0, BlockValue = 0, CriticalIncDamageRatio = 0;
    float ImmuneRatioForAny = 0, IncHealedRatio = 0, AppendDamageHpRatio = 0, ReboundAtkDamageRatio = 0;
    float ReboundSkillDamageRatio = 0, SkillVampireRatio = 0, AtkVampireRatio = 0, RatioIgnoreDamage = 0;
    float ReduceHpToIncRecoverRatio = 0, RecoverByDamageRatio = 0;
    float PhyDFS = 0, MagDFS = 0, PhyPNT = 0, MagPNT = 0, CritRatio = 0, ActSkillExtraCD = 0;
    float AttackRange = 0, SightRange = 0;
};

class CardHero_To_ArmyAttribute : public CardArmyAttribute {
public:
    // The hero needs its catalogue entry.
    CardHero_To_ArmyAttribute(const CardHeroModel& hero, const CardGroupModel* inGroup, CardFaction faction);
    // The camp-skill sum: a dependent affect takes the hero's base value of
    // the attribute it changes.
    static CardAttributeMap CalcCampSkillValues(const CardHeroModel& hero, const SkillList& skills);
};

class CardPawn_To_ArmyAttribute : public CardArmyAttribute {
public:
    CardPawn_To_ArmyAttribute(const CardPawnModel& pawn, const CardGroupModel* inGroup);
};

class CardMount_To_ArmyAttribute : public CardArmyAttribute {
public:
    CardMount_To_ArmyAttribute(const CardMountModel& mount, const CardGroupModel* inGroup);
    // (sum of the armours' AddMoveSp + 1) x base_move_sp, in double.
    static float CalcMoveSp(float base_move_sp, const CardBaseModel::List<ArmorBaseModel>& armors);
};
