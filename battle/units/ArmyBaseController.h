#pragma once
// A unit's controller and view as the unit's drive reaches them. Stand-ins:
// they count the drive's calls, until the unit controller and unit view issues
// build them.
#include "framework/ZRTimer.h"

namespace BattleLogic {

class ArmyBaseController : public ZRUnitComponent {
public:
    // The status-driven forced move, which keeps going while the unit is paused.
    virtual void UpdateAffectMove(float dt) {
        ++affectMoveCount;
        lastDt = dt;
    }
    void OnUpdate(float dt) override {
        ++updateCount;
        lastDt = dt;
    }
    void OnDestroy() override { ++destroyCount; }

    int affectMoveCount = 0, updateCount = 0, destroyCount = 0;
    float lastDt = 0;
};
class HeroController : public ArmyBaseController {};
class PawnController : public ArmyBaseController {};

class ArmyBaseView : public ZRUnitComponent {
public:
    void OnUpdate(float dt) override {
        ++updateCount;
        lastDt = dt;
    }

    int updateCount = 0;
    float lastDt = 0;
};
class HeroView : public ArmyBaseView {};
class PawnView : public ArmyBaseView {};

}  // namespace BattleLogic
