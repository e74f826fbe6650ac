#pragma once
// Easing equations (Penner's closed forms) over progress 0..1.
namespace eng::tween {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InBack, OutBack, InOutBack,
};

// The ease of a tween that names none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr float kDefaultOvershoot = 1.70158f;

float evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot);

}  // namespace eng::tween
