/*
 * Turns a skill definition and a level into a skill instance and resolves the effect ids in the
 * definition's target text into effects of its own. InitSkill does this work, and CreateSkillInfo
 * reads a passive row and then goes through it. The SkillHelper formulas read the kind, level and
 * definition from the instance while it is being built, so those fields have to be set before the
 * effect loop starts.
 */
#include "cards/SkillInfo.h"

#include <fmt/format.h>

#include "data/CardConfigText.h"
#include "data/CommonModule.h"
#include "data/LogicCache.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "framework/Modules.h"
#include "framework/ZRUtils.h"

std::shared_ptr<SkillInfo> SkillInfo::InitSkill(std::shared_ptr<const SkillBase> skBase, int skillLv) {
    ZRUtils::Assert(skBase);
    auto skill = std::make_shared<SkillInfo>();
    skill->skBase = skBase;
    skill->ID = skBase->ID;
    skill->Lv = skillLv;
    skill->CooldownTimer = skBase->CD;
    skill->CDType = SkillHelper::CalcCDType(*skBase);
    skill->skType = skBase->skType;

    auto affects = LogicCache::GetSkillAffectConfig();
    const auto groups = cardcfg::Split(skBase->targetAffectStr, ';');
    for (size_t t = 0; t < groups.size(); ++t) {
        AffectList group;
        const auto ids = cardcfg::Split(groups[t], ',');
        // The position picks the base and growth values, so skipped ids count too.
        for (size_t a = 0; a < ids.size(); ++a) {
            const std::string& id = ids[a];
            if (id == "0") continue;
            const auto* row = affects->Find(id);
            if (!row || !*row) {
                eng::log::error("not find affect id: " + id);
                continue;
            }
            // Copied from the table row because the parameter and damage source written next
            // depend on this skill's level and kind. The one copy goes into both lists, so a
            // change made through either shows in the other.
            auto affect = std::make_shared<BattleLogic::SkillAffect>(**row);
            affect->affectParam = SkillHelper::AffectParamTarget(static_cast<int>(a), *skill, static_cast<int>(t));
            affect->dmgSrcType = SkillHelper::CalcDamageSource(*skill, *affect);
            group.push_back(affect);
            skill->allSkAffects->push_back(affect);
        }
        // Pushed even when empty, so a group's position stays equal to its target index. Inside a
        // group skipped ids leave no gap: "0,12" gives one effect, computed from position 1.
        skill->skAffects->push_back(std::move(group));
    }
    return skill;
}

std::shared_ptr<SkillInfo> SkillInfo::CreateSkillInfo(int skillId, int skillLv, SkType skillType) {
    const std::string id = fmt::format("{}", skillId);
    auto row = ZRSqlite::inst().CacheQueryOne("t_skill_passive_mem_map", "id_mem_map", id);
    if (!row) throw eng::KeyNotFoundError("no passive skill row: " + id);
    auto skill = InitSkill(std::make_shared<const SkillBase>(*row, skillType), skillLv);
    // Set after InitSkill, so the damage sources were already chosen from the definition's kind
    // and do not change here.
    skill->skType = SkType::Passive;
    return skill;
}

SkCDType SkillHelper::CalcCDType(const SkillBase& skBase) {
    if (skBase.CD >= 0) return SkCDType::Normal;
    // Exact comparison works because -1 and -2 have exact float values; another negative, such as
    // -3, ends as Normal.
    if (skBase.CD == -1.0f) return SkCDType::Once;
    if (skBase.CD == -2.0f) return SkCDType::OnceAtEveryAlive;
    return SkCDType::Normal;
}

DamageSrcType SkillHelper::CalcDamageSource(const SkillInfo& skill, const BattleLogic::SkillAffect& skAffect) {
    if (skAffect.AttriType != AttributeType::Hp) return DamageSrcType::None;
    if (skAffect.AttriChangeType == AttributeChangeType::Add) return DamageSrcType::Recover;
    if (skAffect.AttriChangeType != AttributeChangeType::Sub) return DamageSrcType::None;
    switch (skill.skType) {
        case SkType::Active:
        case SkType::BattleField:
            return DamageSrcType::SkillDamage;
        case SkType::Corps:
        case SkType::Passive:
        case SkType::HeroPassive:
            return DamageSrcType::PassiveDamage;
        case SkType::Attack:
            return DamageSrcType::AttackDamage;
    }
    return DamageSrcType::None;
}

float SkillHelper::CommonNumber(const std::string& key) {
    auto common = Modules::CommonModule();
    if (!common) throw eng::NullReferenceError("CommonModule is not loaded");
    auto value = common->GetNumberByKey(key);
    if (!value) throw eng::FormatError("no common value: " + key);
    return *value;
}

std::string SkillHelper::AffectParamTarget(int index, const SkillInfo& skill, int targetIndex) {
    const SkillBase& def = *skill.skBase;
    const std::string& baseText = cardcfg::At(cardcfg::At(def.base_dps_target, targetIndex), index);
    if (baseText.find('|') != std::string::npos) return baseText;
    const float b = eng::cs::parse_float(baseText);
    const float g = eng::cs::parse_float(cardcfg::At(cardcfg::At(def.dps_grow_rate_target, targetIndex), index));
    const float r = CommonNumber("skill_affect_grow_ratio");
    const float d = static_cast<float>(skill.Lv - 1);
    // The result is b * (1 + g * (1 + r * d) / 100 * d). With b 100, g 10, r 0.5 and level 3, d is
    // 2 and x runs 1, 2, 20, 0.2, 0.4, 1.4, giving 140. At level 1 d is 0 and the base comes out
    // unscaled.
    float x = r * d;
    x = x + 1;
    x = g * x;
    x = x / 100;
    x = x * d;
    x = x + 1;
    return zr_numtext::Float(b * x);
}

