// The marketing reports: each sent to the attribution service and to the
// social network's app events, the registration's required type, the failure
// guards of three reports and none on the other two, and the price's text.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "sdk/OutsideServices.h"
#include "sdk/OverseaReport.h"
#include "tests/support/engine_fixture.h"

namespace {

using outside::Outside;

class ReportsTest : public testing_support::EngineTest {
protected:
    static eng::Json Attribution() { return Outside().attribution.lastArgs("LogEvent"); }
    // Counts calls of any method on both services, so a stray extra call shows up as well as a
    // missing report.
    static size_t Sent() { return Outside().attribution.calls().size() + Outside().facebook.calls().size(); }
};

TEST_F(ReportsTest, TheAttributionSdkStartsWithItsDebugLogOffAndItsKeyUnlogged) {
    OverseaReportAppsFlyer::Init("Kq7TzR2mVb8NcXw4LpHs5F", "1234567890");
    std::vector<std::string> methods;
    for (const auto& c : Outside().attribution.calls()) methods.push_back(c.method);
    // The order matters here: the service gets its key before it starts, and the debug log is
    // switched last.
    EXPECT_EQ(methods, (std::vector<std::string>{"Init", "Start", "SetDebugLog"}));
    EXPECT_EQ(Outside().attribution.lastArgs("Init"),
              (eng::Json{{"devKey", "Kq7TzR2mVb8NcXw4LpHs5F"}, {"appleAppId", "1234567890"}}));
    EXPECT_EQ(Outside().attribution.lastArgs("SetDebugLog")["on"], false);
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "AFLOG:初始化"));
    // The key goes to the service whole, as compared above, but must not appear in a log line.
    for (const auto& e : log->entries()) EXPECT_EQ(e.text.find("Kq7TzR2mVb8NcXw4LpHs5F"), std::string::npos);
}

