/*
 * Keeps the state around a battle: which one is current, which were passed, the parsed definitions
 * and the statistics tables. Startup fills the passed set from the server's records, while GetInfo
 * answers from the cache and falls through to AddInfo, which reads SQLite. GetBattleMode and the
 * exit both hang on `current`, so OnBattleExit hands it to the subscribers and analytics before
 * clearing it. InitBattleData adds statistics rows only while a battle field exists, and OnEnter
 * empties both tables.
 */
#include "battle/BattleModule.h"

#include <fmt/format.h>

#include "battle/ArmyBaseModel.h"
#include "battle/core/BattleFieldController.h"
#include "battle/units/ArmyManager.h"
#include "data/CardConfigText.h"
#include "data/LogicCache.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "framework/ZRJson.h"
#include "net/RpcClient.h"
#include "sdk/TAListenFunc.h"

using BattleLogic::BattleMode;

namespace {

constexpr const char* kExitReport = "main.logic_multiplayerSync.on_UpdatePlayerExitBattle";
constexpr const char* kBattlePlayers = "main.logic_player.on_getBattlePlayer";

// Every row starts with the same four keys at zero, added in this order.
ZRCollections::OrderedMap<std::string, float> NewStatistics() {
    ZRCollections::OrderedMap<std::string, float> values;
    for (const char* key : {"AddHp", "ReduceHp", "Damage", "KillCount"}) values.Add(key, 0);
    return values;
}

}  // namespace

void BattleModule::OnEnter() {
    ownBattleData.Clear();
    enemyBattleData.Clear();
}

// Both sets are cleared before the type check, so a reply without a list leaves them empty instead
// of keeping the previous records.
void BattleModule::Startup(const eng::Json& data) {
    passedBattles.clear();
    enterBattles.clear();
    if (!data.is_array()) return;
    for (const auto& record : data) {
        if (!record.is_object() || !record.contains("battleId")) {
            // A bad record is logged and skipped; the records after it are still taken.
            eng::log::warning("passed battle without battleId: " + record.dump());
            continue;
        }
        passedBattles.insert(ZRJson::ToText(record["battleId"]));
    }
}

std::shared_ptr<const BattleInfo> BattleModule::GetInfo(const std::string& battleId) {
    if (const auto* found = cache.Find(battleId)) return *found;
    return AddInfo(battleId);
}

// Queries the table even when the id is already cached, so a direct call reads the row again.
// Callers that hold an earlier definition keep it alive through their shared pointer.
std::shared_ptr<const BattleInfo> BattleModule::AddInfo(const std::string& battleId) {
    ZRSqliteRowPtr row = ZRSqlite::inst().SqlQueryOne("select * from t_adv_battle_info where id = ?", {battleId});
    if (!row) return nullptr;
    std::shared_ptr<const BattleInfo> info;
    try {
        info = BattleInfo::Parse(*row);
    } catch (const BattleInfoError& e) {
        eng::log::error("battle definition cannot be read, battleId: " + battleId + ", " + e.message());
        return nullptr;
    }
    cache.Set(battleId, info);
    return info;
}

// The result has one entry for each id, null included, so index i always belongs to battleIds[i].
std::vector<std::shared_ptr<const BattleInfo>> BattleModule::GetAllInfos(const std::vector<std::string>& battleIds) {
    std::vector<std::shared_ptr<const BattleInfo>> infos;
    infos.reserve(battleIds.size());
    for (const auto& id : battleIds) infos.push_back(GetInfo(id));
    return infos;
}

BattleMode BattleModule::GetBattleMode() {
    if (current.empty()) return BattleMode::Test;
    if (auto field = BattleLogic::BattleFieldController::inst()) return field->BattleMode();
    auto info = GetInfo(current);
    // Optional, so that a mode of 0 read from the row is not mistaken for a failed read.
    std::optional<int> mode;
    if (info) {
        // Only the first part counts: "3;5" gives mode 3, while "x;5" cannot be parsed and ends as
        // None.
        const auto modes = cardcfg::Split(info->battleMode, ';');
        try {
            mode = eng::cs::parse_int32(modes.front());
        } catch (const eng::Exception&) {
        }
    }
    if (mode) return static_cast<BattleMode>(*mode);
    // insert reports true only the first time an id is seen, so repeated calls log one warning for
    // each battle.
    if (_modeLogged.insert(current).second)
        eng::log::warning("no battle mode for the current battle: " + current + ", taken as None");
    return BattleMode::None;
}

void BattleModule::OnBattleEnter() {
    if (!onBattleEnter) return;
    // A copy: the callback may replace the one that runs.
    auto callback = onBattleEnter;
    callback(current);
    onBattleEnter = nullptr;
}

void BattleModule::OnBattleStart() {
    if (!onBattleStart) return;
    auto callback = onBattleStart;
    callback(current);
    onBattleStart = nullptr;
}

