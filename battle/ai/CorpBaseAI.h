#pragma once
// A corps' commander: a six-state machine whose state the corps' units read
// (isOnPushForward and its siblings) and whose goals it writes on the corps
// model (target corps, target point, the units' target lists). The base
// supplies the machine, the lifecycle and the checks and actions the schemes
// are made of; its own state steps are empty. Made by class name
// ("BattleLogic.CorpAI_" and a scheme), so reflected.
#include <functional>
#include <memory>
#include <optional>
#include <stack>
#include <vector>

#include "battle/ai/StateMachine.h"
#include "engine/math.h"
#include "engine/reflect.h"
#include "framework/ZRTimer.h"

namespace BattleLogic {

class ArmyServiceLocator;
class CorpsModel;
class CorpsServiceLocator;

class CorpBaseAI : public ZRUnitComponent, public eng::rt::Reflected {
    ZR_CLASS_NO_MEMBERS(CorpBaseAI, eng::rt::Reflected, "BattleLogic.CorpBaseAI")

public:
    static constexpr int StIdle = 0;
    static constexpr int StMove = 1;
    static constexpr int StAttack = 2;
    static constexpr int StPush = 3;
    static constexpr int StDefeat = 4;
    static constexpr int StRetreat = 5;
    static constexpr int kStateCount = 6;

    static constexpr float innerRad = 10;
    static constexpr float outerRad = 60;
    static constexpr float _cancelSightPosNearCenter = 50;
    // Support corps are looked for this near; the defence area is this wide.
    static constexpr float kAssistRange = 400;
    static constexpr float kDefenseRange = 50;
    // A defeated corps' areas.
    static constexpr float kDefeatRange = 1000;
    // The push goes this far past the centre line, towards the enemy's side.
    static constexpr float kPushDepth = 100;
    // Corps jobs the support search looks for.
    static constexpr int kJobLogistics = 5;
    static constexpr int kJobDoctor = 7;

    ~CorpBaseAI() override = default;

    // Binds the corps and builds the machine; the state stays unset until started or stopped.
    void InitComponent(CorpsServiceLocator* corp);
    void StartAI();
    // Suspends and returns to Idle (the current state's exit step runs).
    void Stop();
    void Suspend() { _isSuspend = true; }
    void Resume() { _isSuspend = false; }
    void ChangeState(int state);
    // One tick of the machine while the developer switch is on and not suspended.
    void OnUpdate(float dt) override;
    void OnDestroy() override {}

    // -1 before the first state is set (or without a machine).
    int State() const;
    bool IsSuspend() const { return _isSuspend; }
    // What the units follow; virtual so unit tests can script the corps' state.
    virtual bool isOnIdle() const { return State() == StIdle; }
    virtual bool isOnMove() const { return State() == StMove; }
    virtual bool isOnAttack() const { return State() == StAttack; }
    virtual bool isOnPushForward() const { return State() == StPush; }
    virtual bool isOnDefeat() const { return State() == StDefeat; }
    virtual bool isOnRetreat() const { return State() == StRetreat; }

    // The state steps: entries and exits do nothing, ticks stay Idle.
    virtual void IdleBegin() {}
    virtual void IdleEnd() {}
    virtual int IdleUpdate() { return StIdle; }
    virtual void MoveBegin() {}
    virtual void MoveEnd() {}
    virtual int MoveUpdate() { return StIdle; }
    virtual void AttackBegin() {}
    virtual void AttackEnd() {}
    virtual int AttackUpdate() { return StIdle; }
    virtual void PushBegin() {}
    virtual void PushEnd() {}
    virtual int PushUpdate() { return StIdle; }
    virtual void DefeatBegin() {}
    virtual void DefeatEnd() {}
    virtual int DefeatUpdate() { return StIdle; }
    virtual void RetreatBegin() {}
    virtual void RetreatEnd() {}
    virtual int RetreatUpdate() { return StIdle; }

    // Checks. The corps searches keep their candidates in `_corpBuffer`, the
    // unit searches their units in `_armyBuffer`; what a check wrote stands
    // even when a later term of a selector fails.
    bool IsCoprsDefeat() const;
    bool IsLockTargetCorp() const;
    bool IsTargetAttackable() const;
    bool HasEnemyCorpInSight();
    bool HasAssistCorpInRange();
    bool HasEnemyCorpInDefenseArea();
    bool HasEnemyArmyInLock();
    bool HasEnemyArmyInRange();
    bool HasEnemyArmyInDefenseArea();
    // A latch: once the hero came within 50 of the centre-line point it stays true.
    bool HasCrossCenter();
    bool IsLeaveDefenseCenter() const;
    bool IsReachPathEnd() const;
    bool IsBackFormation() const;
    bool IsEnticeChangeRetreat();
    bool IsEnticeCancelRetreat();

    // Actions.
    bool SetNearestEnemyCorp() { return TakeNearestEnemyCorp(false); }
    bool LockNearestEnemyCorp() { return TakeNearestEnemyCorp(true); }
    bool SearchRndEnemyCorp();
    bool SetEnemyForHeroAndPawn();
    void SearchTargetForPawn();
    void RidiculeEnemyCorp();
    void MoveToDefenseCenter();
    void DoExpandSightRange();

    // Read by tests and the schemes.
    const std::vector<std::shared_ptr<ArmyServiceLocator>>& ArmyBuffer() const { return _armyBuffer; }
    const std::vector<std::shared_ptr<CorpsServiceLocator>>& CorpBuffer() const { return _corpBuffer; }
    eng::Vec3 DestPos() const { return _destPos; }

protected:
    // The living enemy units within `radius` of `center` (of one corps unless -1).
    std::vector<std::shared_ptr<ArmyServiceLocator>> QueryEnemies(eng::Vec3 center, float radius,
                                                                 int targetBid) const;
    // IsMoveByHero is false exactly while archers with soldiers left found units.
    void ApplyArcherRule(bool found);
    // Stealthy corps are seen by Intercept corps only.
    bool Sees(const CorpsModel& other) const;
    // This corps as the others hold it; none when it is not held by a pointer.
    std::shared_ptr<CorpsServiceLocator> Self() const;
    bool TakeNearestEnemyCorp(bool lock);
    // `_corpBuffer` := the present opposing corps that qualify, in order.
    bool CollectOpponents(const std::function<bool(const CorpsModel&)>& qualifies);

    StateMachine _sm;
    CorpsServiceLocator* _corp = nullptr;
    std::shared_ptr<CorpsModel> _model;
    eng::Vec3 _destPos;
    std::vector<std::shared_ptr<ArmyServiceLocator>> _armyBuffer;
    std::vector<std::shared_ptr<CorpsServiceLocator>> _corpBuffer;
    bool _isSuspend = false;
    bool _hasCrossCenter = false;
    // The flank march's waypoints; unset until first used.
    std::optional<std::stack<eng::Vec3>> _pathPnt;
    bool _initialized = false;
};

}  // namespace BattleLogic
