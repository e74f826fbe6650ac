/*
 * Builds expedition mercenaries from database rows and fills, on first use, the numbers the
 * fighting formulas need. A mercenary is assembled as a JSON record with the keys CardHeroModel
 * reads, so it passes through the same reading code as a server card. The Read functions run when
 * an inline getter finds its slot empty: they look the number up, store it in the shared kept
 * state and return it. Each fresh kept state takes a new generation, by which a holder of derived
 * values notices that they are out of date.
 */
#include "cards/CardHelper.h"

#include <fmt/format.h>

#include "data/CardConfigText.h"
#include "cards/CardHeroModel.h"
#include "cards/CardInfo.h"
#include "cards/EquipStaticModel.h"
#include "cards/SkillInfo.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "framework/Modules.h"
#include "framework/ZRJson.h"
#include "framework/ZRUtils.h"
#include "player/ResourceModule.h"
#include "player/ResourceType.h"

std::shared_ptr<CardHeroModel> CardHelper::CreateExpeditionMercenaryCard(int cardId, int cardLevel,
                                                                         const std::optional<std::string>& pcid) {
    // Bound and compared as numbers: with TEXT columns a literal comparison
    // would take "10" for less than "9".
    ZRSqliteRowPtr row = ZRSqlite::inst().SqlQueryOne(
        "select * from t_expedition_battle_monster where CAST(levelRangeMin AS INTEGER) <= ? and "
        "CAST(levelRangeMax AS INTEGER) >= ? limit 1",
        {cardLevel, cardLevel});
    // The two misses differ: a level without a row returns null, which the caller has to test,
    // while an unknown card id fails the assertion below.
    if (!row) {
        eng::log::error(fmt::format("no t_expedition_battle_monster row for level {}, card {}", cardLevel, cardId));
        return nullptr;
    }
    ZRSqliteRowPtr hero =
        ZRSqlite::inst().CacheQueryOne("t_card_hero_mem_map", "id_mem_map", std::to_string(cardId));
    ZRUtils::Assert(hero, fmt::format("no hero card in the catalogue: {}", cardId));

    const std::string cardPcid = pcid && !pcid->empty() ? *pcid : ZRUtils::UUID();
    eng::Json passives = eng::Json::array();
    eng::Json passiveLevels = eng::Json::object();
    // Empty pieces are dropped, so "101,,102" gives two passives. Each id goes into the list and,
    // with level 1, into the level map.
    for (const auto& id : cardcfg::Split((*row)["passiveskill_record"], ',')) {
        if (id.empty()) continue;
        passives.push_back(id);
        passiveLevels[id] = 1;
    }
    // One star serves the three equipment positions: "4" becomes [4, 4, 4] in equipsInfo.
    const int equipStar = eng::cs::parse_int32((*row)["equipStar"]);
    // Some columns go in as database text and others as numbers. For the card's own fields that
    // makes no difference, since CardHeroModel turns each value to text and parses it.
    eng::Json record = {
        {"pcid", cardPcid},
        {"card_id", cardId},
        {"card_level", cardLevel},
        {"card_exp", 0},
        {"card_star", (*row)["card_star"]},
        {"breakNum", (*row)["breakNum"]},
        {"total_break_num", (*row)["breakNum"]},
        {"passiveskillIdArr", passives},
        {"passiveskillLVDic", passiveLevels},
        {"equipsInfo", eng::Json::array({equipStar, equipStar, equipStar})},
        {"equip_rarity", (*row)["equipRarity"]},
        {"fightingWithoutGroup", 0},
        {"pawnData",
         {{"ppid", ZRUtils::UUID()},
          {"card_pcid", cardPcid},
          {"pawn_id", eng::cs::parse_int32((*hero)["default_pawn_mem_map"])},
          {"pawn_level", (*row)["pawn_level"]},
          {"pawn_exp", 0},
          {"star_num", (*row)["pawnStar"]},
          {"class_num", (*row)["pawnQuality"]}}},
    };
    auto card = std::make_shared<CardHeroModel>(std::make_shared<const eng::Json>(std::move(record)), std::nullopt);
    // The constructor takes fightingWithoutGroup from the record, where it is 0, so the real value
    // is computed here. This variant sends no save request to the server.
    card->RefreshLocalFighting();
    return card;
}

