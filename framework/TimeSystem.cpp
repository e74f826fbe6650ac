/*
 * Turns second counts into display texts and measures days and remaining time against one held
 * server time. The static clock queries read that time through inst(), so RefreshTimeFromServer
 * has to run on that same instance first; until then they work from 0. The text converters take
 * their seconds as an argument and need none of this state.
 */
#include "framework/TimeSystem.h"

#include <cmath>
#include <memory>

#include "framework/FrameworkHooks.h"
#include "framework/HotBehaviour.h"
#include "framework/ZRUtils.h"

namespace {
struct TimeSystemInstanceTag;
constexpr int kDayStartOffset = 57600;  // 16:00 UTC is midnight UTC+8
}  // namespace

TimeSystem& TimeSystem::inst() {
    // Reset with the engine so every test and simulated restart starts from 0.
    auto& slot = zr_detail::ResettingStatic<std::shared_ptr<TimeSystem>, TimeSystemInstanceTag>();
    // Plain new instead of make_shared, which could not reach the private default constructor.
    if (!slot) slot.reset(new TimeSystem());
    return *slot;
}

// An object built here is separate from inst(): the static queries do not see its serverTime,
// which starts at 0.
TimeSystem::TimeSystem(int count_) : count(count_) { SecondsCount(); }

// Goes negative once endtime has passed, unlike GetRemainTime, which stops at 0.
int TimeSystem::RemainTime(int endtime) const { return endtime - serverTime; }

// Hours are not wrapped at a day: 90000 seconds gives an hour part of 25.
std::string TimeSystem::ConvertToTime(int s) {
    return ZRUtilTime::TwoDigits(s / 3600) + ":" + ZRUtilTime::TwoDigits(s % 3600 / 60) + ":" +
           ZRUtilTime::TwoDigits(s % 60);
}

std::string TimeSystem::ConvertToCountTime(int s) {
    int h = s / 3600, m = s % 3600 / 60, sec = s % 60;
    if (s >= 3600) return ZRUtilTime::TwoDigits(h) + ":" + (m != 0 ? ZRUtilTime::TwoDigits(m) + ":" : "");
    std::string text;
    if (m >= 1) text += ZRUtilTime::TwoDigits(m) + ":";
    if (sec >= 0) text += ZRUtilTime::TwoDigits(sec);
    return text;
}

std::string TimeSystem::ConvertToHourTime(int hour) { return std::to_string(hour) + ":00"; }

std::string TimeSystem::CovertToShortTime(int s) {
    // The unit words are built-in texts (ZRLanguageBuiltin's keys).
    auto word = [](const char* key) { return FrameworkHooks::inst().builtinString(key); };
    // H is wrapped at 24 because D already holds the whole days. At most the two largest units are
    // written and a zero second unit is dropped: 90000 gives 1 day 1 hour, 3605 just 1 hour, and 0
    // an empty text.
    int D = s / 86400, H = s / 3600 % 24, M = s % 3600 / 60, S = s % 60;
    std::string text;
    if (s >= 86400) {
        text = std::to_string(D) + word("DAY");
        if (H >= 1) text += std::to_string(H) + word("HOUR");
    } else if (s >= 3600) {
        text = std::to_string(H) + word("HOUR");
        if (M >= 1) text += std::to_string(M) + word("MINUTE");
    } else {
        if (M >= 1) text += std::to_string(M) + word("MINUTE");
        if (S >= 1) text += std::to_string(S) + word("SECOND");
    }
    return text;
}

std::string TimeSystem::CovertToString(int seconds) {
    const float f = static_cast<float>(seconds);
    const int D = static_cast<int>(std::floor(f / TimeSecond::DaySecond));
    const int H = static_cast<int>(std::floor(std::fmod(f, TimeSecond::DaySecond) / TimeSecond::HourSecond));
    const int M = static_cast<int>(std::floor(std::fmod(f, TimeSecond::HourSecond) / TimeSecond::MinSecond));
    const int S = static_cast<int>(std::floor(std::fmod(f, TimeSecond::MinSecond)));
    // Built from the right: each larger unit is put in front. A unit appears when it or a larger
    // one is non-zero, so 3600 still shows its zero minutes and seconds.
    std::string text = ZRUtilTime::TwoDigits(S) + " " + HotBehaviour::LANG(10032);
    if (D > 0 || M > 0 || H > 0) text = ZRUtilTime::TwoDigits(M) + HotBehaviour::LANG(1181) + text;
    if (D > 0 || H > 0) text = ZRUtilTime::TwoDigits(H) + " " + HotBehaviour::LANG(10030) + " " + text;
    if (D >= 1) text = std::to_string(D) + " " + HotBehaviour::LANG(10029) + " " + text;
    return text;
}

// Whole hours suffice because the day turns on a full hour: 144000 is hour 40, and (40 - 16) / 24
// gives day 1.
int TimeSystem::GetDayIndex(int time) { return (time / 3600 - 16) / 24; }

int TimeSystem::GetDayIndex() { return GetDayIndex(inst().serverTime); }

// For example, server time 60000 gives 2400, which is 00:40 in UTC+8.
int TimeSystem::GetTodaySeconds() { return (inst().serverTime - kDayStartOffset) % 86400; }

int TimeSystem::GetRemainTime(int totalTime, int beginTime) {
    // Summed in 64 bits, since beginTime + totalTime may exceed an int. Begin 100, total 50 and
    // server time 120 leave 30.
    int64_t d = int64_t{beginTime} + totalTime - inst().serverTime;
    return d < 0 ? 0 : static_cast<int>(d);
}

int TimeSystem::TimeSpacing(int laterTime, int beforeTime) { return ZRUtilTime::TimeSpacing(laterTime, beforeTime); }

bool TimeSystem::IsTimeOn(int beginTime, int endTime) {
    int now = inst().serverTime;
    // A spacing of 0 passes both tests.
    return TimeSpacing(beginTime, now) < 1 && TimeSpacing(now, endTime) < 1;
}

std::string TimeSystem::ConvertTime(int time) const {
    return ZRUtilTime::Format(ConvertTimeToDataTime(time), ZRUtilTime::kDefaultPattern);
}

// Widened before multiplying: present-day Unix seconds times 1000 do not fit in 32 bits.
ZRDateTime TimeSystem::ConvertTimeToDataTime(int time) { return ZRUtilTime::LocalFromUnixMs(int64_t{time} * 1000); }

ZRDateTime TimeSystem::ConvertDatatimeToCurTimeZoneTime(const ZRDateTime& time) {
    // A local value must not be converted again, or the zone offset would be applied twice.
    if (time.isLocal) return time;
    return ZRUtilTime::LocalFromUnixMs(time.CalendarMs());
}
