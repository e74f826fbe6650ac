#pragma once
// The endless cave: the client's copy of the player's run (floors, reset time,
// death and revival, the floor's box and boss, its configuration rows, map
// record and tile records, the box awards and the award book) and every cave
// request that reads or changes it without scene animation.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/ZRSqlite.h"
#include "engine/json.h"
#include "framework/BattleEvent.h"
#include "framework/ModuleBase.h"
#include "framework/ZRCallBack.h"
#include "framework/ZRCollections.h"
#include "modes/endless_cave/EndlessCaveTileData.h"
#include "player/ResourceData.h"

class TilemapData;

namespace endless_cave_commands {
inline constexpr const char* kGetPlayerEndlessCaveData = "main.logic_endless_cave.on_GetPlayerEndlessCaveData";
inline constexpr const char* kBackToCampsite = "backToCampsite";
inline constexpr const char* kDigCommonTile = "main.logic_endless_cave.on_DigCommonTile";
inline constexpr const char* kTileIdList = "tileIdList";
inline constexpr const char* kHideMine = "main.logic_endless_cave.on_HideMine";
inline constexpr const char* kMineTileId = "mineTileId";
inline constexpr const char* kUpdateTileData = "updateTileData";
inline constexpr const char* kPurchaseSkipBattle = "main.logic_endless_cave.on_PurchaseSkipBattle";
inline constexpr const char* kTileId = "tileId";
inline constexpr const char* kIsBoss = "isBoss";
inline constexpr const char* kStaticId = "staticId";
inline constexpr const char* kLackRes = "lackRes";
inline constexpr const char* kNewTileData = "newTileData";
inline constexpr const char* kSubRes = "subRes";
inline constexpr const char* kHideBattle = "main.logic_endless_cave.on_HideBattle";
inline constexpr const char* kFinishedNpcDialogAfterDead = "main.logic_endless_cave.on_FinishedNpcDialogAfterDead";
inline constexpr const char* kGetAwardReceivedRecord = "main.logic_endless_cave.on_GetAwardReceivedRecord";
inline constexpr const char* kRecordDic = "recordDic";
inline constexpr const char* kReceiveFloorAward = "main.logic_endless_cave.on_ReceiveFloorAward";
inline constexpr const char* kFloorId = "floorId";
inline constexpr const char* kAwardRecord = "awardRecord";
inline constexpr const char* kConditionNotMet = "conditionNotMet";
inline constexpr const char* kAddRes = "addRes";
inline constexpr const char* kUseMissile = "main.logic_endless_cave.on_UseMissile";
inline constexpr const char* kUseBomb = "main.logic_endless_cave.on_UseBomb";
inline constexpr const char* kTargetTileId = "targetTileId";
inline constexpr const char* kMissileTileId = "missileTileId";
// The state block of every reply that carries the run.
inline constexpr const char* kPlayerEndlessCaveData = "playerEndlessCaveData";
inline constexpr const char* kNextResetTime = "nextResetTime";
inline constexpr const char* kMap = "map";
inline constexpr const char* kPlayerInfo = "playerInfo";
inline constexpr const char* kMaxFloorNum = "maxFloorNum";
inline constexpr const char* kCurFloorNum = "curFloorNum";
inline constexpr const char* kIsPlayerDead = "isPlayerDead";
inline constexpr const char* kIsNpcTipsFinished = "isNpcTipsFinished";
inline constexpr const char* kBoxIsOpen = "boxIsOpen";
inline constexpr const char* kBossIsKilled = "bossIsKilled";
inline constexpr const char* kBossIsVisible = "bossIsVisible";
inline constexpr const char* kReviveCount = "reviveCount";
inline constexpr const char* kClumpAwardList = "clumpAwardList";
inline constexpr const char* kClumpTiles = "clumpTiles";
// A claim record of an award-book entry.
inline constexpr const char* kIsBossKilled = "isBossKilled";
inline constexpr const char* kIsReceived = "isReceived";
}  // namespace endless_cave_commands

