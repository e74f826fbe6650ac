/*
 * Turns a card record or a bare card id into a hero with computed attributes, and derives its
 * fighting capacity and troop count. The entry points set the raw fields and then run
 * UpdateCardData, whose steps build on each other: catalogue entry, equipment and skills, then
 * base values, bonuses and finally the totals. Fighting capacity and troop count come last, since
 * CardArmyAttribute works them out from the finished card. FightGrowRate and FightPassiveFactor
 * keep their last inputs on the card, so repeated calculations can skip lookups.
 */
#include "cards/CardHeroModel.h"

#include <cmath>

#include <fmt/format.h>

#include "cards/CardArmyAttribute.h"
#include "cards/CardHooks.h"
#include "data/CardConfigText.h"
#include "cards/CardHelper.h"
#include "cards/CardLogicCache.h"
#include "cards/CardModelHelper.h"
#include "cards/CardModule.h"
#include "cards/CardMountModel.h"
#include "data/CommonModule.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "framework/Modules.h"
#include "framework/ZRJson.h"
#include "framework/ZRUtils.h"
#include "net/RpcClient.h"
#include "player/BuffModule.h"
#include "player/ResourceModule.h"
#include "player/ResourceType.h"

namespace {

using eng::cs::parse_float;
using eng::cs::parse_int32;

int Id(CardAttribute a) { return static_cast<int>(a); }

// Null reads as 0; a key that is absent gives the default.
int IntOr(const eng::Json& map, const char* key, int absent) {
    if (!map.contains(key)) return absent;
    const eng::Json& value = map[key];
    return value.is_null() ? 0 : parse_int32(ZRJson::ToText(value));
}

std::string TextOr(const eng::Json& map, const char* key) {
    if (!map.contains(key) || map[key].is_null()) return "";
    return ZRJson::ToText(map[key]);
}

// Half to the even neighbour, in the value's own precision.
float Nearest(float x) { return std::nearbyint(x); }

}  // namespace

// Fighting is not calculated here: the card keeps the value of its record, or -1 if the record has
// none.
CardHeroModel::CardHeroModel(std::shared_ptr<const eng::Json> dicDynamic, std::optional<std::string> forceRename)
    : _forceRename(std::move(forceRename)) {
    RefreshByNetData(std::move(dicDynamic), false);
}

// There is no record, so dirtyData is not set and the troop is the catalogue default that
// UpdateInfo creates. The pcid has to be set before UpdateCardData, because UpdateSkillValue uses
// it to tell whether the player owns the card.
CardHeroModel::CardHeroModel(int cardId, const std::string& pcid_, bool needCalcFight) {
    pcid = pcid_;
    card_id = cardId;
    card_level = 1;
    dicEquipsPosToStar = {0, 0, 0};
    UpdateCardData();
    if (needCalcFight) CalculateFightingAndRequestSave();
    else fightingWithoutGroup = Info().fighting();
}

// Resets as well as reads: an absent field becomes 0 or empty, so nothing of an earlier record
// stays in these members.
void CardHeroModel::Read(const eng::Json& reader) {
    if (!reader.is_object()) throw eng::InvalidCastError("Specified cast is not valid.");
    pcid = TextOr(reader, "pcid");
    card_id = IntOr(reader, "card_id", 0);
    card_level = IntOr(reader, "card_level", 0);
    card_exp = IntOr(reader, "card_exp", 0);
    card_star = IntOr(reader, "card_star", 0);
    fightingWithoutGroup = IntOr(reader, "fightingWithoutGroup", 0);
    breakNum = IntOr(reader, "breakNum", 0);
    EquipRarity = IntOr(reader, "equip_rarity", 0);
}

