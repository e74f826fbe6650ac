/*
 * Turns a pawn id or a server record into a complete troop card. Init reads the configuration row,
 * parses its packed text columns, builds soldier, weapons, armours and mount, gathers skill ids
 * from the equipment and the unlocked stars, and ends with UpdateAttributes. That last step
 * combines base values scaled by level and class, equipment ratios, skill effects and star bonuses
 * into the attribute map. Level, star and class must be set before Init, since skills and
 * attributes are both derived from them.
 */
#include "cards/CardPawnModel.h"

#include <cmath>

#include <fmt/format.h>

#include "cards/CardArmyAttribute.h"
#include "data/CardConfigText.h"
#include "cards/CardModule.h"
#include "cards/CardMountModel.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "framework/Modules.h"
#include "framework/ZRJson.h"
#include "framework/ZRUtils.h"

namespace {

using eng::cs::parse_float;
using eng::cs::parse_int32;

// A value that is no object fails the same way as a missing key. The result refers into the map,
// so it must not outlive it.
const eng::Json& Need(const eng::Json& map, const char* key) {
    if (!map.is_object() || !map.contains(key))
        throw eng::KeyNotFoundError(std::string("The given key '") + key + "' was not present in the dictionary.");
    return map[key];
}

int NetInt(const eng::Json& map, const char* key) { return parse_int32(ZRJson::ToText(Need(map, key))); }

// A cell part that is no integer reads as 0.
int Lenient(const std::string& text) {
    try {
        return parse_int32(text);
    } catch (const eng::Exception&) {
        return 0;
    }
}

// Only engine exceptions become 0, so a bad cell costs just its own value: the ratios "0.1,x,0.3"
// read as 0.1, 0, 0.3.
float LenientFloat(const std::string& text) {
    try {
        return parse_float(text);
    } catch (const eng::Exception&) {
        return 0;
    }
}

// Attribute maps are keyed by int because ids also arrive as plain numbers from tables and
// configuration text.
int Id(CardAttribute a) { return static_cast<int>(a); }

}  // namespace

// Level is set before Init because the growth formula uses level minus one; star and class keep
// their default 0.
CardPawnModel::CardPawnModel(int pawnId) {
    ppid = "";
    pawn_level = 1;
    Init(pawnId);
}

CardPawnModel::CardPawnModel(const eng::Json& netDynamic) { RefreshByNetData(netDynamic); }

// Fields are assigned one by one, so a bad later key throws with the earlier ones already
// overwritten, while skills and attributes still reflect the previous state. The pawn id waits in
// a local until Init has found its row.
void CardPawnModel::RefreshByNetData(const eng::Json& netDynamic) {
    ppid = ZRJson::ToText(Need(netDynamic, "ppid"));
    card_pcid = ZRJson::ToText(Need(netDynamic, "card_pcid"));
    const int id = NetInt(netDynamic, "pawn_id");
    pawn_level = NetInt(netDynamic, "pawn_level");
    pawn_exp = NetInt(netDynamic, "pawn_exp");
    star_num = NetInt(netDynamic, "star_num");
    quality_num = NetInt(netDynamic, "class_num");
    Init(id);
}

