#pragma once
// The horse a hero or pawn rides: not a unit, a companion object that plays
// the horse's clips in step with its rider (the on-foot clip numbers of the
// rider's mounted ones) and the gait of the rider's movement. Its delays are
// timers owned by the rider's locator, so they end with the rider, and reach
// the horse weakly: a horse destroyed meanwhile gets nothing.
#include <memory>
#include <utility>

#include "battle/view/ArmyAnimator.h"
#include "engine/scene.h"

class HotBehaviour;
class ZRTimer;

namespace BattleLogic {

class ZRPathFindMoveCtrl;

class MountCtrl : public std::enable_shared_from_this<MountCtrl> {
public:
    static constexpr float kDeathSinkDelay = 2;
    static constexpr float kDeathSinkDuration = 1;
    static constexpr float kDeathSinkHeight = -5;

    MountCtrl();
    virtual ~MountCtrl();

    // The gait of a followed movement: turning by hand Move 5; below 1 Idle 3;
    // below 15 Move 5; below 30 Move 6; else Move 7.
    static std::pair<AnimAction, int> Gait(const ZRPathFindMoveCtrl& movement);

    void Init(eng::SceneObject& horse) { gameObject = &horse; }
    // The rider's locator, owner of the horse's timers.
    void SetTimerOwner(const std::shared_ptr<HotBehaviour>& owner) { _timerOwner = owner; }
    // Each frame of the fight, from the rider's controller.
    void ProcessUpdate();
    void SetAction(AnimAction action, int index, bool ignoreLockAction = false);
    void LockAIAndAnimState(float delay);
    void ForceSetAction(AnimAction action, int index);
    // Always locked while the horse plays Dead.
    void SetActionLockState(bool isLock);
    // An active horse sinks after 2 s to local height -5 over 1 s, then goes inactive.
    virtual void PlayDeathView();
    // Pauses the horse's animator after `delay` seconds.
    void PauseAnimatorAfter(float delay);

    AnimAction GetAction() const { return _action; }
    int GetAnimIndex() const { return _animIndex; }
    bool hasLockAction() const { return _hasLockAction; }

    std::shared_ptr<ArmyAnimator> animator;  // its rider's kind, from the army factory
    eng::Ref<eng::SceneObject> gameObject;
    std::shared_ptr<ZRPathFindMoveCtrl> MasterMovement;

private:
    std::shared_ptr<ZRTimer> Delay(float delay, void (*run)(MountCtrl&));

    AnimAction _action = AnimAction::None;
    int _animIndex = 0;
    float _repelActionTimeWhitMount = 0;
    float _issueActionTimeWhitMount = 0;
    bool _hasLockAction = false;
    std::weak_ptr<HotBehaviour> _timerOwner;
    std::shared_ptr<ZRTimer> _lockTimer, _deathTimer, _pauseTimer;
};

}  // namespace BattleLogic
