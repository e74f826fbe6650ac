/*
 * Drives a ridden horse's animator. ProcessUpdate sends the gait of the master's movement through
 * SetAction, which decides whether the current action may be replaced; ForceSetAction skips that
 * decision. The lock, the death sink and the animator pause each have a timer made by Delay,
 * cancelled before it is started again and in the destructor.
 */
#include "battle/units/MountCtrl.h"

#include "battle/ai/ZRPathFindMoveCtrl.h"
#include "engine/tween/shortcuts.h"
#include "framework/HotBehaviour.h"
#include "framework/ZRTimer.h"

namespace BattleLogic {

MountCtrl::MountCtrl() = default;

MountCtrl::~MountCtrl() {
    ZRTimer::Cancel(_lockTimer);
    ZRTimer::Cancel(_deathTimer);
    ZRTimer::Cancel(_pauseTimer);
}

std::pair<AnimAction, int> MountCtrl::Gait(const ZRPathFindMoveCtrl& movement) {
    const float s = movement.smoothSpeed;
    // Tested before the speed, so a horse turned by hand at speed 0 steps instead of standing
    // idle. Otherwise a limit belongs to the faster gait: 14.9 still gives Move 5, 15 gives Move
    // 6.
    if (movement.isManualRotating) return {AnimAction::Move, MoveAnimIndex::Chongfeng1};
    if (s < 1) return {AnimAction::Idle, IdleAnimIndex::BattleIdle};
    if (s < 15) return {AnimAction::Move, MoveAnimIndex::Chongfeng1};
    if (s < 30) return {AnimAction::Move, MoveAnimIndex::Chongfeng2};
    return {AnimAction::Move, MoveAnimIndex::Chongfeng3};
}

// run is a plain function pointer, so the lambdas passed in cannot capture anything; they reach
// the horse only through their argument.
std::shared_ptr<ZRTimer> MountCtrl::Delay(float delay, void (*run)(MountCtrl&)) {
    std::weak_ptr<MountCtrl> weak = weak_from_this();
    auto owner = _timerOwner.lock();
    return ZRTimer::Delay(
        delay,
        [weak, run] {
            if (auto self = weak.lock()) run(*self);
        },
        false, owner.get());
}

void MountCtrl::ProcessUpdate() {
    if (!MasterMovement) return;
    const auto [action, index] = Gait(*MasterMovement);
    SetAction(action, index);
}

// Issue gives way to nothing and Repel only to Issue, until the lock timer sets _action back to
// Idle. ignoreLockAction overrides _hasLockAction but not these two rules.
void MountCtrl::SetAction(AnimAction action, int index, bool ignoreLockAction) {
    if (action == AnimAction::Issue) LockAIAndAnimState(_issueActionTimeWhitMount);
    else if (action == AnimAction::Repel) LockAIAndAnimState(_repelActionTimeWhitMount);
    if (_action == AnimAction::Issue) return;
    if (_action == AnimAction::Repel && action != AnimAction::Issue) return;
    if (_hasLockAction && !ignoreLockAction) return;
    _action = action;
    _animIndex = index;
    if (animator) animator->Play(_action, _animIndex);
}

void MountCtrl::LockAIAndAnimState(float delay) {
    ZRTimer::Cancel(_lockTimer);
    // Only the field changes and no clip is played here; the next SetAction is then no longer
    // refused for Issue or Repel and picks the clip.
    _lockTimer = Delay(delay, [](MountCtrl& self) { self._action = AnimAction::Idle; });
}

void MountCtrl::ForceSetAction(AnimAction action, int index) {
    _action = action;
    _animIndex = index;
    if (animator) animator->Play(_action, _animIndex);
}

void MountCtrl::SetActionLockState(bool isLock) { _hasLockAction = isLock || _action == AnimAction::Dead; }

void MountCtrl::PauseAnimatorAfter(float delay) {
    ZRTimer::Cancel(_pauseTimer);
    _pauseTimer = Delay(delay, [](MountCtrl& self) {
        if (self.animator) self.animator->set_isPause(true);
    });
}

void MountCtrl::PlayDeathView() {
    if (!gameObject || !gameObject->active_self()) return;
    ZRTimer::Cancel(_deathTimer);
    _deathTimer = Delay(kDeathSinkDelay, [](MountCtrl& self) {
        // The horse may have been destroyed meanwhile.
        eng::SceneObject* horse = self.gameObject.get();
        if (!horse) return;
        // The tween ends after this callback has returned, so its completion carries its own Ref
        // and checks the object once more.
        eng::Ref<eng::SceneObject> ref = horse;
        eng::tween::move_local_y(horse->transform(), kDeathSinkHeight, kDeathSinkDuration)->on_complete([ref] {
            if (eng::SceneObject* go = ref.get()) go->set_active(false);
        });
    });
}

}  // namespace BattleLogic