void CardHeroModel::RefreshByNetData(std::shared_ptr<const eng::Json> dicDynamic, bool needCalcFight) {
    if (!dicDynamic) throw eng::NullReferenceError("Object reference not set to an instance of an object");
    // The card shares ownership of the record, and the reference below points into it, so it stays
    // valid for the whole read.
    dirtyData = std::move(dicDynamic);
    const eng::Json& record = *dirtyData;
    Read(record);
    // Unlike the plain fields, an absent list leaves the ids of the previous read in place; an
    // empty array removes them.
    if (record.contains("passiveskillIdArr")) {
        const eng::Json& list = record["passiveskillIdArr"];
        if (!list.is_array()) throw eng::InvalidCastError("Specified cast is not valid.");
        UniversalPassiveSkillIdList.clear();
        for (const auto& id : list) UniversalPassiveSkillIdList.push_back(parse_int32(ZRJson::ToText(id)));
    }
    monsterActiveSkill = TextOr(record, "monsterActiveSkill");
    monsterPassiveSkills = TextOr(record, "monsterPassiveSkills");

    // Filled in a local and assigned once parsing succeeded, so a bad list leaves the old stars.
    // Positions beyond a shorter list stay at 0.
    std::array<int, COUNT_HERO_EQUIPS> stars{};
    if (record.contains("equipsInfo")) {
        const eng::Json& list = record["equipsInfo"];
        if (!list.is_array()) throw eng::InvalidCastError("Specified cast is not valid.");
        // One element per position: a longer list is a bad record, not a
        // write past the last position.
        if (list.size() > stars.size())
            throw eng::IndexOutOfRangeError(fmt::format("equipsInfo holds {} positions, at most {}", list.size(),
                                                        stars.size()));
        for (size_t i = 0; i < list.size(); ++i) stars[i] = parse_int32(ZRJson::ToText(list[i]));
    }
    // Overrides equipsInfo when both are present: a value of 5 puts 5 on each position.
    if (record.contains("equipment_star")) stars.fill(parse_int32(ZRJson::ToText(record["equipment_star"])));
    dicEquipsPosToStar = stars;
    // Read has already set this field with 0 for an absent key; here absent becomes -1, so a
    // missing value can be told from a stored 0.
    fightingWithoutGroup = IntOr(record, "fightingWithoutGroup", -1);

    if (!record.contains("pawnData"))
        throw eng::KeyNotFoundError("The given key 'pawnData' was not present in the dictionary.");
    // An existing troop is refreshed in place, so whoever shares the pointer sees the new values.
    // This has to precede UpdateCardData, which would otherwise create a default troop for a new
    // card.
    if (cardPawn) cardPawn->RefreshByNetData(record["pawnData"]);
    else cardPawn = std::make_shared<CardPawnModel>(record["pawnData"]);

    UpdateCardData();
    if (needCalcFight) CalculateFightingAndRequestSave();
}

// A new level needs the whole rebuild, because it changes both the growth of the base values and
// which catalogue skills GetSkillID picks.
void CardHeroModel::RefreshByLevelExp(int newLevel, int newExp, bool needCalcFight) {
    card_level = newLevel;
    card_exp = newExp;
    UpdateCardData();
    if (needCalcFight) CalculateFightingAndRequestSave();
}

const CardInfo& CardHeroModel::Info() const {
    if (!info) throw eng::NullReferenceError(fmt::format("hero card {} has no catalogue entry", card_id));
    return *info;
}

std::string CardHeroModel::name() const {
    if (_forceRename && !_forceRename->empty()) return *_forceRename;
    return Info().name();
}

// The order is fixed. UpdateInfo provides the catalogue entry, the growth ratios, Equips and the
// skill lists; UpdateSkillValue needs the base values; UpdateAttributes adds up the four tables
// filled before it. Running one step alone leaves the later ones with old numbers.
void CardHeroModel::UpdateCardData() {
    UpdateInfo();
    UpdateBaseValue();
    break_addtion_attributes = CardLogicCache::UpdateBreakValue(Info().rarity(), Info().job(), card_star, breakNum);
    UpdateEquipValue();
    UpdateSkillValue();
    UpdateAttributes();
}

