/*
 * Joins the activity state sent by the server with rows of the local configuration tables, and
 * derives from both what the screens ask for: time left, stage image, level limit, boss cool-down
 * and kill state. The two Parse functions treat a missing row differently: ActivityData logs it
 * and goes on with empty columns, while ActivityMapData returns null. Battle records sit in a list
 * and in a map keyed by tile id, and AddBattle and RefreshBattleTileData write to both so that
 * they share the same objects.
 */
#include "services/coop/ActivityData.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <exception>
#include <optional>
#include <system_error>

#include "cards/CardGroupHelper.h"
#include "cards/CardGroupModel.h"
#include "data/ZRSqlite.h"
#include "engine/error.h"
#include "engine/log.h"
#include "framework/HotHelper.h"
#include "framework/LogicUtils.h"
#include "framework/ZRUtilTime.h"
#include "modes/adventure/AdvActivityBattleData.h"
#include "services/coop/ActivityManager.h"

namespace {

// The row, none when it or its table is missing.
ZRSqliteRowPtr ActivityRow(const std::string& table, const std::vector<std::string>& columns,
                           const std::vector<std::string>& values) {
    // A failed query is logged and reported as null, so callers need just one check for a missing
    // table and a missing row.
    try {
        return ZRSqlite::inst().CacheQueryOne(table, columns, values);
    } catch (const std::exception& e) {
        eng::log::error(table + " cannot be read: " + eng::exception_text(e));
        return nullptr;
    }
}

std::string ActivityCell(const ZRSqliteRowPtr& row, const char* column) {
    const std::string* cell = row ? row->Find(column) : nullptr;
    return cell ? *cell : std::string();
}

int32_t ActivityCellInt(const ZRSqliteRowPtr& row, const char* column) {
    const std::string text = ActivityCell(row, column);
    // from_chars leaves v untouched when it finds no number or the number overflows, so those
    // cells read 0. It stops at the first character that does not fit: "12abc" reads 12.
    int32_t v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// A text value only; anything else reads "".
std::string ActivityTextKey(const eng::Json& map, const char* key) {
    // The key must be tested before it is indexed, since a const JSON object cannot insert a
    // missing key.
    if (!map.is_object() || !map.contains(key) || !map[key].is_string()) return {};
    return map[key].get<std::string>();
}

int32_t DeviceNow() {
    // The clamp pins a time beyond the 32-bit range to its limit instead of letting the cast wrap.
    const int64_t now = ZRUtilTime::TimeUnix(ZRUtilTime::kDeviceZone);
    return static_cast<int32_t>(std::clamp<int64_t>(now, INT32_MIN, INT32_MAX));
}

bool IsCorps(const std::shared_ptr<AdvActivityBattleData>& b, AdvBattleCorpsType corps) {
    return b && b->Property && b->Property->CorpsType == static_cast<int>(corps);
}

}  // namespace

std::shared_ptr<ActivityData> ActivityData::Parse(const eng::Json& dataObject) {
    auto data = std::make_shared<ActivityData>();
    // The default record has the Closed stage, and no table is queried for it.
    if (!dataObject.is_object()) return data;
    data->activityId = ActivityTextKey(dataObject, "activity_id");
    data->beginTime = LogicUtils::TryGetInt(dataObject, "begin_time");
    data->endTime = LogicUtils::TryGetInt(dataObject, "end_time");
    data->preparationBeginTime = LogicUtils::TryGetInt(dataObject, "preparation_begin_time");
    data->nextPreparationBeginTime = LogicUtils::TryGetInt(dataObject, "next_preparation_begin_time");
    const eng::Json maps = LogicUtils::TryGetListObject(dataObject, "target_map_id");
    if (maps.is_array())
        for (const eng::Json& m : maps) data->targetMapId.push_back(m.is_string() ? m.get<std::string>() : eng::json::dump(m));
    // A missing stage reads -1, which is Closed. A number outside the enum is kept as it is;
    // RemainTime then gives 0 and CurStageImgName gives "".
    data->curActivityStage = static_cast<ActivityStage>(LogicUtils::TryGetInt(dataObject, "activity_stage", -1));
    const ZRSqliteRowPtr row = ActivityRow(kTable, {"id"}, {data->activityId});
    if (!row) eng::log::error("t_activity_info has no row of activity " + data->activityId);
    data->activityName = ActivityCell(row, "name");
    data->needTeam = ActivityCell(row, "need_team") == "1";
    data->activityStageImg = ActivityCell(row, "stage_img");
    data->territoryStateMarkImgStr = ActivityCell(row, "territory_state_mark_img");
    return data;
}

int ActivityData::RemainTime() const {
    const int64_t now = ZRUtilTime::TimeUnix(ZRUtilTime::kDeviceZone);
    int64_t left = 0;
    // The result turns negative once the moment has passed: a beginning at 1000 read at 1030 gives
    // -30. The subtraction runs in 64 bits so that it cannot overflow before the clamp.
    if (curActivityStage == ActivityStage::Preparatory) left = beginTime - now;
    else if (curActivityStage == ActivityStage::Fighting) left = endTime - now;
    return static_cast<int>(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX));
}

