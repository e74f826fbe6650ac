#pragma once
// Animation curves: keys with tangents, evaluated by cubic Hermite
// interpolation between neighbouring keys. Outside the keys the wrap modes
// decide: Clamp and ClampForever hold the end values, Loop repeats the key
// range, PingPong goes back and forth over it. A curve without keys gives 0.
#include <vector>

namespace eng {

struct Keyframe {
    float time = 0;
    float value = 0;
    float in_tangent = 0;
    float out_tangent = 0;
};

enum class WrapMode { Clamp, Loop, PingPong, ClampForever };

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {}

    // A straight line between two keys (tangents along it).
    static AnimationCurve linear(float t0, float v0, float t1, float v1);

    std::vector<Keyframe> keys;
    WrapMode pre_wrap = WrapMode::Clamp;
    WrapMode post_wrap = WrapMode::Clamp;

    float evaluate(float time) const;
};

}  // namespace eng