void CardPawnModel::Init(int id) {
    CardType = ::CardType::Pawn;
    const std::string idText = fmt::format("{}", id);
    auto found = ZRSqlite::inst().CacheQueryOne("t_card_pawn_mem_map", "id_mem_map", idText);
    ZRUtils::Assert(found, "not find pawn_id:" + idText);
    // The row is a reference into what found holds and both lambdas capture it, so found has to
    // live until the columns are read.
    const ZRSqliteRow& row = *found;
    // Numeric columns are parsed strictly: text that is no number throws and leaves the card
    // partly refreshed.
    auto f = [&row](const char* column) { return parse_float(row[column]); };
    auto i = [&row](const char* column) { return parse_int32(row[column]); };

    pawn_id = id;
    pawn_name = row["pawn_name"];
    army_type = static_cast<ArmyType>(i("army_type"));
    pawn_type = i("pawn_type");
    pawn_type_img = row["pawn_type_img"];
    flag_model = row["flag_model"];
    flag_mat = row["flag_mat"];
    face_id = row["face_id"];
    img = row["img"];
    sex = static_cast<CardSex>(i("sex"));
    base_force = f("base_force");
    base_intell = f("base_intell");
    base_hp = f("base_hp");
    base_atk_sp = f("base_atk_sp");
    base_move_sp = f("base_move_sp");
    soldier_id = i("soldier_id_mem_map");
    weapon_id = row["weapon_id_mem_map"];
    armor_id = row["armor_id_mem_map"];
    mount_id = row["mount_id_mem_map"];
    corps_skill = row["corps_skill_mem_map"];
    corps_skill_unlock_config = row["corps_skill_unlock_config"];
    ai_id = static_cast<ArmyAIType>(i("ai_id_mem_map"));
    command_use = i("command_use");
    base_morale = i("base_morale");
    scale = f("scale");
    hero_equip_line_id = row["hero_equip_line_id"];
    isMonster = row["isMonster"] == "1";
    base_phy_dfs = f("base_phy_dfs");
    base_mag_dfs = f("base_mag_dfs");
    base_phy_pnt = f("base_phy_pnt");
    base_mag_pnt = f("base_mag_pnt");
    dicStarPassiveUnlockConfig = processStarPassiveUnlockConfig(row["passive_unlock_config"]);
    dicAwakePassiveConfig = processAwakePassiveConfig(row["awake_passive_config"]);
    class_graw_ratio = processClassGrowRatio(row["class_graw_ratio"]);
    available_scheme_id = row["available_scheme_id"];
    death_sfx = row["death_sfx"];
    personality_sfx = row["personality_sfx"];
    pushmove_sfx = row["push_move_sfx"];

    // Expands each name to an asset path, so "a;b" becomes the folder plus "a.asset", a semicolon,
    // and the folder plus "b.asset". An empty column stays empty instead of turning into a path
    // without a name.
    if (!personality_sfx.empty()) {
        std::string paths;
        for (const auto& piece : cardcfg::Split(personality_sfx, ';')) {
            if (!paths.empty()) paths += ";";
            paths += kPersonalitySfxFolder + piece + ".asset";
        }
        personality_sfx = paths;
    }

    // Equipment comes first because the skill lists below read Weapons, Armors and Mount, and
    // UpdateAttributes reads Soldier as well.
    InitSoldier(soldier_id);
    InitWeapons(weapon_id);
    InitArmors(armor_id);
    InitMount(mount_id);

    // Must run before the star filter below, since it rewrites the unlock stars the filter
    // compares. The map was parsed afresh above, so replacements from an earlier Init do not
    // linger.
    replacePassiveByAwake(quality_num, dicStarPassiveUnlockConfig, dicAwakePassiveConfig);

    std::vector<int> passiveIds = unlockStarPassive(star_num, dicStarPassiveUnlockConfig).Keys();
    std::vector<int> attackIds;
    for (const auto& weapon : *Weapons) {
        cardcfg::AppendIds(attackIds, weapon->AtkSkillStr);
        cardcfg::AppendIds(passiveIds, weapon->PassiveSkillStr);
    }
    for (const auto& armor : *Armors) cardcfg::AppendIds(passiveIds, armor->PassiveSkillStr);
    // Mount is tested for null, whereas the weapon and armour lists are dereferenced
    // unconditionally.
    if (Mount) cardcfg::AppendIds(passiveIds, Mount->passive_skill);

    // Attack skills are passed as comma-separated text, unlike the passive ids: 101 and 102 go in
    // as "101,102".
    InitAtkSkills(fmt::format("{}", fmt::join(attackIds, ",")));
    InitPassiveSkills(passiveIds, 0, {});
    InitCorpSkills(cardcfg::Split(corps_skill, ','), cardcfg::Split(corps_skill_unlock_config, ','), star_num);
    InitStarUnlockSkills();
    // Has to come last, because it sums over the equipment, passive skills and corps skills built
    // above.
    UpdateAttributes();
}

