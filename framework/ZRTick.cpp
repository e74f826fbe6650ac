/*
 * Sums frame times and reports when the sum reaches the interval of the chosen rate. Firing leaves
 * the sum in place, so the owner must call PopDelta after it, or later calls keep firing.
 */
#include "framework/ZRTick.h"

#include "engine/runtime.h"

ZRTick::ZRTick(float frameRate, float epsilon) {
    set_frameRate(frameRate);
    set_epsilon(epsilon);
}

void ZRTick::set_frameRate(float rate) {
    _frameRate = rate;
    if (rate > 0) _interval = 1.0f / rate;
    else if (rate == -1.0f) _interval = 0;
    else _interval = std::numeric_limits<float>::infinity();  // 0, other negatives and NaN never fire
}

bool ZRTick::Tick() { return InternalTickDelta(eng::Time::delta_time()); }
bool ZRTick::TickUnscaled() { return InternalTickDelta(eng::Time::unscaled_delta_time()); }
bool ZRTick::TickFixed() { return InternalTickDelta(eng::Time::fixed_delta_time()); }
bool ZRTick::TickFixedUnscaled() { return InternalTickDelta(eng::Time::fixed_unscaled_delta_time()); }

float ZRTick::PopDelta() {
    float d = _delta;
    _delta = 0;
    return d;
}

bool ZRTick::InternalTickDelta(float deltaTime) {
    if (checkAppTargetFrameRate) {
        int target = eng::App::target_frame_rate();
        // With a target of 30 and a rate of 60 the interval is not consulted, but the time is
        // still summed for PopDelta.
        if (target >= 1 && _frameRate >= static_cast<float>(target)) {
            _delta += deltaTime;
            return true;
        }
    }
    _delta += deltaTime;
    // The epsilon only widens the comparison; it never enters the sum.
    float probe = _delta + _epsilon;
    // At rate 30 the interval is about 0.0333, so a sum of 0.0325 with epsilon 0.001 already
    // fires.
    return probe >= _interval;
}
