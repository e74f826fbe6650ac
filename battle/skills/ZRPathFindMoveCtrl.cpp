/*
 * Moves a unit in a straight line towards a point or a followed transform. MoveToTarget sets the
 * goal and UpdateMove advances it by the elapsed time. Arrival, freezing and death end in Stop,
 * which clears goal, callback and speed.
 */
#include "battle/skills/ZRPathFindMoveCtrl.h"

#include <algorithm>
#include <cmath>

namespace BattleLogic {

void ZRPathFindMoveCtrl::ManualRotateToDirectionImmediately(eng::Vec3 dir) {
    const eng::Vec3 n = dir.normalized();
    // A zero direction keeps the old facing.
    if (n == eng::Vec3{}) return;
    direction = n;
    isManualRotating = false;
}

// Replaces a running move without calling its callback; the ramped speed carries over.
void ZRPathFindMoveCtrl::MoveToTarget(eng::Vec3 target, std::function<void()> onArrive) {
    _follow = nullptr;
    _target = target;
    _onArrive = std::move(onArrive);
    isReachTarget = false;
}

void ZRPathFindMoveCtrl::MoveToTarget(eng::Transform* target) {
    _follow = target;
    _onArrive = nullptr;
    isReachTarget = target == nullptr;
    if (target) _target = target->position();
}

void ZRPathFindMoveCtrl::Stop() {
    isReachTarget = true;
    _follow = nullptr;
    _onArrive = nullptr;
    smoothSpeed = speed = 0;
}

void ZRPathFindMoveCtrl::UpdateMove(float dt) {
    ++updateMoveCount;
    if (isFreeze) {
        if (!isReachTarget) Stop();
        return;
    }
    if (isReachTarget) return;
    // Once the transform is gone, the last position read stays the goal.
    if (_follow) _target = _follow->position();
    // Ramp up to the top speed over the reaching time.
    smoothSpeed = maxSpeedReachingDuration > 0
                      ? std::min(maxSpeed, smoothSpeed + maxSpeed * dt / maxSpeedReachingDuration)
                      : maxSpeed;
    // With maxSpeed 100, 0.2 s and dt 0.05, the ramp adds 25 a tick.
    speed = smoothSpeed;
    const eng::Vec3 to = _target - position;
    const float left = std::sqrt(to.x * to.x + to.y * to.y + to.z * to.z);
    const float step = speed * dt;
    if (step >= left) {
        position = _target;
        // Taken out before Stop clears it, and called after Stop so it can start a new move.
        auto onArrive = std::move(_onArrive);
        Stop();
        if (onArrive) onArrive();
        return;
    }
    direction = to.normalized();
    position = position + direction * step;
}

void ZRPathFindMoveCtrl::OnDead() { Stop(); }

}  // namespace BattleLogic
