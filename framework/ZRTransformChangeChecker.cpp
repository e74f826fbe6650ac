/*
 * Keeps the time of the last change seen, which callers compare with their own check times, so
 * none uses up the flag for another.
 */
#include "framework/ZRTransformChangeChecker.h"

#include "engine/runtime.h"

void ZRTransformChangeChecker::late_update() {
    if (!updateTick.TickUnscaled()) return;
    updateTick.PopDelta();
    if (_trans && _trans->has_changed) {
        _trans->has_changed = false;
        _lastChangeTime = eng::Time::unscaled_time();
    }
}

bool ZRTransformChangeChecker::CheckChanged(float& unscaledLastCheckTime) {
    float previous = unscaledLastCheckTime;
    unscaledLastCheckTime = eng::Time::unscaled_time();
    if (previous == 0) return _lastChangeTime != 0;
    // Equal times count as changed, because late_update may record a change after a check in the
    // same frame.
    return previous <= _lastChangeTime;
}
