/*
 * Turns linear progress into eased progress with one switch over the ease kinds. The function
 * keeps no state, and only the three Back eases read the overshoot.
 */
#pragma once
// Easing equations (Penner's closed forms) over progress 0..1, inline so a
// tween's step and a plain loop compile to the same arithmetic.
#include <cmath>
#include <cstdint>
#include <numbers>

namespace eng::tween {

enum class Ease : uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InBack, OutBack, InOutBack,
    OutBounce,
    InQuint, InCirc,
};

// The ease of a tween that names none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr float kDefaultOvershoot = 1.70158f;

// The default overshoot stands on this declaration alone, since a default argument may be given
// only once in a scope.
[[gnu::always_inline]] inline float evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot);

[[gnu::always_inline]] inline float evaluate(Ease ease, float t, float s) {
    constexpr float kHalfPi = std::numbers::pi_v<float> / 2;
    constexpr float kPi = std::numbers::pi_v<float>;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1);
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return -t * (t - 2);
    case Ease::InOutQuad:
        if (t < 0.5f) return 2 * t * t;
        return -2 * t * t + 4 * t - 1;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
        float u = t - 1;
        return u * u * u + 1;
    }
    case Ease::InOutCubic: {
        if (t < 0.5f) return 4 * t * t * t;
        // Both halves meet at 0.5: at t = 0.5, u is -1 and the result is -0.5 + 1.
        float u = 2 * t - 2;
        return 0.5f * u * u * u + 1;
    }
    // Goes below 0 first: with the default overshoot, t = 0.5 gives about -0.088. Callers must
    // accept values outside 0..1 from the Back eases.
    case Ease::InBack: return t * t * ((s + 1) * t - s);
    case Ease::OutBack: {
        float u = t - 1;
        return u * u * ((s + 1) * u + s) + 1;
    }
    case Ease::InOutBack: {
        float k = s * 1.525f;
        float u = t * 2;
        if (u < 1) return 0.5f * (u * u * ((k + 1) * u - k));
        u -= 2;
        return 0.5f * (u * u * ((k + 1) * u + k) + 2);
    }
    case Ease::OutBounce: {
        // Four falling arcs, each a parabola 7.5625 * u * u, landing at 1.
        constexpr float n = 7.5625f, d = 2.75f;
        // d * d equals n, so the first arc reaches exactly 1 at t = 1 / d.
        if (t < 1 / d) return n * t * t;
        if (t < 2 / d) {
            // Each later arc is centred on its lowest point: t = 0.5 gives u of about -0.045 and a
            // result of about 0.766.
            float u = t - 1.5f / d;
            return n * u * u + 0.75f;
        }
        if (t < 2.5f / d) {
            float u = t - 2.25f / d;
            return n * u * u + 0.9375f;
        }
        float u = t - 2.625f / d;
        return n * u * u + 0.984375f;
    }
    case Ease::InQuint: return t * t * t * t * t;
    // Needs t within -1..1, or the root is taken of a negative number.
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    }
    // Reached only by a value outside the enumerators, which is then treated as linear.
    return t;
}


}  // namespace eng::tween
