#pragma once
// A unit's movement: where it stands, how fast it goes and where it heads.
// Stand-in: a straight-line mover without the path grid, until the movement
// issue builds the path finder. A unit's position is this position, never its
// transform's; setting it places the unit at once.
#include <functional>

#include "engine/math.h"
#include "engine/scene.h"
#include "framework/ZRTimer.h"

namespace BattleLogic {

class ZRPathFindMoveCtrl : public ZRUnitComponent {
public:
    static constexpr float kSpeedBeforeBattle = 80;

    eng::Vec3 position;
    // Speed now, the ramped speed and the top speed, units per second.
    float speed = 0;
    float smoothSpeed = 0;
    float maxSpeed = 0;
    // Seconds from standing to top speed.
    float maxSpeedReachingDuration = 0.2f;
    bool isReachTarget = true;
    bool isManualRotating = false;
    // Set: the current move stops and no new one advances.
    bool isFreeze = false;
    // The facing; manual rotation turns it at once.
    eng::Vec3 direction{0, 0, 1};

    // The formation speed before the fight, the current speed during it.
    float GetSpeed() const { return _battleStarted ? speed : kSpeedBeforeBattle; }
    void OnBattleStart() { _battleStarted = true; }

    void ManualRotateToDirectionImmediately(eng::Vec3 dir);
    // Heads for a point and calls `onArrive` there.
    void MoveToTarget(eng::Vec3 target, std::function<void()> onArrive = {});
    // Follows a transform until it is gone or reached.
    void MoveToTarget(eng::Transform* target);
    void UpdateMove(float dt);
    void OnDead();
    void OnDestroy() override { ++destroyCount; }

    int updateMoveCount = 0;
    int destroyCount = 0;

private:
    void Stop();

    bool _battleStarted = false;
    eng::Vec3 _target;
    eng::Ref<eng::Transform> _follow;
    std::function<void()> _onArrive;
};

}  // namespace BattleLogic
