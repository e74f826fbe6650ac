/*
 * Turns the server's tile records into typed client records and answers two questions about the
 * grid around a tile. Parse chooses the class from "type"; the resource and battle constructors
 * then read the shared fields first, because the static id leads to their configuration rows, and
 * Parse adds what depends on neither. Later server updates go through RefreshData on the same
 * object. The grid queries hold only neighbour ids and look each one up in the endless cave
 * module, so they answer from the records the module has at that moment.
 */
#include "modes/endless_cave/EndlessCaveTileData.h"

#include <algorithm>
#include <cmath>

#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "framework/CompositeFormat.h"
#include "framework/HotBehaviour.h"
#include "framework/Modules.h"
#include "framework/ZRJson.h"
#include "modes/endless_cave/EndlessCaveModule.h"
#include "player/AwardData.h"

namespace {

constexpr int kCaveLangAfterCount = 135;
constexpr int kCaveLangDealSuffix = 136;
constexpr int kCaveLangBattleSuffix = 137;
constexpr const char* kCaveRarityOneEffect = "BuildOut/Art/EffectUI_q41/ef_ui_wujindongku_z.prefab";
constexpr const char* kCaveRarityTwoEffect = "BuildOut/Art/EffectUI_q41/ef_ui_wujindongku_j.prefab";

// The configuration row of `id`; throws without one.
ZRSqliteRowPtr CaveRow(const char* table, const std::string& id) {
    ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne(table, "id", id);
    if (!row) throw eng::KeyNotFoundError(std::string(table) + " has no row " + id);
    return row;
}

// The awards of a configured award text; an empty text has none.
AwardList CaveAwards(const std::string& text) {
    // No text is a valid configuration and gives an empty list, while a text that cannot be read
    // is an error.
    if (text.empty()) return {};
    std::optional<AwardList> awards = UtilResManager::PreviewAwardByAwardStr(text);
    if (!awards) throw eng::FormatError("award text \"" + text + "\" does not read");
    return *awards;
}

// "count" + LANG 135 + name for each award, joined by ",".
std::string CaveAwardText(const AwardList& awards) {
    std::string text;
    for (const auto& award : awards) {
        // The comma goes in before every award but the first, so an empty list gives an empty
        // text. An award without a name still shows its count.
        if (!text.empty()) text += ",";
        text += std::to_string(award->Count) + HotBehaviour::LANG(kCaveLangAfterCount) + award->ResName.value_or("");
    }
    return text;
}

}  // namespace

namespace endless_cave_read {

// A present key with a null value is returned as it is, so callers that accept null use this
// instead of Text.
const eng::Json& Value(const eng::Json& map, const char* key) {
    if (!map.is_object() || !map.contains(key)) throw eng::KeyNotFoundError(std::string("missing key \"") + key + "\"");
    return map[key];
}

std::string Text(const eng::Json& map, const char* key) {
    const eng::Json& value = Value(map, key);
    if (value.is_null()) throw eng::NullReferenceError(std::string("key \"") + key + "\" is null");
    return ZRJson::ToText(value);
}

namespace {

// The value's text read by `parse`; a text that does not read throws, naming the key.
template <class Parse>
auto ParsedText(const eng::Json& map, const char* key, const char* kind, Parse parse) {
    // Read outside the try, so a missing key or a null keeps its own error and only a failed parse
    // is reworded.
    const std::string text = Text(map, key);
    try {
        return parse(text);
    } catch (const eng::Exception&) {
        throw eng::FormatError(std::string("key \"") + key + "\" is no " + kind + ": " + text);
    }
}

}  // namespace

int32_t Int(const eng::Json& map, const char* key) { return ParsedText(map, key, "integer", eng::cs::parse_int32); }

bool Bool(const eng::Json& map, const char* key) { return ParsedText(map, key, "boolean", eng::cs::parse_bool); }

}  // namespace endless_cave_read

namespace cave_rd = endless_cave_read;

