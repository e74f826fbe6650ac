/*
 * Builds and starts tweens on transforms, layout rects, canvas groups and graphics. Plain
 * properties go through one template that wraps a getter and a setter in a pooled tween, ties it
 * to the component and plays it, so those functions differ mainly in their lambdas. Jumps, shakes
 * and punches use two tween classes of their own: capture stores the start, and render works out
 * the whole placement from that start and the eased progress. Capture must therefore come before
 * the first render that counts.
 */
#include "engine/tween/shortcuts.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/random.h"

namespace eng::tween {

namespace {
// A tween on a property of `c`, reached through a handle so a late step never
// touches a destroyed component.
template <class V, class C, class Get, class Set>
std::shared_ptr<ValueTween<V>> on(C& c, V to, float duration, Get get, Set set) {
    // The lambdas outlive this call, so they copy the handle and do not hold the reference c.
    Ref<C> ref(&c);
    auto t = make_pooled<ValueTween<V>>(
        [ref, get]() -> V {
            // With the component gone the getter still has to return something, so it gives a
            // default value; the setter then does nothing.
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

std::shared_ptr<ValueTween<float>> scale_x(Transform& t, float to, float duration) {
    return on<float>(
        t, to, duration, [](Transform& x) { return x.local_scale().x; },
        [](Transform& x, float v) {
            // The scale is read afresh at each step, so changes made to y and z meanwhile are
            // kept.
            Vec3 s = x.local_scale();
            x.set_local_scale({v, s.y, s.z});
        });
}

std::shared_ptr<ValueTween<float>> scale_y(Transform& t, float to, float duration) {
    return on<float>(
        t, to, duration, [](Transform& x) { return x.local_scale().y; },
        [](Transform& x, float v) {
            Vec3 s = x.local_scale();
            x.set_local_scale({s.x, v, s.z});
        });
}

// Writes all three axes at each step, so it overrides a single-axis tween running on the same
// transform.
std::shared_ptr<ValueTween<Vec3>> move_local(Transform& t, Vec3 to, float duration) {
    return on<Vec3>(
        t, to, duration, [](Transform& x) { return x.local_position(); },
        [](Transform& x, Vec3 v) { x.set_local_position(v); });
}

namespace {
// Returns a reference into the caller's vector, which lets the setter below assign through it. An
// axis other than 0 or 1 means z.
float& axis_of(Vec3& p, int axis) { return axis == 0 ? p.x : (axis == 1 ? p.y : p.z); }
// One component (0: x, 1: y, 2: z) of the local position.
std::shared_ptr<ValueTween<float>> move_local_axis(Transform& t, int axis, float to, float duration) {
    return on<float>(
        t, to, duration,
        [axis](Transform& x) {
            Vec3 p = x.local_position();
            return axis_of(p, axis);
        },
        [axis](Transform& x, float v) {
            Vec3 p = x.local_position();
            axis_of(p, axis) = v;
            x.set_local_position(p);
        });
}
}  // namespace

std::shared_ptr<ValueTween<float>> move_local_x(Transform& t, float to, float duration) {
    return move_local_axis(t, 0, to, duration);
}

std::shared_ptr<ValueTween<float>> move_local_y(Transform& t, float to, float duration) {
    return move_local_axis(t, 1, to, duration);
}

std::shared_ptr<ValueTween<float>> move_local_z(Transform& t, float to, float duration) {
    return move_local_axis(t, 2, to, duration);
}

std::shared_ptr<ValueTween<Vec3>> move(Transform& t, Vec3 to, float duration) {
    return on<Vec3>(
        t, to, duration, [](Transform& x) { return x.position(); }, [](Transform& x, Vec3 v) { x.set_position(v); });
}

std::shared_ptr<ValueTween<Quat>> rotate_local(Transform& t, Vec3 to, float duration) {
    return on<Quat>(
        t, quat_from_euler(to), duration, [](Transform& x) { return x.local_rotation(); },
        [](Transform& x, Quat q) { x.set_local_rotation(q); });
}

namespace {
// Hops along the straight path from the start to the end; each hop is a
// parabola of the given height over its share of the eased progress.
class JumpTween : public Tween {
public:
    // A jump count below 1 is raised to 1, so there is at least one hop.
    JumpTween(Transform& t, Vec3 to, float power, int jumps, float duration)
        : Tween(duration), ref_(&t), end_(to), power_(power), jumps_(jumps < 1 ? 1 : jumps) {
        set_target(t);
    }

protected:
    void capture() override {
        if (Transform* t = ref_.get()) start_ = t->local_position();
    }
    void render(float position, bool) override {
        Transform* t = ref_.get();
        if (!t) return;
        float e = eased(position);
        Vec3 p = lerp(start_, end_, e);
        // An ease that overshoots follows the straight line without a hop while it is outside
        // 0..1.
        if (e > 0 && e < 1) {
            float k = e * static_cast<float>(jumps_);
            // j is the progress within the current hop, and 4 * j * (1 - j) peaks at 1 in its
            // middle. With power 2 and two jumps, e = 0.25 gives j = 0.5 and a lift of 2; e = 0.5
            // gives j = 0, a landing.
            float j = k - std::floor(k);
            p.y += power_ * 4 * j * (1 - j);
        }
        t->set_local_position(p);
    }

private:
    Ref<Transform> ref_;
    Vec3 start_, end_;
    float power_;
    int jumps_;
};

// Swings drawn once, at the start, then played as a path of offsets (Euler
// degrees of the local rotation, or of the local position) that ends at none.
class ShakeRotationTween : public Tween {
public:
    ShakeRotationTween(Transform& t, float duration, Vec3 strength, int vibrato, float randomness, bool fade_out,
                       bool position = false, bool snap = false)
        : Tween(duration), ref_(&t), strength_(strength), fade_out_(fade_out),
          randomness_(std::clamp(randomness, 0.f, 180.f)), position_(position), snap_(snap) {
        float swings = static_cast<float>(vibrato) * duration;
        // Vibrato 10 over 0.5 seconds makes 5 swings. The minimum of 2 leaves a shake at least one
        // point away from rest.
        swings_ = std::max(2, static_cast<int>(std::lround(swings)));
        set_target(t);
    }

protected:
    void capture() override {
        if (Transform* t = ref_.get()) {
            // Both starts are stored whichever one is driven; render picks by position_.
            start_ = t->local_rotation();
            start_position_ = t->local_position();
        }
        // Replaces the points of an earlier capture and begins the path at no offset.
        points_.assign(1, Vec3{});
        if (punch_) {
            // Out to the punch, then swings that shrink to none.
            for (int i = 0; i < swings_; ++i) {
                // With 5 swings the sizes are 1, 0.8, 0.6, 0.4 and 0.2.
                float size = 1 - static_cast<float>(i) / static_cast<float>(swings_);
                // Even swings go towards the punch, odd ones to the other side. At elasticity 0
                // the odd points lie at the start itself.
                points_.push_back(strength_ * (i % 2 == 0 ? size : -size * elasticity_));
            }
            points_.push_back(Vec3{});
            return;
        }
        // Randomness 90 gives 0.5, so sizes are drawn from half strength up; 0 gives 1, full size
        // for each swing.
        float least = 1 - randomness_ / 180.f;
        for (int i = 1; i < swings_; ++i) {
            // One draw serves all three axes, so the shake stays on the line of strength_. Each
            // capture takes swings_ - 1 draws, which shifts what later users of the random source
            // get.
            float size = Random::range(least, 1);
            // With 5 swings the four points are scaled by 0.8, 0.6, 0.4 and 0.2.
            if (fade_out_) size *= 1 - static_cast<float>(i) / static_cast<float>(swings_);
            float side = i % 2 == 1 ? 1.f : -1.f;
            points_.push_back(strength_ * (size * side));
        }
        points_.push_back(Vec3{});
    }
    void render(float position, bool) override {
        Transform* t = ref_.get();
        // Fewer than two points make no segment, and size() - 2 below would wrap round.
        if (!t || points_.size() < 2) return;
        // Clamped because an overshooting ease would index outside the path. With 6 points,
        // progress 0.5 gives 2.5: halfway from point 2 to point 3.
        float e = std::clamp(eased(position), 0.f, 1.f) * static_cast<float>(points_.size() - 1);
        // At full progress e equals the last index; the cap keeps i + 1 valid and lets the blend
        // reach the last point.
        size_t i = std::min(static_cast<size_t>(e), points_.size() - 2);
        Vec3 offset = lerp(points_[i], points_[i + 1], e - static_cast<float>(i));
        if (!position_) {
            // Built on the captured start and not on the current rotation, so offsets do not add
            // up from step to step.
            t->set_local_rotation(start_ * quat_from_euler(offset));
            return;
        }
        Vec3 p = start_position_ + offset;
        // The sum is rounded, not the offset, so the placement is whole even from a fractional
        // start.
        if (snap_) p = {std::round(p.x), std::round(p.y), std::round(p.z)};
        t->set_local_position(p);
    }

private:
    Ref<Transform> ref_;
    Quat start_;
    Vec3 strength_;
    bool fade_out_;
    float randomness_;
    bool position_;
    bool snap_;
    Vec3 start_position_;
    int swings_ = 2;
    std::vector<Vec3> points_;
    bool punch_ = false;
    float elasticity_ = 1;

public:
    // Swings out from the start instead of around it (a punch).
    void make_punch(float elasticity) {
        // Has to be set before capture runs, since capture chooses the kind of path from it.
        punch_ = true;
        elasticity_ = std::clamp(elasticity, 0.f, 1.f);
    }
};
}  // namespace

TweenPtr jump_local(Transform& t, Vec3 to, float power, int jumps, float duration) {
    return play(make_pooled<JumpTween>(t, to, power, jumps, duration));
}

TweenPtr shake_rotation(Transform& t, float duration, Vec3 strength, int vibrato, float randomness, bool fade_out) {
    return play(make_pooled<ShakeRotationTween>(t, duration, strength, vibrato, randomness, fade_out));
}

TweenPtr punch_rotation(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
    // The randomness and fade arguments only fill their places: the punch branch of capture
    // returns before either is read.
    auto tween = make_pooled<ShakeRotationTween>(t, duration, punch, vibrato, 0.f, true);
    tween->make_punch(elasticity);
    return play(tween);
}

TweenPtr shake_position(Transform& t, float duration, Vec3 strength, int vibrato, float randomness, bool snap,
                        bool fade_out) {
    // The constructor takes fade_out, position, snap in that order, unlike this function's own
    // parameters. All are bool, so the compiler would not notice a swap.
    return play(make_pooled<ShakeRotationTween>(t, duration, strength, vibrato, randomness, fade_out, true, snap));
}

std::shared_ptr<ValueTween<Vec2>> anchored(LayoutRect& r, Vec2 to, float duration, bool snap) {
    return on<Vec2>(
        r, to, duration, [](LayoutRect& x) { return x.anchored_position(); },
        [snap](LayoutRect& x, Vec2 v) {
            // Only the value written is rounded: 10.4 is placed at 10 and 10.6 at 11.
            x.set_anchored_position(snap ? Vec2{std::round(v.x), std::round(v.y)} : v);
        });
}

std::shared_ptr<ValueTween<float>> pivot_x(LayoutRect& r, float to, float duration) {
    return on<float>(
        r, to, duration, [](LayoutRect& x) { return x.pivot().x; },
        [](LayoutRect& x, float v) { x.set_pivot({v, x.pivot().y}); });
}

std::shared_ptr<ValueTween<float>> pivot_y(LayoutRect& r, float to, float duration) {
    return on<float>(
        r, to, duration, [](LayoutRect& x) { return x.pivot().y; },
        [](LayoutRect& x, float v) { x.set_pivot({x.pivot().x, v}); });
}

std::shared_ptr<ValueTween<float>> fade(CanvasGroup& g, float to, float duration) {
    return on<float>(
        g, to, duration, [](CanvasGroup& x) { return x.alpha; },
        // A group's alpha stays within 0..1, also under eases that overshoot.
        [](CanvasGroup& x, float v) { x.alpha = v < 0 ? 0 : (v > 1 ? 1 : v); });
}

std::shared_ptr<ValueTween<float>> fade(Graphic& g, float to, float duration) {
    // Writes the alpha as it comes, without the limit of the group version, and leaves red, green
    // and blue alone.
    return on<float>(
        g, to, duration, [](Graphic& x) { return x.color.a; }, [](Graphic& x, float v) { x.color.a = v; });
}

std::shared_ptr<ValueTween<Color>> color(Graphic& g, Color to, float duration) {
    // Includes the alpha, so together with a fade on the same graphic the one that steps last
    // decides it.
    return on<Color>(
        g, to, duration, [](Graphic& x) { return x.color; }, [](Graphic& x, Color v) { x.color = v; });
}

}  // namespace eng::tween
