// FindPath over built maps (64², 128² and 256² tiles of 64, open and with 20 %
// seeded mountains, and a serpentine maze with one gap per wall), 1000 seeded
// start/goal pairs each, next to two searches written here on flat arrays with
// the same costs (64 straight, 64 × 1.41421 diagonal) and the same goal
// replacement:
// - the reference: textbook A* with std::priority_queue and lazy deletion, the
//   same Euclidean heuristic between tile centres;
// - the floor: plain Dijkstra stopping at the goal.
// Counters, all from the same run: median and p95 per search, p95 of routes of
// at most 30 tiles, entries reached and expanded, SortUp calls and allocations
// per search, the time ratios (x_reference, x_floor), the routes whose cost
// differs from the reference's by more than 1e-3 relative, and the routes that
// differ in any tile from the same search with the heap's linear-scan SortUp.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <unordered_map>
#include <vector>

#include "tests/support/alloc_counter.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "tests/support/tilemap_grid.h"
#include "tilemap/engine/ZRTMPathFinder.h"

namespace {

// Step costs are in the same units as the tile centres, so Distance can be added to a route's
// cost.
constexpr float kStraight = 64;
constexpr float kDiagonal = 64 * 1.41421f;
constexpr int kPairs = 1000;

// The numeric values matter: they are passed as benchmark arguments, cast back in BM_FindPath and
// mixed into the map's seed.
enum class Layout { Open, Mountains, Maze };

// A square grid on plain arrays, all indexed by id = column + row * size. On a 64 grid, row 2,
// column 3 is id 131.
struct Flat {
    int size = 0;
    std::vector<char> blocked;
    std::vector<float> cx, cy;

    // Row and column offsets walk around the tile, so even indices are straight steps and odd ones
    // diagonal. ForNeighbours picks the cost from that parity, so a reordering must keep it.
    static constexpr int dr[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    static constexpr int dc[8] = {0, 1, 1, 1, 0, -1, -1, -1};

    // Passes f the id and step cost of each neighbour inside the grid, blocked ones included, as
    // Nearest has to walk through them and Run filters them itself. The column check stops a wrap:
    // from id 63 on a 64 grid, one column right would otherwise be id 64, the start of the next
    // row. A diagonal step is allowed even between two blocked tiles.
    template <class F>
    void ForNeighbours(int id, F&& f) const {
        const int r = id / size, c = id % size;
        for (int k = 0; k < 8; ++k) {
            const int nr = r + dr[k], nc = c + dc[k];
            if (nr < 0 || nr >= size || nc < 0 || nc >= size) continue;
            f(nc + nr * size, (k & 1) ? kDiagonal : kStraight);
        }
    }
    float Distance(int a, int b) const {
        const float dx = cx[static_cast<size_t>(a)] - cx[static_cast<size_t>(b)];
        const float dy = cy[static_cast<size_t>(a)] - cy[static_cast<size_t>(b)];
        return std::sqrt(dx * dx + dy * dy);
    }
};

// A* (heuristic on) or Dijkstra (off) on the flat grid; the route's cost, or -1.
// Per-tile state is valid only where its stamp is the search's, so a search
// touches only the tiles it reaches.
struct FlatSearch {
    // g[i] means something only while reached[i] equals stamp; otherwise it is left over from an
    // earlier search.
    std::vector<float> g;
    std::vector<uint32_t> reached, closed, seen;
    // Run raises it before any use, so the zero-filled arrays start out as not reached, not closed
    // and not seen.
    uint32_t stamp = 0;
    std::vector<int> queue;
    using Item = std::pair<float, int>;
    std::vector<Item> heapStorage;

    explicit FlatSearch(size_t n) : g(n), reached(n), closed(n), seen(n) {}

    // Breadth-first search from the goal, through blocked tiles, to the first free one: nearest by
    // number of steps, ties settled by neighbour order. Gives -1 only if the whole grid is
    // blocked. It marks seen with the current stamp, so Run must have raised that first.
    int Nearest(const Flat& f, int goal) {
        if (!f.blocked[static_cast<size_t>(goal)]) return goal;
        queue.clear();
        queue.push_back(goal);
        seen[static_cast<size_t>(goal)] = stamp;
        // An index rather than an iterator, since push_back in the loop may move the storage.
        for (size_t head = 0; head < queue.size(); ++head) {
            const int t = queue[head];
            if (!f.blocked[static_cast<size_t>(t)]) return t;
            f.ForNeighbours(t, [&](int n, float) {
                if (seen[static_cast<size_t>(n)] != stamp) {
                    seen[static_cast<size_t>(n)] = stamp;
                    queue.push_back(n);
                }
            });
        }
        return -1;
    }

