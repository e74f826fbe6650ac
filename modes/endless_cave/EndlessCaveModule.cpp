/*
 * Keeps the client's copy of an endless-cave run and of the award book, and sends the requests
 * that change them. Replies that carry a whole floor go through RefreshCurFloorData, where
 * ReadReply builds a complete new RunState that replaces the old one only if all of it could be
 * read; the hide and skip-battle replies change single records of the current state. Award entries
 * are built from the local tables first and get their claim flags from the server afterwards, so
 * GetEndlessCaveAwardBookData must run before a claim's reply finds entries to update. Callbacks
 * hold the module weakly, and CaveApply logs what a reply's handling throws.
 */
#include "modes/endless_cave/EndlessCaveModule.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "framework/LogicUtils.h"
#include "framework/ZRJson.h"
#include "net/RpcClient.h"
#include "player/AdvPlayerData.h"
#include "player/AwardData.h"
#include "player/ResourceSystem.h"
#include "tilemap/TilemapData.h"
#include "ui/core/UIRoot.h"

namespace {

namespace cave_cmd = endless_cave_commands;
namespace cave_rd = endless_cave_read;

// The campsite tile a player entering from the map or the post stands on.
constexpr int32_t kCaveCampsiteTileId = 532;

void CaveError(const std::string& what) { eng::log::error("EndlessCaveModule: " + what); }

// A failure whose own message is logged already, word for word.
struct CaveLoggedError : eng::Exception {
    explicit CaveLoggedError(std::string message) : eng::Exception("KeyNotFoundException", std::move(message)) {}
};

// A server error of a request, logged with its command.
ZRCallBackString CaveRequestError(const char* command) {
    // The lambda keeps the pointer and not a copy of the text, so command must outlive the
    // request; string constants do.
    return [command](const std::string& error) { CaveError(std::string(command) + " error: " + error); };
}

// Runs a reply's handling; false, logged once, when it throws.
template <class F>
bool CaveApply(const char* command, F&& handle) {
    try {
        // Nothing is rolled back when handle throws, so a handler that must be all or nothing has
        // to read everything before it stores anything.
        handle();
        return true;
    } catch (const CaveLoggedError&) {
        // This handler stands before the general one, which would log the same message a second
        // time.
        return false;
    } catch (const std::exception& e) {
        CaveError(std::string(command) + ": " + e.what());
        return false;
    }
}

int32_t CaveCellInt(const ZRSqliteRow& row, const char* column) {
    const std::string& text = row[column];
    try {
        return eng::cs::parse_int32(text);
    } catch (const eng::Exception&) {
        // Rethrown with the column's name and text, so the log shows which cell of the
        // configuration is bad.
        throw eng::FormatError(std::string(column) + " is no integer: " + text);
    }
}

// The integer in "maxFloorNum" of a one-row maximum query.
int32_t CaveMaxFloorNum(const std::string& sql) {
    ZRSqliteRowPtr row = ZRSqlite::inst().SqlQueryOne(sql);
    // SQLite answers Max over an empty table with one row holding NULL, so an empty table is not
    // caught here but left to CaveCellInt.
    if (!row) throw eng::KeyNotFoundError("no result of " + sql);
    return CaveCellInt(*row, "maxFloorNum");
}

bool CaveInMapOrPost() {
    auto model = UIRoot::model();
    // Without a model the player counts as being in neither.
    return model && (model->cmd == "Post" || model->cmd == "Adventure");
}

}  // namespace

// ---------------------------------------------------------------- award-book entries

EndlessCaveFloorAwardData::EndlessCaveFloorAwardData(const ZRSqliteRowPtr& preFloorData,
                                                     const ZRSqliteRowPtr& curFloorData) {
    id = CaveCellInt(*curFloorData, "id");
    // The range starts at the floor of the row before: rows with floorNum 5 and 10 give the second
    // entry 5 to 10, and the first entry starts at 0.
    minFloor = preFloorData ? CaveCellInt(*preFloorData, "floorNum") : 0;
    maxFloor = bookAwardFloor = CaveCellInt(*curFloorData, "floorNum");
    const std::string& award = (*curFloorData)["award"];
    if (!award.empty()) {
        std::optional<AwardList> awards = UtilResManager::PreviewAwardByAwardStr(award);
        if (!awards) throw eng::FormatError("award text \"" + award + "\" does not read");
        // Only the first award of the text is kept; an empty text leaves awardData as it was
        // initialised.
        if (!awards->empty()) awardData = awards->front();
    }
    showBigAwrad = (*curFloorData)["showBig"] == "1";
    // An empty boss id means the floor has no boss. GetBossIdOfFloor throws when the floor's row
    // is absent, which fails the building of this entry.
    needKillBoss = !EndlessCaveModule::GetBossIdOfFloor(maxFloor).empty();
}

