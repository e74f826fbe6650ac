/*
 * Answers whether a hero's next level, equipment, break or troop step can be taken, and lists what
 * such a step costs. Each of the four single checks takes the same path: find the configuration of
 * the next step, turn its cost into resource records, and let ResourceModule compare them with
 * what the player holds; the unlock test comes first, except for card levels, which have none.
 * CardModule must be loaded, since star, equipment and troop rows come from its caches. The cost
 * lists use the same rows but ignore unlocks, limits and holdings.
 */
#include "cards/CardModelTool.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "cards/CardHooks.h"
#include "data/CardConfigText.h"
#include "cards/CardHeroModel.h"
#include "cards/CardInfo.h"
#include "cards/CardLogicCache.h"
#include "cards/CardModule.h"
#include "cards/EquipStaticModel.h"
#include "data/LogicCache.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "framework/Modules.h"
#include "framework/ZRUtils.h"
#include "player/ResRecord.h"
#include "player/ResourceModule.h"
#include "player/ResourceType.h"

namespace {

bool Unlocked(UnlockContentType type) { return CardHooks::inst().functionUnlocked(type); }

// Throws instead of returning null, so callers can use the result unchecked; the pointer also
// keeps the module alive for as long as they hold it.
std::shared_ptr<ResourceModule> Resources() {
    auto module = Modules::Get<ResourceModule>();
    if (!module) throw eng::NullReferenceError("ResourceModule is not loaded");
    return module;
}

std::shared_ptr<CardModule> Cards() {
    auto module = Modules::Get<CardModule>();
    if (!module) throw eng::NullReferenceError("CardModule is not loaded");
    return module;
}

bool CanPay(std::string_view cost) { return Resources()->CheckResEnough(ResRecord::GetRecordsByStr(cost)); }

constexpr int kMaxEquipStar = 5;
constexpr int kTopEquipGrade = 5;
constexpr int kBreaksPerStar = 11;

// The t_hero_break row of the hero's next break step, or none.
ZRSqliteRowPtr NextBreakRow(const CardHeroModel& hero) {
    // One step past the current break, carried into the star when it passes 10. Star 2 with break
    // 3 gives 4, so star 2, break 4; star 2 with break 10 gives 11, so 11 / 11 = 1 makes star 3
    // and 11 % 11 = 0 makes break 0.
    const int star = hero.card_star + (hero.breakNum + 1) / kBreaksPerStar;
    const int breakNum = (hero.breakNum + 1) % kBreaksPerStar;
    return CardLogicCache::GetCardBreakConfig(static_cast<int>(hero.rarity()), hero.job(), star, breakNum);
}

// A break row's "cost_res"; none for an empty or malformed text (the reader logs it).
std::vector<ResRecord> BreakRowResources(const ZRSqliteRow& row) {
    const std::string& costRes = row["cost_res"];
    if (costRes.empty()) return {};
    auto records = ResRecord::GetRecordsByStr(costRes);
    return records ? std::move(*records) : std::vector<ResRecord>{};
}

// The troop's t_pawn_grow row of its id, compared as text, and its level.
template <class Grows>
auto FindPawnGrowRow(const Grows& grows, const CardPawnModel& pawn) {
    const std::string pawnId = std::to_string(pawn.pawn_id);
    return grows->Find([&](const config_t_pawn_grow& r) { return r.pawnId == pawnId && r.level == pawn.pawn_level; });
}

}  // namespace

bool CardModelTool::CheckCardNeedShowGreenArrow(const CardHeroModel& card) {
    return CheckCardUpgradeEnable(card) || CheckCardEquipmentUpgrdaeEnable(card) || CheckCardBreakEnable(card) ||
           CheckPawnUpgradeEnable(card);
}

bool CardModelTool::CheckCardUpgradeEnable(const CardHeroModel& card) {
    auto cards = Cards();
    if (card.card_level == cards->GetCardStarConfig(card.card_star)->level_limit) return false;
    return Resources()->CheckResEnough(cards->GetUpGradeCardLevelCost(card.card_level, card.card_level + 1));
}

