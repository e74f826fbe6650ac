/*
 * Turns a hero, troop or mount card into the record a battle starts from, and works out a hero's
 * fighting capacity. CreateByCard picks the converter from the card's type tag, and the
 * converter's constructor does the whole job, so a record is filled once it exists. The hero and
 * troop converters call CreateByCard again for a mount to get its speed. The hero converter also
 * adds camp-skill sums, made by the template that makes the passive-skill sums, and area buffs
 * from the buff module. Fighting capacity takes a separate path, HeroFight, which reads the card
 * and the deck.
 */
#include "cards/CardArmyAttribute.h"

#include <cmath>

#include <fmt/format.h>

#include "cards/CampSkillHelper.h"
#include "data/CardConfigText.h"
#include "cards/CardGroupModel.h"
#include "cards/CardHelper.h"
#include "cards/CardHeroModel.h"
#include "cards/CardModelHelper.h"
#include "cards/CardMountModel.h"
#include "data/CommonModule.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/Modules.h"
#include "player/BuffModule.h"

const std::map<AttributeType, CardAttribute>& CardArmyAttribute::CardAttributeSkillMap() {
    using A = AttributeType;
    using C = CardAttribute;
    // Built on the first call and shared from then on, so the returned reference stays good. A
    // type without an entry is passed over by SelfAttributeSum, so a further attribute becomes
    // changeable by skills only through a new line here.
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

std::optional<float> CardArmyAttribute::SelfAttributeParam(const SkillInfo& skill,
                                                           const BattleLogic::SkillAffect& affect) {
    // Only a FormatError is turned into "no change"; an exception of another type goes on to the
    // caller.
    try {
        return eng::cs::parse_float(affect.affectParam);
    } catch (const eng::FormatError&) {
        eng::log::error(fmt::format("skill {} affect {}: parameter \"{}\" is no number, no change", skill.ID,
                                    affect.ID, affect.affectParam));
        return std::nullopt;
    }
}

namespace {

using C = CardAttribute;

float Value(const CardBaseModel& card, C a) { return card.GetAttributeValue(static_cast<int>(a)); }

// Shared by CreateByCard and CalculateFightOfCard, so both refuse such a hero in the same way and
// with the same log line.
bool HasCatalogueEntry(const CardHeroModel& hero) {
    if (hero.info) return true;
    eng::log::error(fmt::format("hero card {} has no catalogue entry: no army attributes", hero.card_id));
    return false;
}

// The sum of both self-attribute skill sums; only the base of a dependent
// affect differs between them.
template <class DependentBase>
CardBaseModel::AttributeMap SelfAttributeSum(const CardArmyAttribute::SkillList& skills, DependentBase base) {
    CardBaseModel::AttributeMap values;
    // Seeds each attribute with 0, so the result holds the untouched ones too and a caller can
    // walk it without gaps.
    for (int a = 1; a < static_cast<int>(C::Max); ++a) values.Add(a, 0);
    const auto& map = CardArmyAttribute::CardAttributeSkillMap();
    for (const auto& skill : skills) {
        if (skill->skBase->SkillTrigger != BattleLogic::SkillTrigger::OnCardAttributeSelf) continue;
        for (const auto& affect : *skill->allSkAffects) {
            auto target = map.find(affect->AttriType);
            // This test comes before the parameter is parsed, so text in an affect of an unmapped
            // type is neither read nor logged.
            if (target == map.end()) continue;
            const std::optional<float> param = CardArmyAttribute::SelfAttributeParam(*skill, *affect);
            if (!param) continue;
            float v = *param;
            // The parameter of a dependent affect is a percentage of its base: 10 on a base of 250
            // gives 10 * 250 * 0.01 = 25. Without a dependency it is the flat amount itself.
            if (affect->AttriChangeDependType != AttributeChangeDependType::None)
                v = (v * base(*affect, target->second)) * 0.01f;
            // Any change type other than Add subtracts, so a result of 25 is then booked as -25.
            const float sign = affect->AttriChangeType == AttributeChangeType::Add ? 1.0f : -1.0f;
            // Affects with the same target pile up here, across skills as well as within one.
            CardBaseModel::AddAttributeValueInInternal(values, static_cast<int>(target->second), v * sign);
        }
    }
    return values;
}

}  // namespace

// The type tag chooses the branch and the cast must agree with it: a reference dynamic_cast throws
// std::bad_cast when the object is of another class. The faction matters to heroes alone, as the
// other two converters take no area buffs.
std::shared_ptr<CardArmyAttribute> CardArmyAttribute::CreateByCard(const CardBaseModel& cardModel,
                                                                   const CardGroupModel* inGroup,
                                                                   CardFaction faction) {
    switch (cardModel.CardType) {
        case ::CardType::Mount:
            return std::make_shared<CardMount_To_ArmyAttribute>(dynamic_cast<const CardMountModel&>(cardModel),
                                                                inGroup);
        case ::CardType::Pawn:
            return std::make_shared<CardPawn_To_ArmyAttribute>(dynamic_cast<const CardPawnModel&>(cardModel), inGroup);
        case ::CardType::Hero: {
            const auto& hero = dynamic_cast<const CardHeroModel&>(cardModel);
            // Has to come before the constructor, which dereferences hero.info straight away.
            if (!HasCatalogueEntry(hero)) return nullptr;
            return std::make_shared<CardHero_To_ArmyAttribute>(hero, inGroup, faction);
        }
        default:
            return nullptr;
    }
}

float CardArmyAttribute::CalcAttackRange(const CardBaseModel::SkillMap& skLst) {
    // Starting from 0 means a negative range can't win. First values of 3 and 5 give 5, whatever
    // the later values in each list are.
    float range = 0;
    for (const auto& entry : skLst) {
        const float first = cardcfg::At(entry.second->skBase->MaxRange, 0);
        if (first > range) range = first;
    }
    return range;
}

CardBaseModel::AttributeMap CardArmyAttribute::CalcPassiveSkillValues(const std::map<AttributeType, float>& baseValDic,
                                                                      const SkillList& skillLst) {
    return SelfAttributeSum(skillLst, [&baseValDic](const BattleLogic::SkillAffect& affect, CardAttribute) {
        // The base is looked up by the affect's dependency type, not by the attribute it changes.
        // A type missing from the dictionary counts as 0, so that affect adds nothing.
        auto found = baseValDic.find(affect.AttriDepentType);
        return found == baseValDic.end() ? 0.0f : found->second;
    });
}

namespace {

// The formula reads the hero, its troop and the deck, none of the record's
// own numbers.
int HeroFight(const CardHeroModel& hero, const CardGroupModel* inGroup) {
    const CardHelper::GrowthNumbers& n = CardHelper::GetGrowthNumbers();
    const float K1 = n.K1, K = n.K, K2 = n.K2, B1 = n.B1, B2 = n.B2, R = n.R;
    // Counts levels above the first. At card level 1 this is 0, grow becomes exactly 1, and D is
    // left with its second bracket alone.
    const float L = static_cast<float>(hero.card_level - 1);
    const float g = hero.FightGrowRate();

    // Keep the grouping as it stands: float arithmetic rounds after each operation, and the later
    // ceil can turn a tiny difference into a whole point of fighting capacity.
    const float grow = ((B1 / 100 + (B2 * g) / 100) * ((K * L) / 100)) * ((R * L) / 100 + 1) + 1;
    const float D = (grow * grow) * (K1 / 100 + (K2 * g) / 100);

    const float P = hero.FightPassiveFactor();

    float campFactor = 1;
    // Bonuses of the camp skills this hero helped to trigger are added to each other, not
    // multiplied: ratios of 0.1 and 0.2 give a factor of 1.3. Without a deck the factor stays 1.
    if (inGroup) {
        std::vector<const CampSkillHeroView*> heroes;
        for (const auto& h : inGroup->Heros) heroes.push_back(h.get());
        for (const auto& [id, camp] : CampSkillHelper::GetGroupTriggerCampSkills(heroes))
            if (camp->TriggeredHeros().count(hero.card_id) > 0)
                campFactor += cardcfg::At(camp->FightAddRatio(), camp->TriggeredLevel());
    }
    // Rounded up by itself before the equipment and troop parts join, so the three parts can't be
    // merged into one expression without changing results.
    const float H = std::ceil(((CommonModule::baseFightingCapacity * D) * P) * campFactor);

    const auto& equipParams = CardHelper::GetEquipFightParams();
    const float Q1 = equipParams.p1, Q2 = equipParams.p2, Q3 = equipParams.p3;
    float E = 0;
    // Each piece of equipment is rounded up separately. With rarity 2 and star 3, J is 6 * 2 + 3 =
    // 15 and floor(15 / 6) is 2, so the piece gives the ceiling of Q3 + 15 * Q2 + 225 * Q1 * 2 *
    // 0.25. Below J = 6 the floor is 0 and the squared term drops out.
    for (int s : hero.dicEquipsPosToStar) {
        const float J = static_cast<float>(6 * hero.EquipRarity + s);
        E += std::ceil((Q3 + Q2 * J) + (((Q1 * (J * J)) * std::floor(J / 6)) * 0.25f));
    }

    // The troop card must be set by now, since its star and level make up the last part of the
    // sum.
    const CardPawnModel& pawn = *hero.cardPawn;
    const float A = CardHelper::ArmsBasicsCombat(), M = CardHelper::ArmsAddCombat();
    const float S = CardHelper::ArmsAdd(pawn.star_num);
    // M is a percentage for each troop level above the first. With M = 5 and level 11 this is 5 *
    // 10 / 100 + 1 = 1.5, and squaring it below multiplies the troop part by 2.25.
    const float level = (M * static_cast<float>(pawn.pawn_level - 1)) / 100 + 1;
    const float T = (A * S) * (level * level);
    return cardcfg::ToInt32(std::ceil(T + (E + H)));
}

// Needs no definition: the type serves just as a key that names the flag kept in reset_static.
struct BuffsSeenTag;

// What stops the hero record's build without a deck, after the catalogue
// entry: the bonus module. The registry keeps its modules until the engine
// reset, which forgets that it was seen.
void RequireBuffModule() {
    bool& seen = eng::reset_static<bool, BuffsSeenTag>();
    if (seen) return;
    if (!Modules::BuffModule()) throw eng::NullReferenceError("BuffModule is not loaded");
    // Set after the check has passed, so a call that throws leaves the flag clear and the next one
    // looks the module up again.
    seen = true;
}

}  // namespace

int CardArmyAttribute::CalculateFight() const {
    // A null card, another type tag and a failed cast all end in the same null pointer, and so in
    // the warning and the 0 below.
    const auto* hero = cardBase && cardBase->CardType == ::CardType::Hero
                           ? dynamic_cast<const CardHeroModel*>(cardBase)
                           : nullptr;
    if (!hero) {
        eng::log::warning("现在只有武将才有战斗力！");
        return 0;
    }
    return HeroFight(*hero, inGroup);
}

std::optional<int> CardArmyAttribute::CalculateFightOfCard(const CardHeroModel& hero, const CardGroupModel* inGroup) {
    // With a deck the constructor also works out camp skills, which can fail in further ways, so
    // the real record is built to keep those outcomes. The faction passed on has no effect on the
    // result, because it feeds only the area buffs and HeroFight reads none of them.
    if (inGroup || hero.CardType != ::CardType::Hero) {
        auto army = CreateByCard(hero, inGroup, CardFaction::Undefined);
        if (!army) return std::nullopt;
        return army->CalculateFight();
    }
    // Alone, the formula reads none of the record's numbers and the record's
    // build can only fail on these two checks, so it is not built.
    if (!HasCatalogueEntry(hero)) return std::nullopt;
    // Stands after the catalogue check, as in the record's own build: a hero without an entry
    // gives none even when the module isn't loaded.
    RequireBuffModule();
    return HeroFight(hero, nullptr);
}

CardHero_To_ArmyAttribute::CardHero_To_ArmyAttribute(const CardHeroModel& hero, const CardGroupModel* group,
                                                     CardFaction faction) {
    const CardInfo& c = *hero.info;
    cardBase = &hero;
    inGroup = group;
    PrId = hero.pcid;
    CardId = hero.card_id;
    Name = hero.name();
    Sex = static_cast<CardSex>(c.sex());
    Country = static_cast<::Country>(c.country());
    FaceId = c.face_id();
    Scale = c.scale();
    // Without a troop card, AI and ArmyType keep their defaults from the class.
    if (hero.cardPawn) {
        AI = hero.cardPawn->ai_id;
        ArmyType = hero.cardPawn->army_type;
    }
    IsBoss = c.isBOSS() == 1;
    DeathSfx = c.death_sfx();
    PersonalitySfx = c.personality_sfx();

    // No camp skill sums to nothing: an absent attribute reads as 0.
    CardAttributeMap sums;
    if (group) {
        SkillList camp;
        const auto campSkills = hero.GetCampSkills(group);  // held: the loop reads into it
        for (const auto& entry : *campSkills) camp.push_back(entry.second);
        if (!camp.empty()) sums = CalcCampSkillValues(hero, camp);
    }
    // Three readers feed the fields below: a gives the card's own attribute, s the camp-skill sum
    // and z the area buff for the faction. Not every field takes all three, so look at each line
    // before treating them alike.
    auto a = [&hero](C x) { return Value(hero, x); };
    auto s = [&sums](C x) { return CardBaseModel::GetAttributeValueInInternal(sums, static_cast<int>(x)); };
    auto buffs = Modules::BuffModule();
    // Must come before the first use of z, which dereferences the module.
    if (!buffs) throw eng::NullReferenceError("BuffModule is not loaded");
    auto z = [&buffs, faction](C x) { return buffs->GetAreaBuffValue(static_cast<int>(x), faction); };

    Force = (a(C::Strength) + s(C::Strength)) + z(C::Strength);
    Intell = (a(C::Intell) + s(C::Intell)) + z(C::Intell);
    Hp = (a(C::Hp) + s(C::Hp)) + z(C::Hp);
    Command = a(C::Command) + s(C::Command);
    AtkSp = (a(C::Agile) + s(C::Agile)) + z(C::Agile);
    MoveSpeedSelf = a(C::MoveSpeed) + s(C::MoveSpeed);
    // A mount's speed replaces the hero's own and is not added to it. The temporary mount record
    // lives until the end of this statement, long enough for its speed to be copied. Without a
    // mount the plain card speed is used, and the camp sum goes into MoveSpeedSelf alone.
    MoveSpeedWithMount = hero.Mount ? CreateByCard(*hero.Mount, nullptr, CardFaction::Undefined)->MoveSpeedSelf
                                    : a(C::MoveSpeed);
    // No battle attribute maps to Weight, so its camp sum is 0 and the card's own weight comes
    // through.
    Weight = a(C::Weight) + s(C::Weight);
    DefenseCrit = a(C::DefenseCrit) + s(C::DefenseCrit);
    BlockValue = a(C::BlockValue) + s(C::BlockValue);
    // Card and area buff hold fractions here, while the camp sum is already in percentage points
    // and is added unscaled: 0.5, 20 and 0.1 give 50 + 20 + 10 = 80. CritRatio below mixes its
    // units in the same way.
    CriticalIncDamageRatio = (a(C::CritDmgIncRatio) * 100 + s(C::CritDmgIncRatio)) + z(C::CritDmgIncRatio) * 100;
    // For these fields the camp sum is a fraction too, so both parts are scaled: 0.05 and 0.1 give
    // 15 points.
    auto ratio = [&](C x) { return a(x) * 100 + s(x) * 100; };
    ImmuneRatioForAny = ratio(C::ImmuneRatioForAny);
    IncHealedRatio = ratio(C::IncHealedRatio);
    AppendDamageHpRatio = ratio(C::AppendDamageHpRatio);
    ReboundAtkDamageRatio = ratio(C::ReboundAtkDamageRatio);
    ReboundSkillDamageRatio = ratio(C::ReboundSkillDamageRatio);
    SkillVampireRatio = ratio(C::SkillVampireRatio);
    AtkVampireRatio = ratio(C::AtkVampireRatio);
    RatioIgnoreDamage = ratio(C::IgnoreDamageRatio);
    ReduceHpToIncRecoverRatio = ratio(C::ReduceHpToIncRecoverRatio);
    RecoverByDamageRatio = ratio(C::RecoverByAtkDmgRatio);
    PhyDFS = (a(C::PhyDFS) + s(C::PhyDFS)) + z(C::PhyDFS);
    MagDFS = (a(C::MagDFS) + s(C::MagDFS)) + z(C::MagDFS);
    PhyPNT = a(C::PhyPNT) + z(C::PhyPNT);
    MagPNT = a(C::MagPNT) + z(C::MagPNT);
    CritRatio = (a(C::CritRatio) * 100 + s(C::CritRatio)) + z(C::CritRatio) * 100;
    ActSkillExtraCD = a(C::ActSkillExtraCD) + s(C::ActSkillExtraCD);
    AttackRange = CalcAttackRange(*hero.AtkSkills);
    SightRange = AttackRange;
}

CardBaseModel::AttributeMap CardHero_To_ArmyAttribute::CalcCampSkillValues(const CardHeroModel& hero,
                                                                          const SkillList& skills) {
    // A dependent affect works on GetOrgin of the attribute it changes, and its dependency type is
    // ignored beyond being set. An Hp affect of 10 with a base of 2000 adds 200.
    return SelfAttributeSum(
        skills, [&hero](const BattleLogic::SkillAffect&, CardAttribute target) { return hero.GetOrgin(target); });
}

// Takes neither camp skills nor area buffs. Country, IsBoss and ActSkillExtraCD are not set here
// and keep their defaults.
CardPawn_To_ArmyAttribute::CardPawn_To_ArmyAttribute(const CardPawnModel& pawn, const CardGroupModel* group) {
    cardBase = &pawn;
    inGroup = group;
    PrId = pawn.ppid;
    CardId = pawn.pawn_id;
    Name = pawn.pawn_name;
    Sex = pawn.sex;
    FaceId = pawn.face_id;
    Scale = pawn.scale;
    AI = pawn.ai_id;
    ArmyType = pawn.army_type;
    DeathSfx = pawn.death_sfx.value_or("");
    PersonalitySfx = pawn.personality_sfx;
    PushMoveSfx = pawn.pushmove_sfx;

    std::shared_ptr<CardArmyAttribute> mount;
    if (pawn.Mount) mount = CreateByCard(*pawn.Mount, group, CardFaction::Undefined);
    auto a = [&pawn](C x) { return Value(pawn, x); };
    // Force, Intell and Hp are rounded down after the mount's share is added, so 120.7 becomes
    // 120. The hero converter does no such rounding.
    Force = std::floor((mount ? mount->Force : 0) + a(C::Strength));
    Intell = std::floor((mount ? mount->Intell : 0) + a(C::Intell));
    Hp = std::floor((mount ? mount->Hp : 0) + a(C::Hp));
    Command = a(C::Command);
    AtkSp = a(C::Agile);
    MoveSpeedSelf = a(C::MoveSpeed);
    MoveSpeedWithMount = mount ? mount->MoveSpeedSelf : MoveSpeedSelf;
    Weight = a(C::Weight);
    DefenseCrit = a(C::DefenseCrit);
    BlockValue = a(C::BlockValue);
    // The card stores ratios as fractions and the record wants percentage points: 0.15 becomes 15.
    // This holds for the other lines with the factor 100.
    CriticalIncDamageRatio = a(C::CritDmgIncRatio) * 100;
    ImmuneRatioForAny = a(C::ImmuneRatioForAny) * 100;
    IncHealedRatio = a(C::IncHealedRatio) * 100;
    AppendDamageHpRatio = a(C::AppendDamageHpRatio) * 100;
    ReboundAtkDamageRatio = a(C::ReboundAtkDamageRatio) * 100;
    ReboundSkillDamageRatio = a(C::ReboundSkillDamageRatio) * 100;
    SkillVampireRatio = a(C::SkillVampireRatio) * 100;
    AtkVampireRatio = a(C::AtkVampireRatio) * 100;
    RatioIgnoreDamage = a(C::IgnoreDamageRatio) * 100;
    ReduceHpToIncRecoverRatio = a(C::ReduceHpToIncRecoverRatio) * 100;
    RecoverByDamageRatio = a(C::RecoverByAtkDmgRatio) * 100;
    PhyDFS = a(C::PhyDFS);
    MagDFS = a(C::MagDFS);
    PhyPNT = a(C::PhyPNT);
    MagPNT = a(C::MagPNT);
    CritRatio = a(C::CritRatio) * 100;
    AttackRange = CalcAttackRange(*pawn.AtkSkills);
    SightRange = AttackRange;
}

// A mount brings identity and speed only; its combat numbers and ranges stay at 0, and Scale is
// fixed at 1.
CardMount_To_ArmyAttribute::CardMount_To_ArmyAttribute(const CardMountModel& mount, const CardGroupModel* group) {
    cardBase = &mount;
    inGroup = group;
    CardId = mount.mount_id;
    Name = mount.mount_name;
    Scale = 1;
    MoveSpeedSelf = CalcMoveSp(mount.base_move_sp, mount.Armors);
    MoveSpeedWithMount = MoveSpeedSelf;
}

float CardMount_To_ArmyAttribute::CalcMoveSp(float base_move_sp, const CardBaseModel::List<ArmorBaseModel>& armors) {
    double sum = 0;
    // A null list counts as no armour and leaves the base speed unchanged. Bonuses add up before
    // they multiply: 0.1 and 0.2 on a base of 5 give 1.3 * 5 = 6.5.
    if (armors)
        for (const auto& armor : *armors) sum += static_cast<double>(armor->AddMoveSp);
    return static_cast<float>((sum + 1) * static_cast<double>(base_move_sp));
}
