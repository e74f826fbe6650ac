/*
 * Evaluates a keyed curve: a time outside the keys is clamped or wrapped into their range, then
 * the segment around it is found and blended. The keys must be in ascending time order, as the
 * search and both range tests rely on it.
 */
#include "engine/tween/curve.h"

#include <cmath>

namespace eng {

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

namespace {
// The time moved into the key range by a repeating wrap mode.
float wrap(float t, float start, float end, WrapMode mode) {
    float len = end - start;
    if (len <= 0) return start;
    // floor also serves times before the start: for keys 1..3, both t = 6 and t = 0 map to 2.
    if (mode == WrapMode::Loop) return start + (t - start - len * std::floor((t - start) / len));
    if (mode == WrapMode::PingPong) {
        // One period is there and back: for keys 1..3, t = 4 gives x = 3, folded to 1, so time 2.
        float x = std::fmod(std::fabs(t - start), 2 * len);
        return start + (x > len ? 2 * len - x : x);
    }
    return t < start ? start : end;
}
}  // namespace

float AnimationCurve::evaluate(float t) const {
    if (keys.empty()) return 0;
    const Keyframe& first = keys.front();
    const Keyframe& last = keys.back();
    if (keys.size() == 1) return first.value;
    if (t < first.time) {
        if (pre_wrap == WrapMode::Clamp || pre_wrap == WrapMode::ClampForever) return first.value;
        t = wrap(t, first.time, last.time, pre_wrap);
    } else if (t > last.time) {
        if (post_wrap == WrapMode::Clamp || post_wrap == WrapMode::ClampForever) return last.value;
        t = wrap(t, first.time, last.time, post_wrap);
    }
    size_t i = 1;
    while (i + 1 < keys.size() && t > keys[i].time) ++i;
    const Keyframe& a = keys[i - 1];
    const Keyframe& b = keys[i];
    float dt = b.time - a.time;
    // Two keys at the same time make a jump, and returning here avoids dividing by zero.
    if (dt <= 0 || t >= b.time) return b.value;
    // An infinite tangent is a step.
    if (std::isinf(a.out_tangent) || std::isinf(b.in_tangent)) return a.value;
    float s = (t - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    // Tangents are slopes per unit of time, so their weights are multiplied by dt below.
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.out_tangent + h01 * b.value + h11 * dt * b.in_tangent;
}

}  // namespace eng
