/*
 * Finds a unit's next waypoint on a grid whose cells count the units standing on them. Units enter
 * and leave cells through the field methods, and GetPath reads those counts. It sets the end and
 * start nodes, lets Search expand cells from an open heap, follows the parents back with Backtrack
 * and thins the cells with Smooth; without a route it takes one step towards the target.
 * ResetSearch then wipes the shared search arrays, which the next search needs empty.
 */
#include "battle/ai/ZRBattlePathFind.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "battle/ArmyBaseModel.h"
#include "engine/log.h"

namespace BattleLogic {

namespace {
constexpr int kFieldWidth = 210;
constexpr int kFieldLength = 400;
}  // namespace

// Each size builds on members declared before it, so their order in the class matters. Heroes get
// highest indexes 210 / 18 = 11 and 400 / 18 = 22, hence 12 by 23 cells, 276 in all; soldiers get
// 31 by 58, 1798 in all.
ZRBattlePathFind::ZRBattlePathFind(bool isHero)
    : isHero(isHero),
      gridWidth(isHero ? 18 : 7),
      gridHalfWidth(gridWidth / 2),
      xMaxIndex(kFieldWidth / gridWidth),
      zMaxIndex(kFieldLength / gridWidth),
      xMax(xMaxIndex + 1),
      zMax(zMaxIndex + 1),
      gridCount(xMax * zMax) {
    _gridIdTable.assign(xMax, std::vector<int>(zMax));
    _gridIndexArr.resize(gridCount);
    _gridPos.resize(gridCount);
    for (int x = 0; x < xMax; ++x)
        for (int z = 0; z < zMax; ++z) {
            // Ids run along z first: hero cell (5, 11) is 11 + 5 * 23 = 126, with its centre at x
            // 9 - 105 + 90 = -6 and z 9 - 200 + 198 = 7.
            const int id = z + x * zMax;
            _gridIdTable[x][z] = id;
            _gridIndexArr[id] = {x, z};
            _gridPos[id] = {static_cast<float>(gridHalfWidth - 105 + x * gridWidth), 0,
                            static_cast<float>(gridHalfWidth - 200 + z * gridWidth)};
        }
    _gridHadArmyCount.assign(gridCount, 0);
    _openNodeArr.assign(gridCount, 0);
    _closedNodeArr.assign(gridCount, 0);
    _closedNodeParentArr.assign(gridCount, -2);
    _heap.resize(gridCount);
    for (auto* list : {&_pathGridList, &_stack, &_straightList, &_smoothList}) list->reserve(gridCount + 1);
    _pathPosList.reserve(gridCount + 1);
}

void ZRBattlePathFind::GetGridInfo(eng::Vec3 pos, int& x, int& z) const {
    // The shift puts the field's corner at zero and the cast drops the fraction before an integer
    // division: x 0 in the hero grid gives 105 / 18 = 5.
    x = static_cast<int>(pos.x + kFieldHalfWidth) / gridWidth;
    z = static_cast<int>(pos.z + kFieldHalfLength) / gridWidth;
    x = std::clamp(x, 0, xMax - 1);
    z = std::clamp(z, 0, zMax - 1);
}

void ZRBattlePathFind::CalculateUnitField(eng::Vec3 pos, float radius, UnitField& field) const {
    // Both corners are inclusive. In the soldier grid, radius 1 at x 0 spans 104 / 7 = 14 to 106 /
    // 7 = 15, two columns.
    GetGridInfo({pos.x - radius, pos.y, pos.z - radius}, field.ax, field.az);
    GetGridInfo({pos.x + radius, pos.y, pos.z + radius}, field.dx, field.dz);
}

template <class F>
void ZRBattlePathFind::ForEachCell(const UnitField& field, F&& f) {
    for (int x = field.ax; x <= field.dx; ++x)
        for (int z = field.az; z <= field.dz; ++z) f(x, z);
}

void ZRBattlePathFind::EnterCell(int x, int z) {
    if (InGrid(x, z)) ++_gridHadArmyCount[_gridIdTable[x][z]];
}

// Bounded both ways: a field past the grid must not write outside it.
void ZRBattlePathFind::LeaveCell(int x, int z) {
    if (InGrid(x, z)) --_gridHadArmyCount[_gridIdTable[x][z]];
}

void ZRBattlePathFind::UpdateUnitField(eng::Vec3 pos, float radius, UnitField& field, int) {
    const UnitField old = field;
    CalculateUnitField(pos, radius, field);
    if (field == old) return;
    auto inside = [](const UnitField& r, int x, int z) { return x >= r.ax && x <= r.dx && z >= r.az && z <= r.dz; };
    // Cells in both rectangles keep their count. Moving from columns 14-15 to 15-16 leaves 14 and
    // enters 16, so the unit counts once per cell.
    ForEachCell(old, [&](int x, int z) {
        if (!inside(field, x, z)) LeaveCell(x, z);
    });
    ForEachCell(field, [&](int x, int z) {
        if (!inside(old, x, z)) EnterCell(x, z);
    });
}

void ZRBattlePathFind::ClearUnitField(UnitField& field) {
    ClearUnitFieldBeforePathFind(field);
    field.Release();
}

void ZRBattlePathFind::ClearUnitFieldBeforePathFind(const UnitField& field) {
    // The rectangle itself is kept, and AddUnitFieldAfterPathFind must get the same one to restore
    // the counts.
    ForEachCell(field, [&](int x, int z) { LeaveCell(x, z); });
}

void ZRBattlePathFind::AddUnitFieldAfterPathFind(const UnitField& field) {
    ForEachCell(field, [&](int x, int z) { EnterCell(x, z); });
}

bool ZRBattlePathFind::CheckGridIsOccupy(int x, int z) const {
    return InGrid(x, z) && _gridHadArmyCount[_gridIdTable[x][z]] > 0;
}

bool ZRBattlePathFind::CheckPositionHadBlock(eng::Vec3 pos, float radius) const {
    UnitField field;
    CalculateUnitField(pos, radius, field);
    for (int x = field.ax; x <= field.dx; ++x)
        for (int z = field.az; z <= field.dz; ++z)
            if (CheckGridIsOccupy(x, z)) return true;
    return false;
}

eng::Vec3 ZRBattlePathFind::GetPath(eng::Vec3 start, eng::Vec3 target, const eng::SceneObject*) {
    _pathGridList.clear();
    _pathPosList.clear();
    int sx, sz, ex, ez;
    GetGridInfo(start, sx, sz);
    GetGridInfo(target, ex, ez);
    // Within one cell there is nothing to search. This also gives the last leg its exact target,
    // since the waypoints of a found route are cell centres.
    if (sx == ex && sz == ez) return target;
    // The end is set first because MakeNode measures the start's H against it.
    _endNode = {ex, ez, _gridIdTable[ex][ez], -1, 0, 0, 0};
    _startNode = MakeNode(sx, sz, -1);
    const char* failure = nullptr;
    if (Search()) {
        if (!Backtrack()) failure = "the path back to the start is broken";
        Smooth();
        for (int id : _smoothList) _pathPosList.push_back(_gridPos[id]);
        // A hero skips the cell next to the start and heads for the following waypoint; a lone
        // waypoint is kept.
        if (isHero && _pathPosList.size() > 1) _pathPosList.erase(_pathPosList.begin());
    } else {
        _pathPosList.push_back(GetNextPosOnNoPath(start));
    }
    ResetSearch();
    // Only a broken walk back leaves the list empty; the unit is then told to stay at its start.
    if (_pathPosList.empty()) {
        eng::log::error(std::string("path search failed: ") + (failure ? failure : "no waypoint"));
        return start;
    }
    return _pathPosList.front();
}

double ZRBattlePathFind::HOf(int x, int z) const {
    // Measured in cells: 3 across and 4 along give 25, more than the 7 steps needed. The estimate
    // therefore outweighs G, and the search drives at the end without promising the shortest
    // route.
    const double dx = _endNode.x - x, dz = _endNode.z - z;
    return dx * dx + dz * dz;
}

ZRPathFindAStarNode ZRBattlePathFind::MakeNode(int x, int z, int parentId) const {
    ZRPathFindAStarNode node;
    node.x = x;
    node.z = z;
    node.Id = _gridIdTable[x][z];
    node.ParentId = parentId;
    // The parent's G is read from the closed array, so a parent must be closed before its
    // neighbours are made. The start gets 1, which keeps closed entries above 0 and lets the same
    // array mark visited cells.
    node.G = (parentId == -1 ? 0 : _closedNodeArr[parentId]) + weight;
    node.H = HOf(x, z);
    node.F = node.G + node.H;
    return node;
}

bool ZRBattlePathFind::Search() {
    _closedNodeArr[_startNode.Id] = _startNode.G;
    if (Expand(_startNode)) return true;
    while (_heapGuard > 0) {
        const ZRPathFindAStarNode node = HeapPop();
        _openNodeArr[node.Id] = 0;
        _closedNodeArr[node.Id] = node.G;
        _closedNodeParentArr[node.Id] = node.ParentId;
        if (Expand(node)) return true;
    }
    return false;
}

bool ZRBattlePathFind::Expand(const ZRPathFindAStarNode& node) {
    static constexpr int kSteps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& step : kSteps) {
        const int x = node.x + step[0], z = node.z + step[1];
        // Tested before occupancy, so a target standing in its own cell can still be reached. The
        // end never enters the heap; its parent is kept in _endNode.
        if (x == _endNode.x && z == _endNode.z) {
            _endNode.ParentId = node.Id;
            return true;
        }
        if (!InGrid(x, z)) continue;
        const int id = _gridIdTable[x][z];
        // A cell already open keeps its first parent. Each cell is thus pushed at most once per
        // search, and the heap of gridCount nodes cannot overflow.
        if (_closedNodeArr[id] >= 1 || _openNodeArr[id] != 0 || _gridHadArmyCount[id] > 0) continue;
        HeapPush(MakeNode(x, z, node.Id));
        _openNodeArr[id] = 1;
    }
    return false;
}

