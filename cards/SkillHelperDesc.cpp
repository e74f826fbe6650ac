// SkillHelper's description texts.
#include <cctype>

#include <fmt/format.h>

#include "cards/CardArmyAttribute.h"
#include "data/CardConfigText.h"
#include "cards/SkillInfo.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "framework/HotBehaviour.h"
#include "framework/ZRUtils.h"

namespace {

using BattleLogic::SkillAffect;

constexpr const char* kValueColor = "<color=#FF0000>";

// Replaces every occurrence of `key` that is not followed by a digit, so the
// key of effect 1 leaves the one of effect 10 whole.
void ReplacePlaceholder(std::string& text, const std::string& key, const std::string& value) {
    size_t from = 0;
    while ((from = text.find(key, from)) != std::string::npos) {
        const size_t end = from + key.size();
        if (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) {
            from = end;
            continue;
        }
        text.replace(from, key.size(), value);
        // The search goes on behind the inserted value, so a value that contained the key could
        // not cause an endless loop.
        from += value.size();
    }
}

// Both indexes count from 0. An empty slot throws, so callers get a valid reference, which belongs
// to the skill and must not outlive it.
const SkillAffect& AffectAt(const SkillInfo& skill, int targetIndex, int affectIndex) {
    const auto& group = cardcfg::At(*skill.skAffects, targetIndex);
    const auto& affect = cardcfg::At(group, affectIndex);
    if (!affect) throw eng::NullReferenceError("Object reference not set to an instance of an object");
    return *affect;
}

// Both conditions must hold before a value may be scaled by the caster's properties; the label
// suffix and the ratio share this test so that they agree.
bool DependsOnCasterNow(const SkillAffect& affect) {
    return affect.AttriChangeDependWho == AttributeChangeDependWho::Caster &&
           affect.AttriChangeDependType == AttributeChangeDependType::Current;
}

// The "0" pattern: the nearest whole number, halves away from zero.
std::string Whole(float value) { return zr_numtext::Decimals(value, 0, true); }

}  // namespace

// GetStrColor indexes this array with the numeric SkillDescColor, so the order of the entries has
// to follow that enum.
const std::array<const char*, 6> SkillHelper::sColorArr{"<color=#ffffff>", "<color=#ba2108>", "<color=#3797bb>",
                                                        "<color=#018730>", "<color=#3797bb>", "<color=#3797bb>"};

// Attributes without a mapping give 0, which makes a ratio value based on them 0 as well.
float SkillHelper::PropertiesLeaser::GetAttriMapping(AttributeType type) const {
    switch (type) {
        case AttributeType::Hp: return Hp;
        case AttributeType::Strength: return Force;
        case AttributeType::Intell: return Intell;
        case AttributeType::MaxHp: return MaxHp;
        case AttributeType::MoveSpeed: return MoveSpeed;
        default: return 0;
    }
}

// The other two overloads end up here. A skill with combined ids is described by the skills it
// lists, and any other by its own text.
std::string SkillHelper::ProcessSkillDesc(const SkillInfo& skill, int skillLv, const Props& props) {
    if (!skill.skBase) throw eng::NullReferenceError("Object reference not set to an instance of an object");
    if (skill.skBase->combineSkillIds.empty()) return ProcessSingleSkillDesc(skill, skillLv, props);
    return ProcessCombineSkillDesc(skill, skillLv, props);
}

// The army attributes supply one Hp value, which is passed both as current and as maximum health.
// The card model is not used.
std::string SkillHelper::ProcessSkillDesc(const SkillInfo& skill, const CardBaseModel* bm,
                                          const CardArmyAttribute& armyAttri, int skillLv) {
    (void)bm;
    return ProcessSkillDesc(skill, skillLv,
                            PropertiesLeaser(armyAttri.Hp, armyAttri.Force, armyAttri.Intell, armyAttri.Hp,
                                             armyAttri.MoveSpeedWithMount));
}

// Without properties no amounts can be worked out, so the "%" placeholders show percentages
// instead.
std::string SkillHelper::ProcessSkillDesc(const SkillInfo& skill, int skillLv) {
    return ProcessSkillDesc(skill, skillLv, std::nullopt);
}

// The skill's own Desc is not used here. Corps skills find their parts in the corps table, and
// every other kind in the passive table.
std::string SkillHelper::ProcessCombineSkillDesc(const SkillInfo& skill, int skillLv, const Props& props) {
    const SkType kind = skill.skBase->skType;
    const char* table = kind == SkType::Corps ? "t_skill_corps_mem_map" : "t_skill_passive_mem_map";
    const ZRSqliteRows rows =
        ZRSqlite::inst().CacheQuery(table, "id_mem_map", cardcfg::Split(skill.skBase->combineSkillIds, ','));
    std::string text;
    for (const auto& row : rows) {
        // Each row becomes a temporary skill of the same kind and level. It goes straight to the
        // single-skill step, so combined ids of a part are not followed and nothing can recurse.
        auto combined = SkillInfo::InitSkill(std::make_shared<const SkillBase>(*row, kind), skillLv);
        const std::string next = ProcessSingleSkillDesc(*combined, skillLv, props);
        // The line break is added only between two texts that are not empty, so an empty
        // description leaves no blank line.
        if (!text.empty() && !next.empty()) text += "\n";
        text += next;
    }
    return text;
}

