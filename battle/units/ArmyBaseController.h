#pragma once
// A unit's controller and view as the unit's drive reaches them. Stand-ins:
// they count the drive's calls, until the unit controller and unit view issues
// build them.
#include <memory>
#include <vector>

#include "engine/math.h"
#include "framework/ZRTimer.h"

class SkillInfo;

namespace BattleLogic {

class ArmyServiceLocator;
// The targets of a skill issue: one list of units per target group.
using TargetLists = std::vector<std::vector<std::shared_ptr<ArmyServiceLocator>>>;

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
    // A synced skill issue (spelled so by its callers); recorded as it came.
    void ExcuteSyncIssue(const std::shared_ptr<SkillInfo>& info, const std::shared_ptr<TargetLists>& targets,
                         eng::Vec3 casterPos, eng::Vec3 summonPos) {
        syncIssues.push_back({info, targets, casterPos, summonPos});
    }

    struct SyncIssue {
        std::shared_ptr<SkillInfo> skill;
        std::shared_ptr<TargetLists> targets;
        eng::Vec3 casterPos, summonPos;
    };
    // The last acts of a completed battle; recorded.
    void DoWinAct() { lastActs.push_back("Win"); }
    void DoRetreatAct() { lastActs.push_back("Retreat"); }
    void DoEscapeAct() { lastActs.push_back("Escape"); }
    std::vector<const char*> lastActs;

    int affectMoveCount = 0, updateCount = 0, destroyCount = 0;
    float lastDt = 0;
    std::vector<SyncIssue> syncIssues;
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