void CardHeroModel::UpdateInfo() {
    auto resources = Modules::ResourceModule();
    if (!resources) throw eng::NullReferenceError("ResourceModule is not loaded");
    info = std::dynamic_pointer_cast<const CardInfo>(resources->Get(static_cast<int>(ResourceType::CARD), card_id));
    // Every part of the pipeline reads the entry; without it nothing is built.
    ZRUtils::Assert(info, fmt::format("no hero card in the catalogue: {}", card_id));
    CardType = ::CardType::Hero;

    // The star enters both ratios through g. The level is not part of them; UpdateBaseValue
    // applies it later.
    const float g = info->GetGrowRateByStar(card_star);
    baseRatio = CommonModule::baseFightingCapacityK1 + g * CommonModule::baseFightingCapacityK2;
    basegrowRatioAdd = CommonModule::baseGrowKValue * (CommonModule::baseGrowB1 + g * CommonModule::baseGrowB2);

    // Cards read from a record already have their troop here; a card built from a bare id gets the
    // catalogue default.
    if (!cardPawn) cardPawn = std::make_shared<CardPawnModel>(info->default_pawn_mem_map());
    InitSoldier(info->soldier_id_mem_map());
    InitEquips(CardLogicCache::GetEquipIds(info->default_equip_mem_map(), EquipRarity));

    // Skill ids are gathered from the equipment just set up, so InitEquips must come first. Ids
    // from AtkSkillStr become attack skills, while those from PassiveSkillStr and the mount join
    // the passives below.
    std::vector<int> attackIds, equipPassives, mountPassives;
    for (const auto& equip : *Equips) {
        cardcfg::AppendIds(attackIds, equip->AtkSkillStr);
        cardcfg::AppendIds(equipPassives, equip->PassiveSkillStr);
    }
    if (Mount) cardcfg::AppendIds(mountPassives, Mount->passive_skill);
    InitAtkSkills(fmt::format("{}", fmt::join(attackIds, ",")));

    // A monster's active skill replaces the catalogue one, whereas its passive skills are added to
    // the others further down.
    const std::string activeId = !monsterActiveSkill.empty()
                                     ? monsterActiveSkill
                                     : fmt::format("{}", CardModelHelper::GetSkillID(info->activeSkill(), card_level));
    InitActiveSkills(activeId, 1);

    // Works on a copy, so UniversalPassiveSkillIdList keeps only the record's own ids. Those ids
    // must go into this list, because FightPassiveFactor looks each of them up in PassiveSkills
    // and throws if one is missing.
    std::vector<int> passives = UniversalPassiveSkillIdList;
    passives.insert(passives.end(), equipPassives.begin(), equipPassives.end());
    passives.insert(passives.end(), mountPassives.begin(), mountPassives.end());
    if (!monsterPassiveSkills.empty()) cardcfg::AppendIds(passives, monsterPassiveSkills);
    for (const std::string* line : {&info->passiveSkill0(), &info->passiveSkill1(), &info->passiveSkill2()}) {
        const int id = CardModelHelper::GetSkillID(*line, card_level);
        // An id of 0 stands for no skill at this level and is left out.
        if (id != 0) passives.push_back(id);
    }
    InitPassiveSkills(passives, card_level, {});
}

void CardHeroModel::UpdateBaseValue() {
    const CardInfo& c = Info();
    // Growth counts the levels above the first, so at level 1 F is exactly 1. For example, at
    // level 11 with basegrowRatioAdd 0.1 and growRatioAdd 0.02, F is 10 * (0.1 * (10 * 0.02 + 1))
    // + 1 = 2.2.
    const float l = static_cast<float>(card_level - 1);
    const float F = l * (basegrowRatioAdd * (l * CommonModule::growRatioAdd + 1)) + 1;
    // With baseRatio 2 the root is about 1.4142 and its two-decimal form 1.41. At level 1 a base
    // of 1000 then gives 1410 for Strength but 1414 for Hp.
    const float root = std::sqrt(baseRatio);
    // Strength alone takes the root to two decimals, rounded in double.
    const float root2 = static_cast<float>(std::nearbyint(static_cast<double>(root) * 100.0) / 100.0);
    // Multiplied in float in this fixed grouping; another grouping can differ in the last bit and
    // tip a value near a half the other way.
    auto grown = [&](float base, float factor) { return Nearest((base * factor) * F); };

    using C = CardAttribute;
    baseValDic.Clear();
    auto set = [this](C a, float value) { baseValDic.Set(Id(a), value); };
    set(C::Strength, grown(c.base_force(), root2));
    set(C::Intell, grown(c.base_intell(), root));
    set(C::Hp, grown(c.base_hp(), root));
    set(C::Command, Nearest(c.base_command() + CommonModule::commandK1 * static_cast<float>(card_star)));
    set(C::Agile, c.base_atk_sp());
    set(C::MoveSpeed, c.base_move_sp());
    set(C::PhyDFS, grown(c.base_phy_dfs(), root));
    set(C::MagDFS, grown(c.base_mag_dfs(), root));
    set(C::PhyPNT, grown(c.base_phy_pnt(), root));
    set(C::MagPNT, grown(c.base_mag_pnt(), root));
    set(C::CritDmgIncRatio, 1.5f);
    for (C a : {C::DefenseCrit, C::BlockValue, C::CritRatio, C::ActSkillExtraCD}) set(a, 0);
    // Zeroes a whole numeric range of the enum, both ends included. A value set above must lie
    // outside this range or it would be lost, so reordering the enum affects this line.
    for (int a = Id(C::ImmuneRatioForAny); a <= Id(C::RecoverByAtkDmgRatio); ++a) set(static_cast<C>(a), 0);
}

