/*
 * Builds a config database and server replies for the endless cave, then drives the module through
 * them. The table builders fill CaveTables, whose Tables() turns the rows into config tables.
 * Tile, Tiles, Block and Reply nest into the JSON that answers a read of the run. CaveTest opens
 * the database first, then creates and registers the module and connects; Load queues one reply,
 * asks the module for its data and waits for a callback. Rows meant to differ from the defaults
 * have to be changed before the tables are written.
 */
#pragma once
// What the endless-cave tests share: the cave's tables (editable before
// Open), the language fixture, the server's state block and tile records,
// and the module loaded from replies of the real game server.
#include <optional>
#include <string>
#include <vector>

#include "framework/HotBehaviour.h"
#include "framework/Modules.h"
#include "modes/endless_cave/EndlessCaveModule.h"
#include "player/ResourceData.h"
#include "tests/net/rpc_fixture.h"
#include "tests/support/config_db.h"

namespace cave_testing {

using testing_support::Cells;
using Rule = testing_support::GameServerPeer::Rule;
namespace cave_cmd = endless_cave_commands;

// Every boss row id 1..10 on its floor, none with a boss but floor 5; the
// rows of floors 8, 9 and 10 loop with the bosses "L0", "L1", "L2".
inline std::vector<Cells> BossRows() {
    // The bossId texts equal ids in CaveTables::battles, so renaming one side breaks the link.
    // Floor 9 gives 9 - 8 = 1 and so "L1".
    std::vector<Cells> rows;
    for (int floor = 1; floor <= 10; ++floor) {
        std::string boss = floor == 5 ? "B5" : "";
        if (floor >= 8) boss = "L" + std::to_string(floor - 8);
        rows.push_back({{"id", std::to_string(floor)},
                        {"floorNum", std::to_string(floor)},
                        {"bossId", boss},
                        {"isLoop", floor >= 8 ? "1" : "0"}});
    }
    return rows;
}

// Costs and awards are flat runs of type, id and count: "5,2,5,5,3,2" means five of resource 5/2
// (Gold) and two of 5/3 (Wood). Several rows may share a floor, so the id is passed apart from it.
inline Cells Difficulty(const std::string& id, const std::string& floor, const std::string& bonus = "0.1") {
    return {{"id", id},
            {"floorNum", floor},
            {"commonDealAwardBonus", bonus},
            {"bossDealAwardBonus", "0.05"},
            {"commonDealCostRes", "5,2,5,5,3,2"},
            {"bossDealCostRes", "5,2,9"},
            {"commonBattleAward", "5,2,7"},
            {"bossBattleAward", "5,3,8"},
            {"commonLevelBonus", "5"},
            {"commonCardStar", "2"},
            {"commonEquipRarity", "1"},
            {"bossLevelBonus", "8"},
            {"bossCardStar", "3"},
            {"bossEquipRarity", "2"}};
}

// The texts are derived from the id, so a test can tell from a shown name which row was picked.
// The id must stay the first cell, because Tables() reads it by position.
inline Cells Battle(const std::string& id, const std::string& deal = "5,2,5") {
    return {{"id", id},
            {"battleId", "b" + id},
            {"talkerHead", "head" + id},
            {"talkerName", "name" + id},
            {"talkContent", "talk" + id},
            {"dealOptionContent", "deal"},
            {"battleOptionContent", "fight"},
            {"commonDealAward", deal},
            {"bossDealAward", "5,2,4"}};
}

// A comma goes before each id except the first, when the text is still empty: Nine(1) gives
// "1,2,3,4,5,6,7,8,9", the same ids as the default tiles of Block.
inline std::string Nine(int first) {
    std::string text;
    for (int id = first; id < first + 9; ++id) text += (text.empty() ? "" : ",") + std::to_string(id);
    return text;
}

// One vector of rows per table, open to edits. Tables() reads the vectors when it is called, so an
// edit made later doesn't show in the list it returned.
struct CaveTables {
    // The ranges 0, 1 to 5 and 6 to 10 neither overlap nor leave a gap. Floor 0 has a map but no
    // available tiles.
    std::vector<Cells> floors{
        {{"id", "1"}, {"minFloor", "0"}, {"maxFloor", "0"}, {"mapId", "300"}, {"mapAvailableTiles", ""}},
        {{"id", "2"}, {"minFloor", "1"}, {"maxFloor", "5"}, {"mapId", "301"}, {"mapAvailableTiles", Nine(1)}},
        {{"id", "3"}, {"minFloor", "6"}, {"maxFloor", "10"}, {"mapId", "302"}, {"mapAvailableTiles", Nine(1)}}};
    // Floor 5 has two rows, d5 and d5b, so a lookup by floor alone is ambiguous there. Floors 2 to
    // 4 and 6 to 9 have no row of their own.
    std::vector<Cells> difficulty{Difficulty("d1", "1"), Difficulty("d5", "5"), Difficulty("d5b", "5"),
                                  Difficulty("d10", "10")};
    std::vector<Cells> bosses = BossRows();
    // r1 pays two resources in one text, and r9 leaves its rarity empty to cover a row without
    // one.
    std::vector<Cells> res{{{"id", "r0"}, {"rarity", "0"}, {"award", "5,2,10"}},
                           {{"id", "r1"}, {"rarity", "1"}, {"award", "5,2,10,5,3,1"}},
                           {{"id", "r2"}, {"rarity", "2"}, {"award", "5,3,2"}},
                           {{"id", "r9"}, {"rarity", ""}, {"award", "5,2,1"}}};
    // The c rows stand for ordinary choices, and c3 and c10 pay 3 and 10 where the default is 5.
    // The other four answer the boss ids of BossRows.
    std::vector<Cells> battles{Battle("c1"), Battle("c3", "5,2,3"), Battle("c10", "5,2,10"), Battle("B5"),
                               Battle("L0"), Battle("L1"), Battle("L2")};
    // Row order gives floors 10, 5, 9, id order gives 10, 9, 5 and floor order 5, 9, 10. The three
    // differ, so a test can tell which sorting was applied.
    std::vector<Cells> books{{{"id", "1"}, {"floorNum", "10"}, {"award", "5,2,100"}, {"showBig", "0"}},
                             {{"id", "3"}, {"floorNum", "5"}, {"award", "5,3,50"}, {"showBig", "1"}},
                             {{"id", "2"}, {"floorNum", "9"}, {"award", "5,2,90"}, {"showBig", "0"}}};

