// The real-name rules' limits: the pay caps by age and the payment check, and
// the play-time checker on game time and the device clock for guests and
// minors.
#include <gtest/gtest.h>

#include <climits>

#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/runtime.h"
#include "framework/CallRecord.h"
#include "framework/ZRUtilTime.h"
#include "sdk/account/ZRSDK.h"
#include "sdk/account/ZRSDKAccountViews.h"
#include "sdk/account/ZRSDKLoginOnlineChecker.h"
#include "sdk/account/ZRSDKUIHelper.h"
#include "sdk/account/ZRSDKUIManager.h"
#include "tests/support/alert_box.h"
#include "tests/sdk/account_views.h"
#include "tests/support/ui_fixture.h"

namespace {

using alert_testing::AlertText;
using Checker = ZRSDKLoginOnlineChecker;

// Fixture for tests that run on two clocks: play() drives game time frame by frame, DeviceTime()
// pins the device clock. Banners are seen only through play(), so a test that advances frames by
// itself leaves the banners vector unchanged.
class AccountLimitsTest : public testing_support::UiTest {
protected:
    // 2024-05-01 at the local time given, on a device 8 hours east of UTC.
    static void DeviceTime(int h, int m, int s, int day = 0) {
        eng::wall_clock::set_zone_offset_minutes(480);
        // Local time is 8 hours ahead, so 8 hours come off to reach UTC. DeviceTime(21, 59, 55)
        // gives 1714521600 + 79195 - 28800 = 1714571995, which is 13:59:55 UTC. The day argument
        // shifts the date by whole days.
        const int64_t utc = 1714521600LL + day * 86400LL + h * 3600 + m * 60 + s - 8 * 3600;
        // The manual clock takes milliseconds. The product needs 64 bits, hence the int64_t above.
        eng::wall_clock::set_manual(utc * 1000);
    }
    // Seconds of game time in quarter-second frames (the device clock with
    // them), then a short frame in which the waits that came due resume.
    // Each banner that came up meanwhile is noted with its text.
    void play(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            // Four frames of 0.25 s make one second. Both 0.25 and 1/1024 are exact in binary, so
            // long runs gather no rounding error that could move a five-second step to another
            // frame.
            advance(4, 0.25f);
            NoteBanner();
        }
        advance(1, 1.0f / 1024);
        NoteBanner();
    }
    void NoteBanner() {
        ZRSDKLoginAlertInfo* b = ZRSDKLoginAlertInfo::inst();
        // Notes the change from no banner to a banner, so one that stays up for several seconds is
        // counted once. A banner replaced by another without a gap would not be noted.
        if (b && !bannerUp) banners.push_back(b->textInfo->text);
        bannerUp = b != nullptr;
    }
    std::vector<std::string> banners;
    bool bannerUp = false;
    // Puts a minor's login result and pay caps in place directly, without running a login flow.
    // Both are needed: the payment check looks at the login, and the caps come from
    // InitNonageMaxPayPrice.
    static void Minor(const std::string& name, int age) {
        LoginResultData rst;
        rst.username = name;
        rst.isRealnamePattern = true;
        rst.realNameAge = age;
        ZRSDK::lastLoginRst() = rst;
        ZRSDKUIManager::InitNonageMaxPayPrice(false, age);
    }
};

TEST_F(AccountLimitsTest, TheCapsByAge) {
    // Has to come before the loop below, whose calls overwrite the caps. With no login there is no
    // cap, shown as INT_MAX.
    EXPECT_EQ(ZRSDKUIManager::MaxPayOncePrice(), INT_MAX);  // before any login
    EXPECT_EQ(ZRSDKUIManager::MaxPayPriceTips(), "");
    const std::string teen = "8岁以上未满16岁的用户，单次充值金额不得超过50元人民币，每月充值金额累计不得超过200元人民币，请合理消费。";
    const std::string older = "16岁以上未满18岁的用户，单次充值金额不得超过100元人民币，每月充值金额累计不得超过400元人民币，请合理消费。";
    // The ages sit on both sides of each boundary: 7 and 8, 15 and 16, 17 and 18. The first row
    // has an adult's age but no verification, which shows that needCheck outranks the age.
    const struct {
        bool needCheck;
        int age, once, month;
        std::string tips;
    } cases[] = {
        {true, 30, 0, 0, "根据实名制规定，实名认证后才能付费"},
        {false, 7, 0, 0, "未满8岁的用户不能充值"},
        {false, 8, 50, 200, teen},
        {false, 15, 50, 200, teen},
        {false, 16, 100, 400, older},
        {false, 17, 100, 400, older},
        {false, 18, INT_MAX, INT_MAX, ""},
    };
    // The caps are static and carry over from row to row, so the last row also shows that an
    // adult's call removes the limits and the tips the row for 17 had set.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age);
        ZRSDKUIManager::InitNonageMaxPayPrice(c.needCheck, c.age);
        EXPECT_EQ(ZRSDKUIManager::MaxPayOncePrice(), c.once);
        EXPECT_EQ(ZRSDKUIManager::MaxPayMonthPrice(), c.month);
        EXPECT_EQ(ZRSDKUIManager::MaxPayPriceTips(), c.tips);
    }
}

