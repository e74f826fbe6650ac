#pragma once
// Stand-ins of a unit's skill handler, skill controller and AI: they do
// nothing but count the calls the unit's drive and clean-up make, until the
// skills and AI issues build them.
#include <memory>
#include <vector>

#include "cards/SkillInfo.h"
#include "framework/ZRTimer.h"

namespace BattleLogic {

class ArmyServiceLocator;
class CorpsServiceLocator;

class SkillHandler : public ZRUnitComponent {
public:
    void OnUpdate(float dt) override {
        ++updateCount;
        lastDt = dt;
    }
    void OnDestroy() override { ++destroyCount; }
    void OnBattleStart() { ++battleStartCount; }
    void InitSummonUnit() { ++summonCount; }
    // The unit's skill of that kind and id, or none.
    std::shared_ptr<SkillInfo> QuerySkill(int skType, int skID) const {
        for (const auto& skill : skills)
            if (static_cast<int>(skill->skType) == skType && skill->ID == skID) return skill;
        return nullptr;
    }

    std::vector<std::shared_ptr<SkillInfo>> skills;

    int updateCount = 0;
    float lastDt = 0;
    int destroyCount = 0;
    int battleStartCount = 0;
    int summonCount = 0;
};

class SkillController : public ZRUnitComponent {
public:
    void OnDestroy() override { ++destroyCount; }

    int destroyCount = 0;
};

class ArmyBaseAI : public ZRUnitComponent {
public:
    virtual void InitComponent(ArmyServiceLocator*, CorpsServiceLocator*) { ++initCount; }
    virtual void StartAI() { ++startCount; }
    virtual void Stop() { ++stopCount; }
    virtual void Suspend() { ++suspendCount; }
    virtual void Resume() { ++resumeCount; }
    void OnUpdate(float dt) override {
        ++updateCount;
        lastDt = dt;
    }

    int initCount = 0, startCount = 0, stopCount = 0, suspendCount = 0, resumeCount = 0;
    int updateCount = 0;
    float lastDt = 0;
};

}  // namespace BattleLogic
