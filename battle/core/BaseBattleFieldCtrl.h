#pragma once
// The mode field controller the battle field controller hands its milestones
// to. Placeholder (marked), until the mode field issue builds the mode
// controllers: it carries the HUD (made in Init) and the formation grid,
// counts the milestones, and builds no army; a test hook stands in for the
// initial army. The duel, best-of-five and world-boss kinds only carry the
// results the settlement reads.
#include <functional>
#include <memory>
#include <string>

#include "battle/core/BattleMode.h"
#include "battle/units/FormationComp.h"
#include "battle/view/BattleFieldUIController.h"
#include "engine/json.h"
#include "engine/scene.h"

namespace BattleLogic {

class BaseBattleFieldCtrl {
public:
    using InitialArmyHook = std::function<void(BattleMode, const eng::Json&)>;
    // Called by every CreateInitialArmy while set.
    static InitialArmyHook& CreateInitialArmyHook();

    virtual ~BaseBattleFieldCtrl() = default;

    // The mode's HUD under the UI root's default panel, its UI anchor placed first.
    virtual void Init(const std::string& battleId, BattleMode mode, eng::SceneObject* owner);
    virtual void OnEnterBattle() { ++enterCount; }
    virtual void CreateInitialArmy(BattleMode mode, const eng::Json& battleParamsDic);
    // Every mode but the duels starts the HUD's battle start.
    virtual void OnBattleStart();
    virtual void SetBattleFinish() { ++finishCount; }
    virtual void DestroyField() { ++destroyCount; }

    std::shared_ptr<BattleFieldUIController> BattleUIController = std::make_shared<BattleFieldUIController>();
    std::shared_ptr<BattleLogic::FormationComp> FormationComp = std::make_shared<BattleLogic::FormationComp>();
    eng::Ref<eng::SceneObject> BUIAnchor;
    std::string battleId;
    BattleMode mode = BattleMode::None;
    int enterCount = 0, createInitialArmyCount = 0, battleStartCount = 0, finishCount = 0, destroyCount = 0;
};

// The hero duel: kill counts per hero card.
class PKBattleFieldCtrl : public BaseBattleFieldCtrl {
public:
    void OnBattleStart() override { ++battleStartCount; }
    eng::Json KillCount = eng::Json::object();
};

// The best-of-five: win counts per hero card.
class BO5BattleFieldCtrl : public PKBattleFieldCtrl {
public:
    eng::Json WinCount = eng::Json::object();
};

class WorldBossBattleFieldCtrl : public BaseBattleFieldCtrl {
public:
    eng::Json GetAwardsInfo() const { return awardsInfo; }
    eng::Json awardsInfo = eng::Json::object();
};

}  // namespace BattleLogic