bool CardModelTool::CheckCardEquipmentUpgrdaeEnable(const CardHeroModel& hero) {
    if (!Unlocked(UnlockContentType::HeroEquipment)) return false;
    const auto& upstart = Cards()->cache_t_card_equip_upstart();
    if (!upstart) throw eng::NullReferenceError("CardModule is not loaded");
    const auto equips = hero.Equips;
    // Two ways lead to true: one more star on a single piece, tried position by position, or else
    // a higher grade for the hero. The first affordable one ends the search.
    for (int pos = 0; pos < CardHeroModel::COUNT_HERO_EQUIPS; ++pos) {
        const int star = hero.dicEquipsPosToStar[static_cast<size_t>(pos)];
        if (star == kMaxEquipStar) continue;
        const auto& equip = cardcfg::At(*equips, pos);
        auto row = upstart->Find([&](const config_t_card_equip_upstart& r) {
            return r.position == static_cast<int>(equip->EquipType) && r.rarity == static_cast<int>(equip->Rarity) &&
                   r.starNum == star + 1;
        });
        // A position without a next star step cannot be raised.
        if (row && CanPay(row->costResource)) return true;
    }
    // Reached when no piece could be raised. Rarity 3 looks up the cost under "4"; rarity 4 would
    // lead to 5, which answers false even if the table has a cost for it.
    const int grade = hero.EquipRarity + 1;
    auto rarityCosts = LogicCache::GetEquipUpdateRarityConfig();
    const std::string* cost = rarityCosts ? rarityCosts->Find(std::to_string(grade)) : nullptr;
    if (!cost || grade == kTopEquipGrade) return false;
    return CanPay(*cost);
}

bool CardModelTool::CheckCardBreakEnable(const CardHeroModel& hero) {
    if (!Unlocked(UnlockContentType::HeroBreak)) return false;
    ZRSqliteRowPtr row = NextBreakRow(hero);
    if (!row) return false;

    std::vector<ResRecord> cost = BreakRowResources(*row);
    const std::string& ownDebris = (*row)["cost_cardebris"];
    int ownCount = 0;
    // ownCount stays 0 when no debris of this card is asked for, so need + ownCount further down
    // holds in both cases.
    if (ownDebris != "0") {
        ownCount = eng::cs::parse_int32(ownDebris);
        cost.emplace_back(static_cast<int>(ResourceType::CardDebris), hero.card_id, ownCount);
    }
    auto resources = Resources();
    const bool paid = resources->CheckResEnough(cost);
    const std::string& otherDebris = (*row)["cost_otherdebris"];
    if (otherDebris.empty()) return paid;

    // Counts of the same rarity are added up before the search: "3,10;3,5" asks for 15 of rarity
    // 3, and one stack must hold them. Testing the entries one by one would accept a stack of 10
    // for both.
    std::map<int, int64_t> byRarity;
    for (const auto& entry : cardcfg::Split(otherDebris, ';')) {
        // The step's page cannot pay an entry it cannot read, so neither can this.
        const auto parts = cardcfg::Split(entry, ',');
        std::optional<int> rarity, need;
        if (parts.size() == 2) {
            try {
                rarity = eng::cs::parse_int32(parts[0]);
                need = eng::cs::parse_int32(parts[1]);
            } catch (const std::exception&) {
                rarity.reset();
            }
        }
        if (!rarity || !need) {
            eng::log::error(fmt::format("t_hero_break cost_otherdebris is no \"rarity,count\" list: {}", otherDebris));
            return false;
        }
        byRarity[*rarity] += *need;
    }
    const int country = static_cast<int>(hero.country());
    for (const auto& [rarity, need] : byRarity) {
        // A stack qualifies through the card its r_id names, which needs the hero's country and
        // the rarity asked for. That card has one rarity, so a stack cannot serve two entries of
        // the map.
        auto stack = resources->Find([&, rarity = rarity, need = need](const ResourceModel& r) {
            if (r.r_type != static_cast<int>(ResourceType::CardDebris)) return false;
            auto entry = std::dynamic_pointer_cast<const CardInfo>(resources->Get(static_cast<int>(ResourceType::CARD), r.r_id));
            if (!entry || entry->country() != country || entry->rarity() != rarity) return false;
            // A stack of the hero's own card must also cover the own-card part: with 20 in
            // cost_cardebris and 10 needed here, it has to hold 30, another card's stack 10.
            return r.r_num >= (r.r_id == hero.card_id ? need + ownCount : need);
        });
        if (!stack) return false;
    }
    return paid;
}