std::shared_ptr<EndlessCaveTileData> EndlessCaveTileData::Parse(const eng::Json& netData,
                                                                std::vector<int32_t> neighborTileArr,
                                                                int32_t curFloorNum, bool isBoss) {
    const int32_t type = cave_rd::Int(netData, "type");
    std::shared_ptr<EndlessCaveTileData> record;
    if (type == static_cast<int32_t>(EndlessCaveTileType::ChoiceBattle)) {
        record = std::make_shared<EndlessCaveBattleTileData>(netData, curFloorNum, isBoss);
    } else if (type == static_cast<int32_t>(EndlessCaveTileType::Resource)) {
        record = std::make_shared<EndlessCaveResTileData>(netData);
    } else {
        // The constructor is protected, which std::make_shared cannot reach; this static member
        // can.
        record = std::shared_ptr<EndlessCaveTileData>(new EndlessCaveTileData());
        record->RefreshData(netData);
    }
    // ReadCommon sets neither the type nor the disabled flag, so resource and battle records get
    // both only here. A null "clumpId" throws, and no record is returned.
    record->tileType = static_cast<EndlessCaveTileType>(type);
    record->neighborTileArr = std::move(neighborTileArr);
    record->clumpItemId = cave_rd::Text(netData, "clumpId");
    record->isDisabled = cave_rd::Bool(netData, "isDisabled");
    return record;
}

void EndlessCaveTileData::RefreshData(const eng::Json& netData) {
    // Unlike ReadCommon, a null static id is accepted here. Everything is read into locals before
    // the first assignment, which is what keeps the old record whole when a read throws.
    const eng::Json& staticValue = cave_rd::Value(netData, "staticId");
    std::optional<std::string> newStaticId;
    if (!staticValue.is_null()) newStaticId = ZRJson::ToText(staticValue);
    const int32_t newTileId = cave_rd::Int(netData, "tileId");
    const bool newVisible = cave_rd::Bool(netData, "isVisible");
    const bool newExcavated = cave_rd::Bool(netData, "isExcavated");
    const auto newType = static_cast<EndlessCaveTileType>(cave_rd::Int(netData, "type"));
    const bool newDisabled = cave_rd::Bool(netData, "isDisabled");
    staticId = std::move(newStaticId);
    tileId = newTileId;
    isVisible = newVisible;
    isExcavated = newExcavated;
    tileType = newType;
    isDisabled = newDisabled;
    // Other kinds keep the item they had, such as the one a battle's constructor found. The
    // neighbours, clump id and award fields are not re-read either, and the object's class stays
    // the one Parse chose.
    if (tileType == EndlessCaveTileType::Mine) itemId = staticId;
}

void EndlessCaveTileData::ReadCommon(const eng::Json& netData) {
    // Text rejects null, so the constructors may dereference staticId straight after this call.
    staticId = cave_rd::Text(netData, "staticId");
    tileId = cave_rd::Int(netData, "tileId");
    isVisible = cave_rd::Bool(netData, "isVisible");
    isExcavated = cave_rd::Bool(netData, "isExcavated");
}

int EndlessCaveTileData::GetMineNumInNeighborTile() const {
    auto module = Modules::EndlessCaveModule();
    int mines = 0;
    for (int32_t id : neighborTileArr) {
        // An id the module has no record for comes back null and is skipped. With three visible,
        // enabled mines around the tile, one of them dug, the result is 2.
        const EndlessCaveTileData* tile = module->FindNeighborTile(id);
        if (tile && tile->tileType == EndlessCaveTileType::Mine && !tile->isExcavated && tile->isVisible &&
            !tile->isDisabled)
            ++mines;
    }
    return mines;
}

void EndlessCaveTileData::AutoDigNeighborTile(std::vector<int32_t>& digTileIdList) const {
    auto module = Modules::EndlessCaveModule();
    for (int32_t id : neighborTileArr) {
        const EndlessCaveTileData* tile = module->FindNeighborTile(id);
        if (!tile || tile->isExcavated || tile->tileType == EndlessCaveTileType::Mine) continue;
        // The list also serves as the visited set: a tile is added before it is expanded, so
        // neighbours that point at each other cannot recurse forever. Tiles the caller has already
        // listed are neither repeated nor expanded.
        if (std::find(digTileIdList.begin(), digTileIdList.end(), tile->tileId) != digTileIdList.end()) continue;
        digTileIdList.push_back(tile->tileId);
        // A tile with a live mine beside it is opened but stops the spread there.
        if (tile->GetMineNumInNeighborTile() == 0) tile->AutoDigNeighborTile(digTileIdList);
    }
}

