/*
 * Counts play time for guests and for underage accounts, and acts when a limit is reached: a guest
 * is sent to the real-name check, an underage player gets a quit dialog. One object, made on first
 * use and kept across scene loads, runs a routine for each kind. The running totals live in
 * ProcessState and are written to the preferences at each counted step, so counting resumes after
 * a restart. Guest time is a single total, while underage time is kept per username and starts
 * again each day.
 */
#include "sdk/account/ZRSDKLoginOnlineChecker.h"

#include <algorithm>

#include "app/state/ProcessState.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/runtime.h"
#include "framework/ZRUtilTime.h"
#include "sdk/account/ZRSDKAccountViews.h"
#include "sdk/account/ZRSDKUIHelper.h"
#include "ui/alerts/AlertManager.h"

namespace {

struct CheckerSlot {
    eng::Ref<ZRSDKLoginOnlineChecker> inst;
};

// An account flow or the guest-mode notice is in front of the game.
bool AccountUiOpen() { return ZRSDKUIHelper::IsBusy() || (ZRSDKLoginAlertGuestMode::inst() != nullptr); }

}  // namespace

// The stored guest total is loaded once, when the object is made; from then on ProcessState holds
// the current value.
ZRSDKLoginOnlineChecker* ZRSDKLoginOnlineChecker::inst() {
    auto& slot = eng::reset_static<CheckerSlot>();
    if (ZRSDKLoginOnlineChecker* c = slot.inst.get()) return c;
    auto go = eng::SceneObject::create(kObjectName);
    eng::keep_across_loads(*go);
    auto& c = go->add<ZRSDKLoginOnlineChecker>();
    slot.inst = eng::Ref<ZRSDKLoginOnlineChecker>(&c);
    ProcessState::current().zrsdkGuestSeconds = eng::Prefs::get_int(kGuestSecondsKey, 0);
    return &c;
}

int ZRSDKLoginOnlineChecker::GuestRemainTime() {
    // Called for its side effect: it makes sure the stored total has been loaded before it is
    // read.
    inst();
    return std::max(0, GUEST_TIMEOUT_SECONDS - ProcessState::current().zrsdkGuestSeconds);
}

// While a guest check runs, another call is ignored, its account data included; stop first to
// switch accounts. The flag is set before the routine starts because the routine's loop depends on
// it.
void ZRSDKLoginOnlineChecker::StartCheckGuest(const std::string& zrsdkServerUrl, const std::string& appId,
                                              const std::string& username) {
    ZRSDKLoginOnlineChecker* c = inst();
    if (c->_isCheckGuest) return;
    c->_zrsdkServerUrl = zrsdkServerUrl;
    c->_appId = appId;
    c->_username = username;
    c->_isCheckGuest = true;
    c->_guestCheckCor = c->start_routine(c->GuestRoutine());
}

void ZRSDKLoginOnlineChecker::StopCheckGuest() { inst()->StopGuest(); }

// The counted seconds are kept, so stopping and starting again gives a guest no fresh allowance.
void ZRSDKLoginOnlineChecker::StopGuest() {
    _isCheckGuest = false;
    stop_routine(_guestCheckCor);
    _guestCheckCor = {};
}

eng::Routine ZRSDKLoginOnlineChecker::GuestRoutine() {
    // A reference, not a copy: each step must change the shared total that GuestRemainTime reads.
    int32_t& seconds = ProcessState::current().zrsdkGuestSeconds;
    const auto count = [&seconds] {
        seconds += CHECK_INTERVAL;
        eng::Prefs::set_int(kGuestSecondsKey, seconds);
        eng::Prefs::save();
    };
    bool warned = false;
    while (_isCheckGuest) {
        if (seconds < GUEST_TIMEOUT_SECONDS) {
            // With 61 s left this branch just counts. At 60 s the warning is due, and if account
            // UI is in front the routine waits without counting until it can be shown. Once
            // warned, it counts down the last minute whatever is open.
            if (warned || GUEST_TIMEOUT_SECONDS - seconds > 60) {
                co_await eng::wait_seconds(CHECK_INTERVAL);
                count();
            } else if (!AccountUiOpen()) {
                ZRSDKLoginAlertInfo::ShowAlertRealname(_zrsdkServerUrl, _appId, _username, kGuestWarning);
                warned = true;
                co_await eng::wait_seconds(CHECK_INTERVAL);
                count();
            } else {
                co_await eng::wait_seconds(CHECK_INTERVAL);
            }
            continue;
        }
        while (AccountUiOpen()) co_await eng::wait_seconds(CHECK_INTERVAL);
        // Ends itself: no routine to stop.
        _isCheckGuest = false;
        _guestCheckCor = {};
        // The flag and handle are already cleared, so StartCheckGuest can start a new routine. If
        // the total is still at the limit, that routine skips counting and comes straight back to
        // this check.
        ZRSDKUIHelper::BeginWithCheckRealname(_zrsdkServerUrl, _appId, _username, "", false,
                                              [](const std::string& err) {
                                                  if (err.empty()) return;
                                                  eng::log::error(err);
                                                  AlertManager::Show(err);
                                              });
        co_return;
    }
}

