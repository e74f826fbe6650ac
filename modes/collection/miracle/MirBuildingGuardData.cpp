/*
 * Turns the guard board's server replies and configuration rows into the values the board shows
 * and runs on. MirBuildingGuardPlayerData::Parse reads the player's record;
 * MiracleGuardHoles::Build then fills ItemDataDic from its cardIdList, and the award functions
 * search that dictionary for the hero guarding a square, so Build has to run before them. Awards,
 * prices and level gains come from the reward row of the record's building and level.
 * Configuration that does not read leaves its value empty, zero or out, whereas a bad record is
 * rejected whole and a bad list of prayer stops skips the run.
 */
#include "modes/collection/miracle/MirBuildingGuardData.h"

#include <cmath>
#include <fmt/format.h>

#include <cctype>
#include <limits>
#include <map>
#include <type_traits>

#include "cards/CardHeroModel.h"
#include "cards/CardModule.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "framework/HotHelper.h"
#include "framework/Modules.h"
#include "modes/collection/miracle/MiracleBuildingModule.h"
#include "modes/collection/miracle/MiracleGuardTables.h"
#include "player/ResourceInfo.h"
#include "player/ResourceModule.h"

// ---------------------------------------------------------------- fixed data

namespace mira_guard {

// The index counts from 0 and the id from 1: map "12", index 0 gives "812001". Build stores the
// holes under these ids, and a guard is found only if the square's entry in indexToHoleItemIdDic
// is the same text.
std::string HoleItemId(const std::string& mapId, int index) { return fmt::format("8{}{:03}", mapId, index + 1); }
// The digit after the map id tells the kinds apart: 2 for a square, 1 for an NPC, 0 for a hole up
// to index 98. Map "12", square 5 gives "812205".
std::string SquareItemId(const std::string& mapId, int square) { return fmt::format("8{}2{:02}", mapId, square); }
std::string NpcItemId(const std::string& mapId, int n) { return fmt::format("8{}1{:02}", mapId, n); }
std::string TreeItemId(const std::string& mapId) { return "3" + mapId + "001"; }
std::string DoorItemId(const std::string& mapId) { return "4" + mapId + "001"; }

// Tree and door must match as a whole, NPC and square by prefix only, so the last two digits go
// unchecked here. A hole id such as "812001" on map "12" comes out as Other.
GuardUnitKind UnitKindOf(const std::string& mapId, const std::string& itemId) {
    if (itemId == TreeItemId(mapId)) return GuardUnitKind::Tree;
    if (itemId == DoorItemId(mapId)) return GuardUnitKind::Door;
    if (itemId.starts_with("8" + mapId + "1")) return GuardUnitKind::Npc;
    if (itemId.starts_with("8" + mapId + "2")) return GuardUnitKind::Square;
    return GuardUnitKind::Other;
}

// Looks at the last two characters alone, so "812205" gives 5, but an NPC id would give a number
// too; the caller settles the kind with UnitKindOf first.
std::optional<int> SquareIndexOf(const std::string& itemId) {
    const std::string digits = itemId.size() >= 2 ? itemId.substr(itemId.size() - 2) : std::string();
    // The cast is needed because isdigit is undefined for negative char values, which bytes
    // outside ASCII can have.
    const bool read = digits.size() == 2 && std::isdigit(static_cast<unsigned char>(digits[0])) &&
                      std::isdigit(static_cast<unsigned char>(digits[1]));
    const int square = read ? (digits[0] - '0') * 10 + (digits[1] - '0') : -1;
    if (square < 0 || square >= kSquareCount) {
        eng::log::warning("the guard square \"" + itemId + "\" is off the board; it gets no flow");
        return std::nullopt;
    }
    return square;
}

// Entry i is the share of the whole loop taken by the stretch that arrives at square i from the
// square before it, so the entries add up to about 1.
std::array<float, kSquareCount> TrackFractions() {
    std::array<double, kSquareCount> lengths{};
    double total = 0;
    for (int i = 0; i < kSquareCount; ++i) {
        // Adding kSquareCount before the modulo keeps the index from going negative: square 0 is
        // reached from the last square, which closes the loop.
        const TrackPoint& from = kTrackPoints[static_cast<size_t>((i + kSquareCount - 1) % kSquareCount)];
        const TrackPoint& to = kTrackPoints[static_cast<size_t>(i)];
        lengths[static_cast<size_t>(i)] = std::hypot(double(to.x) - from.x, double(to.y) - from.y);
        total += lengths[static_cast<size_t>(i)];
    }
    std::array<float, kSquareCount> fractions{};
    for (size_t i = 0; i < fractions.size(); ++i) fractions[i] = static_cast<float>(lengths[i] / total);
    return fractions;
}

// The plan starts at the square after nowIndex and ends on target. An index off the board gives an
// empty plan, which a caller must take as no run.
std::vector<RunStep> RunPlan(int nowIndex, int target, const std::array<float, kSquareCount>& disFixList) {
    std::vector<RunStep> plan;
    if (nowIndex < 0 || nowIndex >= kSquareCount || target < 0 || target >= kSquareCount) return plan;
    // From 3 to 5 the run is two squares plus kRunLaps full laps; from 5 to 3 it is two squares
    // short of the full laps, and to the same square exactly the full laps.
    const int steps = target - nowIndex + kRunLaps * kSquareCount;
    plan.reserve(static_cast<size_t>(steps));
    for (int i = 0; i < steps; ++i) {
        RunStep step;
        step.square = (nowIndex + i + 1) % kSquareCount;
        // Read backwards, so the last step takes speedArr[0] and runs of any length slow down
        // alike towards the stop. speedArr must hold at least (kRunLaps + 1) * kSquareCount - 1
        // entries, the longest run.
        step.speed = speedArr[static_cast<size_t>(steps - 1 - i)];
        // The speed multiplies the time, so a larger value means a slower step; a longer stretch
        // takes proportionally longer.
        step.duration = disFixList[static_cast<size_t>(step.square)] * static_cast<float>(step.speed) * fixNumber;
        step.orientation = getOrientation(step.square);
        plan.push_back(step);
    }
    return plan;
}

// Empty text stands for no hole, and GuardOfSquare relies on that for squares off the board as
// well.
std::string HoleItemIdOfSquare(int square) {
    if (square < 0 || square >= kSquareCount) return {};
    return indexToHoleItemIdDic[static_cast<size_t>(square)];
}

// The key is compared as text, so "01" or any key other than these four has no value, and the
// caller must handle none.
std::optional<int> ColourValue(std::string_view key) {
    if (key == "0") return 100;
    if (key == "1") return 10;
    if (key == "2") return 5;
    if (key == "3") return 2;
    return std::nullopt;
}

}  // namespace mira_guard