    // Besides an unreachable goal, a start that already is the goal gives -1. The goal is replaced
    // before the first push, because the heuristic measures to the replacement.
    float Run(const Flat& f, int start, int goal, bool heuristic) {
        ++stamp;
        goal = Nearest(f, goal);
        if (goal < 0 || goal == start) return -1;
        // std::priority_queue's operations on storage kept between searches.
        auto& open = heapStorage;
        open.clear();
        const auto push = [&](Item item) {
            open.push_back(item);
            // std::greater turns the heap into a min-heap: the lowest key is on top, and equal
            // keys go by the lower tile id.
            std::push_heap(open.begin(), open.end(), std::greater<>{});
        };
        g[static_cast<size_t>(start)] = 0;
        reached[static_cast<size_t>(start)] = stamp;
        push({heuristic ? f.Distance(start, goal) : 0.0f, start});
        float result = -1;
        while (!open.empty()) {
            std::pop_heap(open.begin(), open.end(), std::greater<>{});
            const int t = open.back().second;
            open.pop_back();
            // A cheaper route pushes a tile again and leaves the old item in the heap. With keys
            // 300 and then 280, the 280 comes out first and closes the tile, and the 300 is
            // dropped here.
            if (closed[static_cast<size_t>(t)] == stamp) continue;
            closed[static_cast<size_t>(t)] = stamp;
            // Tested when the goal is taken out, not when it is pushed, as its cost may still fall
            // while it waits.
            if (t == goal) {
                result = g[static_cast<size_t>(t)];
                break;
            }
            const float gt = g[static_cast<size_t>(t)];
            f.ForNeighbours(t, [&](int n, float step) {
                const auto i = static_cast<size_t>(n);
                if (f.blocked[i] || closed[i] == stamp) return;
                const float ng = gt + step;
                // The stamp test comes first, so a stale g from another search is never compared.
                if (reached[i] != stamp || ng < g[i]) {
                    reached[i] = stamp;
                    g[i] = ng;
                    push({heuristic ? ng + f.Distance(n, goal) : ng, n});
                }
            });
        }
        return result;
    }
};

// The path finder's own search with the heap's linear-scan SortUp, for the
// identity check: same callbacks, same steps, entries found by a scan.
struct ScanEntry {
    float accumulateCost = 0, heuristicSumCost = 0;
    ZRTMTile* tile = nullptr;
    ZRTMTile* prevTile = nullptr;
    bool isInFrontier = false;
    // Compares the estimated total alone; equal totals give 0 and leave the order to the queue.
    int CompareTo(const ScanEntry& o) const {
        return heuristicSumCost < o.heuristicSumCost ? -1 : heuristicSumCost > o.heuristicSumCost ? 1 : 0;
    }
};

// Returns the tiles from start to goal, or an empty vector when no walkable goal exists, the goal
// is the start or no route is found.
std::vector<ZRTMTile*> ScanSearch(ZRTMPathFinder& finder, ZRTMTile& start, ZRTMTile& asked) {
    ZRTMTile* goal = finder.onCheckWalkable(asked) ? &asked : finder.FindNearestWalkableTile(asked);
    if (!goal || goal == &start) return {};
    // Holds every tile reached, also those still queued; isInFrontier tells them apart. The map
    // owns the entries through pointers, so the raw pointers in open stay valid when it rehashes.
    std::unordered_map<int, std::unique_ptr<ScanEntry>> closed;
    ZRCollections::ZRPriorityQueue<ScanEntry*> open;
    // The start is its own prevTile, so the skip of the previous tile below needs no null case.
    auto& first = closed[start.id()] = std::make_unique<ScanEntry>(ScanEntry{0, 0, &start, &start, true});
    open.Enqueue(first.get());
    while (!open.isEmpty()) {
        ScanEntry* e = open.Dequeue();
        e->isInFrontier = false;
        if (e->tile == goal) {
            std::vector<ZRTMTile*> path;
            for (ZRTMTile* t = goal; t != &start; t = closed[t->id()]->prevTile) path.push_back(t);
            path.push_back(&start);
            std::reverse(path.begin(), path.end());
            return path;
        }
        for (ZRTMTile* to : e->tile->neighbors()) {
            if (to == e->prevTile) continue;
            const float step = finder.onCalculateEdgeCost(*e->tile, *to, *goal);
            // A negative cost means the step is not allowed.
            if (step < 0) continue;
            const eng::Vec3 a = to->mapPosition(), b = goal->mapPosition();
            const float g = step + e->accumulateCost;
            const float h = g + std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
            auto it = closed.find(to->id());
            if (it != closed.end()) {
                ScanEntry* k = it->second.get();
                // A queued entry whose key drops must be moved up at once, or the heap's order
                // breaks. One that has left the queue takes the new cost and previous tile but is
                // not queued again.
                if (g < k->accumulateCost) {
                    k->accumulateCost = g;
                    k->heuristicSumCost = h;
                    k->prevTile = e->tile;
                    if (k->isInFrontier) open.SortUp(k);
                }
                continue;
            }
            auto& n = closed[to->id()] = std::make_unique<ScanEntry>(ScanEntry{g, h, to, e->tile, true});
            open.Enqueue(n.get());
        }
    }
    return {};
}

// One map in two forms, the flat arrays and the engine's tile map, built from the same walls so
// that the searches can be compared. The constructor resets the engine.
struct World {
    Flat flat;
    testing_support::TestTileMap grid;
    std::vector<std::pair<int, int>> pairs;

