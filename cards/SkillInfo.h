#pragma once
// A skill at a level: the shared definition, the instance's kind, level and
// cooldown, and its effects resolved from the effect table. SkillHelper holds
// the formulas that go with it.
#include <memory>
#include <string>
#include <vector>

#include "battle/ArmyBaseModel.h"
#include "battle/SkillAffect.h"
#include "cards/SkillBase.h"

enum class SkCDType : int { Normal = 0, Once = 1, OnceAtEveryAlive = 2 };

class SkillInfo {
public:
    using AffectList = std::vector<std::shared_ptr<BattleLogic::SkillAffect>>;

    static std::shared_ptr<SkillInfo> InitSkill(std::shared_ptr<const SkillBase> skBase, int skillLv);
    // From the t_skill_passive_mem_map row of skillId, parsed as skillType; the
    // instance then counts as Passive. An id without a row throws.
    static std::shared_ptr<SkillInfo> CreateSkillInfo(int skillId, int skillLv, SkType skillType);

    // Copies the field values; the definition and both effect lists stay shared.
    std::shared_ptr<SkillInfo> Clone() const { return std::make_shared<SkillInfo>(*this); }
    void RefreshCooldown(float value) { CooldownTimer = value; }

    SkType skType = SkType::Attack;
    int ID = 0;
    int Lv = 0;
    SkCDType CDType = SkCDType::Normal;
    std::shared_ptr<const SkillBase> skBase;
    std::shared_ptr<std::vector<AffectList>> skAffects = std::make_shared<std::vector<AffectList>>();
    std::shared_ptr<AffectList> allSkAffects = std::make_shared<AffectList>();
    float CooldownTimer = 0;
    int ActionIndex = 0;
    bool IsCrit = false;
};

class SkillHelper {
public:
    SkillHelper() = delete;

    static SkCDType CalcCDType(const SkillBase& skBase);
    static DamageSrcType CalcDamageSource(const SkillInfo& skill, const BattleLogic::SkillAffect& skAffect);
    // The parameter of effect `index` of target group `targetIndex` at the
    // skill's level, as text; a base holding "|" is returned unchanged.
    static std::string AffectParamTarget(int index, const SkillInfo& skill, int targetIndex);
    static float CDReducedByIntell(float cd, float intell, const BattleLogic::ArmyBaseModel* heroModel);

    // A number of the common configuration; a missing key throws.
    static float CommonNumber(const std::string& key);
};
