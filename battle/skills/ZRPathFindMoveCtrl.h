#pragma once
// A unit's movement: where it stands. Stand-in: only the position so far; the
// movement issue makes it the real path mover. A unit's position is this
// position, never its transform's.
#include "engine/math.h"

namespace BattleLogic {

class ZRPathFindMoveCtrl {
public:
    virtual ~ZRPathFindMoveCtrl() = default;

    eng::Vec3 position;
};

}  // namespace BattleLogic
