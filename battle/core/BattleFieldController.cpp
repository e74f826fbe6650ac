/*
 * Takes a battle from scene set-up to teardown. Awake builds the HUD and containers, DoStart
 * stores the parameters and makes the mode controller, then DoEnterBattle creates the armies and
 * DoBeginFight starts the fight. Those two steps are reached by a direct call or by a timer push,
 * and flags keep a push from repeating them. The result setters only store _bResult, so it must be
 * set before OnBattleCompleted reads it to choose the last acts and start the closing coroutine.
 */
#include "battle/core/BattleFieldController.h"

#include <utility>

#include "battle/BattleHooks.h"
#include "battle/BattleModule.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BFUtils.h"
#include "battle/core/BGame.h"
#include "battle/core/BO5BattleFieldCtrl.h"
#include "battle/core/BPlayerManager.h"
#include "battle/core/Battle.h"
#include "battle/core/BattleNet.h"
#include "battle/core/EventDef.h"
#include "battle/setup/BattleTimerData.h"
#include "battle/setup/MatchScene.h"
#include "battle/units/ArmyManager.h"
#include "battle/view/BCameraComp.h"
#include "battle/view/BSoundComp.h"
#include "battle/view/BattleFieldPKUIController.h"
#include "battle/view/TipsQueue.h"
#include "data/GameSettingHelper.h"
#include "engine/app_control.h"
#include "engine/layers.h"
#include "engine/log.h"
#include "engine/render_settings.h"
#include "engine/runtime.h"
#include "engine/ui/camera.h"
#include "framework/HotGameObjectExt.h"
#include "framework/Modules.h"
#include "framework/ZRHotAppDomain.h"
#include "framework/ZRTimer.h"
#include "net/RpcClient.h"
#include "player/HeadManager.h"
#include "tools/dev/switches/Options.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"

