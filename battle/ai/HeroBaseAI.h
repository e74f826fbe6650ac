#pragma once
// A hero's AI: a 4-state machine over virtual state steps, ticked every frame
// while not suspended and the hero AI switch is on. It follows its corps AI's
// state and the corps model, and acts through the hero's model, controller,
// movement and the attack-target command. The archer attacks a random point
// near the enemy, the infantry hero a chosen enemy unit.
#include <memory>

#include "battle/ai/ArmyBaseAI.h"
#include "battle/ai/StateMachine.h"

namespace BattleLogic {

class ArmyBaseModel;
class CorpsModel;
class HeroController;
class HeroServiceLocator;
class HeroView;
class ZRPathFindMoveCtrl;

class HeroBaseAI : public ArmyBaseAI {
    ZR_CLASS_NO_MEMBERS(HeroBaseAI, ArmyBaseAI, "BattleLogic.HeroBaseAI")

public:
    static constexpr int StIdle = 0, StMove = 1, StAttack = 2, StRejoin = 3;
    static constexpr int kStateCount = 4;
    static constexpr float kRejoinDistance = 10;
    static constexpr const char* kNoSoldierWarning = "WARNING，没有小兵";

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
    std::shared_ptr<HeroServiceLocator> hero() const { return _hero.lock(); }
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
    virtual bool IsNeedToMove();

    // Checks.
    bool IsCorpsPushForward() const;
    bool IsCorpsMove() const;
    bool IsCorpsAttack() const;
    // Sets MoveTarget to the first hero target when it holds.
    bool HasTargetInSight();
    bool IsNeedRejoin() const;
    bool IsNeedWaitHeroRejoin();
    bool CheckAttackConds() const;

    // Actions.
    void OnSetCorpsTarget();
    void HeroMove_Update();
    void SearchRndCoordNearTarget();
    void SearchTargetMinDistance();
    void SearchTargetOnChangeTargetCorp();
    void OnAttack_Attack();
    void OnAttackToCoordinate_Attack();

protected:
    // The steps both hero AIs share. The move and attack ticks answer their
    // state when decided before the corps-attacking branch, -1 otherwise.
    void IdleBeginCommon();
    int IdleUpdateCommon();
    void AttackBeginCommon();
    int MoveUpdateCommon();
    int AttackUpdateCommon();
    int RejoinUpdateCommon();

    StateMachine _sm;
    std::weak_ptr<HeroServiceLocator> _hero;
    std::shared_ptr<ArmyBaseModel> _model;
    HeroView* _view = nullptr;
    HeroController* _controller = nullptr;
    std::shared_ptr<ZRPathFindMoveCtrl> _movement;
    // Weak: the corps holds its units.
    std::weak_ptr<CorpsServiceLocator> _corps;
    std::shared_ptr<CorpsModel> _corpsModel;
    bool _isSuspend = false;
};

// The steps both hero AIs share; the move and attack ticks differ.
#define ZR_HERO_AI_STEPS                                      \
    void IdleBegin() override { IdleBeginCommon(); }          \
    void IdleEnd() override {}                                \
    int IdleUpdate() override { return IdleUpdateCommon(); }  \
    void MoveBegin() override {}                              \
    void MoveEnd() override { HeroBaseAI::MoveEnd(); }        \
    int MoveUpdate() override;                                \
    void AttackBegin() override { AttackBeginCommon(); }      \
    void AttackEnd() override {}                              \
    int AttackUpdate() override;                              \
    void RejoinBegin() override {}                            \
    void RejoinEnd() override {}                              \
    int RejoinUpdate() override { return RejoinUpdateCommon(); }

class HeroAI_Archer : public HeroBaseAI {
    ZR_CLASS_NO_MEMBERS(HeroAI_Archer, HeroBaseAI, "BattleLogic.HeroAI_Archer")

public:
    ZR_HERO_AI_STEPS
};

class HeroAI_Infantry : public HeroBaseAI {
    ZR_CLASS_NO_MEMBERS(HeroAI_Infantry, HeroBaseAI, "BattleLogic.HeroAI_Infantry")

public:
    ZR_HERO_AI_STEPS
};

#undef ZR_HERO_AI_STEPS

}  // namespace BattleLogic