    std::vector<testing_support::ConfigTable> Tables() const {
        using testing_support::ConfigTable;
        std::vector<Cells> battleInfo;
        // Each choice battle gets its battle info row here, so a battle added to the vector needs
        // no second edit. For "c1" the id becomes "bc1", the same text Battle() writes as
        // battleId.
        for (const auto& row : battles) battleInfo.push_back({{"id", "b" + row[0].second}, {"itemId", "i" + row[0].second}});
        return {ConfigTable::FromCells("t_endless_cave_floor_config", floors),
                ConfigTable::FromCells("t_endless_battle_difficulty", difficulty),
                ConfigTable::FromCells("t_endless_boss", bosses),
                ConfigTable::FromCells("t_endless_cave_res", res),
                ConfigTable::FromCells("t_endless_cave_choice_battle", battles),
                ConfigTable::FromCells("t_adv_battle_info", battleInfo),
                ConfigTable::FromCells("t_endless_award_book", books),
                ConfigTable::FromCells("t_map_item_info", {{{"id", "7000010"}, {"name", "mine"}}}),
                ConfigTable::FromCells("t_resourece_info",
                                       {{{"r_type", "5"}, {"r_id", "2"}, {"name", "Gold"}, {"rarity", "1"}, {"desc", ""}, {"img", ""}},
                                        {{"r_type", "5"}, {"r_id", "3"}, {"name", "Wood"}, {"rarity", "1"}, {"desc", ""}, {"img", ""}}}),
                testing_support::CommonConfig()};
    }
};

// A server tile record.
inline eng::Json Tile(int id, int type = 0, eng::Json staticId = nullptr, bool visible = true, bool excavated = false,
                      bool disabled = false) {
    // A staticId left at its default becomes a JSON null, not an empty text.
    return {{"type", type},          {"tileId", id},           {"staticId", std::move(staticId)},
            {"isVisible", visible},  {"isExcavated", excavated}, {"isDisabled", disabled},
            {"clumpId", "7000100"}};
}

// Plain covered tiles of these ids.
inline eng::Json Tiles(const std::vector<int>& ids) {
    // Starting from an explicit array keeps the result an array even when no ids are given.
    eng::Json list = eng::Json::array();
    for (int id : ids) list.push_back(Tile(id));
    return list;
}

// The state block of a run on `floor` with the tiles 1..9 covered.
inline eng::Json Block(int floor, eng::Json tiles = Tiles({1, 2, 3, 4, 5, 6, 7, 8, 9})) {
    // Current and highest floor are set to the same number; a test that needs them apart must
    // change the block before wrapping it in Reply.
    return {{"maxFloorNum", floor},    {"curFloorNum", floor},  {"isPlayerDead", false}, {"isNpcTipsFinished", false},
            {"boxIsOpen", false},      {"bossIsKilled", false}, {"bossIsVisible", true}, {"reviveCount", 0},
            {"clumpAwardList", eng::Json::array({"5,2,3"})},    {"clumpTiles", std::move(tiles)}};
}

inline eng::Json Reply(eng::Json block) { return {{"playerEndlessCaveData", std::move(block)}}; }

inline eng::Json MapRecord(const std::string& id) {
    return {{"id", id},         {"toggles", eng::Json::array()}, {"tiles", ""},      {"records", eng::Json::array()},
            {"player", eng::Json::object()}, {"awardRecords", ""}, {"findCatNum", 0}, {"findMuseumNum", 0}};
}

// The flags here are the texts "false", unlike the real booleans in Block.
inline eng::Json PlayerInfo(int tile) {
    return {{"playerId", "me"}, {"locationTileId", tile}, {"isTeamLeader", "false"}, {"isInTeam", "false"},
            {"isInBattle", "false"}};
}

// Tests derive from this and work on `cave` through Load, LoadFloor and TileOf. The tables are
// filled when the fixture is constructed, so a derived class can edit them before calling this
// SetUp.
class CaveTest : public net_testing::RpcTest {
protected:
    void SetUp() override {
        RpcTest::SetUp();
        UtilResManagerFrame::CreateInstance();
        // Texts resolve to "L" plus their key, so tests can expect "L138" without a real language
        // table. Keys 136 and 137 also get a {0} placeholder, for texts that are formatted with a
        // value.
        HotBehaviour::SetLanguageLookup([](const std::string& key) {
            return "L" + key + (key == "136" || key == "137" ? "({0})" : "");
        });
        // The database has to be open before the module is created and the connection made.
        Open();
        cave = std::make_shared<EndlessCaveModule>();
        Modules::Add(EndlessCaveModule::Command, cave);
        Connect();
        // Messages logged during the set-up are dropped, so that a test counts its own alone.
        log->clear();
    }

