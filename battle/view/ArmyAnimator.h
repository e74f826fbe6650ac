#pragma once
// A unit's clip player as the unit's drive reaches it. Stand-in: only the
// pause flag, until the battle presentation issue builds the animator.
namespace BattleLogic {

class ArmyAnimator {
public:
    virtual ~ArmyAnimator() = default;
    bool isPause = false;
};

}  // namespace BattleLogic