std::string ActivityData::CurStageImgName() const {
    const int stage = static_cast<int>(curActivityStage);
    // Closed is -1 and has to be turned away before the cast to size_t, where it would become a
    // huge index. With "a;b;c", stage 1 gives "b".
    if (stage < 0 || stage > 2) return {};
    const std::vector<std::string> images = HotHelper::Split(activityStageImg, ';');
    return static_cast<size_t>(stage) < images.size() ? images[stage] : std::string();
}

std::string ActivityData::GetTerritoryStateMarkImgByMapId(const std::string& mapId) const {
    const std::vector<std::string> images = HotHelper::Split(territoryStateMarkImgStr, ';');
    auto held = ActivityManager::Instance().GetActivityMapData(mapId);
    if (!held) {
        eng::log::error("ID:" + mapId + " 地图没有开启活动却需要获取活动状态图标");
        return {};
    }
    // A boss killed in an earlier round does not finish the map: round 2 of 3 still takes image 0,
    // and round 3 of 3 takes image 1.
    const bool finished = held->IsBossKilled() && held->curRoundNum == held->maxRepeatRoundTimes;
    const size_t at = finished ? 1 : 0;
    return at < images.size() ? images[at] : std::string();
}

// ---------------------------------------------------------------- ActivityMapData

std::shared_ptr<ActivityMapData> ActivityMapData::Parse(const eng::Json& dataObject) {
    auto data = std::make_shared<ActivityMapData>();
    data->activityId = ActivityTextKey(dataObject, "activity_id");
    data->targetMapId = ActivityTextKey(dataObject, "map_id");
    data->curRoundNum = LogicUtils::TryGetInt(dataObject, "cur_round");
    // The rule is looked up by map and activity together, so both ids must be read before this
    // query.
    const ZRSqliteRowPtr rule =
        ActivityRow(kRuleTable, {"target_map_id", "activity_id"}, {data->targetMapId, data->activityId});
    if (!rule) {
        eng::log::error("未找到t_activity_map_rule表中 target_map_id" + data->targetMapId + "activity_id:" +
                        data->activityId);
        return nullptr;
    }
    data->ruleId = ActivityCell(rule, "rule_id");
    data->type = ActivityCellInt(rule, "type");
    data->maxRepeatRoundTimes = ActivityCellInt(rule, "repeat_round_times");
    data->maxLevelLimit = ActivityCellInt(rule, "max_level_limit");
    data->increaseCardLevelPerRound = ActivityCellInt(rule, "increase_level_per_round");
    data->increaseLevelLimitPerRound = ActivityCellInt(rule, "increase_level_per_round");
    data->bossChanllengeCd = ActivityCell(rule, "boss_chanllenge_cd");
    data->killSoldierExploit = ActivityCellInt(rule, "kill_soldier_exploit");
    data->killBossExploit = ActivityCellInt(rule, "kill_boss_exploit");
    const eng::Json tiles = LogicUtils::TryGetListObject(dataObject, "battle_tiles");
    // Tiles that parse to null are skipped, so the loops over the list can count on real records
    // from here.
    if (tiles.is_array())
        for (const eng::Json& tile : tiles)
            if (auto record = AdvActivityBattleData::Parse(tile)) data->AddBattle(record);
    data->lastUpdateTime = DeviceNow();
    return data;
}