void ZRBattlePathFind::HeapPush(const ZRPathFindAStarNode& node) {
    int i = _heapGuard;
    _heap[i] = node;
    // Equal to its parent, a node stays below it.
    for (int parent = (i - 1) / 2; _heap[parent].F > _heap[i].F; parent = (i - 1) / 2) {
        std::swap(_heap[parent], _heap[i]);
        i = parent;
    }
    ++_heapGuard;
}

ZRPathFindAStarNode ZRBattlePathFind::HeapPop() {
    const ZRPathFindAStarNode top = _heap[0];
    --_heapGuard;
    _heap[0] = _heap[_heapGuard];
    int i = 0;
    while (true) {
        const int left = 2 * i + 1, right = 2 * i + 2;
        int next = -1;
        const bool leftSmaller = left < _heapGuard && _heap[left].F < _heap[i].F;
        // On equal children the left one is taken.
        if (right < _heapGuard && _heap[right].F < _heap[i].F && (!leftSmaller || _heap[right].F < _heap[left].F))
            next = right;
        else if (leftSmaller)
            next = left;
        if (next < 0) break;
        std::swap(_heap[i], _heap[next]);
        i = next;
    }
    return top;
}

// Fills the cell list from the first cell after the start to the end; false
// (and an empty list) when the walk cannot get back to the start.
bool ZRBattlePathFind::Backtrack() {
    _stack.clear();
    _stack.push_back(_endNode.Id);
    bool ok = true;
    // The end is already on the stack and the start is left out. The limit does not count the end,
    // so up to 1000 cells may lie between the two.
    for (int p = _endNode.ParentId; p != _startNode.Id; p = _closedNodeParentArr[p]) {
        if (static_cast<int>(_stack.size()) - 1 >= kBacktrackLimit) {
            eng::log::error("回溯路径时节点超过1000，寻路失败");
            ok = false;
            break;
        }
        if (p < 0 || p >= gridCount || _closedNodeArr[p] < 1) {
            ok = false;
            break;
        }
        _stack.push_back(p);
    }
    if (!ok) _stack.clear();
    _pathGridList.assign(_stack.rbegin(), _stack.rend());
    return ok;
}