void CardHeroModel::UpdateEquipValue() {
    using C = CardAttribute;
    // The adds below accumulate, so the table has to start from zero or a second run would count
    // the equipment twice.
    equipAddonValDic.Clear();
    for (C a : {C::Strength, C::Intell, C::Hp, C::Agile, C::MoveSpeed, C::DefenseCrit, C::BlockValue,
                C::CritDmgIncRatio, C::PhyDFS, C::MagDFS, C::PhyPNT, C::MagPNT, C::Weight})
        equipAddonValDic.Set(Id(a), 0);
    const float baseHp = Info().base_hp();
    for (size_t i = 0; i < Equips->size(); ++i) {
        const EquipStaticModel& e = *(*Equips)[i];
        // The star is found by the equipment's index in Equips, so the order of Equips must match
        // that of the record's star list.
        const int s = cardcfg::At(dicEquipsPosToStar, static_cast<long long>(i));
        auto add = [this](C a, float v) { AddAttributeValueInInternal(equipAddonValDic, Id(a), v); };
        add(C::Intell, e.Intell(s));
        add(C::Strength, e.Force(s));
        add(C::Hp, e.Hp(s));
        add(C::Agile, e.AtkSp(s));
        add(C::MoveSpeed, e.MoveSp(s));
        add(C::DefenseCrit, e.DefenseCrit(s));
        // A percentage of the catalogue's base Hp, not of the Hp grown with the level. With base
        // Hp 1550 and BlockValueHpAdd 5 this is 77.5, and the floor below adds 77 to the
        // equipment's own BlockValue.
        const float perHp = (baseHp * e.BlockValueHpAdd) / 100;
        add(C::BlockValue, e.BlockValue + std::floor(perHp));
        add(C::CritDmgIncRatio, e.AddCritDamage);
        add(C::PhyDFS, e.PhyDFS(s));
        add(C::MagDFS, e.MagDFS(s));
        add(C::PhyPNT, e.PhyPNT(s));
        add(C::MagPNT, e.MagPNT(s));
        add(C::Weight, e.Weight);
    }
}

// The lock concerns cards in the player's collection. Any other card, such as a mercenary that is
// not in dicAllCards, gives false and keeps its troop skills and troop count whether or not the
// function is unlocked.
bool CardHeroModel::IsOwnedWhileHeroPawnLocked() const {
    auto cards = Modules::CardModule();
    const bool owned = cards && !pcid.empty() && cards->dicAllCards().ContainsKey(pcid);
    return owned && !CardHooks::inst().functionUnlocked(UnlockContentType::HeroPawn);
}

void CardHeroModel::UpdateSkillValue() {
    std::vector<std::shared_ptr<SkillInfo>> skills;
    for (const auto& entry : *PassiveSkills) skills.push_back(entry.second);
    for (const auto& entry : *HeroPassiveSkills) skills.push_back(entry.second);
    // While troops are locked, an owned card gets nothing from its troop's skills.
    if (cardPawn && !IsOwnedWhileHeroPawnLocked())
        for (const auto& entry : *cardPawn->CorpsSkills) skills.push_back(entry.second);
    // The skill bonuses are worked out from the base values alone; equipment and break bonuses are
    // not passed in and so do not enlarge them.
    skillAddonValDic =
        CardPawnModel::CalcPassiveSkillValues(baseValDic, skills, CardPawnModel::AffectOrder::SkipUnmappedFirst);
}