// Reads "501,3;502,5" as skill 501 unlocking at star 3 and skill 502 at star 5. Numbers are strict
// here, so a malformed one throws rather than reading as 0.
CardPawnModel::StarMap CardPawnModel::processStarPassiveUnlockConfig(const std::string& text) {
    StarMap map;
    for (const auto& piece : cardcfg::Split(text, ';')) {
        if (piece.empty()) continue;
        auto parts = cardcfg::Split(piece, ',');
        const int skill = parse_int32(parts[0]);
        map.Set(skill, parse_int32(cardcfg::At(parts, 1)));
    }
    return map;
}

// Reads "3,501,2" as: from class 3 on, skill 501 unlocks at star 2. The class is the key, and
// unreadable numbers become 0 instead of throwing.
CardPawnModel::AwakeMap CardPawnModel::processAwakePassiveConfig(const std::string& text) {
    AwakeMap map;
    for (const auto& piece : cardcfg::Split(text, ';')) {
        if (piece.empty()) continue;
        auto parts = cardcfg::Split(piece, ',');
        const std::string& newStar = cardcfg::At(parts, 2);
        const int awakeClass = Lenient(parts[0]);
        const int skill = Lenient(parts[1]);
        map.Set(awakeClass, {skill, Lenient(newStar)});
    }
    return map;
}

CardPawnModel::ClassRatios CardPawnModel::processClassGrowRatio(const std::string& text) {
    ClassRatios ratios{};
    auto pieces = cardcfg::Split(text, ',');
    // A short list is only logged because the array starts zeroed: "0.1,0.2" gives 0.1, 0.2, 0, 0,
    // 0.
    if (pieces.size() < ratios.size()) eng::log::error("士兵品阶成长率配置出错！长度小于5");
    // Thrown before the copy loop, which would otherwise write past the end of the array.
    if (pieces.size() > ratios.size())
        throw eng::FormatError("class_graw_ratio holds more than five ratios: " + text);
    for (size_t i = 0; i < pieces.size(); ++i) ratios[i] = LenientFloat(pieces[i]);
    return ratios;
}

// Overwrites unlock stars in place for each awakening class already reached. With class 3, an
// entry 3 -> (501, 2) changes skill 501 from, say, star 5 to star 2, while an entry for class 4 is
// passed over.
void CardPawnModel::replacePassiveByAwake(int classNum, StarMap& dicStarPassiveUnlockConfig,
                                          const AwakeMap& dicAwakePassiveConfig) {
    for (const auto& [awakeClass, change] : dicAwakePassiveConfig) {
        if (classNum < awakeClass) continue;
        // A skill absent from the star map is logged and not added, so awakening can only change
        // skills the star configuration lists.
        if (int* star = dicStarPassiveUnlockConfig.Find(change[0])) *star = change[1];
        else eng::log::warning(fmt::format("未找到ID为{}士兵被动技能，请检查该技能是否解锁", change[0]));
    }
}

// The bound is inclusive: at star 2, a map of 501 -> 1, 502 -> 2 and 503 -> 3 yields 501 and 502.
CardPawnModel::StarMap CardPawnModel::unlockStarPassive(int starNum, const StarMap& dicStarPassiveUnlockConfig) {
    StarMap unlocked;
    for (const auto& [skill, star] : dicStarPassiveUnlockConfig)
        if (star <= starNum) unlocked.Add(skill, star);
    return unlocked;
}