EndlessCaveResTileData::EndlessCaveResTileData(const eng::Json& netData) {
    ReadCommon(netData);
    const ZRSqliteRowPtr row = CaveRow("t_endless_cave_res", *staticId);
    // Any other rarity leaves the effect path unset.
    const std::string& rarity = (*row)["rarity"];
    if (rarity == "1") rarityEffectPath = kCaveRarityOneEffect;
    if (rarity == "2") rarityEffectPath = kCaveRarityTwoEffect;
    award = (*row)["award"];
    awardDatas = CaveAwards(award);
}

int64_t EndlessCaveBattleTileData::ScaleDealCount(float bonus, int32_t floorNum, int64_t count) {
    // With bonus 0.5 on floor 3 the factor is 2.5, so a count of 5 gives 12.5 and is floored to
    // 12. A bonus of 0 gives factor 1.
    const float factor = bonus * static_cast<float>(floorNum) + 1.0f;
    // Single precision holds whole numbers exactly only up to 2^24, so larger counts may shift
    // slightly even with factor 1. The range test below is negated so that NaN fails it too.
    const float scaled = std::floor(factor * static_cast<float>(count));
    // Past 2^63 or no number at all: no award rather than an undefined cast.
    if (!(scaled >= -9.2233720368547758e18f && scaled < 9.2233720368547758e18f)) {
        eng::log::error("endless cave deal count out of range: " + std::to_string(count) + " x " +
                        std::to_string(factor));
        return 0;
    }
    return static_cast<int64_t>(scaled);
}

EndlessCaveBattleTileData::EndlessCaveBattleTileData(const eng::Json& netData, int32_t curFloorNum, bool isBoss)
    : isBoss(isBoss) {
    ReadCommon(netData);
    const ZRSqliteRowPtr row = CaveRow("t_endless_cave_choice_battle", *staticId);
    battleId = (*row)["battleId"];
    talkerHead = (*row)["talkerHead"];
    talkerName = (*row)["talkerName"];
    talkContent = (*row)["talkContent"];
    dealOptionContent = (*row)["dealOptionContent"];
    battleOptionContent = (*row)["battleOptionContent"];
    const std::string& dealAward = (*row)[isBoss ? "bossDealAward" : "commonDealAward"];

    // One difficulty row supplies the bonus, the deal's cost and the battle's award; isBoss picks
    // the boss or common column each time.
    const ZRSqliteRowPtr difficulty = EndlessCaveModule::FindDifficultyRow(curFloorNum);
    if (!difficulty)
        throw eng::KeyNotFoundError("t_endless_battle_difficulty has no row at or below floor " +
                                    std::to_string(curFloorNum));
    const float bonus = eng::cs::parse_float((*difficulty)[isBoss ? "bossDealAwardBonus" : "commonDealAwardBonus"]);
    dealAwardList = CaveAwards(dealAward);
    // Counts are changed in place through the list's pointers, so these award objects must not be
    // shared with another list, or they would be scaled again. The cost and the battle award stay
    // as configured.
    for (auto& award : dealAwardList) award->Count = ScaleDealCount(bonus, curFloorNum, award->Count);

    dealCostRes = CaveAwards((*difficulty)[isBoss ? "bossDealCostRes" : "commonDealCostRes"]);
    // The cost list must be filled before this line, since its text goes into the suffix's
    // placeholder.
    dealOptionContent += CompositeFormat::FillPlaceholders(HotBehaviour::LANG(kCaveLangDealSuffix), {CaveAwardText(dealCostRes)});
    battleAwardList = CaveAwards((*difficulty)[isBoss ? "bossBattleAward" : "commonBattleAward"]);
    battleOptionContent +=
        CompositeFormat::FillPlaceholders(HotBehaviour::LANG(kCaveLangBattleSuffix), {CaveAwardText(battleAwardList)});

    // The item comes from the battle's own row, not the tile's. The temporary row lives until the
    // end of the statement, long enough for the text to be copied.
    itemId = (*CaveRow("t_adv_battle_info", battleId))["itemId"];
}
