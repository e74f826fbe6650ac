/*
 * Matches heroes against the cached camp skills and expands the matches into passive skills. A
 * deck evaluation counts matches per camp skill, turns the count into a level and writes it into
 * the shared cached object; the returned map points at those same objects. The skill lookup then
 * reads the level back from them, so it has to run before another deck is evaluated, or it would
 * use that deck's levels.
 */
#include "cards/CampSkillHelper.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "data/CardConfigText.h"
#include "data/LogicCache.h"
#include "engine/csnum.h"

namespace {

const CampSkillHeroView& Deref(const CampSkillHeroView* hero) {
    if (!hero) throw eng::NullReferenceError("Object reference not set to an instance of an object.");
    return *hero;
}

// Callers handle CardId and unknown types themselves; passed in here, either would fall to the
// default and read the army type.
int TraitOf(const CampSkillHeroView& hero, CampSkillTriggerType type) {
    switch (type) {
        case CampSkillTriggerType::Country: return hero.CampCountry();
        case CampSkillTriggerType::Sex: return hero.CampSex();
        default: return hero.CampArmyType();
    }
}

bool IsEvaluated(CampSkillTriggerType type) {
    return type == CampSkillTriggerType::CardId || type == CampSkillTriggerType::Country ||
           type == CampSkillTriggerType::Sex || type == CampSkillTriggerType::ArmyType;
}

// Passive instances at level 1 for the rows of `ids` (table order, each row once).
template <class Store>
void AddPassiveSkills(const std::vector<std::string>& ids, Store store) {
    for (const auto& row : ZRSqlite::inst().CacheQuery("t_skill_passive_mem_map", "id_mem_map", ids)) {
        auto skill = SkillInfo::InitSkill(std::make_shared<const SkillBase>(*row, SkType::Passive), 1);
        store(skill);
    }
}

}  // namespace

std::vector<CampSkillHelper::CampSkillPtr> CampSkillHelper::GetHeroSatifyCampSkills(const CampSkillHeroView& hero) {
    std::vector<CampSkillPtr> result;
    for (const auto& entry : *LogicCache::GetCampSkillDic()) {
        const CampSkillPtr& camp = entry.second;
        bool satisfied = false;
        switch (camp->TriggerType()) {
            case CampSkillTriggerType::CardId: {
                const std::string id = fmt::format("{}", hero.CampCardId());
                const auto pieces = cardcfg::Split(camp->TriggerParams(), ';');
                satisfied = std::find(pieces.begin(), pieces.end(), id) != pieces.end();
                break;
            }
            case CampSkillTriggerType::Country:
            case CampSkillTriggerType::Sex:
            case CampSkillTriggerType::ArmyType:
                satisfied = eng::cs::parse_int32(camp->TriggerParams()) == TraitOf(hero, camp->TriggerType());
                break;
            default:
                break;
        }
        if (satisfied) result.push_back(camp);
    }
    return result;
}

CampSkillHelper::CampSkillMap CampSkillHelper::GetGroupTriggerCampSkills(
    const std::vector<const CampSkillHeroView*>& groupHeros) {
    CampSkillMap result;
    for (const auto& entry : *LogicCache::GetCampSkillDic()) {
        const CampSkill& camp = *entry.second;
        const CampSkillTriggerType type = camp.TriggerType();
        // Skipped types keep whatever level and heroes they had, because the reset comes after
        // this test.
        if (!IsEvaluated(type)) continue;
        // The cached object may still hold an earlier deck's result, and the threshold loop below
        // compares against this level, so it must start from -1.
        camp.TriggeredLevel_ = -1;
        camp.TriggeredHeros_.clear();

        int count = 0;
        if (type == CampSkillTriggerType::CardId) {
            std::vector<int> deckIds;
            for (const auto* hero : groupHeros) deckIds.push_back(Deref(hero).CampCardId());
            for (const auto& piece : cardcfg::Split(camp.TriggerParams(), ',')) {
                const int id = eng::cs::parse_int32(piece);
                // Counts listed ids found in the deck, not heroes: for listed 1, 2, 3 and a deck
                // of 2, 2, 3 the count is 2.
                if (std::find(deckIds.begin(), deckIds.end(), id) == deckIds.end()) continue;
                camp.TriggeredHeros_.insert(id);
                ++count;
            }
        } else {
            const int wanted = eng::cs::parse_int32(camp.TriggerParams());
            for (const auto* hero : groupHeros) {
                // Here every matching hero counts, even two with the same card id. Deref throws on
                // a null hero, by which time camp skills earlier in the table already carry the
                // new result.
                if (TraitOf(Deref(hero), type) != wanted) continue;
                camp.TriggeredHeros_.insert(hero->CampCardId());
                ++count;
            }
        }

        // Compares the level reached so far with the threshold, as configured
        // tables expect: with ascending thresholds of at least 1 this is the
        // highest level whose threshold the count reaches.
        const auto& thresholds = camp.TriggerCount();
        // With thresholds 2, 4, 6 and a count of 5, the level goes from -1 to 0, then to 1, and
        // stays there because 5 is below 6.
        for (size_t i = 0; i < thresholds.size(); ++i)
            if (count >= thresholds[i] && camp.TriggeredLevel_ < thresholds[i]) camp.TriggeredLevel_ = static_cast<int>(i);
        if (camp.Triggered()) result.Set(camp.ID(), entry.second);
    }
    return result;
}

CampSkillHelper::CampSkillSkills CampSkillHelper::GetSkillsFromCampSkill(const CampSkillMap& triggeredCampSkills) {
    CampSkillSkills result;
    for (const auto& [campId, camp] : triggeredCampSkills) {
        // The level is the zero-based index of the threshold reached, and picks the id list at the
        // same position: level 1 with lists "11" and "13,14" grants 13 and 14.
        const std::string& ids = cardcfg::At(camp->PassiveSkillIds(), camp->TriggeredLevel());
        SkillMap skills;
        AddPassiveSkills(cardcfg::Split(ids, ','),
                         [&skills](const std::shared_ptr<SkillInfo>& skill) { skills.Set(skill->ID, skill); });
        result.Set(campId, ParseCombineSkills(skills));
    }
    return result;
}

CampSkillHelper::SkillMap CampSkillHelper::ParseCombineSkills(const SkillMap& dicSkInfos) {
    // Additions go into this copy, so the input map stays as it was; the copied entries still
    // share their SkillInfo objects with it.
    SkillMap result = dicSkInfos;
    std::vector<std::string> ids;
    for (const auto& entry : dicSkInfos) {
        const std::string& combine = entry.second->skBase->combineSkillIds;
        // Empty text and "0" both stand for no combined skill, as a whole column or as one piece:
        // "21,0,22" yields 21 and 22.
        if (combine.empty() || combine == "0") continue;
        for (auto& piece : cardcfg::Split(combine, ','))
            if (!piece.empty() && piece != "0") ids.push_back(std::move(piece));
    }
    if (ids.empty()) return result;
    // TryAdd keeps the input's instance when a combined skill is already present.
    AddPassiveSkills(ids, [&result](const std::shared_ptr<SkillInfo>& skill) { result.TryAdd(skill->ID, skill); });
    return result;
}
