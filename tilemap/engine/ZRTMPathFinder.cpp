/*
 * Finds a route between two tiles with an A* search over the tiles' neighbour links. FindPath
 * first swaps an unwalkable goal for the nearest walkable tile, then takes the cheapest entry from
 * the frontier and lets ExpandNeighbors reach or improve its neighbours, until the goal is taken
 * and GeneratePath follows the links back. Step costs come from a replaceable callback, with a
 * shortcut when the default one is installed. The reached table, frontier and cost fields are
 * members reused between searches, so one search runs at a time and ClearContext resets them
 * afterwards.
 */
#include "tilemap/engine/ZRTMPathFinder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <typeinfo>

#include "engine/error.h"
#include "engine/log.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMDefines.h"
#include "tilemap/engine/ZRTMTileMap.h"

namespace {

// The map's own tile class, whose reads are not virtual (it is final).
const ZRTMTileImpl* AsMapTile(const ZRTMTile* tile) {
    return typeid(*tile) == typeid(ZRTMTileImpl) ? static_cast<const ZRTMTileImpl*>(tile) : nullptr;
}

// Clears the search state however the search ends.
struct SearchScope {
    bool& busy;
    std::function<void()> clear;
    ~SearchScope() {
        if (clear) clear();
        busy = false;
    }
};
}  // namespace

void ZRTMPathFinder::awake() {
    tiles.clear();
    // Only the engine's registered finder gets the default callbacks. On another finder they stay
    // as they were; with none set, tiles count as walkable and steps cost 0.
    if (&ZRTileMapEngine::pathFinder() != this) return;
    onCheckWalkable = &ZRTMPathFinder::DefaultCheckWalkable;
    onCalculateEdgeCost = DefaultEdgeCost{this};
}

bool ZRTMPathFinder::DefaultCheckWalkable(ZRTMTile& tile) { return !tile.isBlockedLand(); }

bool ZRTMPathFinder::DefaultRefuses(const ZRTMTile& to, const ZRTMTile& target) const {
    if (to.isBlockedLand()) return true;
    // Installed on the engine's path finder only, so its table is this one.
    if (!tiles.empty()) {
        auto it = tiles.find(to.id());
        // An obstacle in the table does not refuse the target itself, so a route may end on one
        // but not cross it. Blocked land is refused even as the target.
        if (it != tiles.end() && it->second.trigger == FlowTrigger::Obstacle && to.id() != target.id()) return true;
    }
    return false;
}

float ZRTMPathFinder::DefaultCalculateEdgeCost(ZRTMTile& from, ZRTMTile& to, ZRTMTile& target) {
    if (DefaultRefuses(to, target)) return -1;
    ZRTMTileMap* map = ZRTileMapEngine::map();
    if (!map) throw eng::NullReferenceError("Object reference not set to an instance of an object");
    const float ts = static_cast<float>(map->tileSize());
    return ZRTMDefines::IsDiagonalOrientation(from.GetRelativeOrientation(to)) ? ts * kDiagonalFactor : ts;
}

ZRTMPathFinder::TileItem* ZRTMPathFinder::GetMapItemByTileId(int32_t tileId) {
    auto& items = ZRTileMapEngine::pathFinder().tiles;
    if (items.empty()) return nullptr;
    auto it = items.find(tileId);
    return it == items.end() ? nullptr : &it->second;
}

