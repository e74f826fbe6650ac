#pragma once
// The play-time limits of the real-name rules, counted on game time in steps
// of 5 s on a persistent object of its own: a guest may play one hour in all
// on this device before verifying; a verified minor only from 08:00 to 21:59
// device time and 90 minutes a day, and is made to quit at either limit. The
// hours and days are the device's clock and zone as they are.
#include <string>

#include "engine/routine.h"
#include "engine/scene.h"

class ZRSDKLoginOnlineChecker : public eng::Behaviour {
public:
    static constexpr int CHECK_INTERVAL = 5;
    static constexpr int GUEST_TIMEOUT_SECONDS = 3600;
    static constexpr int NonageTimeoutS = 5400;
    static constexpr const char* kObjectName = "__ZRSDKLoginOnlineChecker";
    static constexpr const char* kGuestSecondsKey = "_GUEST_SECONDS";
    static constexpr const char* kNonageSecondsKey = "_NONAGE_SECONDS_";
    static constexpr const char* kNonageDayKey = "_NONAGE_LAST_RECORD_DAY_INDEX_";
    static constexpr const char* kGuestWarning = "您还有1分钟游客体验时间，点击立即认证 >>";
    static constexpr const char* kNonageWarning = "您即将超过今日未成年人在线时间限制，剩余1分钟";
    static constexpr const char* kNonageHoursQuit =
        "您处于禁用时间段登陆，系统将强制下线休息，请合理安排游戏时间，注意休息。";
    static constexpr const char* kNonageDailyQuit =
        "您今日的累计游戏体验时长已达到限定时间，您将被强制下线休息，请合理安排游戏时间，做适当身体活动。";

    ZRSDKLoginOnlineChecker() : eng::Behaviour(0) {}
    ENG_CLONEABLE(ZRSDKLoginOnlineChecker)

    // Made on first use, with the guests' seconds read from the preferences.
    static ZRSDKLoginOnlineChecker* inst();

    static int GuestRemainTime();
    // Nothing changes while a guest check runs, for whatever account.
    static void StartCheckGuest(const std::string& zrsdkServerUrl, const std::string& appId,
                                const std::string& username);
    static void StopCheckGuest();
    static int GetNonageSeconds(const std::string& username);
    static void StartCheckNonage(const std::string& username);
    static void StopCheckNonage();
    static bool IsNonageInTime();
    static int LeftNonagePlayTime();
    // The box that stays until the process ends: its OK asks to quit.
    static void AlertQuit(const std::string& tips);

    bool isCheckGuest() const { return _isCheckGuest; }
    bool isCheckNonage() const { return _isCheckNonage; }

private:
    eng::Routine GuestRoutine();
    eng::Routine NonageRoutine();
    void StopGuest();
    void StopNonage();

    std::string _zrsdkServerUrl, _appId, _username;
    bool _isCheckGuest = false;
    eng::RoutineHandle _guestCheckCor;
    std::string _nonageUsername;
    bool _isCheckNonage = false;
    int _nonageLastRecordDayIndex = 0;
    eng::RoutineHandle _nonageCheckCor;
};