// Builds every skill in the star configuration at level 1, including those the current star has
// not unlocked, apart from the active passive skills.
void CardPawnModel::InitStarUnlockSkills() {
    auto skills = std::make_shared<SkillMap>();
    if (dicStarPassiveUnlockConfig.Count() > 0) {
        std::vector<std::string> ids;
        for (int id : dicStarPassiveUnlockConfig.Keys()) ids.push_back(fmt::format("{}", id));
        std::vector<std::shared_ptr<SkillInfo>> list;
        for (const auto& row : ZRSqlite::inst().CacheQuery("t_skill_passive_mem_map", "id_mem_map", ids)) {
            auto skill = SkillInfo::InitSkill(std::make_shared<const SkillBase>(*row, SkType::Passive), 1);
            skills->Set(skill->ID, skill);
            list.push_back(skill);
        }
        ParseCombineSkills(SkType::Passive, *skills, list);
    }
    // Replaced only once complete, so a failing query or parse leaves the previous map in place;
    // with no configured skills it becomes an empty map, not null.
    StarUnlockConfigSkills = std::move(skills);
}

float CardPawnModel::CurClassNumAddRatio() const {
    // Classes index the table from zero: class 0 takes the first ratio and class 4 the fifth.
    if (quality_num >= 0 && static_cast<size_t>(quality_num) < class_graw_ratio.size())
        return class_graw_ratio[static_cast<size_t>(quality_num)];
    eng::log::error(fmt::format("class_graw_ratio length:{}, error index:{}", class_graw_ratio.size(), quality_num));
    return class_graw_ratio.back();
}

// Reads the snapshot taken at the start of UpdateAttributes, not the current value.
float CardPawnModel::GetTemplate(CardAttribute type) const { return GetAttributeValueInInternal(template_, Id(type)); }

// Goes through the setting helper, not the adding one; the next UpdateAttributes overwrites the
// value for ids listed in the attribute table.
void CardPawnModel::AddTemplate(CardAttribute type, float value) { SetAttributeValueInInternal(template_, Id(type), value); }

