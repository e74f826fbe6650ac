#pragma once
// Stateless operations on hero cards: skill lines, skill instances of a line,
// grow rates, and the fighting capacity the level-up, star and troop-star
// dialogs preview.
#include <memory>
#include <string>
#include <vector>

#include "cards/SkillInfo.h"

class CardHeroModel;

class CardModelHelper {
public:
    CardModelHelper() = delete;

    // A line is ";"-separated entries "level,skill id"; the id of the last
    // entry whose level `level` has reached, 0 for none.
    static int GetSkillID(const std::string& skill, int level);
    static std::shared_ptr<SkillInfo> GetActiveSkillInfo(int card_id, int level);
    // None for an id without a row.
    static std::shared_ptr<SkillInfo> GetActiveSkillInfo(const std::string& id);
    static std::shared_ptr<SkillInfo> GetPassiveSkillInfo(const std::string& skill, int level);
    static std::shared_ptr<SkillInfo> GetPassiveSkillInfo(const std::string& id);
    // Whether an entry starts at exactly `level`; `skillInfo` ends as that
    // entry's skill, else the last entry's (none for an empty line). An
    // active id without a row fails the assertion "no skillId: ".
    static bool CheckUpgradeActiveSkill(const std::string& skill, int level, std::shared_ptr<SkillInfo>& skillInfo);
    static bool CheckUpgradePassiveSkill(const std::string& skill, int level, std::shared_ptr<SkillInfo>& skillInfo);
    // Entries "skill id,star": the ids reached at `star`, in line order.
    static std::vector<std::string> GetAllSkillID(const std::string& skill, int star);

    static float GetGrowRateByStar(const CardHeroModel& hero, int nStar);
    // The star's rate plus half the way to the next star's over ten breaks.
    static float GrowRate(const CardHeroModel& hero, int nStar);
    static float GetGrowRate(const CardHeroModel& hero, int breakNum, int star);

    // The capacity the level-up dialog shows after the level-up.
    static int CalculateFight(const CardHeroModel& model);
    // The capacity of a trial copy one level up; the model is not changed.
    static float GetFightDeltaOnCardlevelChanged(const CardHeroModel& model, int level);
    static float GetFightDeltaOnCardStarChanged(const CardHeroModel& model, int star);
    static float GetFightDeltaOnPawnStarChanged(const CardHeroModel& model, int star);
};
