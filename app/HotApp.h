#pragma once
// The application controller: one script on the persistent object "HotApp",
// from the end of the client loading to the end of the process. It brings up
// the game scene and the UI root, installs the network hooks and the
// application-wide push listeners once, keeps the session alive with a
// heartbeat, logs in again silently after a lost session, resets the client
// at logout and moves between the login view, the game scene and the start
// scene. What the features read of it, and the little they ask of it, is its
// base `HotAppState` (app/state/), below them.
//
// Heartbeat: `main.logic_player.on_recvPlayerHeart` carries
// {"intervalTime": <seconds>}, the figure of the server's check of the
// client's game clock. The answer may carry "clockCheckFailed": true (the
// check failed; the client goes back to the login view) and "clockCheckMsg",
// the text the message box then shows.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/login/LogonBase.h"
#include "app/state/HotAppState.h"
#include "engine/json.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "framework/HotBehaviour.h"
#include "framework/ZRCallBack.h"
#include "net/NetEvent.h"
#include "player/AwardData.h"

class ZRTimer;
class IParam;

class HotApp : public HotBehaviour, public HotAppState {
    ZR_CLASS(HotApp, HotBehaviour, "HotApp")

public:
    static constexpr const char* kObjectName = "HotApp";
    static constexpr const char* kLoginCommand = "Login";
    static constexpr const char* kHeartCmd = "main.logic_player.on_recvPlayerHeart";
    static constexpr const char* kReportOrderCmd = "main.logic_delivery.on_reportGameOrder";
    static constexpr const char* kEnterCmd = LogonBase::kEnterCmd;
    static constexpr const char* kPushInGame = "BROADCAST_PUSH_IN_GAME";
    static constexpr const char* kPushResourceVersion = "BROADCAST_UPDATE_RESOURCE_VERSION";
    static constexpr const char* kPushRecharge = "RECHARGE_SUCCESE_REFRESH";
    static constexpr const char* kSelectedBattleMode = "SelectedBattleMode";
    static constexpr int kTargetFrameRate = 45;
    static constexpr float kFixedStep = 1.0f / 30;
    static constexpr float kParloInterval = 5;

    HotApp();

    // Makes the instance when there is none and runs the start routine on it.
    static void Init();
    static std::shared_ptr<HotApp> inst();

    bool IsEditor() const { return _IsEditor; }
    // The current navigation record is not the login view's.
    bool IsInGame() const;

    void ClearClient();
    void GotoLoginView(bool isLogoutFromGame);
    void GotoLoginWithAlert(const std::string& msg);
    void GotoStartup();
    void GotoStartupWithAlert(const std::string& tips);
    void ReEnterGame();

    void StartHeartBeats();
    void StopHeartBeats();
    void StartParloHeart() override;
    void StopParloHeart();
    void DelayCall(float delaySeconds, ZRCallBackVoid cb);
    void LogAppsFlyerPurchasExt(const std::string& price);
    void CheckNetWorkStatus();

    // One heartbeat run and the handling of its answer.
    void LoopHeatBeat();
    void OnHeartAnswer(const eng::Json& answer);

    void Update() override;

    bool needShowGMView = false;
    int32_t _intervalTime = 10;
    // The messenger badge refresh the loop calls.
    std::function<void(IParam*)> ParloHeart;

    const std::shared_ptr<ZRTimer>& timerHeatBeat() const { return _timerHeatBeat; }
    const std::shared_ptr<ZRTimer>& parloHeatBeat() const { return _parloHeatBeat; }

private:
    eng::Routine StartRoutine();
    eng::Routine ShowAward(AwardData::List awards);
    eng::Routine DelayCallRoutine(float delaySeconds, ZRCallBackVoid cb);
    void OneTimeSetUp();
    void OnSpecialError(const std::string& code, const std::string& msg);
    void OnReconnected();
    void OnPushInGame(const eng::Json& data);
    void OnPushRecharge(const eng::Json& data);
    void ReportOrders(const eng::Json& orders);
    std::shared_ptr<HotApp> Self();

    bool _IsEditor = false;
    float _lastTestDelay = 0;
    std::shared_ptr<ZRTimer> _timerHeatBeat;
    std::shared_ptr<ZRTimer> _parloHeatBeat;
    std::shared_ptr<ZRTimer> _networkCheck;
};
