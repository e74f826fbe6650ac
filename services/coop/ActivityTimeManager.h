#pragma once
// The one-second count-down the activity screens share: a real-time loop,
// started when the manager is first used and never stopped, that lowers the
// remaining time by one each second.
#include <cstdint>
#include <memory>

#include "net/NetEvent.h"

class ZRTimer;

class ActivityTimeManager {
public:
    static ActivityTimeManager& inst();

    NetEvent<> TimeUp;
    NetEvent<> CountDownEverySec;

    int32_t RemainTime() const { return _remainTime; }
    void RemainTime(int32_t seconds) { _remainTime = seconds; }
    // The time to 0 and every callback dropped.
    void Reset();
    // One second passed: above 0 the per-second callbacks and the panel's
    // text, reaching 0 the time-up callbacks, below 0 nothing.
    void Tick();

private:
    int32_t _remainTime = 0;
    int32_t _remainTimePre = 0;
    std::shared_ptr<ZRTimer> _loop;
};
