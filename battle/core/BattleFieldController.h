#pragma once
// The scene-side controller of the running battle, a script on the battle
// scene's root; everything in the battle reaches it through inst(). Least form
// (marked): the result, the completion flag and the mode field controller's
// HUD and formation grid, which the command layer drives; the field
// controller's issue builds the rest in place.
#include <memory>

#include "battle/core/BaseBattleFieldCtrl.h"
#include "battle/core/BattleMode.h"
#include "framework/HotBehaviour.h"

namespace BattleLogic {

class BattleFieldController : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(BattleFieldController, HotBehaviour, "BattleLogic.BattleFieldController")

public:
    // The live controller, or none.
    static std::shared_ptr<BattleFieldController> inst();

    void Awake();
    void OnDestroy();

    // Result setters: each only writes BResult.
    void ExcuteVictory() { _bResult = BattleResult::VICTORY; }
    void ExcuteLose() { _bResult = BattleResult::LOSE; }
    void ExecuteRetreat() { _bResult = BattleResult::RETREAT; }

    BattleResult BResult() const { return _bResult; }
    BattleFieldUIController* BUIController() const {
        return _baseBattleFieldCtrl ? _baseBattleFieldCtrl->BattleUIController.get() : nullptr;
    }
    BattleLogic::FormationComp* FormationComp() const {
        return _baseBattleFieldCtrl ? _baseBattleFieldCtrl->FormationComp.get() : nullptr;
    }

    // Set when the battle completes; written directly until completion is built.
    bool IsBattleCompleted = false;
    // The fight has begun; written directly until the fight's start is built.
    bool IsBattleStarted = false;
    bool IsFighting() const { return IsBattleStarted && !IsBattleCompleted; }
    // The battle's mode; written directly until DoStart is built.
    BattleLogic::BattleMode BattleMode = BattleLogic::BattleMode::None;
    // Where pawns placed in the formation go.
    eng::Ref<eng::Transform> PawnsAnchor;

private:
    std::shared_ptr<BaseBattleFieldCtrl> _baseBattleFieldCtrl;
    BattleResult _bResult = BattleResult::NONE;
};

}  // namespace BattleLogic
