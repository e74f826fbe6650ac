// A* on hand-drawn grids with exact routes, its failure paths, and a seeded
// property test against a Dijkstra search written here.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "tests/support/engine_fixture.h"
#include "tests/support/tilemap_grid.h"
#include "tilemap/engine/ZRTMPathFinder.h"

namespace {

using testing_support::BuildTestTileMap;
using Trigger = ZRTMPathFinder::FlowTrigger;

// Rows drawn top row first: '#' and 'M' mountains, 'O' and 'Q' units with an
// Obstacle flow, anything else plain. Letters name tiles for the test.
struct Drawn {
    // Tiles are reached by id, and ids run along the bottom row first, so the last string of a
    // drawing holds ids 0 to columns - 1.
    testing_support::TestTileMap grid;
    std::vector<std::string> lines;
    int rows = 0, columns = 0;

    int Id(char name) const {
        for (int line = 0; line < rows; ++line) {
            auto c = lines[static_cast<size_t>(line)].find(name);
            if (c != std::string::npos) return static_cast<int>(c) + (rows - 1 - line) * columns;
        }
        ADD_FAILURE() << "no tile " << name;
        return -1;
    }
    ZRTMTile& Tile(char name) const { return *grid.tiles[static_cast<size_t>(Id(name))]; }
    // Row 0 is the bottom row here, unlike the index into the drawn lines.
    ZRTMTile& At(int row, int column) const { return *grid.map->GetTile(row, column); }
};

// Builds the map from the picture and puts the obstacle units into the engine's path finder. The
// width is taken from the first string, so the drawing needs at least one line and all lines of
// equal length.
Drawn Draw(std::vector<std::string> lines) {
    Drawn d;
    d.lines = std::move(lines);
    d.rows = static_cast<int>(d.lines.size());
    d.columns = static_cast<int>(d.lines[0].size());
    std::unordered_set<int> mountains;
    std::vector<int> obstacles;
    for (int line = 0; line < d.rows; ++line)
        for (int c = 0; c < d.columns; ++c) {
            // The same flip as in Id; the two must agree, or a letter would name a different tile
            // from the one built under it.
            const int id = c + (d.rows - 1 - line) * d.columns;
            const char ch = d.lines[static_cast<size_t>(line)][static_cast<size_t>(c)];
            if (ch == '#' || ch == 'M') mountains.insert(id);
            if (ch == 'O' || ch == 'Q') obstacles.push_back(id);
        }
    d.grid = BuildTestTileMap(d.rows, d.columns, mountains);
    auto& finder = ZRTileMapEngine::pathFinder();
    // Ids start at 0 on every grid, so items kept from an earlier drawing would put obstacles on
    // this one. The clearing has to come before the new items are added.
    finder.tiles.clear();
    for (int id : obstacles) finder.tiles.emplace(id, ZRTMPathFinder::TileItem(id, Trigger::Obstacle));
    return d;
}

// Reduces a path to (row, column) pairs for comparison. No path and an empty path both give an
// empty list, so a test that must tell them apart also checks has_value().
std::vector<std::pair<int, int>> Cells(const std::optional<std::vector<ZRTMTile*>>& path) {
    std::vector<std::pair<int, int>> out;
    if (path)
        for (auto* t : *path) out.emplace_back(t->row(), t->column());
    return out;
}

using RowCol = std::vector<std::pair<int, int>>;

class PathFinderTest : public testing_support::EngineTest {
protected:
    // Asks the engine on every call, so no reference is held across the engine resets that some
    // tests make.
    ZRTMPathFinder& finder() { return ZRTileMapEngine::pathFinder(); }
};

TEST_F(PathFinderTest, HandDrawnRoutes) {
    struct Case {
        const char* name;
        std::vector<std::string> drawing;
        char start, goal;
        RowCol route;  // empty: no route
    };
    // Routes are (row, column) pairs counted from the last string. In "serpentine", S stands in
    // the fifth of six strings and so in row 1, while G in the third is in row 3. In "replaced
    // goal", M is (3, 3) and its North neighbour (4, 3) is a mountain, so the route ends on the
    // NorthEast one, (4, 4).
    const std::vector<Case> cases = {
        {"neighbours", {"......", "......", "......", "......", "......", "SG...."}, 'S', 'G', {{0, 0}, {0, 1}}},
        // The one opening of each wall is taken on the diagonal.
        {"serpentine",
         {"######", "######", "G.....", "#####.", "S.....", "######"},
         'S',
         'G',
         {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 5}, {3, 4}, {3, 3}, {3, 2}, {3, 1}, {3, 0}}},
        // No corner rule: a diagonal between two blocked tiles is taken.
        {"blocked diagonal", {"......", "......", "......", "......", "#G....", "S#...."}, 'S', 'G', {{0, 0}, {1, 1}}},
        // A mountain start does not stop the search.
        {"mountain start", {"......", "......", "......", "......", "......", "MG...."}, 'M', 'G', {{0, 0}, {0, 1}}},
        // The goal on a mountain moves to the first walkable tile queued around it:
        // North is a mountain, so NorthEast wins over East.
        {"replaced goal",
         {"......", "S..#..", "...M..", "......", "......", "......"},
         'S',
         'M',
         {{4, 0}, {4, 1}, {4, 2}, {5, 3}, {4, 4}}},
        // An Obstacle unit is never crossed ...
        {"obstacle wall", {"..#...", "..#...", "..#...", "..#...", "..#...", "S.O..G"}, 'S', 'G', {}},
        // ... but may be the goal.
        {"obstacle goal", {"..#...", "..#...", "..#...", "..#...", "..#...", "S.Q..."}, 'S', 'Q', {{0, 0}, {0, 1}, {0, 2}}},
        // The nearest walkable tile to the goal is the start itself.
        {"replacement is the start", {"......", "......", "......", "......", "######", "SM####"}, 'S', 'M', {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one test body, so the fixture's set-up runs once for the lot; the reset
        // separates one case's map and finder state from the next.
        eng::Engine::instance().reset();
        Drawn d = Draw(c.drawing);
        auto path = finder().FindPath(d.Tile(c.start), d.Tile(c.goal));
        EXPECT_EQ(Cells(path), c.route);
        // Cells gives an empty list for both a missing and an empty path; this line insists that
        // the cases without a route return no value at all.
        EXPECT_EQ(path.has_value(), !c.route.empty());
    }
    // The table includes two cases without a route, and these count as ordinary answers, not
    // errors. Compare the next test, where no goal tile can be chosen.
    EXPECT_TRUE(log->texts(eng::LogLevel::Error).empty());
}

TEST_F(PathFinderTest, NoWalkableTileConnectedLogsAndGivesNone) {
    Drawn d = Draw({"......", "......", "......", "......", "......", "S....G"});
    // With every tile refused, the goal has to be replaced but the search for a replacement runs
    // out of tiles. That is logged, unlike a valid goal that is merely out of reach.
    finder().onCheckWalkable = [](ZRTMTile&) { return false; };
    EXPECT_FALSE(finder().FindPath(d.Tile('S'), d.Tile('G')).has_value());
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "no walkable tile"));
}

