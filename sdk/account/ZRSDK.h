#pragma once
// The maker's account SDK as the game calls it: set-up once per process,
// login through the service's web page or the native account UI (the service
// chooses), logout, payment through the service's pay pages, and Sign in with
// Apple, which this build leaves switched off. It talks HTTP to the account
// service (ZRSDKHelper::Request).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "framework/ZRCallBack.h"
#include "sdk/LoginResultData.h"
#include "sdk/account/ZRSDKTypes.h"

class ZRSDK {
public:
    ZRSDK() = delete;
    static constexpr int kCodeOk = 0;
    static constexpr int kCodeClosed = 1001;       // the web login closed without a result
    static constexpr int kCodeNativeFailed = 1002;  // the native login failed: errmsg says why
    static constexpr int kCodePayRefused = 999;     // the pay limits refused the payment
    static constexpr const char* kNotInited = "ZRSDK未初始化！";
    static constexpr int kMinEmbeddedApiLevel = 21;

    // errmsg and uid are none where the service gave none (a closed web login).
    using LogonCompletedDelegate = std::function<void(int errcode, const std::optional<std::string>& errmsg,
                                                      const std::optional<std::string>& uid)>;
    using PayCompletedDelegate =
        std::function<void(const std::string& customInfo, int errcode, const std::string& uid)>;

    // Once per process; later calls change nothing. The first form uses the
    // service's default address (setting sdk.account_server).
    static void Init(const std::string& appId, const std::string& language);
    static void Init(const std::string& sdkServer, const std::string& appId, const std::string& language);
    static const std::string& zrsdkUrl();
    static const std::string& appId();
    static const std::optional<std::string>& language();
    static bool needOtherGames();
    // The kept result of the last native login; none until one completes.
    static std::optional<LoginResultData>& lastLoginRst();

    static void Logon(bool isSwitch, LogonCompletedDelegate onLogonCompleted, ZRCallBackVoid onLogoutSuccess);
    static void RegisterWithoutLogon(LogonCompletedDelegate onRegisterCompleted);
    static void OpenLoginView(bool isSwitch, ZRSDKFirstViewType firstView, LogonCompletedDelegate onLogonCompleted,
                              ZRCallBackVoid onLogoutSuccess);
    static void OpenSDKWebView(const std::string& subUrlStr, LogonCompletedDelegate onLogonCompleted);
    static void AlertRestoreDeletingUser(const std::string& username);
    // Local: hides the icon and runs the last login's logout callback.
    static void Logout();
    static void OnLogoutSuccess();

    static void ShowFloatIcon();
    static void HideFloatIcon();
    static void SetFloatDefaultPosistion(eng::Vec3 pos);

    // price in yuan. onPayCompleted hears only a refusal by the pay limits:
    // the goods reach the game server through deliverUrl.
    static void Pay(const std::string& serverId, const std::string& userId, const std::string& purchaseId,
                    double price, const std::string& title, const std::string& customInfo,
                    const std::string& deliverUrl, PayCompletedDelegate onPayCompleted);
    static void PayWithCmd(const std::string& rpcCmd, const std::string& serverId, const std::string& userId,
                           const std::string& purchaseId, double price, const std::string& title,
                           const std::string& customInfo, const std::string& deliverUrl,
                           PayCompletedDelegate onPayCompleted = nullptr);
    static void SetPushTags(const std::string& serverId, const std::string& playerId,
                            const std::vector<std::string>& otherTags);

private:
    static bool CheckInited();
    static void OnPayPageStarted(const std::string& url);
};

class ZRSDK_Apple {
public:
    ZRSDK_Apple() = delete;
    static void Init() {}
    static bool IsEnable() { return false; }
    // Keeps the callback (error text, account id); nothing answers it in this build.
    static void DoLogin(std::function<void(const std::string& error, const std::string& accountId)> callback);
};
