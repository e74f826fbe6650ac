/*
 * Converts between Unix seconds, calendar fields and text with its own Gregorian day arithmetic,
 * taking the current time and zone from the engine's clock. Text is split and parsed into a
 * ZRDateTime, turned into calendar milliseconds, and the zone's hours are then subtracted to give
 * Unix seconds; the way back adds the hours first, rebuilds the fields and hands them to Format.
 * Calendar milliseconds therefore count wall-clock time, so the zone must be applied before
 * FromCalendarMs or after CalendarMs. The countdown and clock-text helpers work on plain seconds
 * and need no calendar.
 */
#include "framework/ZRUtilTime.h"

#include <charconv>
#include <vector>

#include "engine/error.h"
#include "engine/log.h"
#include "engine/platform.h"

namespace {
constexpr int64_t kMsPerDay = 86400000;
// Milliseconds from 0001-01-01 00:00 to 1970-01-01 00:00.
constexpr int64_t kEpochMsFromYearOne = 62135596800000;
// "MMMM": the month's name, in English whatever the device's language.
constexpr const char* kEnglishMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};

// Days since 1970-01-01, negative before it. The year is counted from March, which puts the leap
// day last and lets one formula give the month lengths. 1970-01-01 becomes month 10 of year 1969:
// era 4, day 135080 of the era, and 4 * 146097 + 135080 - 719468 = 0.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Inverse of DaysFromCivil; the two must keep the same March-based year and the same 719468 shift.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March year that began before them, so they get the 1
    // back.
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// Rounds down where plain division rounds toward zero: FloorDiv(-1, 1000) is -1, not 0. Times
// before 1970 depend on it.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Empty pieces are kept, so "a::b" gives three parts and an empty text gives one. The parts are
// views into text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

int ParseInt(std::string_view text) {
    std::string_view t = text;
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    // std::from_chars does not accept a leading plus sign.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    int value = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // The pointer check refuses trailing characters, so "12a" throws instead of giving 12.
    if (t.empty() || ec != std::errc{} || ptr != t.data() + t.size())
        throw eng::FormatError("Input string was not in a correct format: \"" + std::string(text) + "\"");
    return value;
}

// The sign is not counted in the width: -5 at width 2 gives "-05". Widening before the negation
// keeps the smallest int from overflowing.
std::string Padded(int value, int width) {
    std::string digits = std::to_string(value < 0 ? -static_cast<int64_t>(value) : value);
    if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}
}  // namespace

int64_t ZRDateTime::CalendarMs() const {
    return DaysFromCivil(year, month, day) * kMsPerDay + ((int64_t{hour} * 60 + minute) * 60 + second) * 1000 +
           millisecond;
}

ZRDateTime ZRDateTime::FromCalendarMs(int64_t ms, bool isLocal) {
    ZRDateTime t;
    // Rounding down keeps rest within 0 to 86399999, so -1 ms becomes 23:59:59.999 on 1969-12-31.
    int64_t days = FloorDiv(ms, kMsPerDay);
    int64_t rest = ms - days * kMsPerDay;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600000);
    t.minute = static_cast<int>(rest / 60000 % 60);
    t.second = static_cast<int>(rest / 1000 % 60);
    t.millisecond = static_cast<int>(rest % 1000);
    t.isLocal = isLocal;
    return t;
}

std::string ZRUtilTime::TwoDigits(int value) { return Padded(value, 2); }

// Whole hours only: an offset of 330 minutes gives 5.
int ZRUtilTime::GetTimeZone() { return eng::wall_clock::zone_offset_minutes() / 60; }

int64_t ZRUtilTime::TimeUnix(int zoneOffset) {
    if (zoneOffset == kDeviceZone) zoneOffset = GetTimeZone();
    return FloorDiv(eng::wall_clock::utc_now_ms(), 1000) + int64_t{zoneOffset - GetTimeZone()} * 3600;
}

// zoneOffset is the zone the text is written in, as real hours; kDeviceZone is not resolved here.
// "1970-01-01 08:00:00" with 8 gives 0.
int64_t ZRUtilTime::TimeUnix(int zoneOffset, std::string_view timeMan) {
    auto halves = Split(timeMan, ' ');
    if (halves.size() < 2) throw eng::FormatError("Not a date and time: \"" + std::string(timeMan) + "\"");
    auto date = Split(halves[0], '-');
    auto clock = Split(halves[1], ':');
    if (date.size() < 3 || clock.size() < 3)
        throw eng::FormatError("Not a date and time: \"" + std::string(timeMan) + "\"");
    ZRDateTime t;
    t.year = ParseInt(date[0]);
    t.month = ParseInt(date[1]);
    t.day = ParseInt(date[2]);
    t.hour = ParseInt(clock[0]);
    t.minute = ParseInt(clock[1]);
    t.second = ParseInt(clock[2]);
    // The day is only held to 31 here; the round trip below settles the month's real length.
    if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour < 0 ||
        t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59)
        throw eng::ArgumentOutOfRangeError("Year, Month, and Day parameters describe an un-representable DateTime.");
    // A day past the month's end (2023-02-30) is refused, not carried over.
    if (ZRDateTime::FromCalendarMs(t.CalendarMs(), false).day != t.day)
        throw eng::ArgumentOutOfRangeError("Year, Month, and Day parameters describe an un-representable DateTime.");
    return t.CalendarMs() / 1000 - int64_t{zoneOffset} * 3600;
}