void CardHeroModel::UpdateAttributes() {
    auto module = Modules::CardModule();
    if (!module || !module->cache_t_card_attribute()) throw eng::NullReferenceError("CardModule is not loaded");
    const auto rows = module->cache_t_card_attribute()->GetAll();
    // The rows of the attribute table decide what is totalled: an attribute without a row is not
    // updated by this loop.
    for (const auto& row : *rows) UpdateSingleAttribute(parse_int32(row->id));
}

void CardHeroModel::UpdateSingleAttribute(int t) {
    // Takes what GetAttributeValue gives now, before the new total is written at the end.
    SetAttributeValueInInternal(template_, t, GetAttributeValue(t));
    auto buffs = Modules::BuffModule();
    if (!buffs) throw eng::NullReferenceError("BuffModule is not loaded");
    const float equip = GetAttributeValueInInternal(equipAddonValDic, t);
    const float base = GetAttributeValueInInternal(baseValDic, t);
    const float skill = GetAttributeValueInInternal(skillAddonValDic, t);
    const float brk = GetAttributeValueInInternal(break_addtion_attributes, t);
    // The buff's flat value joins the sum before the percentage applies to everything. With
    // equipment 30, base 100, skills 20, break 10, a flat buff of 40 and a percentage of 0.1, the
    // result is 200 * 1.1 = 220.
    const float value = ((((equip + base) + skill) + brk) + buffs->GetCardAttributeValue(t)) *
                        (buffs->GetCardAttributePercent(t) + 1);
    SetAttributeValueInInternal(attributes, t, value);
}

float CardHeroModel::GetTemplate(CardAttribute type) const { return GetAttributeValueInInternal(template_, Id(type)); }
void CardHeroModel::AddTemplate(CardAttribute type, float value) {
    SetAttributeValueInInternal(template_, Id(type), value);
}
float CardHeroModel::GetOrgin(CardAttribute type) const { return GetAttributeValueInInternal(baseValDic, Id(type)); }
float CardHeroModel::GetEquipmentValue(CardAttribute type) const {
    return GetAttributeValueInInternal(equipAddonValDic, Id(type));
}
float CardHeroModel::GetBreakAttributeValue(CardAttribute type) const {
    return GetAttributeValueInInternal(break_addtion_attributes, Id(type));
}

// The column lists star thresholds. With "1,3,5" and star 3, two are reached and the answer is
// true; below the lowest threshold it is false. The loop does not stop at the first hit, so each
// piece gets parsed.
bool CardHeroModel::CheckNeedUnlockPassiveSkill() const {
    auto row = ZRSqlite::inst().CacheQueryOne("t_card_hero_mem_map", "id_mem_map", fmt::format("{}", card_id));
    ZRUtils::Assert(row, fmt::format("no hero card row: {}", card_id));
    int reached = 0;
    for (const auto& piece : cardcfg::Split((*row)["universal_passive_skill"], ','))
        if (parse_int32(piece) <= card_star) ++reached;
    return reached >= 1;
}

std::vector<int> CardHeroModel::processUniversalPassiveUnlockConfig(const std::string& text) {
    return CardInfo::processUniversalPassiveUnlockConfig(text);
}

std::optional<std::string> CardHeroModel::GetCountryImgName(Country country) {
    auto row = ZRSqlite::inst().CacheQueryOne("t_country", "id", fmt::format("{}", static_cast<int>(country)));
    if (!row) return std::nullopt;
    return (*row)["img"];
}

std::optional<std::string> CardHeroModel::GetCountryBgImgName(Country country) {
    auto img = GetCountryImgName(country);
    if (!img) return std::nullopt;
    // Only the last character of the image name is used: a name ending in 3 gives
    // "public_card_c_3bg". The test for an empty name is needed because size() - 1 would wrap
    // around.
    return "public_card_c_" + (img->empty() ? std::string() : img->substr(img->size() - 1)) + "bg";
}

// A null group means the card is valued on its own, as RefreshLocalFighting does. A card that
// yields no value throws here, so it cannot pass for a fighting capacity of 0.
int CardHeroModel::CalculateFightingInGroup(const CardGroupModel* inGroup) const {
    const std::optional<int> fight = CardArmyAttribute::CalculateFightOfCard(*this, inGroup);
    if (!fight) throw eng::NullReferenceError(fmt::format("hero card {} gives no army attributes", card_id));
    return *fight;
}

