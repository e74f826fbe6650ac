#pragma once
// The publisher's login SDK on Android. Calls go to methods of the current
// Android activity by name; the SDK answers with text messages
// "type`result`payload" (type 1 init, 2 login, 3 logout). A login's access
// token is exchanged with the login server for the publisher account id and
// the account's age, user type, daily play time and pay limits. While the
// player is in the game, a watch keeps minors and guests to their play time
// and minors out of the night hours.
#include <string>
#include <vector>

#include "app/login/LogonBase.h"
#include "engine/routine.h"

class LogonTarnik : public LogonBase {
    ZR_CLASS(LogonTarnik, LogonBase, "LogonTarnik")

public:
    static constexpr const char* TAG = "tarnik_sdk";
    static constexpr const char* kPlatform = "Tarnik";
    static constexpr const char* kTokenCmd = "logon.logic_tarnik.on_get_userinfo_by_token";
    static constexpr char kFieldSeparator = '`';
    static constexpr int kAdultAge = 17;  // older than this: no play-time rules
    static constexpr int kCurfewEnd = 9;  // minors may play from 9:00 ...
    static constexpr int kCurfewBegin = 22;  // ... until 22:00

    // The build's logonScript is "LogonTarnik".
    static bool isTarnik();

    void InitSDK(CallBackCommon callback) override;
    void Logon3rd(bool isForSwitch, OnLogon3rdSuccess fSuccess, ZRCallBackString fFailed,
                  ZRCallBackVoid fCancel) override;
    void LogOut3rd() override;

    static void ShowUserCenter();
    void ShowRealname();
    // The play-time notice at entry; callback runs once it is confirmed, or at
    // once when none is shown.
    void AlertWhenEnterGame(ZRCallBackVoid callback);
    // A message from the SDK.
    void OnReceiveMessage(const std::string& msg);
    // One check of the play-time watch at the given server time (seconds).
    void CheckOfflineAt(int64_t serverTime);

    static void callJava(const std::string& apiName, const std::vector<std::string>& args = {});
    static void Log(const std::string& text);
    static void LogError(const std::string& text);
    static void LogWarning(const std::string& text);

    // A play-time alert is open.
    bool isAlerting = false;

    // What the token exchange reported (-1 / "" before it).
    int age() const { return _age; }
    int playDuration() const { return _play_duration; }
    const std::string& userType() const { return _user_type; }
    int singlePay() const { return _single_pay; }
    int monthPay() const { return _month_pay; }

private:
    void ClearCallbacks();
    void DoSDKLogin();
    void OnSDKLoginCompleted(const std::string& error, const std::string& accessToken);
    void OnSDKLogoutCompleted(bool success);
    void OnUserInfo(const eng::Json& rst);
    void OnLoginMessage(int result, const std::string& payload);
    void OnLoginRetryAnswer(int result);
    void FailLogin(const std::string& error);
    void ShowPlayTimeAlert(int textKey);
    std::string RemainingMinutesText() const;
    std::weak_ptr<LogonTarnik> Weak();
    eng::Routine CheckOffline();
    eng::Routine WaitSecondAnswer(int result);

    std::string _initUUID;
    std::string _logonUUID;
    std::string _logoutUUID;
    CallBackCommon _onInit;
    OnLogon3rdSuccess _onLogonSuccess;
    ZRCallBackString _onLogonFailed;
    ZRCallBackVoid _onLogonCancel;
    int _age = -1;
    int _play_duration = -1;
    std::string _user_type;
    int _single_pay = -1;
    int _month_pay = -1;
};
