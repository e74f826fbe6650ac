/*
 * Runs delayed and repeated callbacks as coroutines on a HotBehaviour. One loop waits out local
 * intervals, the other polls the server clock and keeps to a fixed schedule. Both count a positive
 * loopNum down to zero and run without end on a negative one, as SetInterval asks with -1.
 */
#include "framework/MonoBehaviourUtils.h"

#include <climits>
#include <cmath>

#include "engine/log.h"
#include "framework/FrameworkHooks.h"
#include "framework/ZRUtils.h"

// Turns a null host into an engine error before any coroutine is started on it.
HotBehaviour& MonoBehaviourUtils::Require(HotBehaviour* mb) {
    if (!mb) throw eng::NullReferenceError("Object reference not set to an instance of an object");
    return *mb;
}

void MonoBehaviourUtils::SetTimeout(HotBehaviour* mb, float intervalS, std::function<void()> callback) {
    std::function<void(int)> once;
    // An empty callback leaves `once` empty, so the loop still waits but calls nothing; wrapping
    // it regardless would throw on the call.
    if (callback) once = [cb = std::move(callback)](int) { cb(); };
    Require(mb).StartCoroutine(StartIntervalLoopByLocalTime(intervalS, 1, std::move(once)));
}

void MonoBehaviourUtils::SetInterval(HotBehaviour* mb, float intervalS, bool isServerTime,
                                     std::function<void(int)> callback) {
    HotBehaviour& host = Require(mb);
    if (!isServerTime) {
        host.StartCoroutine(StartIntervalLoopByLocalTime(intervalS, -1, std::move(callback)));
        return;
    }
    // Whole seconds, the fraction dropped; out-of-range values are clamped.
    float whole = std::trunc(intervalS);
    // Range checks come before the cast, which is undefined for NaN or values outside int. An
    // interval of 2.9 becomes 2.
    int seconds = std::isnan(whole) ? 0 : whole >= static_cast<float>(INT_MAX) ? INT_MAX
                                      : whole <= static_cast<float>(INT_MIN) ? INT_MIN
                                                                             : static_cast<int>(whole);
    host.StartCoroutine(StartIntervalLoopByServerTime(seconds, -1, std::move(callback)));
}

eng::Routine MonoBehaviourUtils::StartIntervalLoopByLocalTime(float intervalS, int loopNum,
                                                              std::function<void(int)> callback) {
    while (loopNum != 0) {
        co_await eng::wait_seconds(intervalS);
        // An exception from the callback is not caught here and ends this loop, unlike in the
        // server-time loop.
        if (callback) callback(ZRUtils::Tick());
        if (loopNum > 0) --loopNum;
    }
}

eng::Routine MonoBehaviourUtils::StartIntervalLoopByServerTime(int intervalS, int loopNum,
                                                               std::function<void(int)> callback) {
    const int64_t startMs = FrameworkHooks::inst().serverTimeMS();
    if (loopNum == 0) co_return;
    const int64_t intervalMs = int64_t{intervalS} * 1000;
    // The calls are due at start + n intervals; a clock that jumped ahead gets
    // one call, not one per missed interval.
    int64_t nextDue = startMs + intervalMs;
    int64_t lastCallMs = startMs;
    while (loopNum != 0) {
        co_await eng::wait_seconds(0.1f);
        const int64_t nowMs = FrameworkHooks::inst().serverTimeMS();
        if (nowMs < nextDue) continue;
        lastCallMs = nowMs;
        // Moves to the first due time after now: with nextDue 1000, interval 1000 and now 3500, it
        // adds 3000 and gives 4000. An interval of zero or less skips the division and falls due
        // again at the next poll.
        if (intervalMs > 0) nextDue += ((nowMs - nextDue) / intervalMs + 1) * intervalMs;
        else nextDue = nowMs;
        // A failing callback is logged and still uses up one of the counted rounds.
        try {
            if (callback) callback(static_cast<int>(lastCallMs / 1000));
        } catch (const std::exception& e) {
            eng::log::error(e.what());
        } catch (...) {
            eng::log::error(eng::current_exception_text());
        }
        if (loopNum > 0) --loopNum;
    }
}