TEST_F(PathFinderTest, SameStartAndGoalIsNoneAndSilent) {
    Drawn d = Draw({"S.", ".."});
    EXPECT_FALSE(finder().FindPath(d.Tile('S'), d.Tile('S')).has_value());
    EXPECT_TRUE(log->texts(eng::LogLevel::Error).empty());
}

TEST_F(PathFinderTest, WithoutCallbacks) {
    // No step cost: entries are taken by straight-line distance alone, so the
    // search runs down the diagonal.
    Drawn d = Draw({".....G", "......", "......", "......", "......", "S....."});
    // An empty callback is a legal setting: the search still runs, with no cost for its steps and
    // no refusal of any of them.
    finder().onCalculateEdgeCost = nullptr;
    EXPECT_EQ(Cells(finder().FindPath(d.Tile('S'), d.Tile('G'))), (RowCol{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}));
    // Six is also the number of tiles on the route, which fits a search that heads straight for
    // the goal without trying tiles beside the diagonal.
    EXPECT_EQ(finder().lastSearch().expanded, 6);

    // No walkability test: a mountain goal is kept, and the step cost refuses it.
    eng::Engine::instance().reset();
    // The reset before this drawing matters: the step cost was emptied above, and this half relies
    // on the default one to refuse the mountain.
    Drawn m = Draw({"......", "......", "......", "......", "......", "S.#..."});
    finder().onCheckWalkable = nullptr;
    EXPECT_FALSE(finder().FindPath(m.Tile('S'), m.Tile('#')).has_value());
    // With the walkability test back, the goal (0, 2) is given up for (1, 2) before the search
    // starts, so the same call that found nothing now finds a route.
    finder().onCheckWalkable = &ZRTMPathFinder::DefaultCheckWalkable;
    EXPECT_EQ(Cells(finder().FindPath(m.Tile('S'), m.Tile('#'))), (RowCol{{0, 0}, {1, 1}, {1, 2}}))
        << "replaced by its North neighbour";
}

