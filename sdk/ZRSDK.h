#pragma once
// The maker's account SDK: its login views, logout and payments, its pay-limit
// check, and Sign in with Apple, which this build leaves switched off.
#include <functional>
#include <string>

#include "framework/ZRCallBack.h"

class ZRSDK {
public:
    ZRSDK() = delete;
    static constexpr int kCodeOk = 0;
    static constexpr int kCodeClosed = 1001;  // the views closed without a login
    using OnLogonCompleted = std::function<void(int code, const std::string& error, const std::string& userId)>;
    using OnPayCompleted = std::function<void(int code, const std::string& error)>;

    // Once per process; later calls do nothing. The first form uses the
    // SDK's own server (setting sdk.account_server).
    static void Init(const std::string& appId, const std::string& language);
    static void Init(const std::string& sdkServer, const std::string& appId, const std::string& language);
    static void Logon(bool isSwitch, OnLogonCompleted onLogonCompleted, ZRCallBackVoid onLogoutSuccess);
    // Runs the logout callback the last Logon kept.
    static void Logout();
    static void Pay(const std::string& serverId, const std::string& userId, const std::string& purchaseId, double price,
                    const std::string& title, const std::string& customInfo, const std::string& deliverUrl,
                    OnPayCompleted onPayCompleted);
    // What Init was given.
    static const std::string& zrsdkUrl();
    static const std::string& appId();
};

class ZRSDKUIManager {
public:
    ZRSDKUIManager() = delete;
    // Whether the account's pay limits allow a payment of `price` with
    // `totalMonthPay` already paid this month.
    static void CheckPayMaxPrice(const std::string& zrsdkServerUrl, const std::string& appId, double price,
                                 double totalMonthPay, std::function<void(bool allowed)> callback);
};

class ZRSDK_Apple {
public:
    ZRSDK_Apple() = delete;
    static void Init() {}
    static bool IsEnable() { return false; }
    // Keeps the callback (error text, account id); nothing answers it in this build.
    static void DoLogin(std::function<void(const std::string& error, const std::string& accountId)> callback);
};
