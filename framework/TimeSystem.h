#pragma once
// Game time texts and the game's day (days begin at midnight UTC+8, 16:00 UTC).
//
// The held server time is separate from the RPC client's clock and nothing
// advances it yet: live code should read RpcClient's server time and pass it in.
#include <string>

#include "framework/ZRUtilTime.h"

class TimeSecond {
public:
    static constexpr float DaySecond = 86400.0f;
    static constexpr float HourSecond = 3600.0f;
    static constexpr float MinSecond = 60.0f;
};

class TimeSystem {
public:
    static TimeSystem& inst();
    explicit TimeSystem(int count);

    int ServerTime() const { return serverTime; }
    void RefreshTimeFromServer(int serverTime_) { serverTime = serverTime_; }
    int RemainTime(int endtime) const;

    static std::string ConvertToTime(int seconds);
    static std::string ConvertToCountTime(int seconds);
    static std::string ConvertToHourTime(int hour);
    static std::string CovertToShortTime(int seconds);
    static std::string CovertToString(int seconds);

    static int GetDayIndex(int time);
    static int GetDayIndex();
    static int GetTodaySeconds();
    static int GetRemainTime(int totalTime, int beginTime);
    static int TimeSpacing(int laterTime, int beforeTime);
    static bool IsTimeOn(int beginTime, int endTime);

    // Server time `time` (Unix seconds) as the device's local "yyyy-MM-dd HH:mm:ss".
    std::string ConvertTime(int time) const;
    static ZRDateTime ConvertTimeToDataTime(int time);
    // A value not marked local is taken as UTC.
    static ZRDateTime ConvertDatatimeToCurTimeZoneTime(const ZRDateTime& time);

private:
    TimeSystem() { init(); }
    void init() {}
    void SecondsCount() {}
    void run() { ++serverTime; }
    void Count() {
        if (count > 0) --count;
    }

    int serverTime = 0;
    int count = 0;
};