void EndlessCaveFloorAwardData::RefreshAwardData(const eng::Json& awardReceiveData) {
    // Both flags are read before either is stored, so a record that does not read leaves the entry
    // unchanged.
    const bool killed = cave_rd::Bool(awardReceiveData, cave_cmd::kIsBossKilled);
    const bool received = cave_rd::Bool(awardReceiveData, cave_cmd::kIsReceived);
    isBossKilled = killed;
    isReceived = received;
}

// ---------------------------------------------------------------- configuration

bool EndlessCaveModule::CheckIsInEndless(const std::string& mapId) {
    return ZRSqlite::inst().CacheQueryOne("t_endless_cave_floor_config", "mapId", mapId) != nullptr;
}

std::string EndlessCaveModule::GetBossIdOfFloor(int32_t floorNum) {
    auto& db = ZRSqlite::inst();
    // floorNum is compared as a number: a TEXT column would put "9" after "10".
    const int32_t lastFloor =
        CaveMaxFloorNum("select Max(cast(floorNum as Integer)) as maxFloorNum from t_endless_boss");
    if (floorNum <= lastFloor) {
        // Looked up by id while the limit above comes from floorNum, so for the floors up to the
        // last one a row's id has to equal its floor number.
        ZRSqliteRowPtr row = db.SqlQueryOne("select * from t_endless_boss where id == ?", {floorNum});
        if (!row) {
            const std::string message = "t_endless_boss 中缺少第" + std::to_string(floorNum) + "层的配置";
            eng::log::error(message);
            // CaveLoggedError tells CaveApply that the message is in the log already.
            throw CaveLoggedError(message);
        }
        // May be an empty text, which the callers take as a floor without a boss.
        return (*row)["bossId"];
    }
    // Beyond the last floor the loop rows take turns. The turn starts at the
    // second row and the last row is never reached; the server counts the
    // same way, so the client keeps it.
    const ZRSqliteRows loop =
        db.SqlQuery("select * from t_endless_boss where isLoop == 1 order by cast(floorNum as Integer)", {});
    if (loop.empty())
        throw eng::KeyNotFoundError("t_endless_boss has no loop row for floor " + std::to_string(floorNum));
    // floorNum is above lastFloor here, so the remainder is not negative. With last floor 50 and
    // four loop rows, floors 51, 52 and 53 give k 1, 2 and 3 and so indexes 0, 1 and 2; floor 54
    // gives k 0 and index 0.
    const auto k = static_cast<size_t>((static_cast<int64_t>(floorNum) - lastFloor) % static_cast<int64_t>(loop.size()));
    return (*loop[k >= 1 ? k - 1 : 0])["bossId"];
}

// Finds the row with the highest floorNum that is not above the asked floor, whatever the order of
// the rows: with rows for 1, 11 and 21, floor 15 gets the row for 11. The result is null when the
// table is absent or every row lies above the floor. Of two rows with the same floorNum the first
// one wins.
ZRSqliteRowPtr EndlessCaveModule::FindDifficultyRow(int32_t floorNum) {
    ZRSqliteTable rows = ZRSqlite::inst().CacheQuery("t_endless_battle_difficulty");
    ZRSqliteRowPtr best;
    int32_t bestFloor = 0;
    if (!rows) return best;
    for (const ZRSqliteRowPtr& row : *rows) {
        const int32_t floor = CaveCellInt(*row, "floorNum");
        if (floor > floorNum) continue;
        if (!best || floor > bestFloor) {
            best = row;
            bestFloor = floor;
        }
    }
    return best;
}

// ---------------------------------------------------------------- floor refresh

