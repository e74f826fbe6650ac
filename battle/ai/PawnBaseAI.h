#pragma once
// A soldier's AI: a 5-state machine over virtual state steps, ticked every
// frame while not suspended. A soldier holds its formation point (walking
// back when more than 1 from it, stepping up into a dead comrade's point
// ahead) and fights as its corps AI allows. Archers shoot at a random point
// near the enemy and strike back at attackers; infantry close in on the
// nearest soldier target; irregular soldiers (every soldier of a defeated
// corps) roam the corps' move area and fight on their own.
#include <memory>

#include "battle/ai/ArmyBaseAI.h"
#include "battle/ai/StateMachine.h"

namespace BattleLogic {

class BattlePawnModel;
class CorpsModel;
class PawnController;
class PawnServiceLocator;
class PawnView;
class ZRPathFindMoveCtrl;

class PawnBaseAI : public ArmyBaseAI {
    ZR_CLASS_NO_MEMBERS(PawnBaseAI, ArmyBaseAI, "BattleLogic.PawnBaseAI")

public:
    static constexpr int StIdle = 0, StMove = 1, StAttack = 2, StRejoin = 3, StCounterAttack = 4;
    static constexpr int kStateCount = 5;
    static constexpr float kOutPhalanxDistance = 1;
    static constexpr float kRoamFactor = 0.7f;

    void OnUpdate(float dt) override;
    void InitComponent(ArmyServiceLocator* army, CorpsServiceLocator* corp) override;
    void StartAI() override;
    void Suspend() override { _isSuspend = true; }
    void Resume() override { _isSuspend = false; }
    void Stop() override { _isSuspend = true; }
    void ChangeState(int newState) { _sm.SetState(newState); }

    int State() const { return _sm.State(); }
    bool isSuspend() const { return _isSuspend; }
    const StateMachine& sm() const { return _sm; }
    std::shared_ptr<PawnServiceLocator> pawn() const { return _pawn.lock(); }
    std::shared_ptr<CorpsServiceLocator> corps() const { return _corps.lock(); }

    // State steps; the base's do nothing (MoveEnd freezes the movement) and
    // its ticks answer StIdle.
    virtual void IdleBegin() {}
    virtual void IdleEnd() {}
    virtual int IdleUpdate() { return StIdle; }
    virtual void MoveBegin() {}
    virtual void MoveEnd();
    virtual int MoveUpdate() { return StIdle; }
    virtual void AttackBegin() {}
    virtual void AttackEnd() {}
    virtual int AttackUpdate() { return StIdle; }
    virtual void RejoinBegin() {}
    virtual void RejoinEnd() {}
    virtual int RejoinUpdate() { return StIdle; }
    virtual void CounterAttackBegin() {}
    virtual void CounterAttackEnd() {}
    virtual int CounterAttackUpdate() { return StIdle; }

    // Checks.
    bool IsCorpsIdle() const;
    bool IsCorpsMove() const;
    bool IsCorpsAttack() const;
    bool IsCorpsDefeat() const;
    bool IsPhalanxExist() const;
    bool HasTargetInSight() const;
    bool IsReach() const;
    bool IsTargetInAttack() const;
    bool IsNeedCounterAttack() const;
    // Steps up first, then tests the distance to the point.
    bool IsOutPhalanx();
    bool IsOutMoveArea() const;
    bool IsNeedRejoin();
    bool IsNeedToIdle() const;
    // A defeated corps' soldier is sent to a random point of the move area.
    bool IsNeedToMove();
    // A defeated corps' soldier turns irregular (its AI is replaced).
    bool IsNeedToIrregular();

    // Actions.
    void StepUp();
    void SearchTargetMinDistance();
    void SearchRndCoordNearTarget();
    void PawnMove_Update();
    void PawnRejoin_Update();
    void PawnCounterAttack_Update();
    void OnAttack_Attack();
    void OnAttackToCoordinate_Attack();

protected:
    // The entry and exit steps all three soldier AIs share.
    void IdleBeginCommon();
    void AttackBeginCommon();
    void RejoinBeginCommon();

    StateMachine _sm;
    std::weak_ptr<PawnServiceLocator> _pawn;
    PawnController* _controller = nullptr;
    std::shared_ptr<BattlePawnModel> _model;
    PawnView* _view = nullptr;
    std::shared_ptr<ZRPathFindMoveCtrl> _movement;
    // Weak: the corps holds its units.
    std::weak_ptr<CorpsServiceLocator> _corps;
    std::shared_ptr<CorpsModel> _corpsModel;
    bool _isSuspend = false;
};

// The shared entry and exit steps of the three soldier AIs.
#define ZR_PAWN_AI_COMMON_STEPS                                      \
    void IdleBegin() override { IdleBeginCommon(); }                 \
    void IdleEnd() override {}                                       \
    void MoveBegin() override {}                                     \
    void MoveEnd() override { PawnBaseAI::MoveEnd(); }               \
    void AttackBegin() override { AttackBeginCommon(); }             \
    void AttackEnd() override {}                                     \
    void RejoinBegin() override { RejoinBeginCommon(); }             \
    void RejoinEnd() override {}                                     \
    void CounterAttackBegin() override {}                            \
    void CounterAttackEnd() override {}                              \
    int IdleUpdate() override;                                       \
    int MoveUpdate() override;                                       \
    int AttackUpdate() override;                                     \
    int RejoinUpdate() override;                                     \
    int CounterAttackUpdate() override;

class PawnAI_Archer : public PawnBaseAI {
    ZR_CLASS_NO_MEMBERS(PawnAI_Archer, PawnBaseAI, "BattleLogic.PawnAI_Archer")

public:
    ZR_PAWN_AI_COMMON_STEPS
};

class PawnAI_Infantry : public PawnBaseAI {
    ZR_CLASS_NO_MEMBERS(PawnAI_Infantry, PawnBaseAI, "BattleLogic.PawnAI_Infantry")

public:
    ZR_PAWN_AI_COMMON_STEPS
};

class PawnAI_Irregularly : public PawnBaseAI {
    ZR_CLASS_NO_MEMBERS(PawnAI_Irregularly, PawnBaseAI, "BattleLogic.PawnAI_Irregularly")

public:
    ZR_PAWN_AI_COMMON_STEPS
};

#undef ZR_PAWN_AI_COMMON_STEPS

}  // namespace BattleLogic
