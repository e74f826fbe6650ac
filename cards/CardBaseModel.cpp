/*
 * Builds the parts and skills that hero, troop and mount cards share, from ids held in the card
 * configuration. The builders query a table by id, wrap the rows in model objects and then replace
 * the matching member. Passive and corps skills also pass through ParseCombineSkills, which pulls
 * in the skills they refer to and settles duplicate ids by level. GetCampSkills stands apart: it
 * stores nothing and works out its answer from the deck it is given.
 */
#include "cards/CardBaseModel.h"

#include <fmt/format.h>

#include "data/CardConfigText.h"
#include "cards/CardGroupModel.h"
#include "cards/CardModelHelper.h"
#include "cards/CardMountModel.h"
#include "data/LogicCache.h"
#include "engine/csnum.h"
#include "framework/ZRUtils.h"

namespace {

// Rows of `table` whose id is one of the comma-separated ids: table order, each once.
ZRSqliteRows RowsOf(const std::string& table, const std::string& idList) {
    return ZRSqlite::inst().CacheQuery(table, "id_mem_map", cardcfg::Split(idList, ','));
}

std::shared_ptr<SkillInfo> MakeSkill(const ZRSqliteRow& row, SkType kind, int level) {
    return SkillInfo::InitSkill(std::make_shared<const SkillBase>(row, kind), level);
}

// T needs a constructor that takes a row. The vector is filled while still mutable and becomes
// read-only to others on return.
template <class T>
CardBaseModel::List<T> Build(const ZRSqliteRows& rows) {
    auto list = std::make_shared<std::vector<std::shared_ptr<const T>>>();
    for (const auto& row : rows) list->push_back(std::make_shared<const T>(*row));
    return list;
}

// Stores `skill` unless the map already holds its id at an equal or higher level.
void StoreByLevel(CardBaseModel::SkillMap& map, const std::shared_ptr<SkillInfo>& skill) {
    const auto* held = map.Find(skill->ID);
    // With level 3 held, a newcomer of level 2 or 3 is dropped and one of level 4 takes its place.
    if (held && (*held)->Lv >= skill->Lv) return;
    map.Set(skill->ID, skill);
}

}  // namespace

void CardBaseModel::AddAttributeValueInInternal(AttributeMap& map, int type, float value) {
    // An absent attribute starts from the value itself, the same as adding to 0, which matches how
    // the getter reads a missing key.
    if (float* held = map.Find(type)) *held = *held + value;
    else map.Add(type, value);
}

float CardBaseModel::GetAttributeValueInInternal(const AttributeMap& map, int type) {
    const float* held = map.Find(type);
    return held ? *held : 0.0f;
}

void CardBaseModel::InitSoldier(int soldierId) {
    const std::string id = fmt::format("{}", soldierId);
    auto row = ZRSqlite::inst().CacheQueryOne("t_model_soldier_mem_map", "id_mem_map", id);
    // Has to stand before the row is dereferenced; the message names the id that was not found.
    ZRUtils::Assert(row, "soldierId:" + id);
    Soldier = std::make_shared<SoldierBaseModel>(*row);
}

void CardBaseModel::InitEquips(const std::string& equipIdStr) {
    auto equips = std::make_shared<std::vector<std::shared_ptr<const EquipStaticModel>>>();
    for (const auto& row : RowsOf("t_card_equip_mem_map", equipIdStr)) {
        auto equip = std::make_shared<const EquipStaticModel>(*row);
        equips->push_back(equip);
        // A mountId of 0 means the item brings no mount. If several items bring one, the last in
        // table order stays; if none does, Mount keeps its earlier value.
        if (equip->EquipType == ::EquipType::Mount && equip->mountId != 0)
            Mount = std::make_shared<CardMountModel>(equip->mountId);
    }
    Equips = std::move(equips);
}

void CardBaseModel::InitWeapons(const std::string& weaponIdStr) {
    Weapons = Build<WeaponBaseModel>(RowsOf("t_model_weapon_mem_map", weaponIdStr));
}