bool EndlessCaveModule::RefreshCurFloorData(const eng::Json& reply) {
    // Stays empty when ReadReply throws, and the current state is then left untouched.
    std::optional<RunState> next;
    if (!CaveApply("floor refresh", [&] { next = ReadReply(reply); })) return false;
    state = std::move(*next);
    return true;
}

EndlessCaveModule::RunState EndlessCaveModule::ReadReply(const eng::Json& reply) const {
    // Starting from a copy keeps what the reply does not replace: the reset time and the map when
    // their keys are absent, and the tile records on floor 0.
    RunState next = state;
    const eng::Json& block = cave_rd::Value(reply, cave_cmd::kPlayerEndlessCaveData);
    if (!block.is_object()) throw eng::InvalidCastError("\"playerEndlessCaveData\" is no map");
    next.curMaxFloor = cave_rd::Int(block, cave_cmd::kMaxFloorNum);
    next.curFloorNum = cave_rd::Int(block, cave_cmd::kCurFloorNum);
    next.isPlayerDead = cave_rd::Bool(block, cave_cmd::kIsPlayerDead);
    next.isNpcTipsFinished = cave_rd::Bool(block, cave_cmd::kIsNpcTipsFinished);
    next.boxIsOpen = cave_rd::Bool(block, cave_cmd::kBoxIsOpen);
    next.bossIsKilled = cave_rd::Bool(block, cave_cmd::kBossIsKilled);
    next.bossIsVisible = cave_rd::Bool(block, cave_cmd::kBossIsVisible);
    next.reviveCount = cave_rd::Int(block, cave_cmd::kReviveCount);
    if (reply.contains(cave_cmd::kNextResetTime)) next.nextResetTime = cave_rd::Int(reply, cave_cmd::kNextResetTime);

    // The copy still carries the awards of the reply before, and this list replaces them instead
    // of adding to them.
    next.clumpAwardList.clear();
    const eng::Json& awards = cave_rd::Value(block, cave_cmd::kClumpAwardList);
    if (!awards.is_array()) throw eng::InvalidCastError("\"clumpAwardList\" is no list");
    for (const eng::Json& entry : awards) {
        const std::string text = entry.is_null() ? std::string() : ZRJson::ToText(entry);
        std::optional<AwardList> parsed = UtilResManager::PreviewAwardByAwardStr(text);
        if (!parsed) throw eng::FormatError("clump award \"" + text + "\" does not read");
        // One entry may hold several awards; they all go into one flat list in the reply's order.
        next.clumpAwardList.insert(next.clumpAwardList.end(), parsed->begin(), parsed->end());
    }

    if (reply.contains(cave_cmd::kMap)) {
        // A new map is made instead of rereading the old one, which the current state still points
        // to if a later step throws.
        auto map = std::make_shared<TilemapData>();
        map->Read(reply[cave_cmd::kMap]);
        if (reply.contains(cave_cmd::kPlayerInfo)) {
            AdvPlayerData player(reply[cave_cmd::kPlayerInfo]);
            if (CaveInMapOrPost() && next.curFloorNum == 0) player.LocationTileId = kCaveCampsiteTileId;
            map->player = player;
        }
        next.curMapData = std::move(map);
    }

    // This and the lookups below depend on curFloorNum, so they come after it is read from the
    // reply.
    next.curFloorDifficultyConfig = FindDifficultyRow(next.curFloorNum);

    const int32_t lastFloor =
        CaveMaxFloorNum("select Max(cast(maxFloor as Integer)) as maxFloorNum from t_endless_cave_floor_config");
    // Floors past the table use its last range: with a highest maxFloor of 100, floor 130 is
    // looked up as 100.
    const std::string floor = std::to_string(std::min(lastFloor, next.curFloorNum));
    // Both ends of a range belong to it, and the casts make the comparison numeric. The result may
    // be null; on a floor other than 0 BuildTileDic then throws and the whole refresh is dropped.
    next.curFloorConfig = ZRSqlite::inst().SqlQueryOne(
        "select * from t_endless_cave_floor_config where cast(minFloor as Integer) <= cast(? as Integer) and "
        "cast(maxFloor as Integer) >= cast(? as Integer)",
        {floor, floor});

    // Cleared first, because the copy may hold the boss of the floor before and the new floor may
    // have none.
    next.bossData = nullptr;
    if (next.curFloorNum != 0) {
        const std::string bossId = GetBossIdOfFloor(next.curFloorNum);
        if (!bossId.empty()) {
            // The boss's id comes from the tables and its visibility from the reply, so the record
            // is put together here, with tile id 0.
            const eng::Json boss{{cave_cmd::kStaticId, bossId},
                                 {"isVisible", next.bossIsVisible},
                                 {"isExcavated", true},
                                 {cave_cmd::kTileId, 0}};
            next.bossData = std::make_shared<EndlessCaveBattleTileData>(boss, next.curFloorNum, true);
        }
        // Needs the floor configuration found above, whose grid gives the tiles their neighbours.
        next.curFloorCaveTileDataDic =
            BuildTileDic(cave_rd::Value(block, cave_cmd::kClumpTiles), next.curFloorConfig, next.curFloorNum);
    }
    return next;
}