TEST_F(AccountLimitsTest, ThePaymentCheck) {
    // A list rather than one bool, so that "not answered yet" (empty) can be told from "refused"
    // (false), and a double answer would show too.
    std::vector<bool> answers;
    // The callback can run long after the call, inside a later ClickOk, so answers is captured by
    // reference and must outlive the open alerts.
    const auto check = [&](double price, double month) {
        ZRSDKUIManager::CheckPayMaxPrice("https://a", "1035", price, month, [&](bool ok) { answers.push_back(ok); });
    };
    check(6, 0);  // no login yet
    LoginResultData outside;
    outside.username = "adult";
    ZRSDK::lastLoginRst() = outside;  // a game without the rules
    check(6, 0);
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    EXPECT_EQ(alert_testing::ShownAlert(), nullptr);

    LoginResultData unverified = outside;
    unverified.isRealnamePattern = unverified.needCheckRealname = true;
    ZRSDK::lastLoginRst() = unverified;
    check(6, 0);
    // The refusal comes back within the call itself, before the real-name view has opened.
    // Verifying afterwards does not revive this payment.
    EXPECT_EQ(answers.back(), false);
    play(1);  // the account scene opens with the real-name view
    account_views::ExpectRealnameView("adult", "根据实名制规定，实名认证后才能进行支付", true);
    account_views::ClickShown("BtnCloseRealname");
    play(1);  // after the scene's unload
    EXPECT_FALSE(ZRSDKUIHelper::IsBusy());
    EXPECT_EQ(alert_testing::ShownAlert(), nullptr);  // closing is no error
    // While another flow is open the check cannot open: its error is shown.
    ZRSDKUIHelper::BeginWithReportBug("https://a", "1035", "adult", nullptr);
    check(6, 0);
    EXPECT_EQ(answers.back(), false);
    EXPECT_EQ(AlertText(), "BUSY");
    alert_testing::ClickOk();
    play(1);
    // Ends the report flow by hand, so that the minor's cases below do not meet a busy helper.
    ZRSDKUIHelper::FinishWithSafeCallback(ZRSDKFinishType::FinishReport, "");
    play(1);
    EXPECT_FALSE(ZRSDKUIHelper::IsBusy());

    Minor("kid", 15);
    // At 15 the caps are 50 for one payment and 200 a month. 60 breaks the first; 30 passes it,
    // but 180 + 30 = 210 breaks the second; 150 + 30 = 180 keeps within both.
    const struct {
        double price, month;
        std::string refusal;  // "" lets the payment go on
    } cases[] = {
        {60, 0, "单次充值金额超过上限，禁止充值此商品!\n"},
        {30, 180, "本月充值达到上限，禁止充值此商品!\n"},
        {30, 150, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price + c.month);
        answers.clear();
        check(c.price, c.month);
        // A minor gets the tips first whatever the amount, and nothing is answered until that
        // alert is confirmed.
        EXPECT_TRUE(answers.empty());
        ASSERT_EQ(AlertText(), ZRSDKUIManager::MaxPayPriceTips());
        alert_testing::ClickOk();
        if (c.refusal.empty()) {
            EXPECT_EQ(answers, std::vector<bool>{true});
            continue;
        }
        // The refusal box follows inside the same click, with no frame between them. The false
        // answer waits for a second OK.
        EXPECT_EQ(AlertText(), c.refusal + ZRSDKUIManager::MaxPayPriceTips());
        EXPECT_TRUE(answers.empty());
        alert_testing::ClickOk();
        EXPECT_EQ(answers, std::vector<bool>{false});
    }
}

