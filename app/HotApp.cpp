/*
 * Runs the client's life around the game: it brings up the UI, wires the RPC client's events and
 * pushes, keeps the heartbeat and moves the player between login, game and startup scene. Init
 * finds or creates one persistent script and starts StartRoutine, which shows the login view each
 * time but does the one-time wiring only once. The flags isEnterGame, isEntering and inExiting
 * gate the heartbeat, the silent re-entry and the exit request. Callbacks that need the script
 * hold it weakly and lock it when called. Both ways out of the game, to login and to startup, pass
 * through ClearClient.
 */
#include "app/HotApp.h"

#include "app/Startup.h"
#include "app/login/LogonBase.h"
#include "app/state/ProcessState.h"
#include "data/CommonModule.h"
#include "data/Cookie.h"
#include "data/GameSettingHelper.h"
#include "data/ZRResources.h"
#include "data/ZRSqlite.h"
#include "engine/app_control.h"
#include "engine/csnum.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene_async.h"
#include "flow/core/FlowManager.h"
#include "framework/HotBehaviourUpdater.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRTimer.h"
#include "framework/ZRUtilPlatform.h"
#include "modes/season/JingJiData.h"
#include "net/RpcClient.h"
#include "net/RpcHttpClient.h"
#include "player/AwardReceiveDialog.h"
#include "player/HeadBannerCtrl.h"
#include "player/Player.h"
#include "player/ResourceData.h"
#include "player/ResourceSystem.h"
#include "sdk/OverseaReport.h"
#include "sdk/TASDK.h"
#include "services/notice/AnnounceSystem.h"
#include "services/notice/RollNoticeCtrl.h"
#include "services/SessionManagers.h"
#include "services/reddot/RedDotManager.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "tools/dev/switches/Options.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertManager.h"
#include "ui/alerts/ConsumeAndPush.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"