void EndlessCaveModule::ProcessTileData(const eng::Json& tileDataObjList) {
    // The old records are replaced only after the new dictionary is complete. Nothing is caught
    // here: a list that does not read throws to the caller.
    state.curFloorCaveTileDataDic = BuildTileDic(tileDataObjList, state.curFloorConfig, state.curFloorNum);
}

// Turns tile records into a dictionary by tile id and gives each tile the ids around it in the
// floor's grid, which mapAvailableTiles lists row by row. It throws on a bad record and leaves the
// members that hold the floor alone, so callers can store the result as a whole.
EndlessCaveModule::TileDic EndlessCaveModule::BuildTileDic(const eng::Json& list, const ZRSqliteRowPtr& floorConfig,
                                                           int32_t floorNum) const {
    if (!floorConfig) throw eng::KeyNotFoundError("no t_endless_cave_floor_config row for floor " + std::to_string(floorNum));
    if (!list.is_array()) throw eng::InvalidCastError("the tile records are no list");
    const std::string& tilesText = (*floorConfig)["mapAvailableTiles"];
    std::vector<std::string> ids = LogicUtils::Explode(tilesText, ",");
    // The side is the root rounded down: 49 ids make a 7 by 7 grid, and 50 ids also give 7, with
    // the last id dropped below. With no ids the side is 0, but places is then empty too, so the
    // divisions by side are not reached.
    const auto side = static_cast<size_t>(std::sqrt(static_cast<double>(ids.size())));
    if (side * side != ids.size()) {
        // Only a square grid has places: the ids past it are left out.
        if (unevenGrids.insert(tilesText).second)
            eng::log::warning("EndlessCaveModule: mapAvailableTiles holds " + std::to_string(ids.size()) +
                              " ids, not a square; the grid takes the first " + std::to_string(side * side));
        ids.resize(side * side);
    }
    // Id text -> its first place, from 0.
    std::unordered_map<std::string, size_t> places;
    // emplace does not overwrite, so an id that comes twice keeps its first place.
    for (size_t p = 0; p < ids.size(); ++p) places.emplace(ids[p], p);

    TileDic dic;
    for (const eng::Json& record : list) {
        const std::string id = cave_rd::Text(record, cave_cmd::kTileId);
        std::vector<int32_t> neighbors;
        // A record whose id is not in the grid is still kept, just without neighbours.
        if (auto found = places.find(id); found != places.end()) {
            // With side 7, place 10 is row 1, column 3. The values are signed so that row - 1 and
            // column - 1 can go to -1 at the edge and be skipped by the range check.
            const auto row = static_cast<int64_t>(found->second / side);
            const auto column = static_cast<int64_t>(found->second % side);
            const auto n = static_cast<int64_t>(side);
            // Walks the 3 by 3 block around the tile, diagonals included: up to eight neighbours,
            // three for a corner of a grid with side 2 or more.
            for (int64_t r = row - 1; r <= row + 1; ++r) {
                for (int64_t c = column - 1; c <= column + 1; ++c) {
                    if (r < 0 || c < 0 || r >= n || c >= n) continue;
                    const std::string& cell = ids[static_cast<size_t>(r * n + c)];
                    // Leaves out the tile itself and also any other cell that repeats its id.
                    if (cell == id) continue;
                    neighbors.push_back(eng::cs::parse_int32(cell));
                }
            }
        }
        auto tile = EndlessCaveTileData::Parse(record, std::move(neighbors), floorNum, false);
        // Two records for one tile reject the whole list instead of letting one silently win.
        if (!dic.TryAdd(tile->TileId(), tile))
            throw eng::ArgumentError("tile " + std::to_string(tile->TileId()) + " comes twice");
    }
    return dic;
}

