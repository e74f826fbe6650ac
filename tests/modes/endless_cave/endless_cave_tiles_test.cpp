// The cave's tile records as a floor refresh builds them: the grid and its
// neighbours, the mine count and the flood of a safe dig, the resource and
// battle records with their floor-scaled deals.
#include <gtest/gtest.h>

#include "player/AwardData.h"
#include "tests/modes/endless_cave/cave_fixture.h"

namespace {

using namespace cave_testing;
using Ids = std::vector<int32_t>;

class CaveTilesTest : public CaveTest {
protected:
    // Floor 1's grid is `tiles` (comma-separated ids).
    void Grid(const std::string& tiles) {
        tables.floors[1][4].second = tiles;
        Open();
    }
    // ids 1..16 in a 4 x 4 grid, `special` records in place of plain ones.
    bool LoadFour(const std::map<int, eng::Json>& special) {
        std::string text;
        eng::Json list = eng::Json::array();
        for (int id = 1; id <= 16; ++id) {
            text += (text.empty() ? "" : ",") + std::to_string(id);
            auto it = special.find(id);
            list.push_back(it == special.end() ? Tile(id) : it->second);
        }
        Grid(text);
        return LoadFloor(1, list);
    }
    static eng::Json Mine(int id, bool visible = true, bool excavated = false, bool disabled = false) {
        return Tile(id, 4, "7000010", visible, excavated, disabled);
    }
};

TEST_F(CaveTilesTest, NeighboursAreTheGridCellsAroundTheTilesPlace) {
    struct Case {
        const char* grid;
        std::vector<int> records;
        std::map<int, Ids> neighbours;
    };
    // The shuffled grid places ids away from their values: mixing ids and
    // places gives other neighbours.
    const std::vector<Case> cases{
        {"1,2,3,4,5,6,7,8,9",
         {1, 2, 3, 4, 5, 6, 7, 8, 9},
         {{5, {1, 2, 3, 4, 6, 7, 8, 9}}, {1, {2, 4, 5}}, {9, {5, 6, 8}}, {2, {1, 3, 4, 5, 6}}}},
        {"37,31,39,33,35,32,38,34,36",
         {31, 32, 33, 34, 35, 36, 37, 38, 39, 99},
         {{35, {37, 31, 39, 33, 32, 38, 34, 36}}, {37, {31, 33, 35}}, {36, {35, 32, 34}}, {99, {}}}},
        // Ten ids: the first nine make the grid, the tenth has no place.
        {"1,2,3,4,5,6,7,8,9,10", {1, 5, 9, 10}, {{5, {1, 2, 3, 4, 6, 7, 8, 9}}, {10, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        Grid(c.grid);
        eng::Json list = eng::Json::array();
        for (int id : c.records) list.push_back(Tile(id));
        ASSERT_TRUE(LoadFloor(1, list));
        EXPECT_EQ(cave->CurFloorCaveTileDataDic().Count(), static_cast<int>(c.records.size()));
        for (const auto& [id, expected] : c.neighbours) EXPECT_EQ(TileOf(id).NeighborTileArr(), expected) << id;
    }
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "not a square"), 1);
    ASSERT_TRUE(LoadFloor(1, Tiles({1, 2})));
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "not a square"), 1) << "once per tile list";
}

TEST_F(CaveTilesTest, TwoRecordsOfOneTileKeepTheOldDictionary) {
    ASSERT_TRUE(LoadFloor(1));
    const auto before = cave->CurFloorCaveTileDataDic().Values();
    EXPECT_EQ(Load(Reply(Block(2, Tiles({1, 2, 3, 2})))), false);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "tile 2 comes twice"));
    EXPECT_EQ(cave->CurFloorCaveTileDataDic().Values(), before);
    EXPECT_EQ(cave->CurFloorNum(), 1);
}

TEST_F(CaveTilesTest, OnlyLiveMinesCount) {
    struct Case {
        const char* name;
        eng::Json mine;
        int count;
    };
    for (const Case& c : {Case{"live", Mine(1), 1}, Case{"hidden", Mine(1, false), 0}, Case{"dug", Mine(1, true, true), 0},
                          Case{"disabled", Mine(1, true, false, true), 0}}) {
        SCOPED_TRACE(c.name);
        eng::Json tiles = Tiles({2, 3, 4, 5, 6, 7, 8});
        tiles.push_back(c.mine);
        tiles.push_back(Mine(9));
        ASSERT_TRUE(LoadFloor(1, tiles));
        EXPECT_EQ(TileOf(5).GetMineNumInNeighborTile(), c.count + 1);
        EXPECT_EQ(TileOf(2).GetMineNumInNeighborTile(), c.count);
    }
}

TEST_F(CaveTilesTest, TheFloodOpensTheSafeRegionDepthFirst) {
    // 1  2  3  4*      * a live mine, ° a hidden one, # dug
    // 5  6  7  8
    // 9 10 11 12
    // 13# 14 15 16°
    ASSERT_TRUE(LoadFour({{4, Mine(4)}, {13, Tile(13, 0, nullptr, true, true)}, {16, Mine(16, false)}}));
    Ids dug{1};
    TileOf(1).AutoDigNeighborTile(dug);
    // 3, 7 and 8 touch the mine: added, not expanded.
    EXPECT_EQ(dug, (Ids{1, 2, 3, 5, 6, 7, 9, 10, 11, 8, 12, 15, 14}));

    Ids fromNumbered{3};
    TileOf(3).AutoDigNeighborTile(fromNumbered);
    EXPECT_EQ(fromNumbered, (Ids{3, 2, 1, 5, 6, 7, 9, 10, 11, 8, 12, 15, 14})) << "the caller decides to flood";
}