// One entry of the award book (t_endless_award_book): the floor range it
// pays for, its award and its claim state.
class EndlessCaveFloorAwardData {
public:
    // From the entry's row and the row before it (none for the first); throws
    // when a row does not read or the boss rule cannot place the floor.
    EndlessCaveFloorAwardData(const ZRSqliteRowPtr& preFloorData, const ZRSqliteRowPtr& curFloorData);
    // Reads "isBossKilled" and "isReceived"; throws and changes nothing when
    // the record does not read.
    void RefreshAwardData(const eng::Json& awardReceiveData);

    int32_t ID() const { return id; }
    int32_t MINFloor() const { return minFloor; }
    int32_t MAXFloor() const { return maxFloor; }
    const std::shared_ptr<::AwardData>& AwardData() const { return awardData; }
    bool ShowBigAwrad() const { return showBigAwrad; }
    int32_t BookAwardFloor() const { return bookAwardFloor; }
    bool IsBossKilled() const { return isBossKilled; }
    bool IsReceived() const { return isReceived; }
    bool NeedKillBoss() const { return needKillBoss; }

private:
    int32_t id = 0;
    int32_t minFloor = 0;
    int32_t maxFloor = 0;
    std::shared_ptr<::AwardData> awardData;
    bool showBigAwrad = false;
    int32_t bookAwardFloor = 0;
    bool isBossKilled = false;
    bool isReceived = false;
    bool needKillBoss = false;
};

// Entries cross the award book's segment arguments boxed.
template <>
struct eng::rt::BoxedName<EndlessCaveFloorAwardData> {
    static std::string full_name() { return "EndlessCaveFloorAwardData"; }
};

class EndlessCaveModule : public EmptyModule {
    ZR_MODULE(EndlessCaveModule)

public:
    using TileDic = ZRCollections::OrderedMap<int32_t, std::shared_ptr<EndlessCaveTileData>>;
    using FloorAwardList = std::vector<std::shared_ptr<EndlessCaveFloorAwardData>>;
    // A battle deal's outcome: whether it succeeded, and the reply (an empty
    // map when it failed).
    using DealCallback = eng::Delegate<void(bool ok, const eng::Json& reply)>;

    // Set by the cave battle dialog before a battle starts; the scene reads
    // and clears it when it enters.
    bool isBackFromBattle = false;
    // Raised after a claim updated the award-book entries.
    BattleLogic::Event<> OnFloorAwardUpdate;

    // A floor map of the cave: a row of t_endless_cave_floor_config has it.
    static bool CheckIsInEndless(const std::string& mapId);

    // The boss of floor n: the row of that id up to the table's last floor,
    // beyond it the loop rows in turn. Empty when the floor has no boss;
    // throws when no row places the floor.
    static std::string GetBossIdOfFloor(int32_t floorNum);
    // Of the t_endless_battle_difficulty rows in table order, the first with
    // the greatest floorNum not above the floor; none when every row is above.
    static ZRSqliteRowPtr FindDifficultyRow(int32_t floorNum);

    // The floor refresh of a reply that carries the cave state. All or
    // nothing: a reply that cannot be applied changes nothing, logs one error
    // naming what is missing and gives false.
    bool RefreshCurFloorData(const eng::Json& reply);
    // Rebuilds the tile dictionary of the current floor from server tile
    // records; on failure the old dictionary stays and the error is thrown.
    void ProcessTileData(const eng::Json& tileDataObjList);

    // Requests. A server error is logged and leaves the state as it was.
    // `finished` runs after the floor refresh; `failed` (when given) on an
    // error or a reply that cannot be applied.
    void GetPlayerEndlessCaveData(ZRCallBackVoid finished, bool backToCampsite, ZRCallBackVoid failed = {});
    // The callback says whether the dig was applied.
    void DigClump(const std::vector<int32_t>& digTileIdList, ZRCallBackBool finishedCb);
    // `finishedCb` runs after the reply, an error or a reply that cannot be applied.
    void HideMine(int32_t mineTileId, ZRCallBackVoid finishedCb);
    void BattleDeal(const std::shared_ptr<EndlessCaveBattleTileData>& battleTileData, int32_t tileId,
                    DealCallback finishedCb);
    void HideBattle(int32_t tileId, ZRCallBackVoid finishedCb);
    // Marks the tips done at once; the server gets told without a reply.
    void FinishNpcDeadTips();
    // Rebuilds the award-book entries, then reads their claim records; on
    // success `finishedCb`, else `failed` (when given): the entries cannot be
    // built, the request errs or its reply cannot be applied.
    void GetEndlessCaveAwardBookData(ZRCallBackVoid finishedCb, ZRCallBackVoid failed = {});
    // Claims an entry; on success the entries update, OnFloorAwardUpdate is
    // raised and `finishedCb` gets the reply. An error is only logged.
    void ReceiveBookAward(int32_t floorId, ZRCallBackobject finishedCb);