// The result is borrowed from the current floor's records, which the next refresh replaces, so
// callers should not hold on to it. A missing tile gives null and is logged once for each pair of
// floor and tile.
const EndlessCaveTileData* EndlessCaveModule::FindNeighborTile(int32_t tileId) {
    if (const auto* tile = state.curFloorCaveTileDataDic.Find(tileId)) return tile->get();
    if (missingNeighbors.emplace(state.curFloorNum, tileId).second)
        CaveError("no record of neighbour tile " + std::to_string(tileId) + " on floor " +
                  std::to_string(state.curFloorNum));
    return nullptr;
}

// Unlike FindNeighborTile this throws when the tile is absent, which suits handlers that run
// inside CaveApply. It returns the stored record and not a copy, so refreshing it changes the
// current state.
std::shared_ptr<EndlessCaveTileData> EndlessCaveModule::TileToRefresh(int32_t tileId) const {
    const auto* tile = state.curFloorCaveTileDataDic.Find(tileId);
    if (!tile) throw eng::KeyNotFoundError("no record of tile " + std::to_string(tileId));
    return *tile;
}

// ---------------------------------------------------------------- requests

std::weak_ptr<EndlessCaveModule> EndlessCaveModule::Weak() {
    // Requests may be answered after the module is gone, so their callbacks lock this and do not
    // keep the module alive. The module itself must be owned by a shared_ptr.
    return std::static_pointer_cast<EndlessCaveModule>(shared_from_this());
}

void EndlessCaveModule::GetPlayerEndlessCaveData(ZRCallBackVoid finished, bool backToCampsite, ZRCallBackVoid failed) {
    // The flag is sent only when it is wanted; otherwise the request carries an empty object.
    const eng::Json data = backToCampsite ? eng::Json{{cave_cmd::kBackToCampsite, true}} : eng::Json::object();
    auto weak = Weak();
    RpcClient::inst()->RpcWait(
        cave_cmd::kGetPlayerEndlessCaveData, data,
        [weak, finished, failed](const eng::Json& reply) {
            auto self = weak.lock();
            // A module that is gone and a reply that does not read both count as failed, so each
            // answer runs at most one of the two callbacks.
            if (self && self->RefreshCurFloorData(reply)) {
                if (finished) finished();
            } else if (failed) {
                failed();
            }
        },
        [failed](const std::string& error) {
            CaveRequestError(cave_cmd::kGetPlayerEndlessCaveData)(error);
            if (failed) failed();
        });
}

void EndlessCaveModule::DigClump(const std::vector<int32_t>& digTileIdList, ZRCallBackBool finishedCb) {
    eng::Json ids = eng::Json::array();
    for (int32_t id : digTileIdList) ids.push_back(id);
    auto weak = Weak();
    RpcClient::inst()->RpcWait(
        cave_cmd::kDigCommonTile, eng::Json{{cave_cmd::kTileIdList, ids}},
        [weak, finishedCb](const eng::Json& reply) {
            auto self = weak.lock();
            // The reply carries the whole floor, so it is read like any floor refresh and not tile
            // by tile.
            const bool applied = self && self->RefreshCurFloorData(reply);
            if (finishedCb) finishedCb(applied);
        },
        [finishedCb](const std::string& error) {
            CaveRequestError(cave_cmd::kDigCommonTile)(error);
            if (finishedCb) finishedCb(false);
        });
}

