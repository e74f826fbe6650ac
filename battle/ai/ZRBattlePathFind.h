#pragma once
// A square grid over the battle field that counts the unit bodies standing in
// each cell and answers the next waypoint of a unit towards a target, around
// occupied cells (A* on four neighbours, squared distance as the estimate,
// then two smoothing passes). Units are the only obstacles. Every array is
// allocated once per grid; a search leaves nothing behind but the counts, so
// its searches run one at a time on the main thread.
#include <vector>

#include "engine/math.h"

namespace eng {
class SceneObject;
}

namespace BattleLogic {

struct UnitField;

struct GridIndex {
    int x = 0, z = 0;
};

struct ZRPathFindAStarNode {
    int x = 0, z = 0;
    int Id = 0;
    int ParentId = -1;
    double F = 0;
    int G = 0;
    double H = 0;
};

class ZRBattlePathFind {
public:
    // Heroes search a grid of 18-wide cells, soldiers one of 7-wide cells.
    explicit ZRBattlePathFind(bool isHero);

    static constexpr float kFieldHalfWidth = 105;
    static constexpr float kFieldHalfLength = 200;
    static constexpr int kBacktrackLimit = 1000;

    const bool isHero;
    const int gridWidth;
    const int gridHalfWidth;
    const int xMaxIndex, zMaxIndex;
    const int xMax, zMax;
    const int gridCount;
    const int weight = 1;

    // The cell of a position; positions off the field map to border cells.
    void GetGridInfo(eng::Vec3 pos, int& x, int& z) const;
    int GridId(int x, int z) const { return _gridIdTable[x][z]; }
    GridIndex GridIndexOf(int id) const { return _gridIndexArr[id]; }
    eng::Vec3 GridPos(int id) const { return _gridPos[id]; }

    // The cells of the square of half side `radius` around `pos`.
    void CalculateUnitField(eng::Vec3 pos, float radius, UnitField& field) const;
    // Moves a unit's occupancy to the square around `pos`: only the cells that
    // differ are left or entered. `bid` is not used.
    void UpdateUnitField(eng::Vec3 pos, float radius, UnitField& field, int bid);
    // Leaves every cell of the rectangle and forgets it.
    void ClearUnitField(UnitField& field);
    // A moving unit leaves its own cells around its search, so it does not block itself.
    void ClearUnitFieldBeforePathFind(const UnitField& field);
    void AddUnitFieldAfterPathFind(const UnitField& field);

    bool CheckGridIsOccupy(int x, int z) const;
    bool CheckPositionHadBlock(eng::Vec3 pos, float radius) const;
    // Whether the straight line between two cell centres crosses no occupied cell.
    bool CheckIsStraight(int fromId, int toId) const;
    // Units covering a cell.
    int gridHadArmyCount(int id) const { return _gridHadArmyCount[id]; }

    // The next waypoint from `start` towards `target`. `unit` does not change the answer.
    eng::Vec3 GetPath(eng::Vec3 start, eng::Vec3 target, const eng::SceneObject* unit = nullptr);
    // The search state goes; the counts stay.
    void OnBattleEndClear() { ResetSearch(); }

    // The last answer: the cells from the first after the start to the end
    // (before smoothing), and the waypoints after smoothing.
    const std::vector<int>& pathGridList() const { return _pathGridList; }
    const std::vector<eng::Vec3>& pathPosList() const { return _pathPosList; }
    // Nodes waiting in the open heap; 0 between searches.
    int heapGuard() const { return _heapGuard; }

private:
    bool InGrid(int x, int z) const { return x >= 0 && z >= 0 && x <= xMaxIndex && z <= zMaxIndex; }
    void EnterCell(int x, int z);
    void LeaveCell(int x, int z);
    template <class F>
    static void ForEachCell(const UnitField& field, F&& f);

    ZRPathFindAStarNode MakeNode(int x, int z, int parentId) const;
    double HOf(int x, int z) const;
    bool Search();
    bool Expand(const ZRPathFindAStarNode& node);
    void HeapPush(const ZRPathFindAStarNode& node);
    ZRPathFindAStarNode HeapPop();
    bool Backtrack();
    void Smooth();
    eng::Vec3 GetNextPosOnNoPath(eng::Vec3 start) const;
    void ResetSearch();

    std::vector<std::vector<int>> _gridIdTable;
    std::vector<GridIndex> _gridIndexArr;
    std::vector<eng::Vec3> _gridPos;
    std::vector<int> _gridHadArmyCount;
    std::vector<int> _openNodeArr;
    std::vector<int> _closedNodeArr;
    std::vector<int> _closedNodeParentArr;
    std::vector<ZRPathFindAStarNode> _heap;
    int _heapGuard = 0;

    ZRPathFindAStarNode _startNode, _endNode;
    std::vector<int> _pathGridList;
    std::vector<eng::Vec3> _pathPosList;
    // Scratch of the back walk and the two smoothing passes.
    std::vector<int> _stack, _straightList, _smoothList;
};

}  // namespace BattleLogic
