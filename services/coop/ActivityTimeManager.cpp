/*
 * Counts the shared activity time down once a second, notifying listeners while time remains and
 * again when it runs out.
 */
#include "services/coop/ActivityTimeManager.h"

#include <climits>

#include "engine/runtime.h"
#include "framework/ZRTimer.h"
#include "services/coop/ActivityManager.h"

ActivityTimeManager& ActivityTimeManager::inst() {
    auto& slot = eng::reset_static<std::shared_ptr<ActivityTimeManager>>();
    if (!slot) {
        slot = std::make_shared<ActivityTimeManager>();
        // The manager owns the loop, so a strong capture would form a cycle.
        std::weak_ptr<ActivityTimeManager> weak = slot;
        slot->_loop = ZRTimer::Loop(
            1.0f, nullptr,
            [weak](IParam*) {
                if (auto self = weak.lock()) self->Tick();
            },
            true);
    }
    return *slot;
}

void ActivityTimeManager::Reset() {
    _remainTime = 0;
    TimeUp.Clear();
    CountDownEverySec.Clear();
}

void ActivityTimeManager::Tick() {
    _remainTimePre = _remainTime;
    if (_remainTime > INT32_MIN) --_remainTime;
    if (_remainTime > 0) {
        CountDownEverySec.Invoke();
        if (auto manager = ActivityManager::Existing()) manager->RefreshActivityRemainTime();
    } else if (_remainTimePre >= 1) {
        // Going from 1 to 0 leaves the previous value at 1, so this fires once; later ticks start
        // from 0 or below.
        TimeUp.Invoke();
    }
}
