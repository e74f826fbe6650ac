#pragma once
// The overseas build's marketing reports, each sent to both outside services:
// the install-attribution service (`OverseaReportAppsFlyer`, its thin
// wrapper) and the social network's app events. Fire and forget: the
// registration, level and tutorial reports log their failures and never
// disturb the caller; the purchase and custom reports let a failure through.
#include <string>

class OverseaReportAppsFlyer {
public:
    OverseaReportAppsFlyer() = delete;
    // Starts the attribution SDK with its debug log off; the key is handed
    // over, never logged.
    static void Init(const std::string& afKey, const std::string& appleAppId);
    static void LogRegister(const std::string& method);
    static void LogLogin();
    static void LogLevelAchieved(const std::string& level);
    static void LogTutorialCompletion();
    static void LogPurchase(const std::string& goodsId, const std::string& goodsDesc, const std::string& price,
                            const std::string& currency);
    static void LogCustomEvent(const std::string& eventName);
};

class OverseaReport {
public:
    OverseaReport() = delete;
    static constexpr const char* kCurrency = "USD";
    // A new account, with its sign-in type (never empty).
    static void LogRegistrationEvent(const std::string& accountType);
    // A battle level achieved, by its battle id.
    static void LogAchievedBattleLevelEvent(const std::string& battleLevel);
    // A tutorial step completed, by its id as decimal text.
    static void LogCompletedTutorialEvent(const std::string& guideId);
    static void LogPurchaseEvent(const std::string& goodsId, float price);
    static void LogCustomEvent(const std::string& evenName);
    // The price's shortest plain text: 4.99 gives "4.99", 10 gives "10".
    static std::string PriceText(float price);
};
