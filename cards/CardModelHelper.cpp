/*
 * Picks skills out of configuration text and computes the fighting capacity of a hero card. Skill
 * text is split into entries of two integers, and a chosen id is looked up in a skill table to
 * build a SkillInfo. CalculateFight adds a hero part, an equipment part and a troop part. The star
 * and troop previews share its growth and troop helpers, so a change to a helper moves both the
 * real value and the previews.
 */
#include "cards/CardModelHelper.h"

#include <cmath>

#include <fmt/format.h>

#include "data/CardConfigText.h"
#include "cards/CardHelper.h"
#include "cards/CardHeroModel.h"
#include "data/CommonModule.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "framework/ZRUtils.h"

namespace {

using eng::cs::parse_int32;

// The order of meaning depends on the text: the upgrade checks read level then skill id, while
// GetAllSkillID reads skill id then star.
struct LineEntry {
    int first;
    int second;
};

// "1,101;5,102;" gives (1, 101) and (5, 102); the empty piece after a closing semicolon is
// skipped.
std::vector<LineEntry> Entries(const std::string& line) {
    std::vector<LineEntry> entries;
    for (const auto& entry : cardcfg::Split(line, ';')) {
        if (entry.empty()) continue;
        auto pair = cardcfg::Split(entry, ',');
        entries.push_back({parse_int32(pair[0]), parse_int32(cardcfg::At(pair, 1))});
    }
    return entries;
}

// Gives null when the table has no row for the id, so callers must be ready for that.
std::shared_ptr<SkillInfo> SkillOfRow(const char* table, const std::string& id, SkType type) {
    auto row = ZRSqlite::inst().CacheQueryOne(table, "id_mem_map", id);
    if (!row) return nullptr;
    return SkillInfo::InitSkill(std::make_shared<const SkillBase>(*row, type), 1);
}

// Breaks cover half of the gap to the next star. With rates 1.0 and 1.4, 5 breaks give 1.1 and 10
// breaks give 1.2; the other half comes only with the star itself.
float GrowRateBetweenStars(const CardInfo& info, int breakNum, int star) {
    const float r0 = info.GetGrowRateByStar(star);
    const float r1 = info.GetGrowRateByStar(star + 1);
    const float diff = r1 - r0;
    return static_cast<float>(static_cast<double>(r0) +
                              static_cast<double>(diff) * 0.5 * static_cast<double>(breakNum) / 10.0);
}

// X of the preview: the level growth with rate r at level `level`.
float LevelGrowth(float r, int level) {
    // Growth counts from level 1, where this is 0 and the result is exactly 1. The grouping below
    // fixes the float rounding; regrouping could shift a result that is later rounded up.
    const float l = static_cast<float>(level - 1);
    return ((CommonModule::baseGrowB1 + CommonModule::baseGrowB2 * r) * (CommonModule::baseGrowKValue * l)) *
               (CommonModule::growRatioAdd * l + 1) +
           1;
}

float HeroBase(float r, int level) {
    const float x = LevelGrowth(r, level);
    // Growth enters squared, so doubling it quadruples the base. At level 1 only the rate term
    // remains.
    return (CommonModule::baseFightingCapacityK1 + CommonModule::baseFightingCapacityK2 * r) * (x * x);
}

// T of the troop terms.
float TroopLevel(const CardPawnModel& pawn) {
    // A troop at level 1 gives 1. With an ArmsAddCombat of 5, level 11 gives 5 * 10 / 100 + 1 =
    // 1.5.
    return (CardHelper::ArmsAddCombat() * static_cast<float>(pawn.pawn_level - 1)) / 100 + 1;
}

const CardPawnModel& Troop(const CardHeroModel& hero) {
    if (!hero.cardPawn) throw eng::NullReferenceError("the hero card has no troop card");
    return *hero.cardPawn;
}

}  // namespace

// Takes the last entry whose level has been reached: "1,101;5,102" gives 101 at level 4 and 102 at
// level 5. Below the first level the result is 0.
int CardModelHelper::GetSkillID(const std::string& skill, int level) {
    int id = 0;
    for (const auto& entry : cardcfg::Split(skill, ';')) {
        if (entry.empty()) continue;
        auto pair = cardcfg::Split(entry, ',');
        // Stopping here relies on entries in ascending level order; a lower level listed after a
        // higher one would be missed.
        if (parse_int32(pair[0]) > level) break;
        id = parse_int32(cardcfg::At(pair, 1));
    }
    return id;
}

std::shared_ptr<SkillInfo> CardModelHelper::GetActiveSkillInfo(int card_id, int level) {
    const CardInfo& info = CardHelper::HeroEntry(card_id);
    return GetActiveSkillInfo(fmt::format("{}", GetSkillID(info.activeSkill(), level)));
}

std::shared_ptr<SkillInfo> CardModelHelper::GetActiveSkillInfo(const std::string& id) {
    return SkillOfRow("t_skill_mem_map", id, SkType::Active);
}

std::shared_ptr<SkillInfo> CardModelHelper::GetPassiveSkillInfo(const std::string& skill, int level) {
    return GetPassiveSkillInfo(fmt::format("{}", GetSkillID(skill, level)));
}

std::shared_ptr<SkillInfo> CardModelHelper::GetPassiveSkillInfo(const std::string& id) {
    return SkillOfRow("t_skill_passive_mem_map", id, SkType::Passive);
}

bool CardModelHelper::CheckUpgradeActiveSkill(const std::string& skill, int level,
                                              std::shared_ptr<SkillInfo>& skillInfo) {
    // On true this holds the skill gained at exactly this level. On false it holds the skill of
    // the last entry, or null if there were no entries.
    skillInfo = nullptr;
    for (const auto& entry : Entries(skill)) {
        const std::string id = fmt::format("{}", entry.second);
        skillInfo = SkillOfRow("t_skill_mem_map", id, SkType::Active);
        ZRUtils::Assert(skillInfo, "no skillId: " + id);
        if (entry.first == level) return true;
    }
    return false;
}

