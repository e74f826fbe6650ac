#pragma once
// The overseas build: Google sign-in (Sign in with Apple on iOS), the social
// network's login, or a guest account made from the device id. A sign-in is
// remembered in the public cookies, so the next start logs in without an SDK.
// Purchases go through the account SDK on iOS and Google Play elsewhere; a
// Google Play receipt stays stored until the game server confirms it.
#include <string>

#include "app/login/LogonBase.h"

class LogonOversea : public LogonBase {
    ZR_CLASS(LogonOversea, LogonBase, "LogonOversea")

public:
    static constexpr const char* kPlatform = "Oversea";
    static constexpr const char* kCookieUid3rd = "LogonOversea_uid3rd";
    static constexpr const char* kCookieLogonType = "LogonOversea_logonType";
    static constexpr const char* kGoogle = "OVERSEA_GOOGLE";
    static constexpr const char* kFacebook = "OVERSEA_FB";
    static constexpr const char* kApple = "OVERSEA_IOS";
    static constexpr const char* kGuest = "OVERSEA_GUEST";
    static constexpr const char* kPayFinishedCmd = "main.logic_pay.on_google_pay_finished";
    static constexpr const char* kAccountGameId = "2100";
    static constexpr const char* kAccountLanguage = "tw";

    // The build's logonScript is "LogonOversea".
    static bool isOversea();
    // The sign-in type chosen on the login screen ("OVERSEA_GUEST", ...).
    static std::string& LogonType();
    // Whether the account is bound to a sign-in (true until an answer says otherwise).
    static bool& isBind();

    void InitSDK(CallBackCommon callback) override;
    void Logon3rd(bool isForSwitch, OnLogon3rdSuccess fSuccess, ZRCallBackString fFailed,
                  ZRCallBackVoid fCancel) override;
    void LogOut3rd() override;
    void OrderGoods(const OrderInfo& orderInfo) override;

    // Sends a stored receipt that waits for delivery; whether there was one.
    static bool CheckRestoreGooglePay();
    static void RequestGooglePayFinished(const std::string& goodsInfo);
};
