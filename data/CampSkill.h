#pragma once
// A camp skill: a deck-wide bonus made from one t_skill_camp_mem_map row, one
// shared object per row. Its evaluation state (level reached, heroes that
// satisfied it) describes the latest deck evaluated by CampSkillHelper.
#include <set>
#include <string>
#include <vector>

#include "data/ZRSqlite.h"

enum class CampSkillTriggerType : int { None = 0, CardId = 1, Country = 2, Sex = 3, ArmyType = 4 };

enum class CampSkillAffectRange : int { None = 0, TriggerCard = 1, TriggerAll = 2 };

class CampSkill {
public:
    // A missing column or a number that does not parse throws; a threshold
    // list and skill list of different lengths are logged and the skill is
    // still made.
    explicit CampSkill(const ZRSqliteRow& row);

    int ID() const { return ID_; }
    const std::string& Name() const { return Name_; }
    const std::vector<std::string>& Img() const { return Img_; }
    const std::string& TriggerDesc() const { return TriggerDesc_; }
    const std::vector<std::string>& AffectDesc() const { return AffectDesc_; }
    CampSkillTriggerType TriggerType() const { return TriggerType_; }
    const std::string& TriggerParams() const { return TriggerParams_; }
    const std::vector<int>& TriggerCount() const { return TriggerCount_; }
    const std::vector<std::string>& PassiveSkillIds() const { return PassiveSkillIds_; }
    CampSkillAffectRange AffectRange() const { return AffectRange_; }
    const std::vector<float>& FightAddRatio() const { return FightAddRatio_; }

    const std::set<int>& TriggeredHeros() const { return TriggeredHeros_; }
    int TriggeredLevel() const { return TriggeredLevel_; }
    bool Triggered() const { return TriggeredLevel_ != -1; }

private:
    friend class CampSkillHelper;

    int ID_ = 0;
    std::string Name_;
    std::vector<std::string> Img_;
    std::string TriggerDesc_;
    std::vector<std::string> AffectDesc_;
    CampSkillTriggerType TriggerType_ = CampSkillTriggerType::None;
    std::string TriggerParams_;
    std::vector<int> TriggerCount_;
    std::vector<std::string> PassiveSkillIds_;
    CampSkillAffectRange AffectRange_ = CampSkillAffectRange::None;
    std::vector<float> FightAddRatio_;
    // The configuration cache hands the rows out read-only; the evaluation
    // state is not part of the row and is overwritten by every deck evaluation.
    mutable std::set<int> TriggeredHeros_;
    mutable int TriggeredLevel_ = -1;
};
