// The game modes' answers as the server could send them, the first byte
// picking the reader: the arena's player, battle record and mission records,
// the endless cave's tile records (a refresh that does not read changes
// nothing), the expedition's battle tiles (one bad entry is none, never a
// failure) and the territory's player state and eras. Every reader reads or
// refuses with the system's error.
#include "framework/ZRJson.h"
#include "fuzz/fuzz_support.h"
#include "modes/TerritoryHelper.h"
#include "modes/arena/ArenaRecords.h"
#include "modes/endless_cave/EndlessCaveTileData.h"
#include "modes/expedition/ExpeditionRecords.h"
#include "modes/territory/TerritoryData.h"

namespace {

// What a cave tile shows, to tell whether a refused refresh changed it.
std::string CaveState(const EndlessCaveTileData& t) {
    std::string s = std::to_string(t.TileId()) + "|" + t.ClumpItemId() + "|" + std::to_string(t.IsVisible()) +
                    std::to_string(t.IsExcavated()) + std::to_string(t.IsDisabled()) + "|" +
                    t.StaticId().value_or("-") + "|" + t.ItemId().value_or("-");
    for (int32_t n : t.NeighborTileArr()) s += "," + std::to_string(n);
    return s;
}

void Cave(const eng::Json& record) {
    std::shared_ptr<EndlessCaveTileData> tile;
    zr_fuzz::guarded([&] { tile = EndlessCaveTileData::Parse(record, {1, 2, 3}, 4, false); });
    zr_fuzz::guarded([&] { (void)EndlessCaveTileData::Parse(record, {}, 10, true); });
    if (!tile) return;
    // Each value in turn replaced by one of another kind.
    if (!record.is_object()) return;
    for (const auto& [key, value] : record.items()) {
        eng::Json changed = record;
        changed[key] = value.is_string() ? eng::Json(12) : eng::Json("x");
        const std::string was = CaveState(*tile);
        try {
            tile->RefreshData(changed);
        } catch (const eng::Exception&) {
            if (CaveState(*tile) != was) zr_fuzz::fail("a cave refresh that does not read changed the tile");
        }
    }
}

}  // namespace

void zr_fuzz::init() { quiet_engine(); }

void zr_fuzz::seeds(Seeds& out) {
    const auto seed = [&](std::string name, char kind, const char* json) { out.add(std::move(name), kind + std::string(json)); };
    seed("arena player", 0, R"({"playerId":"p3","nickName":"丙","rank":3,"trophy":1200,"faceId":"2","level":12,"isRobot":false})");
    seed("arena record", 0, R"({"battleId":"b1","isWin":true,"rankChange":-2,"time":1700000000,"enemyPlayerInfo":{"playerId":"p2"}})");
    seed("arena mission", 0, R"({"missionId":"1","progress":3,"target":5,"isGetAward":"False"})");
    seed("cave tile", 1, R"({"tileId":533,"type":1,"isVisible":true,"isExcavated":false,"staticId":"7","itemId":"3","clumpItemId":"c"})");
    seed("cave battle", 1, R"({"tileId":8,"type":3,"isVisible":"True","isExcavated":0,"battleId":"10501"})");
    seed("expedition tile", 2, R"({"tileId":"5_5","isKilled":false,"isVisible":true,"isGetAward":"false",
        "playerBattleInfo":{},"remainHpDic":{"1001":0.5},"remainCdDic":{}})");
    seed("territory", 3, R"({"territoryId":3,"state":1,"occupyTime":5,"dynastyList":[{"dynastyId":"1","isFirst":"TRUE"}]})");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::optional<eng::Json> parsed = zr_fuzz::json(zr_fuzz::text(data + 1, size - 1));
    if (!parsed) return 0;
    const eng::Json& record = *parsed;
    switch (data[0] % 4) {
        case 0:
            zr_fuzz::guarded([&] { (void)ArenaPlayerData::Parse(record); });
            zr_fuzz::guarded([&] { (void)ArenaBattleRecordData::Parse(record); });
            zr_fuzz::guarded([&] { (void)ArenaMissionData::Parse(record); });
            break;
        case 1: Cave(record); break;
        case 2:
            (void)ExpeditionBattleTileInfo::TryCreate(record);
            zr_fuzz::guarded([&] { (void)ExpeditionBattleTileInfo::ReadFlag(record, "isKilled"); });
            break;
        default:
            zr_fuzz::guarded([&] { (void)TerritoryDynData::Parse(record); });
            if (record.is_object())
                if (auto it = record.find("dynastyList"); it != record.end() && it->is_array())
                    for (const eng::Json& era : *it) zr_fuzz::guarded([&] { DynastyData{era}; });
            break;
    }
    return 0;
}