    World(int size, Layout layout) {
        eng::Engine::instance().reset();
        eng::log::set_default_sink(false);
        flat.size = size;
        flat.blocked.assign(static_cast<size_t>(size * size), 0);
        // Each size and layout has its own repeatable map and pairs: 64 with Mountains seeds 64 *
        // 31 + 1 = 1985.
        std::mt19937 rng(static_cast<unsigned>(size * 31 + static_cast<int>(layout)));
        for (int r = 0; r < size; ++r)
            for (int c = 0; c < size; ++c) {
                const int id = c + r * size;
                // In the maze, row 1 is open only in the last column and row 3 only in column 0,
                // so a route has to cross the full width between walls.
                bool wall = false;
                if (layout == Layout::Mountains) wall = rng() % 100 < 20;
                // Walls on every other row, each open at one end, the ends alternating.
                if (layout == Layout::Maze && r % 2 == 1) wall = c != ((r / 2) % 2 == 0 ? size - 1 : 0);
                flat.blocked[static_cast<size_t>(id)] = wall;
                // Centres are appended in id order, so the index is the tile id; column 2 has its
                // centre at 160.
                flat.cx.push_back(static_cast<float>(c * 64 + 32));
                flat.cy.push_back(static_cast<float>(r * 64 + 32));
            }
        std::unordered_set<int> mountains;
        for (int id = 0; id < size * size; ++id)
            if (flat.blocked[static_cast<size_t>(id)]) mountains.insert(id);
        grid = testing_support::BuildTestTileMap(size, size, mountains);
        for (int i = 0; i < kPairs; ++i) {
            int start;
            do start = static_cast<int>(rng() % static_cast<unsigned>(size * size));
            while (flat.blocked[static_cast<size_t>(start)]);
            // Only the start is redrawn until it is free. The goal may be blocked, which puts the
            // goal replacement to use, or equal to the start.
            pairs.emplace_back(start, static_cast<int>(rng() % static_cast<unsigned>(size * size)));
        }
    }
};

// Takes a copy because it sorts. The index is rounded down: for 3000 times and p = 0.95, 0.95 *
// 2999 = 2849.05 picks element 2849.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// One iteration runs all pairs through all three searches, so the benchmark's own time covers more
// than FindPath; the counters carry the separate figures.
void BM_FindPath(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const auto layout = static_cast<Layout>(state.range(1));
    World world(size, layout);
    auto& finder = ZRTileMapEngine::pathFinder();
    const auto& tiles = world.grid.tiles;

    std::vector<double> times, shortTimes;
    double ours = 0;
    long long reached = 0, expanded = 0, sortUps = 0, allocations = 0, searches = 0;
    // -1 stands for no route, the same mark FlatSearch::Run returns, so the two arrays compare
    // directly.
    std::vector<float> costs(kPairs, -1), refCosts(kPairs, -1);
    FlatSearch flat(static_cast<size_t>(size * size));
    double reference = 0, floor = 0;
    for (auto _ : state) {
        for (int i = 0; i < kPairs; ++i) {
            auto [s, g] = world.pairs[static_cast<size_t>(i)];
            const testing_support::AllocationCounter counter;
            const auto t0 = std::chrono::steady_clock::now();
            auto path = finder.FindPath(*tiles[static_cast<size_t>(s)], *tiles[static_cast<size_t>(g)]);
            const auto t1 = std::chrono::steady_clock::now();
            // Read before times.push_back, which may allocate when the vector grows.
            allocations += static_cast<long long>(counter.count());
            const double sec = Seconds(t0, t1);
            ours += sec;
            times.push_back(sec);
            reached += finder.lastSearch().reached;
            expanded += finder.lastSearch().expanded;
            sortUps += finder.lastSearch().sortUps;
            ++searches;
            if (path) {
                // The cost is summed again from the route's own steps, so the comparison tests the
                // tiles returned and not a total kept by the search.
                float cost = 0;
                for (size_t k = 1; k < path->size(); ++k)
                    cost += finder.DefaultCalculateEdgeCost(*(*path)[k - 1], *(*path)[k], *path->back());
                costs[static_cast<size_t>(i)] = cost;
                if (path->size() <= 30) shortTimes.push_back(sec);
            }
            benchmark::DoNotOptimize(path);
            // The two flat searches right after, so a busy machine slows all three alike.
            const auto t2 = std::chrono::steady_clock::now();
            refCosts[static_cast<size_t>(i)] = flat.Run(world.flat, s, g, true);
            const auto t3 = std::chrono::steady_clock::now();
            // Dijkstra's result is not used further; this keeps the compiler from dropping the
            // search.
            benchmark::DoNotOptimize(flat.Run(world.flat, s, g, false));
            const auto t4 = std::chrono::steady_clock::now();
            reference += Seconds(t2, t3);
            floor += Seconds(t3, t4);
        }
    }

    int costMismatches = 0, scanMismatches = 0;
    for (int i = 0; i < kPairs; ++i) {
        auto [s, g] = world.pairs[static_cast<size_t>(i)];
        const float refCost = refCosts[static_cast<size_t>(i)];
        const float ourCost = costs[static_cast<size_t>(i)];
        // Counts a pair if only one side found a route, or if the costs are too far apart: at a
        // reference cost of 6400, more than 6.4. Routes through different tiles at equal cost
        // pass.
        if ((refCost < 0) != (ourCost < 0) || (refCost > 0 && std::abs(ourCost - refCost) > refCost * 1e-3f)) ++costMismatches;
        if (i % 4 == 0) {  // the scan is quadratic: every fourth pair
            // Runs after the timed loop, so neither search adds to the times. A missing path is
            // compared as an empty vector, which is what ScanSearch returns then.
            auto path = finder.FindPath(*tiles[static_cast<size_t>(s)], *tiles[static_cast<size_t>(g)]);
            auto scan = ScanSearch(finder, *tiles[static_cast<size_t>(s)], *tiles[static_cast<size_t>(g)]);
            if (path.value_or(std::vector<ZRTMTile*>{}) != scan) ++scanMismatches;
        }
    }
    const double perSearch = static_cast<double>(searches);
    state.counters["median_us"] = Percentile(times, 0.5) * 1e6;
    state.counters["p95_us"] = Percentile(times, 0.95) * 1e6;
    state.counters["short_p95_us"] = Percentile(shortTimes, 0.95) * 1e6;
    state.counters["reached"] = static_cast<double>(reached) / perSearch;
    state.counters["expanded"] = static_cast<double>(expanded) / perSearch;
    state.counters["sortUps"] = static_cast<double>(sortUps) / perSearch;
    state.counters["allocs"] = static_cast<double>(allocations) / perSearch;
    // Ratios of summed times over the same pairs; 2 means that FindPath took twice as long.
    state.counters["x_reference"] = ours / reference;
    state.counters["x_floor"] = ours / floor;
    state.counters["cost_mismatch"] = costMismatches;
    state.counters["scan_mismatch"] = scanMismatches;
    state.SetItemsProcessed(static_cast<int64_t>(searches));
    eng::Engine::instance().reset();
}

// Three sizes with two layouts each and two mazes, eight cases in all.
void Grids(benchmark::internal::Benchmark* b) {
    for (int size : {64, 128, 256})
        for (Layout l : {Layout::Open, Layout::Mountains}) b->Args({size, static_cast<int>(l)});
    b->Args({64, static_cast<int>(Layout::Maze)});
    b->Args({128, static_cast<int>(Layout::Maze)});
}
// The count is fixed at three passes, so each case has 3 * 1000 = 3000 timed searches.
BENCHMARK(BM_FindPath)->Apply(Grids)->ArgNames({"size", "layout"})->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
