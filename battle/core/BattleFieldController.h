#pragma once
// The scene-side controller of the running battle, a script on the battle
// scene's root; everything in the battle reaches it through inst(). It builds
// the battle's scene furniture and per-battle components, makes the mode field
// controller, runs the enter and begin handshakes (local: at once), listens to
// the battle pushes, holds the result the phase machine polls, and completes
// the battle: the AI stops, the survivors play their last acts, then the
// completion show runs before the settlement opens.
#include <functional>
#include <memory>
#include <string>

#include "battle/ai/ZRBattlePathFind.h"
#include "battle/core/BaseBattleFieldCtrl.h"
#include "framework/BattleMode.h"
#include "engine/json.h"
#include "framework/HotBehaviour.h"

namespace eng {
class Camera;
}
class BattleTimerData;
class ZRTimer;

namespace BattleLogic {

class BSoundComp;
class PKBattleFieldCtrl;

class BattleFieldController : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(BattleFieldController, HotBehaviour, "BattleLogic.BattleFieldController")

public:
    static constexpr const char* kWinSound = "BuildOut/Sounds/SFX_Battle/battle_win.asset";
    static constexpr const char* kHudTemplate = "BuildOut/BattlePrefabs/BattleHUD";
    static constexpr const char* kPushChangeToRobot = "BROADCAST_CHANGE_TO_ROBOT";
    static constexpr const char* kPushChangeMainPlayer = "BROADCAST_CHANGE_MAIN_PLAYER";
    static constexpr const char* kPushTimer = "BROADCAST_TIMER";
    static constexpr const char* kPushBridge = "BROADCAST_BRIDGE";
    static constexpr const char* kConfirmEnter = "battle.logic_before_battle.on_confirmEnter";
    static constexpr const char* kConfirmOk = "battle.logic_before_battle.on_confirmOk";
    static constexpr float kForceWinDelay = 1.0f;

    // The live controller, or none.
    static std::shared_ptr<BattleFieldController> inst();

    void Awake();
    void OnDestroy();

    void DoStart(const std::string& battleId, BattleMode battleMode, const std::string& sceneID,
                 const eng::Json& battleParamDic, const std::string& PveServerId, bool isVideo);
    void RequestEnterBattle();
    void RequestConfirmFight();
    void DoEnterBattle();
    void DoBeginFight(int64_t serverTime);
    void OnBattleTimer(const eng::Json& data);
    void ProcessBattleTimer(const BattleTimerData& data);

    // Result setters: each only writes BResult.
    void ExcuteVictory() { _bResult = BattleResult::VICTORY; }
    void ExcuteLose() { _bResult = BattleResult::LOSE; }
    void ExecuteRetreat() { _bResult = BattleResult::RETREAT; }
    // By surviving heroes: both sides or neither, TIMEOUT; else the side left wins.
    void ExecuteBattleTimeOut();

    // Once: the bus's FinishBattle, the module's end, the mode's finish, the AI
    // stopped, the last acts, then the completion show, which calls `callBack`.
    void OnBattleCompleted(std::function<void()> callBack);
    void ProcessArmyAction();
    // Leaves a battle that cannot go on: back to the main city.
    void ReturnWithError(const std::string& errDebug, const std::string& errShow);
    void StartListen();
    void StopListen();

    BattleResult BResult() const { return _bResult; }
    bool IsFighting() const { return IsBattleStarted && !IsBattleCompleted; }
    static constexpr bool IsOnlineMode() { return false; }
    BattleFieldUIController* BUIController() const {
        return _baseBattleFieldCtrl ? _baseBattleFieldCtrl->BattleUIController.get() : nullptr;
    }
    eng::SceneObject* BUIAnchor() const { return _baseBattleFieldCtrl ? _baseBattleFieldCtrl->BUIAnchor.get() : nullptr; }
    BattleLogic::FormationComp* FormationComp() const {
        return _baseBattleFieldCtrl ? _baseBattleFieldCtrl->FormationComp.get() : nullptr;
    }
    // The duel's mode field controller (PK, and BO5 which derives from it), or null.
    PKBattleFieldCtrl* PKBattleField() const;
    BaseBattleFieldCtrl* baseBattleFieldCtrl() const { return _baseBattleFieldCtrl.get(); }
    eng::Json& BattleParamsDic() { return _battleParamsDic; }
    const std::string& BattleId() const { return _battleId; }
    const std::string& SceneID() const { return _sceneID; }
    BattleLogic::BattleMode BattleMode() const { return _battleMode; }
    // The mode is chosen by DoStart; parts of a battle built without a scene set it here.
    void SetBattleMode(BattleLogic::BattleMode battleMode) { _battleMode = battleMode; }
    eng::Camera* BattleCamera() const { return _battleCamera; }
    const std::shared_ptr<BSoundComp>& SoundComp() const { return _soundComp; }
    // Where unit objects are placed.
    eng::Transform* PawnsAnchor() const { return PawnsContainer ? &PawnsContainer->transform() : nullptr; }
    bool haveAllEnterBattle() const { return _haveAllEnterBattle; }
    bool haveAllBeginFight() const { return _haveAllBeginFight; }

    // Plain state, read by the battle's parts (the command layer reads the completion).
    bool IsBattleStarted = false;
    bool IsBattleCompleted = false;

    // The path grids of this battle: soldiers', then heroes'.
    const std::unique_ptr<ZRBattlePathFind> PathFindManager = std::make_unique<ZRBattlePathFind>(false);
    const std::unique_ptr<ZRBattlePathFind> HeroPathFindManager = std::make_unique<ZRBattlePathFind>(true);

    eng::Ref<eng::SceneObject> WorldSpace;
    eng::Ref<eng::SceneObject> BattleHUD;
    eng::Ref<eng::SceneObject> HeroHPBarPanel;
    eng::Ref<eng::SceneObject> PawnHPBarPanel;
    eng::Ref<eng::SceneObject> SkillTipPanel;
    eng::Ref<eng::SceneObject> DamageTipPanel;
    eng::Ref<eng::SceneObject> FormationPanel;
    eng::Ref<eng::SceneObject> PawnsContainer;
    eng::Ref<eng::SceneObject> _LogicCompGO;

    // The field's parts under "LogicComponentGO": its command sync and its sound.
    void InitComponent();

private:
    void InitBattleField();
    void InitBattleFieldCtrl(BattleLogic::BattleMode battleMode);
    eng::Routine CompletedShow(std::function<void()> callBack);
    void OnChangeToRobot(const eng::Json& data);
    void OnChangeMainPlayer(const eng::Json& data);
    void OnHandshakeError(const std::string& error);

    std::shared_ptr<void> _battleEndData;
    std::shared_ptr<BSoundComp> _soundComp;
    std::string _battleId;
    eng::Camera* _battleCamera = nullptr;
    std::string _sceneID;
    BattleLogic::BattleMode _battleMode = BattleLogic::BattleMode::None;
    bool _isVideo = false;
    std::shared_ptr<BaseBattleFieldCtrl> _baseBattleFieldCtrl;
    eng::Json _battleParamsDic = eng::Json::object();
    BattleResult _bResult = BattleResult::NONE;
    std::string _serverBID;
    bool _haveAllEnterBattle = false;
    bool _haveAllBeginFight = false;
    std::shared_ptr<ZRTimer> _forceWinTimer;
};

}  // namespace BattleLogic
