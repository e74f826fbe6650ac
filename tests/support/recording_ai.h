#pragma once
// A unit AI that records the lifecycle calls the unit's drive, controller and
// registry make, for tests of those callers (the real AIs act on the battle).
#include "battle/ai/ArmyBaseAI.h"

namespace testing_support {

class RecordingAI : public BattleLogic::ArmyBaseAI {
public:
    void InitComponent(BattleLogic::ArmyServiceLocator* a, BattleLogic::CorpsServiceLocator* c) override {
        ++initCount;
        army = a;
        corps = c;
    }
    void StartAI() override { ++startCount; }
    void Stop() override { ++stopCount; }
    void Suspend() override { ++suspendCount; }
    void Resume() override { ++resumeCount; }
    void OnUpdate(float dt) override {
        ++updateCount;
        lastDt = dt;
    }

    int initCount = 0, startCount = 0, stopCount = 0, suspendCount = 0, resumeCount = 0;
    int updateCount = 0;
    float lastDt = 0;
    BattleLogic::ArmyServiceLocator* army = nullptr;
    BattleLogic::CorpsServiceLocator* corps = nullptr;
};

// The unit's AI as a recording one (it must be one).
inline RecordingAI& Recorded(BattleLogic::ArmyBaseAI* ai) { return dynamic_cast<RecordingAI&>(*ai); }

}  // namespace testing_support