// finishedCb runs whatever the outcome, also after a server error or a record that does not read.
// It tells that the request is over, not that the mine was hidden.
void EndlessCaveModule::HideMine(int32_t mineTileId, ZRCallBackVoid finishedCb) {
    auto weak = Weak();
    RpcClient::inst()->RpcWait(
        cave_cmd::kHideMine, eng::Json{{cave_cmd::kMineTileId, mineTileId}},
        [weak, mineTileId, finishedCb](const eng::Json& reply) {
            if (auto self = weak.lock())
                CaveApply(cave_cmd::kHideMine,
                          [&] { self->TileToRefresh(mineTileId)->RefreshData(cave_rd::Value(reply, cave_cmd::kUpdateTileData)); });
            if (finishedCb) finishedCb();
        },
        [finishedCb](const std::string& error) {
            CaveRequestError(cave_cmd::kHideMine)(error);
            if (finishedCb) finishedCb();
        });
}

void EndlessCaveModule::BattleDeal(const std::shared_ptr<EndlessCaveBattleTileData>& battleTileData, int32_t tileId,
                                   DealCallback finishedCb) {
    // A null battleTileData is allowed: it counts as no boss and sends a null static id.
    const bool isBoss = battleTileData && battleTileData->IsBoss();
    const eng::Json data{{cave_cmd::kTileId, tileId},
                         {cave_cmd::kIsBoss, isBoss},
                         {cave_cmd::kStaticId, battleTileData && battleTileData->StaticId() ? eng::Json(*battleTileData->StaticId())
                                                                                      : eng::Json(nullptr)}};
    auto weak = Weak();
    RpcClient::inst()->RpcWait(
        cave_cmd::kPurchaseSkipBattle, data,
        [weak, isBoss, tileId, finishedCb](const eng::Json& reply) {
            auto self = weak.lock();
            const bool applied = self && CaveApply(cave_cmd::kPurchaseSkipBattle, [&] {
                const eng::Json& subRes = cave_rd::Value(reply, cave_cmd::kSubRes);
                std::shared_ptr<EndlessCaveTileData> tile;
                const eng::Json* newTileData = nullptr;
                // Only a paid deal on an ordinary tile brings a new tile record; looking up the
                // tile for a boss or a refused deal could throw for nothing.
                if (!reply.contains(cave_cmd::kLackRes) && !isBoss) {
                    tile = self->TileToRefresh(tileId);
                    newTileData = &cave_rd::Value(reply, cave_cmd::kNewTileData);
                    // Read on a copy first, so a record that does not read changes nothing.
                    auto check = std::make_shared<EndlessCaveTileData>(*tile);
                    check->RefreshData(*newTileData);
                }
                // Comes after the checks above, so a bad tile record stops the handling before any
                // resource changes.
                ResourceSystem::DeserializeResourceByNetRst(subRes, false);
                // Resources are updated even when some were lacking, but the tile and the boss
                // stay as they are. The reply still counts as applied, so finishedCb gets true and
                // has to look for kLackRes in the reply itself.
                if (reply.contains(cave_cmd::kLackRes)) return;
                // In the other branch tile and newTileData are set, because the same two
                // conditions guarded them above.
                if (isBoss)
                    self->state.bossIsKilled = reply.contains(cave_cmd::kBossIsKilled);
                else
                    tile->RefreshData(*newTileData);
            });
            // The reply is handed on only when it was applied; otherwise the callback gets false
            // and an empty object.
            if (finishedCb) finishedCb(applied, applied ? reply : eng::Json::object());
        },
        [finishedCb](const std::string& error) {
            CaveRequestError(cave_cmd::kPurchaseSkipBattle)(error);
            if (finishedCb) finishedCb(false, eng::Json::object());
        });
}

void EndlessCaveModule::HideBattle(int32_t tileId, ZRCallBackVoid finishedCb) {
    auto weak = Weak();
    RpcClient::inst()->RpcWait(
        cave_cmd::kHideBattle, eng::Json{{cave_cmd::kTileId, tileId}},
        [weak, tileId, finishedCb](const eng::Json& reply) {
            // Here the reply itself is the tile record, while HideMine finds its record under a
            // key of the reply.
            if (auto self = weak.lock())
                CaveApply(cave_cmd::kHideBattle, [&] { self->TileToRefresh(tileId)->RefreshData(reply); });
            if (finishedCb) finishedCb();
        },
        [finishedCb](const std::string& error) {
            if (finishedCb) finishedCb();
            CaveRequestError(cave_cmd::kHideBattle)(error);
        });
}