float CardHeroModel::FightGrowRate() const {
    FightInputs& kept = fightInputs;
    const uint64_t generation = CardHelper::FightConfigGeneration();
    // The kept rate holds for one generation, card id, star and break number. The generation is
    // needed because the configuration can be reloaded while the card itself stays the same.
    if (kept.generation != generation || kept.card_id != card_id || kept.card_star != card_star ||
        kept.breakNum != breakNum) {
        // Computed before the keys are updated, so if it throws, the old rate still stands with
        // its old keys.
        kept.growRate = CardModelHelper::GrowRate(*this, card_star);
        kept.generation = generation;
        kept.card_id = card_id;
        kept.card_star = card_star;
        kept.breakNum = breakNum;
    }
    return kept.growRate;
}

float CardHeroModel::FightPassiveFactor() const {
    FightInputs& kept = fightInputs;
    const auto& ids = UniversalPassiveSkillIdList;
    // The kept rarities are valid while the card has the same PassiveSkills object, compared by
    // pointer, and the same ids in the same order. Comparing the sizes first keeps the index in
    // the loop within range.
    bool same = kept.skills == PassiveSkills && kept.idRarity.size() == ids.size();
    for (size_t i = 0; same && i < ids.size(); ++i) same = kept.idRarity[i].first == ids[i];
    float P = 1;
    if (same) {
        // Only the rarities are kept. PassAdd is asked each time, so a configuration reload takes
        // effect without a generation check. The additions are summed, not multiplied: 0.05 and
        // 0.1 give 1.15.
        for (const auto& entry : kept.idRarity) P += CardHelper::PassAdd(entry.second);
        return P;
    }
    // Collected aside and stored after the loop, so a missing skill leaves the earlier kept list
    // whole.
    std::vector<std::pair<int, int>> found;
    for (int id : ids) {
        const auto* skill = PassiveSkills->Find(id);
        if (!skill) throw eng::KeyNotFoundError(fmt::format("universal passive skill {} is not on the card", id));
        const int rarity = (*skill)->skBase->rarity;
        P += CardHelper::PassAdd(rarity);
        found.emplace_back(id, rarity);
    }
    kept.skills = PassiveSkills;
    kept.idRarity = std::move(found);
    return P;
}

void CardHeroModel::RefreshLocalFighting() { fightingWithoutGroup = CalculateFightingInGroup(nullptr); }

void CardHeroModel::CalculateFightingAndRequestSave() {
    // A card without a pcid has nothing to be saved under, so it takes the catalogue's fighting
    // value and sends no request.
    if (pcid.empty()) {
        fightingWithoutGroup = Info().fighting();
        return;
    }
    fightingWithoutGroup = CalculateFightingInGroup(nullptr);
    const eng::Json args{{"pcid", pcid}, {"fightingWithoutGroup", fmt::format("{}", fightingWithoutGroup)}};
    // The local value is already set and no answer is used here, so the card does not wait for the
    // server.
    RpcClient::inst()->RpcWithoutBack("main.logic_card_and_group.on_saveCardFighting", args);
}

int CardHeroModel::CalculatePawnCount(const CardGroupModel* group) const {
    // Checked first, so no army is built for an owned card whose troops are still locked.
    if (IsOwnedWhileHeroPawnLocked()) return 0;
    auto army = CardArmyAttribute::CreateByCard(*this, group, CardFaction::Undefined);
    if (!army) return 0;
    const CardPawnModel& pawn = *cardPawn;
    // A troop that uses no command would divide by zero.
    if (pawn.command_use <= 0) {
        eng::log::error(fmt::format("troop {} has command_use {}: it leads no troops", pawn.pawn_id, pawn.command_use));
        return 0;
    }
    // Command comes from the army built with this group, so the same hero may lead different
    // numbers in different decks. Partial troops are dropped: Command 125 with command_use 4 gives
    // 31.25, hence 31.
    return cardcfg::ToInt32(std::floor(army->Command / static_cast<float>(pawn.command_use)));
}
