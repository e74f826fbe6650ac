#pragma once
// A unit's skill trigger engine that also records the calls its unit's parts
// make (the drive's update passes, the direct stimuli, the removals), then
// runs them as the engine does.
#include <string>
#include <vector>

#include "battle/skills/SkillHandler.h"

namespace testing_support {

class RecordingSkillHandler : public BattleLogic::SkillHandler {
public:
    void OnUpdate(float dt) override {
        ++updateCount;
        lastDt = dt;
        SkillHandler::OnUpdate(dt);
    }
    void OnDestroy() override {
        ++destroyCount;
        SkillHandler::OnDestroy();
    }
    void OnBattleStart() override {
        ++battleStartCount;
        SkillHandler::OnBattleStart();
    }
    void InitSummonUnit() override {
        ++summonCount;
        SkillHandler::InitSummonUnit();
    }
    void OnAttackCrit() override {
        ++critCount;
        SkillHandler::OnAttackCrit();
    }
    void OnAffectMoveEnd(int type) override {
        affectMoveEnds.push_back(type);
        SkillHandler::OnAffectMoveEnd(type);
    }
    void OnMountDeadTrigger() override {
        ++mountDeadCount;
        SkillHandler::OnMountDeadTrigger();
    }
    void OnEnterBlock() override {
        ++enterBlockCount;
        SkillHandler::OnEnterBlock();
    }
    void RemoveSkill(const std::string& skillIds) override {
        removedSkills.push_back(skillIds);
        SkillHandler::RemoveSkill(skillIds);
    }

    int updateCount = 0;
    float lastDt = 0;
    int destroyCount = 0;
    int battleStartCount = 0;
    int summonCount = 0;
    int critCount = 0;
    std::vector<int> affectMoveEnds;
    int mountDeadCount = 0;
    int enterBlockCount = 0;
    std::vector<std::string> removedSkills;
};

}  // namespace testing_support
