#pragma once
// The base of every unit AI (hero and soldier): the lifecycle the unit
// factory, registry, controller and locator drive. It does nothing itself.
// Unit AIs are made by class name ("BattleLogic.HeroAI_" or
// "BattleLogic.PawnAI_" and the AI type's name), so reflected.
#include "engine/reflect.h"
#include "framework/ZRTimer.h"

namespace BattleLogic {

class ArmyServiceLocator;
class CorpsServiceLocator;

class ArmyBaseAI : public ZRUnitComponent, public eng::rt::Reflected {
    ZR_CLASS_NO_MEMBERS(ArmyBaseAI, eng::rt::Reflected, "BattleLogic.ArmyBaseAI")

public:
    void OnUpdate(float) override {}
    // Binds the unit and its corps and builds the state machine.
    virtual void InitComponent(ArmyServiceLocator*, CorpsServiceLocator*) {}
    // Enters Idle and starts ticking.
    virtual void StartAI() {}
    // Pause and continue the ticking; the state stays.
    virtual void Suspend() {}
    virtual void Resume() {}
    // Ends the ticking; the state stays and no exit step runs.
    virtual void Stop() {}
};

}  // namespace BattleLogic