// Starts from the raw description and passes the text through every effect, each replacing its own
// placeholders. Placeholders count from 1 while the lists count from 0, so the first group fills
// "#radiusmin1". A skill without effect groups returns its description unchanged.
std::string SkillHelper::ProcessSingleSkillDesc(const SkillInfo& skill, int skillLv, const Props& props) {
    const SkillBase& def = *skill.skBase;
    std::string text = def.Desc;
    const auto& groups = *skill.skAffects;
    for (size_t t = 0; t < groups.size(); ++t) {
        const int target = static_cast<int>(t);
        for (size_t a = 0; a < groups[t].size(); ++a)
            text = ProcessAffectDesc(skill, props, std::move(text), target, static_cast<int>(a), skillLv);
        const std::string group = std::to_string(t + 1);
        ReplacePlaceholder(text, "#radiusmin" + group,
                           GetStrColor(SkillDescColor::Range) + zr_numtext::Float(cardcfg::At(def.MinRange, target)) +
                               sColorEnd);
        ReplacePlaceholder(text, "#radiusmax" + group,
                           GetStrColor(SkillDescColor::Range) + zr_numtext::Float(cardcfg::At(def.MaxRange, target)) +
                               sColorEnd);
    }
    return text;
}

// "#" placeholders show the effect's own number and "%" ones the amount scaled by the caster. With
// a parameter of 150 and a strength of 200, an effect that depends on the caster's current
// strength shows 150 and 300; without properties the second becomes "150%".
std::string SkillHelper::ProcessAffectDesc(const SkillInfo& skill, const Props& props, std::string desc,
                                           int targetIndex, int affectIndex, int curLv) {
    const SkillAffect& affect = AffectAt(skill, targetIndex, affectIndex);
    const std::string suffix = GetAddStr(affect);
    // Move, event, behaviour and buff effects have no attribute type, so their text is returned as
    // it is, duration placeholders included.
    if (affect.AttriType == AttributeType::None) return desc;
    const std::string key = fmt::format("target{}value{}", targetIndex + 1, affectIndex + 1);
    const float fixed = CalcSkillFixedValue(skill, targetIndex, affectIndex, curLv);
    ReplacePlaceholder(desc, "#" + key, kValueColor + Whole(fixed) + sColorEnd + suffix);
    if (props) {
        const float ratio = CalcSkillRatioValue(skill, props, targetIndex, affectIndex, curLv);
        ReplacePlaceholder(desc, "%" + key, kValueColor + Whole(ratio) + sColorEnd + suffix);
    } else {
        ReplacePlaceholder(desc, "%" + key, kValueColor + Whole(fixed) + sColorEnd + "%" + suffix);
    }
    const auto& durations = cardcfg::At(skill.skBase->Duration, targetIndex);
    ReplacePlaceholder(desc, fmt::format("#target{}duration{}", targetIndex + 1, affectIndex + 1),
                       GetStrColor(SkillDescColor::Duration) + zr_numtext::Float(cardcfg::At(durations, affectIndex)) +
                           sColorEnd);
    return desc;
}

std::string SkillHelper::GetStrColor(SkillDescColor role) {
    return cardcfg::At(sColorArr, static_cast<int>(role));
}

// Names the property a value scales with, as a coloured label placed after the number. It is empty
// when the effect does not depend on the caster's current properties or the property has no label;
// current and maximum health share one.
std::string SkillHelper::GetAddStr(const SkillAffect& affect) {
    if (!DependsOnCasterNow(affect)) return "";
    auto tagged = [](SkillDescColor role, int lang) { return GetStrColor(role) + HotBehaviour::LANG(lang) + sColorEnd; };
    switch (affect.AttriDepentType) {
        case AttributeType::Hp:
        case AttributeType::MaxHp: return tagged(SkillDescColor::Hp, 1135);
        case AttributeType::Strength: return tagged(SkillDescColor::Force, 1136);
        case AttributeType::Intell: return tagged(SkillDescColor::Intell, 1137);
        default: return "";
    }
}

// The level plays no part here: affectParam must already hold the value for the skill's level, and
// text that is not a number fails in the parse.
float SkillHelper::CalcSkillFixedValue(const SkillInfo& skill, int targetIndex, int affectIndex, int skillLv) {
    (void)skillLv;
    return eng::cs::parse_float(AffectAt(skill, targetIndex, affectIndex).affectParam);
}

// The parameter is a percentage, hence the factor 0.01: 150 with an intellect of 80 gives 120.
// Without properties, or when the effect does not depend on the caster's current ones, the
// multiplier stays 0 and so does the result.
float SkillHelper::CalcSkillRatioValue(const SkillInfo& skill, const Props& props, int targetIndex, int affectIndex,
                                       int skillLv) {
    const SkillAffect& affect = AffectAt(skill, targetIndex, affectIndex);
    float m = 0;
    if (props && DependsOnCasterNow(affect)) m = props->GetAttriMapping(affect.AttriDepentType);
    return CalcSkillFixedValue(skill, targetIndex, affectIndex, skillLv) * 0.01f * m;
}
