#pragma once
// The overseas builds' reports of purchases, completed tutorial steps and
// registrations. The purchase and tutorial reports keep what they were told
// and the registration report notes its call until the account SDK wrappers
// send them; the attribution service's custom events go to that service.
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime.h"
#include "framework/CallRecord.h"
#include "sdk/OutsideServices.h"

class OverseaReport {
public:
    using Purchase = std::pair<std::string, float>;  // goods id, price
    static void LogPurchaseEvent(const std::string& goodsId, float price) {
        eng::reset_static<std::vector<Purchase>, OverseaReport>().emplace_back(goodsId, price);
    }
    static const std::vector<Purchase>& Purchases() { return eng::reset_static<std::vector<Purchase>, OverseaReport>(); }
    // A new account, with its sign-in type.
    static void LogRegistrationEvent(const std::string& accountType) {
        zr_calls::Note("OverseaReport.LogRegistrationEvent", accountType);
    }
    // A tutorial step completed, by its id as decimal text.
    static void LogCompletedTutorialEvent(const std::string& tutorialId) {
        eng::reset_static<std::vector<std::string>, OverseaReport>().push_back(tutorialId);
    }
    static const std::vector<std::string>& CompletedTutorials() {
        return eng::reset_static<std::vector<std::string>, OverseaReport>();
    }
    // A battle level achieved, by its battle id.
    static void LogAchievedBattleLevelEvent(const std::string& battleLevel) {
        zr_calls::Note("OverseaReport.LogAchievedBattleLevelEvent", battleLevel);
    }
};

class OverseaReportAppsFlyer {
public:
    // Starts the attribution SDK; the key is handed over, never logged.
    static void Init(const std::string& afKey, const std::string& appleAppId) {
        outside::Outside().attribution.Init(afKey, appleAppId);
        outside::Outside().attribution.Start();
    }
    static void LogCustomEvent(const std::string& eventName) { outside::Outside().attribution.LogEvent(eventName); }
};
