/*
 * Carries login, logout and play-time limits over an Android login SDK that is called by method
 * name and answers with text messages. OnReceiveMessage splits a message and routes it by type; a
 * login's token then goes through an HTTP exchange to OnUserInfo, which fills the account fields
 * and hands the account id to the waiting callback. _onLogonSuccess doubles as the state of the
 * flow: while it is set a login is waiting, and a logout answer then counts as the first half of
 * an account switch. InitSDK has to run first, since it registers the message listener and starts
 * the once-a-second watch over the account fields.
 */
#include "app/login/LogonTarnik.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/HotApp.h"
#include "app/Startup.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "framework/Modules.h"
#include "framework/ZRJson.h"
#include "framework/ZRUtilTime.h"
#include "net/NetLog.h"
#include "net/RpcClient.h"
#include "net/RpcHttpClient.h"
#include "player/PlayerModule.h"
#include "sdk/CommonSDKInterface.h"
#include "sdk/OutsideServices.h"
#include "sdk/TASDK.h"
#include "ui/alerts/AlertManager.h"

namespace {

// Seconds a -2 login answer is held back before it may count as a failure.
constexpr float kSecondAnswerWait = 2;
// The two user types the play-time rules know; any other is logged as an error and gets no limits.
constexpr const char* kTypeAccount = "account";
constexpr const char* kTypeGuest = "guest";

// An integer of the exchange's answer, a number or its text; a missing or
// unreadable one throws.
int ReadInt(const eng::Json& map, const char* key) {
    if (!map.contains(key)) throw eng::KeyNotFoundError(std::string("The given key '") + key + "' was not present.");
    const eng::Json& v = map[key];
    // The number 18 and the text "18" both read as 18.
    if (v.is_number_integer()) return static_cast<int>(v.get<int64_t>());
    return eng::cs::parse_int32(ZRJson::ToText(v));
}
std::string ReadText(const eng::Json& map, const char* key) {
    if (!map.contains(key)) throw eng::KeyNotFoundError(std::string("The given key '") + key + "' was not present.");
    return ZRJson::ToText(map[key]);
}

// Today's online time of the player data, seconds; 0 before the data exists.
int TodayOnlineTime() {
    std::shared_ptr<PlayerModule> player = Modules::PlayerModule();
    return player && player->data ? player->data->today_online_time : 0;
}

// The message as logged: a login message's payload carries the access token.
std::string LoggedMessage(const std::string& msg) {
    // "2`0`{...}" is logged as "2`0`***". With fewer than two separators, or nothing after the
    // second, there is no payload to mask and the message stays whole.
    const size_t first = msg.find(LogonTarnik::kFieldSeparator);
    const size_t second = first == std::string::npos ? first : msg.find(LogonTarnik::kFieldSeparator, first + 1);
    if (second == std::string::npos || second + 1 >= msg.size()) return msg;
    const std::string type = msg.substr(0, first);
    // Just these two types are logged in full; a type unknown here is masked like a login until it
    // is listed.
    if (type == "1" || type == "3") return msg;
    return msg.substr(0, second + 1) + "***";
}

// Turns the parser's exception into false; out keeps its old value then, because the assignment
// comes after the parse.
bool ParseInt(const std::string& text, int& out) {
    try {
        out = eng::cs::parse_int32(text);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

void LogonTarnik::RegisterMembers(eng::rt::ClassBuilder<LogonTarnik>& c) {
    c.method("OnReceiveMessage", &LogonTarnik::OnReceiveMessage);
    c.static_method("ShowUserCenter", &LogonTarnik::ShowUserCenter);
}

bool LogonTarnik::isTarnik() { return BuildUsesLogon("LogonTarnik"); }

// For callbacks that may outlive this object: they lock the pointer when they run and do nothing
// once it is gone. The object must be owned by a shared_ptr, or shared_from_this throws.
std::weak_ptr<LogonTarnik> LogonTarnik::Weak() {
    return std::static_pointer_cast<LogonTarnik>(shared_from_this());
}

// ---------------------------------------------------------------- the bridge and the log

void LogonTarnik::callJava(const std::string& apiName, const std::vector<std::string>& args) {
    // The name alone is logged; the arguments stay out of the log.
    Log("call java code: " + apiName);
    outside::Outside().android.CallActivity(apiName, args);
}

// The publisher's messages and user info pass through here: redacted as an
// outside service's.
void LogonTarnik::Log(const std::string& text) { NetLog::OutsideInfo(std::string(TAG) + " --------- " + text); }
void LogonTarnik::LogError(const std::string& text) {
    NetLog::OutsideError(std::string(TAG) + " --------- " + "ERROR -------- " + text);
}
void LogonTarnik::LogWarning(const std::string& text) {
    NetLog::OutsideWarning(std::string(TAG) + " --------- " + "WARNING -------- " + text);
}

void LogonTarnik::ShowUserCenter() { callJava("showUserCenter"); }
void LogonTarnik::ShowRealname() { callJava("realname"); }

// ---------------------------------------------------------------- init

void LogonTarnik::InitSDK(CallBackCommon callback) {
    _onInit = std::move(callback);
    // Stays up until a type 1 message hides it by this id.
    _initUUID = AlertManager::ShowLoading();
    InitPlatform(kPlatform);
    InitUse3rdUI(true);
    InitShowUserCenterInMenu(true);
    InitShowOneKeyRegister(false);
    InitShowSwitchButton(true);
    std::weak_ptr<LogonTarnik> weak = Weak();
    // Registered before initSDK is called, so that its answer finds a listener.
    CommonSDKInterface::Listen(TAG, [weak](const std::string& msg) {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnReceiveMessage(msg);
    });
    const ZRBuildConfig* build = Startup::buildConfig();
    const eng::Json init = {{"qq_switch", false},
                            {"login_after_init", false},
                            {"game_version", build ? build->version : std::string()}};
    callJava("initSDK", {init.dump()});
    // The watch runs from here on but skips its checks until the player has entered the game.
    StartCoroutine(CheckOffline());
}

// ---------------------------------------------------------------- messages

void LogonTarnik::OnReceiveMessage(const std::string& msg) {
    Log("收到消息：" + LoggedMessage(msg));
    const size_t first = msg.find(kFieldSeparator);
    const size_t second = first == std::string::npos ? first : msg.find(kFieldSeparator, first + 1);
    int type = 0, result = 0;
    // For "2`-2`" the separators stand at 1 and 4: type is "2", result is the two characters from
    // 2, "-2", and the payload is empty. Text that is no integer in either place drops the
    // message.
    if (second == std::string::npos || !ParseInt(msg.substr(0, first), type) ||
        !ParseInt(msg.substr(first + 1, second - first - 1), result)) {
        LogWarning("未处理回调：" + LoggedMessage(msg));
        return;
    }
    // Cut at the second separator only, so later separators remain part of the payload.
    const std::string payload = msg.substr(second + 1);
    switch (type) {
        case 1: {
            AlertManager::HideLoading(_initUUID);
            // Taken out of the member before it is called, so a repeated init message finds
            // nothing to run.
            CallBackCommon onInit = std::move(_onInit);
            _onInit = nullptr;
            if (result == 0) {
                Log("初始化成功");
                if (onInit) onInit(std::nullopt, nullptr);
            } else {
                Log("初始化失败: " + fmt::format("{}", result));
                if (onInit) onInit(std::string("ERR_INIT_SDK"), nullptr);
            }
            break;
        }
        case 2:
            OnLoginMessage(result, payload);
            break;
        case 3:
            if (result == 0) {
                Log("登出成功");
                OnSDKLogoutCompleted(true);
            } else {
                LogError("登出失败: " + fmt::format("{}", result));
                OnSDKLogoutCompleted(false);
            }
            break;
        default:
            LogWarning("未处理回调：" + LoggedMessage(msg));
    }
}

// Reduces the SDK's result to one error text for OnSDKLoginCompleted: empty for success,
// "SDK_CANCEL" for -1, an "ERR_SDK_LOGIN" text otherwise. The -2 case alone is decided later.
void LogonTarnik::OnLoginMessage(int result, const std::string& payload) {
    if (result == 0) {
        std::string accessToken;
        try {
            const eng::Json data = eng::json::parse(payload);
            // The expiry is read just to make an answer without it fail here; its value is
            // dropped.
            accessToken = ReadText(data, "access_token");
            (void)ReadInt(data, "token_expire");
        } catch (const std::exception& e) {
            // An unreadable answer fails the login instead of leaving it waiting.
            LogError("登录结果无法解析: " + eng::exception_text(e));
            OnSDKLoginCompleted("ERR_SDK_LOGIN", "");
            return;
        }
        OnSDKLoginCompleted("", accessToken);
        return;
    }
    if (result == -1) {
        Log("登录取消");
        OnSDKLoginCompleted("SDK_CANCEL", "");
        return;
    }
    if (result == -2) {
        // The SDK may follow this answer with a success: wait for it first.
        Log("登录失败回调 -2，可能随后收到登录成功回调，2秒后处理");
        StartCoroutine(WaitSecondAnswer(result));
        return;
    }
    Log("登录失败: " + fmt::format("{}", result));
    TASDK::Event("ERR_SDK_LOGIN", {{"errmsg", "错误码：" + fmt::format("{}", result)}});
    OnSDKLoginCompleted("ERR_SDK_LOGIN: " + fmt::format("{}", result), "");
}

eng::Routine LogonTarnik::WaitSecondAnswer(int result) {
    co_await eng::wait_seconds(kSecondAnswerWait);
    OnLoginRetryAnswer(result);
}

void LogonTarnik::OnLoginRetryAnswer(int result) {
    // No waiting login means that it was already finished during the wait, so the late failure
    // must not reach the caller.
    if (!_onLogonSuccess) {
        Log("已收到登陆成功回调并处理完毕。 成功兼容登陆失败回调");
        return;
    }
    LogError("处理SDK登陆失败回调");
    TASDK::Event("ERR_SDK_LOGIN", {{"errmsg", "错误码：" + fmt::format("{}", result)}});
    OnSDKLoginCompleted("ERR_SDK_LOGIN", "");
}

// ---------------------------------------------------------------- login and logout

void LogonTarnik::ClearCallbacks() {
    // Also ends the waiting state, as OnSDKLoginCompleted and OnSDKLogoutCompleted judge by
    // _onLogonSuccess.
    _onLogonSuccess = nullptr;
    _onLogonFailed = nullptr;
    _onLogonCancel = nullptr;
}

void LogonTarnik::DoSDKLogin() { callJava("login", {"{}"}); }

void LogonTarnik::Logon3rd(bool isForSwitch, OnLogon3rdSuccess fSuccess, ZRCallBackString fFailed,
                           ZRCallBackVoid fCancel) {
    ClearCallbacks();
    // Must not be empty: without it the SDK's answer counts as one nobody waits for, and a
    // switch's logout as a plain one.
    _onLogonSuccess = std::move(fSuccess);
    _onLogonFailed = std::move(fFailed);
    _onLogonCancel = std::move(fCancel);
    _logonUUID = AlertManager::ShowLoading();
    // A switch logs the SDK out first; the login follows the logout's answer.
    if (isForSwitch) callJava("logout");
    else DoSDKLogin();
}

void LogonTarnik::FailLogin(const std::string& error) {
    AlertManager::HideLoading(_logonUUID);
    // Copied out and cleared before the call, so a callback that starts a new login does not have
    // its fresh callbacks wiped afterwards.
    ZRCallBackString failed = _onLogonFailed;
    ClearCallbacks();
    if (failed) failed(error);
}

void LogonTarnik::OnSDKLoginCompleted(const std::string& error, const std::string& accessToken) {
    if (!_onLogonSuccess) {
        LogWarning("no login is waiting for this answer");
        return;
    }
    if (error.empty()) {
        std::weak_ptr<LogonTarnik> weak = Weak();
        // The callbacks stay set during the exchange; OnUserInfo or FailLogin ends the login when
        // its answer comes.
        RpcHttpClient::inst()->RpcHttpWait(
            kTokenCmd, {{"token", accessToken}},
            [weak](const eng::Json& rst) {
                if (auto self = weak.lock(); self && !IsNone(self)) self->OnUserInfo(rst);
            },
            [weak](const std::string& err) {
                if (auto self = weak.lock(); self && !IsNone(self)) self->FailLogin(err);
            });
        return;
    }
    if (error == "SDK_CANCEL") {
        AlertManager::HideLoading(_logonUUID);
        // A cancel opens the SDK's login again with the same callbacks still waiting, so the
        // caller hears nothing of it.
        DoSDKLogin();
        return;
    }
    FailLogin(error);
}

void LogonTarnik::OnUserInfo(const eng::Json& rst) {
    if (!rst.is_object()) {
        FailLogin("ERR_SDK_GET_UID");
        return;
    }
    std::string accountId;
    try {
        // Everything is read into locals first: a missing field throws before a member changes,
        // and the old account values stay whole.
        accountId = ReadText(rst, "token");
        const int age = ReadInt(rst, "age");
        const int playMinutes = ReadInt(rst, "play_duration");
        const std::string type = ReadText(rst, "type");
        const int singlePay = ReadInt(rst, "single_pay");
        const int monthPay = ReadInt(rst, "month_pay");
        _age = age;
        // The exchange gives minutes, the online time is in seconds: 90 becomes 5400.
        _play_duration = playMinutes * 60;
        _user_type = type;
        _single_pay = singlePay;
        _month_pay = monthPay;
    } catch (const std::exception& e) {
        // An answer without the account's fields fails like one that is no map.
        LogError(std::string(kTokenCmd) + ": " + eng::exception_text(e));
        FailLogin("ERR_SDK_GET_UID");
        return;
    }
    // The account id travels as "token": the log masks it.
    Log("当前用户信息：" + rst.dump());
    AlertManager::HideLoading(_logonUUID);
    // Same order as in FailLogin: copy, clear, then call, so the callback may log in again.
    OnLogon3rdSuccess success = _onLogonSuccess;
    ClearCallbacks();
    if (success) success(Platform(), accountId, accountId, "");
}

void LogonTarnik::LogOut3rd() {
    // Cleared first, so that the answer is taken for a plain logout and not for the first half of
    // a switch.
    ClearCallbacks();
    _logoutUUID = AlertManager::ShowLoading();
    callJava("logout");
}

void LogonTarnik::OnSDKLogoutCompleted(bool success) {
    if (_onLogonSuccess) {
        // The logout of an account switch: the login follows.
        if (success) DoSDKLogin();
        else FailLogin("ERR_LOGOUT_FAIL");
        return;
    }
    AlertManager::HideLoading(_logoutUUID);
    // The base version by its qualified name; this class's own would send "logout" to the SDK
    // again.
    if (success) LogonBase::LogOut3rd();
    else AlertManager::ShowMini("ERR_LOGOUT");
}

// ---------------------------------------------------------------- play time

std::string LogonTarnik::RemainingMinutesText() const {
    // Whole minutes, rounded down and never below 0: 5400 allowed and 3000 used leave 2400
    // seconds, shown as 40; 30 seconds left show as 0.
    const int remaining = std::max(0, _play_duration - TodayOnlineTime()) / 60;
    return fmt::format("{}", remaining) + LANG(824);
}

void LogonTarnik::AlertWhenEnterGame(ZRCallBackVoid callback) {
    auto done = [callback] {
        if (callback) callback();
    };
    if (_user_type == kTypeAccount) {
        // An age of -1 is unknown and passes without a notice; 17 still gets one, 18 does not.
        if (_age != -1 && _age <= kAdultAge) AlertManager::ShowModalWithOnlyOk(LANG(819) + RemainingMinutesText(), done);
        else done();
        return;
    }
    if (_user_type == kTypeGuest) {
        AlertManager::ShowModalWithOnlyOk(LANG(820) + RemainingMinutesText(), done);
        return;
    }
    LogError("error type: " + _user_type);
    // An unknown user type is logged but does not block entry.
    done();
}

eng::Routine LogonTarnik::CheckOffline() {
    while (true) {
        co_await eng::wait_seconds_real(1);
        std::shared_ptr<HotApp> app = HotApp::inst();
        // While an alert is open the checks pause, otherwise a new one would be stacked on it each
        // second.
        if (!app || !app->isEnterGame || isAlerting) continue;
        const int64_t serverTime = RpcClient::inst()->ServerTime();
        // A server time of 0 means there is no clock to judge by yet; using it would read as an
        // hour in 1970.
        if (serverTime == 0) continue;
        CheckOfflineAt(serverTime);
    }
}

void LogonTarnik::CheckOfflineAt(int64_t serverTime) {
    // The server's clock read in the device's time zone.
    const ZRDateTime local = ZRUtilTime::LocalFromUnixMs(serverTime * 1000);
    const std::string time = ZRUtilTime::Format(local, ZRUtilTime::kDefaultPattern);
    const int hour = local.hour;
    const int online = TodayOnlineTime();
    Log(fmt::format("time: {}, hour: {}, age: {}, play_duration: {}, today_online_time: {}", time, hour, _age,
                    _play_duration, online));
    if (_user_type == kTypeAccount) {
        if (_age == -1 || _age > kAdultAge) return;
        // Hours 22 to 8 are closed whatever time is left: 21:59 and 9:00 pass, 22:00 and 8:59 do
        // not. The used-up limit is tested only outside them, so one check opens one alert at
        // most.
        if (hour < kCurfewEnd || hour >= kCurfewBegin) ShowPlayTimeAlert(821);
        else if (online > _play_duration) ShowPlayTimeAlert(822);
        return;
    }
    if (_user_type == kTypeGuest) {
        // Guests have the time limit but no night hours. Exactly the allowed time is still fine;
        // one second more raises the alert.
        if (online > _play_duration) ShowPlayTimeAlert(823);
        return;
    }
    LogError("error type: " + _user_type);
}

void LogonTarnik::ShowPlayTimeAlert(int textKey) {
    // Set before the alert opens and reset only on its confirmation, which lets the watch go on.
    isAlerting = true;
    std::weak_ptr<LogonTarnik> weak = Weak();
    AlertManager::ShowModalWithOnlyOk(LANG(textKey), [weak] {
        auto self = weak.lock();
        if (!self || IsNone(self)) return;
        self->isAlerting = false;
        // Makes the next call take the plain logout branch, which runs the base logout without
        // asking the SDK.
        self->ClearCallbacks();
        self->OnSDKLogoutCompleted(true);
    });
}
