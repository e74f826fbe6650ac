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
std::shared_ptr<ValueTween<float>> scale_x(Transform& t, float to, float duration);
std::shared_ptr<ValueTween<float>> scale_y(Transform& t, float to, float duration);
std::shared_ptr<ValueTween<Vec3>> move_local(Transform& t, Vec3 to, float duration);
// One axis of the local position; the other axes stay free for other movers.
std::shared_ptr<ValueTween<float>> move_local_x(Transform& t, float to, float duration);
std::shared_ptr<ValueTween<float>> move_local_y(Transform& t, float to, float duration);
std::shared_ptr<ValueTween<float>> move_local_z(Transform& t, float to, float duration);
// World position.
std::shared_ptr<ValueTween<Vec3>> move(Transform& t, Vec3 to, float duration);
// Local rotation to the Euler angles `to` (degrees), the shortest way round.
std::shared_ptr<ValueTween<Quat>> rotate_local(Transform& t, Vec3 to, float duration);
// Local position to `to` in `jumps` hops of height `power` over the straight path.
TweenPtr jump_local(Transform& t, Vec3 to, float power, int jumps, float duration);
// Shakes the local rotation by up to `strength` degrees per axis, `vibrato`
// swings a second, each swing's size drawn from the engine's random source
// (down to 1 - randomness/180 of the strength, randomness in 0..180); ends
// at the rotation it started from. With `fade_out` the swings die down.
TweenPtr shake_rotation(Transform& t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                        bool fade_out = true);
// Punches the local rotation: out to `punch` (Euler degrees) and back with
// `vibrato` swings a second, each smaller, those past the start scaled by
// `elasticity` (0..1; 0 never swings past it); ends where it started.
TweenPtr punch_rotation(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
// The same swings on the local position, in world units per axis (an axis of
// strength 0 stays still); `snap` rounds each placement to whole units.
TweenPtr shake_position(Transform& t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                        bool snap = false, bool fade_out = true);
// `snap` rounds each placement to whole units, as the shakes do.
std::shared_ptr<ValueTween<Vec2>> anchored(LayoutRect& r, Vec2 to, float duration, bool snap = false);
// The pivot's x; its y stays free.
std::shared_ptr<ValueTween<float>> pivot_x(LayoutRect& r, float to, float duration);
// The pivot's y; its x stays free.
std::shared_ptr<ValueTween<float>> pivot_y(LayoutRect& r, float to, float duration);
std::shared_ptr<ValueTween<float>> fade(CanvasGroup& g, float to, float duration);
std::shared_ptr<ValueTween<float>> fade(Graphic& g, float to, float duration);
std::shared_ptr<ValueTween<Color>> color(Graphic& g, Color to, float duration);

}  // namespace eng::tween