// Recomputes from base values instead of adjusting the old results, so it can be repeated after a
// change of level, star or equipment without bonuses piling up.
void CardPawnModel::UpdateAttributes() {
    auto module = Modules::Get<CardModule>();
    if (!module || !module->cache_t_card_attribute()) throw eng::NullReferenceError("CardModule is not loaded");
    // The snapshot must precede the set calls below, or it would hold the new values. Only ids in
    // the attribute table are copied.
    for (const auto& row : *module->cache_t_card_attribute()->GetAll()) {
        const int id = parse_int32(row->id);
        SetAttributeValueInInternal(template_, id, GetAttributeValue(id));
    }

    float forceRatio = 0, intellRatio = 0, hpRatio = 0, atkSpRatio = 0, moveSpRatio = 0, weightSum = 0;
    float critDefenceSum = 0, blockSum = 0;
    for (const auto& w : *Weapons) {
        forceRatio += w->AddForce;
        intellRatio += w->AddIntell;
        hpRatio += w->AddHp;
        atkSpRatio += w->AddAtkSp;
        moveSpRatio += w->AddMoveSp;
        weightSum += w->Weight;
    }
    for (const auto& a : *Armors) {
        forceRatio += a->AddForce;
        intellRatio += a->AddIntell;
        hpRatio += a->AddHp;
        atkSpRatio += a->AddAtkSp;
        moveSpRatio += a->AddMoveSp;
        weightSum += a->Weight;
        critDefenceSum += static_cast<float>(a->DefenseCrit);
        // The block bonus uses the configured base_hp, without level or class growth, and is
        // rounded down per armour: 0.05 * 130 = 6.5 adds 6.
        const float perHp = a->BlockValueHpAdd * base_hp;
        blockSum += a->BlockValue + std::floor(perHp);
    }

    std::vector<std::shared_ptr<SkillInfo>> skills;
    for (const auto& entry : *PassiveSkills) skills.push_back(entry.second);
    for (const auto& entry : *CorpsSkills) skills.push_back(entry.second);

    // Skill percentages are taken from this base, so it is computed first. The star bonuses must
    // also be filled in before the star lambda below reads them.
    const AttributeMap base = GetCardBaseValueFromSkillAffectCardAttribute(pawn_level);
    const AttributeMap skill = CalcPassiveSkillValues(base, skills);
    CalcPawnStarAddtionValues();

    auto b = [&base](CardAttribute a) { return GetAttributeValueInInternal(base, Id(a)); };
    auto s = [&skill](CardAttribute a) { return GetAttributeValueInInternal(skill, Id(a)); };
    auto star = [this](CardAttribute a) { return GetAttributeValueInInternal(break_addtion_attributes, Id(a)); };
    // The equipment ratio scales the base alone: base 100, ratio 0.2, skill 15 and star 5 give 120
    // + 15 + 5 = 140.
    auto grown = [&](CardAttribute a, float ratio) { return (((ratio + 1) * b(a)) + s(a)) + star(a); };
    auto plain = [&](CardAttribute a) { return (b(a) + s(a)) + star(a); };
    auto added = [&](CardAttribute a, float extra) { return ((extra + b(a)) + s(a)) + star(a); };
    auto set = [this](CardAttribute a, float value) { SetAttributeValueInInternal(attributes, Id(a), value); };

    using C = CardAttribute;
    set(C::Strength, grown(C::Strength, forceRatio));
    set(C::Intell, grown(C::Intell, intellRatio));
    set(C::Hp, grown(C::Hp, hpRatio));
    set(C::Command, plain(C::Command));
    set(C::Agile, grown(C::Agile, atkSpRatio));
    set(C::MoveSpeed, grown(C::MoveSpeed, moveSpRatio));
    set(C::Weight, weightSum + Soldier->Weight);
    set(C::DefenseCrit, added(C::DefenseCrit, critDefenceSum));
    set(C::BlockValue, added(C::BlockValue, blockSum));
    set(C::CritRatio, plain(C::CritRatio));
    set(C::CritDmgIncRatio, plain(C::CritDmgIncRatio));
    // Walks the enum by number with both ends included, so an enumerator inserted between these
    // two is handled as a plain sum too. The base method uses the same range.
    for (int a = Id(C::ImmuneRatioForAny); a <= Id(C::RecoverByAtkDmgRatio); ++a)
        set(static_cast<C>(a), plain(static_cast<C>(a)));
    set(C::PhyDFS, added(C::PhyDFS, base_phy_dfs));
    set(C::MagDFS, added(C::MagDFS, base_mag_dfs));
    set(C::PhyPNT, added(C::PhyPNT, base_phy_pnt));
    set(C::MagPNT, added(C::MagPNT, base_mag_pnt));
    set(C::ActSkillExtraCD, plain(C::ActSkillExtraCD));
}

// Gives the values before equipment, skills and stars. Level and class scale only strength,
// intellect and hp; the speeds stay as configured.
CardBaseModel::AttributeMap CardPawnModel::GetCardBaseValueFromSkillAffectCardAttribute(int pawnLevel) const {
    const float r = SkillHelper::CommonNumber("PawnBasicGrowthRate");
    const float c = SkillHelper::CommonNumber("PawnGrowthRateCoefficient");
    const float l = static_cast<float>(pawnLevel - 1);
    // Growth is 1 at level 1. With r = 0.1 and c = 0.02, level 11 has l = 10 and gives 1 * 1.2 + 1
    // = 2.2; a class ratio of 0.1 then raises a base of 50 to 50 * 2.2 * 1.1 = 121.
    const float g = (r * l) * (c * l + 1) + 1;

    using C = CardAttribute;
    AttributeMap base;
    auto set = [&base](C a, float value) { base.Set(Id(a), value); };
    set(C::Strength, (base_force * g) * (CurClassNumAddRatio() + 1));
    set(C::Intell, (g * base_intell) * (CurClassNumAddRatio() + 1));
    set(C::Hp, (g * base_hp) * (CurClassNumAddRatio() + 1));
    set(C::Agile, base_atk_sp);
    set(C::MoveSpeed, base_move_sp);
    for (C a : {C::Weight, C::Command, C::DefenseCrit, C::BlockValue, C::CritRatio}) set(a, 0);
    set(C::CritDmgIncRatio, 1.5f);
    for (int a = Id(C::ImmuneRatioForAny); a <= Id(C::RecoverByAtkDmgRatio); ++a) set(static_cast<C>(a), 0);
    set(C::PhyDFS, base_phy_dfs);
    set(C::MagDFS, base_mag_dfs);
    set(C::PhyPNT, base_phy_pnt);
    set(C::MagPNT, base_mag_pnt);
    set(C::ActSkillExtraCD, 0);
    return base;
}

