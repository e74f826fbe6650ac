// The skill helpers' overloads over a battle unit, defined with the unit.
#include "battle/ArmyBaseModel.h"
#include "cards/SkillInfo.h"
#include "engine/csnum.h"
#include "framework/ZRUtils.h"

// Computes cd * (1 - P/100 * intell / (F + intell)), so the reduction nears P percent but does not
// reach it. With P 40, F 100, intell 100 and cd 10 it is 10 * 0.8 = 8. F + intell must not be
// zero.
float SkillHelper::CDReducedByIntell(float cd, float intell, const BattleLogic::ArmyBaseModel* heroModel) {
    const float P = CommonNumber("max_cd_reduce_percent");
    const float F = CommonNumber("cd_reduce_factor");
    float x = P * -0.01f;
    x = x * intell;
    x = x / (F + intell);
    x = x + 1;
    x = x * cd;
    // Added after the reduction, so intellect does not shrink the extra cooldown.
    if (heroModel) x = x + heroModel->ActSkillExtraCD;
    return eng::cs::parse_float(zr_numtext::Decimals(x, 1, true));
}

std::string SkillHelper::ProcessSkillDesc(const SkillInfo& skill, const BattleLogic::ArmyBaseModel& am, int skillLv) {
    return ProcessSkillDesc(skill, skillLv,
                            PropertiesLeaser(static_cast<float>(am.Hp), am.Strength, am.Intell,
                                             static_cast<float>(am.MaxHp), am.MoveSpeed));
}