int ZRSDKLoginOnlineChecker::GetNonageSeconds(const std::string& username) {
    return eng::Prefs::get_int(kNonageSecondsKey + username, 0);
}

// Repeating the call for the same user changes nothing; another username stops the running count
// and loads that user's own total.
void ZRSDKLoginOnlineChecker::StartCheckNonage(const std::string& username) {
    ZRSDKLoginOnlineChecker* c = inst();
    if (c->_isCheckNonage && c->_nonageUsername == username) return;
    if (c->_isCheckNonage) c->StopNonage();
    c->_nonageUsername = username;
    c->_isCheckNonage = true;
    int32_t& seconds = ProcessState::current().zrsdkNonageSeconds;
    seconds = GetNonageSeconds(username);
    const int today = ZRUtilTime::GetDayIndex();
    c->_nonageLastRecordDayIndex = eng::Prefs::get_int(kNonageDayKey + username, 0);
    if (c->_nonageLastRecordDayIndex != today) {
        // A stored day of 0 means none was recorded, so the saved seconds are kept. A different
        // recorded day means a new day and a fresh allowance.
        if (c->_nonageLastRecordDayIndex != 0) seconds = 0;
        c->_nonageLastRecordDayIndex = today;
        eng::Prefs::set_int(kNonageDayKey + username, today);
    }
    c->_nonageCheckCor = c->start_routine(c->NonageRoutine());
}

void ZRSDKLoginOnlineChecker::StopCheckNonage() { inst()->StopNonage(); }

void ZRSDKLoginOnlineChecker::StopNonage() {
    _isCheckNonage = false;
    stop_routine(_nonageCheckCor);
    _nonageCheckCor = {};
}

eng::Routine ZRSDKLoginOnlineChecker::NonageRoutine() {
    int32_t& seconds = ProcessState::current().zrsdkNonageSeconds;
    bool warned = false;
    for (;;) {
        // The permitted hours are tested first, so their message wins when both limits apply; null
        // means play may go on.
        const char* quit = !IsNonageInTime() ? kNonageHoursQuit : seconds >= NonageTimeoutS ? kNonageDailyQuit : nullptr;
        if (quit) {
            _isCheckNonage = false;
            _nonageCheckCor = {};
            AlertQuit(quit);
            co_return;
        }
        // Tested before the wait, so a player who starts with a minute or less left is warned at
        // once.
        if (NonageTimeoutS - seconds <= 60 && !warned) {
            AlertManager::Show(kNonageWarning);
            warned = true;
        }
        co_await eng::wait_seconds(CHECK_INTERVAL);
        const int today = ZRUtilTime::GetDayIndex();
        if (today == _nonageLastRecordDayIndex) {
            seconds += CHECK_INTERVAL;
        } else {
            // The interval in which the day changes is not counted; the new day starts from 0.
            seconds = 0;
            _nonageLastRecordDayIndex = today;
            eng::Prefs::set_int(kNonageDayKey + _nonageUsername, today);
        }
        eng::Prefs::set_int(kNonageSecondsKey + _nonageUsername, seconds);
        eng::Prefs::save();
    }
}

// Reads the hour between the first space and the next colon: for "09:30" after a space the digits
// give 0, then 9, which is allowed. Hour 21 counts in full, so 21:59 passes and 22:00 does not.
// Text without a space or colon counts as outside the hours.
bool ZRSDKLoginOnlineChecker::IsNonageInTime() {
    const std::string now = ZRUtilTime::TimeMan();
    const size_t space = now.find(' ');
    const size_t colon = now.find(':', space);
    if (space == std::string::npos || colon == std::string::npos) return false;
    int hour = 0;
    for (size_t i = space + 1; i < colon; ++i) hour = hour * 10 + (now[i] - '0');
    return hour >= 8 && hour <= 21;
}

int ZRSDKLoginOnlineChecker::LeftNonagePlayTime() {
    return std::max(0, NonageTimeoutS - ProcessState::current().zrsdkNonageSeconds);
}

void ZRSDKLoginOnlineChecker::AlertQuit(const std::string& tips) {
    // Confirming requests the quit and shows the same dialog again, so the game stays blocked if
    // it is still running. The text is captured by copy because the callback runs after this call
    // has returned.
    AlertManager::ShowModalWithOnlyOk(tips, [tips] {
        eng::App::request_quit();
        AlertQuit(tips);
    }, 1);
}