// Sums what the skills' affects contribute per card attribute. Percentages refer to baseValDic and
// not to the running total, so skills do not compound one another.
CardBaseModel::AttributeMap CardPawnModel::CalcPassiveSkillValues(
    const AttributeMap& baseValDic, const std::vector<std::shared_ptr<SkillInfo>>& skillLst, AffectOrder order) {
    AttributeMap values;
    // Seeds a zero for each id from 1 up to, but excluding, Max, so untouched attributes are
    // present in the result.
    for (int a = 1; a < Id(CardAttribute::Max); ++a) values.Add(a, 0);
    const auto& skillMap = CardArmyAttribute::CardAttributeSkillMap();
    for (const auto& skill : skillLst) {
        // Skills with other triggers add nothing to the card's own attributes.
        if (skill->skBase->SkillTrigger != BattleLogic::SkillTrigger::OnCardAttributeSelf) continue;
        for (const auto& affect : *skill->allSkAffects) {
            auto target = skillMap.find(affect->AttriType);
            // The troop reads the parameter first, so a parameter that is no
            // number fails its computation; the hero skips an unmapped affect
            // and logs a mapped one that is no number.
            float v = 0;
            if (order == AffectOrder::ParamFirst) {
                v = parse_float(affect->affectParam);
                if (target == skillMap.end()) continue;
            } else {
                if (target == skillMap.end()) continue;
                const std::optional<float> param = CardArmyAttribute::SelfAttributeParam(*skill, *affect);
                if (!param) continue;
                v = *param;
            }
            const int card = Id(target->second);
            // A dependent parameter is a percentage of the base: 10 on a base of 200 becomes 20.
            // An independent one is used as it stands.
            if (affect->AttriChangeDependType != AttributeChangeDependType::None)
                v = (v * GetAttributeValueInInternal(baseValDic, card)) * 0.01f;
            // Any change type other than Add counts as a reduction, so that 20 becomes -20.
            if (affect->AttriChangeType != AttributeChangeType::Add) v = -v;
            // Scaled attributes are kept as fractions, so 15 is stored as 0.15; this applies on
            // top of the percentage step above.
            if (IsScaledCardAttribute(card)) v = v * 0.01f;
            AddAttributeValueInInternal(values, card, v);
        }
    }
    return values;
}

void CardPawnModel::CalcPawnStarAddtionValues() {
    // Cleared first because the loop below adds to the map; without it, a second update would
    // double the star bonuses.
    break_addtion_attributes.Clear();
    auto module = Modules::Get<CardModule>();
    if (!module || !module->cache_t_pawn_break()) throw eng::NullReferenceError("CardModule is not loaded");
    // Takes every row up to the current star, so bonuses accumulate: rows for stars 1 and 2 that
    // each hold "3,20" give attribute 3 a total of 40 at star 2.
    const auto rows = module->cache_t_pawn_break()->FindAll(
        [this](const config_t_pawn_break& r) { return r.pawnType == pawn_id && r.starNum <= star_num; });
    for (const auto& row : rows) {
        if (row->attributes.empty()) continue;
        for (const auto& piece : cardcfg::Split(row->attributes, ';')) {
            // A trailing ";" leaves an empty piece, as the star dialog reads it too.
            if (piece.empty()) continue;
            auto parts = cardcfg::Split(piece, ',');
            const int id = parse_int32(parts[0]);
            const float value = parse_float(cardcfg::At(parts, 1));
            AddAttributeValueInInternal(break_addtion_attributes, id, value);
        }
    }
}
