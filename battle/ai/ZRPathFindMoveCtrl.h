#pragma once
// A unit's movement: it owns the unit's position on the ground, walks it at a
// fixed speed towards a point or a followed object, turns it at once to face
// its goal, keeps its occupied cells on the battle's two path grids and, during
// the fight, heads for the path finder's next waypoint. The position is this
// field (the unit's object follows it on each movement step); setting it
// places the unit at once and leaves its occupied cells as they were until the
// next refresh.
#include <functional>
#include <memory>

#include "battle/ArmyBaseModel.h"
#include "battle/units/IArmyFactoryProduct.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "framework/ZRTimer.h"

namespace BattleLogic {

class ArmyServiceLocator;
class CorpsServiceLocator;
class MountCtrl;

class ZRPathFindMoveCtrl : public ZRUnitComponent, public IArmyFactoryProduct {
public:
    static constexpr float kSpeedBeforeBattle = 80;
    // A completed move's target: no ground point equals it, so any next move starts.
    static constexpr eng::Vec3 kNoTarget{0, 1, 0};

    ZRPathFindMoveCtrl() = default;
    ZRPathFindMoveCtrl(const ZRPathFindMoveCtrl&) = delete;
    ZRPathFindMoveCtrl& operator=(const ZRPathFindMoveCtrl&) = delete;

    // Setting it to true completes the current move, its callback included.
    class FreezeFlag {
    public:
        explicit FreezeFlag(ZRPathFindMoveCtrl& owner) : _owner(owner) {}
        FreezeFlag(const FreezeFlag&) = delete;
        operator bool() const { return _value; }
        FreezeFlag& operator=(bool value);
        FreezeFlag& operator=(const FreezeFlag&) = delete;

    private:
        ZRPathFindMoveCtrl& _owner;
        bool _value = false;
    };

    eng::Vec3 position;
    // The last facing set by turning.
    eng::Vec3 heading;
    const eng::Vec3& direction{heading};
    // The unit's MoveSpeed at load, then as its statuses set it; steps do not use it.
    float maxSpeed = 0;
    // The speed once the fight has begun: MoveSpeed at load.
    float speed = 0;
    const float& smoothSpeed{speed};
    float speedBeforeBattleStart = kSpeedBeforeBattle;
    // Half sides of the squares the unit covers on the soldier and hero grids.
    float checkDistance = 1;
    float checkDistanceForHero = 2;
    // Kept for callers; the movement itself does not accelerate.
    float maxSpeedReachingDuration = 0.2f;
    int bid = 0;
    UnitField indexArr;
    UnitField indexForHeroArr;
    eng::Vec3 moveTargetPos = kNoTarget;
    // Where the unit heads now: the goal itself or the path finder's waypoint.
    eng::Vec3 realMoveTargetPos;
    std::function<void()> moveComplete;
    std::weak_ptr<ArmyServiceLocator> army;
    FreezeFlag isFreeze{*this};
    bool isHero = false;
    bool useVectorTarget = false;
    bool isManualRotating = false;
    bool isReachTarget = true;
    bool isDead = false;
    eng::Ref<eng::Transform> moveTarget;
    int updateCount = 0;

    void OnArmyLoadFinish(const std::shared_ptr<ArmyServiceLocator>& unit) override;

    // The formation speed before the fight, `speed` from its start on.
    float GetSpeed() const;
    // The fight's start is read from the field controller; nothing to do here.
    void OnBattleStart() {}

    void ManualRotateToDirectionImmediately(eng::Vec3 dir);
    // Heads for a point; `callback` runs once when this move completes. The
    // same point again changes nothing.
    void MoveToTarget(eng::Vec3 point, std::function<void()> callback = {});
    // Follows an object until a waypoint is reached; the callback stays.
    void MoveToTarget(eng::Transform* target);
    void UpdateMove(float dt);
    void UpdateUnitField();
    void ClearUnitField();
    void OnMoveComplete();
    void OnDead();
    void OnDestroy() override;

    // Calls of UpdateMove and of the destruction hook.
    int updateMoveCount = 0;
    int destroyCount = 0;

private:
    eng::Vec3 Goal() const;
    void RePlan();
    void PlaceObject();
};

}  // namespace BattleLogic