TEST_F(AccountLimitsTest, AGuestHasOneHourWithOneWarning) {
    eng::Prefs::set_int(Checker::kGuestSecondsKey, 3500);  // a device that has counted 3500 s already
    // The hour is 3600 s, less the 3500 already counted for this device.
    EXPECT_EQ(Checker::GuestRemainTime(), 100);
    Checker::StartCheckGuest("https://a", "1035", "guest1");
    play(5);
    EXPECT_EQ(eng::Prefs::get_int(Checker::kGuestSecondsKey), 3505);  // flushed at every count
    play(35);
    EXPECT_EQ(eng::Prefs::get_int(Checker::kGuestSecondsKey), 3540);
    // The count is now 3500 + 5 + 35 = 3540. The warning comes with 60 s left.
    EXPECT_EQ(banners, std::vector<std::string>{Checker::kGuestWarning});
    play(55);
    EXPECT_EQ(Checker::GuestRemainTime(), 5);
    EXPECT_FALSE(ZRSDKUIHelper::IsBusy());
    play(5);
    EXPECT_EQ(Checker::GuestRemainTime(), 0);
    EXPECT_EQ(banners.size(), 1u);
    EXPECT_FALSE(Checker::inst()->isCheckGuest());
    // The checker has stopped, but the account scene still needs some frames to open before its
    // view can be found.
    play(1);
    account_views::ExpectRealnameView("guest1", "ERROR_LANG_REALNAME_VIEW_TIPS", false);
    play(30);
    account_views::ExpectRealnameView("guest1", "ERROR_LANG_REALNAME_VIEW_TIPS", false);
    EXPECT_EQ(alert_testing::ShownAlert(), nullptr);  // opened once: a second flow would have met "BUSY"
    EXPECT_EQ(eng::Prefs::get_int(Checker::kGuestSecondsKey), 3600);
}

TEST_F(AccountLimitsTest, NothingCountsWhileTheAccountUiIsInFront) {
    eng::Prefs::set_int(Checker::kGuestSecondsKey, 3540);
    ZRSDKLoginAlertGuestMode::Show("https://a", "1035", "guest1", true, false);
    Checker::StartCheckGuest("https://a", "1035", "guest1");
    play(20);
    EXPECT_EQ(Checker::GuestRemainTime(), 60);
    EXPECT_TRUE(banners.empty());
    ZRSDKLoginAlertGuestMode::inst()->Close();
    play(5);
    EXPECT_EQ(banners.size(), 1u);
    // 3540 + 11 * 5 = 3595, so the five seconds in which the banner came up added nothing.
    play(55);  // eleven counts from the banner on
    EXPECT_EQ(Checker::GuestRemainTime(), 5);
    ZRSDKUIHelper::BeginWithReportBug("https://a", "1035", "guest1", nullptr);  // a flow is open when the hour ends
    play(5);
    // The step under way still counts although a flow opened during it: 3595 + 5 = 3600. The
    // real-name view, however, has to wait until that flow is over.
    EXPECT_EQ(Checker::GuestRemainTime(), 0);
    play(20);
    EXPECT_TRUE(ZRSDKUIHelper::IsBusy());
    EXPECT_EQ(account_views::RealnameView(), nullptr);
    EXPECT_EQ(Checker::GuestRemainTime(), 0);
    account_views::ClickShown("BtnCloseReport");  // the report ends
    // No new StartCheckGuest is needed: the pending real-name view opens by itself once the helper
    // is free.
    play(6);
    account_views::ExpectRealnameView("guest1", "ERROR_LANG_REALNAME_VIEW_TIPS", false);
}

TEST_F(AccountLimitsTest, AStepIsFiveSecondsOfGameTime) {
    EXPECT_EQ(Checker::GuestRemainTime(), 3600);  // a new device
    eng::Time::set_time_scale(0.5f);
    Checker::StartCheckGuest("https://a", "1035", "guest1");
    Checker::StartCheckGuest("https://b", "1035", "other");  // one check at a time
    // At half speed nine seconds of frames are 4.5 s of game time, short of a step. The tenth
    // second brings it to 5.
    play(9);
    EXPECT_EQ(eng::Prefs::get_int(Checker::kGuestSecondsKey), 0);
    play(1);
    EXPECT_EQ(eng::Prefs::get_int(Checker::kGuestSecondsKey), 5);
    Checker::StopCheckGuest();
    // Ten more seconds of game time, enough for two steps, yet a stopped check adds nothing.
    play(20);
    EXPECT_EQ(eng::Prefs::get_int(Checker::kGuestSecondsKey), 5);
    // The scale is static engine state and would slow whatever runs next. The checks above are
    // EXPECTs, so a failure among them does not skip this line.
    eng::Time::set_time_scale(1);
}