TEST_F(PathFinderTest, AThrowingStepCostBlocksOnlyThatStep) {
    Drawn d = Draw({"......", "......", "......", "......", "......", "S.X..G"});
    auto& f = finder();
    // Taken by value into the callback below, which compares ids, so that only entering X fails
    // and all other steps get the default cost.
    const int bad = d.Id('X');
    f.onCalculateEdgeCost = [&f, bad](ZRTMTile& from, ZRTMTile& to, ZRTMTile& target) -> float {
        if (to.id() == bad) throw eng::InvalidOperationError("no entry to X");
        return f.DefaultCalculateEdgeCost(from, to, target);
    };
    auto path = f.FindPath(d.Tile('S'), d.Tile('G'));
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(path->front(), &d.Tile('S'));
    EXPECT_EQ(path->back(), &d.Tile('G'));
    for (auto* t : *path) EXPECT_NE(t->id(), bad);
    // Start and goal are five columns apart, so five steps are the least possible. Going round X
    // takes two diagonals and three straight steps, about 2 * 90.5 + 3 * 64 = 373, against 7 * 64
    // = 448 for a detour of straight steps alone.
    EXPECT_EQ(path->size(), 6u) << "one step round X costs two diagonals";
    // The exception is caught inside the search and logged; to the search it means the same as a
    // refused step.
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "no entry to X"));

    // A throwing walkability test at the goal: logged, none.
    f.onCheckWalkable = [](ZRTMTile&) -> bool { throw eng::InvalidOperationError("cannot tell"); };
    EXPECT_FALSE(f.FindPath(d.Tile('S'), d.Tile('G')).has_value());
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "cannot tell"));
}

TEST_F(PathFinderTest, ASearchStartedFromACallbackIsRefused) {
    Drawn d = Draw({"......", "......", "......", "......", "......", "S....G"});
    auto& f = finder();
    int nested = 0;
    // Starts out holding an empty path, so that finding no value in it later proves that the
    // nested call ran and returned none.
    std::optional<std::vector<ZRTMTile*>> inner{std::vector<ZRTMTile*>{}};
    f.onCalculateEdgeCost = [&](ZRTMTile& from, ZRTMTile& to, ZRTMTile& target) -> float {
        // The counter lets just the first step cost call start a nested search; later calls go
        // straight to the default cost.
        if (nested++ == 0) inner = f.FindPath(d.Tile('S'), d.Tile('G'));
        return f.DefaultCalculateEdgeCost(from, to, target);
    };
    auto outer = f.FindPath(d.Tile('S'), d.Tile('G'));
    EXPECT_FALSE(inner.has_value());
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "FindPath called while a search is running"));
    // The refused call must leave the running search's open entries and costs alone, so the outer
    // route is the plain straight one.
    EXPECT_EQ(Cells(outer), (RowCol{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}}));
    // The next search starts clean.
    nested = 1;
    // A finder that still believed a search was running would refuse this call too. The counter is
    // no longer zero, so no nested search is started this time.
    EXPECT_EQ(Cells(f.FindPath(d.Tile('G'), d.Tile('S'))), (RowCol{{0, 5}, {0, 4}, {0, 3}, {0, 2}, {0, 1}, {0, 0}}));
}

