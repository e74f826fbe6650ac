#pragma once
// A skill at a level: the shared definition, the instance's kind, level and
// cooldown, and its effects resolved from the effect table. SkillHelper holds
// the formulas that go with it.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/SkillAffect.h"
#include "cards/SkillBase.h"

// The battle unit the unit overloads below read; they are defined in the
// battle (battle/SkillHelperUnits.cpp).
namespace BattleLogic {
class ArmyBaseModel;
}

class CardBaseModel;
class CardArmyAttribute;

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

    // Description texts: a skill's Desc with its placeholders filled for a
    // level, as rich text with colour tags.
    enum class SkillDescColor : int { Force = 1, Intell = 2, Hp = 3, Duration = 4, Range = 5 };

    // The unit attributes a description may show values of.
    struct PropertiesLeaser {
        float Hp = 0, Force = 0, Intell = 0, MaxHp = 0, MoveSpeed = 0;
        PropertiesLeaser(float hp, float force, float intell, float maxHp, float moveSpeed)
            : Hp(hp), Force(force), Intell(intell), MaxHp(maxHp), MoveSpeed(moveSpeed) {}
        // Hp, Strength (Force), Intell, MaxHp and MoveSpeed; any other is 0.
        float GetAttriMapping(AttributeType type) const;
    };
    using Props = std::optional<PropertiesLeaser>;

    static const std::array<const char*, 6> sColorArr;
    static constexpr const char* sColorEnd = "</color>";

    // Without props, values that depend on the caster show as percentages.
    static std::string ProcessSkillDesc(const SkillInfo& skill, int skillLv, const Props& props);
    // Props from a card's army attributes (Hp serves as MaxHp too); `bm` is not read.
    static std::string ProcessSkillDesc(const SkillInfo& skill, const CardBaseModel* bm,
                                        const CardArmyAttribute& armyAttri, int skillLv);
    static std::string ProcessSkillDesc(const SkillInfo& skill, const BattleLogic::ArmyBaseModel& am, int skillLv);
    static std::string ProcessSkillDesc(const SkillInfo& skill, int skillLv);
    // The descriptions of the combined skills, in table order, joined by "\n"
    // between non-empty texts.
    static std::string ProcessCombineSkillDesc(const SkillInfo& skill, int skillLv, const Props& props);
    static std::string ProcessSingleSkillDesc(const SkillInfo& skill, int skillLv, const Props& props);
    static std::string ProcessAffectDesc(const SkillInfo& skill, const Props& props, std::string desc,
                                         int targetIndex, int affectIndex, int curLv);
    static std::string GetStrColor(SkillDescColor role);
    // The tag naming the caster attribute a value depends on, or "".
    static std::string GetAddStr(const BattleLogic::SkillAffect& affect);
    static float CalcSkillFixedValue(const SkillInfo& skill, int targetIndex, int affectIndex, int skillLv);
    static float CalcSkillRatioValue(const SkillInfo& skill, const Props& props, int targetIndex, int affectIndex,
                                     int skillLv);
};