void CardBaseModel::InitArmors(const std::string& armorIdStr) {
    Armors = Build<ArmorBaseModel>(RowsOf("t_model_armor_mem_map", armorIdStr));
}

void CardBaseModel::InitMount(const std::string& mountIdStr) {
    auto rows = RowsOf("t_model_mount_mem_map", mountIdStr);
    // Takes the first row in table order, which need not be the first id in the text. No match
    // leaves Mount as it was. InitEquips writes the same member, so the later of the two calls
    // decides.
    if (!rows.empty()) Mount = std::make_shared<CardMountModel>(rows.front().get());
}

void CardBaseModel::InitAtkSkills(const std::string& atkSkillIds) {
    // Cleared first, so that an empty id list leaves no counter skill from an earlier set.
    CounterAttackSkill = nullptr;
    auto skills = std::make_shared<SkillMap>();
    for (const auto& row : RowsOf("t_skill_attack_mem_map", atkSkillIds)) {
        auto skill = MakeSkill(*row, SkType::Attack, 1);
        skills->Set(skill->ID, skill);
        // The greatest first minimum range counters; a tie keeps the earlier row.
        if (!CounterAttackSkill || CounterAttackSkill->skBase->MinRange.front() < skill->skBase->MinRange.front())
            CounterAttackSkill = skill;
    }
    AtkSkills = std::move(skills);
}

void CardBaseModel::InitActiveSkills(const std::string& id, int level) {
    auto row = ZRSqlite::inst().CacheQueryOne("t_skill_mem_map", "id_mem_map", id);
    // Thrown before Skills is replaced, so the previous list survives a missing row.
    if (!row) throw eng::KeyNotFoundError("no active skill row: " + id);
    Skills = std::make_shared<const std::vector<std::shared_ptr<SkillInfo>>>(
        std::vector<std::shared_ptr<SkillInfo>>{MakeSkill(*row, SkType::Active, level)});
}

// Fills three maps: the common passives with their combined skills, the exclusive ones with their
// combined skills, and the exclusive ones alone. They are assigned together at the end, so a
// missing exclusive row, which throws, leaves the old three in place. A missing common passive is
// just left out.
void CardBaseModel::InitPassiveSkills(const std::vector<int>& PassiveSkillIds, int card_level,
                                      const std::vector<std::string>& ExclusivePassiveSkill) {
    auto passive = std::make_shared<SkillMap>();
    auto heroPassive = std::make_shared<SkillMap>();
    auto exclusive = std::make_shared<SkillMap>();
    std::vector<std::shared_ptr<SkillInfo>> list;
    if (!PassiveSkillIds.empty()) {
        std::vector<std::string> ids;
        for (int id : PassiveSkillIds) ids.push_back(fmt::format("{}", id));
        for (const auto& row : ZRSqlite::inst().CacheQuery("t_skill_passive_mem_map", "id_mem_map", ids)) {
            auto skill = MakeSkill(*row, SkType::Passive, 1);
            skill->skType = SkType::Passive;
            list.push_back(skill);
        }
        ParseCombineSkills(SkType::Passive, *passive, list);
    }
    // The list is reused; without this the common passives would also land in the hero's passive
    // map.
    list.clear();
    for (const auto& text : ExclusivePassiveSkill) {
        if (text.empty()) continue;
        const std::string id = fmt::format("{}", CardModelHelper::GetSkillID(text, card_level));
        auto row = ZRSqlite::inst().CacheQueryOne("t_skill_passive_mem_map", "id_mem_map", id);
        if (!row) throw eng::KeyNotFoundError("no passive skill row: " + id);
        auto skill = MakeSkill(*row, SkType::HeroPassive, 1);
        // This map takes just the listed skills, while the list goes on to ParseCombineSkills,
        // which adds the combined ones to the other map.
        exclusive->Set(skill->ID, skill);
        list.push_back(skill);
    }
    if (!ExclusivePassiveSkill.empty()) ParseCombineSkills(SkType::HeroPassive, *heroPassive, list);
    HeroExclusivePassiveSkills = std::move(exclusive);
    PassiveSkills = std::move(passive);
    HeroPassiveSkills = std::move(heroPassive);
}