int ActivityMapData::MaxLevelLimit() const {
    // Round 1 adds nothing. With a base of 60 and a step of 5, round 3 gives 60 + 2 × 5 = 70, and
    // round 0 would give 55.
    const int64_t limit =
        static_cast<int64_t>(maxLevelLimit) + (static_cast<int64_t>(curRoundNum) - 1) * increaseLevelLimitPerRound;
    return static_cast<int>(std::clamp<int64_t>(limit, INT32_MIN, INT32_MAX));
}

int ActivityMapData::BossChanllengeCd() const {
    const std::vector<std::string> parts = HotHelper::Split(bossChanllengeCd, ':');
    // All three parts are required, so "30:00" gives 0.
    if (parts.size() != 3) return 0;
    int64_t total = 0;
    for (const std::string& part : parts) {
        int v = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        // One bad part voids the whole text: an empty part, a sign of less than zero, or trailing
        // characters as in "5s".
        if (part.empty() || ec != std::errc() || end != part.data() + part.size() || v < 0) return 0;
        // "1:30:15" runs through 1, 90 and 5415. Minutes and seconds above 59 are accepted and
        // simply carried into the sum.
        total = total * 60 + v;
    }
    // h × 3600 + m × 60 + s, as the loop above folds it.
    return static_cast<int>(std::min<int64_t>(total, INT32_MAX));
}

bool ActivityMapData::IsBossKilled() const {
    // A map without a boss battle counts as not killed.
    for (const auto& b : activityBattleDataList)
        if (IsCorps(b, AdvBattleCorpsType::Boss) && b->IsBeaten) return true;
    return false;
}

bool ActivityMapData::IsAllCommonKilled() const {
    // One unbeaten common battle is enough for false; a map with no common battles at all gives
    // true.
    for (const auto& b : activityBattleDataList)
        if (IsCorps(b, AdvBattleCorpsType::Common) && !b->IsBeaten) return false;
    return true;
}

std::shared_ptr<AdvActivityBattleData> ActivityMapData::MapBossAdvBattleData() const {
    for (const auto& b : activityBattleDataList)
        if (IsCorps(b, AdvBattleCorpsType::Boss)) return b;
    return nullptr;
}

std::shared_ptr<CardHeroModel> ActivityMapData::ActivityMapBossCard() const {
    auto boss = MapBossAdvBattleData();
    if (!boss || !boss->Property) return nullptr;
    // The deck is built anew from the boss's configuration id on each call, so callers should keep
    // the card instead of asking repeatedly. A failure is logged and looks the same as having no
    // boss.
    try {
        auto deck = CardGroupHelper::CreateMonsterCardGroup(boss->Property->Id, std::nullopt);
        return deck && !deck->Heros.empty() ? deck->Heros.front() : nullptr;
    } catch (const std::exception& e) {
        eng::log::error("activity boss " + boss->Property->Id + ": " + eng::exception_text(e));
        return nullptr;
    }
}

bool ActivityMapData::IsOutOfDate() const { return lastUpdateTime == DeviceNow(); }

void ActivityMapData::RefreshBattleTileData(const std::shared_ptr<AdvActivityBattleData>& data) {
    if (!data) return;
    activityBattleDataDic[std::to_string(data->TileId)] = data;
    // The record is swapped in place to keep the list order, which MapBossAdvBattleData relies on
    // when it returns the first boss.
    for (auto& held : activityBattleDataList)
        if (held && held->TileId == data->TileId) held = data;
}

void ActivityMapData::AddBattle(const std::shared_ptr<AdvActivityBattleData>& data) {
    if (!data) return;
    activityBattleDataList.push_back(data);
    // If two records share a tile id, the list keeps both while the map keeps the later one.
    activityBattleDataDic[std::to_string(data->TileId)] = data;
}
