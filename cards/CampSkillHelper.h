#pragma once
// Evaluates a deck against the camp skills and turns the triggered ones into
// passive skill instances. The state of an evaluation lives in the shared
// CampSkill objects and is read right after it.
#include <memory>
#include <vector>

#include "data/CampSkill.h"
#include "cards/SkillInfo.h"
#include "framework/ZRCollections.h"

// What a camp skill trigger reads of a hero card.
class CampSkillHeroView {
public:
    virtual ~CampSkillHeroView() = default;
    virtual int CampCardId() const = 0;
    virtual int CampCountry() const = 0;
    virtual int CampSex() const = 0;
    // The army type of the hero's troop card.
    virtual int CampArmyType() const = 0;
};

class CampSkillHelper {
public:
    using CampSkillPtr = std::shared_ptr<const CampSkill>;
    using CampSkillMap = ZRCollections::OrderedMap<int, CampSkillPtr>;
    using SkillMap = ZRCollections::OrderedMap<int, std::shared_ptr<SkillInfo>>;
    using CampSkillSkills = ZRCollections::OrderedMap<int, SkillMap>;

    CampSkillHelper() = delete;

    // The camp skills whose trigger the hero itself matches, in table order;
    // changes no state.
    static std::vector<CampSkillPtr> GetHeroSatifyCampSkills(const CampSkillHeroView& hero);
    // Sets the level and heroes of every camp skill with a trigger type and
    // gives the triggered ones, in table order.
    static CampSkillMap GetGroupTriggerCampSkills(const std::vector<const CampSkillHeroView*>& groupHeros);
    // The passive skills each triggered camp skill grants at its level.
    static CampSkillSkills GetSkillsFromCampSkill(const CampSkillMap& triggeredCampSkills);
    // The input plus the skills its skills combine, one level deep.
    static SkillMap ParseCombineSkills(const SkillMap& dicSkInfos);
};
