#pragma once
// Critically damped smoothing: a value that follows a target without
// overshooting, carrying its speed from one step to the next (the scroll
// rects' spring-back and glides).
#include <cmath>

namespace eng {

// One step of `dt` seconds from `current` towards `target`; `velocity` (units
// per second) is the state kept between steps. It takes about `smooth_time`
// seconds to cover most of the distance; a step that would pass the target
// stops on it with no speed left. A smoothing time below 0.0001 s counts as
// 0.0001 s (zero would divide by zero and give no number).
inline float smooth_damp(float current, float target, float& velocity, float smooth_time, float dt) {
    if (!(smooth_time >= 0.0001f)) smooth_time = 0.0001f;
    float omega = 2 / smooth_time;
    float x = omega * dt;
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float t = (velocity + omega * change) * dt;
    velocity = (velocity - omega * t) * e;
    float result = target + (change + t) * e;
    if ((current < target && result > target) || (current > target && result < target)) {
        result = target;
        velocity = 0;
    }
    return result;
}

}  // namespace eng