bool CardModelHelper::CheckUpgradePassiveSkill(const std::string& skill, int level,
                                               std::shared_ptr<SkillInfo>& skillInfo) {
    skillInfo = nullptr;
    for (const auto& entry : Entries(skill)) {
        // A missing row is not asserted here, unlike for active skills, so the result can be true
        // with a null skill.
        skillInfo = SkillOfRow("t_skill_passive_mem_map", fmt::format("{}", entry.second), SkType::HeroPassive);
        if (entry.first == level) return true;
    }
    return false;
}

std::vector<std::string> CardModelHelper::GetAllSkillID(const std::string& skill, int star) {
    std::vector<std::string> ids;
    // No early stop, so entries may come in any order: "201,0;202,3" at star 2 gives only 201.
    for (const auto& entry : Entries(skill))
        if (entry.second <= star) ids.push_back(fmt::format("{}", entry.first));
    return ids;
}

float CardModelHelper::GetGrowRateByStar(const CardHeroModel& hero, int nStar) {
    return CardHelper::HeroEntry(hero.card_id).GetGrowRateByStar(nStar);
}

float CardModelHelper::GrowRate(const CardHeroModel& hero, int nStar) {
    const CardInfo& info = CardHelper::HeroEntry(hero.card_id);
    // From star 5 on there is no next star to move towards, so breaks no longer matter.
    if (nStar + 1 > 5) return info.GetGrowRateByStar(nStar);
    return GrowRateBetweenStars(info, hero.breakNum, nStar);
}

float CardModelHelper::GetGrowRate(const CardHeroModel& hero, int breakNum, int star) {
    // Star 5 needs no special case: stars 5 and 6 both read the five-star rate, so the gap is 0.
    return GrowRateBetweenStars(CardHelper::HeroEntry(hero.card_id), breakNum, star);
}

int CardModelHelper::CalculateFight(const CardHeroModel& model) {
    const float r = GrowRate(model, model.card_star);
    const float P = HeroBase(r, model.card_level);
    // Passive bonuses are added, not multiplied: 0.1 and 0.2 give a factor of 1.3, not 1.32.
    float u = 1;
    for (int id : model.UniversalPassiveSkillIdList) {
        const auto* skill = model.PassiveSkills->Find(id);
        // Each universal passive id must also be in the card's skill map; a stale id fails the
        // calculation instead of lowering the value unnoticed.
        if (!skill) throw eng::KeyNotFoundError(fmt::format("universal passive skill {} is not on the card", id));
        u += CardHelper::PassAdd((*skill)->skBase->rarity);
    }

    const auto& equipParams = CardHelper::GetEquipFightParams();
    const float p1 = equipParams.p1, p2 = equipParams.p2, p3 = equipParams.p3;
    float E = 0;
    for (int s : model.dicEquipsPosToStar) {
        // Rarity 2 with star 3 gives G = 15, so the squared term is 225 * (2 * 0.25) = 112.5
        // before p1. Each slot is rounded up by itself, and a slot at star 0 still contributes.
        const float G = static_cast<float>(6 * model.EquipRarity + s);
        E += std::ceil(p3 + (p2 * G + p1 * ((G * G) * (std::floor(G / 6) * 0.25f))));
    }

    const CardPawnModel& pawn = Troop(model);
    const float F = CardHelper::ArmsBasicsCombat();
    const float Q = CardHelper::ArmsAdd(pawn.quality_num);
    const float T = TroopLevel(pawn);
    float I = 1;
    for (const auto& [id, skill] : *pawn.PassiveSkills) {
        I += CardHelper::PassAdd(skill->skBase->rarity);
        // A corps skill counts twice over: its rarity bonus above and its own ratio here.
        if (skill->skType == SkType::Corps) I += skill->skBase->FightAddRatio;
    }
    const float hero = std::ceil((CommonModule::baseFightingCapacity * P) * u);
    // Equipment and hero parts are already whole numbers, so this last rounding up concerns the
    // troop part.
    return cardcfg::ToInt32(std::ceil((E + hero) + I * ((F * Q) * (T * T))));
}

float CardModelHelper::GetFightDeltaOnCardlevelChanged(const CardHeroModel& model, int) {
    // The trial is built from the last record read, so the card itself is untouched, and changes
    // made to it since that record do not show in the result.
    CardHeroModel trial(model.dirtyData, std::nullopt);
    trial.RefreshByLevelExp(trial.card_level + 1, trial.card_exp, false);
    return static_cast<float>(CalculateFight(trial));
}

float CardModelHelper::GetFightDeltaOnCardStarChanged(const CardHeroModel& model, int star) {
    // Both sides use the same level and break count, so only the star's grow rate differs;
    // equipment, troop and passive factor are left out.
    const float before = HeroBase(GrowRate(model, model.card_star), model.card_level);
    const float after = HeroBase(GrowRate(model, star), model.card_level);
    return std::ceil(CommonModule::baseFightingCapacity * (after - before));
}

float CardModelHelper::GetFightDeltaOnPawnStarChanged(const CardHeroModel& model, int star) {
    const CardPawnModel& pawn = Troop(model);
    const float F = CardHelper::ArmsBasicsCombat();
    const float T = TroopLevel(pawn);
    const float before = CardHelper::ArmsAdd(pawn.star_num);
    const float after = CardHelper::ArmsAdd(star);
    // Rounds to nearest, with halves going to the even number in the default rounding mode, where
    // the star preview rounds up.
    return std::nearbyint((F * after) * (T * T) - (F * before) * (T * T));
}