TEST_F(PathFinderTest, DefaultsAndTheTileTable) {
    Drawn d = Draw({"..", ".."});
    auto& f = finder();
    EXPECT_TRUE(static_cast<bool>(f.onCheckWalkable));
    EXPECT_TRUE(static_cast<bool>(f.onCalculateEdgeCost));
    // The default cost is the length of the step: 64 to a side neighbour and 64 * 1.41421, about
    // 90.5, to a diagonal one. The reference search below uses the same two numbers.
    EXPECT_FLOAT_EQ(f.onCalculateEdgeCost(d.At(0, 0), d.At(0, 1), d.At(1, 1)), 64);
    EXPECT_FLOAT_EQ(f.onCalculateEdgeCost(d.At(0, 0), d.At(1, 1), d.At(1, 1)), 64 * 1.41421f);
    f.tiles.emplace(3, ZRTMPathFinder::TileItem(3, Trigger::Click));
    // The lookup is static and still sees the item just added, so it reads the engine's own
    // finder. The assertion is fatal because the next line dereferences the result.
    ASSERT_NE(ZRTMPathFinder::GetMapItemByTileId(3), nullptr);
    EXPECT_EQ(ZRTMPathFinder::GetMapItemByTileId(3)->trigger, Trigger::Click);
    EXPECT_EQ(ZRTMPathFinder::GetMapItemByTileId(2), nullptr);
    // A path finder elsewhere is not the engine's and gets no defaults.
    auto other = eng::SceneObject::create("Other");
    auto& second = other->add<ZRTMPathFinder>();
    EXPECT_FALSE(static_cast<bool>(second.onCheckWalkable));
}

// ---------------------------------------------------------------- property test

constexpr float kStraight = 64;
// Uses the rounded factor the default step cost is checked against above, not an exact square
// root, so that both searches add up the same lengths.
constexpr float kDiagonal = 64 * 1.41421f;

// A second model of the rules, with flags indexed by tile id. It borrows nothing from the finder
// except the map's neighbour lists, so an error in the finder's search is not repeated here.
struct Reference {
    int rows, columns;
    std::vector<char> blocked, obstacle;

    // Mountains alone make a tile unwalkable. An obstacle unit still counts as walkable, so a goal
    // on one is kept and not moved.
    bool Walkable(int id) const { return !blocked[static_cast<size_t>(id)]; }
    // The first walkable tile in breadth-first neighbour order, or -1.
    int Nearest(const ZRTMTileMapImpl& map, int goal) const {
        // The spread passes through mountains as well, since it looks for a nearby tile and not
        // for a way. Ties depend on the order of neighbors(), which the finder has to follow too
        // for both to choose the same tile.
        std::vector<char> seen(blocked.size(), 0);
        std::queue<int> q;
        q.push(goal);
        seen[static_cast<size_t>(goal)] = 1;
        while (!q.empty()) {
            int t = q.front();
            q.pop();
            if (Walkable(t)) return t;
            for (auto* n : map.GetTile(t)->neighbors())
                if (!seen[static_cast<size_t>(n->id())]) {
                    seen[static_cast<size_t>(n->id())] = 1;
                    q.push(n->id());
                }
        }
        return -1;
    }
    // The cost of one step, or -1 when it is refused, so callers must test the sign before adding.
    // The tile being left is not checked, which is why a start on a mountain still works.
    double Step(int from, int to, int goal) const {
        if (blocked[static_cast<size_t>(to)]) return -1;
        if (obstacle[static_cast<size_t>(to)] && to != goal) return -1;
        // A step is diagonal when both row and column change. With 32 columns, 0 to 33 goes from
        // (0, 0) to (1, 1) and is diagonal; 0 to 32 keeps column 0 and is straight.
        return from / columns != to / columns && from % columns != to % columns ? kDiagonal : kStraight;
    }
    // Plain Dijkstra: the optimum, or infinity.
    double Optimum(const ZRTMTileMapImpl& map, int start, int goal) const {
        std::vector<double> dist(blocked.size(), std::numeric_limits<double>::infinity());
        using Item = std::pair<double, int>;
        // std::greater turns the queue into a min-heap, and pairs compare by distance first, so
        // the nearest tile comes out next.
        std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
        dist[static_cast<size_t>(start)] = 0;
        open.push({0, start});
        while (!open.empty()) {
            auto [d, t] = open.top();
            open.pop();
            // A tile is pushed again whenever its distance improves, without removing the older
            // entry. Such an outdated entry carries a larger distance and is dropped here.
            if (d > dist[static_cast<size_t>(t)]) continue;
            // Final on the first time the goal is taken out: step costs are positive, so no entry
            // still queued can lead to a shorter way.
            if (t == goal) return d;
            for (auto* n : map.GetTile(t)->neighbors()) {
                const double c = Step(t, n->id(), goal);
                if (c < 0) continue;
                if (d + c < dist[static_cast<size_t>(n->id())]) {
                    dist[static_cast<size_t>(n->id())] = d + c;
                    open.push({d + c, n->id()});
                }
            }
        }
        return std::numeric_limits<double>::infinity();
    }
};