// A troop that is not at its star's level limit pays for a level; at the limit it pays for the
// next star, which needs a second unlock. Whichever applies ends up in `cost`, and an empty `cost`
// means there is no step to take.
bool CardModelTool::CheckPawnUpgradeEnable(const CardHeroModel& card) {
    if (!Unlocked(UnlockContentType::PawnUpgrade)) return false;
    if (!card.cardPawn) throw eng::NullReferenceError("Object reference not set to an instance of an object");
    const CardPawnModel& pawn = *card.cardPawn;
    auto cards = Cards();
    const auto& breaks = cards->cache_t_pawn_break();
    const auto& grows = cards->cache_t_pawn_grow();
    if (!breaks || !grows) throw eng::NullReferenceError("CardModule is not loaded");

    auto starRow = breaks->Find([&](const config_t_pawn_break& r) {
        return r.pawnType == pawn.pawn_id && r.starNum == pawn.star_num;
    });
    if (!starRow || grows->Length() == 0) {
        eng::log::warning(fmt::format("no t_pawn_break or t_pawn_grow row for troop {} at star {}", pawn.pawn_id,
                                      pawn.star_num));
        return false;
    }
    // Taken from the last row of the whole table, whichever troop it belongs to, so the rule
    // relies on the table ending with the highest level.
    const int topLevel = grows->Get(grows->Length() - 1)->level;

    std::optional<std::string> cost;
    // With a limit of 20 and a top level of 60, level 12 comes here and level 20 takes the other
    // branch. Level 60 comes here even when it is also the star's limit, and is then refused by
    // the last test.
    if (pawn.pawn_level != starRow->levelUpLimit || pawn.pawn_level == topLevel) {
        auto levelRow = FindPawnGrowRow(grows, pawn);
        if (!levelRow) {
            eng::log::warning(
                fmt::format("no t_pawn_grow row for troop {} at level {}", pawn.pawn_id, pawn.pawn_level));
            return false;
        }
        cost = levelRow->cost;
    } else {
        if (!Unlocked(UnlockContentType::PawnBreak)) return false;
        auto nextStar = breaks->Find([&](const config_t_pawn_break& r) {
            return r.pawnType == pawn.pawn_id && r.starNum == pawn.star_num + 1;
        });
        if (nextStar) cost = nextStar->costRes;
    }
    if (!cost || pawn.pawn_level == topLevel) return false;
    return CanPay(*cost);
}

std::vector<ResRecord> CardModelTool::NextLevelCost(const CardHeroModel& card) {
    return Cards()->GetUpGradeCardLevelCost(card.card_level, card.card_level + 1);
}

// A missing troop or table gives an empty list here, where CheckPawnUpgradeEnable can throw. The
// row is the level-up one even at the star's limit, so the price of a star advance is not listed.
std::vector<ResRecord> CardModelTool::NextPawnGrowCost(const CardHeroModel& card) {
    if (!card.cardPawn) return {};
    const auto& grows = Cards()->cache_t_pawn_grow();
    if (!grows) return {};
    auto row = FindPawnGrowRow(grows, *card.cardPawn);
    if (!row) return {};
    auto records = ResRecord::GetRecordsByStr(row->cost);
    return records ? std::move(*records) : std::vector<ResRecord>{};
}

// Debris of either kind is left out; CheckCardBreakEnable reads those two columns itself.
std::vector<ResRecord> CardModelTool::NextBreakCost(const CardHeroModel& hero) {
    ZRSqliteRowPtr row = NextBreakRow(hero);
    return row ? BreakRowResources(*row) : std::vector<ResRecord>{};
}

int CardModelTool::CalculateDebrisCount(const CardHeroModel& hero) {
    ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne("t_card_debris", "id", std::to_string(hero.card_id));
    ZRUtils::Assert(row, fmt::format("not found card in debris config: {}", hero.card_id));
    return eng::cs::parse_int32((*row)["costCount"]);
}