TEST_F(AccountLimitsTest, AMinorQuitsAtTheFirstTestAfterTen) {
    DeviceTime(21, 59, 55);
    Checker::StartCheckNonage("kid");
    EXPECT_TRUE(Checker::IsNonageInTime());
    EXPECT_EQ(alert_testing::ShownAlert(), nullptr);
    // 21:59:59, still inside the hours and before the first five-second step. The next second
    // reaches 22:00:00 and the step together.
    play(4);
    EXPECT_EQ(alert_testing::ShownAlert(), nullptr);
    play(1);
    EXPECT_FALSE(Checker::IsNonageInTime());
    EXPECT_EQ(AlertText(), Checker::kNonageHoursQuit);
    EXPECT_FALSE(Checker::inst()->isCheckNonage());
    // The step that ends the session is counted as well.
    EXPECT_EQ(eng::Prefs::get_int(std::string(Checker::kNonageSecondsKey) + "kid"), 5);
    EXPECT_FALSE(eng::App::quit_requested());
    alert_testing::ClickOk();
    EXPECT_TRUE(eng::App::quit_requested());
    EXPECT_EQ(AlertText(), Checker::kNonageHoursQuit);  // the box stays
}

TEST_F(AccountLimitsTest, TheHoursAreEightToTwentyOneInclusive) {
    const struct {
        int h, m, s;
        bool in;
    } cases[] = {{7, 59, 59, false}, {8, 0, 0, true}, {12, 0, 0, true}, {21, 59, 59, true}, {22, 0, 0, false}, {0, 30, 0, false}};
    for (const auto& c : cases) {
        DeviceTime(c.h, c.m, c.s);
        EXPECT_EQ(Checker::IsNonageInTime(), c.in) << c.h << ":" << c.m;
    }
}

TEST_F(AccountLimitsTest, AMinorsDailyTimeWarnsOnceThenQuits) {
    DeviceTime(20, 0, 0);
    const std::string name = "teen";
    eng::Prefs::set_int(std::string(Checker::kNonageSecondsKey) + name, 5380);
    // The day must match today's, or the 5380 s would be dropped as another day's. 20:00 keeps the
    // hours rule out of this test.
    eng::Prefs::set_int(std::string(Checker::kNonageDayKey) + name, ZRUtilTime::GetDayIndex());
    Checker::StartCheckNonage(name);
    // The start itself tests the time left, 5400 - 5380 = 20 s, and warns before a single frame
    // has run.
    EXPECT_EQ(AlertText(), Checker::kNonageWarning);
    EXPECT_EQ(Checker::LeftNonagePlayTime(), 20);
    play(15);
    EXPECT_EQ(Checker::LeftNonagePlayTime(), 5);
    EXPECT_TRUE(Checker::inst()->isCheckNonage());
    play(5);
    // The warning was not confirmed, so the quit box takes its place.
    EXPECT_EQ(AlertText(), Checker::kNonageDailyQuit);
    EXPECT_FALSE(Checker::inst()->isCheckNonage());
    EXPECT_EQ(Checker::GetNonageSeconds(name), 5400);
}

TEST_F(AccountLimitsTest, ANewDeviceDayStartsAtZero) {
    DeviceTime(20, 0, 0);
    const std::string name = "teen";
    // The index follows the device clock, so it is read after DeviceTime().
    const int today = ZRUtilTime::GetDayIndex();
    eng::Prefs::set_int(std::string(Checker::kNonageSecondsKey) + name, 3000);
    eng::Prefs::set_int(std::string(Checker::kNonageDayKey) + name, today - 1);
    Checker::StartCheckNonage(name);
    EXPECT_EQ(Checker::LeftNonagePlayTime(), 5400);
    EXPECT_EQ(eng::Prefs::get_int(std::string(Checker::kNonageDayKey) + name), today);
    play(10);
    EXPECT_EQ(Checker::GetNonageSeconds(name), 10);
    // The clock moves on to the next day during the check.
    DeviceTime(9, 0, 0, 1);
    // The step that finds a new day clears the seconds and adds nothing, so the count is 0 rather
    // than 5. Counting resumes with the next step.
    play(5);
    EXPECT_EQ(Checker::GetNonageSeconds(name), 0);
    EXPECT_EQ(eng::Prefs::get_int(std::string(Checker::kNonageDayKey) + name), today + 1);
    play(5);
    EXPECT_EQ(Checker::GetNonageSeconds(name), 5);
    // A first check of a name records the day without clearing its seconds.
    eng::Prefs::set_int(std::string(Checker::kNonageSecondsKey) + "new", 100);
    Checker::StartCheckNonage("new");
    // The start moved the check from "teen" to "new": 5400 - 100 = 5300.
    EXPECT_EQ(Checker::LeftNonagePlayTime(), 5300);
    EXPECT_EQ(eng::Prefs::get_int(std::string(Checker::kNonageDayKey) + "new"), today + 1);
}

}  // namespace