std::shared_ptr<CardHeroModel> CardHelper::CreateExpeditionMercenaryCard(const eng::Json& netDic) {
    // The explicit return type matters: without it the lambda would return a copy of the JSON
    // value.
    auto field = [&netDic](const char* key) -> const eng::Json& {
        if (!netDic.is_object() || !netDic.contains(key))
            throw eng::KeyNotFoundError(fmt::format("The given key '{}' was not present in the dictionary.", key));
        return netDic[key];
    };
    const std::string pcid = ZRJson::ToText(field("_id"));
    return CreateExpeditionMercenaryCard(eng::cs::parse_int32(ZRJson::ToText(field("cardId"))),
                                         eng::cs::parse_int32(ZRJson::ToText(field("cardLevel"))), pcid);
}

// Both weapon types share position 3. The result is a screen position from 1 to 6, not the index
// by which CardHeroModel finds an equipment's star.
int CardHelper::GetEquipPositionByType(EquipType equipType) {
    switch (equipType) {
        case EquipType::SingleHandWeapon:
        case EquipType::DoubleHandWeapon: return 3;
        case EquipType::AssistantHand: return 4;
        case EquipType::Head: return 1;
        case EquipType::Body: return 5;
        case EquipType::Mount: return 6;
        case EquipType::Ornament: return 2;
        default: return 0;
    }
}

ZRCollections::OrderedMap<std::string, std::string> CardHelper::GetFightConfigs() {
    ZRCollections::OrderedMap<std::string, std::string> configs;
    for (const auto& row : ZRSqlite::inst().SqlQuery("select * from t_basic_power"))
        configs.Set((*row)["key"], (*row)["value"]);
    return configs;
}

uint64_t CardHelper::NewGeneration() {
    // Counts across engine resets, so a card kept over a reset sees a change.
    static uint64_t last = 0;
    // Incremented before it is returned, so the first generation is 1 and 0 is never handed out.
    return ++last;
}

const CardHelper::EquipFightParams& CardHelper::ReadEquipFightParams() {
    // One query serves the three parameters, so they come from the same state of the table.
    const auto configs = GetFightConfigs();
    auto q = [&configs](const char* key) { return eng::cs::parse_float(configs.Get(key)); };
    EquipFightParams params;
    params.p1 = q("equipmentCombatPowerParameters1");
    params.p2 = q("equipmentCombatPowerParameters2");
    params.p3 = q("equipmentCombatPowerParameters3");
    // Stored only after the three have parsed, so a failure leaves the slot empty. The reference
    // points into the kept state and must not be held across ClearFightConfigs.
    return Kept().equip.emplace(params);
}

const CardHelper::GrowthNumbers& CardHelper::ReadGrowthNumbers() {
    auto v = [](const char* key) { return SkillHelper::CommonNumber(key); };
    GrowthNumbers n;
    n.K1 = v("baseFightingCapacityK1");
    n.K = v("baseGrowKValue");
    n.K2 = v("baseFightingCapacityK2");
    n.B1 = v("baseGrowB1");
    n.B2 = v("baseGrowB2");
    n.R = v("growRatioAdd");
    return Kept().growth.emplace(n);
}

float CardHelper::ReadCommon(std::optional<float>& slot, const char* key) {
    // The lookup runs before emplace, so if it throws, the slot stays empty and the next call
    // tries again.
    return slot.emplace(SkillHelper::CommonNumber(key));
}

float CardHelper::ReadIndexed(IndexedNumbers& slots, const char* prefix, int n) {
    const float value = SkillHelper::CommonNumber(fmt::format("{}{}", prefix, n));
    // With prefix "ArmsAdd", 3 reads "ArmsAdd3" and fills slot 3; 20 reads "ArmsAdd20" but is not
    // stored, because there are only 16 slots. Negative numbers are not stored either.
    if (n >= 0 && n < kIndexed) slots[static_cast<size_t>(n)] = value;
    return value;
}

const CardInfo& CardHelper::HeroEntry(int card_id) {
    auto& heroes = Kept().heroes;
    if (auto found = heroes.find(card_id); found != heroes.end()) return *found->second;
    auto resources = Modules::ResourceModule();
    if (!resources) throw eng::NullReferenceError("ResourceModule is not loaded");
    // The cast gives null for a missing entry and also for one of another type; both fail the
    // assertion before anything is stored.
    auto info = std::dynamic_pointer_cast<const CardInfo>(resources->Get(static_cast<int>(ResourceType::CARD), card_id));
    ZRUtils::Assert(info, fmt::format("no hero card in the catalogue: {}", card_id));
    // The reference is to the object the map's shared pointer holds, so later insertions do not
    // move it. ClearFightConfigs drops that pointer, so callers should not keep the reference.
    return *heroes.emplace(card_id, std::move(info)).first->second;
}
