// The battle grids: geometry, occupancy counts, searches on small drawn maps
// (neighbour order, squared estimate, heap ties, both smoothing passes), the
// fallback, the back-walk limit, and no allocation once warmed up.
#include <algorithm>
#include <string>
#include <vector>

#include "battle/ArmyBaseModel.h"
#include "battle/ai/ZRBattlePathFind.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/engine_fixture.h"

namespace {

using BattleLogic::UnitField;
using BattleLogic::ZRBattlePathFind;
using eng::Vec3;

struct Cell {
    int x, z;
    friend bool operator==(const Cell&, const Cell&) = default;
};

class PathGridTest : public testing_support::EngineTest {
protected:
    static void Block(ZRBattlePathFind& pf, int x, int z) { pf.AddUnitFieldAfterPathFind(UnitField{x, z, x, z}); }
    static Vec3 Centre(const ZRBattlePathFind& pf, Cell c) { return pf.GridPos(pf.GridId(c.x, c.z)); }
    // A drawn map: row i is z = z0 + i, column j is x = x0 + j; '#' occupied,
    // 'S' the start cell, 'T' the target cell.
    static void Draw(ZRBattlePathFind& pf, int x0, int z0, const std::vector<std::string>& rows, Cell& s, Cell& t) {
        for (int i = 0; i < static_cast<int>(rows.size()); ++i)
            for (int j = 0; j < static_cast<int>(rows[i].size()); ++j) {
                const Cell c{x0 + j, z0 + i};
                if (rows[i][j] == '#') Block(pf, c.x, c.z);
                if (rows[i][j] == 'S') s = c;
                if (rows[i][j] == 'T') t = c;
            }
    }
    static std::vector<Cell> Cells(const ZRBattlePathFind& pf) {
        std::vector<Cell> cells;
        for (int id : pf.pathGridList()) cells.push_back({pf.GridIndexOf(id).x, pf.GridIndexOf(id).z});
        return cells;
    }
    static std::vector<Vec3> Centres(const ZRBattlePathFind& pf, const std::vector<Cell>& cells) {
        std::vector<Vec3> out;
        for (const Cell& c : cells) out.push_back(Centre(pf, c));
        return out;
    }
    static std::vector<int> Counts(const ZRBattlePathFind& pf) {
        std::vector<int> counts;
        for (int id = 0; id < pf.gridCount; ++id) counts.push_back(pf.gridHadArmyCount(id));
        return counts;
    }
};

TEST_F(PathGridTest, GeometryOfBothGrids) {
    const ZRBattlePathFind soldier(false), hero(true);
    struct Case {
        const ZRBattlePathFind& pf;
        int w, h, xMax, zMax, count;
        Vec3 origin, step;
    };
    for (const Case& c : {Case{soldier, 7, 3, 31, 58, 1798, {-102, 0, -197}, {7, 0, 7}},
                          Case{hero, 18, 9, 12, 23, 276, {-96, 0, -191}, {18, 0, 18}}}) {
        EXPECT_EQ(c.pf.gridWidth, c.w);
        EXPECT_EQ(c.pf.gridHalfWidth, c.h);
        EXPECT_EQ(c.pf.xMax, c.xMax);
        EXPECT_EQ(c.pf.zMax, c.zMax);
        EXPECT_EQ(c.pf.gridCount, c.count);
        for (const Cell cell : {Cell{0, 0}, Cell{3, 5}, Cell{c.xMax - 1, c.zMax - 1}}) {
            const int id = c.pf.GridId(cell.x, cell.z);
            EXPECT_EQ(id, cell.z + cell.x * c.zMax);
            EXPECT_EQ(c.pf.GridIndexOf(id).x, cell.x);
            EXPECT_EQ(c.pf.GridIndexOf(id).z, cell.z);
            EXPECT_EQ(c.pf.GridPos(id), (Vec3{c.origin.x + c.step.x * cell.x, 0, c.origin.z + c.step.z * cell.z}));
        }
        EXPECT_EQ(c.pf.heapGuard(), 0);
    }
    // Truncation, integer division, then the border clamp.
    struct Pos {
        Vec3 p;
        Cell cell;
    };
    for (const Pos& c : {Pos{{150, 0, 0}, {30, 28}}, Pos{{0, 0, -250}, {15, 0}}, Pos{{-98.5f, 0, 0}, {0, 28}},
                         Pos{{-97.5f, 0, 0}, {1, 28}}, Pos{{-200, 5, 300}, {0, 57}}, Pos{{104.9f, 0, 199.9f}, {29, 57}}}) {
        Cell got{};
        soldier.GetGridInfo(c.p, got.x, got.z);
        EXPECT_EQ(got, c.cell) << c.p.x << "," << c.p.z;
    }
    UnitField field;
    soldier.CalculateUnitField({-101, 0, -190}, 2, field);
    EXPECT_EQ(field, (UnitField{0, 1, 0, 1}));
    soldier.CalculateUnitField({-100, 0, -190}, 2, field);
    EXPECT_EQ(field, (UnitField{0, 1, 1, 1}));
}

TEST_F(PathGridTest, OccupancyCounts) {
    ZRBattlePathFind pf(false);
    const auto empty = Counts(pf);
    UnitField a, b;
    pf.UpdateUnitField({-100, 0, -195}, 1, a, 1);
    EXPECT_EQ(a, (UnitField{0, 0, 0, 0}));
    EXPECT_EQ(pf.gridHadArmyCount(0), 1);
    // Inside the same cells: nothing changes.
    const auto one = Counts(pf);
    pf.UpdateUnitField({-100.5f, 0, -195.5f}, 1, a, 1);
    EXPECT_EQ(Counts(pf), one);
    // Two units on one cell, then one leaves.
    pf.UpdateUnitField({-101, 0, -196}, 1, b, 2);
    EXPECT_EQ(pf.gridHadArmyCount(0), 2);
    EXPECT_TRUE(pf.CheckGridIsOccupy(0, 0));
    pf.ClearUnitField(b);
    EXPECT_EQ(b, UnitField{});
    EXPECT_EQ(pf.gridHadArmyCount(0), 1);
    EXPECT_TRUE(pf.CheckGridIsOccupy(0, 0));
    // A move over a cell border leaves the old cells and enters the new ones only.
    pf.UpdateUnitField({-96, 0, -195}, 1, a, 1);
    EXPECT_EQ(a, (UnitField{1, 0, 1, 0}));
    EXPECT_EQ(pf.gridHadArmyCount(pf.GridId(0, 0)), 0);
    EXPECT_EQ(pf.gridHadArmyCount(pf.GridId(1, 0)), 1);
    EXPECT_TRUE(pf.CheckPositionHadBlock({-99, 0, -195}, 1));
    EXPECT_FALSE(pf.CheckPositionHadBlock({-100, 0, -195}, 1));
    // The pair around a search is symmetric; the end-of-battle reset keeps counts.
    pf.UpdateUnitField({-60, 0, -160}, 8, b, 2);
    const auto before = Counts(pf);
    const UnitField kept = b;
    pf.ClearUnitFieldBeforePathFind(b);
    EXPECT_NE(Counts(pf), before);
    EXPECT_EQ(b, kept);
    pf.AddUnitFieldAfterPathFind(b);
    EXPECT_EQ(Counts(pf), before);
    pf.OnBattleEndClear();
    EXPECT_EQ(Counts(pf), before);
    pf.ClearUnitField(a);
    pf.ClearUnitField(b);
    EXPECT_EQ(Counts(pf), empty);
}

// Cells outside the grid are ignored both ways: a rectangle past the last
// column or row neither enters nor leaves anything.
TEST_F(PathGridTest, RectanglesPastTheGridTouchNothing) {
    ZRBattlePathFind pf(false);
    Block(pf, 30, 57);
    const auto before = Counts(pf);
    for (const UnitField& f : {UnitField{31, 0, 31, 0}, UnitField{0, 58, 0, 58}, UnitField{31, 58, 40, 70},
                               UnitField{-3, -3, -1, -1}}) {
        pf.ClearUnitFieldBeforePathFind(f);
        EXPECT_EQ(Counts(pf), before);
        pf.AddUnitFieldAfterPathFind(f);
        EXPECT_EQ(Counts(pf), before);
        EXPECT_FALSE(pf.CheckGridIsOccupy(f.ax, f.az));
    }
    // Straddling the border: only the cell inside counts.
    UnitField edge{30, 57, 31, 58};
    pf.ClearUnitField(edge);
    EXPECT_EQ(pf.gridHadArmyCount(pf.GridId(30, 57)), 0);
    EXPECT_EQ(Counts(pf), std::vector<int>(pf.gridCount, 0));
}

TEST_F(PathGridTest, ShortSearches) {
    ZRBattlePathFind pf(false);
    // Start and target in one cell: the target itself, occupied or not.
    Block(pf, 0, 0);
    EXPECT_EQ(pf.GetPath({-102.5f, 0, -197}, {-101, 3, -196}), (Vec3{-101, 3, -196}));
    // An occupied target beside the start: that cell's centre at once.
    Block(pf, 6, 5);
    EXPECT_EQ(pf.GetPath(Centre(pf, {5, 5}), {-59, 0, -161}), Centre(pf, {6, 5}));
    EXPECT_EQ(Cells(pf), (std::vector<Cell>{{6, 5}}));
    struct Case {
        Cell start, end;
        std::vector<Cell> path, waypoints;
    };
    const std::vector<Case> cases{
        // Three cells: not smoothed.
        {{5, 10}, {8, 10}, {{6, 10}, {7, 10}, {8, 10}}, {{6, 10}, {7, 10}, {8, 10}}},
        // Four or more along a row or a column: the first and the last.
        {{5, 10}, {9, 10}, {{6, 10}, {7, 10}, {8, 10}, {9, 10}}, {{6, 10}, {9, 10}}},
        {{5, 10}, {5, 14}, {{5, 11}, {5, 12}, {5, 13}, {5, 14}}, {{5, 11}, {5, 14}}},
    };
    for (const Case& c : cases) {
        const Vec3 got = pf.GetPath(Centre(pf, c.start), Centre(pf, c.end));
        EXPECT_EQ(Cells(pf), c.path);
        EXPECT_EQ(pf.pathPosList(), Centres(pf, c.waypoints));
        // A soldier heads for the first cell after its own.
        EXPECT_EQ(got, Centre(pf, c.path.front()));
        EXPECT_EQ(pf.heapGuard(), 0);
    }
}

TEST_F(PathGridTest, HeroGridDropsTheFirstWaypoint) {
    ZRBattlePathFind pf(true);
    EXPECT_EQ(pf.GetPath(Centre(pf, {2, 2}), Centre(pf, {2, 6})), (Vec3{-60, 0, -83}));
    EXPECT_EQ(pf.pathPosList(), Centres(pf, {{2, 6}}));
    // A single waypoint stays.
    EXPECT_EQ(pf.GetPath(Centre(pf, {2, 2}), Centre(pf, {3, 2})), Centre(pf, {3, 2}));
    EXPECT_EQ(pf.pathPosList(), Centres(pf, {{3, 2}}));
}

// A cup open towards the start. Worked by hand: the start's four neighbours go
// in as (4,4) 19, (6,4) 19, (5,3) 27, (5,5) 11; (5,5) pops, then the last slot
// (6,4) moves to the root and stays over its equal (4,4), so the search turns
// right; of (3,4) 23 and (7,4) 23, (7,4) is at the root. Pass 1 keeps the
// corners; each corner cut is blocked by a wall cell, the last one by the cell
// one row below the lookup, so pass 2 keeps them all.
TEST_F(PathGridTest, SearchRoundACupFollowsNeighbourOrderAndHeapTies) {
    ZRBattlePathFind pf(false);
    Cell s{}, t{};
    Draw(pf, 3, 3,
         {
             ".....",  // z 3
             "..S..",  // z 4
             ".#.#.",  // z 5
             ".###.",  // z 6
             ".....",  // z 7
             "..T..",  // z 8
         },
         s, t);
    ASSERT_EQ(s, (Cell{5, 4}));
    ASSERT_EQ(t, (Cell{5, 8}));
    const Vec3 got = pf.GetPath(Centre(pf, s), Centre(pf, t));
    EXPECT_EQ(Cells(pf), (std::vector<Cell>{{6, 4}, {7, 4}, {7, 5}, {7, 6}, {7, 7}, {6, 7}, {5, 7}, {5, 8}}));
    EXPECT_EQ(pf.pathPosList(), Centres(pf, {{6, 4}, {7, 4}, {7, 7}, {5, 7}, {5, 8}}));
    EXPECT_EQ(got, (Vec3{-60, 0, -169}));
    // Nothing of the search survives it: the same question, the same answer.
    const auto cells = Cells(pf);
    const auto waypoints = pf.pathPosList();
    EXPECT_EQ(pf.GetPath(Centre(pf, s), Centre(pf, t)), got);
    EXPECT_EQ(Cells(pf), cells);
    EXPECT_EQ(pf.pathPosList(), waypoints);
}

// Round one wall cell. Worked by hand like the cup; pass 1 keeps (2,4),
// (2,6) and (3,6); the cuts (3,4)-(2,6) and (2,4)-(3,6) meet the wall, the
// cut (2,6)-(3,7) is clear, so (3,6) goes.
TEST_F(PathGridTest, SearchRoundAWallCutsTheClearCorner) {
    ZRBattlePathFind pf(false);
    Cell s{}, t{};
    Draw(pf, 1, 3,
         {
             "..S..",  // z 3
             ".....",  // z 4
             "..#..",  // z 5
             ".....",  // z 6
             "..T..",  // z 7
         },
         s, t);
    EXPECT_EQ(pf.GetPath(Centre(pf, s), Centre(pf, t)), Centre(pf, {3, 4}));
    EXPECT_EQ(Cells(pf), (std::vector<Cell>{{3, 4}, {2, 4}, {2, 5}, {2, 6}, {3, 6}, {3, 7}}));
    EXPECT_EQ(pf.pathPosList(), Centres(pf, {{3, 4}, {2, 4}, {2, 6}, {3, 7}}));
}

// The line test. In one row or one column the cells strictly between the two
// decide; otherwise the boundary crossings, each with the cell one row (or
// column) below its lookup, so a cell beside the segment can block it.
TEST_F(PathGridTest, LineTest) {
    struct Case {
        Cell a, b;
        std::vector<Cell> blocked;
        bool clear;
    };
    const std::vector<Case> cases{
        {{2, 10}, {6, 10}, {}, true},
        {{2, 10}, {6, 10}, {{2, 10}, {6, 10}, {2, 11}, {7, 10}}, true},
        {{2, 10}, {6, 10}, {{4, 10}}, false},
        {{6, 10}, {2, 10}, {{3, 10}}, false},
        {{2, 10}, {3, 10}, {}, true},
        {{8, 3}, {8, 7}, {{8, 5}}, false},
        {{8, 7}, {8, 3}, {{9, 5}, {7, 4}}, true},
        {{3, 4}, {2, 6}, {}, true},
        {{3, 4}, {2, 6}, {{3, 5}}, false},
        {{3, 4}, {2, 6}, {{2, 5}}, false},
        {{3, 4}, {2, 6}, {{3, 3}}, false},
        {{3, 4}, {2, 6}, {{2, 6}, {4, 5}, {2, 7}}, true},
        {{2, 6}, {3, 7}, {{3, 5}, {1, 7}}, true},
    };
    for (const Case& c : cases) {
        ZRBattlePathFind pf(false);
        for (const Cell& b : c.blocked) Block(pf, b.x, b.z);
        EXPECT_EQ(pf.CheckIsStraight(pf.GridId(c.a.x, c.a.z), pf.GridId(c.b.x, c.b.z)), c.clear)
            << c.a.x << "," << c.a.z << " to " << c.b.x << "," << c.b.z;
    }
}

TEST_F(PathGridTest, FallbackWhenTheSearchFails) {
    ZRBattlePathFind pf(false);
    const Vec3 start{-66.5f, 0, -161.25f};  // cell (5,5), off its centre
    for (const Cell c : {Cell{4, 5}, Cell{6, 5}, Cell{5, 4}, Cell{5, 6}}) Block(pf, c.x, c.z);
    // The diagonal with the strictly smallest squared distance to the target.
    EXPECT_EQ(pf.GetPath(start, Centre(pf, {10, 12})), Centre(pf, {6, 6}));
    EXPECT_EQ(pf.pathPosList(), Centres(pf, {{6, 6}}));
    EXPECT_TRUE(pf.pathGridList().empty());
    // Equal: the earlier of (4,6) and (6,6) stays.
    EXPECT_EQ(pf.GetPath(start, Centre(pf, {5, 12})), Centre(pf, {4, 6}));
    // No neighbour nearer than the start cell itself: the start.
    EXPECT_EQ(pf.GetPath(start, Centre(pf, {5, 0})), Centre(pf, {4, 4}));
    Block(pf, 4, 4);
    Block(pf, 6, 4);
    EXPECT_EQ(pf.GetPath(start, Centre(pf, {5, 0})), start);
    // All eight occupied: the start.
    Block(pf, 4, 6);
    Block(pf, 6, 6);
    EXPECT_EQ(pf.GetPath(start, Centre(pf, {10, 12})), start);
    EXPECT_EQ(pf.heapGuard(), 0);
    EXPECT_EQ(log->count(eng::LogLevel::Error), 0);
}

// Walls on every third anti-diagonal (x + z divisible by 3) leave staircase
// corridors; one open cell at alternating ends of each wall chains them into
// one route over most of the grid, far more than 1000 cells long.
TEST_F(PathGridTest, BackWalkOverTheLimitFailsToTheStart) {
    ZRBattlePathFind pf(false);
    for (int x = 0; x < pf.xMax; ++x)
        for (int z = 0; z < pf.zMax; ++z) {
            const int sum = x + z;
            if (sum % 3 != 0 || sum == 0) continue;
            const int k = sum / 3;
            const int gapX = k % 2 ? std::max(0, sum - pf.zMax + 1) : std::min(pf.xMax - 1, sum);
            if (x != gapX) Block(pf, x, z);
        }
    const Vec3 start = Centre(pf, {0, 1});
    // A near target is found through the first corridors.
    EXPECT_NE(pf.GetPath(start, Centre(pf, {4, 0})), start);
    EXPECT_EQ(log->count(eng::LogLevel::Error), 0);
    EXPECT_EQ(pf.GetPath(start, Centre(pf, {30, 56})), start);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "回溯路径时节点超过1000，寻路失败"));
    EXPECT_TRUE(pf.pathGridList().empty());
    EXPECT_EQ(pf.heapGuard(), 0);
}

TEST_F(PathGridTest, NoAllocationPerSearchOnceWarm) {
    ZRBattlePathFind soldier(false), hero(true);
    Cell s{}, t{};
    Draw(soldier, 3, 3, {".....", "..S..", ".#.#.", ".###.", ".....", "..T.."}, s, t);
    Block(hero, 3, 3);
    auto searches = [&] {
        Vec3 sum;
        sum = sum + soldier.GetPath(Centre(soldier, s), Centre(soldier, t));
        sum = sum + soldier.GetPath(Centre(soldier, s), {100, 0, 190});
        sum = sum + soldier.GetPath(Centre(soldier, s), Centre(soldier, s));
        sum = sum + hero.GetPath(Centre(hero, {1, 1}), Centre(hero, {9, 20}));
        return sum;
    };
    const Vec3 warm = searches();
    testing_support::AllocationCounter counter;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(searches(), warm);
    EXPECT_EQ(counter.count(), 0u);
}

}  // namespace