TEST_F(ReportsTest, EachReportGoesToBothServices) {
    // One report with the full arguments each service must receive and the two log lines it
    // leaves.
    struct Case {
        const char* name;
        std::function<void()> report;
        eng::Json attribution;  // {event, values}
        const char* afLog;
        const char* fbMethod;
        eng::Json facebook;
        const char* done;
    };
    // The cases differ in small ways that the services can tell apart. The registration sends a
    // sum of 0.0 where the other app events send null, the tutorial's id goes to the social
    // network only, and the purchase's price is the text "4.99" for one service and the number
    // 4.99 for the other.
    const Case cases[] = {
        {"registration", [] { OverseaReport::LogRegistrationEvent("OVERSEA_GOOGLE"); },
         {{"event", "af_complete_registration"}, {"values", {{"af_registration_method", "OVERSEA_GOOGLE"}}}},
         "AFLOG:注册", "LogAppEvent",
         {{"event", "fb_mobile_complete_registration"}, {"valueToSum", 0.0},
          {"parameters", {{"fb_registration_method", "OVERSEA_GOOGLE"}}}},
         "埋点完成, LogRegistrationEvent: OVERSEA_GOOGLE"},
        {"level", [] { OverseaReport::LogAchievedBattleLevelEvent("100102"); },
         {{"event", "af_level_achieved"}, {"values", {{"af_level", "100102"}}}}, "AFLOG:升级", "LogAppEvent",
         {{"event", "fb_mobile_level_achieved"}, {"valueToSum", nullptr}, {"parameters", {{"fb_level", "100102"}}}},
         "埋点完成, LogAchievedBattleLevelEvent: 100102"},
        {"tutorial", [] { OverseaReport::LogCompletedTutorialEvent("11"); },
         {{"event", "af_tutorial_completion"}, {"values", eng::Json::object()}}, "AFLOG:完成新手引导", "LogAppEvent",
         {{"event", "fb_mobile_tutorial_completion"}, {"valueToSum", nullptr},
          {"parameters", {{"fb_content_id", "11"}, {"fb_success", 1}}}},
         "埋点完成, LogCompletedTutorialEvent: 11"},
        {"purchase", [] { OverseaReport::LogPurchaseEvent("g1", 4.99f); },
         {{"event", "af_purchase"},
          {"values", {{"af_content_id", "g1"}, {"af_content_type", "g1"}, {"af_currency", "USD"}, {"af_revenue", "4.99"}}}},
         "AFLOG:充值", "LogPurchase", {{"amount", 4.99}, {"currency", "USD"}, {"parameters", eng::Json::object()}},
         "埋点完成, LogPurchaseEvent: g1"},
        {"custom", [] { OverseaReport::LogCustomEvent("P_4.99"); },
         {{"event", "P_4.99"}, {"values", eng::Json::object()}}, "AFLOG:P_4.99", "LogAppEvent",
         {{"event", "P_4.99"}, {"valueToSum", nullptr}, {"parameters", eng::Json::object()}},
         "埋点完成, LogCustomEvent: P_4.99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the log lets the exact comparison below see this report's lines alone.
        log->clear();
        // The calls pile up over the cases, so only the difference counts: two more for each
        // report, one to either service.
        const size_t before = Sent();
        c.report();
        EXPECT_EQ(Sent(), before + 2);
        EXPECT_EQ(Attribution(), c.attribution);
        EXPECT_EQ(Outside().facebook.calls().back().method, c.fbMethod);
        EXPECT_EQ(Outside().facebook.calls().back().args, c.facebook);
        // The attribution line comes first and the closing line last, which mirrors the order of
        // the work. No other info line may come between them.
        EXPECT_EQ(log->texts(eng::LogLevel::Info), (std::vector<std::string>{c.afLog, c.done}));
    }
    // The last app event was the custom one, which has no parameters: it still sends an empty
    // object, not null.
    EXPECT_TRUE(Outside().facebook.lastArgs("LogAppEvent")["parameters"].is_object());
    // Index 2 is the tutorial: registration and level come before it, and the purchase uses
    // another method. The flag must be the integer 1, neither true nor 1.0.
    EXPECT_TRUE(Outside().facebook.callsOf("LogAppEvent")[2].args["parameters"]["fb_success"].is_number_integer());
}

TEST_F(ReportsTest, ARegistrationWithoutATypeSendsNothingAndOnlyLogs) {
    OverseaReport::LogRegistrationEvent("");
    // The type is checked before the first service is called. Otherwise the attribution service
    // would already have the event when the report gives up.
    EXPECT_EQ(Sent(), 0u);
    const auto errors = log->texts(eng::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // The line opens with the same words as a registration that failed at a service; the second
    // part names the missing type as the reason.
    EXPECT_TRUE(errors[0].starts_with("新用户统计失败：")) << errors[0];
    EXPECT_NE(errors[0].find("没有设置登陆类型！"), std::string::npos) << errors[0];
}

TEST_F(ReportsTest, ThreeReportsCatchAFailingServiceAndTwoLetItThrough) {
    struct Case {
        const char* name;
        std::function<void()> report;
        const char* caught;  // the failure's log prefix; "" when it reaches the caller
    };
    const Case cases[] = {
        {"registration", [] { OverseaReport::LogRegistrationEvent("OVERSEA_FB"); }, "新用户统计失败："},
        {"level", [] { OverseaReport::LogAchievedBattleLevelEvent("100102"); }, "注册统计失败："},
        {"tutorial", [] { OverseaReport::LogCompletedTutorialEvent("11"); }, "注册统计失败："},
        {"purchase", [] { OverseaReport::LogPurchaseEvent("g1", 4.99f); }, ""},
        {"custom", [] { OverseaReport::LogCustomEvent("P_4.99"); }, ""},
    };
    // The social network fails after the attribution event was sent: that one stays sent.
    Outside().facebook.SetThrowing(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log->clear();
        // Counts the attribution events alone, because the social network throws throughout this
        // test.
        const size_t sent = Outside().attribution.count("LogEvent");
        // Looks at the first character: for "" this is the closing zero, which selects the branch
        // where the exception must reach the caller.
        if (*c.caught) {
            EXPECT_NO_THROW(c.report());
            const auto errors = log->texts(eng::LogLevel::Error);
            ASSERT_EQ(errors.size(), 1u);
            // The whole line is the prefix followed by the exception's text. Level and tutorial
            // share one prefix, so it does not tell those two apart.
            EXPECT_EQ(errors[0], std::string(c.caught) + "facebook LogAppEvent failed");
        } else {
            EXPECT_THROW(c.report(), std::exception);
        }
        // Holds in both branches: the attribution event goes out first and is not taken back when
        // the second service fails.
        EXPECT_EQ(Outside().attribution.count("LogEvent"), sent + 1);
        // The closing line is written only after both services took the report, so a failed one
        // must not claim to be done.
        EXPECT_FALSE(log->has(eng::LogLevel::Info, "埋点完成"));
    }
}

TEST_F(ReportsTest, ThePriceIsItsShortestPlainText) {
    // A whole price has no point or zeros, 10.0f giving "10", and a fraction has no trailing
    // zeros, 12.5f giving "12.5". The digits are the fewest that name the float.
    const std::pair<float, const char*> cases[] = {{4.99f, "4.99"}, {10.0f, "10"}, {0.99f, "0.99"}, {99.99f, "99.99"},
                                                   {12.5f, "12.5"}};
    for (const auto& [price, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(OverseaReport::PriceText(price), text);
        OverseaReport::LogPurchaseEvent("g1", price);
        EXPECT_EQ(Attribution()["values"]["af_revenue"], text);
        // Widening 0.99f to double gives about 0.9900000095, which is not equal to 0.99. The
        // amount therefore has to match the number read from the price's text, not the bare float.
        EXPECT_EQ(Outside().facebook.lastArgs("LogPurchase")["amount"], std::stod(text));
    }
}

}  // namespace