// ---------------------------------------------------------------- records

namespace {

// A JSON value read as the text of its value: a text as is, a number as its
// digits.
std::optional<std::string> MirGuardValueText(const eng::Json& value) {
    // Fractions, booleans, null, lists and maps give none, so the readers built on this refuse
    // them instead of rounding or converting.
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return value.dump();
    return std::nullopt;
}

// The int of `value` (a number or its text); none when it does not read.
std::optional<int64_t> MirGuardInt(const eng::Json& value) {
    // Going through the text makes 12 and "12" read alike; a text that is no 64-bit integer ends
    // as none.
    const auto text = MirGuardValueText(value);
    if (!text) return std::nullopt;
    try {
        return eng::cs::parse_int64(*text);
    } catch (const eng::Exception&) {
        return std::nullopt;
    }
}

}  // namespace

std::shared_ptr<MirBuildingGuardItemData> MirBuildingGuardItemData::Parse(int index, int cardId,
                                                                          std::shared_ptr<CardHeroModel> model) {
    auto item = std::make_shared<MirBuildingGuardItemData>();
    item->Index = index;
    item->NowCardId = cardId;
    item->CardModel = std::move(model);
    return item;
}

// All or nothing: the first key that is missing or does not read returns null, so a caller never
// gets a half-filled record. ItemDataDic is not filled here; that is left to
// MiracleGuardHoles::Build.
std::shared_ptr<MirBuildingGuardPlayerData> MirBuildingGuardPlayerData::Parse(const eng::Json& map) {
    auto reject = [](const std::string& key, const char* why) {
        eng::log::error(fmt::format("guard data: \"{}\" {}; the record is not read", key, why));
        return std::shared_ptr<MirBuildingGuardPlayerData>();
    };
    if (!map.is_object()) return reject("playerData", "missing");
    const auto player = map.find("playerData");
    if (player == map.end() || !player->is_object()) return reject("playerData", "missing or not a map");
    auto data = std::make_shared<MirBuildingGuardPlayerData>();

    auto text = [&](const char* key, std::string& out) {
        const auto it = player->find(key);
        if (it == player->end()) return false;
        const auto value = MirGuardValueText(*it);
        if (!value) return false;
        out = *value;
        return true;
    };
    // Takes the map to read from, because refreshTime lies beside "playerData" and not inside it.
    auto number = [](const eng::Json& holder, const char* key, auto& out) {
        const auto it = holder.find(key);
        if (it == holder.end()) return false;
        const auto value = MirGuardInt(*it);
        using T = std::remove_reference_t<decltype(out)>;
        // The limits are those of the target field, checked before the cast, so 3000000000 is
        // refused for an int such as the level instead of wrapping to a negative number.
        if (!value || *value < std::numeric_limits<T>::min() || *value > std::numeric_limits<T>::max()) return false;
        out = static_cast<T>(*value);
        return true;
    };

    const auto co = player->find("coArr");
    if (co == player->end() || !co->is_array()) return reject("coArr", "missing or not a list");
    // Kept as sent; the single entries are checked only in Build, where a bad one costs its hole
    // and not the record.
    data->cardIdList = *co;
    if (!text("buildId", data->BuildId)) return reject("buildId", "missing");
    if (!text("playerId", data->PlayerId)) return reject("playerId", "missing");
    for (auto [key, out] : {std::pair<const char*, int*>{"level", &data->Level},
                            {"freeCount", &data->FreeCount},
                            {"chargeCount", &data->ChargeCount},
                            {"treeValue", &data->TreeValue}})
        if (!number(*player, key, *out)) return reject(key, "missing or not an integer");
    if (!number(*player, "lastGetTime", data->LastGetTime)) return reject("lastGetTime", "missing or not an integer");
    if (!number(map, "refreshTime", data->refreshTime)) return reject("refreshTime", "missing or not an integer");

    const auto module = Modules::MiracleBuildingModule();
    const auto info = module ? module->GetInfo(data->BuildId) : nullptr;
    // Derived from the configuration, so BuildId and Level must have been read by now. Without
    // building info an empty list is passed on.
    data->maxFreeCount = mira_guard::FreeCountAt(info ? info->freeCount : std::string(), data->Level);
    return data;
}