TEST_F(PathFinderTest, SeededGridsMatchDijkstra) {
    constexpr int kSize = 32;
    int routes = 0, nones = 0;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        eng::Engine::instance().reset();
        // The C++ standard fixes the output of mt19937 for a given seed, and plain remainders
        // avoid the library's distributions, which may differ between implementations. A seed
        // named in a failure thus rebuilds the same grid.
        std::mt19937 rng(seed);
        Reference ref{kSize, kSize, std::vector<char>(kSize * kSize, 0), std::vector<char>(kSize * kSize, 0)};
        std::unordered_set<int> mountains;
        for (int id = 0; id < kSize * kSize; ++id) {
            const unsigned roll = rng() % 100;
            // Rolls 0 to 19 make a mountain and 20 to 22 an obstacle unit, so about a fifth of the
            // tiles are blocked, three in a hundred hold a unit, and no tile is both.
            if (roll < 20) {
                ref.blocked[static_cast<size_t>(id)] = 1;
                mountains.insert(id);
            } else if (roll < 23) {
                ref.obstacle[static_cast<size_t>(id)] = 1;
            }
        }
        auto grid = BuildTestTileMap(kSize, kSize, mountains);
        auto& f = ZRTileMapEngine::pathFinder();
        for (int id = 0; id < kSize * kSize; ++id)
            if (ref.obstacle[static_cast<size_t>(id)]) f.tiles.emplace(id, ZRTMPathFinder::TileItem(id, Trigger::Obstacle));
        for (int pair = 0; pair < 40; ++pair) {
            const int start = static_cast<int>(rng() % (kSize * kSize));
            const int goal = static_cast<int>(rng() % (kSize * kSize));
            SCOPED_TRACE("seed " + std::to_string(seed) + " start " + std::to_string(start) + " goal " + std::to_string(goal));
            auto path = f.FindPath(*grid.tiles[static_cast<size_t>(start)], *grid.tiles[static_cast<size_t>(goal)]);
            const int reached = ref.Nearest(*grid.map, goal);
            // No route is expected when the goal has no walkable tile connected to it, or when the
            // replacement is the start itself; otherwise the reference optimum decides.
            const double best = reached < 0 || reached == start ? std::numeric_limits<double>::infinity()
                                                                : ref.Optimum(*grid.map, start, reached);
            ASSERT_EQ(path.has_value(), std::isfinite(best));
            if (!path) {
                ++nones;
                continue;
            }
            ++routes;
            ASSERT_EQ(path->front()->id(), start);
            ASSERT_EQ(path->back()->id(), reached);
            double cost = 0;
            for (size_t i = 1; i < path->size(); ++i) {
                const int a = (*path)[i - 1]->id(), b = (*path)[i]->id();
                const auto nb = (*path)[i - 1]->neighbors();
                ASSERT_NE(std::find(nb.begin(), nb.end(), (*path)[i]), nb.end()) << "not neighbours";
                // The tile actually reached is passed as the goal, so an obstacle unit is accepted
                // at the end of the path but nowhere before it.
                const double c = ref.Step(a, b, reached);
                ASSERT_GE(c, 0) << "entered a mountain or crossed an obstacle at " << b;
                cost += c;
            }
            // Costs are compared, not tiles, because several routes can share the optimum. The
            // tolerance absorbs rounding: a best cost of 1000 allows a difference of 1, far less
            // than one step of 64.
            EXPECT_NEAR(cost, best, best * 1e-3);
        }
    }
    // Guards against a test that passes without testing: of the 12 * 40 = 480 searches, more than
    // 200 must find a route and at least one must find none.
    EXPECT_GT(routes, 200);
    EXPECT_GT(nones, 0);
}

}  // namespace
