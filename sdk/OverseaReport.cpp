/*
 * Turns game milestones into marketing events for the attribution service and for Facebook. The
 * OverseaReportAppsFlyer methods pick the event name and values and pass them to one helper, which
 * logs and sends. The OverseaReport methods call that wrapper first, then Facebook, then write a
 * completion line, so an exception from the first service also keeps the event from the second.
 * Nothing is stored here: the services are fetched through outside::Outside() at each call.
 */
#include "sdk/OverseaReport.h"

#include <exception>
#include <map>
#include <string>

#include <fmt/format.h>

#include "engine/json.h"
#include "engine/log.h"
#include "framework/ZRUtils.h"
#include "sdk/OutsideServices.h"

namespace {
// The line is written before the send, so in the log it marks an attempt, not a delivery. Events
// without values leave the map empty.
void OverseaReportAppsFlyerSend(const std::string& logLine, const std::string& event,
                                const std::map<std::string, std::string>& values = {}) {
    eng::log::info(logLine);
    outside::Outside().attribution.LogEvent(event, values);
}
// Callers reach this only after both service calls have returned without throwing.
void OverseaReportDone(const std::string& operation, const std::string& argument) {
    eng::log::info("埋点完成, " + operation + ": " + argument);
}
}  // namespace

void OverseaReportAppsFlyer::Init(const std::string& afKey, const std::string& appleAppId) {
    eng::log::info("AFLOG:初始化");
    auto& af = outside::Outside().attribution;
    af.Init(afKey, appleAppId);
    af.Start();
    af.SetDebugLog(false);
}

void OverseaReportAppsFlyer::LogRegister(const std::string& method) {
    OverseaReportAppsFlyerSend("AFLOG:注册", "af_complete_registration", {{"af_registration_method", method}});
}
void OverseaReportAppsFlyer::LogLogin() { OverseaReportAppsFlyerSend("AFLOG:登陆", "af_login"); }
void OverseaReportAppsFlyer::LogLevelAchieved(const std::string& level) {
    OverseaReportAppsFlyerSend("AFLOG:升级", "af_level_achieved", {{"af_level", level}});
}
void OverseaReportAppsFlyer::LogTutorialCompletion() {
    OverseaReportAppsFlyerSend("AFLOG:完成新手引导", "af_tutorial_completion");
}
void OverseaReportAppsFlyer::LogPurchase(const std::string& goodsId, const std::string& goodsDesc,
                                         const std::string& price, const std::string& currency) {
    // The values map holds strings only, so the price arrives already formatted as text.
    OverseaReportAppsFlyerSend("AFLOG:充值", "af_purchase",
                               {{"af_content_id", goodsId},
                                {"af_content_type", goodsDesc},
                                {"af_revenue", price},
                                {"af_currency", currency}});
}
void OverseaReportAppsFlyer::LogCustomEvent(const std::string& eventName) {
    OverseaReportAppsFlyerSend("AFLOG:" + eventName, eventName);
}

void OverseaReport::LogRegistrationEvent(const std::string& accountType) {
    try {
        // The check sits inside the try: a std::exception it raises ends in the error line below,
        // and neither service gets the event.
        ZRUtils::Assert(accountType, "没有设置登陆类型！");
        OverseaReportAppsFlyer::LogRegister(accountType);
        // Registration passes an explicit value of 0.0, where the level and tutorial events pass
        // none.
        outside::Outside().facebook.LogAppEvent("fb_mobile_complete_registration", 0.0,
                                                {{"fb_registration_method", accountType}});
        OverseaReportDone("LogRegistrationEvent", accountType);
    } catch (const std::exception& e) {
        eng::log::error(std::string("新用户统计失败：") + e.what());
    }
}

void OverseaReport::LogAchievedBattleLevelEvent(const std::string& battleLevel) {
    try {
        OverseaReportAppsFlyer::LogLevelAchieved(battleLevel);
        outside::Outside().facebook.LogAppEvent("fb_mobile_level_achieved", std::nullopt, {{"fb_level", battleLevel}});
        OverseaReportDone("LogAchievedBattleLevelEvent", battleLevel);
    } catch (const std::exception& e) {
        eng::log::error(std::string("注册统计失败：") + e.what());
    }
}

void OverseaReport::LogCompletedTutorialEvent(const std::string& guideId) {
    try {
        OverseaReportAppsFlyer::LogTutorialCompletion();
        // The guide id goes to Facebook only; the attribution event carries no values.
        outside::Outside().facebook.LogAppEvent("fb_mobile_tutorial_completion", std::nullopt,
                                                {{"fb_content_id", guideId}, {"fb_success", 1}});
        OverseaReportDone("LogCompletedTutorialEvent", guideId);
    } catch (const std::exception& e) {
        eng::log::error(std::string("注册统计失败：") + e.what());
    }
}

void OverseaReport::LogPurchaseEvent(const std::string& goodsId, float price) {
    // Formatted once and used for both services, so they report the same amount.
    const std::string text = PriceText(price);
    OverseaReportAppsFlyer::LogPurchase(goodsId, goodsId, text, kCurrency);
    // The amount as the text reads (4.99, not the float's 4.9899997...).
    outside::Outside().facebook.LogPurchase(std::stod(text), kCurrency);
    OverseaReportDone("LogPurchaseEvent", goodsId);
}

void OverseaReport::LogCustomEvent(const std::string& evenName) {
    OverseaReportAppsFlyer::LogCustomEvent(evenName);
    // The name is used unchanged for both services, with no check on its characters or length.
    outside::Outside().facebook.LogAppEvent(evenName);
    OverseaReportDone("LogCustomEvent", evenName);
}

// The argument must stay a float: 4.99f widened to double before formatting would print as
// 4.989999771118164.
std::string OverseaReport::PriceText(float price) { return fmt::format("{}", price); }