void ZRBattlePathFind::Smooth() {
    _smoothList.clear();
    const int n = static_cast<int>(_pathGridList.size());
    if (n < 4) {
        _smoothList.assign(_pathGridList.begin(), _pathGridList.end());
        return;
    }
    // Pass 1: the first cell, the corners and the last cell.
    _straightList.clear();
    _straightList.push_back(_pathGridList.front());
    GridIndex a = _gridIndexArr[_pathGridList.front()];
    for (int i = 1; i < n - 1; ++i) {
        const GridIndex b = _gridIndexArr[_pathGridList[i]], c = _gridIndexArr[_pathGridList[i + 1]];
        // a is the last kept cell, so the path (0,0), (0,1), (0,2), (1,2), (2,2) shrinks to (0,0),
        // (0,2), (2,2).
        if ((a.x == b.x && b.x == c.x) || (a.z == b.z && b.z == c.z)) continue;
        _straightList.push_back(_pathGridList[i]);
        a = b;
    }
    _straightList.push_back(_pathGridList.back());
    // Pass 2: a corner goes when the line from the anchor past it is clear.
    _smoothList.push_back(_straightList.front());
    int anchor = _straightList.front();
    const int m = static_cast<int>(_straightList.size());
    for (int j = 1; j < m - 1; ++j) {
        // In that example a clear line from (0,0) to (2,2) drops (0,2). When the line is blocked,
        // the corner stays and becomes the new anchor.
        if (CheckIsStraight(anchor, _straightList[j + 1])) continue;
        _smoothList.push_back(_straightList[j]);
        anchor = _straightList[j];
    }
    _smoothList.push_back(_straightList.back());
}

