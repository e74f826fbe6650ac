#pragma once
// The part of a battle that differs by mode: the HUD it shows, how the roster
// becomes corps on the field, and what the fight's start and end do. The
// battle field controller makes one per battle at its start and calls it at
// the milestones. The duels (PK, best-of-five) have files of their own; the
// world boss reports its first boss to its HUD.
#include <functional>
#include <memory>
#include <string>

#include "framework/BattleMode.h"
#include "battle/units/FormationComp.h"
#include "battle/view/BattleFieldUIController.h"
#include "engine/json.h"
#include "engine/scene.h"

namespace BattleLogic {

class BattleCorpsData;
class BattleFieldSkillManager;
class BattleFieldWorldBossUIController;
class SchemeArrowComp;

class BaseBattleFieldCtrl {
public:
    static constexpr const char* kBattleUITemplate = "BuildOut/BattlePrefabs/BattleUI";
    static constexpr const char* kSkillCDGuidance = "BattleFieldSkillCD";

    using InitialArmyHook = std::function<void(BattleMode, const eng::Json&)>;
    // A test seam: called by every CreateInitialArmy while set, before the army.
    static InitialArmyHook& CreateInitialArmyHook();

    BaseBattleFieldCtrl();
    virtual ~BaseBattleFieldCtrl();

    virtual void Init(const std::string& battleId, BattleMode battleMode, eng::SceneObject* battleFieldObject);
    // The roster (in order) as corps on the field; the stored mode counts.
    virtual void CreateInitialArmy(BattleMode battleMode, const eng::Json& battleParamsDic);
    // The UI anchor under the UI root's default panel (first child) and the mode's HUD in it.
    virtual void InitUIComponent();
    // The scheme arrow and the formation grid under the field's "LogicComponentGO".
    virtual void InitLogicComponent();
    virtual void OnEnterBattle();
    virtual void OnBattleStart();
    virtual void DestroyField();
    void SetBattleFinish();

    std::shared_ptr<BattleFieldSkillManager> battleFieldSkillManager() const { return _battleFieldSkillManager; }
    bool isBattleFinish() const { return _isBattleFinish; }

    eng::Ref<eng::SceneObject> BUIAnchor;
    std::shared_ptr<BattleFieldUIController> BattleUIController;
    std::shared_ptr<BattleLogic::FormationComp> FormationComp;
    std::shared_ptr<SchemeArrowComp> schemeArrow;
    float bossTotalHp = 0;
    float bossRemainHp = 0;
    bool isBoss = false;
    // Milestones reached, read by the field's tests.
    int enterCount = 0, createInitialArmyCount = 0, battleStartCount = 0, finishCount = 0, destroyCount = 0;

protected:
    // The mode's HUD under the UI anchor.
    virtual std::shared_ptr<BattleFieldUIController> CreateHud(eng::Transform* parent);

    BattleMode _battleMode = BattleMode::None;
    eng::Ref<eng::SceneObject> _battleFieldObject;
    std::string _battleId;
    bool _isBattleFinish = false;
    std::shared_ptr<BattleFieldSkillManager> _battleFieldSkillManager;

private:
    bool ArmyLoadedBossFlag(const BattleCorpsData& record) const;
};

class WorldBossBattleFieldCtrl : public BaseBattleFieldCtrl {
public:
    void InitUIComponent() override;
    // Then the first boss among the surviving Army2 heroes goes to the HUD.
    void CreateInitialArmy(BattleMode battleMode, const eng::Json& battleParamsDic) override;
    // The HUD's award summary; an empty map without the world-boss HUD.
    eng::Json GetAwardsInfo() const;
    BattleFieldWorldBossUIController* worldBossUI() const { return _worldBossUI.get(); }

private:
    std::shared_ptr<BattleFieldWorldBossUIController> _worldBossUI;
};

}  // namespace BattleLogic