TEST_F(CaveTilesTest, ANeighbourWithoutARecordIsNoMineAndNotOpened) {
    eng::Json tiles = Tiles({1, 2, 3, 4, 5, 6, 7, 8});  // no record of 9
    ASSERT_TRUE(LoadFloor(1, tiles));
    EXPECT_EQ(TileOf(5).GetMineNumInNeighborTile(), 0);
    Ids dug{1};
    TileOf(1).AutoDigNeighborTile(dug);
    EXPECT_EQ(dug, (Ids{1, 2, 3, 5, 4, 7, 8, 6}));
    EXPECT_EQ(log->count(eng::LogLevel::Error, "neighbour tile 9 on floor 1"), 1) << "logged once";
}

TEST_F(CaveTilesTest, DealsScaleBySinglePrecisionFactorsRoundedDown) {
    struct Case {
        float bonus;
        int floor;
        int64_t count;
        int64_t scaled;
    };
    // 1.29999995f x 10 is 13 in single precision (12 when taken in double).
    for (const Case& c : {Case{0.1f, 10, 5, 10}, Case{0.05f, 10, 3, 4}, Case{0.1f, 3, 10, 13}, Case{0.1f, 0, 7, 7},
                          Case{1e30f, 100, 1000000, 0}}) {
        SCOPED_TRACE(std::to_string(c.bonus) + " " + std::to_string(c.floor) + " " + std::to_string(c.count));
        EXPECT_EQ(EndlessCaveBattleTileData::ScaleDealCount(c.bonus, c.floor, c.count), c.scaled);
    }
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "out of range"));
}

TEST_F(CaveTilesTest, ABattleRecordReadsItsRowsAndScalesOnlyTheDeal) {
    tables.difficulty.push_back(Difficulty("d3", "3"));
    Open();
    eng::Json tiles = Tiles({1, 2, 4, 5, 6, 7, 8, 9});
    tiles.push_back(Tile(3, 3, "c10"));
    ASSERT_TRUE(LoadFloor(3, tiles));
    const auto* battle = dynamic_cast<const EndlessCaveBattleTileData*>(&TileOf(3));
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->TileType(), EndlessCaveTileType::ChoiceBattle);
    EXPECT_EQ(battle->StaticId(), "c10");
    EXPECT_FALSE(battle->IsBoss());
    EXPECT_EQ(battle->BattleId(), "bc10");
    EXPECT_EQ(battle->TalkerHead(), "headc10");
    EXPECT_EQ(battle->TalkerName(), "namec10");
    EXPECT_EQ(battle->TalkContent(), "talkc10");
    EXPECT_EQ(battle->ItemId(), "ic10");
    EXPECT_EQ(battle->ClumpItemId(), "7000100");
    EXPECT_EQ(battle->NeighborTileArr(), (Ids{2, 5, 6}));
    ASSERT_EQ(battle->DealAwardList().size(), 1u);
    EXPECT_EQ(battle->DealAwardList()[0]->Count, 13) << "10 x f32(0.1 x 3 + 1)";
    EXPECT_EQ(battle->DealOptionContent(), "dealL136(5L135Gold,2L135Wood)");
    EXPECT_EQ(battle->BattleOptionContent(), "fightL137(7L135Gold)");
    ASSERT_EQ(battle->DealCostRes().size(), 2u);
    EXPECT_EQ(battle->DealCostRes()[1]->Count, 2);
    ASSERT_EQ(battle->BattleAwardList().size(), 1u);
    EXPECT_EQ(battle->BattleAwardList()[0]->Count, 7);
}

TEST_F(CaveTilesTest, ABattleBelowEveryDifficultyRowFailsTheRefresh) {
    ASSERT_TRUE(LoadFloor(1));
    tables.difficulty = {Difficulty("d5", "5")};
    Open();
    eng::Json tiles = Tiles({1, 2, 4, 5, 6, 7, 8, 9});
    tiles.push_back(Tile(3, 3, "c1"));
    EXPECT_EQ(Load(Reply(Block(3, tiles))), false);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "no row at or below floor 3"));
    EXPECT_EQ(cave->CurFloorNum(), 1);
    EXPECT_EQ(TileOf(3).TileType(), static_cast<EndlessCaveTileType>(0));
}

TEST_F(CaveTilesTest, AResourceTakesItsRarityEffectAndAwards) {
    struct Case {
        const char* id;
        std::optional<std::string> effect;
        size_t awards;
    };
    for (const Case& c : {Case{"r0", std::nullopt, 1}, Case{"r9", std::nullopt, 1},
                          Case{"r1", "BuildOut/Art/EffectUI_q41/ef_ui_wujindongku_z.prefab", 2},
                          Case{"r2", "BuildOut/Art/EffectUI_q41/ef_ui_wujindongku_j.prefab", 1}}) {
        SCOPED_TRACE(c.id);
        eng::Json tiles = Tiles({1, 2, 3, 4, 6, 7, 8, 9});
        tiles.push_back(Tile(5, 1, c.id, false));
        ASSERT_TRUE(LoadFloor(1, tiles));
        const auto* res = dynamic_cast<const EndlessCaveResTileData*>(&TileOf(5));
        ASSERT_NE(res, nullptr);
        EXPECT_EQ(res->RarityEffectPath(), c.effect);
        EXPECT_EQ(res->AwardDatas().size(), c.awards);
        EXPECT_FALSE(res->IsVisible());
        EXPECT_EQ(res->TileType(), EndlessCaveTileType::Resource);
    }
}

}  // namespace
