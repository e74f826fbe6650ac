#pragma once
// The client's calendar toolbox: the device's zone, Unix seconds, date texts in
// a chosen zone, countdown texts and small interval tests.
//
// Unix times come from the system clock directly and every instant is shown
// with that instant's own zone rules (never the zone's 1970 offset).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A calendar date and time; `isLocal` marks a device-local wall time, otherwise
// the value is UTC.
struct ZRDateTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    bool isLocal = false;

    // Milliseconds since 1970-01-01 00:00 of the same calendar (no zone applied).
    int64_t CalendarMs() const;
    static ZRDateTime FromCalendarMs(int64_t ms, bool isLocal);
    bool operator==(const ZRDateTime&) const = default;
};

class ZRUtilTime {
public:
    ZRUtilTime() = delete;

    static constexpr int kDeviceZone = 999;
    static constexpr const char* kDefaultPattern = "yyyy-MM-dd HH:mm:ss";

    // Whole hours of the device's current UTC offset (+5:30 gives 5, -3:30 gives -3).
    static int GetTimeZone();
    // Now, shifted by (zoneOffset - GetTimeZone()) hours; 999 is the device's zone.
    static int64_t TimeUnix(int zoneOffset = kDeviceZone);
    // The wall time "yyyy-MM-dd HH:mm:ss" read in zone zoneOffset. A malformed
    // text throws FormatError: check it first with TimeManVerify.
    static int64_t TimeUnix(int zoneOffset, std::string_view timeMan);
    static std::string TimeMan(std::optional<std::string> format = std::nullopt);
    static std::string TimeMan(int zoneOffset, std::optional<std::string> format);
    static std::string TimeMan(int zoneOffset, int64_t timeUnix, std::string_view format = kDefaultPattern);
    // Logs the first rule that fails as an error line.
    static bool TimeManVerify(std::string_view timeMan);

    static bool IsTimeOn(int curTime, int beginTime, int endTime);
    static int TimeSpacing(int laterTime, int beforeTime);
    static int GetRemainTime(int curTime, int totalTime, int beginTime);
    static int GetDayIndex();
    static int GetDayIndex(int timeUnix);
    static int GetSeconds(int time);
    // Local now since 0001-01-01 00:00, in milliseconds and microseconds.
    static int64_t TickMS();
    static int64_t TickMM();

    static std::string ConvertToTime(int seconds);
    static std::string CovertToNumberTime(int seconds);
    static std::string ConvertToCountTime(int seconds, bool mustHour = false, bool mustMinutes = false);
    static std::string CovertToSimpleNumberTime(int seconds);
    // "h:m:s" to seconds; fewer than three parts or a non-number throws FormatError.
    static int TimeTotimestamp(std::string_view timeStr);

    // The device culture's month-day pattern: "M月d日" for a Chinese system
    // language, "MMMM dd" otherwise.
    static std::string MonthDayPattern();
    // Custom date patterns: yyyy yy MMMM (the English month name) MM M dd d HH H hh h mm m ss s fff ff f tt,
    // '...' or "..." literals and \x escapes; any other character is copied.
    static std::string Format(const ZRDateTime& time, std::string_view pattern);
    // Unix milliseconds as the device's local wall time of that instant.
    static ZRDateTime LocalFromUnixMs(int64_t unixMs);
    // At least two digits; a negative number's sign goes in front of them.
    static std::string TwoDigits(int value);
};