namespace BattleLogic {

namespace {
// Holds the controller weakly, so the slot never keeps a finished battle alive.
struct InstSlot {
    std::weak_ptr<BattleFieldController> inst;
};

// A missing parent or child gives an empty reference instead of failing, so lookups still work
// when the HUD did not load; users of the result must test it.
eng::Ref<eng::SceneObject> ChildOf(const eng::Ref<eng::SceneObject>& parent, std::string_view name) {
    if (!parent) return {};
    eng::Transform* t = parent->transform().find(name);
    return t ? eng::Ref<eng::SceneObject>(t->owner()) : eng::Ref<eng::SceneObject>();
}

std::shared_ptr<::BattleModule> Module() { return Modules::BattleModule(); }

// Returns an empty reference when the template cannot be loaded. Without a default UI panel the
// HUD is still returned, just not reparented.
eng::Ref<eng::SceneObject> LoadHud() {
    eng::Ref<eng::SceneObject> hud = BFUtils::LoadAndInstantiate(BattleFieldController::kHudTemplate, true);
    if (!hud) return hud;
    if (eng::Transform* panel = UIRootCtrl::DefaultPanel()) hud->transform().set_parent(panel, false);
    return hud;
}
}  // namespace

// Empty before Awake and once the controller is gone, so callers must test it. The returned
// pointer shares ownership: holding on to it prolongs the controller's life.
std::shared_ptr<BattleFieldController> BattleFieldController::inst() {
    return eng::reset_static<InstSlot>().inst.lock();
}

// ------------------------------------------------------------------ creation

void BattleFieldController::Awake() {
    // Filled before the components below are added, so inst() already answers if one of them asks
    // for it while it is being added.
    eng::reset_static<InstSlot>().inst = std::static_pointer_cast<BattleFieldController>(shared_from_this());
    HotGameObjectExt::AddHotComponent<BattleNet>(*gameObject);
    HotGameObjectExt::AddHotComponent<TipsQueue>(*gameObject);
    HotGameObjectExt::AddHotComponent<BGame>(*gameObject);
    if (eng::Transform* cam = gameObject->transform().find("Camera3D")) {
        _battleCamera = cam->owner().get<eng::Camera>();
        if (_battleCamera) {
            // Each layer is one bit of the mask: a layer with index 5 gives 1 << 5 = 32. Clearing
            // just these two bits leaves the camera's other layers as the scene set them.
            const uint32_t hidden = (1u << eng::layers::name_to_layer("UI")) | (1u << eng::layers::name_to_layer("ZRTileMap"));
            eng::render::set_culling_mask(*_battleCamera, eng::render::culling_mask(*_battleCamera) & ~hidden);
        }
    }
    // Has to come before the three panel lookups, which search among the HUD's children.
    BattleHUD = LoadHud();
    HeroHPBarPanel = ChildOf(BattleHUD, "GO_HeroHP");
    PawnHPBarPanel = ChildOf(BattleHUD, "GO_PawnHP");
    SkillTipPanel = ChildOf(BattleHUD, "GO_SkillTip");
    FormationPanel = eng::SceneObject::create("FormationPanel");
    PawnsContainer = eng::SceneObject::create("PawnsContainer");
    if (eng::SceneObject* world = eng::Scenes::find("WorldSpace")) {
        WorldSpace = eng::Ref<eng::SceneObject>(world);
        DamageTipPanel = ChildOf(WorldSpace, "DamageTipPanel");
    }
}

// The order matters: RequestEnterBattle may enter the battle within the call, and DoEnterBattle
// uses the mode controller, the mode and the parameters without testing them. All of these must be
// in place by then.
void BattleFieldController::DoStart(const std::string& battleId, BattleLogic::BattleMode battleMode,
                                    const std::string& sceneID, const eng::Json& battleParamDic,
                                    const std::string& PveServerId, bool isVideo) {
    if (auto* camera = BCameraComp::Inst()) camera->SetLockCamera(true);
    _battleId = battleId;
    SetBattleMode(battleMode);
    _sceneID = sceneID;
    // Anything that is not a JSON object, null included, becomes an empty object, so
    // CreateInitialArmy is handed an object here in either case.
    _battleParamsDic = battleParamDic.is_object() ? battleParamDic : eng::Json::object();
    _serverBID = PveServerId;
    _isVideo = isVideo;
    InitComponent();
    StartListen();
    InitBattleField();
    InitBattleFieldCtrl(battleMode);
    RequestEnterBattle();
    if (BattleHUD) BattleHUD->transform().set_as_first_sibling();
}

// Relies on Awake having added BattleNet and looked up the camera. A missing logic object or
// camera is passed to the sound component as a null transform.
void BattleFieldController::InitComponent() {
    _LogicCompGO = ChildOf(gameObject, "LogicComponentGO");
    if (auto net = BattleNet::Inst()) net->Init(_isVideo);
    _soundComp = BSoundComp::Create(_LogicCompGO ? &_LogicCompGO->transform() : nullptr,
                                    _battleCamera ? &_battleCamera->owner().transform() : nullptr);
}

void BattleFieldController::InitBattleField() {
    IsBattleStarted = false;
    IsBattleCompleted = false;
    eng::render::set_ambient_intensity(1);
    eng::app::set_anti_aliasing(GameSettingHelper::EnableAntiAliasing() ? 2 : 0);
}

// Modes without a case of their own share the base controller. A new mode with special rules needs
// a case here, or it silently runs with the base behaviour.
void BattleFieldController::InitBattleFieldCtrl(BattleLogic::BattleMode battleMode) {
    switch (battleMode) {
        case BattleMode::PK: _baseBattleFieldCtrl = std::make_shared<PKBattleFieldCtrl>(); break;
        case BattleMode::BO5: _baseBattleFieldCtrl = std::make_shared<BO5BattleFieldCtrl>(); break;
        case BattleMode::WorldBoss: _baseBattleFieldCtrl = std::make_shared<WorldBossBattleFieldCtrl>(); break;
        default: _baseBattleFieldCtrl = std::make_shared<BaseBattleFieldCtrl>(); break;
    }
    _baseBattleFieldCtrl->Init(_battleId, battleMode, gameObject.get());
}

// ------------------------------------------------------------------ pushes

void BattleFieldController::StartListen() {
    RpcClient* rpc = RpcClient::inst();
    // Without an RPC client no push is registered, and the battle advances by direct calls alone.
    if (!rpc) return;
    rpc->On(kPushChangeToRobot, ENG_METHOD(this, BattleFieldController::OnChangeToRobot));
    rpc->On(kPushChangeMainPlayer, ENG_METHOD(this, BattleFieldController::OnChangeMainPlayer));
    rpc->On(kPushTimer, ENG_METHOD(this, BattleFieldController::OnBattleTimer));
}

// Reached from ReturnWithError and also from OnDestroy, so it can run twice for one battle.
void BattleFieldController::StopListen() {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    for (const char* push : {kPushChangeToRobot, kPushChangeMainPlayer, kPushTimer, kPushBridge}) rpc->RemoveOn(push);
}

void BattleFieldController::OnChangeToRobot(const eng::Json& data) { BPlayerManager::Inst()->OnChangeToRobot(data); }
void BattleFieldController::OnChangeMainPlayer(const eng::Json& data) {
    BPlayerManager::Inst()->OnChangeMainPlayer(data);
}

void BattleFieldController::OnBattleTimer(const eng::Json& data) { ProcessBattleTimer(BattleTimerData(BattleVideoRecordType::NONE, data)); }

// Enter is handled before begin, so a single push carrying both flags still creates the armies
// before the fight starts. Each flag is latched before its step runs, and repeated pushes then do
// nothing more than the inactivity check.
void BattleFieldController::ProcessBattleTimer(const BattleTimerData& data) {
    if (data.isAllEnterBattle && !_haveAllEnterBattle) {
        _haveAllEnterBattle = true;
        DoEnterBattle();
    }
    if (data.isAllBeginFight && !_haveAllBeginFight) {
        _haveAllBeginFight = true;
        DoBeginFight(data.serverTime);
    }
    const std::string& local = BPlayerManager::Inst()->LocalPlayerID();
    for (const auto& pid : data.inActivePids)
        if (pid == local) {
            // One notice is enough, so the loop stops at the first match even if the id is listed
            // twice.
            AlertManager::Show(LANG(1131));
            break;
        }
}

// ------------------------------------------------------------------ enter and begin

void BattleFieldController::OnHandshakeError(const std::string& error) {
    eng::log::error(error);
    // The dialog can outlive the controller. With a weak pointer, pressing OK after the battle is
    // gone does nothing, where a captured `this` would dangle.
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    AlertManager::ShowModalWithOnlyOk(LANG(1130), [weak] {
        // Both texts are empty because the error has already been logged and shown.
        if (auto self = std::static_pointer_cast<BattleFieldController>(weak.lock())) self->ReturnWithError("", "");
    });
}

void BattleFieldController::RequestEnterBattle() {
    // A local battle enters before this call returns. In online mode only the confirmation is
    // sent, and the entry itself follows when a timer push reports isAllEnterBattle.
    if constexpr (!IsOnlineMode()) {
        DoEnterBattle();
    } else if (RpcClient* rpc = RpcClient::inst()) {
        rpc->Rpc(kConfirmEnter, {{"pid", BPlayerManager::Inst()->LocalPlayerID()}}, {},
                 ENG_METHOD(this, BattleFieldController::OnHandshakeError));
    }
}

void BattleFieldController::RequestConfirmFight() {
    if constexpr (!IsOnlineMode()) {
        RpcClient* rpc = RpcClient::inst();
        // Without an RPC client the fight begins with server time 0.
        DoBeginFight(rpc ? rpc->ServerTime() : 0);
    } else if (RpcClient* rpc = RpcClient::inst()) {
        rpc->Rpc(kConfirmOk, {{"pid", BPlayerManager::Inst()->LocalPlayerID()}}, {},
                 ENG_METHOD(this, BattleFieldController::OnHandshakeError));
    }
}

// Listeners of EnterBattle are notified after CreateInitialArmy has been called, and the match
// scene closes after that. Moving the dispatch up would tell them of a battle whose armies have
// not been requested yet.
void BattleFieldController::DoEnterBattle() {
    // Set on every path, so a timer push never enters a second time.
    _haveAllEnterBattle = true;
    _baseBattleFieldCtrl->OnEnterBattle();
    _baseBattleFieldCtrl->CreateInitialArmy(_battleMode, _battleParamsDic);
    auto param = BEventParam::EnterBattleParam();
    param->battleMode = _battleMode;
    BGame::EventSystem().DispatchEvent(BEventID::EnterBattle, param);
    if (auto scene = MatchScene::Inst()) scene->Close();
    HeadBannerHelper::SetShow(false);
    if (auto module = Module()) module->OnBattleEnter();
}

void BattleFieldController::DoBeginFight(int64_t serverTime) {
    _haveAllBeginFight = true;
    // A direct call and a timer push can both lead here; the second one stops at this test, so the
    // start hooks and events run once.
    if (IsBattleStarted) return;
    // Set ahead of the hooks below, so IsFighting() is already true when they run.
    IsBattleStarted = true;
    if (auto module = Module()) module->OnBattleStart();
    if (auto net = BattleNet::Inst()) net->InitServerTime(serverTime);
    if (_battleMode != BattleMode::PK && _battleMode != BattleMode::BO5)
        if (auto* camera = BCameraComp::Inst()) camera->SetNormalCameraPos();
    _baseBattleFieldCtrl->OnBattleStart();
    // A side without units would only wait for the time-out; the duels bring theirs in by bouts.
    if (_battleMode != BattleMode::PK && _battleMode != BattleMode::BO5) {
        const ArmyManager& armies = ArmyManager::Inst();
        // The pairs hold addresses, so the army lists are not copied. An empty side is only logged
        // and the fight still starts.
        for (const auto& [units, side] : {std::pair{&armies.localAliveArmies(), "the local side"},
                                          std::pair{&armies.opponentAliveArmies(), "the opponent"}})
            if (units->empty()) eng::log::warning("battle " + _battleId + ": " + side + " has no units at the start");
    }
    BGame::EventSystem().DispatchEvent(BEventID::StartBattle);
    BattleHooks::openMiniChat();
    // Writes only the result, after kForceWinDelay; completing the battle is left to whoever polls
    // BResult(). The weak pointer lets the timer fire harmlessly after the controller is gone.
    if (const auto options = Options::inst(); options && options->forceWin) {
        std::weak_ptr<HotBehaviour> weak = weak_from_this();
        _forceWinTimer = ZRTimer::Delay(
            kForceWinDelay,
            [weak] {
                if (auto self = std::static_pointer_cast<BattleFieldController>(weak.lock()))
                    self->_bResult = BattleResult::VICTORY;
            },
            false, this);
    }
}

// ------------------------------------------------------------------ results

void BattleFieldController::ExecuteBattleTimeOut() {
    const int local = ArmyManager::Inst().LocalSurviveHeroCount();
    const int opponent = ArmyManager::Inst().OpponentSurviveHeroCount();
    // Only whether a side has heroes left counts, not how many. Local 3 against 1 is TIMEOUT, as
    // is 0 against 0; 2 against 0 is VICTORY and 0 against 1 is LOSE.
    if ((local > 0) == (opponent > 0)) _bResult = BattleResult::TIMEOUT;
    else if (opponent == 0) _bResult = BattleResult::VICTORY;
    else _bResult = BattleResult::LOSE;
}

// Null for the other modes, and also before DoStart has made a mode controller.
PKBattleFieldCtrl* BattleFieldController::PKBattleField() const {
    return dynamic_cast<PKBattleFieldCtrl*>(_baseBattleFieldCtrl.get());
}

void BattleFieldController::OnBattleCompleted(std::function<void()> callBack) {
    if (IsBattleCompleted) return;
    // Latched before the event goes out, so a listener that calls back in here returns at once. A
    // later call is dropped together with its `callBack`, which then never runs.
    IsBattleCompleted = true;
    // Every other result, a time-out or retreat included, is reported to the listeners and the
    // module as no victory.
    const bool victory = _bResult == BattleResult::VICTORY;
    auto param = BEventParam::BattleEndParam();
    param->IsVictory = victory;
    BGame::EventSystem().DispatchEvent(BEventID::FinishBattle, param);
    if (auto module = Module()) module->OnBattleEnd(victory);
    if (_baseBattleFieldCtrl) _baseBattleFieldCtrl->SetBattleFinish();
    // The AI has to stop before the last acts are given, or it could go on ordering the same units
    // about.
    ArmyManager::Inst().StopAllAI();
    ProcessArmyAction();
    StartCoroutine(CompletedShow(std::move(callBack)));
}

void BattleFieldController::ProcessArmyAction() {
    // A time-out has no winner, so no unit gets a win, retreat or escape act here; listeners of
    // TimeOut take over.
    if (_bResult == BattleResult::TIMEOUT) {
        BGame::EventSystem().DispatchEvent(BEventID::TimeOut);
        return;
    }
    if (_soundComp) _soundComp->PlayLoopSfx(kWinSound, &gameObject->transform(), 1, false);
    // Army1 is the local side. LOSE and RETREAT both make Army2 the winner.
    const CardFaction winner = _bResult == BattleResult::VICTORY ? CardFaction::Army1 : CardFaction::Army2;
    // Iterates over a copy, because an act may change the list of living armies. Each id is looked
    // up again for the same reason, and one that no longer resolves is skipped.
    for (int bid : std::vector<int>(ArmyManager::Inst().GetAliveArmies())) {
        ArmyRef army = ArmyManager::Inst().GetAliveArmy(bid);
        if (!army || !army->model() || !army->controller()) continue;
        if (army->model()->Faction == winner) army->controller()->DoWinAct();
        else if (_bResult == BattleResult::RETREAT) army->controller()->DoRetreatAct();
        else army->controller()->DoEscapeAct();
    }
}

namespace {
// No camera counts as no last kill, so the wait in CompletedShow cannot hang on a missing one.
bool PlayingLastKill() {
    auto* camera = BCameraComp::Inst();
    return camera && camera->IsCameraPlayingLastKill();
}
bool ShowingContent() { return BattleHooks::isShowingAdvDialogue(); }
}  // namespace

// Runs across frames. `callBack` is taken by value so that the coroutine keeps its own copy; a
// reference could dangle after the first wait.
eng::Routine BattleFieldController::CompletedShow(std::function<void()> callBack) {
    while (PlayingLastKill()) co_await eng::next_frame();
    // Time returns to normal speed once the last-kill shot is over and before the wait for the
    // dialogue.
    if (auto battle = Battle::current()) battle->GetEvent<EVENT_DEF::COMMAND_SET_TIME_SCALE>().Call(1.0f);
    while (ShowingContent()) co_await eng::next_frame();
    if (_soundComp) _soundComp->StopLoopSfx(kWinSound);
    BattleHooks::closeMiniChat();
    if (auto* hud = BUIController()) hud->DestorySelf();
    // Comes last, when the win sound, chat and battle HUD are already gone, so whatever it opens
    // does not overlap them.
    if (callBack) callBack();
}

// `errDebug` goes to the log and `errShow` to the player; an empty one is skipped. Listening stops
// first, so that no push reaches the battle while its resources are being cleared.
void BattleFieldController::ReturnWithError(const std::string& errDebug, const std::string& errShow) {
    if (!errDebug.empty()) eng::log::error(errDebug);
    StopListen();
    BFUtils::ClearBattleResourceAndPrefab();
    UIRoot::Forward(HotInterfaceCommand::MainCity);
    if (!errShow.empty()) AlertManager::Show(errShow);
}

// ------------------------------------------------------------------ teardown

void BattleFieldController::OnDestroy() {
    if (_soundComp) _soundComp->Dispose();
    if (DamageTipPanel) {
        eng::Transform& panel = DamageTipPanel->transform();
        // Counts down so that removing a child cannot shift the indexes still to be visited. Only
        // the children go: the panel belongs to the scene's WorldSpace and was not created here.
        for (int i = panel.child_count() - 1; i >= 0; --i) eng::destroy(panel.child(i).owner());
    }
    // These were created by Awake. The HUD reference is empty if its template did not load, hence
    // the test.
    for (auto* go : {&BattleHUD, &FormationPanel, &PawnsContainer})
        if (*go) eng::destroy(**go);
    if (_baseBattleFieldCtrl) {
        _baseBattleFieldCtrl->DestroyField();
        // CompletedShow may have removed this HUD already, and DestroyField runs just before, so
        // the destroyed flag is checked to avoid doing it twice.
        if (auto* hud = BUIController(); hud && !hud->destroyed) hud->DestorySelf();
    }
    StopListen();
    PathFindManager->OnBattleEndClear();
    HeroPathFindManager->OnBattleEndClear();
    auto& slot = eng::reset_static<InstSlot>();
    // A newer controller may have taken the slot in its Awake. Clearing it unconditionally would
    // make inst() lose the running battle.
    if (slot.inst.lock().get() == this) slot.inst.reset();
}

}  // namespace BattleLogic