namespace {

// The local Tag type gives this slot a key of its own, apart from another reset_static of the same
// pointer type.
std::shared_ptr<HotApp>& Instance() {
    struct Tag;
    return eng::reset_static<std::shared_ptr<HotApp>, Tag>();
}

// A number or a number's text as an integer; none otherwise.
std::optional<int64_t> IntOf(const eng::Json& v) {
    // The number 12 and the text "12" both give 12; a fraction, a boolean or null gives none.
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_string()) {
        try {
            return eng::cs::parse_int64(v.get<std::string>());
        } catch (const eng::Exception&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// A string is taken out directly because dump() would put quotes round it; the number 5 becomes
// "5".
std::string TextOf(const eng::Json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return "";
    return v.dump();
}

}  // namespace

HotApp::HotApp() {
    ParloHeart = [](IParam*) { RedDotManager::domainParlo().UpdateValue(false, 0); };
}

void HotApp::RegisterMembers(eng::rt::ClassBuilder<HotApp>& c) { c.static_method("Init", &HotApp::Init); }

std::shared_ptr<HotApp> HotApp::inst() {
    auto& app = Instance();
    // A script whose game object is gone counts as none. Dropping the pointer here lets the next
    // Init build a new one.
    if (app && !app->gameObject) app = nullptr;
    return app;
}

// Null when there is no app. The pointer carries no ownership, so it should not be kept.
HotAppState* HotAppState::inst() { return HotApp::inst().get(); }

std::shared_ptr<HotApp> HotApp::Self() { return std::static_pointer_cast<HotApp>(shared_from_this()); }

// May be called again while the app lives: the script is reused and only StartRoutine runs anew.
void HotApp::Init() {
    auto app = inst();
    if (!app) {
        eng::Ref<eng::SceneObject> go = eng::SceneObject::create(kObjectName);
        eng::keep_across_loads(*go);
        app = HotGameObjectExt::AddHotComponent<HotApp>(*go);
        // Stored before the routine starts, so code reached from StartRoutine already finds the
        // app through inst().
        Instance() = app;
    }
    app->StartCoroutine(app->StartRoutine());
}

eng::Routine HotApp::StartRoutine() {
    // Loaded beside the current scene, not in its place; the scene that is active at the end of
    // this routine is unloaded there.
    GotoGameScene(eng::LoadMode::Additive);
    co_await eng::next_frame();
    // The UI root also hands the panel and the canvas size to the UI animations.
    UIRootCtrl::Init();
    // Set before the one-time setup and the login view, so alerts raised from there on have a
    // canvas.
    if (auto ctrl = UIRootCtrl::inst(); ctrl && ctrl->defaultScreenSpaceCanvas)
        AlertManager::set_DefaultCanvas(ctrl->defaultScreenSpaceCanvas->get<eng::Canvas>());
    // The flag lives in ProcessState, not in the script, and is held by reference so that the
    // assignment reaches it. Without it a second Init would add the RPC handlers and timers again.
    bool& created = ProcessState::current().hotAppCreated;
    if (!created) {
        created = true;
        OneTimeSetUp();
    }
    UIRoot::Show(kLoginCommand);
    if (const auto options = Options::inst(); options && IsIOSVerify()) {
        options->ignoreForceGuide = true;
        options->ignoreFunctionUnlockGuide = true;
    }
    // Unloading waits until the login view has been shown. A null operation means there is nothing
    // to wait for.
    std::shared_ptr<eng::SceneUnloadOperation> unload = eng::unload_scene_async(eng::Scenes::active());
    while (unload && !unload->is_done()) co_await eng::next_frame();
}

void HotApp::OneTimeSetUp() {
    _IsEditor = ZRUtilPlatform::IsEditor();
    Cookie::InitCookiesPublic();
    eng::app::set_anti_aliasing(GameSettingHelper::EnableAntiAliasing() ? 4 : 0);
    RpcClient& rpc = *RpcClient::inst();
    AlertManager::SetupRpcWaitUI(rpc);
    // The RPC client and the timers keep their callbacks for long; a strong pointer in them would
    // keep the script alive after its object is destroyed.
    std::weak_ptr<HotApp> weak = Self();
    rpc.OnSpecialError += [weak](const std::string& code, const std::string& msg) {
        if (auto self = weak.lock()) self->OnSpecialError(code, msg);
    };
    rpc.OnDisconnected += [] { eng::log::warning("断开连接"); };
    rpc.OnReconnected += [weak] {
        if (auto self = weak.lock()) self->OnReconnected();
    };
    rpc.On(kPushInGame, [weak](const eng::Json& data) {
        if (auto self = weak.lock()) self->OnPushInGame(data);
    });
    // The dialog has a single button and it quits, so the player can't play on with the old
    // resources.
    rpc.On(kPushResourceVersion, [](const eng::Json&) {
        AlertManager::ShowModalWithOnlyOk(LANG(9), [] { eng::App::request_quit(); });
    });
    eng::App::set_target_frame_rate(kTargetFrameRate);
    eng::Time::set_fixed_delta_time(kFixedStep);
    if (const auto options = Options::inst(); options && ZRSqlite::inst().IsOpen())
        options->SqliteSlowRecordsDisk = ZRSqlite::inst().SlowRecords;
    // The test overlay shows only in the editor; its text is kept for it.
    const ZRVersionConfig& version = Startup::versionConfig();
    ProcessState::current().abTestTips =
        "hot: " + std::to_string(version.loadedDllVersion) + " ab: " + version.bundleUrl;
    eng::Time::set_time_scale(1);
    rpc.On(kPushRecharge, [weak](const eng::Json& data) {
        if (auto self = weak.lock()) self->OnPushRecharge(data);
    });
    // Both commands go into the event, so both views need a model. Going from "city" to "bag"
    // sends change_view_bag with from "city" and to "bag".
    UIUtils::AddUIListener([](const std::shared_ptr<UIView>& from, const std::shared_ptr<UIView>& to) {
        if (!from || !to || !from->model || !to->model) return;
        TASDK::Event("change_view_" + to->model->cmd, {{"from", from->model->cmd}, {"to", to->model->cmd}});
    });
    // Started before sign-in; LoopHeatBeat skips its beats until the game has been entered.
    StartHeartBeats();
    // On an iOS device the network is checked once now and then by a repeating timer.
    if (!_IsEditor && ZRUtilPlatform::OSPlatform() == ZROSPlatform::IOS) {
        CheckNetWorkStatus();
        _networkCheck = ZRTimer::Loop(1, nullptr, [weak](IParam*) {
            if (auto self = weak.lock()) self->CheckNetWorkStatus();
        }, true);
    }
}

// An expired session is renewed by a silent login; other codes show their message and lead to the
// login view.
void HotApp::OnSpecialError(const std::string& code, const std::string& msg) {
    if (code == RpcClient::SESSION_EXPIRED) ReEnterGame();
    else GotoLoginWithAlert(msg);
}

void HotApp::OnReconnected() {
    eng::log::warning("断线重连注册成功");
    // Before the game is entered there is no session to restore, so the reconnect is only logged.
    if (isEnterGame) ReEnterGame();
}

void HotApp::OnPushInGame(const eng::Json& data) {
    // Both elements are indexed below, and further ones are ignored. The array ["Shop", "Sold
    // out"] is shown as "Shop:Sold out".
    if (!data.is_array() || data.size() < 2) {
        eng::log::warning(std::string(kPushInGame) + " without two texts");
        return;
    }
    if (auto push = AlertPush::inst()) push->Show(true, TextOf(data[0]) + ":" + TextOf(data[1]));
}

void HotApp::OnPushRecharge(const eng::Json& data) {
    ResourceResultPtr result = ResourceSystem::DeserializeResourceByNetRst(data, false);
    StartCoroutine(ShowAward(AwardData::Parse(result, "addResource")));
}

// The list is taken by value because the routine runs on after the caller's copy is gone. The id
// from ShowLoading is kept across the wait, so HideLoading names the mask shown here.
eng::Routine HotApp::ShowAward(AwardData::List awards) {
    const std::string mask = AlertManager::ShowLoading();
    AwardReceiveDialog::Show(LANG(10), awards, false);
    co_await eng::wait_seconds(2);
    AlertManager::HideLoading(mask);
}

// A missing model counts as in game; only a model with the login command gives false.
bool HotApp::IsInGame() const {
    const auto model = UIRoot::model();
    return !model || model->cmd != kLoginCommand;
}

// ---------------------------------------------------------------- heartbeat

void HotApp::StartHeartBeats() {
    // Cancels a running timer first, so repeated calls leave one timer and not several.
    StopHeartBeats();
    std::weak_ptr<HotApp> weak = Self();
    _timerHeatBeat = ZRTimer::Loop(static_cast<float>(_intervalTime), nullptr, [weak](IParam*) {
        if (auto self = weak.lock()) self->LoopHeatBeat();
    }, true);
}

void HotApp::StopHeartBeats() {
    // After a stop the field is null, so a second stop hands null to Cancel, which has to accept
    // it.
    ZRTimer::Cancel(_timerHeatBeat);
    _timerHeatBeat = nullptr;
}

// A beat needs a connection, an entered game and a view other than login. A skipped beat is not
// made up for; the next tick tests again.
void HotApp::LoopHeatBeat() {
    RpcClient& rpc = *RpcClient::inst();
    if (!rpc.isConnected()) {
        eng::log::info("net disConnected");
        return;
    }
    if (!isEnterGame) {
        eng::log::info("Not yet enter the game");
        return;
    }
    if (!IsInGame()) {
        eng::log::info("Not yet in the game");
        return;
    }
    std::weak_ptr<HotApp> weak = Self();
    // An exception while sending is logged and goes no further, so it does not reach the timer.
    // Failures reported later arrive in the error callback.
    try {
        rpc.Rpc(kHeartCmd, {{"intervalTime", _intervalTime}},
                [weak](const eng::Json& answer) {
                    if (auto self = weak.lock()) self->OnHeartAnswer(answer);
                },
                [](const std::string& err) { eng::log::warning("on_recvPlayerHeart error: " + err); });
    } catch (const std::exception&) {
        eng::log::info("尝试：on_recvPlayerHeart：错误");
    }
}

void HotApp::OnHeartAnswer(const eng::Json& answer) {
    eng::log::info("heart beats succes");
    if (!answer.is_object()) return;
    // A failed clock check ends the session and leaves the rest of the answer unread. The message
    // is shown after the move to login, because that move clears the dialogs.
    if (auto it = answer.find("clockCheckFailed"); it != answer.end() && it->is_boolean() && it->get<bool>()) {
        GotoLoginView(true);
        const auto msg = answer.find("clockCheckMsg");
        AlertManager::Show(msg != answer.end() ? TextOf(*msg) : "");
        return;
    }
    const auto bug = answer.contains("RollDataBugVersion") ? IntOf(answer["RollDataBugVersion"]) : std::nullopt;
    const auto stat = answer.contains("StaticRollDataVersion") ? IntOf(answer["StaticRollDataVersion"]) : std::nullopt;
    if (bug && stat) {
        auto notices = AnnounceSystem::Instance();
        // A difference in either direction counts, not only a higher number: with 3 and 7 held, an
        // answer of 3 and 8 fetches the notices again, and so does 3 and 6.
        if (*bug != notices->_RollDataBugVersion || *stat != notices->_StaticRollDataVersion) {
            notices->UPdateRollDataTime(*bug, *stat);
            notices->getData();
        }
    }
    if (auto it = answer.find("orders"); it != answer.end() && it->is_array()) ReportOrders(*it);
}

// Logs the purchases one by one while collecting their ids, then reports the ids in a single
// message. An entry that is not an object is skipped and its id is not reported.
void HotApp::ReportOrders(const eng::Json& orders) {
    eng::Json ids = eng::Json::array();
    for (const eng::Json& order : orders) {
        if (!order.is_object()) continue;
        const std::string goodsId = order.contains("goodsId") ? TextOf(order["goodsId"]) : "";
        const std::string orderId = order.contains("gameOrderId") ? TextOf(order["gameOrderId"]) : "";
        // The goods id is a value of the lookup, never part of a query text.
        ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne("t_recharge_shop", "id", goodsId);
        // Points into row, so it is valid only while row lives. A missing row or column leaves it
        // null, which ends in the same empty amount as an unreadable price.
        const std::string* price = row ? row->Find("costMoney") : nullptr;
        std::optional<float> amount;
        if (price) {
            try {
                amount = eng::cs::parse_float(*price);
            } catch (const eng::Exception&) {
            }
        }
        // The order was delivered either way; only its purchase report needs the price.
        if (amount) {
            OverseaReport::LogPurchaseEvent(goodsId, *amount);
            // amount is set only when price is non-null, so the dereference holds. The original
            // text is passed on because the callee compares strings.
            LogAppsFlyerPurchasExt(*price);
        } else {
            eng::log::warning("delivered order " + orderId + ": goods " + goodsId + " has no readable price");
        }
        ids.push_back(orderId);
    }
    if (!ids.empty()) RpcClient::inst()->RpcWithoutBack(kReportOrderCmd, {{"gameOrders", ids}});
}

void HotApp::LogAppsFlyerPurchasExt(const std::string& price) {
    // Prices are matched as text: "4.99" sends P_4.99, while "4.990" matches nothing and ends in
    // the on-screen note. A new price needs its own entry here.
    static const char* const kPrices[] = {"0.99", "4.99", "9.99", "12.99", "14.99", "19.99", "29.99", "49.99", "99.99"};
    for (const char* p : kPrices)
        if (price == p) {
            OverseaReportAppsFlyer::LogCustomEvent(std::string("P_") + p);
            return;
        }
    AlertManager::ShowMini("ERROR UPLOAD LOG: " + price, 1.7f);
}

// This timer is separate from the RPC heartbeat: ClearClient stops it but leaves the heartbeat
// timer running.
void HotApp::StartParloHeart() {
    StopParloHeart();
    std::weak_ptr<HotApp> weak = Self();
    _parloHeatBeat = ZRTimer::Loop(kParloInterval, nullptr, [weak](IParam* p) {
        // ParloHeart is read on each tick, so replacing or emptying it needs no restart of the
        // timer.
        if (auto self = weak.lock(); self && self->ParloHeart) self->ParloHeart(p);
    }, true);
}

void HotApp::StopParloHeart() {
    ZRTimer::Cancel(_parloHeatBeat);
    _parloHeatBeat = nullptr;
}

void HotApp::CheckNetWorkStatus() {
    // Repeats on each check for as long as the network is gone, so Disconnect must bear being
    // called again.
    if (eng::network::reachability() == eng::Reachability::None) RpcClient::inst()->Disconnect();
}

// ---------------------------------------------------------------- silent re-entry

void HotApp::ReEnterGame() {
    // An expired session and a reconnect can both ask for re-entry; the flag lets one run at a
    // time. Each ending below has to clear it, or later calls would be ignored.
    if (isEntering) {
        eng::log::warning("正在进入游戏，忽略 ReEnterGame！");
        return;
    }
    auto platform = LogonBase::inst();
    if (!platform) {
        eng::log::error("ReEnterGame: no login platform");
        return;
    }
    // Set only after the platform check, whose early return would otherwise leave it set.
    isEntering = true;
    const std::string box = AlertManager::ShowWaitBox(LANG(13));
    eng::log::warning("ReconectedLogon");
    std::weak_ptr<HotApp> weak = Self();
    // The session stays on the area the player confirmed; the login answer
    // only proposes one.
    const std::string confirmedArea = platform->succussData.areaId;
    // Three endings are passed: signed in, failed with a text, and ended without one. The last two
    // clear isEntering at once; a sign-in without a maintenance text keeps it set until the enter
    // request is answered.
    platform->Logon(
        false,
        [weak, box, confirmedArea](const LoginSuccussData& data) {
            auto self = weak.lock();
            if (!self) return;
            // Maintenance arrives through the success callback as well. It stops here, before the
            // uid is set or the enter request is sent.
            if (!data.maintainTips.empty()) {
                self->isEntering = false;
                eng::log::warning(data.maintainTips);
                AlertManager::HideWaitBox(box);
                AlertManager::Show(data.maintainTips);
                return;
            }
            AlertManager::HideWaitBox(box);
            // Looked up again because the login may answer much later; if there is no platform by
            // then, the answer itself is used.
            auto platform = LogonBase::inst();
            if (platform && !confirmedArea.empty()) platform->succussData.areaId = confirmedArea;
            LoginSuccussData stored = platform ? platform->succussData : data;
            // Matters when there is no platform and stored is a copy of the answer. If the player
            // confirmed "s3" and the answer proposes "s9", the enter request still carries "s3".
            if (!confirmedArea.empty()) stored.areaId = confirmedArea;
            RpcClient& rpc = *RpcClient::inst();
            // The new uid and token go to the RPC client before the enter request is sent.
            rpc.SetupUid(stored.uid, stored.token, stored.checkInterval, stored.checkTimeout, stored.timeZoneOffset);
            UtilResManager::InitResManager();
            const std::string box2 = AlertManager::ShowWaitBox(LANG(15));
            rpc.RpcWait(
                kEnterCmd, LogonBase::EnterRequest(stored, platform ? platform->Platform() : ""),
                [weak, box2](const eng::Json&) {
                    AlertManager::HideWaitBox(box2);
                    if (auto self = weak.lock()) {
                        // Cleared before the listeners run, so one that calls ReEnterGame is not
                        // turned away.
                        self->isEntering = false;
                        self->OnReLogonSucceed.Invoke();
                    }
                },
                [weak, box2](const std::string&) {
                    AlertManager::HideWaitBox(box2);
                    if (auto self = weak.lock()) self->isEntering = false;
                });
        },
        [weak, box](const std::string& err) {
            if (auto self = weak.lock()) self->isEntering = false;
            AlertManager::Show(err);
            AlertManager::HideWaitBox(box);
        },
        [weak, box] {
            if (auto self = weak.lock()) self->isEntering = false;
            AlertManager::ShowMini(LANG(16), 1.7f);
            AlertManager::HideWaitBox(box);
        });
}

// ---------------------------------------------------------------- reset and navigation

void HotApp::ClearClient() {
    const auto model = UIRoot::model();
    // In the startup scene or on the login view the clearing is skipped, which makes repeated
    // calls cheap.
    if (!Startup::isInStartupScene() && !(model && model->cmd == kLoginCommand)) {
        Cookie::SetPublic(kSelectedBattleMode, std::nullopt);
        if (auto banner = HeadBannerCtrl::inst()) {
            banner->selfCtrl = nullptr;
            if (banner->PlayerHeadGo) LogicUtils::ClearAllOldContents(banner->PlayerHeadGo->transform(), true);
            banner->OnRelogon();
        }
        UIRoot::ClearStack();
        Player::LocalPlayer().Clear();
        RpcClient& rpc = *RpcClient::inst();
        rpc.ClearUid();
        rpc.Reset();
        GuidanceSystemManager::Clear();
        FunctionUnlockManager::Instance().Clear();
        TeamManager::Clear();
        RollNoticeCtrl::clear();
        FlowManager::Clear();
        RedDotManager::Clear();
        JingJiResManager::inst().Clear();
        Dialogs::Clear();
        Modules::ExitGame();
        StopParloHeart();
    }
    // Outside the block, so it is reset on both paths. From here on LoopHeatBeat sends nothing,
    // although its timer still runs.
    isEnterGame = false;
}

void HotApp::GotoLoginView(bool isLogoutFromGame) {
    if (Startup::isInStartupScene()) {
        eng::log::error("启动场景不能跳转到登陆界面！");
        return;
    }
    ClearClient();
    const auto current = UIRoot::current();
    // Read after ClearClient, which may have emptied the view stack. If login is still the current
    // view it is not shown again, and isLogoutFromGame is not passed on.
    if (current && current->model && current->model->cmd == kLoginCommand) return;
    // Shown as at start, not put on the history: the next sign-in's city would
    // have the login view under it, and a return there would go back to it.
    UIRoot::Show(kLoginCommand, eng::rt::Any(isLogoutFromGame));
}

// The scene is tested now and again in GotoLoginView when OK is pressed, since it can change while
// the dialog is open.
void HotApp::GotoLoginWithAlert(const std::string& msg) {
    if (Startup::isInStartupScene()) {
        eng::log::error("启动场景不能跳转到登陆界面！");
        return;
    }
    std::weak_ptr<HotApp> weak = Self();
    AlertManager::ShowModalWithOnlyOk(msg, [weak] {
        if (auto self = weak.lock()) self->GotoLoginView(true);
    });
}

void HotApp::GotoStartup() {
    if (Startup::isInStartupScene()) {
        eng::log::error("启动场景不能跳转到启动场景！");
        return;
    }
    // Must come before the scene change: once in the startup scene, ClearClient would skip the
    // clearing.
    ClearClient();
    Startup::ChangeToStartupScene();
}

void HotApp::GotoStartupWithAlert(const std::string& tips) {
    if (Startup::isInStartupScene()) {
        eng::log::error("启动场景不能跳转到启动场景！");
        return;
    }
    std::weak_ptr<HotApp> weak = Self();
    // The game's state stays untouched until OK is pressed; GotoStartup clears it only then.
    AlertManager::ShowModalWithOnlyOk(tips, [weak] {
        if (auto self = weak.lock()) self->GotoStartup();
    });
}

// ---------------------------------------------------------------- per frame

void HotApp::Update() {
    // A held key is true on each frame, so inExiting lets one exit request through until the
    // platform calls back. With no platform the flag stays unset and the next frame tries again.
    if ((eng::input::key_held(eng::input::Key::Escape) || eng::input::back_key_down()) && !inExiting) {
        if (auto platform = LogonBase::inst()) {
            inExiting = true;
            std::weak_ptr<HotApp> weak = Self();
            platform->Exit([weak] {
                if (auto self = weak.lock()) self->inExiting = false;
            });
        }
    }
    const std::shared_ptr<Options> options = Options::inst();
    if (!options) return;
    // The test switches act once: each is cleared before its action, otherwise a new dialog would
    // open on every frame.
    if (options->testGotoStartup) {
        options->testGotoStartup = false;
        GotoStartupWithAlert(LANG(11));
    }
    if (options->testGotoLogin) {
        options->testGotoLogin = false;
        GotoLoginWithAlert(LANG(12));
    }
    // The delay is passed on only when it changes. The HTTP client may not exist yet, so it is
    // checked first.
    if (options->testNetDelay != _lastTestDelay) {
        _lastTestDelay = options->testNetDelay;
        RpcClient::inst()->set_TestDelay(_lastTestDelay);
        if (RpcHttpClient* http = RpcHttpClient::inst()) http->set_TestDelay(_lastTestDelay);
    }
    if (options->printHotUpdateDestails) {
        options->printHotUpdateDestails = false;
        HotBehaviourUpdater::PrintHotUpdateDetails();
    }
}

// The wait runs as a routine of this script, so the callback is dropped if the script is destroyed
// first.
void HotApp::DelayCall(float delaySeconds, ZRCallBackVoid cb) { StartCoroutine(DelayCallRoutine(delaySeconds, std::move(cb))); }

eng::Routine HotApp::DelayCallRoutine(float delaySeconds, ZRCallBackVoid cb) {
    co_await eng::wait_seconds(delaySeconds);
    if (cb) cb();
}
