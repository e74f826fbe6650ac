/*
 * Checks the conversion of second counts, Unix times and date texts into each other, and the
 * elapsed-time statistic built on the wall clock. Most cases are tables of input and exact
 * expected text. TimeSystem answers from a server time it holds in a single instance, so tests
 * refresh that before asking, while ZRUtilTime takes the time as an argument or reads the engine
 * wall clock. Tests that depend on the current time pin that clock or its zone offset first, and
 * those that need real daylight saving rules switch the process time zone for a scope. The
 * statistic's switch and the language lookup are static and are put back after each test.
 */
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/error.h"
#include "engine/platform.h"
#include "framework/HotBehaviour.h"
#include "framework/TimeSystem.h"
#include "framework/ZRTimeStatistic.h"
#include "framework/ZRUtilTime.h"
#include "tests/support/engine_fixture.h"

namespace {

using eng::LogLevel;

// Runs a test body under a named system zone, restoring the previous one.
class ScopedTz {
public:
    // The old value is copied into a string before setenv, since the pointer from getenv may not
    // survive the change. tzset then makes the C library reread TZ, and the engine clock is
    // switched to the system one.
    explicit ScopedTz(const char* zone) {
        if (const char* old = std::getenv("TZ")) previous_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
        eng::wall_clock::use_system();
    }
    // A variable that was not set before is removed again rather than given some value. The engine
    // wall clock stays on the system clock.
    ~ScopedTz() {
        if (previous_) ::setenv("TZ", previous_->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }

private:
    // Holds no value when TZ was not set at construction.
    std::optional<std::string> previous_;
};

class TimeTest : public testing_support::EngineTest {
protected:
    // Both settings are static and would leak into later tests if they were not reset here.
    void TearDown() override {
        ZRTimeStatistic::showExpendTime = false;
        HotBehaviour::SetLanguageLookup({});
        EngineTest::TearDown();
    }
};

// One table row. TimeToTimestamp reads it the other way round, with text as the input and the
// number as the expected result.
struct IntText {
    int input;
    const char* text;
};

TEST_F(TimeTest, ConvertToTimeKeepsSignsAndUncappedHours) {
    // 90000 s is 25 hours and does not roll over into days. For -3661 each part carries its own
    // sign: -1 hour, -1 minute, -1 second.
    const IntText cases[] = {{0, "00:00:00"}, {59, "00:00:59"}, {3661, "01:01:01"}, {90000, "25:00:00"},
                             {360000, "100:00:00"}, {-3661, "-01:-01:-01"}};
    for (const auto& c : cases) {
        EXPECT_EQ(TimeSystem::ConvertToTime(c.input), c.text) << c.input;
        EXPECT_EQ(ZRUtilTime::ConvertToTime(c.input), c.text) << c.input;
        EXPECT_EQ(ZRUtilTime::CovertToNumberTime(c.input), c.text) << c.input;
    }
}

TEST_F(TimeTest, CompactCountdownForms) {
    // Under a minute just the seconds are shown, and under an hour minutes and seconds: 125 is 2 *
    // 60 + 5, so "02:05". A negative count gives no text.
    const IntText cases[] = {{0, "00"}, {59, "59"}, {125, "02:05"}, {600, "10:00"},
                             {3600, "01:"}, {3725, "01:02:"}, {-5, ""}};
    for (const auto& c : cases) EXPECT_EQ(TimeSystem::ConvertToCountTime(c.input), c.text) << c.input;
}

TEST_F(TimeTest, HourOfDay) {
    const IntText cases[] = {{9, "9:00"}, {14, "14:00"}, {0, "0:00"}};
    for (const auto& c : cases) EXPECT_EQ(TimeSystem::ConvertToHourTime(c.input), c.text);
}

TEST_F(TimeTest, ShortFormInSimplifiedChinese) {
    // At most two neighbouring units are shown, starting from the largest, and a zero unit is left
    // out. 90061 s is 1 day, 1 hour, 1 minute and 1 second but stops after the hour; 3601 s drops
    // its second because the minutes lie between. Zero and negative counts give no text.
    const IntText cases[] = {{45, "45秒"},        {60, "1分钟"},      {61, "1分钟1秒"},   {3601, "1小时"},
                             {3660, "1小时1分钟"}, {86400, "1天"},     {90061, "1天1小时"}, {0, ""},
                             {-61, ""}};
    for (const auto& c : cases) EXPECT_EQ(TimeSystem::CovertToShortTime(c.input), c.text) << c.input;
}

TEST_F(TimeTest, LongFormWithLanguageWords) {
    // Stands in for the language table. The bracketed words make it visible where each unit is
    // placed, and unknown keys come back unchanged.
    HotBehaviour::SetLanguageLookup([](const std::string& key) {
        if (key == "10029") return std::string("<d>");
        if (key == "10030") return std::string("<h>");
        if (key == "1181") return std::string("<m>");
        if (key == "10032") return std::string("<s>");
        return key;
    });
    // A larger unit appears once it is reached, and from then on the smaller ones are shown even
    // at zero. Days are not padded, the other numbers have two digits.
    const IntText cases[] = {{5, "05 <s>"},
                             {65, "01<m>05 <s>"},
                             {3600, "01 <h> 00<m>00 <s>"},
                             {86400, "1 <d> 00 <h> 00<m>00 <s>"},
                             {90061, "1 <d> 01 <h> 01<m>01 <s>"}};
    for (const auto& c : cases) EXPECT_EQ(TimeSystem::CovertToString(c.input), c.text) << c.input;
}

TEST_F(TimeTest, DayIndexStepsAtMidnightUtcPlus8) {
    // Day 0 starts at 57600, which is 16:00 UTC and so midnight at UTC+8. (1699977600 - 57600) /
    // 86400 is exactly 19675, and one second earlier still belongs to day 19674.
    const IntText cases[] = {{1699977600, "19675"}, {1699977599, "19674"}, {57600, "0"}};
    for (const auto& c : cases) EXPECT_EQ(std::to_string(TimeSystem::GetDayIndex(c.input)), c.text) << c.input;
}

TEST_F(TimeTest, HeldServerTimeDrivesTheInstanceQueries) {
    auto& ts = TimeSystem::inst();
    EXPECT_EQ(ts.ServerTime(), 0);
    // Half a minute past midnight at UTC+8, which is why the seconds of the day are 30 below.
    ts.RefreshTimeFromServer(1699977600 + 30);
    EXPECT_EQ(&TimeSystem::inst(), &ts);
    EXPECT_EQ(TimeSystem::GetDayIndex(), 19675);
    EXPECT_EQ(TimeSystem::GetTodaySeconds(), 30);
    // RemainTime is end minus now and may go negative. GetRemainTime takes a duration and a start
    // and stops at 0: 100 - 30 leaves 70, while 10 - 30 gives 0.
    EXPECT_EQ(ts.RemainTime(1699977600), -30);
    EXPECT_EQ(TimeSystem::GetRemainTime(100, 1699977600), 70);
    EXPECT_EQ(TimeSystem::GetRemainTime(10, 1699977600), 0);
}

TEST_F(TimeTest, SpacingAndIntervalEnds) {
    struct Case {
        int later, before, spacing;
    };
    // The spacing is later minus before, held at 0 when the order is reversed.
    for (const Case& c : {Case{5, 9, 0}, Case{9, 5, 4}, Case{7, 7, 0}}) {
        EXPECT_EQ(TimeSystem::TimeSpacing(c.later, c.before), c.spacing);
        EXPECT_EQ(ZRUtilTime::TimeSpacing(c.later, c.before), c.spacing);
    }
    struct On {
        int now, begin, end;
        bool on;
    };
    // Both ends belong to the interval, so 10 and 20 are on while 9 and 21 are off.
    for (const On& c : {On{10, 10, 20, true}, On{20, 10, 20, true}, On{9, 10, 20, false}, On{21, 10, 20, false}}) {
        // TimeSystem compares against its held time, so that has to be set for each row;
        // ZRUtilTime gets now as its first argument.
        TimeSystem::inst().RefreshTimeFromServer(c.now);
        EXPECT_EQ(TimeSystem::IsTimeOn(c.begin, c.end), c.on) << c.now;
        EXPECT_EQ(ZRUtilTime::IsTimeOn(c.now, c.begin, c.end), c.on) << c.now;
    }
    // Now comes first, and the end is the sum of the other two: 10 + 30 = 40. At 50 that is past
    // and gives 0, at 35 it leaves 5.
    EXPECT_EQ(ZRUtilTime::GetRemainTime(50, 10, 30), 0);
    EXPECT_EQ(ZRUtilTime::GetRemainTime(35, 10, 30), 5);
}

// Each instant is shown with its own offset, including across daylight saving.
TEST_F(TimeTest, LocalDateUsesTheZoneRulesOfEachInstant) {
    struct Case {
        const char* zone;
        int unix;
        const char* text;
    };
    // Both New York instants are 12:00 UTC. In January the offset is -5 hours and shows 07:00, in
    // July it is -4 and shows 08:00, so using one current offset for both would fail a row.
    const Case cases[] = {{"UTC", 0, "1970-01-01 00:00:00"},
                          {"Asia/Shanghai", 1699977600, "2023-11-15 00:00:00"},
                          {"America/New_York", 1672574400, "2023-01-01 07:00:00"},
                          {"America/New_York", 1688212800, "2023-07-01 08:00:00"}};
    for (const auto& c : cases) {
        ScopedTz tz(c.zone);
        EXPECT_EQ(TimeSystem::inst().ConvertTime(c.unix), c.text) << c.zone;
        EXPECT_TRUE(TimeSystem::ConvertTimeToDataTime(c.unix).isLocal);
    }
    ScopedTz tz("America/New_York");
    // The last field is isLocal. Noon marked as not local is moved to 08:00, while the same fields
    // marked local below come back unchanged.
    ZRDateTime utc{2023, 7, 1, 12, 0, 0, 0, false};
    EXPECT_EQ(ZRUtilTime::Format(TimeSystem::ConvertDatatimeToCurTimeZoneTime(utc), "yyyy-MM-dd HH:mm"),
              "2023-07-01 08:00");
    ZRDateTime local{2023, 7, 1, 12, 0, 0, 0, true};
    EXPECT_EQ(TimeSystem::ConvertDatatimeToCurTimeZoneTime(local), local);
}

TEST_F(TimeTest, TimeZoneIsTheWholeHoursOfTheOffset) {
    struct Case {
        int minutes, hours;
    };
    // The division cuts toward zero: 330 minutes is 5.5 hours and gives 5, and -210 is -3.5 and
    // gives -3, not -4.
    for (const Case& c : {Case{480, 8}, Case{330, 5}, Case{-210, -3}, Case{0, 0}}) {
        eng::wall_clock::set_zone_offset_minutes(c.minutes);
        EXPECT_EQ(ZRUtilTime::GetTimeZone(), c.hours) << c.minutes;
    }
}

TEST_F(TimeTest, UnixNowIsTheSystemClockShiftedByZone) {
    // The 123 ms past the second must not reach TimeUnix, which returns whole seconds.
    eng::wall_clock::set_manual(1699977600123);
    eng::wall_clock::set_zone_offset_minutes(480);
    EXPECT_EQ(ZRUtilTime::TimeUnix(), 1699977600);
    EXPECT_EQ(ZRUtilTime::TimeUnix(8), ZRUtilTime::TimeUnix());
    // A zone argument shifts the result by its distance from the device zone: (3 - 8) * 3600 =
    // -18000.
    EXPECT_EQ(ZRUtilTime::TimeUnix(3) - ZRUtilTime::TimeUnix(), -5 * 3600);
    EXPECT_EQ(ZRUtilTime::TimeMan(), "2023-11-15 00:00:00");
    // The clock stands at 123 ms, yet the fraction shown is .000, because the text comes from
    // whole seconds.
    EXPECT_EQ(ZRUtilTime::TimeMan(8, std::string("HH:mm:ss.fff")), "00:00:00.000");
    // This index is one higher than TimeSystem's for the same instant: (1699977600 + 28800) /
    // 86400 = 19676. The two must not be mixed.
    EXPECT_EQ(ZRUtilTime::GetDayIndex(), 19676);
    // One second back is 23:59:59.123 of the previous day at UTC+8.
    eng::wall_clock::advance_ms(-1000);
    EXPECT_EQ(ZRUtilTime::GetDayIndex(), 19675);
    EXPECT_EQ(ZRUtilTime::GetDayIndex(1699977600), 19676);
    EXPECT_EQ(ZRUtilTime::GetSeconds(1699977600 + 61), 61);
    // Milliseconds since the start of year 1 in local time: 719162 days up to the Unix epoch, then
    // the Unix milliseconds, then the 480 minute offset.
    EXPECT_EQ(ZRUtilTime::TickMS(), 62135596800000 + 1699977599123 + 480 * 60000);
    EXPECT_EQ(ZRUtilTime::TickMM(), ZRUtilTime::TickMS() * 1000);
}

// A DST zone now: TimeUnix() is still the true Unix time.
TEST_F(TimeTest, UnixNowIsExactUnderDaylightSaving) {
    ScopedTz tz("America/New_York");
    // Set after the ScopedTz, whose constructor switches the clock to the system one.
    eng::wall_clock::set_manual(1688212800000);
    EXPECT_EQ(ZRUtilTime::GetTimeZone(), -4);
    EXPECT_EQ(ZRUtilTime::TimeUnix(), 1688212800);
    EXPECT_EQ(ZRUtilTime::TimeMan(), "2023-07-01 08:00:00");
}

TEST_F(TimeTest, DateTextsRoundTripInAZone) {
    struct Case {
        int zone;
        const char* text;
        long long unix;
    };
    // The text is local time in the given zone, so reading it subtracts the offset: 08:00 at zone
    // 8 is 0, and 19:00:01 at zone -5 plus 5 hours is 1 s after the epoch.
    const Case cases[] = {{8, "1970-01-01 08:00:00", 0},
                          {0, "2023-11-14 16:00:00", 1699977600},
                          {-5, "1969-12-31 19:00:01", 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(ZRUtilTime::TimeUnix(c.zone, c.text), c.unix) << c.text;
        EXPECT_EQ(ZRUtilTime::TimeMan(c.zone, static_cast<int64_t>(c.unix)), c.text) << c.text;
    }
    // A missing part or a non-digit is a format error. A well-formed text that names no real day,
    // such as 29 February in 2023, is a range error; 2024 is a leap year and passes.
    EXPECT_THROW(ZRUtilTime::TimeUnix(8, "1970-01-01"), eng::FormatError);
    EXPECT_THROW(ZRUtilTime::TimeUnix(8, "1970-xx-01 00:00:00"), eng::FormatError);
    EXPECT_THROW(ZRUtilTime::TimeUnix(8, "2023-02-29 00:00:00"), eng::ArgumentOutOfRangeError);
    EXPECT_EQ(ZRUtilTime::TimeUnix(0, "2024-02-29 00:00:00"), 1709164800);
}

TEST_F(TimeTest, TheMonthDayPatternFollowsTheDeviceLanguage) {
    const ZRDateTime day{2024, 11, 15, 10, 0, 0, 0, true};
    struct Case {
        const char* language;
        const char* shown;
    };
    // The three Chinese settings share one pattern. German gets the same English month name as
    // English does.
    for (const Case& c : {Case{"ChineseSimplified", "11月15日"}, Case{"ChineseTraditional", "11月15日"},
                          Case{"Chinese", "11月15日"}, Case{"English", "November 15"}, Case{"German", "November 15"}}) {
        // The facts are read, changed and written back, so the other fields keep their values.
        eng::DeviceFacts facts = eng::device::facts();
        facts.system_language = c.language;
        eng::device::set_facts(facts);
        EXPECT_EQ(ZRUtilTime::Format(day, ZRUtilTime::MonthDayPattern()), c.shown) << c.language;
    }
    // MMMM is the full month name, d has no padding and MM is padded to two digits.
    EXPECT_EQ(ZRUtilTime::Format({2024, 1, 5, 0, 0, 0, 0, true}, "MMMM d, MM"), "January 5, 01");
}

TEST_F(TimeTest, VerificationMessagesInRuleOrder) {
    struct Case {
        const char* text;
        const char* message;  // nullptr: passes
    };
    // The rules run in order and stop at the first failure: the split at the space, the date at
    // '-', the time at ':', then the part lengths. "2023-11 16:00" breaks both the date and the
    // time rule but reports just the date.
    const Case cases[] = {{"2023-11-14 16:00:00", nullptr},
                          {"2023-11-14", "必须用空格分隔为2个字符串"},
                          {"2023-11 16:00", "必须被-号分隔为3个字符串"},
                          {"2023-11-14 16:00", "必须被:号分隔成3个字符串"},
                          {"23-11-14 16:00:00", "有项目长度不正确"},
                          {"2023-11-14 6:00:00", "有项目长度不正确"}};
    for (const auto& c : cases) {
        // Cleared for each row, so the count below sees this row's errors alone.
        log->clear();
        EXPECT_EQ(ZRUtilTime::TimeManVerify(c.text), c.message == nullptr) << c.text;
        auto errors = log->texts(LogLevel::Error);
        if (c.message) {
            ASSERT_EQ(errors.size(), 1u) << c.text;
            EXPECT_EQ(errors[0], c.message);
        } else {
            EXPECT_TRUE(errors.empty());
        }
    }
}

TEST_F(TimeTest, CountTimeFlagsAndSimpleNumberTime) {
    struct Case {
        int seconds;
        bool mustHour, mustMinutes;
        const char* text;
    };
    // A flag forces its part to appear at zero, so one flag gives two parts and both give three.
    // Once the hours are above zero the minutes are shown without a flag, as 3600 does.
    const Case cases[] = {{0, false, false, "00"},       {0, true, false, "00:00"},  {59, true, true, "00:00:59"},
                          {59, false, true, "00:59"},    {3600, false, false, "01:00:00"}, {65, false, false, "01:05"}};
    for (const auto& c : cases)
        EXPECT_EQ(ZRUtilTime::ConvertToCountTime(c.seconds, c.mustHour, c.mustMinutes), c.text) << c.seconds;
    const IntText simple[] = {{3605, "01:00:05"}, {65, "01:05"}, {5, "05"}};
    for (const auto& c : simple) EXPECT_EQ(ZRUtilTime::CovertToSimpleNumberTime(c.input), c.text);
}

TEST_F(TimeTest, TimeToTimestamp) {
    // Leading zeros are optional: 01:02:03 is 3600 + 120 + 3 = 3723. With two parts the third
    // index does not exist, and a letter fails the number parsing.
    const IntText cases[] = {{3600, "1:00:00"}, {3723, "01:02:03"}, {59, "0:0:59"}};
    for (const auto& c : cases) EXPECT_EQ(ZRUtilTime::TimeTotimestamp(c.text), c.input) << c.text;
    EXPECT_THROW(ZRUtilTime::TimeTotimestamp("1:00"), eng::IndexOutOfRangeError);
    EXPECT_THROW(ZRUtilTime::TimeTotimestamp("a:00:00"), eng::FormatError);
}

TEST_F(TimeTest, StatisticWithTheSwitchOffRecordsNothing) {
    // With the switch off the constructor adds no starting point either, so the item list stays
    // empty throughout.
    ZRTimeStatistic stat("load");
    stat.Record("a");
    EXPECT_TRUE(stat.Items().empty());
    EXPECT_EQ(stat.EndsWithPrint("b"), "");
    EXPECT_TRUE(log->entries().empty());
}

TEST_F(TimeTest, StatisticWithOnePointLogsNoStatistics) {
    // Must precede the constructor, which records the starting point itself when the switch is on.
    ZRTimeStatistic::showExpendTime = true;
    eng::wall_clock::set_manual(1000000);
    ZRTimeStatistic stat;
    ASSERT_EQ(stat.Items().size(), 1u);
    EXPECT_EQ(stat.Items()[0].tag, "index-1");
    // A single point has no span to measure, so Print returns no summary and writes two error
    // entries.
    EXPECT_EQ(stat.Print(), "");
    auto errors = log->texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "暂无统计！");
    EXPECT_EQ(errors[1], "");
}

TEST_F(TimeTest, StatisticSummaries) {
    struct Case {
        const char* name;
        std::vector<int> steps;
        int minMSToRecord;
        const char* summary;
    };
    // The steps are milliseconds between points. In the second row the 500 ms step is under the
    // 600 minimum: its text is left out, but the total still counts it, 700 + 500 + 800 = 2 s.
    // Spans of 500 ms and up appear here in seconds, those of 50 ms and less in milliseconds.
    const Case cases[] = {
        {"view", {500, 1000}, 0, "耗时统计(view)，总耗时：1.5 s，细节耗时：index0 : 0.5 s, end : 1 s"},
        {"", {700, 500, 800}, 600, "耗时统计，总耗时：2 s，细节耗时：index0 : 0.7 s, , end : 0.8 s"},
        {"", {20, 30}, 0, "耗时统计，总耗时：50 ms，细节耗时：index0 : 20 ms, end : 30 ms"},
    };
    ZRTimeStatistic::showExpendTime = true;
    for (const auto& c : cases) {
        eng::wall_clock::set_manual(5000000);
        ZRTimeStatistic stat(c.name);
        // Stops before the last step, because EndsWithPrint records the closing point itself. The
        // constructor's point is index-1, so the first Record becomes index0.
        for (size_t i = 0; i + 1 < c.steps.size(); ++i) {
            eng::wall_clock::advance_ms(c.steps[i]);
            stat.Record();
        }
        eng::wall_clock::advance_ms(c.steps.back());
        log->clear();
        EXPECT_EQ(stat.EndsWithPrint("end", false, 0, c.minMSToRecord), c.summary);
        EXPECT_EQ(log->texts(LogLevel::Info), std::vector<std::string>{c.summary});
    }
}

TEST_F(TimeTest, StatisticBelowTheShowThresholdIsSilent) {
    ZRTimeStatistic::showExpendTime = true;
    eng::wall_clock::set_manual(1000000);
    ZRTimeStatistic stat("x");
    eng::wall_clock::advance_ms(99);
    // The total of 99 ms is below a threshold of 100 and yields nothing, not even an error entry.
    // The threshold is inclusive, so 99 prints.
    stat.Record("a");
    EXPECT_EQ(stat.TotalExpendMS(), 99);
    EXPECT_EQ(stat.Print(true, 100), "");
    EXPECT_TRUE(log->texts(LogLevel::Error).empty());
    EXPECT_NE(stat.Print(true, 99), "");
}

}  // namespace