bool ZRBattlePathFind::CheckIsStraight(int fromId, int toId) const {
    const GridIndex from = _gridIndexArr[fromId], to = _gridIndexArr[toId];
    const int dRow = to.z - from.z, dCol = to.x - from.x;
    // One row or one column: the cells strictly between the two decide.
    if (dRow == 0 || dCol == 0) {
        const int sx = dCol > 0 ? 1 : dCol < 0 ? -1 : 0, sz = dRow > 0 ? 1 : dRow < 0 ? -1 : 0;
        for (int x = from.x + sx, z = from.z + sz; x != to.x || z != to.z; x += sx, z += sz)
            if (CheckGridIsOccupy(x, z)) return false;
        return true;
    }
    const eng::Vec3 a = _gridPos[fromId], b = _gridPos[toId];
    // This is the x gained per unit of z. The branch above has ruled out a zero z difference here
    // and a zero k in the second loop's division.
    const float k = (a.x - b.x) / (a.z - b.z);
    const float h = static_cast<float>(gridHalfWidth), w = static_cast<float>(gridWidth);
    const float s = dRow > 0 ? 1.f : -1.f;
    for (int j = 0; j < std::abs(dRow); ++j) {
        // Samples start half a cell from the centre and go on one cell apart. In the hero grid,
        // going up from row 0 at z -191, the first is -182, the edge between rows 0 and 1, so the
        // cells on both sides are tested.
        const float zj = a.z + s * h + static_cast<float>(j) * s * w;
        int cx, cz;
        GetGridInfo({a.x + k * (zj - a.z), 0, zj}, cx, cz);
        if (CheckGridIsOccupy(cx, cz) || (cz - 1 >= 0 && CheckGridIsOccupy(cx, cz - 1))) return false;
    }
    const float t = dCol > 0 ? 1.f : -1.f;
    for (int j = 0; j < std::abs(dCol); ++j) {
        const float xj = a.x + t * h + static_cast<float>(j) * t * w;
        int cx, cz;
        GetGridInfo({xj, 0, a.z + (xj - a.x) / k}, cx, cz);
        if (CheckGridIsOccupy(cx, cz) || (cx - 1 >= 0 && CheckGridIsOccupy(cx - 1, cz))) return false;
    }
    return true;
}

eng::Vec3 ZRBattlePathFind::GetNextPosOnNoPath(eng::Vec3 start) const {
    static constexpr int kSteps[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    // Only a free neighbour strictly nearer than the start is taken, so a boxed-in unit waits
    // instead of backing off. With the end 4 cells along z, the start has 16 and the cell ahead 9;
    // if that is occupied, a diagonal with 10 is next, the first listed on a tie.
    double best = HOf(_startNode.x, _startNode.z);
    int bestId = -1;
    for (const auto& step : kSteps) {
        const int x = _startNode.x + step[0], z = _startNode.z + step[1];
        if (!InGrid(x, z) || CheckGridIsOccupy(x, z)) continue;
        const double h = HOf(x, z);
        if (h < best) {
            best = h;
            bestId = _gridIdTable[x][z];
        }
    }
    return bestId < 0 ? start : _gridPos[bestId];
}

void ZRBattlePathFind::ResetSearch() {
    std::fill(_openNodeArr.begin(), _openNodeArr.end(), 0);
    std::fill(_closedNodeArr.begin(), _closedNodeArr.end(), 0);
    std::fill(_closedNodeParentArr.begin(), _closedNodeParentArr.end(), -2);
    // Old nodes may stay in _heap, since a slot is written before it is read again.
    _heapGuard = 0;
}

}  // namespace BattleLogic
