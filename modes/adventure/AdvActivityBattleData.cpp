/*
 * Turns a configuration row and a server message into the record of one activity battle, and finds
 * the enemy player for it. Parse reads the server's fields first and then joins them to the
 * configuration through GetDataById, so a record it returns has its Property set.
 * ConstructBattlePlayerModel later searches the records held by the map's activity data rather
 * than reading the table again. Lookup failures are logged and give null.
 */
#include "modes/adventure/AdvActivityBattleData.h"

#include "data/ZRSqlite.h"
#include "engine/error.h"
#include "engine/log.h"
#include "framework/HotHelper.h"
#include "framework/LogicUtils.h"
#include "services/SessionManagers.h"

namespace {

std::string Column(const ZRSqliteRow& row, const std::string& name) {
    const std::string* v = row.Find(name);
    return v ? *v : std::string();
}

// The text is wrapped in a one-member JSON object so that the shared converter can read it. An
// empty or missing column counts as 0 and never reaches the converter.
int IntColumn(const ZRSqliteRow& row, const std::string& name) {
    const std::string text = Column(row, name);
    return text.empty() ? 0 : LogicUtils::TryGetInt(eng::Json{{"v", text}}, "v");
}

// A required whole number that may come as its text.
int RequiredInt(const eng::Json& dic, const std::string& key) {
    // Unlike the optional fields, a missing key or a non-object message throws here instead of
    // falling back to a default.
    if (!dic.is_object() || !dic.contains(key)) throw eng::KeyNotFoundError("activity battle: no \"" + key + "\"");
    return LogicUtils::TryGetInt(dic, key);
}

}  // namespace

std::optional<std::string> AdvActivityBattleBasicProperty::ImgPath() const {
    // "Boss/tiger" gives "tiger", while "tiger" alone has one part and gives none.
    const auto parts = HotHelper::Split(PrefabLoadPath, '/');
    if (parts.size() < 2) return std::nullopt;
    return parts[1];
}

std::shared_ptr<AdvActivityBattleBasicProperty> AdvActivityBattleBasicProperty::GetDataById(
    const std::string& staticId) {
    ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne(kTable, "id", staticId);
    if (!row) {
        eng::log::error("未在t_activity_battle_info表中找到id为" + staticId + "的配置");
        return nullptr;
    }
    auto p = std::make_shared<AdvActivityBattleBasicProperty>();
    p->Id = Column(*row, "id");
    p->BattleType = IntColumn(*row, "battleType");
    p->CorpsType = IntColumn(*row, "corps_type");
    p->ActivityId = Column(*row, "activityId");
    p->Name = Column(*row, "name");
    p->BattleFaceId = Column(*row, "battleFaceId");
    p->PrefabLoadPath = Column(*row, "path");
    p->HalfBodyImg = Column(*row, "halfBodyImg");
    // "tiger" becomes "tiger.png" and "tiger.jpg" stays as it is. An empty name must stay empty,
    // because the dialog takes that as no picture to load.
    if (!p->HalfBodyImg.empty() && p->HalfBodyImg.find('.') == std::string::npos) p->HalfBodyImg += ".png";
    p->TotalBattleCount = IntColumn(*row, "totalBattleCount");
    p->TotalResetCount = IntColumn(*row, "totalResetBattleCount");
    p->ResetCostIngotNum = IntColumn(*row, "ingotNumForReset");
    return p;
}

// Callers have two failures to handle: a missing "totalHp" or "totalDamage" throws, while a battle
// without configuration returns null.
std::shared_ptr<AdvActivityBattleData> AdvActivityBattleData::Parse(const eng::Json& dic) {
    auto d = std::make_shared<AdvActivityBattleData>();
    d->TileId = LogicUtils::TryGetInt(dic, "tileId");
    d->TileHandleType = AdvTileItemType::ActivityBattle;
    // One id serves twice: BattleStaticId finds the configuration row, and ItemId is what the
    // dialog sends to the server and enters the battle with.
    d->ItemId = d->BattleStaticId = LogicUtils::TryGetString(dic, "id");
    d->EndTime = LogicUtils::TryGetInt(dic, "end_time");
    d->HasBattledCount = LogicUtils::TryGetInt(dic, "hasBattledCount");
    d->HasResetCount = LogicUtils::TryGetInt(dic, "hasResetCount");
    d->IsBeaten = LogicUtils::TryGetBool(dic, "is_beaten");
    d->IsBeating = LogicUtils::TryGetBool(dic, "is_beating");
    d->TotalHp = RequiredInt(dic, "totalHp");
    d->TotalDamage = RequiredInt(dic, "totalDamage");
    d->Property = AdvActivityBattleBasicProperty::GetDataById(d->BattleStaticId);
    if (!d->Property) {
        eng::log::error("没有找到怪物的静态数据！请检查静态表配置！");
        return nullptr;
    }
    d->LoadPath = d->Property->PrefabLoadPath;
    return d;
}

std::shared_ptr<BattleLogic::BattlePlayer> AdvActivityBattleData::ConstructBattlePlayerModel(
    const std::string& battleId, const std::string& monsterPlayerId, int card_level, const std::string& mapId) {
    auto map = ActivityManager::Instance().GetActivityMapData(mapId);
    if (map) {
        for (const auto& battle : map->ActivityBattleDataList()) {
            // Entries without a record or configuration are passed over before the id is read
            // through them.
            if (!battle || !battle->Property || battle->Property->Id != battleId) continue;
            const auto& p = *battle->Property;
            // The face id gets a fixed prefix, so "12" is passed on as "csmonster_12".
            return std::make_shared<BattleLogic::BattlePlayer>(monsterPlayerId, p.Name, card_level,
                                                               "csmonster_" + p.BattleFaceId,
                                                               BattleLogic::BattleTeam::Two, true);
        }
    }
    eng::log::error("activity battle " + battleId + ": not among the battles of map " + mapId);
    return nullptr;
}
