/*
 * Walks one unit to a point or after a moving object. OnArmyLoadFinish binds the unit first; the
 * MoveToTarget calls store a goal, and UpdateMove does the work on each tick: it renews the unit's
 * grid cells, has RePlan choose a waypoint and steps towards it. Arrival, freezing, death and a
 * lost target all end in OnMoveComplete. The position member leads, and PlaceObject copies it to
 * the scene object.
 */
#include "battle/ai/ZRPathFindMoveCtrl.h"

#include <cmath>
#include <numbers>

#include "battle/ai/CorpBaseAI.h"
#include "battle/ai/ZRBattlePathFind.h"
#include "battle/core/BattleFieldController.h"
#include "battle/units/ArmyServiceLocator.h"

namespace BattleLogic {

namespace {
float SqrDistance(eng::Vec3 a, eng::Vec3 b) {
    const eng::Vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}
}  // namespace

ZRPathFindMoveCtrl::FreezeFlag& ZRPathFindMoveCtrl::FreezeFlag::operator=(bool value) {
    _value = value;
    // The value is stored before the move is completed, so a callback that starts another move can
    // clear the flag and have that last.
    if (value) _owner.OnMoveComplete();
    return *this;
}

void ZRPathFindMoveCtrl::OnArmyLoadFinish(const std::shared_ptr<ArmyServiceLocator>& unit) {
    army = unit;
    transform = unit->transform;
    gameObject = unit->gameObject;
    if (transform) position = transform->position();
    if (const ArmyBaseModel* model = unit->model()) {
        maxSpeed = speed = model->MoveSpeed;
        isHero = model->CardType == ::CardType::Hero;
        bid = model->Bid;
    }
    checkDistance = 1;
    checkDistanceForHero = 2;
}

float ZRPathFindMoveCtrl::GetSpeed() const {
    const auto field = BattleFieldController::inst();
    return field && field->IsBattleStarted ? speed : speedBeforeBattleStart;
}

void ZRPathFindMoveCtrl::ManualRotateToDirectionImmediately(eng::Vec3 dir) {
    dir.y = 0;
    heading = dir.normalized();
    // No direction leaves the object facing as it was.
    if (!transform || heading == eng::Vec3{}) return;
    // Yaw is measured from +z towards +x: x 0, z 1 gives 0 degrees and x 1, z 0 gives 90.
    const float yaw = std::atan2(heading.x, heading.z) * 180 / std::numbers::pi_v<float>;
    transform->set_rotation(eng::quat_from_euler({0, yaw, 0}));
}

void ZRPathFindMoveCtrl::MoveToTarget(eng::Vec3 point, std::function<void()> callback) {
    // An order for the point already stored is dropped along with its callback. OnMoveComplete
    // resets that point to kNoTarget, so the same place can be ordered again after arrival.
    if (SqrDistance(point, moveTargetPos) < 1e-10f) return;
    moveTargetPos = realMoveTargetPos = point;
    isFreeze = false;
    isReachTarget = false;
    useVectorTarget = true;
    moveComplete = std::move(callback);
}

void ZRPathFindMoveCtrl::MoveToTarget(eng::Transform* target) {
    // Nothing to follow starts nothing.
    if (!target || moveTarget.get() == target) return;
    moveTarget = target;
    useVectorTarget = false;
    isFreeze = false;
    isReachTarget = false;
    realMoveTargetPos = target->position();
}

eng::Vec3 ZRPathFindMoveCtrl::Goal() const {
    return useVectorTarget ? moveTargetPos : moveTarget->position();
}

void ZRPathFindMoveCtrl::UpdateMove(float dt) {
    ++updateMoveCount;
    PlaceObject();
    if (isReachTarget || isFreeze) return;
    // A followed object that is gone leaves nothing to head for.
    if (!useVectorTarget && !moveTarget) {
        OnMoveComplete();
        return;
    }
    const auto field = BattleFieldController::inst();
    const bool fighting = field && field->IsFighting();
    // Heroes are due to plan on each moving update, others on each fourth, keeping the old
    // waypoint in between.
    if (++updateCount > 3 || isHero) {
        updateCount = 0;
        if (fighting || !isDead) {
            // The cells are renewed first, because RePlan takes out and puts back the rectangle
            // stored here.
            UpdateUnitField();
            RePlan();
        }
    }
    const eng::Vec3 waypoint = realMoveTargetPos;
    eng::Vec3 to = waypoint - position;
    to.y = 0;
    const eng::Vec3 step = to.normalized() * (GetSpeed() * dt);
    const float d2 = SqrDistance(position, waypoint);
    const float s2 = step.x * step.x + step.y * step.y + step.z * step.z;
    // Squared lengths are compared. With a step of 0.5, a waypoint 1.5 away gives 2.25 - 0.25 = 2
    // and counts as reached; position is not moved onto it.
    if (d2 <= s2 || std::fabs(d2 - s2) <= 2) {
        OnMoveComplete();
        return;
    }
    position = position + step;
    PlaceObject();
    // The unit faces its goal, not the waypoint, even while it walks around others.
    ManualRotateToDirectionImmediately(Goal() - position);
}

void ZRPathFindMoveCtrl::RePlan() {
    const eng::Vec3 goal = Goal();
    const auto field = BattleFieldController::inst();
    const auto unit = army.lock();
    const ArmyBaseModel* model = unit ? unit->model() : nullptr;
    const bool pushing = unit && unit->corps && unit->corps->AI && unit->corps->AI->isOnPushForward();
    if (field && field->IsFighting() && !pushing && !(model && model->IsDead)) {
        ZRBattlePathFind& grid = isHero ? *field->HeroPathFindManager : *field->PathFindManager;
        const UnitField& own = isHero ? indexForHeroArr : indexArr;
        grid.ClearUnitFieldBeforePathFind(own);
        realMoveTargetPos = grid.GetPath(position, goal, gameObject.get());
        grid.AddUnitFieldAfterPathFind(own);
    } else {
        // Outside the fight, for a dead unit or while the corps pushes forward, the way is
        // straight and ignores the grid.
        realMoveTargetPos = goal;
    }
}

void ZRPathFindMoveCtrl::UpdateUnitField() {
    const auto field = BattleFieldController::inst();
    if (!field) return;
    field->PathFindManager->UpdateUnitField(position, checkDistance, indexArr, bid);
    // Heroes are counted in both grids, so soldiers walk around them; soldiers are entered here in
    // the finer grid only.
    if (isHero) field->HeroPathFindManager->UpdateUnitField(position, checkDistanceForHero, indexForHeroArr, bid);
}

void ZRPathFindMoveCtrl::ClearUnitField() {
    const auto field = BattleFieldController::inst();
    if (!field) return;
    field->PathFindManager->ClearUnitField(indexArr);
    if (isHero) field->HeroPathFindManager->ClearUnitField(indexForHeroArr);
}

void ZRPathFindMoveCtrl::OnMoveComplete() {
    // The old move is cleared before the callback runs, because resetting afterwards would wipe a
    // move started by it.
    moveTarget = nullptr;
    isReachTarget = true;
    moveTargetPos = kNoTarget;
    realMoveTargetPos = {};
    UpdateUnitField();
    if (moveComplete) {
        // Taken first: the callback may start the next move with its own.
        auto callback = std::move(moveComplete);
        moveComplete = nullptr;
        callback();
    }
}

void ZRPathFindMoveCtrl::OnDead() {
    OnMoveComplete();
    isDead = true;
    // This comes last because OnMoveComplete has just renewed the unit's cells.
    ClearUnitField();
}

void ZRPathFindMoveCtrl::OnDestroy() {
    ++destroyCount;
    transform = nullptr;
}

// The unit's object stands where the movement has the unit.
void ZRPathFindMoveCtrl::PlaceObject() {
    if (transform && transform->position() != position) transform->set_position(position);
}

}  // namespace BattleLogic