std::string ZRUtilTime::TimeMan(std::optional<std::string> format) { return TimeMan(GetTimeZone(), std::move(format)); }

std::string ZRUtilTime::TimeMan(int zoneOffset, std::optional<std::string> format) {
    int64_t seconds = int64_t{zoneOffset} * 3600 + TimeUnix(zoneOffset);
    return Format(ZRDateTime::FromCalendarMs(seconds * 1000, true), format ? *format : kDefaultPattern);
}

// The hours are added first because Format prints the fields as they stand: timeUnix 0 with
// zoneOffset 8 prints 08:00 on 1970-01-01.
std::string ZRUtilTime::TimeMan(int zoneOffset, int64_t timeUnix, std::string_view format) {
    return Format(ZRDateTime::FromCalendarMs((timeUnix + int64_t{zoneOffset} * 3600) * 1000, true), format);
}

// Checks separators and lengths only; digits and ranges are judged when TimeUnix parses the text.
bool ZRUtilTime::TimeManVerify(std::string_view timeMan) {
    auto halves = Split(timeMan, ' ');
    if (halves.size() != 2) {
        eng::log::error("必须用空格分隔为2个字符串");
        return false;
    }
    auto date = Split(halves[0], '-');
    if (date.size() != 3) {
        eng::log::error("必须被-号分隔为3个字符串");
        return false;
    }
    auto clock = Split(halves[1], ':');
    if (clock.size() != 3) {
        eng::log::error("必须被:号分隔成3个字符串");
        return false;
    }
    if (date[0].size() != 4 || date[1].size() != 2 || date[2].size() != 2 || clock[0].size() != 2 ||
        clock[1].size() != 2 || clock[2].size() != 2) {
        eng::log::error("有项目长度不正确");
        return false;
    }
    return true;
}

bool ZRUtilTime::IsTimeOn(int curTime, int beginTime, int endTime) { return beginTime <= curTime && curTime <= endTime; }

int ZRUtilTime::TimeSpacing(int laterTime, int beforeTime) {
    int64_t d = int64_t{laterTime} - beforeTime;
    return d < 0 ? 0 : static_cast<int>(d);
}

// Begin 100 and total 60 leave 30 at time 130, and 0 from time 160 on. The 64-bit sum keeps begin
// plus total from overflowing.
int ZRUtilTime::GetRemainTime(int curTime, int totalTime, int beginTime) {
    int64_t d = int64_t{beginTime} + totalTime - curTime;
    return d < 0 ? 0 : static_cast<int>(d);
}

// Counts local days since 1970-01-01. In zone 8 the index turns to 1 at 16:00 UTC, since (16 + 8)
// / 24 = 1.
int ZRUtilTime::GetDayIndex() { return static_cast<int>((TimeUnix(kDeviceZone) / 3600 + GetTimeZone()) / 24); }

int ZRUtilTime::GetDayIndex(int timeUnix) { return (GetTimeZone() + timeUnix / 3600) / 24; }

// Seconds since local midnight, for times from 1970 on; widened so that adding the zone cannot
// overflow.
int ZRUtilTime::GetSeconds(int time) { return static_cast<int>((int64_t{time} + int64_t{GetTimeZone()} * 3600) % 86400); }

int64_t ZRUtilTime::TickMS() { return eng::wall_clock::local_now_ms() + kEpochMsFromYearOne; }

// Microseconds in unit, but only millisecond steps.
int64_t ZRUtilTime::TickMM() { return (eng::wall_clock::local_now_ms() + kEpochMsFromYearOne) * 1000; }

// Hours do not wrap at a day: 90000 gives "25:00:00".
std::string ZRUtilTime::ConvertToTime(int seconds) {
    return TwoDigits(seconds / 3600) + ":" + TwoDigits(seconds % 3600 / 60) + ":" + TwoDigits(seconds % 60);
}

std::string ZRUtilTime::CovertToNumberTime(int seconds) { return ConvertToTime(seconds); }