void CardBaseModel::ParseCombineSkills(SkType skType, SkillMap& toSkillInfos,
                                       const std::vector<std::shared_ptr<SkillInfo>>& passiveSkills) {
    std::vector<std::string> combined;
    for (const auto& skill : passiveSkills) {
        StoreByLevel(toSkillInfos, skill);
        const std::string& ids = skill->skBase->combineSkillIds;
        // Empty text and "0" both mean no combined skills. Inside a list such pieces are skipped
        // as well, so "12,0,15" yields 12 and 15.
        if (ids.empty() || ids == "0") continue;
        for (auto& piece : cardcfg::Split(ids, ','))
            if (!piece.empty() && piece != "0") combined.push_back(std::move(piece));
    }
    if (combined.empty()) return;
    // Hero passives and common passives share one table; corps skills have their own.
    const char* table = skType == SkType::Corps ? "t_skill_corps_mem_map" : "t_skill_passive_mem_map";
    // The rows found here are stored without reading their own combined ids, so skills that refer
    // to each other can't cause a loop.
    for (const auto& row : ZRSqlite::inst().CacheQuery(table, "id_mem_map", combined))
        StoreByLevel(toSkillInfos, MakeSkill(*row, skType, 1));
}

void CardBaseModel::InitCorpSkills(const std::vector<std::string>& corpSkills,
                                   const std::vector<std::string>& unlock_config, int star) {
    auto skills = std::make_shared<SkillMap>();
    if (!corpSkills.empty()) {
        auto config = LogicCache::GetSkillCorpsConfig();
        std::vector<std::shared_ptr<SkillInfo>> list;
        for (size_t i = 0; i < corpSkills.size(); ++i) {
            // The two lists run in parallel: skill i opens at the star in unlock_config[i]. Star 3
            // against 1, 3 and 5 opens the first two. A locked skill is skipped before its row is
            // looked up, so its missing row raises no error.
            if (star < eng::cs::parse_int32(cardcfg::At(unlock_config, static_cast<long long>(i)))) continue;
            const auto* row = config->Find(corpSkills[i]);
            if (!row || !*row) throw eng::KeyNotFoundError("no corps skill row: " + corpSkills[i]);
            list.push_back(MakeSkill(**row, SkType::Corps, 1));
        }
        ParseCombineSkills(SkType::Corps, *skills, list);
    }
    CorpsSkills = std::move(skills);
}

std::shared_ptr<const CardBaseModel::SkillMap> CardBaseModel::GetCampSkills(const CardGroupModel* inGroup) const {
    auto result = std::make_shared<SkillMap>();
    if (!inGroup) return result;
    std::vector<const CampSkillHeroView*> heroes;
    for (const auto& hero : inGroup->Heros) heroes.push_back(hero.get());
    // Null when this card is not a CampSkillHeroView; then only the camp skills that affect the
    // whole deck can reach it.
    const auto* self = dynamic_cast<const CampSkillHeroView*>(this);
    CampSkillHelper::CampSkillMap kept;
    for (const auto& [id, camp] : CampSkillHelper::GetGroupTriggerCampSkills(heroes)) {
        const bool all = camp->AffectRange() == CampSkillAffectRange::TriggerAll;
        const bool mine = camp->AffectRange() == CampSkillAffectRange::TriggerCard && self &&
                          camp->TriggeredHeros().count(self->CampCardId()) > 0;
        if (all || mine) kept.Set(id, camp);
    }
    // If two camp skills bring the same skill id, the later one overwrites the earlier, with no
    // comparison of levels.
    for (const auto& entry : CampSkillHelper::GetSkillsFromCampSkill(kept))
        for (const auto& [skillId, skill] : entry.second) result->Set(skillId, skill);
    return result;
}