    const FloorAwardList& FloorAwardDataList() const { return floorAwardDataList; }
    int32_t NextResetTime() const { return state.nextResetTime; }
    int32_t CurFloorNum() const { return state.curFloorNum; }
    int32_t CurMaxFloor() const { return state.curMaxFloor; }
    bool BoxIsOpen() const { return state.boxIsOpen; }
    const std::shared_ptr<EndlessCaveBattleTileData>& BossData() const { return state.bossData; }
    bool NeedKillBoss() const { return state.bossData != nullptr; }
    bool BossIsKilled() const { return state.bossIsKilled; }
    bool IsNpcTipsFinished() const { return state.isNpcTipsFinished; }
    bool BossIsVisible() const { return state.bossIsVisible; }
    bool IsPlayerDead() const { return state.isPlayerDead; }
    int32_t ReviveCount() const { return state.reviveCount; }
    const ZRSqliteRowPtr& CurFloorConfig() const { return state.curFloorConfig; }
    const AwardList& ClumpAwardList() const { return state.clumpAwardList; }
    const std::shared_ptr<TilemapData>& CurMapData() const { return state.curMapData; }
    const TileDic& CurFloorCaveTileDataDic() const { return state.curFloorCaveTileDataDic; }
    const ZRSqliteRowPtr& CurFloorDifficultyConfig() const { return state.curFloorDifficultyConfig; }

    // A neighbour's record for the grid queries; none, logged once per tile
    // id and floor, when the server sent no record for it.
    const EndlessCaveTileData* FindNeighborTile(int32_t tileId);

private:
    // Everything a reply can change, read whole before it is committed.
    struct RunState {
        int32_t nextResetTime = 0;
        int32_t curFloorNum = 0;
        int32_t curMaxFloor = 0;
        bool boxIsOpen = false;
        std::shared_ptr<EndlessCaveBattleTileData> bossData;
        bool bossIsKilled = false;
        bool isNpcTipsFinished = false;
        bool bossIsVisible = false;
        bool isPlayerDead = false;
        int32_t reviveCount = 0;
        ZRSqliteRowPtr curFloorConfig;
        AwardList clumpAwardList;
        std::shared_ptr<TilemapData> curMapData;
        TileDic curFloorCaveTileDataDic;
        ZRSqliteRowPtr curFloorDifficultyConfig;
    };

    // The next state for a reply; throws when the reply cannot be applied.
    RunState ReadReply(const eng::Json& reply) const;
    // The tile records of `list` on the grid of `floorConfig`'s tiles.
    TileDic BuildTileDic(const eng::Json& list, const ZRSqliteRowPtr& floorConfig, int32_t floorNum) const;
    // The record of `tileId` to refresh; throws without one.
    std::shared_ptr<EndlessCaveTileData> TileToRefresh(int32_t tileId) const;
    // Every entry's claim record out of `records` (keyed by entry id), read
    // whole before any entry changes; throws when one is missing.
    void RefreshAwardRecords(const eng::Json& records);
    std::weak_ptr<EndlessCaveModule> Weak();

    RunState state;
    FloorAwardList floorAwardDataList;
    // Tile ids without a record already logged, with their floor.
    std::set<std::pair<int32_t, int32_t>> missingNeighbors;
    // Tile lists of another than a square length already logged.
    mutable std::set<std::string> unevenGrids;
};
ZR_MODULE_MEMBERS(EndlessCaveModule)