    void Open() { testing_support::OpenConfigDb(device_root / "config.sqlite", tables.Tables()); }

    // Reads the run from `reply`: true when `finished` ran, false when `failed` did.
    std::optional<bool> Load(const eng::Json& reply, bool backToCampsite = false) {
        // The reply must be queued before the request goes out.
        peer.reply_once(cave_cmd::kGetPlayerEndlessCaveData, Rule(Rule::Kind::Now, "", reply));
        // Empty means that neither callback has run. The wait below is an EXPECT, so a timeout is
        // reported and still returns the empty value.
        std::optional<bool> done;
        cave->GetPlayerEndlessCaveData([&] { done = true; }, backToCampsite, [&] { done = false; });
        EXPECT_TRUE(pump_until([&] { return done.has_value(); }));
        EXPECT_EQ(OpenBoxes(), 0);
        return done;
    }
    // Comparing the optional with true makes both a failed read and a timeout come out as false.
    bool LoadFloor(int floor, eng::Json tiles = Tiles({1, 2, 3, 4, 5, 6, 7, 8, 9})) {
        return Load(Reply(Block(floor, std::move(tiles)))) == true;
    }

    // Throws for an unknown id, since a function returning a reference can't leave through a fatal
    // assertion.
    const EndlessCaveTileData& TileOf(int id) const {
        const auto* tile = cave->CurFloorCaveTileDataDic().Find(id);
        if (!tile) throw std::runtime_error("no tile " + std::to_string(id));
        return **tile;
    }

    CaveTables tables;
    std::shared_ptr<EndlessCaveModule> cave;
};

}  // namespace cave_testing