float ZRTMPathFinder::CalcCartesianCost(eng::Vec3 a, eng::Vec3 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// ---------------------------------------------------------------- reached table

ZRTMPathFinder::NodeEntry* ZRTMPathFinder::Reached(int32_t id) const {
    // The high bits of the id choose a chunk and the low bits a slot: with 8 chunk bits, id 600 is
    // slot 88 of chunk 2. An entry with an older stamp belongs to an earlier search and counts as
    // not reached.
    const size_t chunk = static_cast<size_t>(id) >> kChunkBits;
    if (chunk >= _closed.size() || !_closed[chunk]) return nullptr;
    NodeEntry& e = _closed[chunk][static_cast<size_t>(id) & ((1u << kChunkBits) - 1)];
    return e.stamp == _stamp ? &e : nullptr;
}

// Entries keep their address when the table grows, because only the chunk pointers move; the
// frontier relies on this. Only the stamp is set here, so the caller must fill every other field,
// which may hold values from an earlier search.
ZRTMPathFinder::NodeEntry& ZRTMPathFinder::Reach(int32_t id) {
    const size_t chunk = static_cast<size_t>(id) >> kChunkBits;
    if (chunk >= _closed.size()) _closed.resize(chunk + 1);
    if (!_closed[chunk]) _closed[chunk] = std::make_unique<NodeEntry[]>(size_t{1} << kChunkBits);
    NodeEntry& e = _closed[chunk][static_cast<size_t>(id) & ((1u << kChunkBits) - 1)];
    e.stamp = _stamp;
    ++_stats.reached;
    return e;
}

// ---------------------------------------------------------------- search

std::optional<std::vector<ZRTMTile*>> ZRTMPathFinder::FindPath(ZRTMTile& start, ZRTMTile& goal) {
    // A nested search would overwrite the table and frontier the outer one is using.
    if (_searching) {
        eng::log::error("FindPath called while a search is running (from one of its callbacks); no route");
        return std::nullopt;
    }
    _searching = true;
    SearchScope scope{_searching, {}};
    _stats = {};

    ZRTMTile* target = &goal;
    if (onCheckWalkable) {
        try {
            if (!onCheckWalkable(goal)) {
                target = FindNearestWalkableTile(goal);
                if (!target) {
                    eng::log::error("no walkable tile is connected to the goal tile " + std::to_string(goal.id()));
                    return std::nullopt;
                }
            }
        } catch (const std::exception& e) {
            eng::log::error(eng::exception_text(e));
            return std::nullopt;
        }
    }
    // Also reached when the replacement goal is the start tile: there is nothing to walk, and the
    // caller gets the same empty answer as for no route.
    if (&start == target) return std::nullopt;
    if (start.id() < 0 || target->id() < 0) {
        eng::log::error("path search on a tile without an id");
        return std::nullopt;
    }

    // Set only once the search state is about to be used; the earlier returns just release the
    // busy flag.
    scope.clear = [this] { ClearContext(); };
    // Recognises the default cost by the type stored in the callback and by its finder. Replacing
    // the callback therefore turns the shortcut off without a separate flag.
    const DefaultEdgeCost* installed = onCalculateEdgeCost.target<DefaultEdgeCost>();
    _defaultCost = installed && installed->finder == this;
    // No callback runs during the search, so the default step's map stays.
    ZRTMTileMap* map = _defaultCost ? ZRTileMapEngine::map() : nullptr;
    // A negative value means that the shortcut is off; ExpandNeighbors and CalculateEdgeCost both
    // test for it.
    _straightCost = map ? static_cast<float>(map->tileSize()) : -1;
    _diagonalCost = _straightCost * kDiagonalFactor;
    _start = &start;
    _goal = target;
    _goalPosition = target->mapPosition();
    NodeEntry& first = Reach(start.id());
    first.accumulateCost = 0;
    first.heuristicSumCost = 0;
    first.tile = &start;
    // The start links to itself, so no other neighbour is skipped as its predecessor.
    first.prevTile = &start;
    first.isInFrontier = true;
    _frontiers.Enqueue(&first);

    while (!_frontiers.isEmpty()) {
        NodeEntry* entry = _frontiers.Dequeue();
        entry->isInFrontier = false;
        ++_stats.expanded;
        // The search ends when the goal is taken from the frontier, not when it is first reached,
        // since a cheaper link to it may still turn up while it waits.
        if (entry->tile == _goal) return GeneratePath();
        const std::span<ZRTMTile* const> neighbors = entry->tile->neighbors();
        if (!neighbors.empty()) ExpandNeighbors(*entry, neighbors);
    }
    return std::nullopt;
}

void ZRTMPathFinder::ExpandNeighbors(NodeEntry& entry, std::span<ZRTMTile* const> neighbors) {
    // The default step between two of the map's own tiles needs no virtual
    // call: a diagonal neighbour differs in row and in column.
    const ZRTMTileImpl* from = _straightCost >= 0 ? AsMapTile(entry.tile) : nullptr;
    for (ZRTMTile* to : neighbors) {
        // Going straight back cannot be cheaper when step costs are not negative, so the
        // predecessor is skipped before any cost is worked out.
        if (!to || to == entry.prevTile) continue;
        float g, h;
        int32_t id;
        const ZRTMTileImpl* near = from && to != entry.tile ? AsMapTile(to) : nullptr;
        if (near) {
            if (near->isBlockedLand() || (!tiles.empty() && DefaultRefuses(*near, *_goal))) continue;
            const bool diagonal = near->row() != from->row() && near->column() != from->column();
            g = (diagonal ? _diagonalCost : _straightCost) + entry.accumulateCost;
            if (g < 0) continue;
            id = near->id();
            if (id < 0) continue;
            // Despite its short name, h is the full estimate that orders the frontier: the cost so
            // far plus the straight distance to the goal. With g = 300 and a goal 300 across and
            // 400 up, h = 300 + 500 = 800.
            h = g + CalcCartesianCost(near->mapPosition(), _goalPosition);
        } else {
            CalculateEdgeCost(entry, *to);
            if (_sumEdgeCost < 0) continue;
            id = to->id();
            if (id < 0) continue;
            g = _sumEdgeCost;
            h = _sumHeuristicCost;
        }
        if (NodeEntry* known = Reached(id)) {
            // Strictly cheaper only, so on a tie the first link found stays. A waiting entry must
            // move up in the frontier because its key has dropped; one already expanded takes the
            // new cost and link but is not queued again.
            if (g < known->accumulateCost) {
                known->accumulateCost = g;
                known->heuristicSumCost = h;
                known->prevTile = entry.tile;
                if (known->isInFrontier) {
                    _frontiers.SortUp(known);
                    ++_stats.sortUps;
                }
            }
            continue;
        }
        NodeEntry& next = Reach(id);
        next.tile = to;
        next.prevTile = entry.tile;
        next.accumulateCost = g;
        next.heuristicSumCost = h;
        next.isInFrontier = true;
        _frontiers.Enqueue(&next);
    }
}

// Leaves its result in _sumEdgeCost and _sumHeuristicCost, where -1 means that the step is
// refused. An exception from the callback is logged and refuses just this step, so the search goes
// on. Without a callback the step costs 0 and the straight distance alone orders the frontier.
void ZRTMPathFinder::CalculateEdgeCost(const NodeEntry& entry, ZRTMTile& to) {
    float step = 0;
    if (_defaultCost || onCalculateEdgeCost) {
        try {
            if (_straightCost >= 0) {
                // The default step on the map found at the start.
                step = DefaultRefuses(to, *_goal) ? -1
                       : ZRTMDefines::IsDiagonalOrientation(entry.tile->GetRelativeOrientation(to)) ? _diagonalCost
                                                                                                  : _straightCost;
            } else {
                step = _defaultCost ? DefaultCalculateEdgeCost(*entry.tile, to, *_goal) : onCalculateEdgeCost(*entry.tile, to, *_goal);
            }
        } catch (const std::exception& e) {
            eng::log::error(eng::exception_text(e));
            step = -1;
        }
        if (step < 0) {
            _sumEdgeCost = -1;
            _sumHeuristicCost = -1;
            return;
        }
    }
    _sumEdgeCost = step + entry.accumulateCost;
    _sumHeuristicCost = _sumEdgeCost + CalcCartesianCost(to.mapPosition(), _goalPosition);
}

std::optional<std::vector<ZRTMTile*>> ZRTMPathFinder::GeneratePath() {
    // Each link leads to an entry reached earlier or cheaper; the bound only
    // guards against a cycle from costs that are not numbers.
    const int bound = _stats.reached;
    int steps = 0;
    // The first walk checks the links and counts the steps, so the second can fill an array of the
    // exact size from the back. For start, A, goal it counts 2 and makes 3 places, with the start
    // in place 0.
    for (ZRTMTile* t = _goal; t != _start; ++steps) {
        const NodeEntry* e = Reached(t->id());
        if (!e || steps > bound) {
            eng::log::error("broken route links while building the path");
            return std::nullopt;
        }
        t = e->prevTile;
    }
    std::vector<ZRTMTile*> path(static_cast<size_t>(steps) + 1);
    size_t i = path.size();
    for (ZRTMTile* t = _goal; t != _start; t = Reached(t->id())->prevTile) path[--i] = t;
    path[0] = _start;
    return path;
}

void ZRTMPathFinder::ClearContext() {
    _start = nullptr;
    _goal = nullptr;
    _frontiers.Clear();
    // Raising the stamp makes all entries stale without touching them. When it wraps to 0, very
    // old entries could match again, so the stamps are wiped and counting restarts at 1.
    if (++_stamp == 0) {
        for (auto& chunk : _closed)
            if (chunk)
                for (size_t i = 0; i < (size_t{1} << kChunkBits); ++i) chunk[i].stamp = 0;
        _stamp = 1;
    }
    _sumEdgeCost = 0;
    _sumHeuristicCost = 0;
}

// Searches breadth first from the tile itself, so the result is nearest in neighbour steps, not in
// distance. Unwalkable tiles are still passed through. Exceptions from the callback go to the
// caller; FindPath catches them.
ZRTMTile* ZRTMPathFinder::FindNearestWalkableTile(ZRTMTile& tile) {
    if (!onCheckWalkable) return &tile;
    if (++_bfsStamp == 0) {
        std::fill(_bfsSeen.begin(), _bfsSeen.end(), 0);
        _bfsStamp = 1;
    }
    auto see = [this](const ZRTMTile& t) {
        const int32_t id = t.id();
        if (id < 0) return false;
        // The seen marks are stamped like the reached table, so a new search needs no clearing;
        // the array grows to the highest id met.
        if (static_cast<size_t>(id) >= _bfsSeen.size()) _bfsSeen.resize(static_cast<size_t>(id) + 1, 0);
        if (_bfsSeen[static_cast<size_t>(id)] == _bfsStamp) return false;
        _bfsSeen[static_cast<size_t>(id)] = _bfsStamp;
        return true;
    };
    _bfsQueue.clear();
    see(tile);
    _bfsQueue.push_back(&tile);
    // Walks by index because the loop body appends to the queue, which may move its storage.
    for (size_t head = 0; head < _bfsQueue.size(); ++head) {
        ZRTMTile* t = _bfsQueue[head];
        if (onCheckWalkable(*t)) return t;
        for (ZRTMTile* n : t->neighbors())
            if (n && see(*n)) _bfsQueue.push_back(n);
    }
    return nullptr;
}