// Once hours are shown, minutes follow even when zero: 3600 gives "01:00:00". With neither flag,
// 65 gives "01:05" and 5 gives "05".
std::string ZRUtilTime::ConvertToCountTime(int seconds, bool mustHour, bool mustMinutes) {
    int h = seconds / 3600, m = seconds % 3600 / 60, s = seconds % 60;
    std::string text;
    if (seconds >= 3600) text += TwoDigits(h) + ":";
    else if (mustHour) text += "00:";
    if (h > 0 || m > 0) text += TwoDigits(m) + ":";
    else if (mustMinutes) text += "00:";
    return text + TwoDigits(s);
}

std::string ZRUtilTime::CovertToSimpleNumberTime(int seconds) {
    int h = seconds / 3600, m = seconds % 3600 / 60, s = seconds % 60;
    std::string text;
    if (h >= 1) text += TwoDigits(h) + ":";
    if (h >= 1 || m >= 1) text += TwoDigits(m) + ":";
    return text + TwoDigits(s);
}

int ZRUtilTime::TimeTotimestamp(std::string_view timeStr) {
    auto parts = Split(timeStr, ':');
    if (parts.size() < 3) throw eng::IndexOutOfRangeError("Index was outside the bounds of the array.");
    // Summed in 64 bits so the range check below can see an overflow; "01:02:03" gives 3723.
    int64_t total = int64_t{ParseInt(parts[2])} + int64_t{ParseInt(parts[1])} * 60 + int64_t{ParseInt(parts[0])} * 3600;
    if (total > INT32_MAX || total < INT32_MIN) throw eng::OverflowError("Arithmetic operation resulted in an overflow.");
    return static_cast<int>(total);
}

ZRDateTime ZRUtilTime::LocalFromUnixMs(int64_t unixMs) {
    // Uses the offset for unixMs itself, in minutes, so a half-hour zone is kept, unlike with
    // GetTimeZone.
    int64_t local = unixMs + int64_t{eng::wall_clock::zone_offset_minutes_at(unixMs)} * 60000;
    return ZRDateTime::FromCalendarMs(local, true);
}

std::string ZRUtilTime::MonthDayPattern() {
    const std::string& language = eng::device::facts().system_language;
    const bool chinese = language == "ChineseSimplified" || language == "ChineseTraditional" || language == "Chinese";
    return chinese ? "M月d日" : "MMMM dd";
}

// Takes the pattern one run of equal characters at a time; the run's length picks the width or
// form. Characters without a meaning are copied, which lets "M月d日" pass its Chinese text through.
std::string ZRUtilTime::Format(const ZRDateTime& t, std::string_view pattern) {
    std::string out;
    size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        switch (c) {
            case 'y':
                // For 2023, "yy" gives "23" and "yyyy" gives "2023".
                out += run <= 2 ? Padded(t.year % 100, static_cast<int>(run)) : Padded(t.year, static_cast<int>(run));
                break;
            case 'M':
                if (run >= 4) out += kEnglishMonths[(t.month - 1 + 12) % 12];
                else out += Padded(t.month, run >= 2 ? 2 : 1);
                break;
            case 'd': out += Padded(t.day, run >= 2 ? 2 : 1); break;
            case 'H': out += Padded(t.hour, run >= 2 ? 2 : 1); break;
            // Hours 0 and 12 both print as 12; 15 prints as 3.
            case 'h': out += Padded(t.hour % 12 == 0 ? 12 : t.hour % 12, run >= 2 ? 2 : 1); break;
            case 'm': out += Padded(t.minute, run >= 2 ? 2 : 1); break;
            case 's': out += Padded(t.second, run >= 2 ? 2 : 1); break;
            case 'f': {
                std::string ms = Padded(t.millisecond, 3);
                // Digits are cut, not rounded: 45 ms gives "0" for f, "04" for ff and "04500" for
                // fffff.
                out += run >= 3 ? ms + std::string(run - 3, '0') : ms.substr(0, run);
                break;
            }
            case 't': out += t.hour < 12 ? (run >= 2 ? "AM" : "A") : (run >= 2 ? "PM" : "P"); break;
            case '\'':
            case '"': {
                size_t end = pattern.find(c, i + 1);
                // An unclosed quote takes the rest of the pattern as literal text.
                if (end == std::string_view::npos) end = pattern.size();
                out += pattern.substr(i + 1, end - i - 1);
                i = end + 1;
                // i already stands past the closing quote, so the run must not be added as well.
                continue;
            }
            case '\\':
                // The next character is copied as it is; a backslash at the very end prints
                // nothing.
                if (i + 1 < pattern.size()) out += pattern[i + 1];
                i += 2;
                continue;
            default: out.append(run, c); break;
        }
        i += run;
    }
    return out;
}