// The index handed back is the position in the dictionary's iteration, null items counted, and not
// the item's own Index; -1 with an empty key means not found. The first match wins, so 0 or -1,
// which several holes can share, gives the first such hole.
std::string MirBuildingGuardPlayerData::GetItemDataKeyByCardId(int cardId, int& index) const {
    int position = 0;
    for (const auto& [key, item] : ItemDataDic) {
        if (item && item->NowCardId == cardId) {
            index = position;
            return key;
        }
        ++position;
    }
    index = -1;
    return {};
}

void MiracleGuardHoles::Build(MirBuildingGuardPlayerData& data, const std::string& mapId) {
    // Indexes the player's cards by card_id once, so the loop over the holes need not search them
    // each time. Of several cards with one card_id, try_emplace keeps the first met.
    std::map<std::string, std::shared_ptr<CardHeroModel>> owned;
    if (const auto cards = Modules::CardModule())
        for (const auto& [pcid, card] : cards->dicAllCards())
            if (card) owned.try_emplace(std::to_string(card->card_id), card);
    int position = 0;
    for (const eng::Json& value : data.cardIdList) {
        const auto parsed = MirGuardInt(value);
        // Narrowed only when the value lies between -1 and the int maximum; anything else becomes
        // -1 here and is caught by the next test.
        int cardId = parsed && *parsed >= -1 && *parsed <= std::numeric_limits<int>::max() ? static_cast<int>(*parsed) : -1;
        // The comparison separates a genuine -1 from a replaced value: -1 equals its parsed value
        // and passes quietly, while -5 became -1, differs and is warned about.
        if (!parsed || cardId != *parsed) {
            eng::log::warning(fmt::format("guard data: hole {} holds {}; read as locked", position, value.dump()));
            cardId = -1;
        }
        std::shared_ptr<CardHeroModel> model;
        // 0 and -1 name no card. A card the player does not own keeps its id in the item but
        // leaves the model null, so users of CardModel must expect null.
        if (cardId > 0)
            if (const auto it = owned.find(std::to_string(cardId)); it != owned.end()) model = it->second;
        data.ItemDataDic.Set(mira_guard::HoleItemId(mapId, position),
                             MirBuildingGuardItemData::Parse(position, cardId, std::move(model)));
        // Ends at the last hole that is not locked, an empty one (0) included: 5, 0, -1, -1 raises
        // it to 1. It is only raised here, so building again with the same object does not lower
        // it.
        if (cardId != -1 && position > holeIndex) holeIndex = position;
        ++position;
    }
}