void EndlessCaveModule::FinishNpcDeadTips() {
    // Set at once, since this request has no callback to wait for; the next floor refresh
    // overwrites it with the server's value.
    state.isNpcTipsFinished = true;
    RpcClient::inst()->RpcWithoutBack(cave_cmd::kFinishedNpcDialogAfterDead, eng::Json::object());
}

// Updates all entries or none: the records are read into copies first, and the first one that is
// absent or does not read throws before an entry changes. Records without an entry are ignored.
void EndlessCaveModule::RefreshAwardRecords(const eng::Json& records) {
    if (!records.is_object()) throw eng::InvalidCastError("the claim records are no map");
    std::vector<EndlessCaveFloorAwardData> read;
    for (const auto& entry : floorAwardDataList) {
        EndlessCaveFloorAwardData copy = *entry;
        const std::string id = std::to_string(entry->ID());
        if (!records.contains(id)) throw eng::KeyNotFoundError("no claim record of entry " + id);
        copy.RefreshAwardData(records[id]);
        read.push_back(copy);
    }
    // Assigned into the existing objects and not swapped for new ones, so everyone who holds an
    // entry sees the new flags.
    for (size_t i = 0; i < read.size(); ++i) *floorAwardDataList[i] = read[i];
}

void EndlessCaveModule::GetEndlessCaveAwardBookData(ZRCallBackVoid finishedCb, ZRCallBackVoid failed) {
    FloorAwardList entries;
    const bool built = CaveApply("award book", [&] {
        // Ordered as numbers: a TEXT column would put "9" after "10".
        const ZRSqliteRows rows =
            ZRSqlite::inst().SqlQuery("select * from t_endless_award_book order by cast(floorNum as Integer)", {});
        // Each entry takes its lower bound from the row before, so the rows must be in floor order
        // before this loop.
        for (size_t i = 0; i < rows.size(); ++i)
            entries.push_back(std::make_shared<EndlessCaveFloorAwardData>(i ? rows[i - 1] : nullptr, rows[i]));
        // Being stable, the sort leaves entries with equal floors in the order of the query.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto& a, const auto& b) { return a->BookAwardFloor() < b->BookAwardFloor(); });
    });
    if (!built) {
        if (failed) failed();
        return;
    }
    // Stored before the request because RefreshAwardRecords fills this list. If the request fails,
    // the new entries stay, with their flags not yet set from the server.
    floorAwardDataList = std::move(entries);
    auto weak = Weak();
    RpcClient::inst()->RpcWait(
        cave_cmd::kGetAwardReceivedRecord, eng::Json::object(),
        [weak, finishedCb, failed](const eng::Json& reply) {
            auto self = weak.lock();
            const bool applied =
                self && CaveApply(cave_cmd::kGetAwardReceivedRecord,
                                  [&] { self->RefreshAwardRecords(cave_rd::Value(reply, cave_cmd::kRecordDic)); });
            if (applied) {
                if (finishedCb) finishedCb();
            } else if (failed) {
                failed();
            }
        },
        [failed](const std::string& error) {
            CaveRequestError(cave_cmd::kGetAwardReceivedRecord)(error);
            if (failed) failed();
        });
}

// finishedCb runs only after the claim records were applied; a server error or a reply that does
// not read is logged and nobody is called back.
void EndlessCaveModule::ReceiveBookAward(int32_t floorId, ZRCallBackobject finishedCb) {
    auto weak = Weak();
    RpcClient::inst()->RpcWait(
        cave_cmd::kReceiveFloorAward, eng::Json{{cave_cmd::kFloorId, floorId}},
        [weak, finishedCb](const eng::Json& reply) {
            auto self = weak.lock();
            if (!self || !CaveApply(cave_cmd::kReceiveFloorAward,
                                    [&] { self->RefreshAwardRecords(cave_rd::Value(reply, cave_cmd::kAwardRecord)); }))
                return;
            // Called after the records are updated, so listeners such as the map's book badge
            // already read the new flags, and before finishedCb.
            self->OnFloorAwardUpdate.Call();
            if (finishedCb) finishedCb(reply);
        },
        CaveRequestError(cave_cmd::kReceiveFloorAward));
}