void BattleModule::OnBattleEnd(bool isVictory) {
    if (!onBattleEnd) return;
    auto callback = onBattleEnd;
    callback(isVictory);
    onBattleEnd = nullptr;
}

// The order matters: subscribers and analytics both need `current`, so it is cleared only after
// them.
void BattleModule::OnBattleExit(bool isVictory) {
    // A failing subscriber is logged; the exit always finishes.
    if (!onBattleExit.empty()) onBattleExit.InvokeGuarded("BattleModule.OnBattleExit: ", current, isVictory);
    if (!current.empty()) TAListenFunc::UploadPassFighting(current);
    onBattleExit.Clear();
    current.clear();
    RpcClient::inst()->RpcWithoutBack(kExitReport, nullptr);
}

void BattleModule::InitBattleData(const std::string& name, CardFaction faction) {
    auto field = BattleLogic::BattleFieldController::inst();
    if (!field) return;
    if (field->BattleMode() == BattleMode::PK) {
        // In a duel other factions get no row; without this check they would land in the own
        // side's table.
        if (faction != CardFaction::Army1 && faction != CardFaction::Army2) return;
        StatisticsTable& table = faction == CardFaction::Army2 ? enemyBattleData : ownBattleData;
        table.TryAdd(name, NewStatistics());
        return;
    }
    // Outside duels `name` and `faction` are ignored and the whole army list is walked.
    for (const auto& [bid, army] : BattleLogic::ArmyManager::Inst().AllArmies()) {
        const BattleLogic::ArmyBaseModel* model = army ? army->model() : nullptr;
        if (!model || model->CardType != ::CardType::Hero) continue;
        StatisticsTable& table = model->Faction == CardFaction::Army1 ? ownBattleData : enemyBattleData;
        // The form index keeps heroes of the same name apart: "Ann" at index 2 becomes "Ann_2".
        table.TryAdd(model->Name + "_" + std::to_string(model->FormIndex), NewStatistics());
    }
}

// Reads the row directly instead of through GetInfo, which keeps the method const and lets a row
// that BattleInfo cannot parse still lead to its map.
std::optional<std::string> BattleModule::GetMapIdByBattleId(const std::string& battleId) const {
    auto& db = ZRSqlite::inst();
    ZRSqliteRowPtr row = db.SqlQueryOne("select * from t_adv_battle_info where id = ?", {battleId});
    if (!row) return std::nullopt;
    const std::string* itemId = row->Find("itemId");
    // A filled itemId decides the matter: if it has no map item, the result is none and the
    // missions are not tried.
    if (itemId && !itemId->empty()) {
        LogicCache::RowList items = LogicCache::GetMapItemListConfig(*itemId);
        if (!items || items->empty()) return std::nullopt;
        const std::string* mapId = items->front()->Find("mapId");
        if (!mapId) return std::nullopt;
        return *mapId;
    }
    // Containment, as the mission table writes it: the id "12" also finds ",123".
    ZRSqliteRowPtr mission =
        db.SqlQueryOne("select itemId from t_mission_info where instr(mission, ?) > 0", {"," + battleId});
    if (!mission) return std::nullopt;
    ZRSqliteRowPtr mapItem = db.CacheQueryOne("t_map_item_info", "id", (*mission)["itemId"]);
    const std::string* mapId = mapItem ? mapItem->Find("mapId") : nullptr;
    if (!mapId) return std::nullopt;
    return *mapId;
}

void BattleModule::GetBattlePlayers(const std::string& playerIds, CallBackBattlePlayerModel cbSuccess,
                                    std::function<void()> cbError) {
    // cbError is copied here because the failure callback below takes the original by move; both
    // paths need their own.
    auto onSuccess = [cbSuccess = std::move(cbSuccess), cbError](const eng::Json& data) {
        std::vector<std::shared_ptr<BattleLogic::BattlePlayer>> players;
        try {
            const eng::Json& list = data.at("dataList");
            if (!list.is_array()) throw eng::FormatError("dataList is no list");
            // One unreadable entry fails the whole reply: with three players and a bad second one,
            // cbError runs and the first player is dropped too.
            for (const auto& item : list) players.push_back(BattleLogic::BattlePlayer::ParseDic(item));
        } catch (const std::exception& e) {
            eng::log::error(std::string(kBattlePlayers) + " reply cannot be read: " + eng::exception_text(e));
            if (cbError) cbError();
            return;
        }
        // Called outside the try block, so an exception from the caller's own code is not reported
        // as an unreadable reply.
        if (cbSuccess) cbSuccess(std::move(players));
    };
    RpcClient::inst()->RpcWait(kBattlePlayers, {{"player_ids", playerIds}}, std::move(onSuccess),
                               [cbError = std::move(cbError)](const std::string& error) {
                                   eng::log::error(error);
                                   if (cbError) cbError();
                               });
}
