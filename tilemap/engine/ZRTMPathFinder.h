#pragma once
// A* over the tiles of the loaded map, one component on the engine object.
//
// What may be entered and what a step costs come from two replaceable
// callbacks (defaults: only plain land is walkable; an Obstacle unit's tile can
// only be the goal; a step costs one tile edge straight, 1.41421 diagonally).
// The search keeps its state here and is not re-entrant: a FindPath started
// from inside a callback logs an error and gives none. Reached entries live in
// a table by tile id that every search reuses; the open set keeps each entry's
// heap slot, so a cheaper route moves its entry up without a scan.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/scene.h"
#include "flow/core/FlowTrigger.h"
#include "framework/ZRCollections.h"
#include "tilemap/engine/ZRTMTile.h"

class ZRTMPathFinder : public eng::Behaviour {
    struct EntryTraits;

public:
    using FlowTrigger = ::FlowTrigger;
    static constexpr float kDiagonalFactor = 1.41421f;

    struct TileItem {
        TileItem(int32_t location, FlowTrigger trigger) : location(location), trigger(trigger) {}
        int32_t location;
        FlowTrigger trigger;
    };

    // One per tile a search reached.
    struct NodeEntry {
        float accumulateCost = 0;    // g
        float heuristicSumCost = 0;  // g + straight line to the goal
        ZRTMTile* tile = nullptr;
        ZRTMTile* prevTile = nullptr;  // the start points to itself
        bool isInFrontier = false;
        // By total cost alone.
        int CompareTo(const NodeEntry& other) const {
            return heuristicSumCost < other.heuristicSumCost ? -1 : heuristicSumCost > other.heuristicSumCost ? 1 : 0;
        }

    private:
        friend class ZRTMPathFinder;
        friend struct EntryTraits;
        int32_t heapIndex = -1;
        uint32_t stamp = 0;  // the search that reached it
    };

    // Tile -> may be entered.
    using OnCheckWalkable = std::function<bool(ZRTMTile& tile)>;
    // Negative: the step cannot be taken.
    using OnCalculateEdgeCost = std::function<float(ZRTMTile& from, ZRTMTile& to, ZRTMTile& target)>;

    // The unit trigger of every tile that holds a map unit (the map host fills it).
    std::unordered_map<int32_t, TileItem> tiles;
    OnCheckWalkable onCheckWalkable;
    OnCalculateEdgeCost onCalculateEdgeCost;

    // From the start to the goal reached, both included; an unwalkable goal is
    // replaced by the nearest walkable tile. None when there is no route, when
    // start and goal are the same, or after an error (logged).
    std::optional<std::vector<ZRTMTile*>> FindPath(ZRTMTile& start, ZRTMTile& goal);
    // Fewest neighbour steps, ties by queue order; none when nothing walkable is
    // connected. A walkability test that throws ends it with that error.
    ZRTMTile* FindNearestWalkableTile(ZRTMTile& tile);
    // The entry of that tile in the engine's path finder, or none.
    static TileItem* GetMapItemByTileId(int32_t tileId);

    static bool DefaultCheckWalkable(ZRTMTile& tile);
    // Bound to the engine's path finder, whose own table it reads.
    float DefaultCalculateEdgeCost(ZRTMTile& from, ZRTMTile& to, ZRTMTile& target);

    // What the last search did (entries made and taken, moves up in the queue).
    struct SearchStats {
        int reached = 0;
        int expanded = 0;
        int sortUps = 0;
    };
    const SearchStats& lastSearch() const { return _stats; }

protected:
    void awake() override;

private:
    struct EntryTraits {
        static int compare(NodeEntry* const& a, NodeEntry* const& b) { return a->CompareTo(*b); }
        static bool same(NodeEntry* const& a, NodeEntry* const& b) { return a == b; }
        static void set_position(NodeEntry* const& e, int i) { e->heapIndex = i; }
        static int position(NodeEntry* const& e) { return e->heapIndex; }
    };
    static constexpr int kChunkBits = 10;
    // The default step cost as a callable of its own type, so a search can see
    // that it is installed and call it directly.
    struct DefaultEdgeCost {
        ZRTMPathFinder* finder;
        float operator()(ZRTMTile& from, ZRTMTile& to, ZRTMTile& target) const {
            return finder->DefaultCalculateEdgeCost(from, to, target);
        }
    };

    NodeEntry* Reached(int32_t id) const;
    NodeEntry& Reach(int32_t id);
    void ExpandNeighbors(NodeEntry& entry, std::span<ZRTMTile* const> neighbors);
    void CalculateEdgeCost(const NodeEntry& entry, ZRTMTile& to);
    // The default step's refusals: blocked land, another unit's Obstacle tile.
    bool DefaultRefuses(const ZRTMTile& to, const ZRTMTile& target) const;
    // Straight-line distance between two tile centres.
    static float CalcCartesianCost(eng::Vec3 from, eng::Vec3 to);
    std::optional<std::vector<ZRTMTile*>> GeneratePath();
    void ClearContext();

    ZRTMTile* _start = nullptr;
    ZRTMTile* _goal = nullptr;
    eng::Vec3 _goalPosition{};
    ZRCollections::ZRPriorityQueue<NodeEntry*, EntryTraits> _frontiers;
    // Reached entries by tile id, in chunks that never move; an entry belongs to
    // the current search when its stamp is the search's.
    std::vector<std::unique_ptr<NodeEntry[]>> _closed;
    uint32_t _stamp = 1;
    float _sumEdgeCost = 0;
    float _sumHeuristicCost = 0;
    bool _searching = false;
    // Whether this search's step cost is the default one (a replacement made
    // meanwhile counts from the next search).
    bool _defaultCost = false;
    // With the default step and a loaded map: its tile size, and the diagonal
    // step; -1 otherwise.
    float _straightCost = -1;
    float _diagonalCost = -1;
    SearchStats _stats;
    // The nearest-tile search's queue and seen marks, reused.
    std::vector<ZRTMTile*> _bfsQueue;
    std::vector<uint32_t> _bfsSeen;
    uint32_t _bfsStamp = 0;
};
