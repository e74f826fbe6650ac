#include "engine/tween/shortcuts.h"

namespace eng::tween {

namespace {
// A tween on a property of `c`, reached through a handle so a late step never
// touches a destroyed component.
template <class V, class C, class Get, class Set>
std::shared_ptr<ValueTween<V>> on(C& c, V to, float duration, Get get, Set set) {
    Ref<C> ref(&c);
    auto t = std::make_shared<ValueTween<V>>(
        [ref, get]() -> V {
            if (C* p = ref.get()) return get(*p);
            return V{};
        },
        [ref, set](V v) {
            if (C* p = ref.get()) set(*p, v);
        },
        to, duration);
    t->set_target(c);
    return play(t);
}
}  // namespace

std::shared_ptr<ValueTween<Vec3>> scale(Transform& t, Vec3 to, float duration) {
    return on<Vec3>(
        t, to, duration, [](Transform& x) { return x.local_scale(); }, [](Transform& x, Vec3 v) { x.set_local_scale(v); });
}

std::shared_ptr<ValueTween<float>> scale_y(Transform& t, float to, float duration) {
    return on<float>(
        t, to, duration, [](Transform& x) { return x.local_scale().y; },
        [](Transform& x, float v) {
            Vec3 s = x.local_scale();
            x.set_local_scale({s.x, v, s.z});
        });
}

std::shared_ptr<ValueTween<Vec3>> move_local(Transform& t, Vec3 to, float duration) {
    return on<Vec3>(
        t, to, duration, [](Transform& x) { return x.local_position(); },
        [](Transform& x, Vec3 v) { x.set_local_position(v); });
}

std::shared_ptr<ValueTween<Vec2>> anchored(LayoutRect& r, Vec2 to, float duration) {
    return on<Vec2>(
        r, to, duration, [](LayoutRect& x) { return x.anchored_position(); },
        [](LayoutRect& x, Vec2 v) { x.set_anchored_position(v); });
}

std::shared_ptr<ValueTween<float>> fade(CanvasGroup& g, float to, float duration) {
    return on<float>(
        g, to, duration, [](CanvasGroup& x) { return x.alpha; },
        // A group's alpha stays within 0..1, also under eases that overshoot.
        [](CanvasGroup& x, float v) { x.alpha = v < 0 ? 0 : (v > 1 ? 1 : v); });
}

std::shared_ptr<ValueTween<float>> fade(Graphic& g, float to, float duration) {
    return on<float>(
        g, to, duration, [](Graphic& x) { return x.color.a; }, [](Graphic& x, float v) { x.color.a = v; });
}

std::shared_ptr<ValueTween<Color>> color(Graphic& g, Color to, float duration) {
    return on<Color>(
        g, to, duration, [](Graphic& x) { return x.color; }, [](Graphic& x, Color v) { x.color = v; });
}

}  // namespace eng::tween
