#pragma once
// The maker's own account service: its SDK brings the login views; payments
// go through it after its pay-limit check.
#include <string>

#include "app/login/LogonBase.h"

class LogonZRSDK : public LogonBase {
    ZR_CLASS(LogonZRSDK, LogonBase, "LogonZRSDK")

public:
    static constexpr const char* kPlatform = "ZRSDK";
    static constexpr const char* kReleaseGameId = "1035";
    static constexpr const char* kDebugGameId = "1023";
    static constexpr const char* kLanguage = "cn";
    static constexpr const char* kEditorDeliveryCmd = "main.logic_delivery.on_addDelivery_editor";
    static constexpr const char* kDeliverPath = "/rpc/pay_zrsdk.callback";

    // The build's logonScript is "LogonZRSDK".
    static bool isZRSDK();

    void InitSDK(CallBackCommon callback) override;
    void Logon3rd(bool isForSwitch, OnLogon3rdSuccess fSuccess, ZRCallBackString fFailed,
                  ZRCallBackVoid fCancel) override;
    void LogOut3rd() override;
    void OrderGoods(const OrderInfo& orderInfo) override;
    // A development run's purchase: the game server delivers it at once.
    static void DeliverInDevelopmentRun(const OrderInfo& orderInfo);

    // The account service's payment record of an order: the custom text
    // (order, area, user, player and goods ids joined by ";") and the address
    // its server delivers to (the login server's host and HTTP port).
    static std::string CustomInfo(const OrderInfo& orderInfo);
    static std::string DeliverUrl();
    static void Pay(const OrderInfo& orderInfo);
};
