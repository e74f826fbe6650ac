#pragma once
// The overseas builds' reports of purchases. The purchase report keeps what
// it was told until the account SDK wrappers send it; the attribution
// service's custom events go to that service.
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime.h"
#include "sdk/OutsideServices.h"

class OverseaReport {
public:
    using Purchase = std::pair<std::string, float>;  // goods id, price
    static void LogPurchaseEvent(const std::string& goodsId, float price) {
        eng::reset_static<std::vector<Purchase>, OverseaReport>().emplace_back(goodsId, price);
    }
    static const std::vector<Purchase>& Purchases() { return eng::reset_static<std::vector<Purchase>, OverseaReport>(); }
};

class OverseaReportAppsFlyer {
public:
    static void LogCustomEvent(const std::string& eventName) { outside::Outside().attribution.LogEvent(eventName); }
};