// ---------------------------------------------------------------- derived values

namespace mira_guard {

namespace {

// The building's reward row of `level`; none, with a warning, without one.
ZRSqliteRowPtr RewardRow(const std::string& buildId, int level, bool warn = true) {
    // The first row of the level wins. A level cell that is no number passes over its own row
    // only, and the search goes on.
    for (const auto& row : ZRSqlite::inst().CacheQuery("t_mira_building_guard_reward", "buildId", buildId)) {
        const std::string* cell = row->Find("level");
        try {
            if (cell && eng::cs::parse_int32(*cell) == level) return row;
        } catch (const eng::Exception&) {
        }
    }
    if (warn) eng::log::warning(fmt::format("t_mira_building_guard_reward: no row of building {} level {}", buildId, level));
    return nullptr;
}

// Field [3] of "grid" + s: the square's configured award; none, with a
// warning, when the row lacks the column or the field.
std::optional<std::string> GridAward(const ZRSqliteRow& row, int square) {
    const std::string column = "grid" + std::to_string(square);
    const std::string* cell = row.Find(column);
    const auto fields = cell ? HotHelper::Split(*cell, ';') : std::vector<std::string>();
    // The award is the fourth ";"-field, so a cell "a;b;c;6,101,5" gives "6,101,5"; fields after
    // it are ignored.
    if (fields.size() < 4) {
        eng::log::warning("t_mira_building_guard_reward: " + column + " has no award field");
        return std::nullopt;
    }
    return fields[3];
}

// The third ","-field of an award triple; none when it has fewer.
std::optional<std::string> CountField(const std::string& award) {
    // "6,101,20" gives "20". Of an award with several triples this is the count of the first.
    const auto parts = HotHelper::Split(award, ',');
    if (parts.size() < 3) return std::nullopt;
    return parts[2];
}

// The guarding hero of square s's hole; 0 for none.
int GuardOfSquare(const MirBuildingGuardPlayerData& data, int square) {
    // 0 covers all the ways to have no guard: a square without a hole, a hole Build did not store,
    // a locked hole and an empty one.
    const std::string hole = HoleItemIdOfSquare(square);
    if (hole.empty()) return 0;
    const auto* item = data.ItemDataDic.Find(hole);
    return item && *item && (*item)->NowCardId > 0 ? (*item)->NowCardId : 0;
}

// The award of square s in `row`, with debris of the guarding hero beside a
// guarded hole.
std::string AwardOf(const MirBuildingGuardPlayerData& data, const ZRSqliteRow& row, int square) {
    const auto award = GridAward(row, square);
    if (!award) return {};
    const int guard = GuardOfSquare(data, square);
    // An unguarded square returns the configured text unchanged, so its count need not read.
    if (guard <= 0) return *award;
    const auto count = CountField(*award);
    if (!count) {
        eng::log::warning(fmt::format("t_mira_building_guard_reward: grid{} award \"{}\" has no count", square, *award));
        return {};
    }
    // Only the count survives from the configured award: "5,1,20" with hero 305 on guard becomes
    // "6,305,20".
    return "6," + std::to_string(guard) + "," + *count;
}

}  // namespace

std::string MapId(const std::string& buildId) {
    const auto row = ZRSqlite::inst().CacheQueryOne("t_mira_building_guard", "buildId", buildId);
    const std::string* cell = row ? row->Find("mapId") : nullptr;
    return cell ? *cell : std::string();
}

// Levels count from 1: "1;2;3" at level 2 gives 2. A level past the end gives 0 and not the last
// entry.
int FreeCountAt(const std::string& freeCount, int level) {
    const auto parts = HotHelper::Split(freeCount, ';');
    if (level < 1 || static_cast<size_t>(level) > parts.size()) {
        eng::log::warning(fmt::format("freeCount \"{}\" has no entry for level {}; read as 0", freeCount, level));
        return 0;
    }
    try {
        return eng::cs::parse_int32(parts[static_cast<size_t>(level - 1)]);
    } catch (const eng::Exception&) {
        eng::log::warning(fmt::format("freeCount \"{}\": entry {} is not a number; read as 0", freeCount, level));
        return 0;
    }
}

// A missing resource module and a resource the player has no record of both count as 0.
int64_t HeldCount(int type, int id) {
    const auto resources = Modules::ResourceModule();
    const auto held =
        resources ? resources->Find([&](const ResourceModel& m) { return m.r_type == type && m.r_id == id; }) : nullptr;
    return held ? held->r_num : 0;
}

std::optional<PaidPrayCost> PaidPrayCostOf(const MirBuildingGuardPlayerData& data) {
    const auto row = RewardRow(data.BuildId, data.Level);
    const std::string* charge = row ? row->Find("charge") : nullptr;
    const auto fields = charge ? HotHelper::Split(*charge, ';') : std::vector<std::string>();
    PaidPrayCost out;
    try {
        // Thrown to share the catch below, so too few fields, a missing row and an unreadable
        // number all end in the same warning and no price.
        if (fields.size() < 3) throw eng::Exception("FormatException", "too few fields");
        out.max = eng::cs::parse_int32(fields[0]);
        out.cost = ResRecord::CreateRecord(fields[1]);
        out.step = eng::cs::parse_int32(fields[2]);
    } catch (const eng::Exception&) {
        eng::log::warning("t_mira_building_guard_reward: \"charge\" of level " + std::to_string(data.Level) +
                          " does not read");
        return std::nullopt;
    }
    // The price rises as ChargeCount falls below max: with a base of 20, a step of 5 and a max of
    // 10, ChargeCount 10 costs 20 and ChargeCount 7 costs 20 + 5 * 3 = 35. Widening step first
    // keeps the product from overflowing an int.
    out.cost.count += static_cast<int64_t>(out.step) * (out.max - data.ChargeCount);
    out.owned = HeldCount(out.cost.type, out.cost.id);
    return out;
}

std::string SquareAward(const MirBuildingGuardPlayerData& data, int square) {
    if (square < 0 || square >= kSquareCount) return {};
    const auto row = RewardRow(data.BuildId, data.Level);
    return row ? AwardOf(data, *row, square) : std::string();
}

// One reward row serves all the preview squares. The awards are joined flat, so "5,1,10" and
// "6,305,2" become "5,1,10,6,305,2", to be read back in threes.
std::string TreePreview(const MirBuildingGuardPlayerData& data) {
    const auto row = RewardRow(data.BuildId, data.Level);
    if (!row) return {};
    std::string out;
    for (int square : kTreePreviewSquares) {
        if (!out.empty()) out += ",";
        out += AwardOf(data, *row, square);
    }
    return out;
}

std::string AwardCacheText(const eng::Json& prayReply) {
    std::string res;
    const auto stops = prayReply.find("targetData");
    if (stops != prayReply.end() && stops->is_array() && !stops->empty()) {
        // Only the last stop's "res" goes into the text; with two stops the first one's award is
        // not part of it.
        const eng::Json& last = stops->back();
        if (last.is_object() && last.contains("res")) res = MirGuardValueText(last["res"]).value_or("");
    }
    // A gain that is absent or unreadable becomes "0", so both value triples are present and the
    // text keeps its groups of three.
    auto value = [&](const char* key) {
        const auto it = prayReply.find(key);
        return it == prayReply.end() ? std::string("0") : MirGuardValueText(*it).value_or("0");
    };
    std::string out = StopAwardText(res, value("addPrayValue"), value("addGrowthValue"));
    const auto tree = prayReply.find("treeAward");
    const std::string treeAward = tree == prayReply.end() ? std::string() : MirGuardValueText(*tree).value_or("");
    if (!treeAward.empty()) out += "," + treeAward;
    return out;
}

// Award "1,1,50" with gains 10 and 5 gives "1,1,50,5,21,10,5,22,5". An empty award is left out
// together with its comma, as a leading comma would shift the triples.
std::string StopAwardText(const std::string& res, const std::string& prayValue, const std::string& growthValue) {
    const std::string values = "5,21," + prayValue + ",5,22," + growthValue;
    return res.empty() ? values : res + "," + values;
}

// Compares the configured awards of the level before with those of the current level, without
// regard to guards. Level 1 has nothing before it and gives an empty list.
std::vector<std::pair<int, int>> LevelGains(const MirBuildingGuardPlayerData& data) {
    std::vector<std::pair<int, int>> gains;
    if (data.Level <= 1) return gains;
    const auto before = RewardRow(data.BuildId, data.Level - 1);
    const auto now = RewardRow(data.BuildId, data.Level);
    if (!before || !now) return gains;
    for (int s = 0; s < kSquareCount; ++s) {
        const auto oldAward = GridAward(*before, s);
        const auto newAward = GridAward(*now, s);
        // The whole text is compared, so a square whose award changes only its type or id still
        // gets an entry, with a gain of 0.
        if (!oldAward || !newAward || *oldAward == *newAward) continue;
        const auto oldCount = CountField(*oldAward);
        const auto newCount = CountField(*newAward);
        try {
            if (!oldCount || !newCount) throw eng::Exception("FormatException", "no count");
            // "6,101,20" becoming "6,101,30" gives the square a gain of 10. A count that does not
            // read drops this square alone.
            gains.emplace_back(s, eng::cs::parse_int32(*newCount) - eng::cs::parse_int32(*oldCount));
        } catch (const eng::Exception&) {
            eng::log::warning(fmt::format("t_mira_building_guard_reward: grid{} count does not read", s));
        }
    }
    return gains;
}

// Checks the whole list before anything runs: one bad stop discards them all, so a run cannot
// break off between its stops. The squares keep the reply's order.
std::optional<std::vector<int>> StopIndexes(const eng::Json& prayReply) {
    const auto stops = prayReply.is_object() ? prayReply.find("targetData") : prayReply.end();
    if (stops == prayReply.end() || !stops->is_array() || stops->empty() || stops->size() > 2) {
        eng::log::error("guard prayer: \"targetData\" is not one or two stops; the run is skipped");
        return std::nullopt;
    }
    std::vector<int> squares;
    for (const eng::Json& stop : *stops) {
        // A stop that is no map gets the end iterator, the same mark as a missing "index", so one
        // test below covers both.
        const auto index = stop.is_object() ? stop.find("index") : stop.end();
        std::optional<int64_t> square = index != stop.end() ? MirGuardInt(*index) : std::nullopt;
        if (!square || *square < 0 || *square >= kSquareCount) {
            eng::log::error("guard prayer: a stop's \"index\" " + (index != stop.end() ? index->dump() : std::string("(none)")) +
                            " is no square of the board; the run is skipped");
            return std::nullopt;
        }
        squares.push_back(static_cast<int>(*square));
    }
    return squares;
}

std::optional<int> SecondStopTipId(int square) {
    if (square < 0 || square >= kSquareCount) {
        eng::log::warning(fmt::format("guard prayer: first stop {} is off the board; no tip", square));
        return std::nullopt;
    }
    // Integer division groups the squares by seven after a shift of one: 0 to 5 give tip 40, 6 to
    // 12 give 41.
    return (square + 1) / 7 + 40;
}

// A tip row missing from the table gives none without a warning, so the caller simply shows no
// tip.
std::optional<std::string> SecondStopTip(int square) {
    const auto id = SecondStopTipId(square);
    if (!id) return std::nullopt;
    const auto row = ZRSqlite::inst().CacheQueryOne("t_get_a_tip", "id", std::to_string(*id));
    const std::string* tip = row ? row->Find("tip") : nullptr;
    if (!tip) return std::nullopt;
    return *tip;
}

}  // namespace mira_guard
