#pragma once
// Tweens of the usual UI properties. Each targets the component it moves, so it
// dies with the component's object.
#include "engine/scene.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"
#include "engine/ui/widgets.h"

namespace eng::tween {

std::shared_ptr<ValueTween<Vec3>> scale(Transform& t, Vec3 to, float duration);
std::shared_ptr<ValueTween<float>> scale_y(Transform& t, float to, float duration);
std::shared_ptr<ValueTween<Vec3>> move_local(Transform& t, Vec3 to, float duration);
std::shared_ptr<ValueTween<Vec2>> anchored(LayoutRect& r, Vec2 to, float duration);
std::shared_ptr<ValueTween<float>> fade(CanvasGroup& g, float to, float duration);
std::shared_ptr<ValueTween<float>> fade(Graphic& g, float to, float duration);
std::shared_ptr<ValueTween<Color>> color(Graphic& g, Color to, float duration);

}  // namespace eng::tween
